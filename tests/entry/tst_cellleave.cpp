/*
 * Tests what happens when focus leaves an entry cell, and tests the valueText conversion behind
 * it. Each tableN_data slot fills the shared columns(), and the matching tableN slot hands its
 * table label to leaveCase. leaveCase opens the entry window on that table's page, sets the
 * governing count cell, and types the shown text. It then records every cell on the page and
 * clears focus. Finally it compares the messages collected by the Workplace's dialogs and the
 * cell's display with the row, and checks that the other cells are unchanged. init and cleanup
 * give every row a fresh Workplace and entry window.
 */
#include "datarows.h"
#include "entry/formtable.h"
#include "entry/pagebuilder.h"
#include "tables/registry.h"
#include "workplace.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace stadex;

// Leaving a whole-number cell that shows placeholders, on the pages that
// check their cells: a cell without a check of its own closes its digits up,
// one with a range check reads a placeholder between two digits as a blank
// (not a number: the conversion error, no cell changed), and one with no
// check at all keeps what it shows.
class CellLeaveTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // init runs before every data row, so each row gets a new Workplace and thus an empty
        // dialogs record.
        m_place = std::make_unique<Workplace>();
        // The names are chosen before leaveCase creates the entry window.
        chooseDemoNames("Аннинский", "СХА Рассвет", "Племенные заводы", "Черно-пестрая", "Воронежский тип");
    }
    void cleanup()
    {
        // The entry window is deleted before the Workplace is reset, in reverse order of creation;
        // deleting a null instance does nothing.
        delete TFormTable::instance();
        m_place.reset();
    }

    void valueText_data();
    void valueText();
    void table3_data();
    // Each table slot differs only in its label, which selects the table, its page and its cell
    // names.
    void table3() { leaveCase("3"); }
    void table6_data();
    void table6() { leaveCase("6"); }
    void table7_data();
    void table7() { leaveCase("7"); }
    void table8_data();
    void table8() { leaveCase("8"); }
    void table9_data();
    void table9() { leaveCase("9"); }
    void table10_data();
    void table10() { leaveCase("10"); }
    void table13_data();
    void table13() { leaveCase("13"); }

private:
    // Columns of every table's cases: the cell left, the count that governs
    // it (0: none) with its text, the cell as shown when left ("_" an empty
    // place; a text without one is set as it stands), the message then shown
    // (none: empty) and the cell as shown afterwards.
    static void columns()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("countCell");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
    }
    void leaveCase(const QString &label);
    std::unique_ptr<Workplace> m_place;
};

namespace {

QString notANumber(const char *text)
{
    // For example, notANumber("4 500") gives "'4 500' is not a valid integer value", the
    // conversion error expected when a placeholder splits two digits.
    return QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text));
}

// Types the digits of `shown` into their places, as an operator who skips a
// place does; a text without a placeholder is set whole.
void typeShown(QLineEdit *edit, const QString &shown)
{
    if (!shown.contains(u'_')) {
        edit->setText(shown);
        return;
    }
    // Typing goes character by character at each index of shown, so a skipped index keeps its
    // placeholder. For "1_2", '1' is typed at 0, index 1 is skipped, and '2' is typed at 2.
    edit->setText(QString());
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.at(i) == u'_')
            continue;
        edit->setCursorPosition(i);
        QTest::keyClicks(edit, QString(shown.at(i)));
    }
}

} // namespace

