/*
 * Exercises the report table chosen by ordinal 10, whose page is built from ten numbered cells. It
 * covers the whole-table checks, the check run on leaving one cell, saving to the tabl8 table, and
 * export to the sheet Табл8. Data-driven cases start from soundTable, which passes every rule, and
 * use with() to change only the cells a case is about, so any failure comes from that change. The
 * save and export tests construct a Workplace and call testkey::choose before saving. The export
 * test reads the written workbook back through python3 and openpyxl, so an independent reader
 * checks the file.
 */
#include "export/export.h"
#include "keyfixture.h"
#include "workplace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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
};

namespace {

// checkTable, reportTable, saveTable and exportTable all select this table by this number, and
// every test passes it unchanged.
constexpr int kOrdinal = 10;

// Service period: 50 cows, 85 days, 20 + 10 in the bands; dry period: 40
// cows, 55 days, 10 + 20 + 10; 90 live calves per 100 cows.
Cells soundTable()
{
    return {{1, "50"}, {2, "85"}, {3, "20"}, {4, "10"}, {5, "40"},
            {6, "55"}, {7, "10"}, {8, "20"}, {9, "10"}, {10, "90"}};
}

// The base comes by value, so soundTable's result is never altered: with(soundTable(), {{1,
// "30"}}) gives the sound cells with cell 1 set to 30, and a key not yet present is added.
Cells with(Cells cells, const Cells &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        cells[it.key()] = it.value();
    return cells;
}

// Maps each non-empty cell's coordinate, such as "B10", to its value, and default=str turns values
// json cannot write into strings. On a timeout or a non-zero exit the error output is only logged.
// Output that is not valid JSON parses to an empty object, so the caller's checks fail rather than
// this helper.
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

} // namespace

