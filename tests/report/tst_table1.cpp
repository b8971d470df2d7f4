/*
 * Exercises the table 1 checks. CheckTable1 takes a page of cell texts built by testkey::page and
 * returns a Finding with its messages and the cell it points to. LinkCheckTable1 compares the page
 * against rows stored in tables 2, 7, 14 and 15. Rule tests need only a page, while link tests set
 * up a Workplace, call testkey::choose and store rows before the call. Focus names are meTM1
 * followed by a two-digit cell number, as in meTM137 for cell 37.
 */
#include "keyfixture.h"
#include "platform/errors.h"
#include "workplace.h"

#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

class Table1Test : public QObject {
    Q_OBJECT
private slots:
    void aSoundTablePasses();
    void brokenRuleNamesItsCell_data();
    void brokenRuleNamesItsCell();
    void columnsSevenAndEightOfTheTotalAreOneStep_data();
    void columnsSevenAndEightOfTheTotalAreOneStep();
    void emptyCellsBecomeZeroAlsoWhenARuleFails();
    void textThatIsNoNumberIsAConversionError();
    void linksAgreeingWithStoredTables();
    void linkMismatchesLineByLine_data();
    void linkMismatchesLineByLine();
    void missingTablesCountAsZero();
};

namespace {

// 100 head: bulls 4, bull calves 6, cows 50, heifers 10 + 10 + 10 + 10.
Cells soundTable()
{
    // Cell 1 equals its column's rows: 4 + 6 + 50 + 10 × 4 = 100. It is also no less than 2 + 3 =
    // 90 or 4 + 5 + 6 = 95.
    return {{1, "100"}, {2, "70"},  {3, "20"}, {4, "5"},  {5, "30"}, {6, "40"}, {7, "60"}, {8, "20"},
            {9, "80"},  {10, "30"}, {11, "4"}, {12, "4"}, {14, "2"}, {15, "2"}, {17, "4"}, {19, "4"},
            {21, "6"},  {22, "3"},  {23, "3"}, {31, "50"}, {32, "40"}, {33, "10"}, {34, "3"},
            {35, "20"}, {36, "25"}, {37, "50"}, {38, "20"}, {39, "50"}, {40, "30"}, {41, "10"},
            {51, "10"}, {61, "10"}, {71, "10"}, {79, "6"}};
}

QStringList messages(const Finding &finding) { return finding.messages(); }

} // namespace

void Table1Test::aSoundTablePasses()
{
    CellTexts cells = testkey::page("1", 80, soundTable());
    const Finding finding = CheckTable1(cells);
    // On failure, the first message and its cell are printed.
    QVERIFY2(finding.passed(), qPrintable(finding.message + " " + finding.cell));
}

// Each row breaks one rule, numbered in the row title, and expects exactly one message and the
// cell the finding points to. In row 13, cells 37 and 38 fail their own pair rule first, so the
// column sums they also break are not reported.
void Table1Test::brokenRuleNamesItsCell_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString sum23 = "Не может быть меньше суммы 2-й и 3-й ячеек.";
    const QString sum456 = "Не может быть меньше суммы 4-й,5-й и 6-й ячеек.";
    QTest::newRow("1: total below breeding split")
        << Cells{{1, "100"}, {2, "60"}, {3, "50"}} << sum23 << "meTM101";
    QTest::newRow("2: total below class split")
        << Cells{{1, "10"}, {4, "5"}, {5, "5"}, {6, "1"}} << sum456 << "meTM101";
    QTest::newRow("4: total below column 8 alone")
        << Cells{{1, "10"}, {7, "10"}, {8, "11"}} << "Не может быть меньше 8-й ячейки." << "meTM101";
    QTest::newRow("5: total below column 9")
        << Cells{{1, "10"}, {9, "11"}} << "Не может быть меньше 9-й ячейки." << "meTM101";
    QTest::newRow("6: total below column 10")
        << Cells{{1, "10"}, {9, "10"}, {10, "11"}} << "Не может быть меньше 10-й ячейки." << "meTM101";
    QTest::newRow("7: tested total below its period part")
        << Cells{{1, "10"}, {7, "5"}, {8, "6"}} << "Не может быть меньше 8-й ячейки." << "meTM107";
    QTest::newRow("8: book total below its period part")
        << Cells{{1, "10"}, {9, "5"}, {10, "6"}} << "Не может быть меньше 10-й ячейки." << "meTM109";
    QTest::newRow("13: cows' pair rule before the column sums")
        << Cells{{37, "5"}, {38, "6"}} << "Не может быть меньше 8-й ячейки." << "meTM137";
    QTest::newRow("22: last row's book part")
        << Cells{{79, "1"}, {80, "2"}} << "Не может быть меньше 10-й ячейки." << "meTM179";
    // Column 1 of the total must equal the sum of its rows: 119 is one short of 120, and 50 + 51 =
    // 101 exceeds 100.
    QTest::newRow("23: column 1 one short")
        << Cells{{1, "120"}, {11, "119"}} << "Сумма по первой колонке неверна." << "meTM101";
    QTest::newRow("23: column 1 above its total")
        << Cells{{1, "100"}, {11, "50"}, {31, "51"}} << "Сумма по первой колонке неверна." << "meTM101";
    QTest::newRow("24: column 2 below its rows")
        << Cells{{1, "5"}, {11, "5"}, {12, "5"}} << "Сумма по второй колонке неверна." << "meTM102";
    QTest::newRow("32: column 10 below its rows")
        << Cells{{1, "10"}, {11, "10"}, {9, "3"}, {10, "1"}, {19, "2"}, {20, "2"}}
        << "Сумма по десятой колонке неверна." << "meTM110";
    // The bulls' row needs cell 11 to be at least 12 + 13. Since 10 < 6 + 5, the focus moves to
    // meTM111.
    QTest::newRow("33: bulls below their breeding split")
        << Cells{{1, "20"}, {11, "10"}, {21, "10"}, {2, "6"}, {3, "5"}, {12, "6"}, {13, "5"}} << sum23
        << "meTM111";
    QTest::newRow("35: bulls below their tested total")
        << Cells{{1, "1"}, {7, "1"}, {17, "1"}, {21, "1"}} << "Не может быть меньше 7-й ячейки." << "meTM111";
    QTest::newRow("46: cows below their class split")
        << Cells{{1, "20"}, {31, "10"}, {41, "10"}, {4, "4"}, {5, "4"}, {6, "4"},
                 {34, "4"}, {35, "4"}, {36, "4"}}
        << sum456 << "meTM131";
    QTest::newRow("73: last row below its book total")
        << Cells{{1, "20"}, {61, "10"}, {71, "10"}, {9, "11"}, {10, "11"}, {79, "11"}, {80, "11"}}
        << "Не может быть меньше 9-й ячейки." << "meTM171";
}

