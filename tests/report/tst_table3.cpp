/*
 * Tests the table 3 page of 28 cells: four rows of seven (count, yield, fat %, fat kg, protein %,
 * protein kg, live mass) for the herd and three lactation groups. checkTable applies the sum rule
 * and zeroes rows without cows. The table's leave hook checks a cell as it is left and derives the
 * matching kilograms. saveTable checks, inserts or updates the tabl3 row and then runs the links,
 * and linkCheckTable compares the page with stored tables 2, 4 and 5. Every page is built by
 * page(), from the sound table or a small map of cells.
 */
#include "keyfixture.h"
#include "platform/errors.h"
#include "workplace.h"

#include <QSqlQuery>
#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

class Table3Test : public QObject {
    Q_OBJECT
private slots:
    void rulesInOrder_data();
    void rulesInOrder();
    void rowsWithoutCowsAreCleared_data();
    void rowsWithoutCowsAreCleared();
    void countThatIsNoNumberIsAConversionError();
    void leavingACell_data();
    void leavingACell();
    void leavingWithAnEmptyCountChangesNothing();
    void saveWritesNumbersAndUpdates();
    void linkMismatchesLineByLine_data();
    void linkMismatchesLineByLine();
    void missingTablesCountAsZero();
};

namespace {

// Looks the table up by its label, so the tests do not depend on its ordinal.
const ReportTable &table3() { return tableByLabel("3"); }

// 40 cows: 12 first-calvers, 15 in their second lactation, 13 older; every
// row typed with its kilograms.
Cells soundTable()
{
    Cells c;
    // Kilograms are yield times percent over 100, e.g. 5200*3,80/100 = 197,6, and the lactation
    // counts add up to 12+15+13 = 40.
    const QList<QStringList> rows{
        {"40", "5200", "3,80", "197,6", "3,20", "166,4", "560"},
        {"12", "4800", "3,70", "177,6", "3,10", "148,8", "520"},
        {"15", "5300", "3,85", "204,1", "3,25", "172,3", "570"},
        {"13", "5400", "3,90", "210,6", "3,30", "178,2", "580"},
    };
    // Cells run row by row: row r, column k is cell 7r+k+1, e.g. the first lactation's fat % is
    // 7*1+2+1 = 10.
    for (int r = 0; r < rows.size(); ++r)
        for (int k = 0; k < 7; ++k)
            c.insert(7 * r + k + 1, rows.at(r).at(k));
    return c;
}

// cellName("3", n) gives the name of cell n, meTM301 for cell 1.
CellTexts page(const Cells &cells) { return testkey::page("3", 28, cells); }

} // namespace

void Table3Test::rulesInOrder_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The rule compares cell 1 with the counts of the three lactation rows, cells 8, 15 and 22.
    const QString sum = "Должно быть равно сумме первой колонки.";
    QTest::newRow("sound") << soundTable() << QString() << QString();
    QTest::newRow("all zeros") << Cells{} << QString() << QString();
    // 10 cows against 4+3+2 = 9 fails; with cell 22 at 3 the sum is 10 and passes.
    QTest::newRow("1: herd above its lactations")
        << Cells{{1, "10"}, {8, "4"}, {15, "3"}, {22, "2"}} << sum << "meTM301";
    QTest::newRow("1: herd equal to its lactations")
        << Cells{{1, "10"}, {8, "4"}, {15, "3"}, {22, "3"}} << QString() << QString();
    // Cell 22 of 14 gives 12+15+14 = 41 against 40.
    QTest::newRow("1: herd below its lactations") << with(soundTable(), {{22, "14"}}) << sum << "meTM301";
    // With cell 1 left 0, one typed lactation cow still breaks the sum.
    QTest::newRow("1: no herd, lactations typed") << Cells{{8, "1"}} << sum << "meTM301";
    // The rule reads no decimal cell: a percentage that is no number passes.
    QTest::newRow("1: decimal cells not read") << with(soundTable(), {{3, "x"}}) << QString() << QString();
}

