/*
 * Tests report table 13 through its entry checks, its save into tabl13, its link check against
 * table 12, its export sheet and its summary sheet. The typed cells are numbered 1 to 75 in five
 * groups, one per row (50 %, 75 %, 87,5 %, above, herd mates). Each group holds three lactation
 * blocks of five values: heads, yield, fat, protein and mass. column() turns a cell number into
 * the column that names its page cell, its stored field and its export address, so one number
 * serves every test. page() fills every cell with a zero text, so each case writes only the cells
 * it tests.
 */
#include "datarows.h"
#include "export/export.h"
#include "keyfixture.h"
#include "sheetreader.h"
#include "summary/summaryengine.h"
#include "platform/errors.h"
#include "workplace.h"

#include <QJsonObject>
#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

// Table 13's cells are named by their columns (meTM1318); the messages and
// these tests count the typed cells 1 … 75 group by group.
class Table13Test : public QObject {
    Q_OBJECT
private slots:
    void rule1NeedsABreed_data();
    void rule1NeedsABreed();
    void savedRowHasFlagsDecimalsAndCodes();
    void leaveChecks_data();
    void leaveChecks();
    void leaveWithAnEmptyCountIsAConversionError();
    void links_data();
    void links();
    void exportWritesTheStoredRow();
    void summaryOfTheRegion();
    void summaryOfOneDistrict();
    void summaryPageBreak();
};

namespace {

// Name of the breed list on the page; a rule 1 finding points at this cell.
const QString kList = "cbKodPorTbl13";

// Each group of 15 cells spans 16 columns and skips the first one: n = 1 gives 2, n = 15 gives 16,
// n = 16 gives 18, and n = 64 gives 16·4 + 2 + 3 = 69. The skipped columns 1, 17, 33, 49 and 65
// are the ones the saved row test expects as 1 for a group holding data and 0 otherwise.
int column(int n) { return 16 * ((n - 1) / 15) + 2 + (n - 1) % 15; }
// The column is padded to two digits, so cell 1 is meTM1302 and cell 75 is meTM1380 (16·4 + 2 +
// 14).
QString name(int n) { return QStringLiteral("meTM13%1").arg(column(n), 2, 10, QChar('0')); }

// A cell missing from cells gets "0", or "0,00" when it is the third or fourth value of its block
// of five (fat or protein). The breed list and the two labels are set as well, so the result is a
// complete page.
CellTexts page(const Cells &cells, const QString &breed = "Голштинская")
{
    CellTexts texts;
    for (int n = 1; n <= 75; ++n) {
        const int measure = (n - 1) % 5 + 1;
        texts.insert(name(n), cells.value(n, measure == 3 || measure == 4 ? "0,00" : "0"));
    }
    texts.insert(kList, breed);
    // The saved row reads this label back as T1381 = 11.
    texts.insert("lblTM1381", "11");
    texts.insert("lblTM1382", "");
    return texts;
}

// checkTable, saveTable, linkCheckTable, exportTable and reportTable take this ordinal, found by
// the label "13".
int ordinal() { return tableByLabel("13").ordinal; }

} // namespace

void Table13Test::rule1NeedsABreed_data()
{
    QTest::addColumn<QString>("breed");
    QTest::addColumn<QString>("message");
    const QString message = "Нужно выбрать улучшающую породу..";
    QTest::newRow("1: no breed") << QString() << message;
    QTest::newRow("1: a name the book does not know") << "Джерсейская" << message;
    QTest::newRow("1: a breed picked") << "Голштинская" << QString();
    // The breed is matched regardless of letter case, so a breed type written in mixed case passes
    // just as the breed name does.
    QTest::newRow("1: a breed type, other letter case") << "воронежский ТИП" << QString();
}

