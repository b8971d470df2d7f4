/*
 * Exercises the correction browser TFormCorrect through Qt Test slots. Each slot builds a fresh
 * Workplace, seeds rows with storeKey or storeLine, picks the table through
 * appState().correctTableNo, then calls FormShow before reading listModel() and the named child
 * widgets. The slots check listing, sorting, filtering, deletion, copying a row into the current
 * key, reloading, and the modal editors the browser opens. Questions are answered and their texts
 * read back through place.dialogs. Modal windows are reached from a polling or single-shot timer,
 * because the opening call blocks until the window closes.
 */
#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/windows.h"
#include "entry/formcorrect.h"
#include "entry/formedittitle.h"
#include "tables/registry.h"
#include "datarows.h"
#include "workplace.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace stadex;

namespace {

// Key fields run kobl, krn, kh, kkh, kpor, ktip, god, as the checks on appState().key show; keyA's
// year 2025 sorts after keyB's 2024, which several row indexes below rely on.
RecordKey keyA() { return {"36", "1", "1", "11", "1", "11", "2025"}; }
RecordKey keyB() { return {"36", "2", "1", "21", "2", "21", "2024"}; }

// Walks the model's columns in order and keeps the captions of those the grid DBGridCorrect does
// not hide, so a test compares only what the operator sees.
QStringList visibleHeaders(TFormCorrect *form)
{
    auto *grid = form->findChild<QTableView *>("DBGridCorrect");
    QStringList headers;
    for (int col = 0; col < form->listModel()->columnCount(); ++col)
        if (!grid->isColumnHidden(col))
            headers.append(form->listModel()->headerData(col, Qt::Horizontal).toString());
    return headers;
}

// Finds the field by name in the model's record, so checks do not depend on column position; an
// unknown field gives index -1, an invalid index and therefore an empty string for every row.
QStringList listColumn(TFormCorrect *form, const QString &field)
{
    QStringList items;
    const int col = form->listModel()->record().indexOf(field);
    for (int row = 0; row < form->listModel()->rowCount(); ++row)
        items.append(form->listModel()->data(form->listModel()->index(row, col)).toString());
    return items;
}

QStringList items(QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list.append(combo->itemText(i));
    return list;
}

// Runs `act` on the next modal window that comes up, then closes it. The
// caller deletes the timer when no window may come up.
QPointer<QTimer> whenModal(std::function<void(QWidget *)> act)
{
    // The timer has no parent, so it lives until its own deleteLater or until the caller deletes
    // it; once deleteLater has run, the returned QPointer is null and deleting its data is a
    // no-op.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        QWidget *modal = QApplication::activeModalWidget();
        // The browser itself may be the active modal window, so it is skipped and polling goes on
        // until a window opens above it.
        if (!modal || modal == formCorrect())
            return;
        // Stopping before act keeps the timer from firing again while act runs, so act runs once;
        // deleteLater is used because this runs inside the timer's own timeout slot.
        timer->stop();
        timer->deleteLater();
        act(modal);
        // Closing ends the modal window's event loop, which lets the blocked call that opened it
        // return to the test.
        modal->close();
    });
    timer->start();
    return timer;
}

// The seven key column captions every table shows; table 14's list adds its six line columns in
// front of them.
const QStringList kNames{"Регион", "Район", "Хозяйство", "Код хозяйства", "Порода", "Тип породы", "Год"};

} // namespace

class CorrectTest : public QObject {
    Q_OBJECT
private slots:
    void listsTheChosenTable_data();
    void listsTheChosenTable();
    void listIsOrderedByYearThenNames();
    void filterNarrowsTheList();
    void filterIgnoresLetterCase_data();
    void filterIgnoresLetterCase();
    void table14ListsLinesAndDeletesIdenticalRows();
    void deleteAsksAndReloads();
    void emptyListButtonsDoNothing();
    void correctCopiesTheRowIntoTheCurrentKey();
    void refreshReloadsTheOpenBrowser();
    void editorFromTheBrowserRekeysOneTable();
    void menuOpenerShowsOneInstance();
    void keysOfAllTablesEditAllTables();
    void table14RowEditorCorrectsTheSelectedRow();
};