// Each row gives the cells, the one message checkTable must return and the cell it must focus; an
// empty message and focus mean the table passes.
void Table8Test::rulesInOrder_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString service = "Неправильная продолжительность. Должно быть от 30 до 300.";
    const QString dry = "Неправильная продолжительность. Должно быть от 30 до 120.";
    const QString calves = "Неправильный выход. Должно быть от 10 до 130.";
    const QString band = "Общее количество не может быть меньше значения ячейки";
    QTest::newRow("sound") << soundTable() << QString() << QString();
    // With every cell absent, rules 1 to 9 pass: 0 is not above 0, and durations go unchecked
    // without cows. The first failure is therefore rule 10, since 0 calves is below 10.
    QTest::newRow("10: all zero cannot be saved") << Cells{} << calves << "meTM810";
    // 20 + 10 equals the 30 of cell 1, so equality passes.
    QTest::newRow("1: bands equal to the total") << with(soundTable(), {{1, "30"}}) << QString() << QString();
    // 21 + 10 = 31 exceeds 30, and the focus is meTM801, the total, not a band.
    QTest::newRow("1: bands one over") << with(soundTable(), {{3, "21"}, {1, "30"}})
                                       << "Общее количество не может быть меньше суммы значения ячеек  3 и 4."
                                       << "meTM801";
    // Cell 1 breaks rule 1 (20 + 10 > 29) and cell 2 breaks rule 8 (301 > 300). Only rule 1's
    // message comes back, so the rules run in order and the first failure wins.
    QTest::newRow("1 before 8") << with(soundTable(), {{1, "29"}, {2, "301"}})
                                << "Общее количество не может быть меньше суммы значения ячеек  3 и 4."
                                << "meTM801";
    // Dry bands 10 + 20 + 11 = 41 exceed the 40 cows of cell 5.
    QTest::newRow("2: dry bands one over") << with(soundTable(), {{9, "11"}})
                                           << "Общее количество не может быть меньше суммы значения ячеек 7,8,9."
                                           << "meTM805";
    // Rules 3 to 7 can fail only where their sums fail first but for
    // negative counts, which the masks do not admit; each still names its cell.
    QTest::newRow("3: band 90-120 above the total")
        << with(soundTable(), {{1, "5"}, {3, "6"}, {4, "-1"}}) << band + "    90-120 дней." << "meTM801";
    // Bands -1 and 6 sum to 5, which passes rule 1, but band 4 alone exceeds the total of 5; the
    // focus stays on the total, meTM801.
    QTest::newRow("4: band 121 above the total")
        << with(soundTable(), {{1, "5"}, {3, "-1"}, {4, "6"}}) << band + "   121 дн. и более ." << "meTM801";
    // The dry rules work the same way: 6 + (-1) + 0 = 5 passes rule 2, while cell 7 alone exceeds
    // 5 cows, and the focus is meTM805.
    QTest::newRow("5: band 31-50 above the total")
        << with(soundTable(), {{5, "5"}, {7, "6"}, {8, "-1"}, {9, "0"}}) << band + "   31-50 дней." << "meTM805";
    QTest::newRow("6: band 51-70 above the total")
        << with(soundTable(), {{5, "5"}, {7, "-1"}, {8, "6"}, {9, "0"}}) << band + "   51-70 дней." << "meTM805";
    QTest::newRow("7: band 71 above the total")
        << with(soundTable(), {{5, "5"}, {7, "-1"}, {8, "0"}, {9, "6"}}) << band + "   71 и более дней." << "meTM805";
    // The service duration in cell 2 must lie between 30 and 300 inclusive; the next four rows pin
    // both edges.
    QTest::newRow("8: 30 days") << with(soundTable(), {{2, "30"}}) << QString() << QString();
    QTest::newRow("8: 300 days") << with(soundTable(), {{2, "300"}}) << QString() << QString();
    QTest::newRow("8: 29 days") << with(soundTable(), {{2, "29"}}) << service << "meTM802";
    QTest::newRow("8: 301 days") << with(soundTable(), {{2, "301"}}) << service << "meTM802";
    // With cell 1 and its bands at 0, the duration is not checked, so even 999 passes.
    QTest::newRow("8: no cows, any days") << with(soundTable(), {{1, "0"}, {3, "0"}, {4, "0"}, {2, "999"}})
                                          << QString() << QString();
    QTest::newRow("9: 30 days") << with(soundTable(), {{6, "30"}}) << QString() << QString();
    QTest::newRow("9: 120 days") << with(soundTable(), {{6, "120"}}) << QString() << QString();
    QTest::newRow("9: 29 days") << with(soundTable(), {{6, "29"}}) << dry << "meTM806";
    QTest::newRow("9: 121 days") << with(soundTable(), {{6, "121"}}) << dry << "meTM806";
    QTest::newRow("9: no cows, any days") << with(soundTable(), {{5, "0"}, {7, "0"}, {8, "0"}, {9, "0"}, {6, "5"}})
                                          << QString() << QString();
    QTest::newRow("10: 10 calves") << with(soundTable(), {{10, "10"}}) << QString() << QString();
    QTest::newRow("10: 130 calves") << with(soundTable(), {{10, "130"}}) << QString() << QString();
    QTest::newRow("10: 9 calves") << with(soundTable(), {{10, "9"}}) << calves << "meTM810";
    QTest::newRow("10: 131 calves") << with(soundTable(), {{10, "131"}}) << calves << "meTM810";
}

// Besides the message and cell, moreMessages must stay empty, so each case allows one finding or
// none.
void Table8Test::rulesInOrder()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CellTexts texts = testkey::page("8", 10, cells);
    const Finding finding = checkTable(kOrdinal, texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, focus);
    QVERIFY(finding.moreMessages.isEmpty());
}