void Table13Test::rule1NeedsABreed()
{
    QFETCH(QString, breed);
    QFETCH(QString, message);
    Workplace place;
    // Any cell values whatever: no sum or range is tested here.
    CellTexts texts = page({{1, "5"}, {2, "99"}, {3, "9,99"}}, breed);
    // Cell 4 is emptied to show that checkTable writes "0" back into an empty cell whether or not
    // it reports the breed. texts is passed by reference, so the change shows after the call.
    texts[name(4)] = "";
    const Finding finding = checkTable(ordinal(), texts);
    QCOMPARE(finding.message, message);
    // The finding names the breed list only when it carries a message; a passing check leaves its
    // cell empty.
    QCOMPARE(finding.cell, message.isEmpty() ? QString() : kList);
    QCOMPARE(texts.value(name(4)), QString("0"));
}

void Table13Test::savedRowHasFlagsDecimalsAndCodes()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    // Group 1 has cows in its third lactation only; group 5 in its first.
    Cells cells{{11, "4"}, {12, "6100"}, {13, "3,85"}, {14, "3,20"}, {15, "560"}, {61, "7"}, {64, "3,05"}};
    // saveTable takes exists by reference. The first save under the chosen key reports a new
    // record; the second save below reports a change and updates that one row.
    SaveReport report = saveTable(testkey::demoKey(), ordinal(), page(cells), exists);
    QVERIFY(report.refusal.passed());
    QCOMPARE(report.notice, QString("Добавлена новая запись."));
    QSqlQuery row = dataMdl().run(
        "SELECT T1301, T1317, T1333, T1349, T1365, T1381, T1382, T1312, T1313, T1314, T1315, T1369 FROM tabl13", {});
    QVERIFY(row.next());
    // Groups 1 and 5 hold data, hence flags 1, 0, 0, 0, 1. Then come 11 from the label, 2 for the
    // breed page() picks, and the typed values with fat and protein as doubles.
    const QVariantList expected{1, 0, 0, 0, 1, 11, 2, 4, 6100, 3.85, 3.2, 3.05};
    for (int i = 0; i < expected.size(); ++i) {
        // Only the storage class is compared: any non-double type counts as an integer, so integer
        // cells must not come back as doubles and decimal cells must.
        QCOMPARE(row.value(i).typeId() == QMetaType::Double ? QMetaType::Double : QMetaType::LongLong,
                 expected.at(i).typeId() == QMetaType::Double ? QMetaType::Double : QMetaType::LongLong);
        QCOMPARE(row.value(i).toDouble(), expected.at(i).toDouble());
    }
    row.finish();
    // A second save with one fat value changed must update the existing row: the row count stays 1
    // and T1314 reads 4.1.
    cells[13] = "4,10";
    report = saveTable(testkey::demoKey(), ordinal(), page(cells), exists);
    QCOMPARE(report.notice, QString("Запись изменена."));
    QCOMPARE(testkey::rowCount("tabl13"), 1);
    QCOMPARE(dataMdl().scalar("SELECT T1314 FROM tabl13").toDouble(), 4.1);
}