void CorrectTest::listsTheChosenTable_data()
{
    // One row for selector 0, the keys of all tables, and one row for each report table by its
    // ordinal; the table labelled 14 gets the same plural caption as selector 0.
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("caption");
    QTest::newRow("keys of all tables") << 0 << "Корректировка таблиц";
    for (const ReportTable &t : reportTables())
        QTest::newRow(qPrintable(t.label)) << t.ordinal
                                           << (t.label == "14" ? QString("Корректировка таблиц")
                                                               : "Корректировка таблицы " + t.label);
}

void CorrectTest::listsTheChosenTable()
{
    QFETCH(int, selector);
    QFETCH(QString, caption);
    Workplace place;
    // Selector 0 lists the keys stored in tabl1.
    const QString table = selector == 0 ? "tabl1" : reportTable(selector).dataTable;
    // A tabl14 row needs its whole line, not just a key, so storeLine is used there.
    if (table == "tabl14")
        storeLine(keyA(), {"Вис Айдиал 933122", "0012", 5, 4, 1, 0});
    else
        storeKey(table, keyA());
    // The expected row count of 1 proves that neither this key nor the key stored in the other
    // table is listed.
    RecordKey orphan = keyA();
    orphan.kh = "9"; // no such farm in the book
    storeKey(table, orphan);
    // A key stored in another table only.
    storeKey(table == "tabl2" ? "tabl3" : "tabl2", keyB());

    appState().correctTableNo = selector;
    TFormCorrect form;
    form.FormShow();

    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.listModel()->rowCount(), 1);
    // The names come from the reference books through the key's codes: farm 1 of district 1 and
    // type 11 of breed 1.
    QCOMPARE(form.field("kodxoz.im").toString(), QString("ООО \"Заря\""));
    QCOMPARE(form.field("sppor_1.im").toString(), QString("Воронежский тип"));
    QCOMPARE(form.field("god").toString(), QString("2025"));
    QStringList expected = kNames;
    // Selector 16 is the tabl14 browser, which puts its six line columns before the key columns.
    if (selector == 16)
        expected = QStringList{"Код линии", "Инвентарный номер быка-отца",
                               "Всего маточного поголовья,гол.", "коровы всех возрастов",
                               "коровы первого отела", "телки всех возрастов"}
                   + kNames;
    QCOMPARE(visibleHeaders(&form), expected);
    auto *correct = form.findChild<QPushButton *>("btnCorrect");
    // With all tables listed, neither Correct nor Delete is offered; Save and Cancel stay hidden
    // for every selector.
    QCOMPARE(correct->isHidden(), selector == 0);
    QCOMPARE(form.findChild<QToolButton *>("SpdBtnDelete")->isHidden(), selector == 0);
    QVERIFY(form.findChild<QToolButton *>("SpdBtnSave")->isHidden());
    QVERIFY(form.findChild<QToolButton *>("SpdBtnCancel")->isHidden());
    QVERIFY(correct->isEnabled());
    // The first filter combo filters by line in table 14, so its label changes there.
    QCOMPARE(form.findChild<QLabel *>("Label1")->text(), QString(selector == 16 ? "Линия" : "Район"));
    // FormShow also sets the region name in the app state.
    QCOMPARE(appState().curOblName, QString("Воронежская область"));
}

void CorrectTest::listIsOrderedByYearThenNames()
{
    Workplace place;
    RecordKey second = keyA();
    second.krn = "2"; // Бобровский
    RecordKey first = keyA();
    first.kh = "2"; // СХА Рассвет, Аннинский
    // The keys are stored out of order, so only sorting can give the expected sequence: year, then
    // district name, then farm name. keyB (2024) comes first, then in 2025 Аннинский ООО "Заря",
    // Аннинский СХА Рассвет, and Бобровский ЗАО Колос.
    storeKey("tabl2", second);
    storeKey("tabl2", keyB());
    storeKey("tabl2", first);
    storeKey("tabl2", keyA());
    appState().correctTableNo = 2;
    TFormCorrect form;
    form.FormShow();
    QCOMPARE(listColumn(&form, "god"), QStringList({"2024", "2025", "2025", "2025"}));
    QCOMPARE(listColumn(&form, "kodra.im"),
             QStringList({"Бобровский", "Аннинский", "Аннинский", "Бобровский"}));
    QCOMPARE(listColumn(&form, "kodxoz.im"),
             QStringList({"ЗАО Колос", "ООО \"Заря\"", "СХА Рассвет", "ЗАО Колос"}));
}

