/*
 * Exercises report table 10 through its entry check, the leave hook on a single cell, saving,
 * exporting to a workbook and the regional summary. page() expands a small map of typed cells into
 * the 18 texts of label "10", and most rows start from soundTable() with with() overlaying a few
 * cells. The check tests compare only the first finding and its focus cell. Each save, export and
 * summary test opens its own Workplace before storing rows with saveTable or storeRow. It then
 * reads them back through the database, exportTable or a SummaryEngine writing into a MemorySheet
 * addressed by row and column.
 */
#include "datarows.h"
#include "export/export.h"
#include "keyfixture.h"
#include "sheetreader.h"
#include "summary/summaryengine.h"
#include "workplace.h"

#include <QJsonObject>
#include <QSqlQuery>
#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

// Each _data slot feeds its namesake row by row through QFETCH; the other slots run once.
class Table10Test : public QObject {
    Q_OBJECT
private slots:
    void rulesInOrder_data();
    void rulesInOrder();
    void leavingAWeight_data();
    void leavingAWeight();
    void insertsThenUpdatesOneRow();
    void exportWritesTheStoredRow();
    void summaryOfTheRegion();
    void summaryOfOneDistrictEndsWithItsFarms();
    void summaryPageBreak_data();
    void summaryPageBreak();
};

namespace {

// Ordinal under which checkTable, saveTable, reportTable and exportTable address this table; cell
// names and page() use the label "10" instead.
constexpr int kOrdinal = 12;

// Bull calves and heifers weighed at each age, some of class 1 and above;
// seven-digit head counts.
Cells soundTable()
{
    // Each age group takes three cells: head weighed, live weight and head of class 1 and above.
    // Cells 1–9 are bull calves at 10, 12 and 18 months, 10–18 heifers. Every class count stays at
    // or under its head count (1000000 ≤ 1200000, 49 ≤ 50) and every weight lies inside its age's
    // range, so nothing fires.
    return {{1, "1200000"}, {2, "250"}, {3, "1000000"}, {4, "40"}, {5, "300"}, {6, "40"},
            {7, "30"},      {8, "450"}, {9, "0"},       {10, "60"}, {11, "240"}, {12, "60"},
            {13, "55"},     {14, "280"}, {15, "20"},     {16, "50"}, {17, "400"}, {18, "49"}};
}

// Builds the 18 cell texts of label "10"; the "all zeros" row shows that an empty map yields a
// page that passes.
CellTexts page(const Cells &cells) { return testkey::page("10", 18, cells); }

} // namespace

// Each row gives a page, the one message expected and the focus cell; an empty message and focus
// mean the page passes. The rules compare each class count with the head count of its group: 3 ≤
// 1, 6 ≤ 4, 9 ≤ 7, then the heifers' 12 ≤ 10, 15 ≤ 13, 18 ≤ 16. The message names the cell's place
// inside its group, so heifers' rule 4 repeats rule 1's text, while the focus is the head-count
// cell.
void Table10Test::rulesInOrder_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString third = "Общее количество не может быть меньше значения 3-ей ячейки.";
    const QString sixth = "Общее количество не может быть меньше значения 6-ой ячейки.";
    const QString ninth = "Общее количество не может быть меньше значения 9-ой ячейки.";
    QTest::newRow("sound") << soundTable() << QString() << QString();
    QTest::newRow("all zeros") << Cells{} << QString() << QString();
    // Equality passes: 1200000 of class out of 1200000 weighed.
    QTest::newRow("1: class equal to weighed") << with(soundTable(), {{3, "1200000"}}) << QString() << QString();
    QTest::newRow("1: class one above") << with(soundTable(), {{3, "1200001"}}) << third << "meTM1001";
    // Both rule 1 (1200001 > 1200000) and rule 2 (41 > 40) fail; only the first is reported.
    QTest::newRow("1 before 2") << with(soundTable(), {{3, "1200001"}, {6, "41"}}) << third << "meTM1001";
    QTest::newRow("2: class one above") << with(soundTable(), {{6, "41"}}) << sixth << "meTM1004";
    // Cell 7 is set to 0 because the sound table holds 30 weighed there; one head of class then
    // exceeds none weighed.
    QTest::newRow("3: none weighed, one of class 1") << with(soundTable(), {{7, "0"}, {9, "1"}}) << ninth
                                                      << "meTM1007";
    QTest::newRow("4: heifers' class above") << with(soundTable(), {{12, "61"}}) << third << "meTM1010";
    QTest::newRow("5: heifers' class above") << with(soundTable(), {{15, "56"}}) << sixth << "meTM1013";
    QTest::newRow("6: heifers' class above") << with(soundTable(), {{18, "51"}}) << ninth << "meTM1016";
    QTest::newRow("6: heifers' class equal") << with(soundTable(), {{18, "50"}}) << QString() << QString();
    // Cells 2, 5, 8 and 11 hold a letter, an empty text and numbers out of range, yet no rule here
    // reads them; weight ranges are checked when a cell is left.
    QTest::newRow("weights are not read")
        << with(soundTable(), {{2, "x"}, {5, ""}, {8, "999"}, {11, "1"}}) << QString() << QString();
}

