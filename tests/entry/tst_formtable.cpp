/*
 * Checks the entry window TFormTable against the table registry and a scratch database reached
 * through dataMdl(). init gives each test a fresh Workplace and the demo key's names, and cleanup
 * deletes any open window before dropping that Workplace. Rows are written straight into the
 * database under kDemoKey with storeRow before the window opens, so the pages load them.
 * Confirmations are answered ahead of time by queueing an answer on the Workplace's scripted
 * dialogs before the button is clicked. Pages are reached by 1-based ordinal, while
 * appState().recordExists is indexed by ordinal - 1.
 */
#include "platform/datamodule.h"
#include "app/demodata.h"
#include "platform/state.h"
#include "platform/windows.h"
#include "entry/formtable.h"
#include "tables/registry.h"
#include "datarows.h"
#include "workplace.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace stadex;

namespace {

// The key the operator picks on the main window for the demo region.
void chooseDemoKey()
{
    chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"), QStringLiteral("Племенные заводы"),
                    QStringLiteral("Черно-пестрая"), QStringLiteral("Воронежский тип"));
}

// Key values in keyColumns() order, since storeRow binds them after the row's own columns. 2 and
// 21 are the farm and category codes the labels show for the names chosen above.
const QVariantList kDemoKey{demo::kRegion, demo::kDistrictA, 2, 21, demo::kBreedBlackPied,
                            demo::kTypeBlackPiedVrn, demo::kYear};

// The items of a drop-down list, in their order.
QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Stores a row of `table` for the demo key holding the given columns.
void storeRow(const QString &table, const QVariantMap &values)
{
    // keys() and values() of a QVariantMap come out in the same key order, so each column pairs
    // with its value. {T101: 7} on tabl1 becomes a placeholder for T101 followed by one per key
    // column.
    QStringList columns = values.keys();
    QVariantList bound = values.values();
    columns += keyColumns();
    bound += kDemoKey;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    dataMdl().run(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(table, columns.join(u','), marks.join(u',')),
                  bound);
}

// Gives an empty string when the page has no mode panel, so a missing panel fails the comparison
// instead of being dereferenced.
QString modeText(TFormTable *form, int ordinal)
{
    const EntryPage &page = form->page(ordinal);
    return page.modePanel ? page.modePanel->text() : QString();
}

QLineEdit *cell(TFormTable *form, const QString &name)
{
    return form->findChild<QLineEdit *>(name);
}

// Ordinals are 1-based, tab indexes 0-based.
void switchTo(TFormTable *form, int ordinal)
{
    form->pageControl()->setCurrentIndex(ordinal - 1);
}

} // namespace

