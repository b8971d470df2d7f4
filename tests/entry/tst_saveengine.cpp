/*
 * Tests saveTable, which checks one entry page's cell texts, writes them as one row of the page's
 * table and then runs the cross-table link check. Each test gets a fresh Workplace and the demo
 * key from init. It then builds the page with testkey::page, from a table label, a cell count and
 * numbered texts; the cells not given read as zero. The tests read back the SaveReport: the
 * refusal from the rules, whether the row was written, the notice, the link lines or link error,
 * and the normalised cells. They also check the stored row and the recordExists flag that decides
 * between insert and update.
 */
#include "keyfixture.h"
#include "tables/saveengine.h"
#include "platform/errors.h"
#include "workplace.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

class SaveEngineTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void insertsThenUpdatesTable1();
    void linkCheckRunsOnTheStoredTables();
    void table1OfZerosIsRefused();
    void emptyCellIsNoZeroForTheRefusal();
    void pageOfZeros_data();
    void pageOfZeros();
    void blanksAroundIntegersAreIgnored();
    void brokenRuleWritesNothing_data();
    void brokenRuleWritesNothing();
    void table2KeepsDecimalsAsNumbers();
    void table2ClearsTheAgeOfNoCows();
    void textThatIsNoNumberWritesNothing_data();
    void textThatIsNoNumberWritesNothing();
    void failedInsertKeepsTheStoredRow();
    void failedUpdateKeepsTheStoredRow();
    void updateOfAVanishedRowReportsTheFailure();
    void failedLinkCheckKeepsTheWrite();
    void tableWithoutItsChecksStillWrites();
    void table14RowsAreOnlyInserted();
    void incompleteKeyWritesNothing();

private:
    // Owned between init and cleanup; each test starts on its own database.
    Workplace *m_place = nullptr;
};

namespace {

// These are the exact notices and link-check lines the engine reports: inserted, changed, no link
// errors, and the closing line that follows failed link lines.
const QString kInserted = "Добавлена новая запись.";
const QString kUpdated = "Запись изменена.";
const QString kPassedLine = "НЕТ ошибок межтабличной увязки.Продолжайте ввод!";
const QString kFailedLine = "ИСПРАВЬТЕ ОШИБКИ!";

// Table 1 that passes its rules: 25 cows, 4 bulls, 6 bull calves, 5 heifers.
Cells table1()
{
    return {{1, "40"}, {2, "30"}, {11, "4"}, {12, "4"}, {21, "6"}, {22, "6"},
            {31, "25"}, {32, "20"}, {51, "5"}};
}

// Table 2 that passes its rules.
Cells table2()
{
    // Decimals are typed with a comma; "2,5" is the average age in cell 10.
    return {{1, "25"}, {2, "5"}, {3, "2"}, {4, "10"}, {5, "10"}, {10, "2,5"}, {11, "7"}, {12, "800"}};
}

QVariantMap storedRow(const QString &table)
{
    // Reads only the first row, lower-casing field names so that "T101" and "t101" compare alike.
    // An empty table yields an empty map, which equals a default-built "before".
    QSqlQuery query = dataMdl().run("SELECT * FROM " + table);
    QVariantMap row;
    if (query.next())
        for (int i = 0; i < query.record().count(); ++i)
            row.insert(query.record().fieldName(i).toLower(), query.value(i));
    return row;
}

// Ordinals count from 1 and recordExists from 0. The function returns a reference so a test can
// also force the flag.
bool &exists(int ordinal) { return appState().recordExists[ordinal - 1]; }

} // namespace

void SaveEngineTest::init()
{
    m_place = new Workplace;
    testkey::choose();
}

void SaveEngineTest::cleanup()
{
    delete m_place;
    m_place = nullptr;
}