void CorrectTest::filterNarrowsTheList()
{
    Workplace place;
    storeKey("tabl2", keyA());
    storeKey("tabl2", keyB());
    RecordKey third = keyB();
    third.krn = "1";
    third.kh = "2";
    storeKey("tabl2", third); // Аннинский, Голштинская
    appState().correctTableNo = 2;
    TFormCorrect form;
    form.FormShow();
    auto *district = form.findChild<QComboBox *>("cbRajon");
    auto *breed = form.findChild<QComboBox *>("cbPoroda");
    auto *button = form.findChild<QPushButton *>("btnFiltr");
    // Both combos start empty, so the first FormShow lists all three rows unfiltered.
    QCOMPARE(items(district), QStringList({"Аннинский", "Бобровский"}));
    QCOMPARE(breed->count(), 6);
    QCOMPARE(district->currentText(), QString());
    QCOMPARE(form.listModel()->rowCount(), 3);

    // Filtering on Аннинский keeps keyA and the third key, and turns the button into its cancel
    // caption.
    district->setCurrentText("Аннинский");
    button->click();
    QCOMPARE(button->text(), QString("Отменить фильтр"));
    QCOMPARE(listColumn(&form, "kodra.im"), QStringList({"Аннинский", "Аннинский"}));

    // A reload keeps the filter.
    QCOMPARE(form.ShowCorrectGrid(), 2);

    // A second click removes the filter and restores the button caption.
    button->click();
    QCOMPARE(button->text(), QString("Установить фильтр"));
    QCOMPARE(form.listModel()->rowCount(), 3);

    // Cancelling leaves the combos as they were.
    QCOMPARE(district->currentText(), QString("Аннинский"));
    district->setCurrentText("");
    // Breed alone: the third key (Аннинский, 2024) and keyB (Бобровский, 2024) share the year, so
    // the district name puts СХА Рассвет first.
    breed->setCurrentText("Голштинская");
    button->click();
    QCOMPARE(listColumn(&form, "kodxoz.im"), QStringList({"СХА Рассвет", "ЗАО Колос"}));
    button->click();

    // Both combos set: the conditions combine, and only the third key matches both.
    district->setCurrentText("Аннинский");
    breed->setCurrentText("Голштинская");
    button->click();
    QCOMPARE(listColumn(&form, "kodxoz.im"), QStringList({"СХА Рассвет"}));
    button->click();

    // Both empty: the caption turns, the list stays whole.
    district->setCurrentText("");
    breed->setCurrentText("");
    button->click();
    QCOMPARE(button->text(), QString("Отменить фильтр"));
    QCOMPARE(form.listModel()->rowCount(), 3);
    button->click();

    // A name with an apostrophe is only a value.
    district->setCurrentText("O'Brien");
    button->click();
    // The apostrophe matches nothing and raises no error dialog.
    QCOMPARE(form.listModel()->rowCount(), 0);
    QVERIFY(place.dialogs.shown().isEmpty());

    // Closing clears the filter for the next opening.
    form.reject();
    form.FormShow();
    QCOMPARE(button->text(), QString("Установить фильтр"));
    QCOMPARE(form.listModel()->rowCount(), 3);
}

void CorrectTest::filterIgnoresLetterCase_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("breed");
    QTest::addColumn<QStringList>("farms");
    // Аннинский rows are the third key (2024) and keyA (2025), so the year puts СХА Рассвет before
    // ООО "Заря".
    QTest::newRow("district") << 2 << "аннинский" << "" << QStringList({"СХА Рассвет", "ООО \"Заря\""});
    QTest::newRow("breed") << 2 << "" << "ГОЛШТИНСКАЯ" << QStringList({"СХА Рассвет", "ЗАО Колос"});
    QTest::newRow("both") << 2 << "АННИНСКИЙ" << "голштинская" << QStringList({"СХА Рассвет"});
    // The name must match whole: a prefix lists nothing.
    QTest::newRow("part of a name") << 2 << "Аннинск" << "" << QStringList();
    // For table 14 the first combo filters by line, also without regard to letter case.
    QTest::newRow("line") << 16 << "редад 6501" << "" << QStringList({"ООО \"Заря\""});
}