// Each row names the cell being left, the page, the expected message and the sorted names of cells
// that leave must set to "0".
void Table8Test::leavingAnAverage_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("zeroed");
    const QString service = "Неправильная продолжительность. Должно быть от 30 до 300.";
    const QString dry = "Неправильная продолжительность. Должно быть от 30 до 120.";
    const QString calves = "Неправильный выход. Должно быть от 10 до 130.";
    // Leaving cell 2 while cell 1 is 0 reports nothing and returns 0 for meTM802 to meTM804,
    // instead of refusing the 999.
    QTest::newRow("802 without cows clears its bands")
        << 2 << with(soundTable(), {{1, "0"}, {2, "999"}}) << QString()
        << QStringList{"meTM802", "meTM803", "meTM804"};
    QTest::newRow("802 at 30") << 2 << with(soundTable(), {{2, "30"}}) << QString() << QStringList();
    QTest::newRow("802 at 300") << 2 << with(soundTable(), {{2, "300"}}) << QString() << QStringList();
    // Out of range with cows present, the message comes back and no cell is changed.
    QTest::newRow("802 at 29") << 2 << with(soundTable(), {{2, "29"}}) << service << QStringList();
    QTest::newRow("802 at 301") << 2 << with(soundTable(), {{2, "301"}}) << service << QStringList();
    QTest::newRow("806 without cows clears its bands")
        << 6 << with(soundTable(), {{5, "0"}}) << QString()
        << QStringList{"meTM806", "meTM807", "meTM808", "meTM809"};
    QTest::newRow("806 at 120") << 6 << with(soundTable(), {{6, "120"}}) << QString() << QStringList();
    QTest::newRow("806 at 121") << 6 << with(soundTable(), {{6, "121"}}) << dry << QStringList();
    QTest::newRow("806 at 29") << 6 << with(soundTable(), {{6, "29"}}) << dry << QStringList();
    // An empty page fails on leaving cell 10, because 0 calves is below 10.
    QTest::newRow("810 at 0, whatever the rest") << 10 << Cells{} << calves << QStringList();
    QTest::newRow("810 at 130") << 10 << with(soundTable(), {{10, "130"}}) << QString() << QStringList();
    QTest::newRow("810 at 131") << 10 << with(soundTable(), {{10, "131"}}) << calves << QStringList();
    // Leaving a band runs no check, so 999 in cell 3 gives neither message nor changes.
    QTest::newRow("a band has no check") << 3 << with(soundTable(), {{3, "999"}}) << QString() << QStringList();
}

// The keys are sorted so the comparison does not depend on the order keys() returns them in, and
// every returned text must be "0".
void Table8Test::leavingAnAverage()
{
    QFETCH(int, cell);
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QStringList, zeroed);
    const ReportTable &table = reportTable(kOrdinal);
    const LeaveFinding finding = table.leave(table, cell, testkey::page("8", 10, cells));
    QCOMPARE(finding.message, message);
    QStringList changed = finding.changes.keys();
    changed.sort();
    QCOMPARE(changed, zeroed);
    for (const QString &text : finding.changes)
        QCOMPARE(text, QStringLiteral("0"));
}

// The second save changes only cell 10. tabl8 must still hold one row, with T810 taken from that
// save (95) and T802 keeping the 85 of both.
void Table8Test::insertsThenUpdatesOneRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    SaveReport report = saveTable(testkey::demoKey(), kOrdinal, testkey::page("8", 10, soundTable()), exists);
    QCOMPARE(report.notice, QStringLiteral("Добавлена новая запись."));
    QVERIFY(report.linkLines.isEmpty());
    report = saveTable(testkey::demoKey(), kOrdinal, testkey::page("8", 10, with(soundTable(), {{10, "95"}})), exists);
    QCOMPARE(report.notice, QStringLiteral("Запись изменена."));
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
    exportTable(kOrdinal);
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QJsonObject cells = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл8"));
    QCOMPARE(cells.value("H2").toDouble(), 2025.0);
    // Row 10 holds the ten cells in columns B to K, so index j holds cell j + 1: B10 is cell 1
    // (50) and K10 is cell 10 (90).
    const QStringList columns{"B", "C", "D", "E", "F", "G", "H", "I", "J", "K"};
    const Cells sound = soundTable();
    for (int j = 0; j < 10; ++j) {
        const QJsonValue value = cells.value(columns[j] + "10");
        // isDouble requires a number rather than text, and the column letter names the failing
        // cell.
        QVERIFY2(value.isDouble(), qPrintable(columns[j]));
        QCOMPARE(value.toDouble(), sound.value(j + 1).toDouble());
    }
}

QTEST_GUILESS_MAIN(Table8Test)
#include "tst_table8.moc"