void SaveEngineTest::insertsThenUpdatesTable1()
{
    SaveReport report = saveTable(1, testkey::page("1", 80, table1()));
    QVERIFY(report.refusal.passed());
    QVERIFY(report.written);
    QCOMPARE(report.notice, kInserted);
    QVERIFY(exists(1));
    QCOMPARE(testkey::rowCount("tabl1"), 1);
    QVariantMap row = storedRow("tabl1");
    const QVariantList key = testkey::codes(testkey::demoKey());
    // The stored key columns must equal the codes of the demo key, column by column.
    for (int i = 0; i < keyColumns().size(); ++i)
        QCOMPARE(row.value(keyColumns()[i]).toLongLong(), key[i].toLongLong());
    QCOMPARE(row.value("t101").toInt(), 40);
    QCOMPARE(row.value("t131").toInt(), 25);
    // Cell 80 was not given, so it is stored as 0, and the cells are stored with integer type, not
    // as text.
    QCOMPARE(row.value("t180").toInt(), 0);
    QCOMPARE(dataMdl().scalar("SELECT typeof(T131) FROM tabl1").toString(), QString("integer"));

    Cells changed = table1();
    changed[1] = "42";
    changed[31] = "27";
    report = saveTable(1, testkey::page("1", 80, changed));
    QVERIFY(report.written);
    QCOMPARE(report.notice, kUpdated);
    QCOMPARE(testkey::rowCount("tabl1"), 1);
    row = storedRow("tabl1");
    QCOMPARE(row.value("t101").toInt(), 42);
    QCOMPARE(row.value("t131").toInt(), 27);
    // The update keeps one row and the key: ktip is still the demo key's 11.
    QCOMPARE(row.value("ktip").toInt(), 11);
}

void SaveEngineTest::linkCheckRunsOnTheStoredTables()
{
    // Nothing else stored: cows, heifers and bulls all mismatch.
    SaveReport report = saveTable(1, testkey::page("1", 80, table1()));
    // With no other table stored, the check reports failing lines and then closes with the failure
    // line.
    QCOMPARE(report.linkLines.size(), 6);
    QCOMPARE(report.linkLines.last(), kFailedLine);

    // These values match table 1: 25 cows in tabl2, tabl7 and the tabl14 line, 5 heifers in two
    // tabl14 columns and 4 bulls in tabl15, so the next check passes.
    testkey::store("tabl2", {{"T201", 25}});
    testkey::store("tabl7", {{"T701", 25}});
    testkey::store("tabl14", {{"T141", "Линия А"}, {"T144", 25}, {"T145", 5}, {"T146", 5}});
    testkey::store("tabl15", {{"T1564", 4}});
    report = saveTable(1, testkey::page("1", 80, table1()));
    QCOMPARE(report.notice, kUpdated);
    QCOMPARE(report.linkLines, QStringList{kPassedLine});
    // linkCheckTable runs the same check without saving and gives the same lines.
    QCOMPARE(linkCheckTable(1, testkey::page("1", 80, table1())), QStringList{kPassedLine});

    // Table 2 against them (its row found by the page): table 3 is missing,
    // so only rule b reports.
    exists(2) = true;
    report = saveTable(2, testkey::page("2", 12, table2()));
    QCOMPARE(report.notice, kUpdated);
    QCOMPARE(report.linkLines.size(), 2);
    QVERIFY(report.linkLines.first().startsWith("Значение ячейки(1) Все поголовье\\Всего из Табл.3"));
}

void SaveEngineTest::table1OfZerosIsRefused()
{
    // A page of only zeros is refused before any write or link check.
    const SaveReport report = saveTable(1, testkey::page("1", 80));
    QCOMPARE(report.refusal.message,
             QString("Нельзя сохранять таблицу, в которой только 0. Введите данные отличные от 0,а потом "
                     "сохраните их!"));
    QVERIFY(!report.written);
    QVERIFY(report.notice.isEmpty());
    QVERIFY(report.linkLines.isEmpty());
    QCOMPARE(testkey::rowCount("tabl1"), 0);
}

void SaveEngineTest::emptyCellIsNoZeroForTheRefusal()
{
    // The refusal compares texts; an empty cell becomes "0" only in the check.
    CellTexts cells = testkey::page("1", 80);
    cells["meTM155"] = "";
    const SaveReport report = saveTable(1, cells);
    QCOMPARE(report.notice, kInserted);
    // The report carries the cells as normalised for saving, here the empty text turned into "0".
    QCOMPARE(report.cells.value("meTM155"), QString("0"));
    QCOMPARE(storedRow("tabl1").value("t155").toInt(), 0);
}

