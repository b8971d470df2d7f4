/*
 * Tests report table 8 end to end: checkTable's ordered rules, the leave check on single cells,
 * inserting and updating the stored row, exporting it, and the summary recipe written to a memory
 * sheet and to the template workbook. Checks and leave checks take CellTexts built by
 * testkey::page from a cell-number map, so most data rows change soundTable in one to four cells.
 * The store and export tests create a Workplace and choose the demo key before saving. The summary
 * tests store five table-8 records plus table-1 rows and compare sheet rows with values recomputed
 * by expectedRow from the same fixture.
 */
#include "export/export.h"
#include "datarows.h"
#include "keyfixture.h"
#include "sheetreader.h"
#include "summary/summaryengine.h"
#include "summary/summaryworkbook.h"
#include "workbook/templatefile.h"
#include "workplace.h"

#include <cmath>
#include <functional>
#include <QJsonObject>
#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

class Table8Test : public QObject {
    Q_OBJECT
private slots:
    void rulesInOrder_data();
    void rulesInOrder();
    void leavingAnAverage_data();
    void leavingAnAverage();
    void insertsThenUpdatesOneRow();
    void exportWritesTheStoredRow();
    void summaryOfTheRegion();
    void summaryOfOneDistrictEndsWithItsFarms();
    void summaryPageBreak_data();
    void summaryPageBreak();
    void summaryWorkbookReadsBack();
};

namespace {

// Table 8 is addressed by ordinal 10 in checkTable, reportTable, saveTable and exportTable.
constexpr int kOrdinal = 10;

// Service period: 50 cows, 85 days, 20 + 10 in the bands; dry period: 40
// cows, 55 days, 10 + 20 + 10; 90 live calves per 100 cows.
Cells soundTable()
{
    // Both sums sit within their totals: 20 + 10 = 30 ≤ 50 service cows, and 10 + 20 + 10 = 40
    // equals the 40 dry cows, so rule 2 is at its limit and raising any dry band by one fails it,
    // as the cell-9 row shows.
    return {{1, "50"}, {2, "85"}, {3, "20"}, {4, "10"}, {5, "40"},
            {6, "55"}, {7, "10"}, {8, "20"}, {9, "10"}, {10, "90"}};
}

} // namespace