void Table13Test::leaveChecks_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<int>("left"); // the cell being left, as the messages number it
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("changed"); // its new text; empty: unchanged
    const QString yield = "Неправильный удой. Должно быть от 1500 до 15000.";
    const QString fat = "Неправильный % жира. Должно быть от 2,0 до 6,0.";
    const QString protein = "Неправильный % белка. Должно быть от 2,0 до 6,0.";
    const QString mass = "Неправильная масса. Должно быть от 300 до 900.";
    // Both yield bounds, 1500 and 15000, are inclusive; one below or above fails.
    QTest::newRow("yield 1500 passes") << Cells{{1, "3"}, {2, "1500"}} << 2 << QString() << QString();
    QTest::newRow("yield 15000 passes") << Cells{{1, "3"}, {2, "15000"}} << 2 << QString() << QString();
    QTest::newRow("yield 1499") << Cells{{1, "3"}, {2, "1499"}} << 2 << yield << QString();
    QTest::newRow("yield 15001") << Cells{{1, "3"}, {2, "15001"}} << 2 << yield << QString();
    // With no heads in its block (cell 1 stays "0"), a yield is not range-checked. It is reset to
    // "0" through the finding's changes instead.
    QTest::newRow("yield without cows becomes 0") << Cells{{2, "4500"}} << 2 << QString() << "0";
    QTest::newRow("fat 2,00 passes") << Cells{{6, "2"}, {8, "2,00"}} << 8 << QString() << QString();
    QTest::newRow("fat 6,00 passes") << Cells{{6, "2"}, {8, "6,00"}} << 8 << QString() << QString();
    QTest::newRow("fat 1,99") << Cells{{6, "2"}, {8, "1,99"}} << 8 << fat << QString();
    QTest::newRow("fat 6,01") << Cells{{6, "2"}, {8, "6,01"}} << 8 << fat << QString();
    // With heads given, an untouched fat of 0,00 falls below 2,0 and fails.
    QTest::newRow("fat 0,00") << Cells{{6, "2"}} << 8 << fat << QString();
    QTest::newRow("fat 7,00 fails here") << Cells{{6, "2"}, {8, "7,00"}} << 8 << fat << QString();
    // Unlike fat, a protein of zero passes when heads are given; only a non-zero protein is held
    // to 2,0 … 6,0.
    QTest::newRow("protein 0,00 passes") << Cells{{26, "1"}} << 29 << QString() << QString();
    QTest::newRow("protein 1,50") << Cells{{26, "1"}, {29, "1,50"}} << 29 << protein << QString();
    QTest::newRow("protein 6,01") << Cells{{26, "1"}, {29, "6,01"}} << 29 << protein << QString();
    // Cell 21 holds the heads of the second block of group 2, but cell 29 is the protein of its
    // third block. That block's heads (cell 26) are zero, so the reset follows the heads of the
    // value's own block.
    QTest::newRow("protein without cows becomes 0") << Cells{{21, "1"}, {29, "3,20"}} << 29 << QString() << "0";
    QTest::newRow("mass 300 passes") << Cells{{71, "8"}, {75, "300"}} << 75 << QString() << QString();
    QTest::newRow("mass 901") << Cells{{71, "8"}, {75, "901"}} << 75 << mass << QString();
    // Cells 61 and 65 are the heads and mass of the first herd-mates block. They get the same mass
    // range as the other groups.
    QTest::newRow("mass 299 of herd mates") << Cells{{61, "8"}, {65, "299"}} << 65 << mass << QString();
    // Cell 66 heads the second block, so the block of cell 65 has no heads, and its mass is reset
    // instead of refused.
    QTest::newRow("mass without cows becomes 0") << Cells{{66, "8"}, {65, "299"}} << 65 << QString() << "0";
    // Leaving a head count runs no range check, however large the count.
    QTest::newRow("head count: no check") << Cells{{1, "999999"}} << 1 << QString() << QString();
}

void Table13Test::leaveChecks()
{
    QFETCH(Cells, cells);
    QFETCH(int, left);
    QFETCH(QString, message);
    QFETCH(QString, changed);
    const ReportTable &table = tableByLabel("13");
    QVERIFY(table.leave);
    // leave takes the column, not the cell number (cell 2 is column 3), together with the page
    // texts. It returns a message and a map of cell texts to change.
    const LeaveFinding finding = table.leave(table, column(left), page(cells));
    QCOMPARE(finding.message, message);
    // An empty expected text means the leave must not change any cell.
    if (changed.isEmpty())
        QVERIFY(finding.changes.isEmpty());
    else
        QCOMPARE(finding.changes, (CellTexts{{name(left), changed}}));
}

void Table13Test::leaveWithAnEmptyCountIsAConversionError()
{
    const ReportTable &table = tableByLabel("13");
    CellTexts texts = page({{2, "4500"}});
    // With an empty head count, leaving the yield converts "" to an integer. That throws
    // ConversionError instead of returning a finding.
    texts[name(1)] = "";
    try {
        table.leave(table, column(2), texts);
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), QString("'' is not a valid integer value"));
    }
}

