/*
 * Qt Test cases for report table 9, which is stored as tabl7 with T7 columns. They cover its
 * ordered validation rules, the live-mass check on leaving cell 13, saving and presence flags,
 * cross-table links with tables 1, 2 and 14, entry tab order, spreadsheet export and the summary
 * report. Every page is built by page() from numbered cells, so an absent cell reads as "0". Each
 * test that stores rows first constructs a Workplace and usually calls testkey::choose before
 * saving, storing or checking. The summary tests compare sheet rows against totals worked out
 * independently from one shared fixture.
 */
#include "datarows.h"
#include "entry/formtable.h"
#include "entry/show.h"
#include "export/export.h"
#include "keyfixture.h"
#include "sheetreader.h"
#include "summary/summaryengine.h"
#include "summary/summaryworkbook.h"
#include "workbook/templatefile.h"
#include "workplace.h"

#include <cmath>
#include <functional>
#include <QJsonObject>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

// Each private slot is one Qt Test case. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class Table7Test : public QObject {
    Q_OBJECT
private slots:
    void rulesInOrder_data();
    void rulesInOrder();
    void leavingTheLiveMass_data();
    void leavingTheLiveMass();
    void savesThePresenceOfEachGroup_data();
    void savesThePresenceOfEachGroup();
    void decimalsLoadWithOnePlace();
    void linksAgreeingWithStoredTables();
    void linkMismatchesLineByLine_data();
    void linkMismatchesLineByLine();
    void missingTablesCountAsZero();
    void tabOrderRunsRowByRow();
    void exportSkipsThePresenceFlagsAndTheEmptyRows();
    void summaryOfTheRegion();
    void summaryOfOneDistrictEndsWithItsFarms();
    void summaryPageBreak_data();
    void summaryPageBreak();
    void summaryWorkbookReadsBack();
};

namespace {

// The report table is looked up by this ordinal, yet its rows live in tabl7.
// setCurrentIndex(kOrdinal - 1) shows that the entry pages are indexed from zero.
constexpr int kOrdinal = 9;

// 100 cows: 80 inseminated (60 artificially, 40 by improvers), 20 left, 5 of
// them over 3 months; 50 heifers: 30 inseminated (20 artificially, 10 by
// improvers) at 360 kg, 20 left, 15 + 5 of them older.
Cells soundTable()
{
    // Values are keyed by cell number, with decimals written with a comma. Cell 8 is absent and
    // becomes "0" in page(). The sums hold: 100 = 80 + 20 for cows, 50 = 30 + 20 for heifers, and
    // 30 = 10 + 15 + 5 across cells 16 to 18.
    return {{1, "100"}, {2, "80"},  {3, "60"},  {4, "40"},  {5, "20"},  {6, "5"},   {7, "1,6"},
            {9, "50"},  {10, "30"}, {11, "20"}, {12, "10"}, {13, "360"}, {14, "20"}, {15, "1,8"},
            {16, "10"}, {17, "15"}, {18, "5"},  {19, "15"}, {20, "5"}};
}

// Walks every cell spec of the table and keys the text by cell name. A spec whose number is
// missing from the map gets "0", so Cells{} yields an all-zero page, and numbers with no spec are
// dropped.
CellTexts page(const Cells &cells)
{
    // Starts empty so that only the table's own cell names end up in the page.
    CellTexts texts;
    // Iterates the specs rather than the input map, so the page always has one entry per cell
    // spec.
    for (const CellSpec &cell : reportTable(kOrdinal).cells)
        texts.insert(cell.name, cells.value(cell.number, "0"));
    // Returned as name-keyed texts, which is the form checkTable, leave and saveTable all take.
    return texts;
}

// This line and the two below are the expected mismatch lines, one per compared pair: table 1
// against cell 1, cell 1 against table 2, and table 14 against cell 1.
const QString kLineA = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(1) "
                       "Коровы\\Всего в стаде из Табл.7.";
// The mismatch line for table 7 cell 1 compared against table 2.
const QString kLineB = "Значение ячейки(1) Коровы\\Всего в стаде из Табл.7 не равно Значению ячейки(1) "
                       "Количество коров из Табл.2.";
// The mismatch line for table 14 compared against table 7 cell 1.
const QString kLineC = "Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) "
                       "Коровы\\Всего в стаде из Табл.7.";

// Stores linked rows that agree with the sound table's 100 cows: T131 = 100, T201 = 100, and two
// table 14 rows of 70 + 30. Since 70 alone would not match, the pass case shows that table 14 rows
// are summed. The extra T131 = 1 row under another farm would make 101 if counted, so the pass
// case also shows that only the chosen key's rows count.
void storeLinkedTables(const QVariantMap &changes = {})
{
    // Converts the int fallback into a QVariant so that a changed column replaces only its own
    // default.
    auto value = [&](const QString &column, int fallback) { return changes.value(column, fallback); };
    // Table 1 carries the value behind the first mismatch line.
    testkey::store("tabl1", {{"T131", value("T131", 100)}});
    // Table 2 carries the value behind the second mismatch line.
    testkey::store("tabl2", {{"T201", value("T201", 100)}});
    // The first table 14 row holds 70 of the 100. A change of T144 applies only to this row.
    testkey::store("tabl14", {{"T141", "Линия А"}, {"T144", value("T144", 70)}});
    // The second table 14 row holds a fixed 30, which together with the first makes 100.
    testkey::store("tabl14", {{"T141", "Линия Б"}, {"T144", 30}});
    // Builds a second key that differs from the demo key only by farm.
    RecordKey other = testkey::demoKey();
    // Changing kh alone keeps everything else of the key equal.
    other.kh = "2";
    // This row must be ignored for the pass case to hold.
    testkey::store("tabl1", {{"T131", 1}}, other);
}

} // namespace