void Table8Test::rulesInOrder_data()
{
    // Each row gives the cells, the expected first message and the name of the cell it focuses,
    // both empty when the page passes; names are meTM8 plus the two-digit cell number.
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString service = "Неправильная продолжительность. Должно быть от 30 до 300.";
    const QString dry = "Неправильная продолжительность. Должно быть от 30 до 120.";
    const QString calves = "Неправильный выход. Должно быть от 10 до 130.";
    const QString band = "Общее количество не может быть меньше значения ячейки";
    QTest::newRow("sound") << soundTable() << QString() << QString();
    // With every cell zero, rules 1 to 9 hold because no cows means no range on days, so only rule
    // 10 fails: zero calves lies below 10.
    QTest::newRow("10: all zero cannot be saved") << Cells{} << calves << "meTM810";
    QTest::newRow("1: bands equal to the total") << with(soundTable(), {{1, "30"}}) << QString() << QString();
    // 21 + 10 = 31 exceeds the 30 cows by one.
    QTest::newRow("1: bands one over") << with(soundTable(), {{3, "21"}, {1, "30"}})
                                       << "Общее количество не может быть меньше суммы значения ячеек  3 и 4."
                                       << "meTM801";
    // Rule 1 (20 + 10 > 29) and rule 8 (301 days) both fail; only the earlier rule is reported and
    // the focus follows it.
    QTest::newRow("1 before 8") << with(soundTable(), {{1, "29"}, {2, "301"}})
                                << "Общее количество не может быть меньше суммы значения ячеек  3 и 4."
                                << "meTM801";
    // 10 + 20 + 11 = 41 against 40 dry cows.
    QTest::newRow("2: dry bands one over") << with(soundTable(), {{9, "11"}})
                                           << "Общее количество не может быть меньше суммы значения ячеек 7,8,9."
                                           << "meTM805";
    // Rules 3 to 7 can fail only where their sums fail first but for
    // negative counts, which the masks do not admit; each still names its cell.
    QTest::newRow("3: band 90-120 above the total")
        << with(soundTable(), {{1, "5"}, {3, "6"}, {4, "-1"}}) << band + "    90-120 дней." << "meTM801";
    // The sum 5 ≥ -1 + 6 passes, so the check reaches the single band of cell 4, and 6 > 5 fails.
    QTest::newRow("4: band 121 above the total")
        << with(soundTable(), {{1, "5"}, {3, "-1"}, {4, "6"}}) << band + "   121 дн. и более ." << "meTM801";
    // The dry sum 6 - 1 + 0 = 5 equals the total of 5, leaving cell 7 alone above it.
    QTest::newRow("5: band 31-50 above the total")
        << with(soundTable(), {{5, "5"}, {7, "6"}, {8, "-1"}, {9, "0"}}) << band + "   31-50 дней." << "meTM805";
    // Here -1 + 6 + 0 = 5 passes the sum and cell 8 alone exceeds the total.
    QTest::newRow("6: band 51-70 above the total")
        << with(soundTable(), {{5, "5"}, {7, "-1"}, {8, "6"}, {9, "0"}}) << band + "   51-70 дней." << "meTM805";
    // Here -1 + 0 + 6 = 5 passes the sum and cell 9 alone exceeds the total.
    QTest::newRow("7: band 71 above the total")
        << with(soundTable(), {{5, "5"}, {7, "-1"}, {8, "0"}, {9, "6"}}) << band + "   71 и более дней." << "meTM805";
    // Both ends of the 30 to 300 range pass.
    QTest::newRow("8: 30 days") << with(soundTable(), {{2, "30"}}) << QString() << QString();
    QTest::newRow("8: 300 days") << with(soundTable(), {{2, "300"}}) << QString() << QString();
    QTest::newRow("8: 29 days") << with(soundTable(), {{2, "29"}}) << service << "meTM802";
    QTest::newRow("8: 301 days") << with(soundTable(), {{2, "301"}}) << service << "meTM802";
    // Rule 8 applies only when cell 1 has cows; the bands are zeroed too so rule 1 (0 ≥ 0 + 0)
    // still holds.
    QTest::newRow("8: no cows, any days") << with(soundTable(), {{1, "0"}, {3, "0"}, {4, "0"}, {2, "999"}})
                                          << QString() << QString();
    QTest::newRow("9: 30 days") << with(soundTable(), {{6, "30"}}) << QString() << QString();
    QTest::newRow("9: 120 days") << with(soundTable(), {{6, "120"}}) << QString() << QString();
    QTest::newRow("9: 29 days") << with(soundTable(), {{6, "29"}}) << dry << "meTM806";
    QTest::newRow("9: 121 days") << with(soundTable(), {{6, "121"}}) << dry << "meTM806";
    // Rule 9 is skipped the same way when cell 5 is 0.
    QTest::newRow("9: no cows, any days") << with(soundTable(), {{5, "0"}, {7, "0"}, {8, "0"}, {9, "0"}, {6, "5"}})
                                          << QString() << QString();
    QTest::newRow("10: 10 calves") << with(soundTable(), {{10, "10"}}) << QString() << QString();
    QTest::newRow("10: 130 calves") << with(soundTable(), {{10, "130"}}) << QString() << QString();
    QTest::newRow("10: 9 calves") << with(soundTable(), {{10, "9"}}) << calves << "meTM810";
    QTest::newRow("10: 131 calves") << with(soundTable(), {{10, "131"}}) << calves << "meTM810";
}

void Table8Test::rulesInOrder()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CellTexts texts = testkey::page("8", 10, cells);
    const Finding finding = checkTable(kOrdinal, texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, focus);
    // checkTable reports a single finding, so no row may carry further messages.
    QVERIFY(finding.moreMessages.isEmpty());
}