namespace {
const QString kClosingPassed = "НЕТ ошибок межтабличной увязки.Продолжайте ввод!";
const QString kClosingFailed = "ИСПРАВЬТЕ ОШИБКИ!";
const QString kLine1 = "Значение ячейки(8) Коровы\\50% из Табл.12 не должно быть меньше Суммы значений ячеек(1,6 и 11) из Табл.13.";
const QString kLine2 = "Значение ячейки(13) Коровы\\75% из Табл.12 не должно быть меньше Суммы значений ячеек(16,21 и 26) из Табл.13.";
const QString kLine3 = "Значение ячейки(18) Коровы\\87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(31,36 и 41) из Табл.13.";
const QString kLine4 = "Значение ячейки(23) Коровы\\более 87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(46,51 и 56) из Табл.13.";
} // namespace

void Table13Test::links_data()
{
    QTest::addColumn<bool>("table12");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QStringList>("lines");
    // Table 12's cows: 8, 6, 4, 2.
    QTest::newRow("1: equal sum passes") << true << Cells{{1, "3"}, {6, "3"}, {11, "2"}} << QStringList{kClosingPassed};
    QTest::newRow("1: one head more") << true << Cells{{1, "3"}, {6, "3"}, {11, "3"}}
                                      << QStringList{kLine1, kClosingFailed};
    // Cell 26 alone, 7 heads, exceeds the 6 of the 75 % cows.
    QTest::newRow("2") << true << Cells{{26, "7"}} << QStringList{kLine2, kClosingFailed};
    QTest::newRow("3") << true << Cells{{36, "5"}} << QStringList{kLine3, kClosingFailed};
    QTest::newRow("4") << true << Cells{{46, "3"}} << QStringList{kLine4, kClosingFailed};
    // Without a table 12 row its cows count as 0, so any head in groups 1 to 4 fails.
    QTest::newRow("no table 12: 3 heads of 50%") << false << Cells{{1, "3"}} << QStringList{kLine1, kClosingFailed};
    // Group 5 (cells 61 and 66) has no link line, so herd mates alone pass.
    QTest::newRow("no table 12: herd mates only") << false << Cells{{61, "3"}, {66, "2"}} << QStringList{kClosingPassed};
    // Each failing line is reported in order, 1 to 4, before the closing text.
    QTest::newRow("1 to 4") << false << Cells{{6, "1"}, {16, "1"}, {41, "1"}, {56, "1"}}
                            << QStringList{kLine1, kLine2, kLine3, kLine4, kClosingFailed};
}

void Table13Test::links()
{
    QFETCH(bool, table12);
    QFETCH(Cells, cells);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    // Table 12's four cow counts, 8, 6, 4 and 2, are stored under the chosen key only when the row
    // asks for them.
    if (table12)
        testkey::store("tabl12", {{"T1210", 8}, {"T1216", 6}, {"T1222", 4}, {"T1228", 2}});
    // A table 12 row of 99 under another farm (kh 2) must not enter the check.
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    testkey::store("tabl12", {{"T1210", 99}}, other);
    QCOMPARE(linkCheckTable(ordinal(), page(cells)), lines);
}

namespace {

} // namespace