// Table 10 reports one failing rule at a time: moreMessages must stay empty even in the "1 before
// 2" row where two rules fail.
void Table10Test::rulesInOrder()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CellTexts texts = page(cells);
    const Finding finding = checkTable(kOrdinal, texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, focus);
    QVERIFY(finding.moreMessages.isEmpty());
}

// Rows name the cell being left, the expected message and the cells the hook rewrites. Ranges are
// inclusive and depend on age alone: 100–500 kg at 10 months, 150–500 at 12 and 200–900 at 18, for
// bull calves and heifers alike.
void Table10Test::leavingAWeight_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Cells>("changes");
    const auto mass = [](int low, int high) {
        return QString("Неправильная живая масса. Должно быть от %1 до %2.").arg(low).arg(high);
    };
    QTest::newRow("10 months: 100 passes") << with(soundTable(), {{2, "100"}}) << 2 << QString() << Cells{};
    QTest::newRow("10 months: 500 passes") << with(soundTable(), {{2, "500"}}) << 2 << QString() << Cells{};
    QTest::newRow("10 months: 99") << with(soundTable(), {{2, "99"}}) << 2 << mass(100, 500) << Cells{};
    QTest::newRow("10 months: 501") << with(soundTable(), {{2, "501"}}) << 2 << mass(100, 500) << Cells{};
    QTest::newRow("12 months: 150 passes") << with(soundTable(), {{5, "150"}}) << 5 << QString() << Cells{};
    QTest::newRow("12 months: 149") << with(soundTable(), {{5, "149"}}) << 5 << mass(150, 500) << Cells{};
    QTest::newRow("18 months: 900 passes") << with(soundTable(), {{8, "900"}}) << 8 << QString() << Cells{};
    QTest::newRow("18 months: 901") << with(soundTable(), {{8, "901"}}) << 8 << mass(200, 900) << Cells{};
    QTest::newRow("18 months: 199") << with(soundTable(), {{8, "199"}}) << 8 << mass(200, 900) << Cells{};
    QTest::newRow("heifers 10 months: 501") << with(soundTable(), {{11, "501"}}) << 11 << mass(100, 500) << Cells{};
    QTest::newRow("heifers 12 months: 149") << with(soundTable(), {{14, "149"}}) << 14 << mass(150, 500) << Cells{};
    QTest::newRow("heifers 18 months: 901") << with(soundTable(), {{17, "901"}}) << 17 << mass(200, 900) << Cells{};
    // With cell 4 at 0 head, leaving weight cell 5 gives no message although 999 is out of range;
    // instead the weight and class cells of that group become "0".
    QTest::newRow("none weighed: weight and class become 0")
        << with(soundTable(), {{4, "0"}, {5, "999"}, {6, "7"}}) << 5 << QString() << Cells{{5, "0"}, {6, "0"}};
    QTest::newRow("heifers none weighed at 18 months")
        << with(soundTable(), {{16, "0"}}) << 17 << QString() << Cells{{17, "0"}, {18, "0"}};
    // Head counts and class counts carry no range: leaving them at 9999999 yields neither a
    // message nor a change.
    QTest::newRow("a count has no check") << with(soundTable(), {{1, "9999999"}}) << 1 << QString() << Cells{};
    QTest::newRow("a class count has no check") << with(soundTable(), {{3, "9999999"}}) << 3 << QString() << Cells{};
}

