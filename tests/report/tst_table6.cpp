/*
 * Tests the ten-cell table 6 page: cows recorded, those with a cup-shaped udder, an average daily
 * yield, an average milking speed and six speed classes, reached through ordinal 8. It covers
 * checkTable's two count rules and the leave hook's ranges for the two averages. It also covers
 * how stored decimals turn back into page text, saving through saveTable and exporting the stored
 * row to a workbook. The last tests cover the region and district summaries that SummaryEngine
 * writes into a MemorySheet from rows stored by storeRow. Every test that touches storage first
 * sets up its own Workplace.
 */
#include "entry/show.h"
#include "export/export.h"
#include "export/exportmaps.h"
#include "datarows.h"
#include "keyfixture.h"
#include "sheetreader.h"
#include "summary/summaryengine.h"
#include "workplace.h"

#include <QJsonObject>
#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

class Table6Test : public QObject {
    Q_OBJECT
private slots:
    void rulesInOrder_data();
    void rulesInOrder();
    void leavingAMeasuredCell_data();
    void leavingAMeasuredCell();
    void storedDecimalsLoadAsThePageShowsThem_data();
    void storedDecimalsLoadAsThePageShowsThem();
    void insertsThenUpdatesOneRow();
    void exportWritesTheStoredRow();
    void summaryOfTheRegion();
    void summaryOfOneDistrictEndsWithItsFarms();
    void summaryPageBreak_data();
    void summaryPageBreak();
    void summaryAverageThatRoundsToZero();
};

namespace {

// The ordinal that checkTable and reportTable take for this page, whose cell names begin meTM6.
constexpr int kOrdinal = 8;

// 20 cows recorded, 12 with a cup-shaped udder, 2 in each speed class.
Cells soundTable()
{
    // Cell 2 equals the six classes, 6*2 = 12, and cell 1 of 20 is not below it, so both rules
    // pass.
    return {{1, "20"}, {2, "12"}, {3, "14,5"}, {4, "1,50"}, {5, "2"},
            {6, "2"},  {7, "2"},  {8, "2"},    {9, "2"},    {10, "2"}};
}

} // namespace

void Table6Test::rulesInOrder_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Rule 1 keeps cell 1 at least cell 2; rule 2 makes cell 2 the sum of cells 5 to 10.
    const QString below = "Общее количество не может быть меньше значения второй ячейки .";
    const QString sum = "Должно быть равно сумме 5,6,7,8,9,10 ячеек.";
    QTest::newRow("sound") << soundTable() << QString() << QString();
    // Empty texts in the first four cells pass both rules.
    QTest::newRow("all empty") << Cells{{1, ""}, {2, ""}, {3, ""}, {4, ""}} << QString() << QString();
    QTest::newRow("1: cup-shaped equal to recorded")
        << with(soundTable(), {{1, "12"}}) << QString() << QString();
    QTest::newRow("1: cup-shaped above recorded") << with(soundTable(), {{1, "11"}}) << below << "meTM601";
    // Both rules broken: only the first is reported.
    QTest::newRow("1 before 2") << with(soundTable(), {{1, "11"}, {10, "9"}}) << below << "meTM601";
    // Classes summing 11 or 13 against 12 fail rule 2.
    QTest::newRow("2: classes one short") << with(soundTable(), {{10, "1"}}) << sum << "meTM602";
    QTest::newRow("2: classes one over") << with(soundTable(), {{5, "3"}}) << sum << "meTM602";
    // Neither rule reads cells 3 or 4, so text that is no number there passes.
    QTest::newRow("decimals are not read") << with(soundTable(), {{3, "abc"}, {4, "9,99"}}) << QString() << QString();
}

void Table6Test::rulesInOrder()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CellTexts texts = testkey::page("6", 10, cells);
    const Finding finding = checkTable(kOrdinal, texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, focus);
    QVERIFY(finding.moreMessages.isEmpty());
    // Cell 2 has text after the check even on the all-empty row, so the check fills an empty cell
    // 2 rather than leaving it blank.
    QCOMPARE(texts.value("meTM602").isEmpty(), false);
}