class TestFormTable : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_place = std::make_unique<Workplace>();
        chooseDemoKey();
    }
    void cleanup()
    {
        if (TFormTable *form = TFormTable::instance())
            delete form;
        m_place.reset();
    }

    // Table 1 opens in adding mode with every cell "0", the names joined by two spaces and the
    // key's codes in their labels. Setting "00" is enough to make IsAllNull false, although its
    // number is zero.
    void opensOnTheFirstPageWithZeros()
    {
        TFormTable *form = createEntryWindow(nullptr);
        QVERIFY(form);
        form->show();
        QCOMPARE(form->windowTitle(), QStringLiteral("Таблицы"));
        QCOMPARE(form->pageControl()->currentIndex(), 0);
        QCOMPARE(form->pageControl()->tabText(0), QStringLiteral("Таблица 1"));
        for (const CellSpec &definition : reportTable(1).cells)
            QCOMPARE(cell(form, definition.name)->text(), QStringLiteral("0"));
        QCOMPARE(modeText(form, 1), QStringLiteral("Режим добавления новой записи"));
        QCOMPARE(form->page(1).namesPanel->text(),
                 QStringLiteral("Воронежская область  Аннинский  СХА Рассвет  Племенные заводы  "
                                "Черно-пестрая  Воронежский тип"));
        QCOMPARE(form->findChild<QLabel *>("lblRaj")->text(), QStringLiteral("1"));
        QCOMPARE(form->findChild<QLabel *>("lblXoz")->text(), QStringLiteral("2"));
        QCOMPARE(form->findChild<QLabel *>("lblKatXoz")->text(), QStringLiteral("21"));
        QCOMPARE(form->findChild<QLabel *>("lblTyp")->text(), QStringLiteral("11"));
        QCOMPARE(form->findChild<QLabel *>("lblYear")->text(), QStringLiteral("2025"));
        QCOMPARE(appState().recordExists[0], false);
        QVERIFY(form->IsAllNull());
        cell(form, "meTM155")->setText(QStringLiteral("00"));
        QVERIFY(!form->IsAllNull());
    }

    // 999999 shows in full, and a NULL column shows empty instead of "0". The row belongs to table
    // 1 only, so page 2 of the same key opens in adding mode, with its own label copy lblXoz2.
    void storedRowShowsItsValues()
    {
        storeRow("tabl1", {{"T101", 120}, {"T131", 25}, {"T180", 999999}});
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        QCOMPARE(cell(form, "meTM101")->text(), QStringLiteral("120"));
        QCOMPARE(cell(form, "meTM131")->text(), QStringLiteral("25"));
        QCOMPARE(cell(form, "meTM180")->text(), QStringLiteral("999999"));
        QCOMPARE(cell(form, "meTM102")->text(), QString()); // a NULL column shows empty
        QCOMPARE(modeText(form, 1), QStringLiteral("Режим редактирования существующей записи"));
        QCOMPARE(appState().recordExists[0], true);
        // Another page of the same key without a row stays in adding mode.
        switchTo(form, 2);
        QCOMPARE(modeText(form, 2), QStringLiteral("Режим добавления новой записи"));
        QCOMPARE(form->findChild<QLabel *>("lblXoz2")->text(), QStringLiteral("2"));
        QCOMPARE(appState().recordExists[1], false);
    }

    // Walks all 18 pages against the registry: each page's object name and tab caption, each
    // cell's widget, and for line edits the mask part before ';'. LineList cells must be combo
    // boxes and are not counted, so 1441 is the number of line-edit cells. Every page carries
    // NoFocus save, cancel and close buttons named with its label. Its Excel button is named
    // sbToExcel up to ordinal 7 and sbExcel after.
    void everyPageAndCellIsNamedAsRegistered()
    {
        TFormTable *form = createEntryWindow(nullptr);
        QCOMPARE(form->pageControl()->count(), 18);
        int cells = 0;
        for (const ReportTable &table : reportTables()) {
            QWidget *page = form->pageControl()->widget(table.ordinal - 1);
            QCOMPARE(page->objectName(), table.pageName);
            QCOMPARE(form->pageControl()->tabText(table.ordinal - 1), table.tabCaption);
            for (const CellSpec &definition : table.cells) {
                QWidget *widget = page->findChild<QWidget *>(definition.name);
                QVERIFY2(widget, qPrintable(definition.name));
                if (definition.editor == CellEditor::LineList) {
                    QVERIFY(qobject_cast<QComboBox *>(widget));
                    continue;
                }
                QCOMPARE(static_cast<QLineEdit *>(widget)->inputMask().section(';', 0, 0),
                         definition.mask.section(';', 0, 0));
                ++cells;
            }
            for (const QString &name : {QStringLiteral("sbSave"), QStringLiteral("sbCancel"),
                                        QStringLiteral("sbClose")}) {
                auto *button = page->findChild<QToolButton *>(name + table.label);
                QVERIFY2(button, qPrintable(name + table.label));
                QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            }
            const QString excel = (table.ordinal <= 7 ? "sbToExcel" : "sbExcel") + table.label;
            QVERIFY2(page->findChild<QToolButton *>(excel), qPrintable(excel));
            if (!table.memoName.isEmpty()) {
                QVERIFY(page->findChild<QPlainTextEdit *>(table.memoName));
                QVERIFY(page->findChild<QWidget *>("BitBtnPrint" + table.label));
            }
            if (!table.statusBarName.isEmpty())
                QVERIFY(page->findChild<QWidget *>(table.statusBarName));
        }
        QCOMPARE(cells, 1441);
        QVERIFY(form->findChild<QToolButton *>("sbEditTitleAll"));
        QVERIFY(form->findChild<QToolButton *>("SpeedButton34"));
        QVERIFY(!form->findChild<QToolButton *>("SpeedButton35"));
        QVERIFY(form->findChild<QWidget *>("Image1"));
        QVERIFY(form->findChild<QWidget *>("Image3"));
    }

    // Each row pairs a stored value with the text the cell gives back. A two-place mask pads 3 to
    // "3,00", unmasked cells show the shortest form ("3,5", "4"), and all use a comma as the
    // decimal separator.
    void decimalsShowWithTheirPlaces_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("cellName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two places") << "tabl3" << "T303" << QVariant(3.7) << 3 << "meTM303" << "3,70";
        QTest::newRow("two places, whole") << "tabl3" << "T305" << QVariant(3) << 3 << "meTM305" << "3,00";
        QTest::newRow("computed kilograms") << "tabl3" << "T304" << QVariant(1048.5) << 3 << "meTM304"
                                            << "1048,5";
        QTest::newRow("unmasked, shortest") << "tabl2" << "T210" << QVariant(3.5) << 2 << "meTM210" << "3,5";
        QTest::newRow("unmasked, whole") << "tabl2" << "T210" << QVariant(4) << 2 << "meTM210" << "4";
        QTest::newRow("one place") << "tabl9" << "T912" << QVariant(8.5) << 11 << "meTM912" << "8,5";
        QTest::newRow("integer") << "tabl2" << "T212" << QVariant(730) << 2 << "meTM212" << "730";
    }
    void decimalsShowWithTheirPlaces()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(int, ordinal);
        QFETCH(QString, cellName);
        QFETCH(QString, shown);
        storeRow(table, {{column, stored}});
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        switchTo(form, ordinal);
        // As the save reads it: displayText() of masked decimals, else text().
        QCOMPARE(cellText(*reportTable(ordinal).cell(cellName), cell(form, cellName)), shown);
        // Loading the stored row raises that table's flag at ordinal - 1.
        QCOMPARE(appState().recordExists[ordinal - 1], true);
    }

    // Unsaved edits are dropped when the page is left. Coming back reloads 7 from the database and
    // empties the memo, and page 2, which has no row, returns to "0".
    void leavingAPageAndComingBackReloadsIt()
    {
        storeRow("tabl1", {{"T101", 7}});
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        cell(form, "meTM101")->setText(QStringLiteral("9"));
        form->page(1).memo->appendPlainText(QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!"));
        switchTo(form, 2);
        cell(form, "meTM201")->setText(QStringLiteral("44"));
        switchTo(form, 1);
        QCOMPARE(cell(form, "meTM101")->text(), QStringLiteral("7"));
        QVERIFY(form->page(1).memo->toPlainText().isEmpty());
        switchTo(form, 2);
        QCOMPARE(cell(form, "meTM201")->text(), QStringLiteral("0"));
    }

    // The lookup finds codes regardless of letter case, and for names holding an apostrophe or
    // double quotes. Each row first inserts the farm "Колхоз 'Луч'" with code 7.
    void namesFindTheirCodes_data()
    {
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("farm");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("farmCode");
        QTest::newRow("as stored") << "Аннинский" << "СХА Рассвет" << "Воронежский тип" << "2";
        QTest::newRow("other letter case") << "АННИНСКИЙ" << "сха рассвет" << "ВОРОНЕЖСКИЙ ТИП" << "2";
        QTest::newRow("apostrophe") << "Аннинский" << "Колхоз 'Луч'" << "Воронежский тип" << "7";
        QTest::newRow("quotes") << "Аннинский" << "ООО \"Заря\"" << "Воронежский тип" << "1";
    }
    void namesFindTheirCodes()
    {
        QFETCH(QString, district);
        QFETCH(QString, farm);
        QFETCH(QString, type);
        QFETCH(QString, farmCode);
        dataMdl().run(QStringLiteral("insert into kodxoz (kodr, kodraj, kodx, im) values (?, ?, ?, ?)"),
                      {demo::kRegion, demo::kDistrictA, 7, QStringLiteral("Колхоз 'Луч'")});
        appState().curRajName = district;
        appState().curXozName = farm;
        appState().curTypName = type;
        // Returns true here, with the codes written to appState().key and no dialog shown.
        QVERIFY(CreateUpperForTables());
        QCOMPARE(appState().key.krn, QStringLiteral("1"));
        QCOMPARE(appState().key.kh, farmCode);
        QCOMPARE(appState().key.ktip, QStringLiteral("11"));
        QVERIFY(m_place->dialogs.shown().isEmpty());
    }

    // Each row sets one name the lookup cannot find; a type of another breed counts as unknown for
    // the chosen breed.
    void aNameWithoutCodeKeepsTheWindowClosed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("farm") << "farm" << "Нет такого хозяйства";
        QTest::newRow("district") << "district" << "Нет такого района";
        QTest::newRow("type of another breed") << "type" << "Красно-пестрая голштинская";
    }
    void aNameWithoutCodeKeepsTheWindowClosed()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        if (field == "farm")
            appState().curXozName = name;
        else if (field == "district")
            appState().curRajName = name;
        else
            appState().curTypName = name;
        // No window is made, the message names the unknown value, and key.kh stays empty.
        QVERIFY(!createEntryWindow(nullptr));
        QVERIFY(!TFormTable::instance());
        QCOMPARE(m_place->dialogs.lastText(), QStringLiteral("Не найден код для: ") + name);
        QVERIFY(appState().key.kh.isEmpty());
    }

    // queueAnswer sets the reply to the next confirmation. "No" leaves the page as it was. "Yes"
    // zeroes every table 1 cell on the page but leaves the database, whose 7 comes back when the
    // page is shown again.
    void cancelZeroesAfterYesOnly()
    {
        storeRow("tabl1", {{"T101", 7}});
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        switchTo(form, 2);
        cell(form, "meTM201")->setText(QStringLiteral("15"));
        switchTo(form, 1);
        cell(form, "meTM102")->setText(QStringLiteral("5"));

        m_place->dialogs.queueAnswer(false);
        form->findChild<QToolButton *>("sbCancel1")->click();
        QCOMPARE(m_place->dialogs.lastText(),
                 QStringLiteral("Вы действительно хотите обнулить все ячейки в Таблице 1? Для "
                                "сохранения новых данных не забудьте затем нажать кнопку "
                                "\"Сохранить!\""));
        QCOMPARE(cell(form, "meTM101")->text(), QStringLiteral("7"));
        QCOMPARE(cell(form, "meTM102")->text(), QStringLiteral("5"));

        m_place->dialogs.queueAnswer(true);
        form->findChild<QToolButton *>("sbCancel1")->click();
        for (const CellSpec &definition : reportTable(1).cells)
            QCOMPARE(cell(form, definition.name)->text(), QStringLiteral("0"));
        QCOMPARE(dataMdl().scalar(QStringLiteral("select T101 from tabl1")).toInt(), 7);
        // The page comes back from the database when shown again.
        switchTo(form, 2);
        switchTo(form, 1);
        QCOMPARE(cell(form, "meTM101")->text(), QStringLiteral("7"));
    }

    // Page 7 holds table 5a; the question names it by its label "5a", and "yes" zeroes its cell.
    void cancelTextNamesTheLatinLabel()
    {
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        switchTo(form, 7);
        cell(form, "meTM5a01")->setText(QStringLiteral("12"));
        m_place->dialogs.queueAnswer(true);
        form->findChild<QToolButton *>("sbCancel5a")->click();
        QVERIFY(m_place->dialogs.lastText().contains(QStringLiteral("в Таблице 5a? ")));
        QCOMPARE(cell(form, "meTM5a01")->text(), QStringLiteral("0"));
    }

    // Return and Enter both move focus from cell to cell, meTM101 to meTM102 to meTM103. On table
    // 14's editable list Return also moves focus on and leaves the window open. The window is
    // activated first so QApplication::focusWidget reports these moves.
    void enterMovesToTheNextCell()
    {
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        cell(form, "meTM101")->setFocus();
        QTest::keyClick(cell(form, "meTM101"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), cell(form, "meTM102"));
        QTest::keyClick(cell(form, "meTM102"), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), cell(form, "meTM103"));
        // The same from a list that may be typed into.
        switchTo(form, 16);
        auto *lines = form->findChild<QComboBox *>("cbTM1401");
        lines->setFocus();
        QWidget *before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != before);
        QVERIFY(form->isVisible());
        switchTo(form, 1);
        // On a button Enter keeps its meaning: "Печать" prints.
        auto *print = form->findChild<QPushButton *>("BitBtnPrint1");
        print->setFocus();
        QTest::keyClick(print, Qt::Key_Return);
        QCOMPARE(m_place->printer.jobs, 1);
        QCOMPARE(QApplication::focusWidget(), print);
    }

    // The integer mask holds six positions, and digits typed at positions 2 and 4 display as
    // "__3_5_". Leaving the cell moves them to the front, so text() is "35" and the display
    // "35____".
    void leavingAnIntegerCellClosesUpItsDigits()
    {
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        QLineEdit *edit = cell(form, "meTM101");
        edit->setFocus();
        edit->setText(QString());
        edit->setCursorPosition(2);
        QTest::keyClicks(edit, "3");
        edit->setCursorPosition(4);
        QTest::keyClicks(edit, "5");
        QCOMPARE(edit->displayText(), QStringLiteral("__3_5_"));
        cell(form, "meTM102")->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("35"));
        QCOMPARE(edit->displayText(), QStringLiteral("35____"));
    }

    // Each row gives keys typed into a cleared decimal cell and the text that remains. A leading
    // comma, a second comma, letters, minus signs and points are dropped; meTM210 keeps two
    // decimals and meTM603 one. A Backspace afterwards removes just the last character.
    void decimalKeyFilter_data()
    {
        QTest::addColumn<QString>("cellName");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::newRow("210 comma after two digits") << "meTM210" << "1234" << "12,4";
        QTest::newRow("210 two decimals at most") << "meTM210" << "1,555" << "1,55";
        QTest::newRow("210 no leading comma") << "meTM210" << ",5" << "5";
        QTest::newRow("210 letters and points") << "meTM210" << "a-.1" << "1";
        QTest::newRow("603 comma after three digits") << "meTM603" << "123456" << "123,5";
        QTest::newRow("603 one decimal") << "meTM603" << "1,55" << "1,5";
        QTest::newRow("603 one comma") << "meTM603" << "1,,5" << "1,5";
    }
    void decimalKeyFilter()
    {
        QFETCH(QString, cellName);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        // meTM603 is on page 8.
        switchTo(form, cellName == "meTM210" ? 2 : 8);
        QLineEdit *edit = cell(form, cellName);
        edit->clear();
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), result);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), result.left(result.size() - 1));
    }

    // Opening with ordinal 3 sets singleTableMode and hides every tab but index 2. Page 1 is never
    // loaded, so its flag stays down.
    void singleTableModeShowsOnePage()
    {
        QVERIFY(CreateUpperForTables());
        storeRow("tabl3", {{"T301", 40}});
        TFormTable *form = createEntryWindow(nullptr, 3);
        form->show();
        QVERIFY(appState().singleTableMode);
        QCOMPARE(form->currentOrdinal(), 3);
        for (int i = 0; i < 18; ++i)
            QCOMPARE(form->pageControl()->isTabVisible(i), i == 2);
        QCOMPARE(cell(form, "meTM301")->text(), QStringLiteral("40"));
        QCOMPARE(appState().recordExists[0], false); // page 1 was never shown
    }

    // Two rows are stored for the key, and the list offers three line names, starting empty. The
    // grid shows both rows in six columns, and each total label sums its column over the rows;
    // T143 is 10 + 5 = 15.
    void table14OffersTheLinesOfTheBreedGroup()
    {
        storeRow("tabl14", {{"T141", "Редад 6501"}, {"T142", "007"}, {"T143", 10}, {"T144", 6},
                            {"T145", 2}, {"T146", 4}});
        storeRow("tabl14", {{"T141", "Вис Айдиал 933122"}, {"T142", "12"}, {"T143", 5},
                            {"T144", 5}, {"T145", 1}, {"T146", 0}});
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        switchTo(form, 16);
        auto *lines = form->findChild<QComboBox *>("cbTM1401");
        QVERIFY(lines);
        QStringList names;
        for (int i = 0; i < lines->count(); ++i)
            names << lines->itemText(i);
        QCOMPARE(names, QStringList({"Вис Айдиал 933122", "Монтвик Чифтейн 95679",
                                     "Рефлекшн Соверинг 198998"}));
        QCOMPARE(lines->currentText(), QString());
        // The stored rows of the key and their totals.
        auto *rows = form->findChild<QTableView *>("DBGridTbl14");
        QCOMPARE(rows->model()->rowCount(), 2);
        QCOMPARE(rows->model()->columnCount(), 6);
        QCOMPARE(rows->model()->index(0, 1).data().toString(), QStringLiteral("007"));
        QCOMPARE(rows->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Код линии"));
        const QStringList totals{"15", "11", "3", "4"};
        for (int n = 3; n <= 6; ++n)
            QCOMPARE(form->findChild<QLabel *>(QStringLiteral("lblT14%1").arg(n))->text(),
                     totals.at(n - 3));
        // Table 14 has no single row: its flag stays down.
        QCOMPARE(appState().recordExists[15], false);
    }

    // Text typed into the editable list is what cellText returns for the save, even when it is not
    // one of the list's items.
    void table14LineCanBeTyped()
    {
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        switchTo(form, 16);
        auto *lines = form->findChild<QComboBox *>("cbTM1401");
        QVERIFY(lines->isEditable());
        lines->setEditText(QStringLiteral("Линия не из списка"));
        QCOMPARE(cellText(*reportTable(16).cell("cbTM1401"), lines), QStringLiteral("Линия не из списка"));
    }

    // Delete asks "Удалить запись?" in an OK/Cancel box, and the answer queued before each click
    // decides. Last then Prior selects row 0, the "007" row, leaving the "12" row, whose T143 of 5
    // becomes the total. Deleting the last row empties the totals.
    void table14NavigatorDeletesTheCurrentRow()
    {
        storeRow("tabl14", {{"T141", "Редад 6501"}, {"T142", "007"}, {"T143", 10}, {"T144", 6},
                            {"T145", 2}, {"T146", 4}});
        storeRow("tabl14", {{"T141", "Вис Айдиал 933122"}, {"T142", "12"}, {"T143", 5},
                            {"T144", 5}, {"T145", 1}, {"T146", 0}});
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        switchTo(form, 16);
        QWidget *navigator = form->findChild<QWidget *>("DBNavigatorTbl14");
        QVERIFY(navigator);
        auto *remove = navigator->findChild<QToolButton *>("Delete");
        QCOMPARE(remove->text(), QStringLiteral("Удалить"));
        QCOMPARE(remove->toolTip(), QStringLiteral("Удалить запись"));
        auto *rows = form->findChild<QTableView *>("DBGridTbl14");
        auto count = [] { return dataMdl().scalar(QStringLiteral("select count(*) from tabl14")).toInt(); };

        // Declined: nothing goes, the list is still reloaded.
        navigator->findChild<QToolButton *>("Last")->click();
        QCOMPARE(rows->currentIndex().row(), 1);
        m_place->dialogs.queueAnswer(false);
        remove->click();
        QCOMPARE(m_place->dialogs.shown().last().kind, ScriptedDialogs::Kind::OkCancel);
        QCOMPARE(m_place->dialogs.lastText(), QStringLiteral("Удалить запись?"));
        QCOMPARE(count(), 2);
        QCOMPARE(rows->model()->rowCount(), 2);

        // Agreed: the current row goes, the list and its totals follow.
        navigator->findChild<QToolButton *>("Last")->click();
        navigator->findChild<QToolButton *>("Prior")->click();
        m_place->dialogs.queueAnswer(true);
        remove->click();
        QCOMPARE(count(), 1);
        QCOMPARE(dataMdl().scalar(QStringLiteral("select T142 from tabl14")).toString(), QStringLiteral("12"));
        QCOMPARE(rows->model()->rowCount(), 1);
        QCOMPARE(form->findChild<QLabel *>("lblT143")->text(), QStringLiteral("5"));

        // The last row of the key: the totals show nothing.
        m_place->dialogs.queueAnswer(true);
        remove->click();
        QCOMPARE(count(), 0);
        QCOMPARE(rows->model()->rowCount(), 0);
        QCOMPARE(form->findChild<QLabel *>("lblT143")->text(), QString());
    }

    // Table 12's stored row picks Holstein in its breed list, with code 2 beside it. Table 13 has
    // no row, so its list starts empty. activated is emitted by hand because setCurrentIndex does
    // not emit it, and the code label is checked after it.
    void improvingBreedListsShowTheStoredBreed()
    {
        storeRow("tabl12", {{"T1203", 5}, {"T1231", 11}, {"T1232", demo::kBreedHolstein}});
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        switchTo(form, 14);
        auto *list12 = form->findChild<QComboBox *>("cbKodPorTbl12");
        // The breed book's own order, not sorted by name.
        const QStringList bookOrder{"Черно-пестрая", "Воронежский тип", "Московский тип", "Голштинская",
                                    "Красно-пестрая голштинская", "Симментальская"};
        QCOMPARE(itemsOf(list12), bookOrder);
        QCOMPARE(list12->currentText(), QStringLiteral("Голштинская"));
        QCOMPARE(form->findChild<QLabel *>("lblTM1231")->text(), QStringLiteral("11"));
        QCOMPARE(form->findChild<QLabel *>("lblTM1232")->text(), QStringLiteral("2"));
        QCOMPARE(cell(form, "meTM1203")->text(), QStringLiteral("5"));

        switchTo(form, 15);
        auto *list13 = form->findChild<QComboBox *>("cbKodPorTbl13");
        QCOMPARE(itemsOf(list13), bookOrder);
        QCOMPARE(list13->currentText(), QString());
        QCOMPARE(form->findChild<QLabel *>("lblTM1381")->text(), QStringLiteral("11"));
        QCOMPARE(form->findChild<QLabel *>("lblTM1382")->text(), QString());
        // Picking a breed from the list puts its code beside it.
        list13->setCurrentIndex(list13->findText(QStringLiteral("Симментальская")));
        emit list13->activated(list13->currentIndex());
        QCOMPARE(form->findChild<QLabel *>("lblTM1382")->text(), QStringLiteral("3"));
    }

    // Page 12's error memo stands right of the cells, among them, under
    // its caption and over its print button; the other pages keep theirs
    // across the foot.
    void table12MemoStandsBesideTheCells()
    {
        // Waits for exposure and processes events so the layout has placed the widgets before
        // geometry is read. The memo's rect is 185×401 at 680,120, and every meTM12 cell ends left
        // of it. The caption sits at most 8 pixels above the memo and the print button at most 10
        // below. A visible region equal to the rect means nothing clips the widget.
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const int ordinal = tableByLabel("12").ordinal;
        switchTo(form, ordinal);
        QCoreApplication::processEvents();
        QWidget *page = form->pageControl()->widget(ordinal - 1);
        auto *memo = page->findChild<QPlainTextEdit *>("MemoErrorTbl12");
        QVERIFY(memo);
        QWidget *cells = cell(form, "meTM1202")->parentWidget();
        QCOMPARE(memo->parentWidget(), cells);
        QCOMPARE(memo->geometry(), QRect(680, 120, 185, 401));
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The memo shows whole, not cut by the page's edge.
        QCOMPARE(memo->visibleRegion().boundingRect(), memo->rect());
        for (QLineEdit *edit : cells->findChildren<QLineEdit *>(QRegularExpression("^meTM12")))
            QVERIFY2(edit->geometry().right() < memo->x(), qPrintable(edit->objectName()));

        QLabel *caption = nullptr;
        for (QLabel *label : cells->findChildren<QLabel *>())
            if (label->text() == QStringLiteral("Ошибки межтабличных увязок"))
                caption = label;
        QVERIFY(caption);
        QVERIFY(caption->isVisible());
        QCOMPARE(caption->x(), memo->x());
        QVERIFY2(caption->geometry().bottom() < memo->y() && caption->geometry().bottom() >= memo->y() - 8,
                 qPrintable(QStringLiteral("caption ends at %1").arg(caption->geometry().bottom())));

        auto *print = page->findChild<QPushButton *>("BitBtnPrint12");
        QVERIFY(print);
        QCOMPARE(print->parentWidget(), cells);
        QCOMPARE(print->text(), QStringLiteral("Печать"));
        QCOMPARE(print->x(), memo->x());
        QVERIFY2(print->y() > memo->geometry().bottom() && print->y() <= memo->geometry().bottom() + 10,
                 qPrintable(QStringLiteral("print at %1").arg(print->y())));
        QCOMPARE(print->visibleRegion().boundingRect(), print->rect());

        // Page 13 keeps the memo across its foot, under the cells.
        auto *memo13 = form->findChild<QPlainTextEdit *>("MemoErrorTbl13");
        QVERIFY(memo13);
        QWidget *cells13 = form->findChild<QWidget *>(tableByLabel("13").cells.first().name)->parentWidget();
        QVERIFY(memo13->parentWidget() != cells13);
    }

    // The zero-delay timer fires inside the modal loop that openEntryWindow runs: it records the
    // visible tab captions and closes the window, letting the call return. openEntryWindowSingle
    // with 18 shows only table 15а. The closed window is deleted later, so posted DeferredDelete
    // events are sent before checking that the instance is gone.
    void theOpenersRunTheWindowModally()
    {
        QStringList seen;
        auto closeWhenShown = [&seen] {
            QTimer::singleShot(0, [&seen] {
                TFormTable *form = TFormTable::instance();
                QVERIFY(form && form->isModal() && form->isVisible());
                for (int i = 0; i < form->pageControl()->count(); ++i)
                    if (form->pageControl()->isTabVisible(i))
                        seen << form->pageControl()->tabText(i);
                form->close();
            });
        };
        closeWhenShown();
        openEntryWindow(nullptr);
        QCOMPARE(seen.size(), 18);
        QCOMPARE(appState().singleTableMode, false);

        seen.clear();
        closeWhenShown();
        openEntryWindowSingle(nullptr, 18);
        QCOMPARE(seen, QStringList{"Таблица 15а"});
        QCOMPARE(appState().singleTableMode, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!TFormTable::instance());

        // Without the codes of the names the window does not open at all.
        appState().curKatXozName = QStringLiteral("Нет такой категории");
        openEntryWindow(nullptr);
        QVERIFY(!TFormTable::instance());
        QCOMPARE(m_place->dialogs.lastText(), QStringLiteral("Не найден код для: Нет такой категории"));
    }

    // Closing through the page's close button or Escape hides the window and schedules its
    // deletion. Sending the posted DeferredDelete events lets the QPointer turn null and
    // instance() return nothing.
    void closingFreesTheWindow()
    {
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        QPointer<TFormTable> watched(form);
        form->findChild<QToolButton *>("sbClose4")->click();
        QVERIFY(!form->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        QVERIFY(!TFormTable::instance());
        // A second opening starts afresh; the close box or Escape frees it too.
        TFormTable *again = createEntryWindow(nullptr);
        again->show();
        QCOMPARE(TFormTable::instance(), again);
        QCOMPARE(again->pageControl()->currentIndex(), 0);
        QPointer<TFormTable> second(again);
        QTest::keyClick(again, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(second.isNull());
    }

private:
    std::unique_ptr<Workplace> m_place;
};

QTEST_MAIN(TestFormTable)
#include "tst_formtable.moc"