void Table13Test::exportWritesTheStoredRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    // 50 %: first lactation; the herd mates: third lactation.
    const Cells cells{{1, "12"}, {2, "6100"}, {3, "3,85"}, {4, "3,2"}, {5, "560"},
                      {71, "7"}, {72, "5200"}, {73, "4,05"}, {74, "3,15"}, {75, "610"}};
    // The row must be written first, because the export reads the stored row, not the page.
    QVERIFY(saveTable(testkey::demoKey(), ordinal(), page(cells), exists).written);
    exportTable(ordinal());
    // An empty dialog list shows the export raised no message.
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QJsonObject sheet = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл13"));
    // H2 holds the year, D3 the 11 of the label and I3 the 2 stored for the breed, as in the saved
    // row.
    QCOMPARE(sheet.value("H2").toDouble(), 2025.0);
    QCOMPARE(sheet.value("D3").toDouble(), 11.0);
    QCOMPARE(sheet.value("I3").toDouble(), 2.0);
    const QStringList columns{"B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P"};
    for (int n = 1; n <= 75; ++n) {
        // Cell n goes to column B + (n − 1) % 15 of row 9 + 2·group. So cell 1 lands in B9, cell
        // 71 in L17 and cell 75 in P17.
        const QString at = columns[(n - 1) % 15] + QString::number(9 + 2 * ((n - 1) / 15));
        const QJsonValue value = sheet.value(at);
        QVERIFY2(value.isDouble(), qPrintable(at));
        // The typed text with its comma turned into a point gives the expected number: "3,85"
        // becomes 3.85, and untyped cells become 0.
        QCOMPARE(value.toDouble(), QString(cells.value(n, "0")).replace(',', '.').toDouble());
    }
    QCOMPARE(sheet.value("A9").toString(), QStringLiteral("50%"));
}

namespace {

// The five fields of one lactation block: heads, yield, fat, protein, mass.
struct Lactation {
    int row;   // 1 … 5: 50 %, 75 %, 87,5 %, above, herd mates
    int block; // 0 … 2
    QVariantList five;
};

// Writes one tabl13 row under key, with T1382 set to improving. Each block's values go to T13 plus
// the two-digit column 16·(row − 1) + 2 + 5·block + j. For example, row 1 block 2 fills T1312 to
// T1316, and row 5 block 0 fills T1366 to T1370.
void storeTable13(const RecordKey &key, int improving, const QList<Lactation> &blocks)
{
    QMap<QString, QVariant> values{{"T1382", improving}};
    for (const Lactation &l : blocks)
        for (int j = 0; j < 5; ++j)
            values.insert(QStringLiteral("T13%1").arg(16 * (l.row - 1) + 2 + 5 * l.block + j, 2, 10, QChar('0')),
                          l.five.at(j));
    storeRow("tabl13", key, values);
}

// District 1: farms 1 and 2 (black-pied, commercial) by the Holstein; farm 2
// measured no fat in the first lactation and no live mass. District 2: farm
// 1 of category 11 by the Simmental, herd mates only.
void storeSummaryFixture()
{
    storeTable13(demoKey(1, 1, 31, 1, 1), 2, {{1, 0, {10, 5000, 3.80, 3.20, 550}}});
    // Farm 2 stores fat 0 and mass 0 in its first block. kFifty's averages leave these zeros out,
    // so fat and mass are farm 1's alone.
    storeTable13(demoKey(1, 2, 31, 1, 1), 2,
                 {{1, 0, {30, 6002, 0.0, 3.10, 0}}, {1, 2, {5, 7001, 4.01, 3.33, 600}}});
    // Improving breed 3 and row 5 put this farm under another breed and the herd-mates row of the
    // summary.
    storeTable13(demoKey(2, 1, 11, 1, 1), 3, {{5, 0, {4, 4500, 3.60, 3.00, 500}}});
}

// The 50 % row of the district 1 farms: 2 farms; first lactation 40 heads,
// yield (10·5000 + 30·6002) / 40 = 5751,5 -> 5752, fat over farm 1 only
// 3,80, protein (10·3,20 + 30·3,10) / 40 = 3,125 -> 3,13, live mass over
// farm 1 only 550; the second lactation empty; the third farm 2's own.
const QList<double> kFifty{2, 40, 5752, 3.80, 3.13, 550, 0, 0, 0, 0, 0, 5, 7001, 4.01, 3.33, 600};
// The district 2 farm's herd-mates row: one farm, with its own first-block values.
const QList<double> kMates{1, 4, 4500, 3.60, 3.00, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

QList<double> rowValues(const MemorySheet &sheet, int row)
{
    QList<double> values;
    for (int c = 5; c <= 20; ++c)
        values << sheet.value(row, c).toDouble();
    return values;
}

const QString kDairy = QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ");

} // namespace

void Table13Test::summaryOfTheRegion()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    // A region choice: code 36, no district, year 2025, the region's name and an empty district
    // name.
    const SummaryChoice choice{36, std::nullopt, 2025, "Воронежская область", ""};
    const SummaryTableDef recipe = reportTable(ordinal()).summary();
    QVERIFY(recipe.run);
    // The total, the breed by two improving breeds, the category's breed;
    // the category block is not counted.
    QCOMPARE(recipe.run(recipe, choice, sheet), 4);
    // The head of the sheet: the year at row 3, column 10; the page label at row 2, column 20; and
    // the region's name padded with eight spaces at row 12, column 2.
    QCOMPARE(sheet.value(3, 10).toInt(), 2025);
    QCOMPARE(sheet.value(2, 20).toString(), QStringLiteral("Лист1"));
    QCOMPARE(sheet.value(12, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' '));