// table.leave must be set for this table; it gets the table itself, the number of the cell left
// and the whole page. Its changes are keyed by cell name, so the expected map is rebuilt through
// cellName("10", n) before comparing.
void Table10Test::leavingAWeight()
{
    QFETCH(Cells, cells);
    QFETCH(int, left);
    QFETCH(QString, message);
    QFETCH(Cells, changes);
    const ReportTable &table = reportTable(kOrdinal);
    QVERIFY(table.leave);
    const LeaveFinding finding = table.leave(table, left, page(cells));
    QCOMPARE(finding.message, message);
    CellTexts expected;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        expected.insert(cellName("10", it.key()), it.value());
    QCOMPARE(finding.changes, expected);
}

// One Workplace covers three saves of the same demo key: the first inserts, the second updates
// that row, and the third is refused and leaves the row as the second wrote it.
void Table10Test::insertsThenUpdatesOneRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    SaveReport report = saveTable(testkey::demoKey(), kOrdinal, page(soundTable()), exists);
    QCOMPARE(report.notice, QStringLiteral("Добавлена новая запись."));
    // exists comes back true after the insert, and table 10 produces no cross-table link lines.
    QVERIFY(report.written && exists);
    QVERIFY(report.linkLines.isEmpty());
    // Stored fields T1001 … T1018 follow cell numbers 1 … 18, as the first, second, third and last
    // fields read here show.
    QSqlQuery row = dataMdl().run("SELECT T1001, T1002, T1003, T1018 FROM tabl10");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 1200000);
    QCOMPARE(row.value(1).toInt(), 250);
    QCOMPARE(row.value(2).toInt(), 1000000);
    QCOMPARE(row.value(3).toInt(), 49);
    row.finish();
    // Input masks: seven digits for a head count, three for a weight.
    QCOMPARE(reportTable(kOrdinal).cellNumber(1)->mask, QString("0000000;_"));
    QCOMPARE(reportTable(kOrdinal).cellNumber(2)->mask, QString("000;_"));

    report = saveTable(testkey::demoKey(), kOrdinal, page(with(soundTable(), {{17, "410"}})), exists);
    QCOMPARE(report.notice, QStringLiteral("Запись изменена."));
    // Still one row: the second save updated the row of the same key.
    QCOMPARE(testkey::rowCount("tabl10"), 1);
    QCOMPARE(dataMdl().scalar("SELECT T1017 FROM tabl10").toInt(), 410);

    // Cell 6 at 41 breaks rule 2 (41 > 40); the refusal names its focus, and T1017 keeps 410
    // rather than 420, so a refused page writes nothing.
    report = saveTable(testkey::demoKey(), kOrdinal, page(with(soundTable(), {{6, "41"}, {17, "420"}})), exists);
    QCOMPARE(report.refusal.cell, QString("meTM1004"));
    QCOMPARE(dataMdl().scalar("SELECT T1017 FROM tabl10").toInt(), 410);
}