void CorrectTest::filterIgnoresLetterCase()
{
    QFETCH(int, selector);
    QFETCH(QString, district);
    QFETCH(QString, breed);
    QFETCH(QStringList, farms);
    Workplace place;
    RecordKey third = keyB();
    third.krn = "1";
    third.kh = "2"; // Аннинский, Голштинская
    // Table 14 rows carry a line, so keyA is stored under Редад 6501 and the third key under
    // another line.
    if (selector == 16) {
        storeLine(keyA(), {"Редад 6501", "0012", 5, 2, 1, 0});
        storeLine(third, {"Вис Айдиал 933122", "7", 1, 1, 0, 0});
    } else {
        for (const RecordKey &key : {keyA(), keyB(), third})
            storeKey("tabl2", key);
    }
    appState().correctTableNo = selector;
    TFormCorrect form;
    form.FormShow();
    form.findChild<QComboBox *>("cbRajon")->setCurrentText(district);
    form.findChild<QComboBox *>("cbPoroda")->setCurrentText(breed);
    form.findChild<QPushButton *>("btnFiltr")->click();
    QCOMPARE(listColumn(&form, "kodxoz.im"), farms);
    QVERIFY(place.dialogs.shown().isEmpty());
}

void CorrectTest::table14ListsLinesAndDeletesIdenticalRows()
{
    Workplace place;
    // The same row is stored twice under keyA; the null fourth value is part of what makes the two
    // copies identical.
    const QVariantList row{"Вис Айдиал 933122", "0012", 5, QVariant(), 1, 0};
    storeLine(keyA(), row);
    storeLine(keyA(), row);
    storeLine(keyA(), {"Редад 6501", "0012", 5, 2, 1, 0});
    RecordKey other = keyA();
    // Another region and a later year also appear in the list, which holds five rows.
    other.kobl = "31";
    other.kh = "1";
    storeLine(other, {"Монтвик Чифтейн 95679", "7", 1, 1, 0, 0});
    RecordKey later = keyA();
    later.god = "2026";
    storeLine(later, {"Ёлочка 12", "5", 1, 1, 0, 0});
    appState().correctTableNo = 16;
    TFormCorrect form;
    form.FormShow();
    auto *lines = form.findChild<QComboBox *>("cbRajon");
    // The lines of the workstation's region in Russian order (Ё after В,
    // which byte order puts first); the list holds every region.
    QCOMPARE(items(lines), QStringList({"Вис Айдиал 933122", "Ёлочка 12", "Редад 6501"}));
    QCOMPARE(form.listModel()->rowCount(), 5);

    lines->setCurrentText("Редад 6501");
    form.findChild<QPushButton *>("btnFiltr")->click();
    QCOMPARE(listColumn(&form, "T141"), QStringList({"Редад 6501"}));
    form.findChild<QPushButton *>("btnFiltr")->click();

    // Either of the two identical rows may be selected; the result is the same.
    const int identical = listColumn(&form, "T141").indexOf("Вис Айдиал 933122");
    form.setCurrentRow(identical);
    // Deleting the selected row removes both identical copies, leaving keyA only its Редад row;
    // the other key's row stays.
    form.SpdBtnDeleteClick();
    QCOMPARE(place.dialogs.texts(), QStringList({"Удалить запись?", "Запись удалена."}));
    QCOMPARE(listColumn(&form, "T141"),
             QStringList({"Монтвик Чифтейн 95679", "Редад 6501", "Ёлочка 12"}));
    QCOMPARE(rowsOf("tabl14", keyA()), 1);
    QCOMPARE(rowsOf("tabl14", other), 1);
}

void CorrectTest::deleteAsksAndReloads()
{
    Workplace place;
    storeKey("tabl1", keyA());
    storeKey("tabl1", keyB());
    storeKey("tabl2", keyA());
    appState().correctTableNo = 1;
    TFormCorrect form;
    form.FormShow();
    form.setCurrentRow(1); // keyA: 2025 after 2024

    // A queued "no" answers the question; nothing is deleted and only the question is shown.
    place.dialogs.queueAnswer(false);
    form.findChild<QToolButton *>("SpdBtnDelete")->click();
    QCOMPARE(place.dialogs.texts(), QStringList{"Удалить запись?"});
    QCOMPARE(form.listModel()->rowCount(), 2);

    // With no answer queued, the question is accepted here and the row is deleted.
    place.dialogs.clear();
    form.findChild<QToolButton *>("SpdBtnDelete")->click();
    QCOMPARE(place.dialogs.shown().at(0).kind, ScriptedDialogs::Kind::YesNo);
    QCOMPARE(place.dialogs.texts(), QStringList({"Удалить запись?", "Запись удалена."}));
    QCOMPARE(listColumn(&form, "god"), QStringList{"2024"});
    // Only tabl1's row for keyA goes; the same key in tabl2 and keyB in tabl1 remain.
    QCOMPARE(rowsOf("tabl1", keyA()), 0);
    QCOMPARE(rowsOf("tabl2", keyA()), 1);
    QCOMPARE(rowsOf("tabl1", keyB()), 1);
}