void CellLeaveTest::leaveCase(const QString &label)
{
    QFETCH(int, cell);
    QFETCH(int, countCell);
    QFETCH(QString, count);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(QString, after);

    const ReportTable &table = tableByLabel(label);
    TFormTable *form = createEntryWindow(nullptr);
    form->show();
    // The window is made active and the test waits for it, so that later focus changes on its
    // cells are real focus-outs.
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    // ordinal counts from 1, while tab indexes count from 0.
    form->pageControl()->setCurrentIndex(table.ordinal - 1);
    auto edit = [&](int n) { return form->findChild<QLineEdit *>(cellName(label, n)); };

    QLineEdit *left = edit(cell);
    QVERIFY(left);
    left->setFocus();
    QCoreApplication::processEvents(); // the checks of the cell left before
    // A countCell of 0 means the row has no governing cell; when there is one, its count is set
    // before the cell left is typed.
    if (countCell)
        edit(countCell)->setText(count);
    typeShown(left, shown);
    // The display is only required to start with shown, since it may carry trailing placeholders:
    // "1_2" typed into a five-place cell displays as "1_2__".
    QVERIFY2(left->displayText().startsWith(shown), qPrintable(left->displayText()));
    // The page's cells are recorded after typing, so the comparison below sees only changes caused
    // by leaving the cell.
    QHash<QString, QString> before;
    for (QLineEdit *other : form->page(table.ordinal).widget->findChildren<QLineEdit *>())
        before.insert(other->objectName(), other->displayText());
    // Dialog texts from setting up the row are discarded, so only messages raised on leaving are
    // compared.
    m_place->dialogs.clear();

    left->clearFocus();
    QCoreApplication::processEvents();

    // An empty message column means no dialog is expected at all.
    QCOMPARE(m_place->dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(left->displayText(), after);
    // A row with a count changes no other cell; one without may zero the
    // cells that belong to the one left.
    if (count != QLatin1String("0"))
        for (QLineEdit *other : form->page(table.ordinal).widget->findChildren<QLineEdit *>())
            if (other != left)
                QCOMPARE(other->displayText(), before.value(other->objectName()));
}

void CellLeaveTest::valueText_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << "______" << "";
    QTest::newRow("digits first") << "4500__" << "4500";
    QTest::newRow("placeholders before") << "__4500" << "4500";
    // Placeholders between digits become spaces, and leading or trailing ones are dropped:
    // "4_500_" gives "4 500", and "__3__5" gives "3  5" with two spaces.
    QTest::newRow("one between digits") << "4_500_" << "4 500";
    QTest::newRow("several between and around") << "__3__5" << "3  5";
}

void CellLeaveTest::valueText()
{
    QFETCH(QString, shown);
    QFETCH(QString, value);
    QCOMPARE(stadex::valueText(shown), value);
}

void CellLeaveTest::table3_data()
{
    columns();
    const QString yield = "Неправильный удой. Должно быть от 500 до 15000.";
    // A cell with no check of its own closes "1_2" up to "12", padded back to its five places as
    // "12___".
    QTest::newRow("count closes up") << 1 << 0 << "" << "1_2" << "" << "12___";
    // Cell 2 is governed by cell 1 set to 25. "4_500" converts to "4 500", which is not a number,
    // so the error is shown and the cell keeps "4_500".
    QTest::newRow("yield, placeholder between digits") << 2 << 1 << "25" << "4_500" << notANumber("4 500") << "4_500";
    QTest::newRow("yield 1_2") << 2 << 1 << "25" << "1_2" << notANumber("1 2") << "1_2__";
    // With placeholders only before the digits, no error is raised and the cell keeps its display.
    QTest::newRow("yield after placeholders") << 2 << 1 << "25" << "_4500" << "" << "_4500";
    QTest::newRow("yield out of range") << 9 << 8 << "25" << "499" << yield << "499__";
    // With a count of "0", the cell left shows "0____" and no message appears.
    QTest::newRow("yield of a row without cows") << 16 << 15 << "0" << "4_500" << "" << "0____";
    QTest::newRow("live mass, placeholder between digits") << 28 << 22 << "7" << "5_0" << notANumber("5 0") << "5_0";
}

void CellLeaveTest::table6_data()
{
    columns();
    QTest::newRow("cows recorded close up") << 1 << 0 << "" << "1_2" << "" << "12____";
    QTest::newRow("five places close up") << 7 << 0 << "" << "3__4" << "" << "34___";
    // "0,49" contains no placeholder, so it is set whole; the message comes from the cell's range
    // check.
    QTest::newRow("milking speed checked")
        << 4 << 0 << "" << "0,49" << "Неправильная средняя скорость молокоотдачи. Должно быть от 0,5 до 6,0."
        << "0,49";
}

