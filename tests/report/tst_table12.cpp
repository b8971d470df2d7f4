/*
 * Exercises report table 12, whose 25 typed cells form five blood-share rows (all animals, 50 %,
 * 75 %, 87,5 %, above) by five columns (inseminated, present, cows, bull calves, heifers). It adds
 * an improving-breed pick and a label holding a type code. name() maps typed cells 1 … 25 to field
 * names, skipping the first field of each row, and page() adds the pick and labels. Unlike tables
 * 10 and 11, every failing rule is reported through messages(). The summary runs through the
 * recipe's own run function, not SummaryEngine.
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

// Table 12's cells are named by their columns (meTM1210); the messages and
// these tests count the typed cells 1 … 25 row by row.
class Table12Test : public QObject {
    Q_OBJECT
private slots:
    void zerosWithABreedPass();
    void rulesAllRun_data();
    void rulesAllRun();
    void emptyCellsBecomeZero();
    void unknownBreedNameIsRefused();
    void savedRowHasFlagsAndCodes();
    void typedNameIsLookedUpAsAPick();
    void links_data();
    void links();
    void exportWritesTheStoredRow();
    void summaryOfTheRegion();
    void summaryOfOneDistrict();
};

namespace {

// Object name of the improving-breed pick; the no-breed rule reports it as its focus.
const QString kList = "cbKodPorTbl12";
const QString kNoBreed = "Не заполнена Улучшающая порода!";

// Each table row spans six fields and its first is not typed: n = 1 → meTM1202, n = 6 → 6 × 1 + 2
// + 0 = 8 → meTM1208, n = 25 → 6 × 4 + 2 + 4 = 30 → meTM1230.
QString name(int n) { return QStringLiteral("meTM12%1").arg(6 * ((n - 1) / 5) + 2 + (n - 1) % 5, 2, 10, QChar('0')); }

// A sound page: 40 inseminated, 30 present (20 cows, 4 bull calves, 6
// heifers), spread over the four blood shares.
Cells soundTable()
{
    // Row 1 equals the sum of rows 2 … 5 in each column (40 = 10 + 10 + 15 + 5), and in each row
    // present equals cows + bull calves + heifers (12 = 8 + 2 + 2).
    return {{1, "40"},  {2, "30"},  {3, "20"}, {4, "4"},  {5, "6"},  //
            {6, "10"},  {7, "12"},  {8, "8"},  {9, "2"},  {10, "2"}, //
            {11, "10"}, {12, "9"},  {13, "6"}, {14, "1"}, {15, "2"}, //
            {16, "15"}, {17, "5"},  {18, "4"}, {19, "1"}, {20, "0"}, //
            {21, "5"},  {22, "4"},  {23, "2"}, {24, "0"}, {25, "2"}};
}

// Untyped cells become "0"; lblTM1231 gets type code 11, and lblTM1232 defaults to blank text.
CellTexts page(const Cells &cells, const QString &breed = "Голштинская", const QString &label = "  ")
{
    CellTexts texts;
    for (int n = 1; n <= 25; ++n)
        texts.insert(name(n), cells.value(n, "0"));
    texts.insert(kList, breed);
    texts.insert("lblTM1231", "11");
    texts.insert("lblTM1232", label);
    return texts;
}

// Table 12's ordinal is looked up by label rather than kept as a constant.
int ordinal() { return tableByLabel("12").ordinal; }

} // namespace

// An all-zero page passes as long as a breed is picked, and so does the sound page.
void Table12Test::zerosWithABreedPass()
{
    Workplace place;
    CellTexts texts = page({});
    QVERIFY(checkTable(ordinal(), texts).passed());
    QVERIFY(checkTable(ordinal(), (texts = page(soundTable()))).passed());
}

// Every rule runs, so messages lists each failing rule in order. Rule 1 is the picked breed, 2–6
// are columns 1–5 (row 1 = rows 2 + 3 + 4 + 5) and 7–11 are rows 1–5 (present = cows + bull calves
// + heifers). The focus follows the last failing rule, which for a row is its present cell, e.g.
// name(7) for row 2.
void Table12Test::rulesAllRun_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("breed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    const Cells sound = soundTable();
    QTest::newRow("1: no improving breed") << Cells{} << QString() << QStringList{kNoBreed} << kList;
    QTest::newRow("2: first column") << with(sound, {{21, "6"}}) << "Голштинская"
                                     << QStringList{"Сумма по первой колонке неверна."} << name(1);
    // Inseminated has no row rule, and 41 = 10 + 10 + 15 + 6 keeps column 1 right.
    QTest::newRow("2: equal sum passes") << with(sound, {{1, "41"}, {21, "6"}}) << "Голштинская" << QStringList{}
                                         << QString();
    // Present 31 breaks column 2 (31 ≠ 12 + 9 + 5 + 4 = 30) and cows 21 breaks column 3, while row
    // 1 still holds: 31 = 21 + 4 + 6.
    QTest::newRow("3: second column") << with(sound, {{2, "31"}, {3, "21"}}) << "Голштинская"
                                      << QStringList{"Сумма по второй колонке неверна.", "Сумма по третьей колонке неверна."}
                                      << name(3);
    QTest::newRow("5: fourth column") << with(sound, {{4, "5"}, {3, "19"}}) << "Голштинская"
                                      << QStringList{"Сумма по третьей колонке неверна.", "Сумма по четвертой колонке неверна."}
                                      << name(4);
    QTest::newRow("6: fifth column") << with(sound, {{25, "1"}, {24, "1"}}) << "Голштинская"
                                     << QStringList{"Сумма по четвертой колонке неверна.", "Сумма по пятой колонке неверна."}
                                     << name(5);
    // Cell 8 at 9 breaks column 3 (20 ≠ 21) and row 2 (12 ≠ 9 + 2 + 2 = 13); the focus goes to row
    // 2's present cell.
    QTest::newRow("4 and 8: cell 8 one more") << with(sound, {{8, "9"}}) << "Голштинская"
                                              << QStringList{"Сумма по третьей колонке неверна.",
                                                             "Сумма по второй строке неверна."}
                                              << name(7);
    // Heifers 7, above-87,5 % heifers 3 and present 5 keep column 5 (7 = 2 + 2 + 0 + 3) and row 5
    // (5 = 2 + 0 + 3). They break column 2 (30 against 31) and row 1 (30 against 20 + 4 + 7).
    QTest::newRow("7: first row") << with(sound, {{5, "7"}, {25, "3"}, {22, "5"}}) << "Голштинская"
                                  << QStringList{"Сумма по второй колонке неверна.", "Сумма по первой строке неверна."}
                                  << name(2);
    QTest::newRow("9: third row") << with(sound, {{12, "10"}, {7, "11"}}) << "Голштинская"
                                  << QStringList{"Сумма по второй строке неверна.", "Сумма по третьей строке неверна."}
                                  << name(12);
    QTest::newRow("10: fourth row") << with(sound, {{20, "1"}}) << "Голштинская"
                                    << QStringList{"Сумма по пятой колонке неверна.", "Сумма по четвертой строке неверна."}
                                    << name(17);
    QTest::newRow("11: fifth row") << with(sound, {{23, "3"}, {3, "21"}}) << "Голштинская"
                                   << QStringList{"Сумма по первой строке неверна.", "Сумма по пятой строке неверна."}
                                   << name(22);
    // No breed, inseminated 41 and cell 8 at 9: rules 1, 2, 4 and 8 all fail, and the focus goes
    // to the last.
    QTest::newRow("1 to 11 all shown") << with(sound, {{1, "41"}, {8, "9"}}) << QString()
                                       << QStringList{kNoBreed, "Сумма по первой колонке неверна.",
                                                      "Сумма по третьей колонке неверна.",
                                                      "Сумма по второй строке неверна."}
                                       << name(7);
}

// Each row builds its page with the given breed text; an empty text is the unpicked case.
void Table12Test::rulesAllRun()
{
    QFETCH(Cells, cells);
    QFETCH(QString, breed);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    Workplace place;
    CellTexts texts = page(cells, breed);
    const Finding finding = checkTable(ordinal(), texts);
    QCOMPARE(finding.messages(), messages);
    QCOMPARE(finding.cell, focus);
}

// An empty cell is rewritten as "0" in the texts passed in and checked as zero: column 1 fails
// with 0 ≠ 40.
void Table12Test::emptyCellsBecomeZero()
{
    Workplace place;
    CellTexts texts = page(with(soundTable(), {{1, ""}}));
    const Finding finding = checkTable(ordinal(), texts);
    QCOMPARE(finding.message, QString("Сумма по первой колонке неверна."));
    QCOMPARE(texts.value(name(1)), QString("0"));
}

// An unknown name is refused even though the label holds a code, so the label's code does not make
// up for the pick.
void Table12Test::unknownBreedNameIsRefused()
{
    Workplace place;
    CellTexts texts = page(soundTable(), "Неизвестная", "2");
    const Finding finding = checkTable(ordinal(), texts);
    QCOMPARE(finding.messages(), QStringList{kNoBreed});
    QCOMPARE(finding.cell, kList);
}

void Table12Test::savedRowHasFlagsAndCodes()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    // Row 5 has heads but none present: its flag stays 0.
    Cells cells = with(soundTable(), {{21, "5"}, {22, "0"}, {23, "0"}, {25, "0"}, {2, "26"}, {3, "18"}, {5, "4"}});
    SaveReport report = saveTable(testkey::demoKey(), ordinal(), page(cells), exists);
    QVERIFY(report.refusal.passed());
    QCOMPARE(report.notice, QString("Добавлена новая запись."));
    QVERIFY(exists);
    QSqlQuery row = dataMdl().run("SELECT T1201, T1207, T1213, T1219, T1225, T1231, T1232, T1203, T1228 FROM tabl12", {});
    QVERIFY(row.next());
    // Row flags T1201, T1207 … T1225 are 1 where the row has animals present. T1231 keeps type 11,
    // T1232 the Holstein code 2, T1203 present 26 and T1228 row 5's cows 0.
    const QList<int> expected{1, 1, 1, 1, 0, 11, 2, 26, 0};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(row.value(i).toInt(), expected.at(i));
    row.finish();

    // The second save picks black-pied with label "2". Present 27 = 18 + 5 + 4, bull calves 5 = 2
    // + 1 + 2 + 0 and row 4's 6 = 4 + 2 + 0 keep the page sound, and the stored code follows the
    // pick: 1.
    cells[2] = "27";
    cells[4] = "5";
    cells[19] = "2";
    cells[17] = "6";
    report = saveTable(testkey::demoKey(), ordinal(), page(cells, "Черно-пестрая", "2"), exists);
    QCOMPARE(report.notice, QString("Запись изменена."));
    QCOMPARE(testkey::rowCount("tabl12"), 1);
    QCOMPARE(dataMdl().scalar("SELECT T1232 FROM tabl12").toInt(), 1);
    QCOMPARE(dataMdl().scalar("SELECT T1203 FROM tabl12").toInt(), 27);
}

void Table12Test::typedNameIsLookedUpAsAPick()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    // The label still holds the code of an earlier key; the name typed is
    // looked up, letter case ignored.
    const SaveReport report = saveTable(testkey::demoKey(), ordinal(), page({}, "голштинская", "1"), exists);
    QVERIFY(report.refusal.passed());
    // The lower-case Holstein name stores code 2, the same as the exact name.
    QCOMPARE(dataMdl().scalar("SELECT T1232 FROM tabl12").toInt(), 2);
}

namespace {
const QString kClosingPassed = "НЕТ ошибок межтабличной увязки.Продолжайте ввод!";
const QString kClosingFailed = "ИСПРАВЬТЕ ОШИБКИ!";
const QString kLine1 = "Значение ячейки(8) Коровы\\50% из Табл.12 не должно быть меньше Суммы значений ячеек(1,6 и 11) из Табл.13.";
const QString kLine2 = "Значение ячейки(13) Коровы\\75% из Табл.12 не должно быть меньше Суммы значений ячеек(16,21 и 26) из Табл.13.";
const QString kLine3 = "Значение ячейки(18) Коровы\\87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(31,36 и 41) из Табл.13.";
const QString kLine4 = "Значение ячейки(23) Коровы\\более 87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(46,51 и 56) из Табл.13.";
} // namespace

void Table12Test::links_data()
{
    // Table 13 rows, by column; cows of table 12: 8, 6, 4, 2.
    QTest::addColumn<QVariantMap>("table13");
    QTest::addColumn<QStringList>("lines");
    // Each line compares the cows of one blood row of table 12 with a sum of three table 13 fields
    // of the same key; the closing line tells whether any failed.
    QTest::newRow("no table 13") << QVariantMap() << QStringList{kClosingPassed};
    // 3 + 3 + 2 = 8 equals the 8 cows at 50 % and passes; one more head, 9, fails.
    QTest::newRow("1: equal sum passes") << QVariantMap{{"T1302", 3}, {"T1307", 3}, {"T1312", 2}}
                                         << QStringList{kClosingPassed};
    QTest::newRow("1: one head more") << QVariantMap{{"T1302", 3}, {"T1307", 3}, {"T1312", 3}}
                                      << QStringList{kLine1, kClosingFailed};
    QTest::newRow("2") << QVariantMap{{"T1328", 7}} << QStringList{kLine2, kClosingFailed};
    QTest::newRow("3") << QVariantMap{{"T1339", 5}} << QStringList{kLine3, kClosingFailed};
    // T1366 at 100 adds no line, so it is in none of the four sums.
    QTest::newRow("4 and herd mates") << QVariantMap{{"T1350", 3}, {"T1366", 100}}
                                      << QStringList{kLine4, kClosingFailed};
    QTest::newRow("1 to 4") << QVariantMap{{"T1307", 9}, {"T1318", 7}, {"T1344", 5}, {"T1360", 3}}
                            << QStringList{kLine1, kLine2, kLine3, kLine4, kClosingFailed};
}

void Table12Test::links()
{
    QFETCH(QVariantMap, table13);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    // Table 13 is stored under the demo key only when the row gives fields. The row of 99 always
    // goes under another kh, and "no table 13" passing shows that key's row is not read.
    if (!table13.isEmpty())
        testkey::store("tabl13", table13);
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    testkey::store("tabl13", {{"T1302", 99}}, other);
    const Cells cows{{8, "8"}, {13, "6"}, {18, "4"}, {23, "2"}};
    QCOMPARE(linkCheckTable(ordinal(), page(cows)), lines);
}

namespace {

} // namespace

void Table12Test::exportWritesTheStoredRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    QVERIFY(saveTable(testkey::demoKey(), ordinal(), page(soundTable()), exists).written);
    exportTable(ordinal());
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QJsonObject cells = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл12"));
    // D2 holds the year, C3 the label's type code and F3 the improving breed code, all as numbers.
    QCOMPARE(cells.value("D2").toDouble(), 2025.0);
    // The improved breed's type and the improving breed as codes.
    QCOMPARE(cells.value("C3").toDouble(), 11.0);
    QCOMPARE(cells.value("F3").toDouble(), 2.0);
    const Cells sound = soundTable();
    // Table rows go to sheet rows 8 and 10 … 13, columns C … G; e.g. n = 6 → C10, n = 25 → G13.
    // Row 9 stays empty.
    const int sheetRows[5] = {8, 10, 11, 12, 13};
    for (int n = 1; n <= 25; ++n) {
        const QString at = QString(QChar('C' + (n - 1) % 5)) + QString::number(sheetRows[(n - 1) / 5]);
        const QJsonValue value = cells.value(at);
        QVERIFY2(value.isDouble(), qPrintable(at));
        QCOMPARE(value.toDouble(), sound.value(n).toDouble());
    }
    // The captions stay as the template has them.
    QCOMPARE(cells.value("A10").toString(), QStringLiteral("50%"));
    QVERIFY(cells.value("C9").isUndefined());
}

namespace {

// Five fields per row of the table: inseminated, present, cows, bull calves,
// heifers; the rows are all animals, 50 %, 75 %, 87,5 % and above.
using Rows = QMap<int, QList<int>>;

// Writes one tabl12 row: T1232 gets the improving code, and each given table row r fills fields
// 6(r − 1) + 2 onward, five in a row, e.g. row 2 → T1208 … T1212.
void storeTable12(const RecordKey &key, int improving, const Rows &rows)
{
    QMap<QString, QVariant> values{{"T1232", improving}};
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        for (int j = 0; j < 5; ++j)
            values.insert(QStringLiteral("T12%1").arg(6 * (it.key() - 1) + 2 + j, 2, 10, QChar('0')), it.value().at(j));
    storeRow("tabl12", key, values);
}

// District 1: farm 1 (black-pied, improved by the Holstein) and farm 2
// (black-pied of the Voronezh type, by the Simmental), both commercial.
// District 2: pedigree farm 1 (Holstein, no improving breed code) and
// farm 2 of category 11 (black-pied, by the Holstein).
void storeSummaryFixture()
{
    // Each farm stores row 1 plus one blood row with the same numbers, so its total and blood rows
    // agree: rows 2, 4, 2 and 5 for the four farms in turn.
    storeTable12(demoKey(1, 1, 31, 1, 1), 2, {{1, {10, 8, 5, 1, 2}}, {2, {10, 8, 5, 1, 2}}});
    storeTable12(demoKey(1, 2, 31, 1, 11), 3, {{1, {6, 4, 4, 0, 0}}, {4, {6, 4, 4, 0, 0}}});
    storeTable12(demoKey(2, 1, 21, 2, 2), 0, {{1, {3, 2, 2, 0, 0}}, {2, {3, 2, 2, 0, 0}}});
    storeTable12(demoKey(2, 2, 11, 1, 1), 2, {{1, {1, 1, 1, 0, 0}}, {5, {1, 1, 1, 0, 0}}});
}

// A block row as written: its label, then the farm count and the five sums
// (0 for an empty cell).
QString rowText(const MemorySheet &sheet, int row)
{
    QStringList parts{sheet.value(row, 4).toString()};
    for (int c = 5; c <= 10; ++c)
        parts << QString::number(sheet.value(row, c).toInt());
    return parts.join(u' ');
}

// One expected cell: column 4 compares the whole row text from rowText, any other column the
// cell's own text.
struct Expected {
    int row;
    int col;
    QString text;
};

void compareSheet(const MemorySheet &sheet, const QList<Expected> &expected)
{
    for (const Expected &e : expected) {
        const QString shown = e.col == 4 ? rowText(sheet, e.row) : sheet.value(e.row, e.col).toString();
        // Logs the position before the comparison, since the failure shows only the two texts.
        if (shown != e.text)
            qWarning() << "row" << e.row << "column" << e.col;
        QCOMPARE(shown, e.text);
    }
}

// Heading text written both in column 2 and in column 3 of the pedigree blocks.
const QString kDairy = QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ");

} // namespace

void Table12Test::summaryOfTheRegion()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    const SummaryChoice choice{36, std::nullopt, 2025, "Воронежская область", ""};
    const SummaryTableDef recipe = reportTable(ordinal()).summary();
    // Table 12 brings its own run function, called with the recipe itself.
    QVERIFY(recipe.run);
    // The total, 4 improving-breed blocks of the breeds and types, the
    // pedigree total and its breed, then 1 + 3 in the categories; the two
    // category blocks are not counted.
    QCOMPARE(recipe.run(recipe, choice, sheet), 11);
    QCOMPARE(sheet.value(4, 5).toInt(), 2025);
    QCOMPARE(sheet.value(2, 10).toString(), QStringLiteral("Лист1"));
    QCOMPARE(sheet.value(10, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' '));

    // Total: inseminated 10 + 6 + 3 + 1 = 20, present 8 + 4 + 2 + 1 = 15, cows 5 + 4 + 2 + 1 = 12;
    // the 50 % row takes farms 1 and 3, 10 + 3 = 13 inseminated.
    compareSheet(sheet, {
        // Farm 1 of district 1 and farm 1 of district 2 are two farms.
        {14, 4, "Всего 4 20 15 12 1 2"},
        {15, 4, "50% 2 13 10 7 1 2"},
        // No animals at 75 %: the row is left out.
        {16, 4, "87,5% 1 6 4 4 0 0"},
        {17, 4, "Более 87,5% 1 1 1 1 0 0"},
        {19, 2, "Черно-пестрая"},
        {20, 3, "Голштинская"},
        {21, 4, "Всего 2 11 9 6 1 2"},
        {22, 4, "50% 1 10 8 5 1 2"},
        {23, 4, "Более 87,5% 1 1 1 1 0 0"},
        {25, 2, "Черно-пестрая"},
        {26, 3, "Симментальская"},
        {27, 4, "Всего 1 6 4 4 0 0"},
        {28, 4, "87,5% 1 6 4 4 0 0"},
        {30, 2, "      Воронежский тип"},
        {31, 3, "Симментальская"},
        {32, 4, "Всего 1 6 4 4 0 0"},
        {33, 4, "87,5% 1 6 4 4 0 0"},
        // No improving breed code: an empty heading, the run goes on.
        {35, 2, "Голштинская"},
        {36, 3, ""},
        {37, 4, "Всего 1 3 2 2 0 0"},
        {38, 4, "50% 1 3 2 2 0 0"},
        {39, 2, "ПЛЕМЕННЫЕ ХОЗЯЙСТВА"},
        {40, 2, kDairy},
        {41, 3, kDairy},
        {42, 4, "Всего 1 3 2 2 0 0"},
        {45, 2, "Голштинская"},
        {47, 4, "Всего 1 3 2 2 0 0"},
        {50, 2, "ПЛЕМЕННЫЕ ЗАВОДЫ"},
        {51, 2, kDairy},
        {52, 3, kDairy},
        {53, 4, "Всего 1 3 2 2 0 0"},
        {56, 2, "Голштинская"},
        {58, 4, "Всего 1 3 2 2 0 0"},
        {61, 2, "ТОВАРНЫЕ ХОЗЯЙСТВА"},
        {64, 4, "Всего 2 16 12 9 1 2"},
        {65, 4, "50% 1 10 8 5 1 2"},
        {66, 4, "87,5% 1 6 4 4 0 0"},
        // Row 67 leaves 6 rows on the page of 73: the block of two rows
        // starts a new page.
        {75, 10, "Лист2"},
        {83, 2, "Черно-пестрая"},
        {84, 3, "Голштинская"},
        {85, 4, "Всего 1 10 8 5 1 2"},
        {86, 4, "50% 1 10 8 5 1 2"},
        {89, 3, "Симментальская"},
        {93, 2, "      Воронежский тип"},
        {96, 4, "87,5% 1 6 4 4 0 0"},
    });
    // One page break only, with the header copied at row 74.
    QCOMPARE(sheet.headerCopiesAt, QList<int>{74});
    QVERIFY(!sheet.value(67, 2).isValid() && !sheet.value(68, 5).isValid());
    QVERIFY(!sheet.value(97, 4).isValid());
    // Labels are texts, values numbers, all in the small font.
    QCOMPARE(sheet.value(15, 4).typeId(), QMetaType::QString);
    // Sums are written as 64-bit integers and labels as strings.
    QCOMPARE(sheet.value(14, 6).typeId(), QMetaType::LongLong);
    QVERIFY(sheet.isSmall(14, 10) && sheet.isSmall(19, 2));
    // Zeros are not written: 87,5 % holds no bull calves and the cell stays empty, although
    // rowText shows 0.
    QVERIFY(!sheet.value(16, 9).isValid());
}

void Table12Test::summaryOfOneDistrict()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    // District 1 only, so the two commercial farms of that district.
    const SummaryChoice choice{36, 1, 2025, "Воронежская область", "Аннинский"};
    const SummaryTableDef recipe = reportTable(ordinal()).summary();
    // No farm level: the total, three improving-breed blocks, then the
    // category (not counted) and its three.
    QCOMPARE(recipe.run(recipe, choice, sheet), 7);
    // The district name follows the padded region name.
    QCOMPARE(sheet.value(10, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' ') + "Аннинский");
    // Total of 2 farms: 10 + 6 = 16 inseminated, 8 + 4 = 12 present, 5 + 4 = 9 cows.
    compareSheet(sheet, {
        {14, 4, "Всего 2 16 12 9 1 2"},
        {15, 4, "50% 1 10 8 5 1 2"},
        {16, 4, "87,5% 1 6 4 4 0 0"},
        {18, 2, "Черно-пестрая"},
        {19, 3, "Голштинская"},
        {20, 4, "Всего 1 10 8 5 1 2"},
        {21, 4, "50% 1 10 8 5 1 2"},
        {24, 3, "Симментальская"},
        {26, 4, "87,5% 1 6 4 4 0 0"},
        {28, 2, "      Воронежский тип"},
        {31, 4, "87,5% 1 6 4 4 0 0"},
        {33, 2, "ТОВАРНЫЕ ХОЗЯЙСТВА"},
        {36, 4, "Всего 2 16 12 9 1 2"},
        {40, 2, "Черно-пестрая"},
        {42, 4, "Всего 1 10 8 5 1 2"},
        {52, 4, "Всего 1 6 4 4 0 0"},
        {53, 4, "87,5% 1 6 4 4 0 0"},
    });
    QVERIFY(!sheet.value(54, 4).isValid());
    // The district's report fits one page: no header copy.
    QVERIFY(sheet.headerCopiesAt.isEmpty());
}

QTEST_GUILESS_MAIN(Table12Test)
#include "tst_table12.moc"