void CorrectTest::emptyListButtonsDoNothing()
{
    Workplace place;
    // The only row is in tabl3, so the table 1 browser is empty and Correct starts disabled.
    storeKey("tabl3", keyA());
    appState().correctTableNo = 1;
    TFormCorrect form;
    form.FormShow();
    QCOMPARE(form.listModel()->rowCount(), 0);
    auto *correct = form.findChild<QPushButton *>("btnCorrect");
    QVERIFY(!correct->isEnabled());
    // Every button is pressed on the empty list; none may show a dialog or remove the tabl3 row.
    form.findChild<QToolButton *>("SpdBtnDelete")->click();
    form.findChild<QToolButton *>("SpdBtnEdit")->click();
    form.btnCorrectClick();
    const auto navigator = form.findChild<QWidget *>("DBNavigator1")->findChildren<QToolButton *>();
    QCOMPARE(navigator.size(), 4);
    for (QToolButton *move : navigator)
        move->click();
    QVERIFY(place.dialogs.shown().isEmpty());
    QCOMPARE(rowsOf("tabl3", keyA()), 1);

    // The last row deleted: the button follows the list.
    storeKey("tabl1", keyA());
    form.ShowCorrectGrid();
    QVERIFY(correct->isEnabled());
    // Deleting the only listed row disables Correct again.
    form.SpdBtnDeleteClick();
    QVERIFY(!correct->isEnabled());
}

void CorrectTest::correctCopiesTheRowIntoTheCurrentKey()
{
    Workplace place;
    // Selector 6 lists tabl5; row 1 is keyA, since 2025 sorts after 2024.
    storeKey("tabl5", keyB());
    storeKey("tabl5", keyA());
    appState().correctTableNo = 6;
    TFormCorrect form;
    form.FormShow();
    form.setCurrentRow(1);
    // The correction opens a modal window, which is closed untouched; the delete covers the case
    // where no window came up and the timer still runs.
    QPointer<QTimer> closer = whenModal([](QWidget *) {});
    form.btnCorrectClick();
    delete closer.data();
    // Correct copies all seven key fields into the app state, together with the names looked up
    // from them.
    const AppState &s = appState();
    QCOMPARE(s.key.kobl, QString("36"));
    QCOMPARE(s.key.krn, QString("1"));
    QCOMPARE(s.key.kh, QString("1"));
    QCOMPARE(s.key.kkh, QString("11"));
    QCOMPARE(s.key.kpor, QString("1"));
    QCOMPARE(s.key.ktip, QString("11"));
    QCOMPARE(s.key.god, QString("2025"));
    QCOMPARE(s.curOblName, QString("Воронежская область"));
    QCOMPARE(s.curRajName, QString("Аннинский"));
    QCOMPARE(s.curXozName, QString("ООО \"Заря\""));
    QCOMPARE(s.curKatXozName, QString("Сельскохозяйственные организации"));
    QCOMPARE(s.curPorName, QString("Черно-пестрая"));
    QCOMPARE(s.curTypName, QString("Воронежский тип"));
}

void CorrectTest::refreshReloadsTheOpenBrowser()
{
    Workplace place;
    storeKey("tabl7", keyA());
    appState().correctTableNo = 9;
    TFormCorrect *form = ensureFormCorrect(nullptr);
    form->FormShow();
    storeKey("tabl7", keyB());
    refreshCorrectionBrowser(); // hidden: left for its next showing
    QCOMPARE(form->listModel()->rowCount(), 1);
    form->show();
    refreshCorrectionBrowser();
    QCOMPARE(form->listModel()->rowCount(), 2);
    // The test owns the instance from ensureFormCorrect and deletes it; the last refresh then
    // finds no browser.
    form->reject();
    delete form;
    refreshCorrectionBrowser(); // no browser: nothing happens
}