void Table1Test::brokenRuleNamesItsCell()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CellTexts texts = testkey::page("1", 80, cells);
    const Finding finding = CheckTable1(texts);
    QCOMPARE(messages(finding), QStringList{message});
    QCOMPARE(finding.cell, focus);
}

void Table1Test::columnsSevenAndEightOfTheTotalAreOneStep_data()
{
    QTest::addColumn<QString>("cell8");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("both short") << "11"
                                << QStringList{"Не может быть меньше 7-й ячейки.",
                                               "Не может быть меньше 8-й ячейки."};
    QTest::newRow("only column 7 short") << "5" << QStringList{"Не может быть меньше 7-й ячейки."};
}

// With cell 1 = 10 and cell 7 = 12, cell 7 is too large. Cell 8 = 11 also exceeds 10 and is
// reported in the same step, while cell 8 = 5 gives only the cell 7 message. Both point at
// meTM101.
void Table1Test::columnsSevenAndEightOfTheTotalAreOneStep()
{
    QFETCH(QString, cell8);
    QFETCH(QStringList, shown);
    CellTexts texts = testkey::page("1", 80, {{1, "10"}, {7, "12"}, {8, cell8}});
    const Finding finding = CheckTable1(texts);
    QCOMPARE(messages(finding), shown);
    QCOMPARE(finding.cell, QString("meTM101"));
}

// Rule 1 fails (60 + 50 > 100), yet the empty and missing cells are still written back into texts
// as 0.
void Table1Test::emptyCellsBecomeZeroAlsoWhenARuleFails()
{
    CellTexts texts = testkey::page("1", 80, {{1, "100"}, {2, "60"}, {3, "50"}, {45, ""}});
    texts.remove("meTM180");
    texts["meTM150"] = " ";
    const Finding finding = CheckTable1(texts);
    QVERIFY(!finding.passed());
    QCOMPARE(texts.value("meTM145"), QString("0"));
    QCOMPARE(texts.value("meTM180"), QString("0"));
    QCOMPARE(texts.value("meTM150"), QString(" ")); // blanks are not empty
}

// A cell whose text is not an integer throws ConversionError instead of giving a Finding.
void Table1Test::textThatIsNoNumberIsAConversionError()
{
    CellTexts texts = testkey::page("1", 80, {{5, "1 2"}});
    try {
        CheckTable1(texts);
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), QString("'1 2' is not a valid integer value"));
    }
}