// Each row pairs a page with the first expected message and the name of the cell that gets focus.
// An empty message and focus mean the page passes.
void Table7Test::rulesInOrder_data()
{
    // The page to check, given as numbered cells.
    QTest::addColumn<Cells>("cells");
    // The expected message, empty when the page passes.
    QTest::addColumn<QString>("message");
    // The expected focus cell name, empty when the page passes.
    QTest::addColumn<QString>("focus");
    // The text shared by rules 1 and 7.
    const QString artificial = "Общее количество не может быть меньше значения ячейки    в т.ч. искусственно.";
    // The text shared by rules 2 and 8.
    const QString improvers = "Общее количество не может быть меньше значения ячейки   быками-улучшателями.";
    // The text reported by rule 11.
    const QString mass = "Неправильная живая масса. Должно быть от 200 до 700.";
    // The sound table passes every rule.
    QTest::newRow("sound") << soundTable() << QString() << QString();
    // With every cell "0", every sum and bound holds.
    QTest::newRow("all zero") << Cells{} << QString() << QString();
    // Cell 3 is 81, which exceeds the 80 inseminated cows in cell 2.
    QTest::newRow("1: cows artificially above inseminated") << with(soundTable(), {{3, "81"}}) << artificial << "meTM702";
    // Cell 4 is 81, which exceeds cell 2's 80.
    QTest::newRow("2: cows by improvers above inseminated") << with(soundTable(), {{4, "81"}}) << improvers << "meTM702";
    // Cell 1 = 1 also breaks the cows sum (1 ≠ 80 + 20), yet rule 1's message wins. Rules are
    // checked in order and only the first failure is reported.
    QTest::newRow("1 before 4") << with(soundTable(), {{3, "81"}, {1, "1"}}) << artificial << "meTM702";
    // 90 = 80 + 10 keeps the cows sum intact, while cell 6 = 11 exceeds cell 5 = 10.
    QTest::newRow("3: cows over 3 months above left")
        << with(soundTable(), {{1, "90"}, {5, "10"}, {6, "11"}})
        << "Общее количество не может быть меньше значения ячейки   из них более 3-х месяцев после отела."
        << "meTM705";
    // 80 + 19 = 99, which falls one short of cell 1's 100.
    QTest::newRow("4: cows one short") << with(soundTable(), {{5, "19"}, {6, "0"}})
                                      << "Должно быть равно сумме 2-ой и 5-ой ячеек для коров." << "meTM701";
    // 51 ≠ 30 + 20.
    QTest::newRow("5: heifers one over") << with(soundTable(), {{9, "51"}})
                                        << "Должно быть равно сумме 2-ой и 6-ой ячеек для телок." << "meTM709";
    // Cells 19 + 20 give 15 + 5 = 20, exactly cell 14, which is still accepted.
    QTest::newRow("6: older left at its bound") << with(soundTable(), {{19, "15"}, {20, "5"}}) << QString() << QString();
    // 16 + 5 = 21 exceeds cell 14's 20.
    QTest::newRow("6: older left one over") << with(soundTable(), {{19, "16"}, {20, "5"}})
                                           << "Не может быть меньше суммы 2,11,12 ячеек для телок." << "meTM709";
    // Cell 11 is 31, which exceeds cell 10's 30.
    QTest::newRow("7: heifers artificially above inseminated")
        << with(soundTable(), {{11, "31"}}) << artificial << "meTM710";
    // Cell 12 is 31, which exceeds cell 10's 30.
    QTest::newRow("8: heifers by improvers above inseminated")
        << with(soundTable(), {{12, "31"}}) << improvers << "meTM710";
    // 10 + 15 + 4 = 29, which falls one short of cell 10's 30.
    QTest::newRow("9: ages one short") << with(soundTable(), {{18, "4"}})
                                      << "Должно быть равно сумме 8,9,10 ячеек для телок." << "meTM710";
    // Rule 10 (cells 19 + 20 within cell 14) follows from rules 5 and 6, so
    // no page reaches it failing.
    QTest::newRow("11: heifers without a live mass") << Cells{{9, "1"}, {14, "1"}} << mass << "meTM713";
    // The check only needs some mass when heifers exist. The 200 to 700 range is applied by the
    // leave handler instead (see leavingTheLiveMass), so 150 passes here.
    QTest::newRow("11: 150 kg passes here") << Cells{{9, "1"}, {14, "1"}, {13, "150"}} << QString() << QString();
    // Every heifer cell is zero, including the mass in cell 13, so no mass is required.
    QTest::newRow("11: no heifers, no mass needed") << with(soundTable(), {{9, "0"}, {10, "0"}, {11, "0"}, {12, "0"},
                                                        {14, "0"}, {16, "0"}, {17, "0"}, {18, "0"}, {19, "0"},
                                                        {20, "0"}, {13, "0"}})
                                                << QString() << QString();
    // Non-numeric text in cells 7 and 15 still passes, so no rule parses those cells.
    QTest::newRow("inseminations are not read") << with(soundTable(), {{7, "x"}, {15, "y"}}) << QString() << QString();
}

// checkTable returns a single Finding. In every row no further messages follow the first one.
void Table7Test::rulesInOrder()
{
    // Fetches the page for this row.
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Fills the cells left out of the row with "0".
    CellTexts texts = page(cells);
    const Finding finding = checkTable(kOrdinal, texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, focus);
    // Only one message is ever expected per page.
    QVERIFY(finding.moreMessages.isEmpty());
}