    QCOMPARE(sheet.value(16, 4).toString(), QStringLiteral("50%"));
    QCOMPARE(rowValues(sheet, 16), kFifty);
    QCOMPARE(sheet.value(17, 4).toString(), QStringLiteral("Сверстницы"));
    QCOMPARE(rowValues(sheet, 17), kMates);
    // Fat and protein are numbers shown with two decimals, yield whole.
    QCOMPARE(sheet.value(16, 8).typeId(), QMetaType::Double);
    QCOMPARE(sheet.numberFormats.value({16, 8}), QStringLiteral("0.00"));
    QCOMPARE(sheet.numberFormats.value({16, 9}), QStringLiteral("0.00"));
    QVERIFY(sheet.numberFormats.value({16, 7}).isEmpty());
    // Zero sums are left unwritten. Column 11, the second block's heads, is 0 in kFifty and stays
    // empty.
    QVERIFY(!sheet.value(16, 11).isValid());

    // The row before the breed heading stays empty.
    QVERIFY(!sheet.value(18, 2).isValid());
    QCOMPARE(sheet.value(19, 2).toString(), QStringLiteral("Черно-пестрая"));
    QCOMPARE(sheet.value(20, 3).toString(), QStringLiteral("Голштинская"));
    QCOMPARE(rowValues(sheet, 21), kFifty);
    QCOMPARE(sheet.value(23, 2).toString(), QStringLiteral("Черно-пестрая"));
    QCOMPARE(sheet.value(24, 3).toString(), QStringLiteral("Симментальская"));
    QCOMPARE(sheet.value(25, 4).toString(), QStringLiteral("Сверстницы"));
    QCOMPARE(rowValues(sheet, 25), kMates);
    // Category 11 has no block of its own; the commercial farms have.
    QCOMPARE(sheet.value(27, 2).toString(), QStringLiteral("ТОВАРНЫЕ ХОЗЯЙСТВА"));
    QCOMPARE(sheet.value(28, 2).toString(), kDairy);
    QCOMPARE(sheet.value(29, 3).toString(), kDairy);
    QCOMPARE(rowValues(sheet, 30), kFifty);
    QCOMPARE(sheet.value(32, 2).toString(), QStringLiteral("Черно-пестрая"));
    QCOMPARE(sheet.value(33, 3).toString(), QStringLiteral("Голштинская"));
    QCOMPARE(rowValues(sheet, 34), kFifty);
    // Nothing is written after the last category block.
    QVERIFY(!sheet.value(35, 4).isValid() && !sheet.value(36, 2).isValid());
}