void Table3Test::rulesInOrder()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CellTexts texts = page(cells);
    // checkTable takes the ordinal and edits texts in place, which the clearing test relies on.
    const Finding finding = checkTable(table3().ordinal, texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, focus);
    QVERIFY(finding.moreMessages.isEmpty());
}

void Table3Test::rowsWithoutCowsAreCleared_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QList<int>>("cleared");
    QTest::addColumn<QList<int>>("kept");
    // With cell 15 at 0 the second lactation's cells 16 to 21 become "0"; 25 = 12+13 keeps the
    // sum, and other rows keep their typed text.
    QTest::newRow("second lactation empty, rule passes")
        << with(soundTable(), {{1, "25"}, {15, "0"}}) << true << QList<int>{16, 17, 18, 19, 20, 21}
        << QList<int>{2, 9, 23, 28};
    // Clearing does not wait for the rule: cell 1 of 0 fails against 40, yet cells 2 to 7 are
    // still zeroed.
    QTest::newRow("herd 0, rule fails, rows cleared all the same")
        << with(soundTable(), {{1, "0"}}) << false << QList<int>{2, 3, 4, 5, 6, 7}
        << QList<int>{9, 16, 23};
    // All four counts at 0 pass the sum; the list samples the first and last measured cell of each
    // row, all now "0".
    QTest::newRow("every row 0")
        << with(soundTable(), {{1, "0"}, {8, "0"}, {15, "0"}, {22, "0"}}) << true
        << QList<int>{2, 7, 9, 14, 16, 21, 23, 28} << QList<int>{};
}

void Table3Test::rowsWithoutCowsAreCleared()
{
    QFETCH(Cells, cells);
    QFETCH(bool, passes);
    QFETCH(QList<int>, cleared);
    QFETCH(QList<int>, kept);
    CellTexts texts = page(cells);
    QCOMPARE(checkTable(table3().ordinal, texts).passed(), passes);
    for (int n : cleared)
        QCOMPARE(texts.value(cellName("3", n)), QString("0"));
    for (int n : kept)
        QCOMPARE(texts.value(cellName("3", n)), cells.value(n));
}

void Table3Test::countThatIsNoNumberIsAConversionError()
{
    // A space inside a count is not dropped: "1 5" is no integer and checkTable throws
    // ConversionError.
    CellTexts texts = page(with(soundTable(), {{15, "1 5"}}));
    try {
        checkTable(table3().ordinal, texts);
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), QString("'1 5' is not a valid integer value"));
    }
}