void SaveEngineTest::pageOfZeros_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("refused");
    // Only table 1 refuses a zero page. Table 2 accepts it as a new row or over its stored row.
    QTest::newRow("table 1 over its stored row") << 1 << true << true;
    QTest::newRow("table 2, new key") << 2 << false << false;
    QTest::newRow("table 2 over its stored row") << 2 << true << false;
}

void SaveEngineTest::pageOfZeros()
{
    QFETCH(int, ordinal);
    QFETCH(bool, stored);
    QFETCH(bool, refused);
    const QString label = QString::number(ordinal);
    const int count = ordinal == 1 ? 80 : 12;
    const QString table = "tabl" + label;
    QVariantMap before;
    if (stored) {
        saveTable(ordinal, testkey::page(label, count, ordinal == 1 ? table1() : table2()));
        before = storedRow(table);
    }
    const SaveReport report = saveTable(ordinal, testkey::page(label, count));
    QCOMPARE(testkey::rowCount(table), stored || !refused ? 1 : 0);
    if (refused) {
        QVERIFY(report.refusal.message.startsWith("Нельзя сохранять таблицу, в которой только 0."));
        QVERIFY(!report.written);
        QCOMPARE(storedRow(table), before);
        // A refusal leaves the exists flag as it was.
        QCOMPARE(exists(ordinal), stored);
        return;
    }
    QVERIFY(report.refusal.passed());
    QCOMPARE(report.notice, stored ? kUpdated : kInserted);
    QCOMPARE(report.linkLines, QStringList{kPassedLine}); // nothing else stored: 0 against 0
    const QVariantMap row = storedRow(table);
    for (int n = 1; n <= count; ++n)
        QCOMPARE(row.value(QString("t2%1").arg(n, 2, 10, QChar('0'))).toDouble(), 0.0);
}

void SaveEngineTest::blanksAroundIntegersAreIgnored()
{
    Cells padded = table1();
    padded[1] = " 40";
    padded[31] = "25 ";
    // Blanks around integers are trimmed before conversion on both the insert and the update path.
    QCOMPARE(saveTable(1, testkey::page("1", 80, padded)).notice, kInserted);
    QCOMPARE(storedRow("tabl1").value("t101").toInt(), 40);
    QCOMPARE(storedRow("tabl1").value("t131").toInt(), 25);
    padded[1] = "41  ";
    padded[51] = " 6 ";
    QCOMPARE(saveTable(1, testkey::page("1", 80, padded)).notice, kUpdated);
    const QVariantMap row = storedRow("tabl1");
    QCOMPARE(row.value("t101").toInt(), 41);
    QCOMPARE(row.value("t151").toInt(), 6);
    QCOMPARE(dataMdl().scalar("SELECT typeof(T151) FROM tabl1").toString(), QString("integer"));
}

void SaveEngineTest::brokenRuleWritesNothing_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    Cells t1 = table1();
    // Each row gives the messages of one failed step and the cell the focus goes to. A step can
    // give several messages, as columns 7 and 8 do.
    QTest::newRow("1: total below its breeding split")
        << 1 << false << Cells{{1, "100"}, {2, "60"}, {3, "50"}}
        << QStringList{"Не может быть меньше суммы 2-й и 3-й ячеек."} << "meTM101";
    QTest::newRow("1: columns 7 and 8 of the total, one step")
        << 1 << true << Cells{{1, "10"}, {7, "12"}, {8, "11"}}
        << QStringList{"Не может быть меньше 7-й ячейки.", "Не может быть меньше 8-й ячейки."} << "meTM101";
    QTest::newRow("1: period part above its total")
        << 1 << false << Cells{{1, "10"}, {17, "1"}, {18, "2"}}
        << QStringList{"Не может быть меньше 8-й ячейки."} << "meTM117";
    QTest::newRow("1: column sum")
        << 1 << true << Cells{{1, "10"}, {11, "9"}}
        << QStringList{"Сумма по первой колонке неверна."} << "meTM101";
    QTest::newRow("1: row below its class split")
        << 1 << false << Cells{{1, "20"}, {31, "10"}, {41, "10"}, {4, "4"}, {5, "4"}, {6, "4"},
                               {34, "4"}, {35, "4"}, {36, "4"}}
        << QStringList{"Не может быть меньше суммы 4-й,5-й и 6-й ячеек."} << "meTM131";
    Cells t2 = table2();
    t2[4] = "11";
    // Cows in cell 1 (25) must equal the sum of cells 2 and 4 to 9. That sum is 5 + 10 + 10 = 25,
    // and cell 4 at 11 makes it 26.
    QTest::newRow("2: cows against calvings") << 2 << true << t2
        << QStringList{"Должно быть равно сумме 2,4,5,6,7,8,9 ячеек."} << "meTM201";
    t2 = table2();
    // Cell 3 at 6 exceeds cell 2 at 5.
    t2[3] = "6";
    QTest::newRow("2: unfinished lactations") << 2 << false << t2
        << QStringList{"Не может быть меньше 3-ей ячейки."} << "meTM202";
    t2 = table2();
    // The average age must lie between 1,0 and 10,0.
    t2[10] = "10,5";
    QTest::newRow("2: average age") << 2 << true << t2 << QStringList{"Должно быть от 1,0 до 10,0."} << "meTM210";
    t2 = table2();
    // The age at first calving must lie between 500 and 1500.
    t2[12] = "1501";
    QTest::newRow("2: age at first calving") << 2 << false << t2
        << QStringList{"Неправильная средний возраст. Должно быть от 500 до 1500."} << "meTM212";
}