void Table13Test::summaryOfOneDistrict()
{
    Workplace place;
    storeSummaryFixture();
    // Adds a district 1 farm of category 21 and type 11, with six heads in the second block of the
    // 75 % row. It enters every district 1 block that covers it.
    storeTable13(demoKey(1, 3, 21, 1, 11), 2, {{2, 1, {6, 4000, 3.5, 3.0, 500}}});
    MemorySheet sheet;
    const SummaryChoice choice{36, 1, 2025, "Воронежская область", "Аннинский"};
    const SummaryTableDef recipe = reportTable(ordinal()).summary();
    // The total, the breed, its type, the pedigree total, its breed and
    // type, the pedigree category's breed and type, the commercial
    // category's breed (its farms are of the breed itself).
    QCOMPARE(recipe.run(recipe, choice, sheet), 9);
    QCOMPARE(sheet.value(16, 4).toString(), QStringLiteral("50%"));
    QCOMPARE(rowValues(sheet, 16), kFifty);
    // One farm; only the second block holds values (heads 6, yield 4000, fat 3,5, protein 3,0,
    // mass 500).
    const QList<double> seventyFive{1, 0, 0, 0, 0, 0, 6, 4000, 3.5, 3.0, 500, 0, 0, 0, 0, 0};
    QCOMPARE(sheet.value(17, 4).toString(), QStringLiteral("75%"));
    QCOMPARE(rowValues(sheet, 17), seventyFive);
    QCOMPARE(sheet.value(19, 2).toString(), QStringLiteral("Черно-пестрая"));
    QCOMPARE(sheet.value(20, 3).toString(), QStringLiteral("Голштинская"));
    QCOMPARE(rowValues(sheet, 21), kFifty);
    QCOMPARE(rowValues(sheet, 22), seventyFive);
    // A type heading leaves its first row empty.
    QVERIFY(!sheet.value(23, 2).isValid());
    QCOMPARE(sheet.value(24, 2).toString(), QStringLiteral("      Воронежский тип"));
    QCOMPARE(sheet.value(25, 3).toString(), QStringLiteral("Голштинская"));
    QCOMPARE(sheet.value(26, 4).toString(), QStringLiteral("75%"));
    QCOMPARE(rowValues(sheet, 26), seventyFive);
    // The pedigree heading also leaves its first row empty.
    QVERIFY(!sheet.value(27, 2).isValid());
    QCOMPARE(sheet.value(28, 2).toString(), QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА"));
    QCOMPARE(sheet.value(29, 2).toString(), kDairy);
    QCOMPARE(sheet.value(30, 3).toString(), kDairy);
    QCOMPARE(rowValues(sheet, 31), seventyFive);
    // No page break is reached here, so no header block is copied.
    QVERIFY(sheet.headerCopiesAt.isEmpty());
}

void Table13Test::summaryPageBreak()
{
    Workplace place;
    storeSummaryFixture();
    SummaryTableDef recipe = reportTable(ordinal()).summary();
    // Starting at row 59 brings the breed blocks near the page end, so the small fixture reaches
    // the page break.
    recipe.startRow = 59;
    MemorySheet sheet;
    recipe.run(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, sheet);
    // The total in rows 60 and 61. The first breed block: its empty row 62
    // leaves 9 rows of 71 and 1 + 5 < 9, so headings 63 and 64, values 65.
    // The second: row 66 leaves 5 rows and 1 + 5 >= 5, a new page.
    QCOMPARE(rowValues(sheet, 65), kFifty);
    // The header block is copied at row 72, and its page label Лист2 stands one row below in
    // column 20. The second breed block then resumes at row 83.
    QCOMPARE(sheet.headerCopiesAt.value(0), 72);
    QCOMPARE(sheet.value(73, 20).toString(), QStringLiteral("Лист2"));
    QCOMPARE(sheet.value(83, 2).toString(), QStringLiteral("Черно-пестрая"));
    QCOMPARE(sheet.value(84, 3).toString(), QStringLiteral("Симментальская"));
    QCOMPARE(rowValues(sheet, 85), kMates);
}

QTEST_GUILESS_MAIN(Table13Test)
#include "tst_table13.moc"