void Table3Test::leavingACell_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Cells>("changes");
    const QString yield = "Неправильный удой. Должно быть от 500 до 15000.";
    const QString percent = "Неправильный % . Должно быть от 2,0 до 7,0.";
    const QString mass = "Неправильная живая масса. Должно быть от 300 до 900.";
    // Herd row with 25 cows and yield 4321; cells 4 and 6 hold kilograms that leaving cell 3 or 5
    // recomputes.
    const Cells herd{{1, "25"}, {2, "4321"}, {4, "99,9"}, {6, "88,8"}};

    // Yield 500 and 15000 pass, so both ends of the range are inclusive.
    QTest::newRow("yield 500 passes") << with(herd, {{2, "500"}}) << 2 << QString() << Cells{};
    QTest::newRow("yield 15000 passes") << with(herd, {{2, "15000"}}) << 2 << QString() << Cells{};
    QTest::newRow("yield 499") << with(herd, {{2, "499"}}) << 2 << yield << Cells{};
    QTest::newRow("yield 15001") << with(herd, {{2, "15001"}}) << 2 << yield << Cells{};
    // Leaving yield cell 9 while the row's count, cell 8, is 0 sets cell 9 to "0" with no message
    // instead of checking the range.
    QTest::newRow("yield without cows becomes 0")
        << Cells{{8, "0"}, {9, "4500"}} << 9 << QString() << Cells{{9, "0"}};
    QTest::newRow("mass 300 passes") << with(herd, {{7, "300"}}) << 7 << QString() << Cells{};
    QTest::newRow("mass 900 passes") << with(herd, {{7, "900"}}) << 7 << QString() << Cells{};
    QTest::newRow("mass 299") << with(herd, {{7, "299"}}) << 7 << mass << Cells{};
    QTest::newRow("mass 901") << with(herd, {{7, "901"}}) << 7 << mass << Cells{};
    // Cell 22 is not typed, which counts as no cows, so the third lactation's mass in cell 28
    // becomes "0".
    QTest::newRow("mass without cows becomes 0")
        << Cells{{28, "550"}} << 28 << QString() << Cells{{28, "0"}};

    // Leaving a fat % writes fat kg into the next cell: 4321*3,70/100 = 159,877, rounded to one
    // decimal, 159,9.
    QTest::newRow("fat 3,70 of 4321 kg: 159,9") << with(herd, {{3, "3,70"}}) << 3 << QString()
                                                << Cells{{4, "159,9"}};
    // 4000*3,85/100 = 154,0 is written as "154", without a trailing ,0.
    QTest::newRow("fat 3,85 of 4000 kg: 154, no comma")
        << with(herd, {{2, "4000"}, {3, "3,85"}}) << 3 << QString() << Cells{{4, "154"}};
    // The exact decimal 153,45 rounds up (binary floating point gave 153,4).
    QTest::newRow("fat 3,30 of 4650 kg: 153,5")
        << with(herd, {{2, "4650"}, {3, "3,30"}}) << 3 << QString() << Cells{{4, "153,5"}};
    // 15000*6,99/100 = 1048,5 keeps all its digits.
    QTest::newRow("fat 6,99 of 15000 kg: 1048,5, all digits")
        << with(herd, {{2, "15000"}, {3, "6,99"}}) << 3 << QString() << Cells{{4, "1048,5"}};
    // 2,00 and 7,00 lie on the range ends and pass: 4321*2/100 = 86,42 gives 86,4 and 4321*7/100 =
    // 302,47 gives 302,5.
    QTest::newRow("fat 2,00 passes") << with(herd, {{3, "2,00"}}) << 3 << QString() << Cells{{4, "86,4"}};
    QTest::newRow("fat 7,00 passes") << with(herd, {{3, "7,00"}}) << 3 << QString() << Cells{{4, "302,5"}};
    // A percent out of range gives the message and no change, so cell 4 keeps 99,9.
    QTest::newRow("fat 1,99 keeps the kilograms") << with(herd, {{3, "1,99"}}) << 3 << percent << Cells{};
    QTest::newRow("fat 7,01") << with(herd, {{3, "7,01"}}) << 3 << percent << Cells{};
    // Fat % has no zero exception: 0,00 lies below 2,0 and fails.
    QTest::newRow("fat 0,00 fails") << with(herd, {{3, "0,00"}}) << 3 << percent << Cells{};
    // Leaving cell 17 while count cell 15 is 0 zeroes the percent and its kilograms but leaves the
    // typed yield 5000 alone.
    QTest::newRow("fat without cows: both 0")
        << Cells{{15, "0"}, {16, "5000"}, {17, "3,50"}, {18, "175"}} << 17 << QString()
        << Cells{{17, "0"}, {18, "0"}};

    // Protein accepts 0,00, unlike fat, and writes 0 kg.
    QTest::newRow("protein 0,00 passes: 0 kg") << with(herd, {{5, "0,00"}}) << 5 << QString()
                                               << Cells{{6, "0"}};
    // 4321*3,20/100 = 138,272 gives 138,3.
    QTest::newRow("protein 3,20 of 4321 kg: 138,3")
        << with(herd, {{5, "3,20"}}) << 5 << QString() << Cells{{6, "138,3"}};
    QTest::newRow("protein 1,50 keeps the kilograms") << with(herd, {{5, "1,50"}}) << 5 << percent << Cells{};
    QTest::newRow("protein 7,01") << with(herd, {{5, "7,01"}}) << 5 << percent << Cells{};
    QTest::newRow("protein without cows: both 0")
        << Cells{{22, "0"}, {26, "3,10"}, {27, "150"}} << 26 << QString() << Cells{{26, "0"}, {27, "0"}};
    // Cell 27 takes its yield from cell 23 of the same row: 6000*3,25/100 = 195.
    QTest::newRow("protein of the last row reads its own yield")
        << Cells{{22, "3"}, {23, "6000"}, {26, "3,25"}} << 26 << QString() << Cells{{27, "195"}};

    // Count and kilogram cells give an empty finding even for text such as "abc".
    QTest::newRow("count cell has no check") << with(herd, {{1, "7"}}) << 1 << QString() << Cells{};
    QTest::newRow("kilogram cell has no check") << with(herd, {{4, "abc"}}) << 4 << QString() << Cells{};
}

