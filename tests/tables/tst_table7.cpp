/*
 * Tests table 7's save-time rules, its live-mass check on leaving the cell and saving with the two
 * group flags. It also covers decimal loading, the link check against tables 1, 2 and 14, the
 * entry form's tab order and the spreadsheet export. Pages are built from the table's own cell
 * list: each cell spec's number picks the text, and anything missing is "0". The database tests
 * open a Workplace, pick the demo key and may store linked rows with storeLinkedTables before
 * saving or checking. The export test reads the written workbook back through a Python subprocess.
 */
#include "datarows.h"
#include "entry/formtable.h"
#include "entry/show.h"
#include "export/export.h"
#include "keyfixture.h"
#include "workplace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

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
};

namespace {

// Position of table 7 among the report tables, used with reportTable, checkTable and saveTable;
// minus one, it is the form's page index.
constexpr int kOrdinal = 9;

// 100 cows: 80 inseminated (60 artificially, 40 by improvers), 20 left, 5 of
// them over 3 months; 50 heifers: 30 inseminated (20 artificially, 10 by
// improvers) at 360 kg, 20 left, 15 + 5 of them older.
Cells soundTable()
{
    // The sound values satisfy every rule: 100 = 80 + 20 cows, 50 = 30 + 20 heifers, 30 = 10 + 15
    // + 5 by age, and 30 + 15 + 5 = 50 stays within the 50 heifers.
    return {{1, "100"}, {2, "80"},  {3, "60"},  {4, "40"},  {5, "20"},  {6, "5"},   {7, "1,6"},
            {9, "50"},  {10, "30"}, {11, "20"}, {12, "10"}, {13, "360"}, {14, "20"}, {15, "1,8"},
            {16, "10"}, {17, "15"}, {18, "5"},  {19, "15"}, {20, "5"}};
}

Cells with(Cells cells, const Cells &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        cells[it.key()] = it.value();
    return cells;
}

// Walks the table's cell specs rather than a fixed range, so the missing typed cell 8 needs no
// special case.
CellTexts page(const Cells &cells)
{
    CellTexts texts;
    for (const CellSpec &cell : reportTable(kOrdinal).cells)
        texts.insert(cell.name, cells.value(cell.number, "0"));
    return texts;
}

// Runs python3 with openpyxl to dump every non-empty cell of one worksheet as a JSON object from
// coordinate to value; values JSON cannot hold become strings. On a 60-second timeout or a nonzero
// exit it only logs the error output. Unparsable output yields an empty object, so every later
// value check fails.
QJsonObject readSheet(const QString &path, const QString &sheet)
{
    const char *script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])[sys.argv[2]]
print(json.dumps({c.coordinate: c.value for row in ws.iter_rows() for c in row if c.value is not None},
                 ensure_ascii=False, default=str))
)";
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path, sheet});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << process.readAllStandardError();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Table 1's examined cows, table 2's cow count and table 14's cows of all ages must each equal
// cell 1.
const QString kLineA = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(1) "
                       "Коровы\\Всего в стаде из Табл.7.";
const QString kLineB = "Значение ячейки(1) Коровы\\Всего в стаде из Табл.7 не равно Значению ячейки(1) "
                       "Количество коров из Табл.2.";
const QString kLineC = "Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) "
                       "Коровы\\Всего в стаде из Табл.7.";

// Stores, for the demo key, tables 1 and 2 with 100 cows and two table-14 rows of 70 and 30, which
// sum to the sound page's 100. Each entry in changes replaces the default for its column. The
// table-1 row of 1 under another key (kh = "2") must be ignored by the check.
void storeLinkedTables(const QVariantMap &changes = {})
{
    auto value = [&](const QString &column, int fallback) { return changes.value(column, fallback); };
    testkey::store("tabl1", {{"T131", value("T131", 100)}});
    testkey::store("tabl2", {{"T201", value("T201", 100)}});
    testkey::store("tabl14", {{"T141", "Линия А"}, {"T144", value("T144", 70)}});
    testkey::store("tabl14", {{"T141", "Линия Б"}, {"T144", 30}});
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    testkey::store("tabl1", {{"T131", 1}}, other);
}

} // namespace