void SaveEngineTest::brokenRuleWritesNothing()
{
    QFETCH(int, ordinal);
    QFETCH(bool, stored);
    QFETCH(Cells, cells);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    const QString label = QString::number(ordinal);
    const int count = ordinal == 1 ? 80 : 12;
    const QString table = "tabl" + label;
    QVariantMap before;
    if (stored) {
        QCOMPARE(saveTable(ordinal, testkey::page(label, count, ordinal == 1 ? table1() : table2())).notice,
                 kInserted);
        before = storedRow(table);
    }
    const SaveReport report = saveTable(ordinal, testkey::page(label, count, cells));
    QCOMPARE(report.refusal.messages(), messages);
    QCOMPARE(report.refusal.cell, focus);
    QVERIFY(!report.written);
    QVERIFY(report.notice.isEmpty());
    QVERIFY(report.linkLines.isEmpty());
    // A refused save keeps the stored row, or the empty table, exactly as before.
    QCOMPARE(testkey::rowCount(table), stored ? 1 : 0);
    QCOMPARE(storedRow(table), before);
    QCOMPARE(exists(ordinal), stored);
}

void SaveEngineTest::table2KeepsDecimalsAsNumbers()
{
    CellTexts cells = testkey::page("2", 12, table2());
    cells["meTM205"] = "";
    // Emptying cell 5 drops 10 from the calving sum, so cell 4 goes from 10 to 20 to keep 5 + 20 =
    // 25 cows.
    cells["meTM204"] = "20";
    QCOMPARE(saveTable(2, cells).notice, kInserted);
    QSqlQuery query = dataMdl().run("SELECT typeof(T210), T210, T205, T211 FROM tabl2");
    QVERIFY(query.next());
    // The decimal cell is stored as a real and the emptied cell as 0.
    QCOMPARE(query.value(0).toString(), QString("real"));
    QCOMPARE(query.value(1).toDouble(), 2.5);
    QCOMPARE(query.value(2).toInt(), 0);
    QCOMPARE(query.value(3).toInt(), 7);

    cells["meTM210"] = "3,5";
    QCOMPARE(saveTable(2, cells).notice, kUpdated);
    QCOMPARE(dataMdl().scalar("SELECT T210 FROM tabl2").toDouble(), 3.5);
    QCOMPARE(dataMdl().scalar("SELECT typeof(T210) FROM tabl2").toString(), QString("real"));
}

void SaveEngineTest::table2ClearsTheAgeOfNoCows()
{
    // With no cows in cell 1 the age cells are cleared to 0 in both the report and the stored row,
    // not refused.
    const SaveReport report = saveTable(2, testkey::page("2", 12, {{10, "5,5"}, {12, "900"}}));
    QCOMPARE(report.notice, kInserted);
    QCOMPARE(report.cells.value("meTM210"), QString("0"));
    QCOMPARE(report.cells.value("meTM212"), QString("0"));
    const QVariantMap row = storedRow("tabl2");
    QCOMPARE(row.value("t210").toDouble(), 0.0);
    QCOMPARE(row.value("t212").toInt(), 0);
}