namespace {

// Page side that agrees with linkedTables(): cows 25, bulls 4, heifers 5.
CellTexts linkedPage()
{
    return testkey::page("1", 80, {{1, "35"}, {11, "4"}, {21, "1"}, {31, "25"}});
}

// Stores the other tables' rows for the chosen key; changes overrides a column's default. Only the
// first tabl14 row's T144 and the second row's T146 can change, so T144 totals 10 + 15 = 25 cows
// and T146 totals 3 + 2 = 5 heifers.
void storeLinkedTables(const QVariantMap &changes = {})
{
    auto value = [&](const QString &column, int fallback) { return changes.value(column, fallback); };
    testkey::store("tabl2", {{"T201", value("T201", 25)}});
    testkey::store("tabl7", {{"T701", value("T701", 25)}});
    testkey::store("tabl14", {{"T141", "Линия А"}, {"T144", value("T144", 10)}, {"T146", 3}});
    testkey::store("tabl14", {{"T141", "Линия Б"}, {"T144", 15}, {"T146", value("T146", 2)}});
    testkey::store("tabl15", {{"T1564", value("T1564", 4)}});
    // Rows of another year must not count.
    RecordKey other = testkey::demoKey();
    other.god = "2024";
    testkey::store("tabl2", {{"T201", 99}}, other);
    testkey::store("tabl14", {{"T141", "Линия А"}, {"T144", 99}, {"T146", 99}}, other);
}

// Expected text lines, one per link: cows against tables 2, 7 and 14, the remainder 1 - 11 - 21 -
// 31 against table 14 heifers, and bulls against table 15.
const QString kLine1 = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(1) "
                       "Количество коров из Табл.2.";
const QString kLine2 = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(1) "
                       "Коровы\\Всего в стаде из Табл.7.";
const QString kLine3 = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(4) "
                       "Коровы\\Всех возрастов из Табл.14.";
const QString kLine4 = "Разность значений ячеек(1-11-21-31) из Табл.1 не равно Значению ячейки(6) "
                       "Телки\\Всех возрастов из Табл.14.";
const QString kLine5 = "Значение ячейки(11) Быки-производители\\Всего пробонитировано из Табл.1 не равно "
                       "Значению ячейки(64) Итого быков\\Всего в группе из Табл.15.";

} // namespace

// The page gives 35 - 4 - 1 - 25 = 5 heifers and every figure agrees, so only the single no-errors
// line comes back.
void Table1Test::linksAgreeingWithStoredTables()
{
    Workplace place;
    testkey::choose();
    storeLinkedTables();
    QCOMPARE(LinkCheckTable1(linkedPage()), QStringList{"НЕТ ошибок межтабличной увязки.Продолжайте ввод!"});
}

void Table1Test::linkMismatchesLineByLine_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QStringList>("lines");
    // Each row shifts one stored figure so that exactly one line fails, followed by the closing
    // line. For example, T146 = 1 on the second line row makes heifers 3 + 1 = 4 against 5.
    QTest::newRow("table 2 cows") << QVariantMap{{"T201", 24}} << QStringList{kLine1, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("table 7 cows") << QVariantMap{{"T701", 26}} << QStringList{kLine2, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("table 14 cows") << QVariantMap{{"T144", 11}} << QStringList{kLine3, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("table 14 heifers") << QVariantMap{{"T146", 1}} << QStringList{kLine4, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("table 15 bulls") << QVariantMap{{"T1564", 5}} << QStringList{kLine5, "ИСПРАВЬТЕ ОШИБКИ!"};
    // Lines keep link order, so table 2's line precedes table 15's, and the closing line comes
    // last.
    QTest::newRow("two at once") << QVariantMap{{"T201", 0}, {"T1564", 0}}
                                 << QStringList{kLine1, kLine5, "ИСПРАВЬТЕ ОШИБКИ!"};
}

void Table1Test::linkMismatchesLineByLine()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    storeLinkedTables(changes);
    QCOMPARE(LinkCheckTable1(linkedPage()), lines);
}

// No table rows are stored, so every stored figure reads as 0.
void Table1Test::missingTablesCountAsZero()
{
    Workplace place;
    testkey::choose();
    // Only cows: rule 4's difference is 0 and there are no bulls.
    QCOMPARE(LinkCheckTable1(testkey::page("1", 80, {{1, "25"}, {31, "25"}})),
             (QStringList{kLine1, kLine2, kLine3, "ИСПРАВЬТЕ ОШИБКИ!"}));
    // The linked page has 4 bulls and a remainder of 5, so all five links fail against zero.
    QCOMPARE(LinkCheckTable1(linkedPage()), (QStringList{kLine1, kLine2, kLine3, kLine4, kLine5, "ИСПРАВЬТЕ ОШИБКИ!"}));
    // An empty page is all zero too, so it matches the empty tables.
    QCOMPARE(LinkCheckTable1(testkey::page("1", 80)),
             QStringList{"НЕТ ошибок межтабличной увязки.Продолжайте ввод!"});
}

QTEST_GUILESS_MAIN(Table1Test)
#include "tst_table1.moc"