void Table6Test::leavingAMeasuredCell_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString yield = "Неправильный среднесуточный удой. Должно быть от 5,0 до 100,0.";
    const QString speed = "Неправильная средняя скорость молокоотдачи. Должно быть от 0,5 до 6,0.";
    // The ends 5,0 and 100,0 for yield and 0,50 and 6,00 for speed all pass, so both ranges are
    // inclusive; a whole "15" needs no comma.
    QTest::newRow("yield 5,0") << 3 << "5,0" << QString();
    QTest::newRow("yield 100,0") << 3 << "100,0" << QString();
    QTest::newRow("yield 4,9") << 3 << "4,9" << yield;
    QTest::newRow("yield 100,1") << 3 << "100,1" << yield;
    QTest::newRow("yield 15") << 3 << "15" << QString();
    QTest::newRow("speed 0,50") << 4 << "0,50" << QString();
    QTest::newRow("speed 6,00") << 4 << "6,00" << QString();
    QTest::newRow("speed 0,49") << 4 << "0,49" << speed;
    QTest::newRow("speed 6,01") << 4 << "6,01" << speed;
    // A count cell has no range in the leave hook at all.
    QTest::newRow("a count has no range") << 1 << "999999" << QString();
}

void Table6Test::leavingAMeasuredCell()
{
    QFETCH(int, cell);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const ReportTable &table = reportTable(kOrdinal);
    QVERIFY(table.leave);
    const LeaveFinding finding = table.leave(table, cell, testkey::page("6", 10, with(soundTable(), {{cell, text}})));
    QCOMPARE(finding.message, message);
    // The leave hook reports only a message here; none of these rows yields a change.
    QVERIFY(finding.changes.isEmpty());
}

void Table6Test::storedDecimalsLoadAsThePageShowsThem_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("text");
    // storedValueText shows a yield with one decimal but drops a whole number's ,0 (15.0 gives
    // "15"), while a speed keeps two places (2.0 gives "2,00").
    QTest::newRow("yield 14,5") << 3 << 14.5 << "14,5";
    QTest::newRow("yield 15") << 3 << 15.0 << "15";
    QTest::newRow("speed 1,5") << 4 << 1.5 << "1,50";
    QTest::newRow("speed 2") << 4 << 2.0 << "2,00";
}

void Table6Test::storedDecimalsLoadAsThePageShowsThem()
{
    QFETCH(int, cell);
    QFETCH(double, stored);
    QFETCH(QString, text);
    // cellNumber(cell) is dereferenced, so the cell must be one the table defines.
    QCOMPARE(storedValueText(*reportTable(kOrdinal).cellNumber(cell), stored), text);
}

void Table6Test::insertsThenUpdatesOneRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    // The first save inserts and sets exists.
    SaveReport report = saveTable(testkey::demoKey(), kOrdinal, testkey::page("6", 10, soundTable()), exists);
    QCOMPARE(report.notice, QStringLiteral("Добавлена новая запись."));
    QVERIFY(report.written && exists);
    // Table 6 runs no link check after saving: linkLines stays empty.
    QVERIFY(report.linkLines.isEmpty());
    // Columns are T6 and the cell number, T610 for cell 10.
    QSqlQuery row = dataMdl().run("SELECT T61, T62, T63, T64, T610 FROM tabl6");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 20);
    QCOMPARE(row.value(2).toDouble(), 14.5);
    QCOMPARE(row.value(3).toDouble(), 1.5);
    QCOMPARE(row.value(4).toInt(), 2);
    row.finish();

    // Saving the same key with yield 15 updates the row instead of adding one.
    report = saveTable(testkey::demoKey(), kOrdinal, testkey::page("6", 10, with(soundTable(), {{3, "15"}})), exists);
    QCOMPARE(report.notice, QStringLiteral("Запись изменена."));
    QCOMPARE(testkey::rowCount("tabl6"), 1);
    QCOMPARE(dataMdl().scalar("SELECT T63 FROM tabl6").toDouble(), 15.0);
}

void Table6Test::exportWritesTheStoredRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    QVERIFY(saveTable(testkey::demoKey(), kOrdinal, testkey::page("6", 10, soundTable()), exists).written);
    // exportTable writes doc/outstadex.xlsx under the workplace; no dialog text means it raised no
    // message.
    exportTable(kOrdinal);
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QJsonObject cells = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл6"));
    // Cell E3 holds the report year.
    QCOMPARE(cells.value("E3").toDouble(), 2025.0);
    const QStringList columns{"B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
    const QList<double> expected{20, 12, 14.5, 1.5, 2, 2, 2, 2, 2, 2};
    // Row 11 holds the stored record, its ten cells in columns B to K as numbers, not text.
    for (int j = 0; j < 10; ++j) {
        const QJsonValue value = cells.value(columns[j] + "11");
        QVERIFY2(value.isDouble(), qPrintable(columns[j]));
        QCOMPARE(value.toDouble(), expected[j]);
    }
    // B12 is empty: one record gives one row.
    QVERIFY(cells.value("B12").isUndefined());
}