void Table7Test::rulesInOrder_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each case expects only the first failing rule's message and focus, and moreMessages stays
    // empty.
    const QString artificial = "Общее количество не может быть меньше значения ячейки    в т.ч. искусственно.";
    const QString improvers = "Общее количество не может быть меньше значения ячейки   быками-улучшателями.";
    const QString mass = "Неправильная живая масса. Должно быть от 200 до 700.";
    QTest::newRow("sound") << soundTable() << QString() << QString();
    QTest::newRow("all zero") << Cells{} << QString() << QString();
    // Cell 3 = 81 exceeds the 80 inseminated; focus goes to the inseminated cell meTM702, not to
    // the cell typed.
    QTest::newRow("1: cows artificially above inseminated") << with(soundTable(), {{3, "81"}}) << artificial << "meTM702";
    QTest::newRow("2: cows by improvers above inseminated") << with(soundTable(), {{4, "81"}}) << improvers << "meTM702";
    // Cell 1 = 1 also breaks rule 4 (1 against 80 + 20), yet only rule 1's message is reported, so
    // checking stops at the first failure.
    QTest::newRow("1 before 4") << with(soundTable(), {{3, "81"}, {1, "1"}}) << artificial << "meTM702";
    // Cell 1 = 90 and cell 5 = 10 keep rule 4 at 90 = 80 + 10, so only 11 over-3-month cows
    // against 10 left fails.
    QTest::newRow("3: cows over 3 months above left")
        << with(soundTable(), {{1, "90"}, {5, "10"}, {6, "11"}})
        << "Общее количество не может быть меньше значения ячейки   из них более 3-х месяцев после отела."
        << "meTM705";
    // Cell 6 is zeroed so its 5 cows do not exceed 19 left; then 100 against 80 + 19 = 99 fails
    // rule 4 on meTM701.
    QTest::newRow("4: cows one short") << with(soundTable(), {{5, "19"}, {6, "0"}})
                                      << "Должно быть равно сумме 2-ой и 5-ой ячеек для коров." << "meTM701";
    QTest::newRow("5: heifers one over") << with(soundTable(), {{9, "51"}})
                                        << "Должно быть равно сумме 2-ой и 6-ой ячеек для телок." << "meTM709";
    // Rule 6 needs cell 9 to be at least cells 10 + 19 + 20. Here 30 + 15 + 5 = 50 equals the 50
    // heifers and passes, while cell 19 = 16 gives 51 and fails.
    QTest::newRow("6: older left at its bound") << with(soundTable(), {{19, "15"}, {20, "5"}}) << QString() << QString();
    QTest::newRow("6: older left one over") << with(soundTable(), {{19, "16"}, {20, "5"}})
                                           << "Не может быть меньше суммы 2,11,12 ячеек для телок." << "meTM709";
    QTest::newRow("7: heifers artificially above inseminated")
        << with(soundTable(), {{11, "31"}}) << artificial << "meTM710";
    QTest::newRow("8: heifers by improvers above inseminated")
        << with(soundTable(), {{12, "31"}}) << improvers << "meTM710";
    // Cell 10 must equal cells 16 + 17 + 18: 10 + 15 + 4 = 29 against 30.
    QTest::newRow("9: ages one short") << with(soundTable(), {{18, "4"}})
                                      << "Должно быть равно сумме 8,9,10 ячеек для телок." << "meTM710";
    // Rule 10 (cells 19 + 20 within cell 14) follows from rules 5 and 6, so
    // no page reaches it failing.
    QTest::newRow("11: heifers without a live mass") << Cells{{9, "1"}, {14, "1"}} << mass << "meTM713";
    QTest::newRow("11: 150 kg passes here") << Cells{{9, "1"}, {14, "1"}, {13, "150"}} << QString() << QString();
    QTest::newRow("11: no heifers, no mass needed") << with(soundTable(), {{9, "0"}, {10, "0"}, {11, "0"}, {12, "0"},
                                                        {14, "0"}, {16, "0"}, {17, "0"}, {18, "0"}, {19, "0"},
                                                        {20, "0"}, {13, "0"}})
                                                << QString() << QString();
    // Non-numeric texts in cells 7 and 15 raise nothing, so no rule parses them.
    QTest::newRow("inseminations are not read") << with(soundTable(), {{7, "x"}, {15, "y"}}) << QString() << QString();
}

void Table7Test::rulesInOrder()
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

void Table7Test::leavingTheLiveMass_data()
{
    QTest::addColumn<QString>("heifers");
    QTest::addColumn<QString>("mass");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("massAfter");
    const QString wrong = "Неправильная живая масса. Должно быть от 200 до 700.";
    QTest::newRow("no heifers: 950 becomes 0") << "0" << "950" << QString() << "0";
    QTest::newRow("12 heifers: 950") << "12" << "950" << wrong << QString();
    QTest::newRow("12 heifers: 200") << "12" << "200" << QString() << QString();
    QTest::newRow("12 heifers: 700") << "12" << "700" << QString() << QString();
    QTest::newRow("12 heifers: 199") << "12" << "199" << wrong << QString();
    QTest::newRow("12 heifers: 701") << "12" << "701" << wrong << QString();
}