void Table3Test::leavingACell()
{
    QFETCH(Cells, cells);
    QFETCH(int, left);
    QFETCH(QString, message);
    QFETCH(Cells, changes);
    // leave is a function held by the table; QVERIFY stops the test before a null one is called.
    QVERIFY(table3().leave);
    // leave returns a message and the cell texts to replace, keyed by cell name.
    const LeaveFinding finding = table3().leave(table3(), left, page(cells));
    QCOMPARE(finding.message, message);
    CellTexts expected;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        expected.insert(cellName("3", it.key()), it.value());
    QCOMPARE(finding.changes, expected);
}

void Table3Test::leavingWithAnEmptyCountChangesNothing()
{
    // Leaving the yield cell converts the row's count; an empty count text is not taken as 0 and
    // raises ConversionError.
    CellTexts texts = page({{2, "4500"}});
    texts["meTM301"] = "";
    try {
        table3().leave(table3(), 2, texts);
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), QString("'' is not a valid integer value"));
    }
}

void Table3Test::saveWritesNumbersAndUpdates()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    // The third lactation has no cows: its typed yield is not stored.
    Cells cells = with(soundTable(), {{1, "27"}, {22, "0"}});
    // Cell 1 of 12+15+0 = 27 keeps the sum; exists comes back true after the insert and is passed
    // on to the later saves.
    SaveReport report = saveTable(testkey::demoKey(), table3().ordinal, page(cells), exists);
    QCOMPARE(report.notice, QString("Добавлена новая запись."));
    QVERIFY(exists);
    QCOMPARE(testkey::rowCount("tabl3"), 1);
    // The links then run: no table 2, 4 or 5 is stored.
    QCOMPARE(report.linkLines.last(), QString("ИСПРАВЬТЕ ОШИБКИ!"));

    // Columns are T3 and the cell number, so T323 to T325 and T328 are the third lactation's
    // yield, fat %, fat kg and mass; typeof is SQLite's storage type.
    QSqlQuery row = dataMdl().run("SELECT T301, T302, T303, T304, T305, T306, T307, T323, T324, T325, T328, "
                                  "typeof(T303), typeof(T304) FROM tabl3");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 27);
    QCOMPARE(row.value(1).toInt(), 5200);
    QCOMPARE(row.value(2).toDouble(), 3.8);
    QCOMPARE(row.value(3).toDouble(), 197.6);
    QCOMPARE(row.value(4).toDouble(), 3.2);
    QCOMPARE(row.value(5).toDouble(), 166.4);
    QCOMPARE(row.value(6).toInt(), 560);
    // The cleared third lactation cells read back as 0.0.
    for (int i = 7; i <= 10; ++i)
        QCOMPARE(row.value(i).toDouble(), 0.0);
    // Percent and kilogram cells are stored as real numbers, not as the page's comma text.
    QCOMPARE(row.value(11).toString(), QString("real"));
    QCOMPARE(row.value(12).toString(), QString("real"));
    // finish() ends the select before tabl3 is written again.
    row.finish();

    // Same key again: the one row is updated to yield 5300 and fat kg 201,4.
    report = saveTable(testkey::demoKey(), table3().ordinal, page(with(cells, {{2, "5300"}, {4, "201,4"}})), exists);
    QCOMPARE(report.notice, QString("Запись изменена."));
    QCOMPARE(testkey::rowCount("tabl3"), 1);
    QCOMPARE(dataMdl().scalar("SELECT T304 FROM tabl3").toDouble(), 201.4);

    // A broken rule writes nothing.
    report = saveTable(testkey::demoKey(), table3().ordinal, page(with(cells, {{1, "28"}, {2, "1"}})), exists);
    // Cell 1 of 28 against 27 fails the sum, and the refusal carries the rule's message.
    QCOMPARE(report.refusal.message, QString("Должно быть равно сумме первой колонки."));
    // T302 still holds the 5300 of the update, so the refused save wrote nothing.
    QCOMPARE(dataMdl().scalar("SELECT T302 FROM tabl3").toInt(), 5300);
}