namespace {

// Two commercial farms of district 1 with the black-pied breed (one of them
// of the Voronezh type) and a pedigree farm of district 2 whose cows have no
// cup-shaped udder.
void storeSummaryFixture()
{
    storeRow("tabl6", demoKey(1, 1, 31, 1, 1),
             {{"T61", 20}, {"T62", 10}, {"T63", 20.0}, {"T64", 1.5}, {"T65", 10}});
    storeRow("tabl6", demoKey(1, 2, 31, 1, 11),
             {{"T61", 40}, {"T62", 30}, {"T63", 24.0}, {"T64", 1.75}, {"T66", 10}, {"T67", 20}});
    // The pedigree farm stores only a recorded count; all its other cells stay empty.
    storeRow("tabl6", demoKey(2, 1, 21, 2, 2), {{"T61", 5}});
}

// The ten values of a sheet row, 0 for an empty cell.
QList<double> rowValues(const MemorySheet &sheet, int row)
{
    QList<double> values;
    // Columns 3 to 12 hold the ten values; an invalid or empty value reads as 0.
    for (int c = 3; c <= 12; ++c)
        values << sheet.value(row, c).toDouble();
    return values;
}

} // namespace

void Table6Test::summaryOfTheRegion()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    const SummaryChoice choice{36, std::nullopt, 2025, "Воронежская область", ""};
    // Total, two breeds, the pedigree farms and their breed, two categories.
    QCOMPARE(SummaryEngine(reportTable(kOrdinal).summary(), choice, sheet).run(), 7);
    // The header takes the year in row 4, column 7, and the sheet label in row 2, column 12.
    QCOMPARE(sheet.value(4, 7).toInt(), 2025);
    QCOMPARE(sheet.value(2, 12).toString(), QStringLiteral("Лист1"));
    // The region name is written followed by eight spaces.
    QCOMPARE(sheet.value(13, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' '));

    // Total: 920 kg-cows / 40 cows = 23,0 kg; 67,5 / 40 = 1,6875 -> 1,69.
    const QList<double> total{65, 40, 23.0, 1.69, 10, 10, 20, 0, 0, 0};
    QCOMPARE(rowValues(sheet, 15), total);
    QVERIFY(sheet.isSmall(15, 3));
    // 23 shows as 23,0 and 1,69 keeps its two places; the counts stay plain.
    QCOMPARE(sheet.numberFormats.value({15, 5}), QStringLiteral("0.0"));
    QCOMPARE(sheet.numberFormats.value({15, 6}), QStringLiteral("0.00"));
    // Count cells get no number format.
    QVERIFY(sheet.numberFormats.value({15, 3}).isEmpty());
    QVERIFY(sheet.numberFormats.value({15, 4}).isEmpty());
    // A breed's name stands beside its values, so does a type's.
    QCOMPARE(sheet.value(16, 2).toString(), QStringLiteral("Черно-пестрая"));
    QCOMPARE(rowValues(sheet, 16), (QList<double>{60, 40, 23.0, 1.69, 10, 10, 20, 0, 0, 0}));
    QCOMPARE(sheet.value(17, 2).toString(), QStringLiteral("      Воронежский тип"));
    QCOMPARE(rowValues(sheet, 17), (QList<double>{40, 30, 24.0, 1.75, 0, 10, 20, 0, 0, 0}));
    QCOMPARE(sheet.value(18, 2).toString(), QStringLiteral("Голштинская"));
    // No cup-shaped cows: their count and both averages stay blank.
    QCOMPARE(sheet.value(18, 3).toInt(), 5);
    for (int c = 4; c <= 12; ++c)
        QVERIFY2(!sheet.value(18, c).isValid() || sheet.value(18, c).toString().isEmpty(), qPrintable(QString::number(c)));
    // Pedigree farms: an empty row, then two lines, the second beside the values.
    QVERIFY(!sheet.value(19, 2).isValid());
    QCOMPARE(sheet.value(20, 2).toString(), QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА"));
    QCOMPARE(sheet.value(21, 2).toString(), QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ"));
    QCOMPARE(sheet.value(21, 3).toInt(), 5);
    QCOMPARE(sheet.value(22, 2).toString(), QStringLiteral("Голштинская"));
    // Categories in the order of their codes.
    QCOMPARE(sheet.value(24, 2).toString(), QStringLiteral("ПЛЕМЕННЫЕ ЗАВОДЫ"));
    QCOMPARE(sheet.value(25, 3).toInt(), 5);
    QCOMPARE(sheet.value(26, 2).toString(), QStringLiteral("Голштинская"));
    QCOMPARE(sheet.value(28, 2).toString(), QStringLiteral("ТОВАРНЫЕ ХОЗЯЙСТВА"));
    QCOMPARE(rowValues(sheet, 29), (QList<double>{60, 40, 23.0, 1.69, 10, 10, 20, 0, 0, 0}));
    QCOMPARE(sheet.value(31, 2).toString(), QStringLiteral("      Воронежский тип"));
    // Row 32 has no values: the region summary ends with the breed type line.
    QVERIFY(!sheet.value(32, 3).isValid());
}

void Table6Test::summaryOfOneDistrictEndsWithItsFarms()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    // District 1 only, so the pedigree farm of district 2 drops out.
    const SummaryChoice choice{36, 1, 2025, "Воронежская область", "Аннинский"};
    // Total, the breed, the category and each farm.
    QCOMPARE(SummaryEngine(reportTable(kOrdinal).summary(), choice, sheet).run(), 5);
    // 60 recorded, 40 cup-shaped, and the same weighted averages as the region's total.
    QCOMPARE(rowValues(sheet, 15).mid(0, 4), (QList<double>{60, 40, 23.0, 1.69}));
    int farmRow = 0;
    // Rows 15 to 59 are searched for the first farm's name line, since its place depends on the
    // lines above it.
    for (int row = 15; row < 60; ++row)
        if (sheet.value(row, 2).toString() == QStringLiteral("      ООО \"Заря\"      Черно-пестрая"))
            farmRow = row;
    QVERIFY(farmRow > 0);
    // A blank row precedes a farm's name line.
    QVERIFY(!sheet.value(farmRow - 1, 2).isValid());
    // A farm's values sit one row below its name: the first farm's own 20, 10, 20,0, 1,5 and class
    // count 10.
    QCOMPARE(rowValues(sheet, farmRow + 1), (QList<double>{20, 10, 20.0, 1.5, 10, 0, 0, 0, 0, 0}));
    // The next farm's name line comes three rows after the previous one.
    QCOMPARE(sheet.value(farmRow + 3, 2).toString(), QStringLiteral("      СХА Рассвет      Черно-пестрая"));
    QCOMPARE(rowValues(sheet, farmRow + 4).mid(0, 4), (QList<double>{40, 30, 24.0, 1.75}));
}