void Table7Test::leavingTheLiveMass()
{
    QFETCH(QString, heifers);
    QFETCH(QString, mass);
    QFETCH(QString, message);
    QFETCH(QString, massAfter);
    const ReportTable &table = reportTable(kOrdinal);
    // Leave is called with column 13, the live mass, and reads the heifer count from cell 9. With
    // no heifers any mass becomes "0" with no message; otherwise 200 to 700 inclusive passes.
    const LeaveFinding finding = table.leave(table, 13, page({{9, heifers}, {13, mass}}));
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.changes.value("meTM713"), massAfter);
    QCOMPARE(finding.changes.size(), massAfter.isEmpty() ? 0 : 1);
    // Leaving the heifer count does not check the mass, so 950 beside zero heifers raises nothing.
    QVERIFY(table.leave(table, 9, page({{9, "0"}, {13, "950"}})).passed());
}

void Table7Test::savesThePresenceOfEachGroup_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<int>("cows");
    QTest::addColumn<int>("heifers");
    QTest::newRow("both") << soundTable() << 1 << 1;
    // Each case's page passes the rules: cows only keeps 10 = 10 + 0. Heifers only keeps 10 = 10 +
    // 0 and 10 = 10 + 0 + 0 by age, with a nonzero mass.
    QTest::newRow("cows only") << Cells{{1, "10"}, {2, "10"}} << 1 << 0;
    QTest::newRow("heifers only") << Cells{{9, "10"}, {10, "10"}, {16, "10"}, {13, "300"}} << 0 << 1;
    QTest::newRow("none") << Cells{} << 0 << 0;
}

void Table7Test::savesThePresenceOfEachGroup()
{
    QFETCH(Cells, cells);
    QFETCH(int, cows);
    QFETCH(int, heifers);
    Workplace place;
    testkey::choose();
    bool exists = false;
    // First a row with both groups, then the case as a change of it.
    SaveReport report = saveTable(testkey::demoKey(), kOrdinal, page(soundTable()), exists);
    QCOMPARE(report.notice, QStringLiteral("Добавлена новая запись."));
    report = saveTable(testkey::demoKey(), kOrdinal, page(cells), exists);
    QCOMPARE(report.notice, QStringLiteral("Запись изменена."));
    QVERIFY(!report.linkLines.isEmpty()); // the cross-table check ran
    QCOMPARE(testkey::rowCount("tabl7"), 1);
    // T708 and T721 hold the cow and heifer flags, which have no typed cell. T707 holds cell 7's
    // decimal, and rewriting with a page lacking cell 7 stores 0.
    QSqlQuery row = dataMdl().run("SELECT T701, T707, T708, T709, T715, T721 FROM tabl7");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), cells.value(1, "0").toInt());
    QCOMPARE(row.value(2).toInt(), cows);
    QCOMPARE(row.value(5).toInt(), heifers);
    QCOMPARE(row.value(1).toDouble(), cells.contains(7) ? 1.6 : 0.0);
}

void Table7Test::decimalsLoadWithOnePlace()
{
    const CellSpec &inseminations = *reportTable(kOrdinal).cellNumber(7);
    // Stored decimals are shown with one place and a comma, so a whole 2 loads as "2,0".
    QCOMPARE(storedValueText(inseminations, 1.6), QStringLiteral("1,6"));
    QCOMPARE(storedValueText(inseminations, 2), QStringLiteral("2,0"));
}

void Table7Test::linksAgreeingWithStoredTables()
{
    Workplace place;
    testkey::choose();
    storeLinkedTables();
    // Tables 1 and 2 with 100 each and table 14's 70 + 30 all equal cell 1's 100, so only the
    // closing line remains; the other key's table-1 row of 1 is not read.
    QCOMPARE(linkCheckTable(testkey::demoKey(), kOrdinal, page(soundTable())),
             QStringList{"НЕТ ошибок межтабличной увязки.Продолжайте ввод!"});
}

void Table7Test::linkMismatchesLineByLine_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QStringList>("lines");
    // Each case moves one stored value off by one, so exactly one line appears before the failing
    // closing line; for table 14, 69 + 30 = 99.
    QTest::newRow("a: table 1 cows") << QVariantMap{{"T131", 99}} << QStringList{kLineA, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("b: table 2 cows") << QVariantMap{{"T201", 101}} << QStringList{kLineB, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("c: table 14 cows") << QVariantMap{{"T144", 69}} << QStringList{kLineC, "ИСПРАВЬТЕ ОШИБКИ!"};
}

void Table7Test::linkMismatchesLineByLine()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    storeLinkedTables(changes);
    QCOMPARE(linkCheckTable(testkey::demoKey(), kOrdinal, page(soundTable())), lines);
}