void SaveEngineTest::textThatIsNoNumberWritesNothing_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("table 1, new row") << 1 << false << 45 << "1 2" << "'1 2' is not a valid integer value";
    QTest::newRow("table 1, stored row") << 1 << true << 80 << "x" << "'x' is not a valid integer value";
    // Cell 11 of table 2 is read by no rule: the write itself refuses it.
    QTest::newRow("table 2, unchecked cell") << 2 << true << 11 << "7'; DROP TABLE tabl2; --"
                                             << "'7'; DROP TABLE tabl2; --' is not a valid integer value";
    // Table 2 decimals take a comma; "2.5" raises a ConversionError.
    QTest::newRow("table 2, decimal") << 2 << false << 10 << "2.5" << "'2.5' is not a valid floating point value";
}

void SaveEngineTest::textThatIsNoNumberWritesNothing()
{
    QFETCH(int, ordinal);
    QFETCH(bool, stored);
    QFETCH(int, cell);
    QFETCH(QString, text);
    QFETCH(QString, error);
    const QString label = QString::number(ordinal);
    const int count = ordinal == 1 ? 80 : 12;
    const Cells sound = ordinal == 1 ? table1() : table2();
    QVariantMap before;
    if (stored) {
        saveTable(ordinal, testkey::page(label, count, sound));
        before = storedRow("tabl" + label);
    }
    Cells cells = sound;
    cells[cell] = text;
    // The conversion error is thrown, not reported, and nothing is written.
    try {
        saveTable(ordinal, testkey::page(label, count, cells));
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), error);
    }
    QCOMPARE(testkey::rowCount("tabl" + label), stored ? 1 : 0);
    QCOMPARE(storedRow("tabl" + label), before);
}

void SaveEngineTest::failedInsertKeepsTheStoredRow()
{
    // Another window stored the key's row while this page still thinks it new.
    saveTable(2, testkey::page("2", 12, table2()));
    const QVariantMap before = storedRow("tabl2");
    // Clearing the flag makes the save insert a second row for the key. The database refuses it,
    // and the failure comes as an Error with the insert prefix, not as a ConversionError.
    exists(2) = false;
    Cells changed = table2();
    changed[11] = "9";
    try {
        saveTable(2, testkey::page("2", 12, changed));
        QFAIL("the second row of the key was accepted");
    } catch (const ConversionError &) {
        QFAIL("not a conversion error");
    } catch (const Error &e) {
        QVERIFY2(e.message().startsWith("Ошибка при добавлении записи.\n"), qPrintable(e.message()));
    }
    QCOMPARE(testkey::rowCount("tabl2"), 1);
    QCOMPARE(storedRow("tabl2"), before);
}

void SaveEngineTest::failedUpdateKeepsTheStoredRow()
{
    saveTable(1, testkey::page("1", 80, table1()));
    const QVariantMap before = storedRow("tabl1");
    dataMdl().run("CREATE TRIGGER refuse BEFORE UPDATE ON tabl1 BEGIN SELECT RAISE(ABORT, 'диск полон'); END");
    Cells changed = table1();
    changed[1] = "41";
    changed[51] = "6";
    try {
        saveTable(1, testkey::page("1", 80, changed));
        QFAIL("the failed update was reported as done");
    } catch (const Error &e) {
        // The message joins the update prefix and the database's own abort text.
        QCOMPARE(e.message(), QString("Ошибка при изменении записи.\nдиск полон"));
    }
    QCOMPARE(storedRow("tabl1"), before);
    // The failed update keeps the exists flag set.
    QVERIFY(exists(1));
    // The connection is usable afterwards: no transaction was left open.
    dataMdl().run("DROP TRIGGER refuse");
    QCOMPARE(saveTable(1, testkey::page("1", 80, changed)).notice, kUpdated);
    QCOMPARE(storedRow("tabl1").value("t101").toInt(), 41);
}