void Table6Test::summaryPageBreak_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("headerCopyAt");
    QTest::addColumn<int>("valuesRow");
    // Starting at row 62 the values land on row 63 with no header copy above them.
    QTest::newRow("four rows left: no break") << 62 << 0 << 63;
    // Starting one row later, a header copy begins at row 67 and the values move to row 78 instead
    // of 64.
    QTest::newRow("three rows left: next page") << 63 << 67 << 78;
}

void Table6Test::summaryPageBreak()
{
    QFETCH(int, startRow);
    QFETCH(int, headerCopyAt);
    QFETCH(int, valuesRow);
    Workplace place;
    storeRow("tabl6", demoKey(1, 1, 11, 1, 1), {{"T61", 7}});
    SummaryTableDef recipe = reportTable(kOrdinal).summary();
    // Only the recipe's start row changes; one farm with 7 recorded cows gives a single values row
    // to find.
    recipe.startRow = startRow;
    MemorySheet sheet;
    SummaryEngine(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, sheet).run();
    QCOMPARE(sheet.value(valuesRow, 3).toInt(), 7);
    if (headerCopyAt == 0) {
        QVERIFY(sheet.headerCopiesAt.isEmpty() || sheet.headerCopiesAt.first() > valuesRow);
    } else {
        QCOMPARE(sheet.headerCopiesAt.first(), headerCopyAt);
        // The row after the header copy carries the next sheet label in column 12.
        QCOMPARE(sheet.value(headerCopyAt + 1, 12).toString(), QStringLiteral("Лист2"));
    }
}

// 0,04 kg a day over the cup-shaped cows rounds to 0,0 at one decimal: the
// exact value is not 0, so the cell shows 0; a speed of exactly 0 stays blank.
void Table6Test::summaryAverageThatRoundsToZero()
{
    Workplace place;
    storeRow("tabl6", demoKey(1, 1, 31, 1, 1), {{"T61", 30}, {"T62", 30}, {"T63", 0.04}, {"T64", 0.0}, {"T65", 30}});
    MemorySheet sheet;
    SummaryEngine(reportTable(kOrdinal).summary(), {36, std::nullopt, 2025, "Воронежская область", ""}, sheet).run();
    // Column 4 holds the 30 cup-shaped cows by which the averages are weighted.
    QCOMPARE(sheet.value(15, 4).toInt(), 30);
    QVERIFY(sheet.value(15, 5).isValid());
    QCOMPARE(sheet.value(15, 5).toDouble(), 0.0);
    QVERIFY(!sheet.value(15, 6).isValid() || sheet.value(15, 6).toString().isEmpty());
}

QTEST_GUILESS_MAIN(Table6Test)
#include "tst_table6.moc"