// Saves the sound table, exports table 10 and reads sheet Табл10 of the workbook back as JSON
// keyed by cell address.
void Table10Test::exportWritesTheStoredRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    QVERIFY(saveTable(testkey::demoKey(), kOrdinal, page(soundTable()), exists).written);
    exportTable(kOrdinal);
    // No dialog text means the export raised no message.
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QJsonObject cells = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл10"));
    // H2 holds the report year as a number.
    QCOMPARE(cells.value("H2").toDouble(), 2025.0);
    const Cells typed = soundTable();
    const QString columns = "CDEFGHIJK";
    for (int n = 1; n <= 18; ++n) {
        // Cells 1–9 go to C11 … K11 and cells 10–18 to C12 … K12; e.g. n = 10 gives column index 9
        // % 9 = 0, C, and row 11 + 9 / 9 = 12, so C12.
        const QString at = columns[(n - 1) % 9] + QString::number(11 + (n - 1) / 9);
        const QJsonValue value = cells.value(at);
        QVERIFY2(value.isDouble(), qPrintable(at));
        QCOMPARE(value.toDouble(), typed.value(n).toDouble());
    }
    // The row captions come from the template, and nothing is written below row 12.
    QCOMPARE(cells.value("A11").toString(), QString("Бычки"));
    QCOMPARE(cells.value("A12").toString(), QString("Телки"));
    QCOMPARE(cells.value("F5").toString(), QString("12"));
    QVERIFY(cells.value("C13").isUndefined());
}

namespace {

// 20 heifers of 301 kg and 60 of 340 kg weighed at 12 months; bull calves at
// 18 months of 300 and 301 kg, one head each; a pedigree farm of another
// district with bull calves at 10 months only.
void storeSummaryFixture()
{
    storeRow("tabl10", demoKey(1, 1, 31, 1, 1),
             {{"T1013", 20}, {"T1014", 301}, {"T1015", 5}, {"T1007", 1}, {"T1008", 300}});
    storeRow("tabl10", demoKey(1, 2, 31, 1, 11),
             {{"T1013", 60}, {"T1014", 340}, {"T1015", 30}, {"T1007", 1}, {"T1008", 301}, {"T1009", 1}});
    storeRow("tabl10", demoKey(2, 1, 21, 2, 2), {{"T1001", 3}, {"T1002", 250}});
}

// Columns 4 … 12 hold the nine values of an animal row in cell order; an empty cell reads as 0, so
// a blank average and a written 0 compare alike here.
QList<double> rowValues(const MemorySheet &sheet, int row)
{
    QList<double> values;
    for (int c = 4; c <= 12; ++c)
        values << sheet.value(row, c).toDouble();
    return values;
}

} // namespace