void CorrectTest::editorFromTheBrowserRekeysOneTable()
{
    Workplace place;
    storeKey("tabl2", keyA());
    storeKey("tabl3", keyA());
    appState().correctTableNo = 2;
    TFormCorrect *form = ensureFormCorrect(nullptr);
    form->FormShow();
    form->show();
    QString caption;
    QStringList labels;
    // The window is expected, so the timer deletes itself and its pointer is not kept.
    whenModal([&](QWidget *modal) {
        caption = modal->windowTitle();
        for (const char *name : {"lblRegion", "lblRajon", "lblXoz", "lblKatXoz", "lblPoroda",
                                 "lblTyp", "lblYear"})
            labels.append(modal->findChild<QLabel *>(name)->text());
        // Inside the modal window only the year changes before saving.
        modal->findChild<QComboBox *>("cbYear")->setCurrentText("2021");
        modal->findChild<QToolButton *>("sbSave")->click();
    });
    form->findChild<QToolButton *>("SpdBtnEdit")->click();

    QCOMPARE(caption, QString("Редактирование заголовка таблицы 2"));
    QCOMPARE(labels, QStringList({"Воронежская область", "Аннинский", "ООО \"Заря\"",
                                  "Сельскохозяйственные организации", "Черно-пестрая",
                                  "Воронежский тип", "2025"}));
    // A one-table editor rekeys tabl2 without a question; tabl3 keeps keyA.
    QCOMPARE(place.dialogs.texts(), QStringList{"В tabl2 заголовок изменен."});
    RecordKey moved = keyA();
    moved.god = "2021";
    QCOMPARE(rowsOf("tabl2", moved), 1);
    QCOMPARE(rowsOf("tabl3", keyA()), 1);
    // After the edit the browser reloads and shows the new year.
    QCOMPARE(listColumn(form, "god"), QStringList{"2021"});
    form->reject();
    delete form;
}

void CorrectTest::menuOpenerShowsOneInstance()
{
    Workplace place;
    storeKey("tabl4a", keyA());
    QWidget mainWindow;
    QStringList seen;
    TFormCorrect *shown[2] = {nullptr, nullptr};
    // openCorrectionBrowser blocks until the browser closes, so a single-shot timer set up first
    // inspects and rejects the browser in each round.
    for (int round = 0; round < 2; ++round) {
        // Round 0 opens the tabl4a browser, where one key was stored; round 1 opens the table 1
        // browser, which is empty.
        appState().correctTableNo = round == 0 ? 5 : 1;
        QTimer::singleShot(50, [&, round] {
            auto *form = qobject_cast<TFormCorrect *>(QApplication::activeModalWidget());
            QVERIFY(form);
            shown[round] = form;
            seen.append(form->windowTitle() + ":" + QString::number(form->listModel()->rowCount()));
            form->reject();
        });
        openCorrectionBrowser(&mainWindow);
    }
    QCOMPARE(seen, QStringList({"Корректировка таблицы 4a:1", "Корректировка таблицы 1:0"}));
    // Both rounds get the same instance, and it is parented to the window passed in.
    QCOMPARE(shown[0], shown[1]);
    QCOMPARE(shown[0]->parentWidget(), &mainWindow);
}

void CorrectTest::keysOfAllTablesEditAllTables()
{
    Workplace place;
    storeKey("tabl1", keyA());
    storeKey("tabl2", keyB());
    appState().correctTableNo = 0;
    TFormCorrect form;
    form.FormShow();
    // Selector 0 lists tabl1 only, so keyB in tabl2 is not counted.
    QCOMPARE(form.listModel()->rowCount(), 1);
    QString caption;
    QStringList scope;
    whenModal([&](QWidget *modal) {
        caption = modal->windowTitle();
        // The all-tables editor covers 18 tables, and opening it copies the row's key into the app
        // state.
        scope = formEditTitleTable()->scope();
    });
    form.findChild<QToolButton *>("SpdBtnEdit")->click();
    QCOMPARE(caption, QString("Редактирование заголовка всех таблиц сразу"));
    QCOMPARE(scope.size(), 18);
    QCOMPARE(appState().key.god, QString("2025"));
}