// Each row gives the heifer count, the mass typed into cell 13, the expected message and the
// replacement for cell 13 (empty when nothing is replaced). The bounds 200 and 700 are inclusive.
void Table7Test::leavingTheLiveMass_data()
{
    // The text of cell 9, the heifer count.
    QTest::addColumn<QString>("heifers");
    // The text of cell 13, the live mass.
    QTest::addColumn<QString>("mass");
    // The expected message, empty when leaving passes.
    QTest::addColumn<QString>("message");
    // The expected replacement for cell 13, empty when none.
    QTest::addColumn<QString>("massAfter");
    const QString wrong = "Неправильная живая масса. Должно быть от 200 до 700.";
    // Without heifers, an out-of-range mass is silently replaced by "0".
    QTest::newRow("no heifers: 950 becomes 0") << "0" << "950" << QString() << "0";
    // With heifers, the same 950 is rejected.
    QTest::newRow("12 heifers: 950") << "12" << "950" << wrong << QString();
    // The lower bound itself is accepted.
    QTest::newRow("12 heifers: 200") << "12" << "200" << QString() << QString();
    // The upper bound itself is accepted.
    QTest::newRow("12 heifers: 700") << "12" << "700" << QString() << QString();
    // One below the lower bound is rejected.
    QTest::newRow("12 heifers: 199") << "12" << "199" << wrong << QString();
    // One above the upper bound is rejected.
    QTest::newRow("12 heifers: 701") << "12" << "701" << wrong << QString();
}

// Runs the leave handler on a two-cell page and checks both its message and its changes.
void Table7Test::leavingTheLiveMass()
{
    // Fetches the heifer count for this row.
    QFETCH(QString, heifers);
    QFETCH(QString, mass);
    QFETCH(QString, message);
    QFETCH(QString, massAfter);
    // The table is passed to its own leave handler as the first argument.
    const ReportTable &table = reportTable(kOrdinal);
    // Leaves cell 13, with only cells 9 and 13 set and the rest at "0".
    const LeaveFinding finding = table.leave(table, 13, page({{9, heifers}, {13, mass}}));
    QCOMPARE(finding.message, message);
    // Changes are keyed by cell name. meTM713 is cell 13's name.
    QCOMPARE(finding.changes.value("meTM713"), massAfter);
    // Exactly one change is made when a replacement is expected, and none otherwise.
    QCOMPARE(finding.changes.size(), massAfter.isEmpty() ? 0 : 1);
    // Leaving cell 9 with the same 950 passes, so the range check is tied to cell 13.
    QVERIFY(table.leave(table, 9, page({{9, "0"}, {13, "950"}})).passed());
}

// Each row gives a page and the expected T708 (cows) and T721 (heifers) presence flags after
// saving.
void Table7Test::savesThePresenceOfEachGroup_data()
{
    // The page to save.
    QTest::addColumn<Cells>("cells");
    // The expected cows flag.
    QTest::addColumn<int>("cows");
    // The expected heifers flag.
    QTest::addColumn<int>("heifers");
    // The sound table has both groups.
    QTest::newRow("both") << soundTable() << 1 << 1;
    // 10 = 10 + 0 satisfies the cows sum, and no heifer cell is set.
    QTest::newRow("cows only") << Cells{{1, "10"}, {2, "10"}} << 1 << 0;
    // Heifers 10 = 10 + 0, cells 16 to 18 sum to 10, and 300 kg is in range.
    QTest::newRow("heifers only") << Cells{{9, "10"}, {10, "10"}, {16, "10"}, {13, "300"}} << 0 << 1;
    // The empty page has neither group.
    QTest::newRow("none") << Cells{} << 0 << 0;
}

// Saves twice under the same key and inspects the one stored row.
void Table7Test::savesThePresenceOfEachGroup()
{
    // Fetches the page for this row.
    QFETCH(Cells, cells);
    QFETCH(int, cows);
    QFETCH(int, heifers);
    // The Workplace must exist before anything is stored.
    Workplace place;
    // Chooses the key that saveTable and the link check work under.
    testkey::choose();
    // Passed by reference to saveTable and not inspected afterwards.
    bool exists = false;
    // First a row with both groups, then the case as a change of it.
    SaveReport report = saveTable(testkey::demoKey(), kOrdinal, page(soundTable()), exists);
    // The first save under the key inserts a row.
    QCOMPARE(report.notice, QStringLiteral("Добавлена новая запись."));
    // The second save under the same key updates the row instead of inserting.
    report = saveTable(testkey::demoKey(), kOrdinal, page(cells), exists);
    // The notice reports a change of the existing row.
    QCOMPARE(report.notice, QStringLiteral("Запись изменена."));
    // A save also runs the cross-table link check and reports its lines.
    QVERIFY(!report.linkLines.isEmpty()); // the cross-table check ran
    // After two saves under one key, tabl7 still holds one row.
    QCOMPARE(testkey::rowCount("tabl7"), 1);
    // Result indexes 0 to 5 follow the column list: 1 is T707, 2 is T708 and 5 is T721.
    QSqlQuery row = dataMdl().run("SELECT T701, T707, T708, T709, T715, T721 FROM tabl7");
    // The single stored row must be readable.
    QVERIFY(row.next());
    // An absent cell 1 is compared as 0.
    QCOMPARE(row.value(0).toInt(), cells.value(1, "0").toInt());
    // Index 2 is the T708 cows flag.
    QCOMPARE(row.value(2).toInt(), cows);
    // Index 5 is the T721 heifers flag.
    QCOMPARE(row.value(5).toInt(), heifers);
    // Only the sound table sets cell 7, and its "1,6" is stored as the double 1.6.
    QCOMPARE(row.value(1).toDouble(), cells.contains(7) ? 1.6 : 0.0);
}