void Table8Test::leavingAnAverage_data()
{
    // Each row names the cell being left, the page, the expected message and the names of the
    // cells the leave check resets.
    QTest::addColumn<int>("cell");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("zeroed");
    const QString service = "Неправильная продолжительность. Должно быть от 30 до 300.";
    const QString dry = "Неправильная продолжительность. Должно быть от 30 до 120.";
    const QString calves = "Неправильный выход. Должно быть от 10 до 130.";
    // With cell 1 at 0 the 999 days raise no message; instead the days and both service bands are
    // reset, even though the bands still hold 20 and 10.
    QTest::newRow("802 without cows clears its bands")
        << 2 << with(soundTable(), {{1, "0"}, {2, "999"}}) << QString()
        << QStringList{"meTM802", "meTM803", "meTM804"};
    QTest::newRow("802 at 30") << 2 << with(soundTable(), {{2, "30"}}) << QString() << QStringList();
    QTest::newRow("802 at 300") << 2 << with(soundTable(), {{2, "300"}}) << QString() << QStringList();
    QTest::newRow("802 at 29") << 2 << with(soundTable(), {{2, "29"}}) << service << QStringList();
    QTest::newRow("802 at 301") << 2 << with(soundTable(), {{2, "301"}}) << service << QStringList();
    // The dry days and all three dry bands are reset when cell 5 is 0, even though cell 6 holds
    // 55.
    QTest::newRow("806 without cows clears its bands")
        << 6 << with(soundTable(), {{5, "0"}}) << QString()
        << QStringList{"meTM806", "meTM807", "meTM808", "meTM809"};
    QTest::newRow("806 at 120") << 6 << with(soundTable(), {{6, "120"}}) << QString() << QStringList();
    QTest::newRow("806 at 121") << 6 << with(soundTable(), {{6, "121"}}) << dry << QStringList();
    QTest::newRow("806 at 29") << 6 << with(soundTable(), {{6, "29"}}) << dry << QStringList();
    // Unlike the days, the calf yield has no exemption for an empty page.
    QTest::newRow("810 at 0, whatever the rest") << 10 << Cells{} << calves << QStringList();
    QTest::newRow("810 at 130") << 10 << with(soundTable(), {{10, "130"}}) << QString() << QStringList();
    QTest::newRow("810 at 131") << 10 << with(soundTable(), {{10, "131"}}) << calves << QStringList();
    QTest::newRow("a band has no check") << 3 << with(soundTable(), {{3, "999"}}) << QString() << QStringList();
}

void Table8Test::leavingAnAverage()
{
    QFETCH(int, cell);
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QStringList, zeroed);
    const ReportTable &table = reportTable(kOrdinal);
    // The leave check receives the table itself as its first argument.
    const LeaveFinding finding = table.leave(table, cell, testkey::page("8", 10, cells));
    QCOMPARE(finding.message, message);
    // Keys are sorted before comparing, so the expected lists can be written in cell order
    // whatever order changes yields.
    QStringList changed = finding.changes.keys();
    changed.sort();
    QCOMPARE(changed, zeroed);
    // Every reset writes the text 0.
    for (const QString &text : finding.changes)
        QCOMPARE(text, QStringLiteral("0"));
}

void Table8Test::insertsThenUpdatesOneRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    // The first save under the demo key inserts; the second, with the same key and cell 10 changed
    // to 95, updates in place.
    SaveReport report = saveTable(testkey::demoKey(), kOrdinal, testkey::page("8", 10, soundTable()), exists);
    QCOMPARE(report.notice, QStringLiteral("Добавлена новая запись."));
    QVERIFY(report.linkLines.isEmpty());
    report = saveTable(testkey::demoKey(), kOrdinal, testkey::page("8", 10, with(soundTable(), {{10, "95"}})), exists);
    QCOMPARE(report.notice, QStringLiteral("Запись изменена."));
    // One row remains; cell 10 reads back as 95 and cell 2 keeps its 85.
    QCOMPARE(testkey::rowCount("tabl8"), 1);
    QCOMPARE(dataMdl().scalar("SELECT T810 FROM tabl8").toInt(), 95);
    QCOMPARE(dataMdl().scalar("SELECT T802 FROM tabl8").toInt(), 85);
}