namespace {

// Link a compares cell 1 with table 2's cows minus unfinished lactations, 43-3 = 40; b with table
// 4's total; c the first-lactation count, cell 8, with table 5's total.
const QString kLineA = "Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Разности значений ячеек(1 и 3) "
                       "из Табл.2.";
const QString kLineB = "Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Значению ячейки(229) "
                       "Всего коров\\Всего коров в группе из Табл.4.";
const QString kLineC = "Значение ячейки(8) 1 лактация\\Всего из Табл.3 не равно Значению ячейки(229) "
                       "Всего коров\\Всего коров в группе из Табл.5.";

// Agrees with soundTable(): 43 cows of which 3 first-calvers in an
// unfinished lactation, 40 in table 4 and 12 first-calvers in table 5.
void storeLinkedTables(const QVariantMap &changes = {})
{
    auto value = [&](const QString &column, int fallback) { return changes.value(column, fallback); };
    // Fallbacks agree with the sound table; an entry in changes overrides one column.
    testkey::store("tabl2", {{"T201", value("T201", 43)}, {"T203", value("T203", 3)}});
    testkey::store("tabl4", {{"T4229", value("T4229", 40)}});
    testkey::store("tabl5", {{"T5229", value("T5229", 12)}});
    // A table 4 row under another kh: were it summed in, link b would see 41.
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    testkey::store("tabl4", {{"T4229", 1}}, other);
}

} // namespace

void Table3Test::linkMismatchesLineByLine_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("sound") << QVariantMap{} << QStringList{"НЕТ ошибок межтабличной увязки.Продолжайте ввод!"};
    QTest::newRow("a: table 2 cows") << QVariantMap{{"T201", 44}} << QStringList{kLineA, "ИСПРАВЬТЕ ОШИБКИ!"};
    // An unfinished count of 2 gives 43-2 = 41, breaking link a just as 44 cows do.
    QTest::newRow("a: table 2 unfinished") << QVariantMap{{"T203", 2}} << QStringList{kLineA, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("b: table 4 cows") << QVariantMap{{"T4229", 39}} << QStringList{kLineB, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("c: table 5 cows") << QVariantMap{{"T5229", 13}} << QStringList{kLineC, "ИСПРАВЬТЕ ОШИБКИ!"};
}

void Table3Test::linkMismatchesLineByLine()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    storeLinkedTables(changes);
    QCOMPARE(linkCheckTable(table3().ordinal, page(soundTable())), lines);
}

void Table3Test::missingTablesCountAsZero()
{
    Workplace place;
    testkey::choose();
    // With nothing stored, 0-0, 0 and 0 stand against 40, 40 and 12, so all three links fail.
    QCOMPARE(linkCheckTable(table3().ordinal, page(soundTable())),
             (QStringList{kLineA, kLineB, kLineC, "ИСПРАВЬТЕ ОШИБКИ!"}));
    // Without first-calvers rule c holds.
    QCOMPARE(linkCheckTable(table3().ordinal, page({{1, "5"}, {15, "5"}})),
             (QStringList{kLineA, kLineB, "ИСПРАВЬТЕ ОШИБКИ!"}));
}

QTEST_GUILESS_MAIN(Table3Test)
#include "tst_table3.moc"