// Stored doubles for cell 7 load with one decimal and a comma, so 2 becomes "2,0".
void Table7Test::decimalsLoadWithOnePlace()
{
    // Looks up cell 7's spec by number.
    const CellSpec &inseminations = *reportTable(kOrdinal).cellNumber(7);
    // 1.6 keeps its one decimal with a comma.
    QCOMPARE(storedValueText(inseminations, 1.6), QStringLiteral("1,6"));
    // An integer gets a trailing ",0".
    QCOMPARE(storedValueText(inseminations, 2), QStringLiteral("2,0"));
}

// When every linked table agrees, the check returns the single "no errors" line.
void Table7Test::linksAgreeingWithStoredTables()
{
    // The Workplace must exist before anything is stored.
    Workplace place;
    // The link check reads rows under the chosen key.
    testkey::choose();
    // Stores the defaults, all of which agree with 100 cows.
    storeLinkedTables();
    QCOMPARE(linkCheckTable(testkey::demoKey(), kOrdinal, page(soundTable())),
             QStringList{"НЕТ ошибок межтабличной увязки.Продолжайте ввод!"});
}

// Each row moves one stored value by one, so exactly one comparison fails, followed by the closing
// line.
void Table7Test::linkMismatchesLineByLine_data()
{
    // Overrides for single stored columns.
    QTest::addColumn<QVariantMap>("changes");
    // The expected lines of the link check.
    QTest::addColumn<QStringList>("lines");
    // 99 in table 1 against 100 in cell 1.
    QTest::newRow("a: table 1 cows") << QVariantMap{{"T131", 99}} << QStringList{kLineA, "ИСПРАВЬТЕ ОШИБКИ!"};
    // 101 in table 2 against 100 in cell 1.
    QTest::newRow("b: table 2 cows") << QVariantMap{{"T201", 101}} << QStringList{kLineB, "ИСПРАВЬТЕ ОШИБКИ!"};
    // 69 + 30 = 99 in table 14 against 100 in cell 1.
    QTest::newRow("c: table 14 cows") << QVariantMap{{"T144", 69}} << QStringList{kLineC, "ИСПРАВЬТЕ ОШИБКИ!"};
}

// Stores the changed tables and compares every line of the link check.
void Table7Test::linkMismatchesLineByLine()
{
    // Fetches the overrides for this row.
    QFETCH(QVariantMap, changes);
    QFETCH(QStringList, lines);
    // The Workplace must exist before anything is stored.
    Workplace place;
    testkey::choose();
    // Only the overridden column differs from the defaults.
    storeLinkedTables(changes);
    QCOMPARE(linkCheckTable(testkey::demoKey(), kOrdinal, page(soundTable())), lines);
}

// With nothing stored, the linked values count as zero. The sound page's 100 fails all three pairs
// in order, while an all-zero page matches and passes.
void Table7Test::missingTablesCountAsZero()
{
    // No linked tables are stored in this test.
    Workplace place;
    testkey::choose();
    QCOMPARE(linkCheckTable(testkey::demoKey(), kOrdinal, page(soundTable())),
             (QStringList{kLineA, kLineB, kLineC, "ИСПРАВЬТЕ ОШИБКИ!"}));
    // Zero in every cell agrees with the absent tables.
    QCOMPARE(linkCheckTable(testkey::demoKey(), kOrdinal, page({})),
             QStringList{"НЕТ ошибок межтабличной увязки.Продолжайте ввод!"});
}

// Opens the entry window on this table's page and follows the focus chain from meTM701. The cows
// and heifers columns must interleave row by row.
void Table7Test::tabOrderRunsRowByRow()
{
    // The Workplace must exist before the entry window is created.
    Workplace place;
    // Chooses the names the entry window opens with.
    chooseDemoNames(QStringLiteral("Бобровский"), QStringLiteral("ЗАО Колос"), QStringLiteral("Товарные хозяйства"),
                    QStringLiteral("Голштинская"), QStringLiteral("Красно-пестрая голштинская"));
    // Owned here, so the window is destroyed when the test ends.
    std::unique_ptr<TFormTable> form(createEntryWindow(nullptr));
    QVERIFY(form);
    form->show();
    // Page indexes start at zero.
    form->pageControl()->setCurrentIndex(kOrdinal - 1);
    // Starts the walk at cell 1's line edit.
    QWidget *cell = form->findChild<QLineEdit *>("meTM701");
    QStringList order;
    // Stops after 19 cells, or earlier if the chain ends.
    for (int i = 0; i < 19 && cell; ++i) {
        // mid(5) drops the "meTM7" prefix and keeps the two-digit cell number.
        order << cell->objectName().mid(5);
        // Moves to the next widget in the focus chain.
        cell = cell->nextInFocusChain();
        while (cell && !qobject_cast<QLineEdit *>(cell))
            cell = cell->nextInFocusChain();
    }
    // Cell 8 never appears among the 19 edits visited.
    QCOMPARE(order.join(' '), QStringLiteral("01 09 02 10 03 11 04 12 13 05 14 06 07 15 16 17 18 19 20"));
    // Only when this environment variable names a directory, pages 8 to 10 are saved as images
    // there. This does not affect the result.
    if (const QByteArray dir = qgetenv("STADEX_PAGE_SHOTS"); !dir.isEmpty())
        for (int ordinal : {8, 9, 10}) {
            // Switches to the page being captured.
            form->pageControl()->setCurrentIndex(ordinal - 1);
            // Each image is named after its page ordinal.
            form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/page%1.png").arg(ordinal));
        }
}