void SaveEngineTest::updateOfAVanishedRowReportsTheFailure()
{
    saveTable(2, testkey::page("2", 12, table2()));
    // The row vanishes behind the engine, so the update changes no row. This is reported in the
    // notice rather than thrown, and the flag is cleared.
    dataMdl().run("DELETE FROM tabl2");
    const SaveReport report = saveTable(2, testkey::page("2", 12, table2()));
    QVERIFY(!report.written);
    QCOMPARE(report.notice, QString("Ошибка при изменении записи."));
    QVERIFY(!exists(2));
    // The link check still runs after the failed update and ends with the failure line.
    QCOMPARE(report.linkLines.last(), kFailedLine);
    QCOMPARE(testkey::rowCount("tabl2"), 0);
}

void SaveEngineTest::failedLinkCheckKeepsTheWrite()
{
    // A missing tabl7 breaks the link check, but the written row stays and the error names the
    // table.
    dataMdl().run("DROP TABLE tabl7");
    const SaveReport report = saveTable(1, testkey::page("1", 80, table1()));
    QVERIFY(report.written);
    QCOMPARE(report.notice, kInserted);
    QVERIFY(report.linkLines.isEmpty());
    QVERIFY2(report.linkError.contains("tabl7"), qPrintable(report.linkError));
    QCOMPARE(testkey::rowCount("tabl1"), 1);
}

void SaveEngineTest::tableWithoutItsChecksStillWrites()
{
    // Table 6: a plain decimal cell, a masked decimal cell, an empty cell.
    CellTexts cells = testkey::page("6", 10, {{1, "10"}, {2, "6"}, {3, "12,5"}, {4, "1,85"}, {5, "6"}});
    cells["meTM610"] = "";
    // Ordinals follow allDataTables, where tabl4a and tabl5a come before tabl6, so table 6 is
    // ordinal 8. That table has no link check, so no lines appear.
    const SaveReport report = saveTable(8, cells);
    QCOMPARE(report.notice, kInserted);
    QVERIFY(report.linkLines.isEmpty());
    QSqlQuery query = dataMdl().run("SELECT T61, T62, T63, typeof(T64), T64, T610, god FROM tabl6");
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 10);
    QCOMPARE(query.value(1).toInt(), 6);
    QCOMPARE(query.value(2).toDouble(), 12.5);
    QCOMPARE(query.value(3).toString(), QString("real"));
    QCOMPARE(query.value(4).toDouble(), 1.85);
    QCOMPARE(query.value(5).toInt(), 0);
    QCOMPARE(query.value(6).toInt(), 2025);
    QVERIFY(!query.next());
}

void SaveEngineTest::table14RowsAreOnlyInserted()
{
    // tabl14 is ordinal 16 in the same order.
    const ReportTable &t14 = reportTable(16);
    auto row = [&](const QString &line, const QString &cows) {
        CellTexts cells;
        for (const CellSpec &cell : t14.cells)
            cells.insert(cell.name, "0");
        cells[t14.cells[0].name] = line;
        // The blanks are trimmed, and the twelve digits are kept as the text "123456789012".
        cells[t14.cells[1].name] = " 123456789012 ";
        // The total (cell 3) is the cows and heifers (cells 4 and 6).
        cells[t14.cells[2].name] = cows;
        cells[t14.cells[3].name] = cows;
        return cells;
    };
    QCOMPARE(saveTable(16, row("Линия А", "10")).notice, kInserted);
    QCOMPARE(saveTable(16, row("Линия Б", "15")).notice, kInserted);
    // Table 14 lines are always inserted, so two saves give two rows and its exists flag stays
    // false.
    QVERIFY(!exists(16));
    QCOMPARE(testkey::rowCount("tabl14"), 2);
    QCOMPARE(dataMdl().scalar("SELECT sum(T144) FROM tabl14").toInt(), 25);
    QCOMPARE(dataMdl().scalar("SELECT T142 FROM tabl14 WHERE T141=?", {QString("Линия Б")}).toString(),
             QString("123456789012"));
}

void SaveEngineTest::incompleteKeyWritesNothing()
{
    appState().key.kh.clear();
    // A key with an empty kh code is refused with an Error before anything is written.
    QVERIFY_THROWS_EXCEPTION(Error, saveTable(1, testkey::page("1", 80, table1())));
    QCOMPARE(testkey::rowCount("tabl1"), 0);
}

QTEST_GUILESS_MAIN(SaveEngineTest)
#include "tst_saveengine.moc"
