/*
 * Tests table 12's sum rules, its saving and its link check against table 13, all through the
 * workplace's public calls. A helper builds a page's cell texts from a sparse map of typed-cell
 * numbers. It fills every gap with "0" and adds the breed list text and two label texts. Each test
 * hands such a page to checkTable, saveTable or linkCheckTable and compares the messages, focus
 * cell, stored columns or link lines. Every test opens a Workplace first, and the saving and link
 * tests also pick the demo key through testkey::choose before storing or saving rows.
 */
#include "keyfixture.h"
#include "platform/errors.h"
#include "workplace.h"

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
};

namespace {

const QString kList = "cbKodPorTbl12";
const QString kNoBreed = "Не заполнена Улучшающая порода!";

// Maps typed cell n to its column: five typed cells per row over six columns per row, starting at
// column 2. So n = 1 gives meTM1202, n = 6 gives meTM1208 and n = 25 gives meTM1230. Columns 01,
// 07, 13, 19 and 25 are never typed, and the save test reads them back as flags.
QString name(int n) { return QStringLiteral("meTM12%1").arg(6 * ((n - 1) / 5) + 2 + (n - 1) % 5, 2, 10, QChar('0')); }

// A sound page: 40 inseminated, 30 present (20 cows, 4 bull calves, 6
// heifers), spread over the four blood shares.
Cells soundTable()
{
    // Rows 2 to 5 split the first row by blood share, so each column of them sums to the first
    // row's cell (10 + 10 + 15 + 5 = 40). In every row the second cell equals the last three (30 =
    // 20 + 4 + 6, 12 = 8 + 2 + 2).
    return {{1, "40"},  {2, "30"},  {3, "20"}, {4, "4"},  {5, "6"},  //
            {6, "10"},  {7, "12"},  {8, "8"},  {9, "2"},  {10, "2"}, //
            {11, "10"}, {12, "9"},  {13, "6"}, {14, "1"}, {15, "2"}, //
            {16, "15"}, {17, "5"},  {18, "4"}, {19, "1"}, {20, "0"}, //
            {21, "5"},  {22, "4"},  {23, "2"}, {24, "0"}, {25, "2"}};
}

// Returns a copy of cells with each entry of changes laid over it, so a case lists only the cells
// it alters and the sound table passed in stays as it was.
Cells with(Cells cells, const Cells &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        cells[it.key()] = it.value();
    return cells;
}

// Cells absent from the map get "0". The second label stands for the breed code and is blank by
// default; tests put a stale code in it to show the stored code comes from the breed name.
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

// Looks the table up by its label on each call, so the tests do not depend on where table 12 sits
// among the tables.
int ordinal() { return tableByLabel("12").ordinal; }

} // namespace

void Table12Test::zerosWithABreedPass()
{
    Workplace place;
    // An all-zero page satisfies every sum, so only the breed matters. The page is kept in a
    // variable because checkTable rewrites the texts it is given, as emptyCellsBecomeZero shows.
    CellTexts texts = page({});
    QVERIFY(checkTable(ordinal(), texts).passed());
    QVERIFY(checkTable(ordinal(), (texts = page(soundTable()))).passed());
}

void Table12Test::rulesAllRun_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("breed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    const Cells sound = soundTable();
    // Rule numbers in the row names follow the checks: 1 is the breed, 2 to 6 are the five column
    // sums and 7 to 11 are the five row sums. In each failing case the expected focus is the cell
    // of the last rule that fails.
    QTest::newRow("1: no improving breed") << Cells{} << QString() << QStringList{kNoBreed} << kList;
    QTest::newRow("2: first column") << with(sound, {{21, "6"}}) << "Голштинская"
                                     << QStringList{"Сумма по первой колонке неверна."} << name(1);
    QTest::newRow("2: equal sum passes") << with(sound, {{1, "41"}, {21, "6"}}) << "Голштинская" << QStringList{}
                                         << QString();
    // Raising cell 3 to 21 along with cell 2 keeps the first row true (31 = 21 + 4 + 6), so only
    // the second and third column sums fail, and focus lands on cell 3.
    QTest::newRow("3: second column") << with(sound, {{2, "31"}, {3, "21"}}) << "Голштинская"
                                      << QStringList{"Сумма по второй колонке неверна.", "Сумма по третьей колонке неверна."}
                                      << name(3);
    QTest::newRow("5: fourth column") << with(sound, {{4, "5"}, {3, "19"}}) << "Голштинская"
                                      << QStringList{"Сумма по третьей колонке неверна.", "Сумма по четвертой колонке неверна."}
                                      << name(4);
    QTest::newRow("6: fifth column") << with(sound, {{25, "1"}, {24, "1"}}) << "Голштинская"
                                     << QStringList{"Сумма по четвертой колонке неверна.", "Сумма по пятой колонке неверна."}
                                     << name(5);
    // Cell 8 = 9 breaks the third column (21 against 20) and the second row (12 against 9 + 2 + 2
    // = 13). The row rule runs later, so focus moves to that row's second cell, cell 7.
    QTest::newRow("4 and 8: cell 8 one more") << with(sound, {{8, "9"}}) << "Голштинская"
                                              << QStringList{"Сумма по третьей колонке неверна.",
                                                             "Сумма по второй строке неверна."}
                                              << name(7);
    // Cell 5 = 7 breaks the first row (30 against 20 + 4 + 7). Cell 25 = 3 keeps the fifth column
    // at 2 + 2 + 0 + 3 = 7, and cell 22 = 5 keeps the fifth row at 2 + 0 + 3. That leaves the
    // second column (12 + 9 + 5 + 5 = 31) as the only other failure.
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
    // Every failure is listed, breed first, then columns, then rows, rather than stopping at the
    // first one found.
    QTest::newRow("1 to 11 all shown") << with(sound, {{1, "41"}, {8, "9"}}) << QString()
                                       << QStringList{kNoBreed, "Сумма по первой колонке неверна.",
                                                      "Сумма по третьей колонке неверна.",
                                                      "Сумма по второй строке неверна."}
                                       << name(7);
}