void Table8Test::exportWritesTheStoredRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    QVERIFY(saveTable(testkey::demoKey(), kOrdinal, testkey::page("8", 10, soundTable()), exists).written);
    // Export must finish without any dialog text; the sheet is then read back as a JSON object
    // keyed by cell address.
    exportTable(kOrdinal);
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QJsonObject cells = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл8"));
    // H2 carries the report year.
    QCOMPARE(cells.value("H2").toDouble(), 2025.0);
    // Cell n of the table lands in the n-th column of B to K on row 10, e.g. cell 10 (90 calves)
    // in K10; isDouble requires numbers, not text.
    const QStringList columns{"B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
    const Cells sound = soundTable();
    for (int j = 0; j < 10; ++j) {
        const QJsonValue value = cells.value(columns[j] + "10");
        QVERIFY2(value.isDouble(), qPrintable(columns[j]));
        QCOMPARE(value.toDouble(), sound.value(j + 1).toDouble());
    }
}

namespace {

// The summary fixture: records of table 8 with the cows appraised (T131) of
// the table-1 record of the same key, 0 when table 1 has none.
struct Record {
    RecordKey key;
    QList<double> cells; // T801 … T810
    double cowsAppraised;
};

// Farm 1 of district 1 with two breeds (the second without a table-1
// record), farm 2 of district 1 whose service period has no average, a
// pedigree farm of district 2 without a table-1 record and a record of zeros
// in category 22.
QList<Record> summaryFixture()
{
    // Keys follow demoKey(district, farm, category, breed, type) as the filters below read them
    // (krn, kkh, kpor, ktip). Record 2 has 30 service cows but 0 days, so it adds to cell 1 yet
    // stays out of the days average.
    return {
        {demoKey(1, 1, 31, 1, 1), {10, 80, 5, 3, 20, 50, 5, 10, 5, 90}, 100},
        {demoKey(1, 2, 31, 1, 11), {30, 0, 0, 0, 10, 60, 4, 0, 0, 80}, 300},
        {demoKey(2, 1, 21, 2, 2), {20, 100, 20, 0, 0, 0, 0, 0, 0, 70}, 0},
        {demoKey(1, 1, 31, 2, 2), {0, 0, 0, 0, 10, 40, 10, 0, 0, 100}, 0},
        {demoKey(1, 3, 22, 1, 1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
}

void storeSummaryFixture()
{
    for (const Record &r : summaryFixture()) {
        QMap<QString, QVariant> values;
        // arg pads n to two digits, so n = 1 gives T801 and n = 10 gives T810.
        for (int n = 1; n <= 10; ++n)
            values.insert(QStringLiteral("T8%1").arg(n, 2, 10, QChar('0')), r.cells.at(n - 1));
        storeRow("tabl8", r.key, values);
        // A weight of 0 stores no table-1 row at all, so those records keep no calf-yield weight.
        if (r.cowsAppraised > 0)
            storeRow("tabl1", r.key, {{"T131", r.cowsAppraised}});
    }
    // A table-1 record of farm 2 with no table-8 record weighs nothing.
    storeRow("tabl1", demoKey(1, 2, 31, 2, 2), {{"T131", 1000}});
}

double halfUp(double value)
{
    // Rounds half up: 82,5 gives 83 and 93,33 gives 93; the 1e-9 keeps a quotient that should be
    // exactly x,5 but lands just below it from floating error.
    return std::floor(value + 0.5 + 1e-9);
}

// The ten values of the records that `in` selects, worked out from the
// fixture (0 for an empty cell).
QList<double> expectedRow(const std::function<bool(const RecordKey &)> &in)
{
    // Cells are summed first, then cells 2, 6 and 10 are overwritten with weighted means.
    QList<double> sum(10, 0.0);
    double serviceDays = 0, serviceCows = 0, dryDays = 0, dryCows = 0, calves = 0, appraised = 0;
    for (const Record &r : summaryFixture()) {
        if (!in(r.key))
            continue;
        for (int i = 0; i < 10; ++i)
            sum[i] += r.cells.at(i);
        // Days weigh in only where the record has days, so record 2's 30 cows count in the total
        // but not in the divisor.
        if (r.cells.at(1) > 0) {
            serviceDays += r.cells.at(0) * r.cells.at(1);
            serviceCows += r.cells.at(0);
        }
        if (r.cells.at(5) > 0) {
            dryDays += r.cells.at(4) * r.cells.at(5);
            dryCows += r.cells.at(4);
        }
        // Records without a table-1 row have weight 0 and drop out of the calf yield.
        calves += r.cells.at(9) * r.cowsAppraised;
        appraised += r.cowsAppraised;
    }
    // A zero divisor leaves 0, which is also what an empty sheet cell reads as. For the whole
    // fixture the dry days give (20 × 50 + 10 × 60 + 10 × 40) / 40 = 50.
    sum[1] = serviceCows ? halfUp(serviceDays / serviceCows) : 0;
    sum[5] = dryCows ? halfUp(dryDays / dryCows) : 0;
    sum[9] = appraised ? halfUp(calves / appraised) : 0;
    return sum;
}

QList<double> rowOf(const MemorySheet &sheet, int row)
{
    // Sheet columns 3 to 12 carry cells 1 to 10; an empty cell converts to 0.
    QList<double> values;
    for (int c = 3; c <= 12; ++c)
        values << sheet.value(row, c).toDouble();
    return values;
}

int runSummaryOf(const SummaryChoice &choice, MemorySheet &sheet, int startRow = 0)
{
    // Works on a copy of the table's recipe: a startRow of 0 keeps the recipe's own start and any
    // other value moves it. run receives the recipe it belongs to and returns the count the tests
    // compare.
    SummaryTableDef recipe = reportTable(kOrdinal).summary();
    if (startRow)
        recipe.startRow = startRow;
    return recipe.run(recipe, choice, sheet);
}

} // namespace

void Table8Test::summaryOfTheRegion()
{
    Workplace place;
    // A choice without a district summarises the whole region.
    storeSummaryFixture();
    MemorySheet sheet;
    // The total, two breeds, the pedigree farms and their breed, three
    // listed categories (22 with zeros only).
    QCOMPARE(runSummaryOf({36, std::nullopt, 2025, "Воронежская область", ""}, sheet), 8);
    // The year goes to row 3 column 9, the region name padded with eight spaces (where a district
    // name would follow) to row 11, and the first page label to row 2 column 12.
    QCOMPARE(sheet.value(3, 9).toInt(), 2025);
    QCOMPARE(sheet.value(11, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' '));
    QCOMPARE(sheet.value(2, 12).toString(), QStringLiteral("Лист1"));

    const QList<double> total = expectedRow([](const RecordKey &) { return true; });
    // (10 × 80 + 20 × 100) / 30 = 93,3; (90 × 100 + 80 × 300) / 400 = 82,5.
    QCOMPARE(total[1], 93.0);
    QCOMPARE(total[9], 83.0);
    // The total row sits at row 13 and must match expectedRow over every record.
    QCOMPARE(rowOf(sheet, 13), total);
    QVERIFY(sheet.isSmall(13, 3));
    // A breed: an empty row, then its name beside its values.
    QVERIFY(!sheet.value(14, 2).isValid());
    QCOMPARE(sheet.value(15, 2).toString(), QStringLiteral("Черно-пестрая"));
    // Breed rows follow at two-row steps (15, 17, 19), each name in column 2 beside its values;
    // the type row is indented.
    QCOMPARE(rowOf(sheet, 15), expectedRow([](const RecordKey &k) { return k.kpor == "1"; }));
    QCOMPARE(sheet.value(17, 2).toString(), QStringLiteral("      Воронежский тип"));
    QCOMPARE(rowOf(sheet, 17), expectedRow([](const RecordKey &k) { return k.ktip == "11"; }));
    // Breed 2 has no table-1 record: its rate stays empty.
    QCOMPARE(sheet.value(19, 2).toString(), QStringLiteral("Голштинская"));
    QCOMPARE(rowOf(sheet, 19), expectedRow([](const RecordKey &k) { return k.kpor == "2"; }));
    // expectedRow gives 0 for cell 10 here, which is also what the blank reads as; only isValid
    // tells the two apart.
    QVERIFY(!sheet.value(19, 12).isValid());
    // The pedigree farms: the second heading line beside the values.
    QCOMPARE(sheet.value(21, 2).toString(), QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА"));
    QCOMPARE(sheet.value(22, 2).toString(), QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ"));
    // kkh at most 24 selects categories 21 and 22, so the zero record of category 22 adds nothing.
    QCOMPARE(rowOf(sheet, 22), expectedRow([](const RecordKey &k) { return k.kkh.toInt() <= 24; }));
    QCOMPARE(sheet.value(24, 2).toString(), QStringLiteral("Голштинская"));
    // Categories 21 and 31; 22 writes nothing.
    QCOMPARE(sheet.value(26, 2).toString(), QStringLiteral("ПЛЕМЕННЫЕ ЗАВОДЫ"));
    QCOMPARE(sheet.value(29, 2).toString(), QStringLiteral("Голштинская"));
    QCOMPARE(sheet.value(31, 2).toString(), QStringLiteral("ТОВАРНЫЕ ХОЗЯЙСТВА"));
    QCOMPARE(rowOf(sheet, 32), expectedRow([](const RecordKey &k) { return k.kkh == "31"; }));
    QCOMPARE(sheet.value(34, 2).toString(), QStringLiteral("Черно-пестрая"));
    QCOMPARE(sheet.value(36, 2).toString(), QStringLiteral("      Воронежский тип"));
    QCOMPARE(sheet.value(38, 2).toString(), QStringLiteral("Голштинская"));
    // Nothing follows the last breed of category 31.
    QVERIFY(!sheet.value(39, 2).isValid());
    QVERIFY(!sheet.value(40, 2).isValid());
}

void Table8Test::summaryOfOneDistrictEndsWithItsFarms()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    // The total, two breeds, two listed categories and three farm records.
    QCOMPARE(runSummaryOf({36, 1, 2025, "Воронежская область", "Аннинский"}, sheet), 8);
    QCOMPARE(rowOf(sheet, 13), expectedRow([](const RecordKey &k) { return k.krn == "1"; }));
    QCOMPARE(sheet.value(21, 2).toString(), QStringLiteral("ТОВАРНЫЕ ХОЗЯЙСТВА"));
    // Each farm record: its heading, then its own cells in the next row.
    QCOMPARE(sheet.value(30, 2).toString(), QStringLiteral("      ООО \"Заря\"      Черно-пестрая"));
    // A farm row repeats its stored cells without averaging, e.g. 80 days and 90 calves for record
    // 1.
    QCOMPARE(rowOf(sheet, 31), summaryFixture().at(0).cells);
    // A record without a table-1 record shows its own live calves.
    QCOMPARE(sheet.value(33, 2).toString(), QStringLiteral("      ООО \"Заря\"      Голштинская"));
    QCOMPARE(rowOf(sheet, 34), summaryFixture().at(3).cells);
    // The listed order is farm 1 with both its breeds, then farm 2; the zero record of category 22
    // gets no farm row.
    QCOMPARE(sheet.value(36, 2).toString(), QStringLiteral("      СХА Рассвет      Черно-пестрая"));
    QCOMPARE(rowOf(sheet, 37), summaryFixture().at(1).cells);
    // The farm list ends the sheet: no label in the seven rows after it.
    for (int row = 38; row < 45; ++row)
        QVERIFY(!sheet.value(row, 2).isValid());
}

void Table8Test::summaryPageBreak_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("headerCopyAt");
    QTest::addColumn<int>("valuesRow");
    // From startRow 58 the values stay on the page at 59; from 59 the block moves behind a header
    // copy at 63, its values nine rows below at 72.
    QTest::newRow("four rows left: no break") << 58 << 0 << 59;
    QTest::newRow("three rows left: next page") << 59 << 63 << 72;
}

void Table8Test::summaryPageBreak()
{
    QFETCH(int, startRow);
    QFETCH(int, headerCopyAt);
    QFETCH(int, valuesRow);
    Workplace place;
    // A single category-11 record with seven service cows gives the summary one value to locate.
    storeRow("tabl8", demoKey(1, 1, 11, 1, 1), {{"T801", 7}});
    MemorySheet sheet;
    runSummaryOf({36, std::nullopt, 2025, "Воронежская область", ""}, sheet, startRow);
    QCOMPARE(sheet.value(valuesRow, 3).toInt(), 7);
    if (headerCopyAt == 0) {
        // Without a break, any header copy must come after the values.
        QVERIFY(sheet.headerCopiesAt.isEmpty() || sheet.headerCopiesAt.first() > valuesRow);
    } else {
        QCOMPARE(sheet.headerCopiesAt.first(), headerCopyAt);
        // The copied header carries the second page label one row below its start, in column 12.
        QCOMPARE(sheet.value(headerCopyAt + 1, 12).toString(), QStringLiteral("Лист2"));
    }
}

void Table8Test::summaryWorkbookReadsBack()
{
    Workplace place;
    storeSummaryFixture();
    const QString path = place.path("doc/stadmo_schet.xlsx");
    // Runs the district summary into a copy of the template and reads the file back, checking both
    // the template's fixed text and the written values.
    copyTemplate("stadmo_schet.xlsx", path);
    {
        // The inner scope destroys the workbook after save, before readSheet opens the same file.
        const std::unique_ptr<SummaryWorkbook> book = openSummaryWorkbook(path);
        const SummaryTableDef recipe = reportTable(kOrdinal).summary();
        QCOMPARE(recipe.run(recipe, {36, 1, 2025, "Воронежская область", "Аннинский"}, book->sheet("табл8")), 8);
        book->save();
    }
    const QJsonObject cells = readSheet(path, "табл8");
    const QList<double> total = expectedRow([](const RecordKey &k) { return k.krn == "1"; });
    QCOMPARE(cells["B3"].toString(), QStringLiteral("ПРОИЗВОДСТВЕННОЕ ИСПОЛЬЗОВАНИЕ КОРОВ В"));
    QCOMPARE(cells["I3"].toInt(), 2025);
    QCOMPARE(cells["L2"].toString(), QStringLiteral("Лист1"));
    QCOMPARE(cells["C5"].toString(), QStringLiteral("Продолжительность сервис-периода"));
    QCOMPARE(cells["L10"].toString(), QStringLiteral("10"));
    // Region and district share B11, separated by the same eight spaces as in the region-only run.
    QCOMPARE(cells["B11"].toString(), QStringLiteral("Воронежская область        Аннинский"));
    QCOMPARE(cells["B13"].toString(), QStringLiteral("ВСЕГО"));
    QVERIFY(cells["C13"].isDouble());
    QCOMPARE(cells["C13"].toDouble(), total[0]);
    QCOMPARE(cells["D13"].toDouble(), total[1]);
    QCOMPARE(cells["L13"].toDouble(), total[9]);
    // L is sheet column 12, so L34 is the farm row of record 4 with its own calf yield of 100, as
    // in summaryOfOneDistrictEndsWithItsFarms.
    QCOMPARE(cells["L34"].toDouble(), 100.0);
}

// Every test here works on data, files and memory sheets, so no GUI application is created.
QTEST_GUILESS_MAIN(Table8Test)
#include "tst_table8.moc"