// Exports the saved sound table and reads the sheet back. Cows land in column F and heifers in
// column I, as numbers.
void Table7Test::exportSkipsThePresenceFlagsAndTheEmptyRows()
{
    // The Workplace must exist before anything is stored.
    Workplace place;
    // Saves under the chosen key.
    testkey::choose();
    bool exists = false;
    // The row must be written before export can read it.
    QVERIFY(saveTable(testkey::demoKey(), kOrdinal, page(soundTable()), exists).written);
    // Exports the saved table to the spreadsheet.
    exportTable(kOrdinal);
    // The export raised no dialog text.
    QCOMPARE(place.dialogs.texts(), QStringList());
    // Reads the sheet the export wrote.
    const QJsonObject cells = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл7"));
    // The export places 2025 in E2.
    QCOMPARE(cells.value("E2").toDouble(), 2025.0);
    // The expected cell addresses and values for the cows and heifers columns.
    const QList<std::pair<QString, double>> expected{
        {"F4", 100}, {"F5", 80}, {"F7", 60}, {"F8", 40}, {"F10", 20}, {"F11", 5}, {"F13", 1.6},
        {"I4", 50},  {"I5", 30}, {"I7", 20}, {"I8", 10}, {"I9", 360}, {"I10", 20}, {"I13", 1.8},
        {"I14", 10}, {"I15", 15}, {"I16", 5}, {"I17", 15}, {"I19", 5}};
    // Each expected cell must hold a number, not text.
    for (const auto &[at, value] : expected) {
        // Names the failing cell address.
        QVERIFY2(cells.value(at).isDouble(), qPrintable(at));
        // The number must equal the saved value.
        QCOMPARE(cells.value(at).toDouble(), value);
    }
    // None of these cells holds a number after export.
    for (const char *empty : {"F6", "I6", "F12", "I12", "I18", "F9", "F14", "F19", "I11"})
        QVERIFY2(!cells.value(empty).isDouble(), empty);
}

namespace {

// The summary fixture: records of table 7 by key, each with its cells.
struct Record {
    // The key the record is stored under. The summary filters read its krn, kh, kkh, kpor and ktip
    // fields.
    RecordKey key;
    // Column name to value. expectedBlock reads an absent column as 0.
    QMap<QString, double> cells;
};

// Farm 1 of district 1 with cows of two breeds; farm 2 of district 1 with
// heifers of the Voronezh type only; farm 1 of district 2, a pedigree farm
// with both; farm 3 of district 1 in category 22 with zeros only.
QList<Record> summaryFixture()
{
    // Following the fixture's description and the filters below, the demoKey arguments run
    // district, farm, category, breed, type. Records 1 and 4 share district 1, farm 1, so that
    // farm holds two breeds.
    return {
        {demoKey(1, 1, 31, 1, 1),
         {{"T701", 40}, {"T702", 30}, {"T703", 20}, {"T704", 10}, {"T705", 10}, {"T706", 4}, {"T707", 1.5}}},
        {demoKey(1, 2, 31, 1, 11),
         {{"T709", 15}, {"T710", 10}, {"T711", 8}, {"T712", 5}, {"T713", 354}, {"T714", 5}, {"T715", 1.8},
          {"T716", 6}, {"T717", 3}, {"T718", 1}, {"T719", 3}, {"T720", 2}}},
        {demoKey(2, 1, 21, 2, 2),
         {{"T701", 20}, {"T702", 10}, {"T703", 10}, {"T705", 10}, {"T707", 2.1}, {"T709", 40}, {"T710", 30},
          {"T711", 30}, {"T713", 360}, {"T714", 10}, {"T715", 1.2}, {"T716", 20}, {"T717", 10}, {"T719", 6},
          {"T720", 4}}},
        {demoKey(1, 1, 31, 2, 2), {{"T701", 10}, {"T702", 5}, {"T707", 1.0}}},
        {demoKey(1, 3, 22, 1, 1), {}},
    };
}

// Stores one tabl7 row per fixture record. The zeros-only record is stored with no values.
void storeSummaryFixture()
{
    // Visits every record of the fixture.
    for (const Record &r : summaryFixture()) {
        // Collects the record's cells as variants for storeRow.
        QMap<QString, QVariant> values;
        for (auto it = r.cells.cbegin(); it != r.cells.cend(); ++it)
            values.insert(it.key(), it.value());
        // Each record is stored under its own key.
        storeRow("tabl7", r.key, values);
    }
}

// Rounds half upward to the given number of decimals. For example 358.5 becomes floor(359.0 +
// 1e-9) = 359. The 1e-9 keeps a product landing a hair below .5 from rounding down.
double halfUp(double value, int decimals)
{
    // Scales by 10 to the power of decimals.
    const double scale = std::pow(10.0, decimals);
    // Adding 0.5 before the floor rounds halves up.
    return std::floor(value * scale + 0.5 + 1e-9) / scale;
}

// The cows and heifers rows (14 columns each, 0 for an empty cell) of the
// records that `in` selects, worked out from the fixture.
QList<QList<double>> expectedBlock(const std::function<bool(const RecordKey &)> &in)
{
    // Holds the column totals of the selected records.
    QMap<QString, double> sum;
    // Farms are keyed by district and farm, so a farm with cows under two breeds counts once.
    QSet<QString> cowFarms, heiferFarms;
    // Accumulators for the weighted averages.
    double w707 = 0, w713 = 0, w715 = 0;
    // Visits every fixture record.
    for (const Record &r : summaryFixture()) {
        // Skips records that the filter rejects.
        if (!in(r.key))
            continue;
        // Adds every column of the record to its total.
        for (auto it = r.cells.cbegin(); it != r.cells.cend(); ++it)
            sum[it.key()] += it.value();
        // Inseminations are weighted by inseminated cows (T702). Mass and heifer inseminations are
        // weighted by inseminated heifers (T710). For all records: (30 × 1.5 + 10 × 2.1 + 5 × 1.0)
        // / 45 = 1.577…, which gives 1.6.
        w707 += r.cells.value("T702") * r.cells.value("T707");
        // Adds inseminated heifers times mass to the mass weight.
        w713 += r.cells.value("T710") * r.cells.value("T713");
        // Adds inseminated heifers times inseminations to that weight.
        w715 += r.cells.value("T710") * r.cells.value("T715");
        // A farm counts for cows only when T701 is above zero.
        if (r.cells.value("T701") > 0)
            cowFarms.insert(r.key.krn + '/' + r.key.kh);
        // A farm counts for heifers only when T709 is above zero.
        if (r.cells.value("T709") > 0)
            heiferFarms.insert(r.key.krn + '/' + r.key.kh);
    }
    // The divisors of the weighted averages.
    const double cowsIn = sum.value("T702"), heifersIn = sum.value("T710");
    // Reads a column total, with 0 for an absent column.
    const auto s = [&](const char *c) { return sum.value(c); };
    // Both rows have 14 entries matching sheet columns 3 to 16, with fixed zeros where a group has
    // no value. A zero divisor gives 0 instead of dividing. The mass is rounded to whole kilograms
    // and inseminations to one decimal.
    return {{s("T701"), s("T702"), s("T703"), s("T704"), 0, 0, 0, 0, s("T705"), s("T706"), 0, 0,
             cowsIn ? halfUp(w707 / cowsIn, 1) : 0, double(cowFarms.size())},
            {s("T709"), s("T710"), s("T711"), s("T712"), heifersIn ? halfUp(w713 / heifersIn, 0) : 0, s("T716"),
             s("T717"), s("T718"), s("T714"), 0, s("T719"), s("T720"), heifersIn ? halfUp(w715 / heifersIn, 1) : 0,
             double(heiferFarms.size())}};
}

// Columns 3 to 16 of a sheet row, 0 for an empty cell.
QList<double> rowOf(const MemorySheet &sheet, int row)
{
    // Collects the 14 values of the row.
    QList<double> values;
    for (int c = 3; c <= 16; ++c)
        values << sheet.value(row, c).toDouble();
    // Returned in column order, comparable with expectedBlock.
    return values;
}

// Works on a copy of the summary recipe and overrides its start row only when startRow is nonzero.
// Returns whatever the recipe's run returns.
int runSummaryOf(const SummaryChoice &choice, MemorySheet &sheet, int startRow = 0)
{
    // A copy, so the override never reaches the table's own recipe.
    SummaryTableDef recipe = reportTable(kOrdinal).summary();
    // A startRow of 0 keeps the recipe's own start row.
    if (startRow)
        recipe.startRow = startRow;
    // The recipe is passed to its own run as the first argument.
    return recipe.run(recipe, choice, sheet);
}

// Selects the records of district 1.
bool inDistrict1(const RecordKey &k) { return k.krn == "1"; }

} // namespace