// With no district chosen, the three stored rows are added up over the region; run() returns 7 for
// them. Blocks follow in order: region total, each breed, a type nested under its breed, then the
// pedigree farms.
void Table10Test::summaryOfTheRegion()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    const SummaryChoice choice{36, std::nullopt, 2025, "Воронежская область", ""};
    QCOMPARE(SummaryEngine(reportTable(kOrdinal).summary(), choice, sheet).run(), 7);
    QCOMPARE(sheet.value(4, 7).toInt(), 2025);
    QCOMPARE(sheet.value(2, 12).toString(), QStringLiteral("Лист1"));
    QCOMPARE(sheet.value(13, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' '));

    // Bull calves: 3 head of 250 kg at 10 months; at 18 months 2 head of
    // (300 + 301) / 2 = 300,5, rounded half up to 301.
    QCOMPARE(sheet.value(16, 3).toString(), QStringLiteral("Бычки"));
    QCOMPARE(rowValues(sheet, 16), (QList<double>{3, 250, 0, 0, 0, 0, 2, 301, 1}));
    // Heifers: 80 head of (20 × 301 + 60 × 340) / 80 = 330,25 -> 330 kg.
    QCOMPARE(sheet.value(17, 3).toString(), QStringLiteral("Телки"));
    // Class 1 and above adds up as head, 5 + 30 = 35, while a weight is the head-weighted average.
    QCOMPARE(rowValues(sheet, 17), (QList<double>{0, 0, 0, 80, 330, 35, 0, 0, 0}));
    // An average over no head stays blank.
    QVERIFY(!sheet.value(17, 5).isValid());
    QCOMPARE(sheet.value(19, 2).toString(), QStringLiteral("Черно-пестрая"));
    // The black-pied block takes farm 1 and the Voronezh-type farm 2 together, hence 2 head at 18
    // months; the type's own block below holds farm 2 only.
    QCOMPARE(rowValues(sheet, 20), (QList<double>{0, 0, 0, 0, 0, 0, 2, 301, 1}));
    QCOMPARE(sheet.value(23, 2).toString(), QStringLiteral("      Воронежский тип"));
    QCOMPARE(rowValues(sheet, 24), (QList<double>{0, 0, 0, 0, 0, 0, 1, 301, 1}));
    // Heifers of the type block come from farm 2 alone: 60 head of 340 kg, 30 of class.
    QCOMPARE(rowValues(sheet, 25), (QList<double>{0, 0, 0, 60, 340, 30, 0, 0, 0}));
    // Only bull calves: a one-row block.
    QCOMPARE(sheet.value(27, 2).toString(), QStringLiteral("Голштинская"));
    QCOMPARE(sheet.value(28, 3).toString(), QStringLiteral("Бычки"));
    QCOMPARE(rowValues(sheet, 28), (QList<double>{3, 250, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(sheet.value(30, 2).toString(), QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА"));
}

// With district 1 chosen, run() returns 5 and the report ends with one block per farm, labelled by
// farm name and breed.
void Table10Test::summaryOfOneDistrictEndsWithItsFarms()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    const SummaryChoice choice{36, 1, 2025, "Воронежская область", "Аннинский"};
    QCOMPARE(SummaryEngine(reportTable(kOrdinal).summary(), choice, sheet).run(), 5);
    int farmRow = 0;
    // The loop keeps the last matching row among rows 15 … 79; the farm's bull calves and heifers
    // follow it directly.
    for (int row = 15; row < 80; ++row)
        if (sheet.value(row, 2).toString() == QStringLiteral("      ООО \"Заря\"      Черно-пестрая"))
            farmRow = row;
    QVERIFY(farmRow > 0);
    // Farm 1's single bull calf: 300 kg at 18 months and none of class, since only farm 2 stores
    // T1009.
    QCOMPARE(rowValues(sheet, farmRow + 1), (QList<double>{0, 0, 0, 0, 0, 0, 1, 300, 0}));
    QCOMPARE(rowValues(sheet, farmRow + 2), (QList<double>{0, 0, 0, 20, 301, 5, 0, 0, 0}));
}

// startRow moves where the summary begins, so a one-row block lands near the end of a page;
// headerCopyAt 0 means no header copy is expected before the values.
void Table10Test::summaryPageBreak_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("headerCopyAt");
    QTest::addColumn<int>("valuesRow");
    QTest::newRow("six rows left: no break") << 57 << 0 << 58;
    // Starting at 58 leaves too few rows for the block: the header is copied at 64 and the values
    // land at 76.
    QTest::newRow("five rows left, one row: next page") << 58 << 64 << 76;
}

void Table10Test::summaryPageBreak()
{
    QFETCH(int, startRow);
    QFETCH(int, headerCopyAt);
    QFETCH(int, valuesRow);
    Workplace place;
    // A single stored row with 7 bull calves weighed at 10 months, so each run writes its value in
    // column 4.
    storeRow("tabl10", demoKey(1, 1, 11, 1, 1), {{"T1001", 7}});
    SummaryTableDef recipe = reportTable(kOrdinal).summary();
    recipe.startRow = startRow;
    MemorySheet sheet;
    SummaryEngine(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, sheet).run();
    QCOMPARE(sheet.value(valuesRow, 4).toInt(), 7);
    if (headerCopyAt == 0) {
        // A header copy may still appear further down, but none before the values row.
        QVERIFY(sheet.headerCopiesAt.isEmpty() || sheet.headerCopiesAt.first() > valuesRow);
    } else {
        QCOMPARE(sheet.headerCopiesAt.first(), headerCopyAt);
        // The page after the break is numbered in column 12, one row below the copied header.
        QCOMPARE(sheet.value(headerCopyAt + 1, 12).toString(), QStringLiteral("Лист2"));
    }
}

QTEST_GUILESS_MAIN(Table10Test)
#include "tst_table10.moc"