void CorrectTest::table14RowEditorCorrectsTheSelectedRow()
{
    Workplace place;
    storeLine(keyA(), {"Редад 6501", "0012", 10, 6, 3, 4});
    storeLine(keyA(), {"Вис Айдиал 933122", "5", 1, 1, 0, 0});
    appState().correctTableNo = 16;
    TFormCorrect *form = ensureFormCorrect(nullptr);
    form->FormShow();
    form->show();
    // The Редад row is found by its line, since the sort decides its index.
    form->setCurrentRow(listColumn(form, "T141").indexOf("Редад 6501"));

    bool seen = false;
    // QCOMPARE failures inside the lambda return only from the lambda; seen confirms that the
    // lambda ran.
    QPointer<QTimer> closer = whenModal([&](QWidget *modal) {
        seen = true;
        QCOMPARE(modal->objectName(), QString("FormCorrectTable14"));
        QCOMPARE(modal->windowTitle(), QString("Корректировка Таблицы 14"));
        QCOMPARE(modal->size(), QSize(773, 303));
        const auto text = [modal](const char *name) { return modal->findChild<QLabel *>(name)->text(); };
        QCOMPARE(QStringList({text("lblObl14"), text("lblRaj14"), text("lblXoz14"), text("lblKatXoz14"),
                              text("lblPor14"), text("lblTyp14"), text("lblYear14")}),
                 QStringList({"36", "1", "1", "11", "1", "11", "2025"}));
        QVERIFY(modal->findChild<QWidget *>("imgTopTbl14"));
        auto *line = modal->findChild<QComboBox *>("cbTM1401");
        QCOMPARE(line->currentText(), QString("Редад 6501"));
        QVERIFY(line->count() > 1);
        // Edits meTM1402 to meTM1406 hold the row's values after the line: here 0012, 10, 6, 3, 4.
        const auto edit = [modal](int n) { return modal->findChild<QLineEdit *>(QString("meTM140%1").arg(n)); };
        QCOMPARE(edit(2)->text(), QString("0012"));
        QCOMPARE(edit(6)->text(), QString("4"));
        // A screenshot is saved only when the environment variable names a directory.
        const QString dir = qEnvironmentVariable("STADEX_PAGE_SHOTS");
        if (!dir.isEmpty())
            modal->grab().save(dir + "/correcttable14.png");
        const auto click = [modal](const char *name) { modal->findChild<QToolButton *>(name)->click(); };

        // Enter moves on to the next input.
        edit(2)->setFocus();
        QTest::keyClick(edit(2), Qt::Key_Return);
        QCOMPARE(modal->focusWidget(), edit(3));

        // A broken rule: its message, nothing written; cancel brings the row back.
        edit(5)->setText("7");
        click("sbSave14");
        QCOMPARE(place.dialogs.lastText(), QString("Не может быть меньше значения 5-ой ячейки."));
        click("sbCancel14");
        QCOMPARE(edit(5)->text(), QString("3"));

        // A sound change, saved twice: the same stored row both times.
        edit(2)->setText("00077");
        edit(5)->setText("2");
        click("sbSave14");
        QCOMPARE(place.dialogs.lastText(), QString("Запись изменена."));
        edit(5)->setText("1");
        click("sbSave14");
        QCOMPARE(place.dialogs.lastText(), QString("Запись изменена."));

        // The row may not become the key's other row, nor lose its line.
        line->setEditText("Вис Айдиал 933122");
        for (int n = 2; n <= 6; ++n)
            edit(n)->setText(QStringList{"5", "1", "1", "0", "0"}.at(n - 2));
        click("sbSave14");
        QCOMPARE(place.dialogs.lastText(), QString("Такая запись уже есть.Добавление дубликата недопустимо!"));
        line->setEditText("");
        click("sbSave14");
        QCOMPARE(place.dialogs.lastText(), QString("Не выбрана ЛИНИЯ."));
        // Cancel brings back the row last saved.
        click("sbCancel14");
        QCOMPARE(line->currentText(), QString("Редад 6501"));
        QCOMPARE(edit(2)->text(), QString("00077"));
        QCOMPARE(edit(5)->text(), QString("1"));
    });
    form->btnCorrectClick();
    // Deleting the closer covers the case where the window never came up and the timer still
    // polls.
    delete closer.data();
    QVERIFY(seen);
    QCOMPARE(rowsOf("tabl14", keyA()), 2);
    // The browser's list shows the corrected row.
    QVERIFY(listColumn(form, "T142").contains("00077"));
    QVERIFY(!listColumn(form, "T142").contains("0012"));
    QCOMPARE(dataMdl().scalar("select T145 from tabl14 where T142='00077'").toInt(), 1);
    form->reject();
    delete form;
}

QTEST_MAIN(CorrectTest)
#include "tst_correct.moc"