// Runs the region-wide summary and checks every block's heading position and values against
// expectedBlock. Blocks follow in this order: total, breeds, pedigree farms, then each category.
void Table7Test::summaryOfTheRegion()
{
    // The Workplace must exist before anything is stored.
    Workplace place;
    // Stores every fixture record.
    storeSummaryFixture();
    // The summary is written into this in-memory sheet.
    MemorySheet sheet;
    // Two breeds, the pedigree farms and three listed categories (22 with
    // zeros only); neither the total nor the pedigree breeds count.
    QCOMPARE(runSummaryOf({36, std::nullopt, 2025, "Воронежская область", ""}, sheet), 6);
    // The year is written to row 4, column 7.
    QCOMPARE(sheet.value(4, 7).toInt(), 2025);
    // Row 14 holds the region name padded with eight spaces, followed by the empty district name.
    QCOMPARE(sheet.value(16 - 2, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' '));
    // The first page is labelled in row 2, column 16.
    QCOMPARE(sheet.value(2, 16).toString(), QStringLiteral("Лист1"));

    // The expected total over every record.
    const auto all = expectedBlock([](const RecordKey &) { return true; });
    // Farm 1 of district 1 and farm 1 of district 2 are two farms with cows.
    QCOMPARE(all[0][13], 2.0);
    // Checks the expected mass average on the worked example.
    QCOMPARE(all[1][4], 359.0); // (10 × 354 + 30 × 360) / 40 = 358,5 -> 359
    // Row 17 is the cows row of the total.
    QCOMPARE(sheet.value(17, 2).toString(), QStringLiteral("Коровы"));
    // The cows row of the total matches the expected values.
    QCOMPARE(rowOf(sheet, 17), all[0]);
    // Row 18 is the heifers row of the total.
    QCOMPARE(sheet.value(18, 2).toString(), QStringLiteral("Телки"));
    // The heifers row of the total matches the expected values.
    QCOMPARE(rowOf(sheet, 18), all[1]);
    // The total's first values cell is expected to be small.
    QVERIFY(sheet.isSmall(17, 3));

    // Breed 1: heading in row 20 after an empty row, its rows below it.
    QVERIFY(!sheet.value(19, 2).isValid());
    // The breed 1 heading is in row 20.
    QCOMPARE(sheet.value(20, 2).toString(), QStringLiteral("Черно-пестрая"));
    // The expected rows for breed 1.
    const auto breed1 = expectedBlock([](const RecordKey &k) { return k.kpor == "1"; });
    // The cows row for breed 1.
    QCOMPARE(rowOf(sheet, 21), breed1[0]);
    // The heifers row for breed 1.
    QCOMPARE(rowOf(sheet, 22), breed1[1]);
    // Its Voronezh type has heifers only: one row, labelled "Телки".
    QCOMPARE(sheet.value(24, 2).toString(), QStringLiteral("      Воронежский тип"));
    // Without cows, the type block has only a heifers row.
    QCOMPARE(sheet.value(25, 2).toString(), QStringLiteral("Телки"));
    // Compares that row with the heifers row of the type's records.
    QCOMPARE(rowOf(sheet, 25), expectedBlock([](const RecordKey &k) { return k.ktip == "11"; })[1]);
    // No cows row follows the type's heifers row.
    QVERIFY(!sheet.value(26, 3).isValid());
    // Breed 2: farm 1 of district 1 counts once beside farm 1 of district 2.
    QCOMPARE(sheet.value(27, 2).toString(), QStringLiteral("Голштинская"));
    // Breed 2 covers farm 1/1 and farm 2/1.
    const auto breed2 = expectedBlock([](const RecordKey &k) { return k.kpor == "2"; });
    // The cows row for breed 2.
    QCOMPARE(rowOf(sheet, 28), breed2[0]);
    // Column 16 is the farm count, here 2.
    QCOMPARE(sheet.value(28, 16).toInt(), 2);
    // The heifers row for breed 2.
    QCOMPARE(rowOf(sheet, 29), breed2[1]);

    // The pedigree farms: two heading lines, then the rows.
    QCOMPARE(sheet.value(31, 2).toString(), QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА"));
    // The second heading line.
    QCOMPARE(sheet.value(32, 2).toString(), QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ"));
    // Pedigree means category 24 or below, so only the category 21 and 22 records are selected.
    const auto pedigree = expectedBlock([](const RecordKey &k) { return k.kkh.toInt() <= 24; });
    // The cows row for the pedigree farms.
    QCOMPARE(rowOf(sheet, 33), pedigree[0]);
    // The heifers row for the pedigree farms.
    QCOMPARE(rowOf(sheet, 34), pedigree[1]);
    // A breed heading within the pedigree block.
    QCOMPARE(sheet.value(36, 2).toString(), QStringLiteral("Голштинская"));
    // Category 21, its breed; category 22 writes nothing; category 31.
    QCOMPARE(sheet.value(40, 2).toString(), QStringLiteral("ПЛЕМЕННЫЕ ЗАВОДЫ"));
    // The category 21 heading.
    QCOMPARE(sheet.value(45, 2).toString(), QStringLiteral("Голштинская"));
    // The category 31 heading.
    QCOMPARE(sheet.value(49, 2).toString(), QStringLiteral("ТОВАРНЫЕ ХОЗЯЙСТВА"));
    // Only category 31 records are selected.
    const auto commercial = expectedBlock([](const RecordKey &k) { return k.kkh == "31"; });
    // The cows row for category 31.
    QCOMPARE(rowOf(sheet, 51), commercial[0]);
    // The heifers row for category 31.
    QCOMPARE(rowOf(sheet, 52), commercial[1]);
    // The last block is category 31's breed 2, whose only record has cows.
    QCOMPARE(sheet.value(61, 2).toString(), QStringLiteral("Голштинская"));
    // That block has only a cows row.
    QCOMPARE(sheet.value(62, 2).toString(), QStringLiteral("Коровы"));
    // Nothing follows that cows row.
    QVERIFY(!sheet.value(63, 2).isValid());
    // The row after it is empty too.
    QVERIFY(!sheet.value(64, 2).isValid());
}

// Runs the summary for district 1. After the categories it lists each farm record that has data,
// one block per farm and breed.
void Table7Test::summaryOfOneDistrictEndsWithItsFarms()
{
    // The Workplace must exist before anything is stored.
    Workplace place;
    // Stores every fixture record.
    storeSummaryFixture();
    // The summary is written into this in-memory sheet.
    MemorySheet sheet;
    // Two breeds, two listed categories, three farm records with data.
    QCOMPARE(runSummaryOf({36, 1, 2025, "Воронежская область", "Аннинский"}, sheet), 7);
    // The district name follows the region and its eight-space padding.
    QCOMPARE(sheet.value(14, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' ') + "Аннинский");
    // Only district 1 records count.
    const auto district = expectedBlock(inDistrict1);
    // The cows row of the district total.
    QCOMPARE(rowOf(sheet, 17), district[0]);
    // The heifers row of the district total.
    QCOMPARE(rowOf(sheet, 18), district[1]);
    // No pedigree farm with data in district 1: category 31 follows breed 2.
    QCOMPARE(sheet.value(27, 2).toString(), QStringLiteral("Голштинская"));
    // The category 31 heading sits in row 30, directly after breed 2's rows.
    QCOMPARE(sheet.value(30, 2).toString(), QStringLiteral("ТОВАРНЫЕ ХОЗЯЙСТВА"));

    // Each farm record with data: one farm in column 16 of each row it has.
    QCOMPARE(sheet.value(45, 2).toString(), QStringLiteral("      ООО \"Заря\"      Черно-пестрая"));
    // The cows row of that farm block.
    QCOMPARE(sheet.value(46, 2).toString(), QStringLiteral("Коровы"));
    // Compares it with that farm's breed 1 record.
    QCOMPARE(rowOf(sheet, 46), expectedBlock([](const RecordKey &k) {
                 return k.krn == "1" && k.kh == "1" && k.kpor == "1";
             })[0]);
    // A single farm block counts one farm.
    QCOMPARE(sheet.value(46, 16).toInt(), 1);
    // The same farm's breed 2 block follows.
    QCOMPARE(sheet.value(48, 2).toString(), QStringLiteral("      ООО \"Заря\"      Голштинская"));
    // The second farm's breed 1 block.
    QCOMPARE(sheet.value(51, 2).toString(), QStringLiteral("      СХА Рассвет      Черно-пестрая"));
    // That farm has only heifers.
    QCOMPARE(sheet.value(52, 2).toString(), QStringLiteral("Телки"));
    // Compares it with that farm's record.
    QCOMPARE(rowOf(sheet, 52), expectedBlock([](const RecordKey &k) { return k.krn == "1" && k.kh == "2"; })[1]);
    // This block also counts one farm.
    QCOMPARE(sheet.value(52, 16).toInt(), 1);
    // The record of zeros writes nothing.
    for (int row = 53; row < 60; ++row)
        QVERIFY(!sheet.value(row, 2).isValid());
}

// Each row gives a start row, the row of the expected header copy (0 for none) and the row where
// the cows values land.
void Table7Test::summaryPageBreak_data()
{
    // Where the summary starts.
    QTest::addColumn<int>("startRow");
    // The row where the header copy is expected, or 0.
    QTest::addColumn<int>("headerCopyAt");
    // The row where the cows values land.
    QTest::addColumn<int>("valuesRow");
    // A one-row block: the page breaks with 5 rows or fewer left.
    QTest::newRow("six rows left: no break") << 62 << 0 << 63;
    // Starting at row 63 breaks the page. The header is copied at row 69 and the values follow at
    // row 81.
    QTest::newRow("five rows left: next page") << 63 << 69 << 81;
}

// Stores one cows-only record (7 cows) and runs the region summary from the given start row.
void Table7Test::summaryPageBreak()
{
    // Fetches the start row for this row.
    QFETCH(int, startRow);
    QFETCH(int, headerCopyAt);
    QFETCH(int, valuesRow);
    // The Workplace must exist before anything is stored.
    Workplace place;
    // The only stored record.
    storeRow("tabl7", demoKey(1, 1, 11, 1, 1), {{"T701", 7}});
    // The summary is written into this in-memory sheet.
    MemorySheet sheet;
    // The start row overrides the recipe's own.
    runSummaryOf({36, std::nullopt, 2025, "Воронежская область", ""}, sheet, startRow);
    // The cows row lands in the expected row.
    QCOMPARE(sheet.value(valuesRow, 2).toString(), QStringLiteral("Коровы"));
    // The 7 cows appear in its first values column.
    QCOMPARE(sheet.value(valuesRow, 3).toInt(), 7);
    // Without a break, any header copy must come after the values row.
    if (headerCopyAt == 0) {
        QVERIFY(sheet.headerCopiesAt.isEmpty() || sheet.headerCopiesAt.first() > valuesRow);
    } else {
        // The first header copy starts at the expected row.
        QCOMPARE(sheet.headerCopiesAt.first(), headerCopyAt);
        // The copy's page label one row below its start reads as page 2.
        QCOMPARE(sheet.value(headerCopyAt + 1, 16).toString(), QStringLiteral("Лист2"));
    }
}

// Writes the region summary into a copy of the template workbook, saves it and reads the file
// back. Header cells must be filled and values written as numbers.
void Table7Test::summaryWorkbookReadsBack()
{
    // The Workplace must exist before anything is stored.
    Workplace place;
    // Stores every fixture record.
    storeSummaryFixture();
    // The workbook file the summary is written to.
    const QString path = place.path("doc/stadmo_schet.xlsx");
    // Starts from a fresh copy of the template.
    copyTemplate("stadmo_schet.xlsx", path);
    {
        // The book is released at the closing brace, after save, so the file is read only once it
        // is closed.
        const std::unique_ptr<SummaryWorkbook> book = openSummaryWorkbook(path);
        // The table's summary recipe, used unchanged.
        const SummaryTableDef recipe = reportTable(kOrdinal).summary();
        // The same six sections as in the in-memory region run.
        QCOMPARE(recipe.run(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, book->sheet("табл7")), 6);
        // Writes the filled sheet back to the file.
        book->save();
    }
    // Reads the saved sheet back from the file.
    const QJsonObject cells = readSheet(path, "табл7");
    // The expected total over every record.
    const auto all = expectedBlock([](const RecordKey &) { return true; });
    // The header block: title, year, captions and column numbers.
    QCOMPARE(cells["B4"].toString(), QStringLiteral("ОСЕМЕНЕНО КОРОВ И ТЕЛОК В"));
    // The year sits in G4.
    QCOMPARE(cells["G4"].toInt(), 2025);
    // The first page label sits in P2.
    QCOMPARE(cells["P2"].toString(), QStringLiteral("Лист1"));
    // Column P holds the farm count.
    QCOMPARE(cells["P6"].toString(), QStringLiteral("Количество хозяйств"));
    // Column numbering starts at 1 in C13.
    QCOMPARE(cells["C13"].toString(), QStringLiteral("1"));
    // Column numbering ends at 14 in P13.
    QCOMPARE(cells["P13"].toString(), QStringLiteral("14"));
    // The total's label in B16.
    QCOMPARE(cells["B16"].toString(), QStringLiteral("ВСЕГО"));
    // Numbers as numbers.
    QCOMPARE(cells["B17"].toString(), QStringLiteral("Коровы"));
    // Values are stored as numbers, not text.
    QVERIFY(cells["C17"].isDouble());
    // Column C is the first of the 14 values.
    QCOMPARE(cells["C17"].toDouble(), all[0][0]);
    // Column O holds the inseminations average.
    QCOMPARE(cells["O17"].toDouble(), all[0][12]);
    // Column P holds the farm count.
    QCOMPARE(cells["P17"].toDouble(), all[0][13]);
    // Column G of row 18 is the heifers' mass average, index 4.
    QCOMPARE(cells["G18"].toDouble(), all[1][4]);
    // The cows' fixed zero in column G is never written, so it reads back undefined rather than as
    // 0.
    QVERIFY(cells["G17"].isUndefined());
}

// Generates main for the test object. The moc include below it is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(Table7Test)
#include "tst_table7.moc"