void Table7Test::missingTablesCountAsZero()
{
    Workplace place;
    testkey::choose();
    // With no stored rows every linked value counts as zero, so 100 cows fail all three lines
    // while an all-zero page agrees.
    QCOMPARE(linkCheckTable(testkey::demoKey(), kOrdinal, page(soundTable())),
             (QStringList{kLineA, kLineB, kLineC, "ИСПРАВЬТЕ ОШИБКИ!"}));
    QCOMPARE(linkCheckTable(testkey::demoKey(), kOrdinal, page({})),
             QStringList{"НЕТ ошибок межтабличной увязки.Продолжайте ввод!"});
}

void Table7Test::tabOrderRunsRowByRow()
{
    Workplace place;
    chooseDemoNames(QStringLiteral("Бобровский"), QStringLiteral("ЗАО Колос"), QStringLiteral("Товарные хозяйства"),
                    QStringLiteral("Голштинская"), QStringLiteral("Красно-пестрая голштинская"));
    std::unique_ptr<TFormTable> form(createEntryWindow(nullptr));
    QVERIFY(form);
    form->show();
    // Table 7's page sits at index kOrdinal - 1 of the tab widget.
    form->pageControl()->setCurrentIndex(kOrdinal - 1);
    QWidget *cell = form->findChild<QLineEdit *>("meTM701");
    QStringList order;
    // Follows the focus chain from meTM701, skipping widgets that are not line edits, and records
    // the text after "meTM7". The 19 steps cover cells 1 to 7 and 9 to 20.
    for (int i = 0; i < 19 && cell; ++i) {
        order << cell->objectName().mid(5);
        cell = cell->nextInFocusChain();
        while (cell && !qobject_cast<QLineEdit *>(cell))
            cell = cell->nextInFocusChain();
    }
    // Cells sharing a sheet row are paired cow first, then heifer (01 09, 07 15); a cell with no
    // partner in its row, such as 13 or 06, stands alone in the sequence.
    QCOMPARE(order.join(' '), QStringLiteral("01 09 02 10 03 11 04 12 13 05 14 06 07 15 16 17 18 19 20"));
    // When STADEX_PAGE_SHOTS names a directory, images of pages 8, 9 and 10 are saved there;
    // otherwise nothing is written.
    if (const QByteArray dir = qgetenv("STADEX_PAGE_SHOTS"); !dir.isEmpty())
        for (int ordinal : {8, 9, 10}) {
            form->pageControl()->setCurrentIndex(ordinal - 1);
            form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/page%1.png").arg(ordinal));
        }
}

void Table7Test::exportSkipsThePresenceFlagsAndTheEmptyRows()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    QVERIFY(saveTable(testkey::demoKey(), kOrdinal, page(soundTable()), exists).written);
    exportTable(kOrdinal);
    // No dialog texts means the export raised neither an error nor a notice.
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QJsonObject cells = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл7"));
    QCOMPARE(cells.value("E2").toDouble(), 2025.0);
    // Cow cells go to column F and heifer cells to column I, each on its line's sheet row; 1.6 and
    // 1.8 keep their fraction.
    const QList<std::pair<QString, double>> expected{
        {"F4", 100}, {"F5", 80}, {"F7", 60}, {"F8", 40}, {"F10", 20}, {"F11", 5}, {"F13", 1.6},
        {"I4", 50},  {"I5", 30}, {"I7", 20}, {"I8", 10}, {"I9", 360}, {"I10", 20}, {"I13", 1.8},
        {"I14", 10}, {"I15", 15}, {"I16", 5}, {"I17", 15}, {"I19", 5}};
    for (const auto &[at, value] : expected) {
        QVERIFY2(cells.value(at).isDouble(), qPrintable(at));
        QCOMPARE(cells.value(at).toDouble(), value);
    }
    // Coordinates with no typed cell of that group must hold no number, so the export writes
    // neither the group flags nor rows lacking that group's cell.
    for (const char *empty : {"F6", "I6", "F12", "I12", "I18", "F9", "F14", "F19", "I11"})
        QVERIFY2(!cells.value(empty).isDouble(), empty);
}

QTEST_MAIN(Table7Test)
#include "tst_table7.moc"