void Table12Test::rulesAllRun()
{
    QFETCH(Cells, cells);
    QFETCH(QString, breed);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    Workplace place;
    CellTexts texts = page(cells, breed);
    // messages() is compared as a whole list, so each case fixes both which rules fail and the
    // order of their messages.
    const Finding finding = checkTable(ordinal(), texts);
    QCOMPARE(finding.messages(), messages);
    QCOMPARE(finding.cell, focus);
}

void Table12Test::emptyCellsBecomeZero()
{
    Workplace place;
    // Cell 1 left blank counts as 0 against the 40 below it, so the first column fails; the check
    // also writes "0" back into the page.
    CellTexts texts = page(with(soundTable(), {{1, ""}}));
    const Finding finding = checkTable(ordinal(), texts);
    QCOMPARE(finding.message, QString("Сумма по первой колонке неверна."));
    QCOMPARE(texts.value(name(1)), QString("0"));
}

void Table12Test::unknownBreedNameIsRefused()
{
    Workplace place;
    // The label holds the code "2", yet a name missing from the breed list still fails rule 1, so
    // a code in the label does not stand in for the name.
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
    // The changed cells keep every sum true. The second column falls to 12 + 9 + 5 + 0 = 26, the
    // third to 8 + 6 + 4 + 0 = 18 and the fifth to 4, and the first row holds at 26 = 18 + 4 + 4.
    SaveReport report = saveTable(testkey::demoKey(), ordinal(), page(cells), exists);
    QVERIFY(report.refusal.passed());
    QCOMPARE(report.notice, QString("Добавлена новая запись."));
    QVERIFY(exists);
    QSqlQuery row = dataMdl().run("SELECT T1201, T1207, T1213, T1219, T1225, T1231, T1232, T1203, T1228 FROM tabl12", {});
    QVERIFY(row.next());
    // The expected values, in the order selected, are: the flags of rows 1 to 5, the first label's
    // 11, the code 2 found for the default breed, cell 2 in T1203 and cell 23 in T1228.
    const QList<int> expected{1, 1, 1, 1, 0, 11, 2, 26, 0};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(row.value(i).toInt(), expected.at(i));
    row.finish();

    // A second save under the same key with balancing changes. Cells 2 and 17 add one to the
    // second column (27 = 12 + 9 + 6 + 0), cells 4 and 19 add one to the fourth (5 = 2 + 1 + 2 +
    // 0), and rows 1 and 4 still sum.
    cells[2] = "27";
    cells[4] = "5";
    cells[19] = "2";
    cells[17] = "6";
    // The label passed holds code 2, but the other breed name decides what is stored, here code 1.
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
    // With no table-13 row every sum on that side is zero, and the check passes with only the
    // closing line.
    QTest::newRow("no table 13") << QVariantMap() << QStringList{kClosingPassed};
    QTest::newRow("1: equal sum passes") << QVariantMap{{"T1302", 3}, {"T1307", 3}, {"T1312", 2}}
                                         << QStringList{kClosingPassed};
    // 3 + 3 + 3 = 9 exceeds the 8 cows of cell 8. In the case above, 3 + 3 + 2 = 8 passes, so
    // equality is allowed.
    QTest::newRow("1: one head more") << QVariantMap{{"T1302", 3}, {"T1307", 3}, {"T1312", 3}}
                                      << QStringList{kLine1, kClosingFailed};
    QTest::newRow("2") << QVariantMap{{"T1328", 7}} << QStringList{kLine2, kClosingFailed};
    QTest::newRow("3") << QVariantMap{{"T1339", 5}} << QStringList{kLine3, kClosingFailed};
    // T1366 lies in table 13's fifth group, which no link line compares, so its 100 heads add no
    // line.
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
    if (!table13.isEmpty())
        testkey::store("tabl13", table13);
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    testkey::store("tabl13", {{"T1302", 99}}, other);
    const Cells cows{{8, "8"}, {13, "6"}, {18, "4"}, {23, "2"}};
    // The link check reads table 12's cows from this unsaved page, since no table-12 row is stored
    // here.
    QCOMPARE(linkCheckTable(ordinal(), page(cows)), lines);
}

QTEST_GUILESS_MAIN(Table12Test)
#include "tst_table12.moc"