void CellLeaveTest::table7_data()
{
    columns();
    const QString mass = "Неправильная живая масса. Должно быть от 200 до 700.";
    QTest::newRow("cows in the herd close up") << 1 << 0 << "" << "1_2" << "" << "12____";
    QTest::newRow("heifers by age close up") << 16 << 0 << "" << "1_2" << "" << "12____";
    QTest::newRow("mass, placeholder between digits") << 13 << 9 << "12" << "3_00" << notANumber("3 00") << "3_00__";
    QTest::newRow("mass 1_2") << 13 << 9 << "12" << "1_2" << notANumber("1 2") << "1_2___";
    QTest::newRow("mass out of range") << 13 << 9 << "12" << "950" << mass << "950___";
    QTest::newRow("mass without heifers") << 13 << 9 << "0" << "3_00" << "" << "0_____";
    // These cells have no check at all, so "1_2___" is kept as typed.
    QTest::newRow("cows left uninseminated keep it") << 5 << 0 << "" << "1_2" << "" << "1_2___";
    QTest::newRow("after three months keep it") << 6 << 0 << "" << "1_2" << "" << "1_2___";
    QTest::newRow("heifers left uninseminated keep it") << 14 << 0 << "" << "1_2" << "" << "1_2___";
}

void CellLeaveTest::table8_data()
{
    columns();
    QTest::newRow("service cows close up") << 1 << 0 << "" << "1_2" << "" << "12____";
    QTest::newRow("band closes up") << 3 << 0 << "" << "_1_2" << "" << "12____";
    QTest::newRow("service days, placeholder between digits") << 2 << 1 << "40" << "1_2" << notANumber("1 2") << "1_2";
    QTest::newRow("service days out of range")
        << 2 << 1 << "40" << "12" << "Неправильная продолжительность. Должно быть от 30 до 300." << "12_";
    QTest::newRow("service days without cows") << 2 << 1 << "0" << "1_2" << "" << "0__";
    QTest::newRow("dry days, placeholder between digits") << 6 << 5 << "40" << "9_0" << notANumber("9 0") << "9_0";
    // This cell has no count cell, yet it still raises the conversion error. The row below shows
    // that a leading placeholder does not.
    QTest::newRow("calves, placeholder between digits") << 10 << 0 << "" << "9_0" << notANumber("9 0") << "9_0";
    QTest::newRow("calves after a placeholder") << 10 << 0 << "" << "_90" << "" << "_90";
}

void CellLeaveTest::table9_data()
{
    columns();
    QTest::newRow("culled cows close up") << 1 << 0 << "" << "1_2" << "" << "12____";
    QTest::newRow("first-calvers close up") << 23 << 0 << "" << "3__4" << "" << "34____";
    QTest::newRow("age checked")
        << 12 << 0 << "" << "9,1" << "Неправильный средний возраст. Должно быть от 1,0 до 9,0." << "9,1";
}

void CellLeaveTest::table10_data()
{
    columns();
    QTest::newRow("head count closes up") << 1 << 0 << "" << "1_2" << "" << "12_____";
    QTest::newRow("class count closes up") << 18 << 0 << "" << "1_2" << "" << "12_____";
    QTest::newRow("bull mass, placeholder between digits") << 2 << 1 << "20" << "2_5" << notANumber("2 5") << "2_5";
    QTest::newRow("heifer mass, placeholder between digits") << 11 << 10 << "15" << "1_0" << notANumber("1 0") << "1_0";
    QTest::newRow("mass out of range")
        << 5 << 4 << "20" << "120" << "Неправильная живая масса. Должно быть от 150 до 500." << "120";
    // A count of "0" gives "0__" here, and the other cells on the page are not compared.
    QTest::newRow("mass of an age without animals") << 17 << 16 << "0" << "9_9" << "" << "0__";
}

void CellLeaveTest::table13_data()
{
    columns();
    QTest::newRow("count closes up") << 2 << 0 << "" << "1_2" << "" << "12____";
    QTest::newRow("yield, placeholder between digits") << 3 << 2 << "30" << "4_500" << notANumber("4 500") << "4_500";
    QTest::newRow("last yield 1_2") << 77 << 76 << "8" << "1_2" << notANumber("1 2") << "1_2__";
    QTest::newRow("yield out of range")
        << 3 << 2 << "30" << "1499" << "Неправильный удой. Должно быть от 1500 до 15000." << "1499_";
    QTest::newRow("mass, placeholder between digits") << 6 << 2 << "30" << "5_5" << notANumber("5 5") << "5_5";
    // As in the table-10 row above, a count of "0" yields "0__".
    QTest::newRow("mass of a block without cows") << 80 << 76 << "0" << "5_5" << "" << "0__";
}

QTEST_MAIN(CellLeaveTest)
#include "tst_cellleave.moc"
