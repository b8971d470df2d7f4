/*
 * Exercises report table 11, a page of eight rows by four columns, through its entry check,
 * saving, exporting and the regional summary. at() maps a row and column to cell numbers 1 … 32,
 * and the page builders soundTable, withImprovers and overHead describe pages through it. Rows
 * come in pairs, a head count and the part of it from improver bulls, for the total, heifers, bull
 * calves and cows. The columns are head, elite-record, elite and class 1. The check tests compare
 * the first failing rule only, while the save, export and summary tests read back what saveTable
 * or storeRow stored.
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

class Table11Test : public QObject {
    Q_OBJECT
private slots:
    void rulesInOrder_data();
    void rulesInOrder();
    void insertsThenUpdatesOneRow();
    void exportWritesTheStoredRow();
    void summaryOfTheRegion();
    void summaryOfOneDistrictHasNoFarms();
    void summaryPageBreak_data();
    void summaryPageBreak();
};

namespace {

// Ordinal of table 11 for reportTable and the other calls; cell names use the label "11".
constexpr int kOrdinal = 13;

// Cell of row r (1 … 8), column c (1 … 4).
int at(int r, int c) { return 4 * (r - 1) + c; }

// Heifers 4 (elite 1, class 1 2), bull calves 2 (elite-record 1), cows 4
// (elite 3), none from improver bulls; the total row 10, 1, 4, 2.
Cells soundTable()
{
    // Column sums hold: row 1 equals rows 3 + 5 + 7 in each column, e.g. head 4 + 2 + 4 = 10,
    // elite 1 + 0 + 3 = 4, and each row's classes stay within its head (heifers 0 + 1 + 2 ≤ 4).
    return {{at(1, 1), "10"}, {at(1, 2), "1"}, {at(1, 3), "4"}, {at(1, 4), "2"},
            {at(3, 1), "4"},  {at(3, 3), "1"}, {at(3, 4), "2"},
            {at(5, 1), "2"},  {at(5, 2), "1"},
            {at(7, 1), "4"},  {at(7, 3), "3"}};
}

// The same with animals from improver bulls: 1 heifer (class 1), 2 cows
// (1 elite-record, 1 elite).
Cells withImprovers()
{
    // Row 2 (3, 1, 1, 1) equals rows 4 + 6 + 8 column by column: 1 + 0 + 2 = 3, 0 + 0 + 1 = 1, 0 +
    // 0 + 1 = 1, 1 + 0 + 0 = 1.
    Cells c = soundTable();
    c.insert(at(2, 1), "3");
    c.insert(at(2, 2), "1");
    c.insert(at(2, 3), "1");
    c.insert(at(2, 4), "1");
    c.insert(at(4, 1), "1");
    c.insert(at(4, 4), "1");
    c.insert(at(8, 1), "2");
    c.insert(at(8, 2), "1");
    c.insert(at(8, 3), "1");
    return c;
}

// Row r holds 1 head with 2 of elite-record; its total row (1 or 2) adds
// them up, and with `sumsHold` another row of the same kind adds 5 head of
// no class, so that only row r's own rule fails.
Cells overHead(int r, bool sumsHold)
{
    Cells c;
    // Odd rows belong to total row 1 and even rows (improvers) to row 2. Example r = 3: row 3 is 1
    // head with 2 elite-record, row 1 becomes 6 head with 2 and row 5 gets 5 head, so head 1 + 5 =
    // 6 and elite-record 2 hold while row 3's 2 > 1 fails.
    const int total = r % 2 == 1 ? 1 : 2;
    c.insert(at(r, 1), "1");
    c.insert(at(r, 2), "2");
    // Without sumsHold the total row is itself 1 head with 2 elite-record, so its own row rule is
    // the first to fail.
    c.insert(at(total, 1), sumsHold ? "6" : "1");
    c.insert(at(total, 2), "2");
    if (sumsHold)
        c.insert(at(r == 7 || r == 8 ? r - 2 : r + 2, 1), "5");
    return c;
}

// Fills the 32 cells of label "11" from the typed map.
CellTexts page(const Cells &cells) { return testkey::page("11", 32, cells); }

} // namespace

// Row names give the rule broken. Rules 1 and 3–5 make row 1 the sum of rows 3, 5 and 7 in each
// column, and 2 keeps row 1's classes within its head. Rules 6–10 do the same for row 2 against
// rows 4, 6 and 8, and 11–16 keep each of rows 3–8 within its head. column() builds the sum text
// with or without the improvers suffix, and row() the text naming the failing row.
void Table11Test::rulesInOrder_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const auto column = [](const char *which, bool improvers) {
        return QString("Общее количество должно быть равно %1по %2 колонке%3.")
            .arg(QString(improvers && QString(which) == "четвертой" ? "" : "сумме "), QString::fromUtf8(which),
                 QString(improvers ? "(от быков-улучшателей)" : ""));
    };
    const auto row = [](const char *which) {
        return QString("Общее количество не может быть меньше суммы по %1 строке.").arg(QString::fromUtf8(which));
    };
    QTest::newRow("sound") << soundTable() << QString() << QString();
    QTest::newRow("sound with improvers") << withImprovers() << QString() << QString();
    QTest::newRow("all zeros") << Cells{} << QString() << QString();
    QTest::newRow("1: total one above") << with(soundTable(), {{1, "11"}}) << column("первой", false) << "meTM1101";
    // Cell 1 at 6 breaks rule 1 (6 ≠ 10) and rule 2 (classes 1 + 4 + 2 = 7 > 6); only rule 1 is
    // reported.
    QTest::newRow("1 before 2") << with(soundTable(), {{1, "6"}}) << column("первой", false) << "meTM1101";
    QTest::newRow("2: total row's classes above its head") << overHead(3, false) << row("первой") << "meTM1101";
    QTest::newRow("3: second column") << with(soundTable(), {{2, "0"}}) << column("второй", false) << "meTM1102";
    QTest::newRow("4: third column") << with(soundTable(), {{3, "3"}}) << column("третьей", false) << "meTM1103";
    QTest::newRow("5: fourth column") << with(soundTable(), {{4, "1"}}) << column("четвертой", false) << "meTM1104";
    QTest::newRow("6: improvers' first column") << with(withImprovers(), {{5, "4"}})
                                                << column("первой", true) << "meTM1105";
    QTest::newRow("7: improvers' row classes above its head") << overHead(4, false) << row("второй") << "meTM1105";
    QTest::newRow("8: improvers' second column") << with(withImprovers(), {{6, "0"}})
                                                 << column("второй", true) << "meTM1106";
    QTest::newRow("9: improvers' third column") << with(withImprovers(), {{7, "0"}})
                                                << column("третьей", true) << "meTM1107";
    // Rule 10's text lacks "сумме".
    QTest::newRow("10: improvers' fourth column")
        << with(withImprovers(), {{8, "0"}})
        << QString("Общее количество должно быть равно по четвертой колонке(от быков-улучшателей).") << "meTM1108";
    // Rows 3 … 8 give rules 11 … 16 (8 + r); each focus is that row's head cell, e.g. r = 5 →
    // at(5, 1) = 17.
    const char *const words[] = {"третьей", "четвертой", "пятой", "шестой", "седьмой", "восьмой"};
    for (int r = 3; r <= 8; ++r) {
        const QByteArray name = QByteArray::number(8 + r) + ": row " + QByteArray::number(r) + " classes above its head";
        QTest::newRow(name.constData()) << overHead(r, true) << row(words[r - 3]) << cellName("11", at(r, 1));
    }
    QTest::newRow("11: heifers' classes equal to the head")
        << with(overHead(3, true), {{at(3, 2), "1"}, {at(1, 2), "1"}}) << QString() << QString();
    // Improvers' rows above the rows they belong to pass while the sums hold.
    QTest::newRow("improvers above their row")
        << with(soundTable(), {{5, "20"}, {13, "20"}}) << QString() << QString();
}

// Table 11 reports one rule at a time; moreMessages stays empty even where two rules fail.
void Table11Test::rulesInOrder()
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

// Saving withImprovers inserts, then saving soundTable updates the row of the same key.
void Table11Test::insertsThenUpdatesOneRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    SaveReport report = saveTable(testkey::demoKey(), kOrdinal, page(withImprovers()), exists);
    QCOMPARE(report.notice, QStringLiteral("Добавлена новая запись."));
    QVERIFY(report.written && exists);
    QVERIFY(report.linkLines.isEmpty());
    // Fields are T11 plus the two-digit cell number: T1105 is row 2's head (3), T1116 row 4's
    // class 1 (1), T1132 row 8's class 1, untyped and so 0.
    QSqlQuery row = dataMdl().run("SELECT T1101, T1105, T1116, T1132 FROM tabl11");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 10);
    QCOMPARE(row.value(1).toInt(), 3);
    QCOMPARE(row.value(2).toInt(), 1);
    QCOMPARE(row.value(3).toInt(), 0);
    row.finish();

    report = saveTable(testkey::demoKey(), kOrdinal, page(soundTable()), exists);
    QCOMPARE(report.notice, QStringLiteral("Запись изменена."));
    QCOMPARE(testkey::rowCount("tabl11"), 1);
    // The update writes every field: row 2's head, absent from the sound table, goes back to 0
    // rather than keeping 3.
    QCOMPARE(dataMdl().scalar("SELECT T1105 FROM tabl11").toInt(), 0);
}

void Table11Test::exportWritesTheStoredRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    QVERIFY(saveTable(testkey::demoKey(), kOrdinal, page(withImprovers()), exists).written);
    exportTable(kOrdinal);
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QJsonObject cells = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл11"));
    // E2 holds the year followed by a word, as text.
    QCOMPARE(cells.value("E2").toString(), QString("2025 году"));
    const Cells typed = withImprovers();
    // Table rows 1 … 8 land on sheet rows 8, 10, 11, 13, 14, 16, 17 and 19, columns C … F; e.g. n
    // = 13 (row 4, column 1) → C13. Untyped cells compare with 0 through the "0" default, and
    // every cell must be written as a number.
    const QList<int> sheetRows{8, 10, 11, 13, 14, 16, 17, 19};
    const QString columns = "CDEF";
    for (int n = 1; n <= 32; ++n) {
        const QString address = columns[(n - 1) % 4] + QString::number(sheetRows[(n - 1) / 4]);
        const QJsonValue value = cells.value(address);
        QVERIFY2(value.isDouble(), qPrintable(address));
        QCOMPARE(value.toDouble(), typed.value(n, "0").toDouble());
    }
    // Rows 9, 12, 15 and 18 separate the pairs and stay empty.
    for (int empty : {9, 12, 15, 18})
        QVERIFY(cells.value("C" + QString::number(empty)).isUndefined());
    QCOMPARE(cells.value("A11").toString(), QString("Телок"));
    QCOMPARE(cells.value("D5").toString(), QString("элита-рекорд"));
}

namespace {

// Two commercial farms of district 1 and a pedigree farm of district 2
// that sold only bull calves and cows.
void storeSummaryFixture()
{
    // Farm 1 holds 4 head overall and 4 heifers, one elite in each, with 1 heifer from improvers
    // in both row 2 and row 4. Farm 2 holds 2 heifers, both elite-record. Farm 3 types only bull
    // calves (3, 1 elite-record) and cows (5, all class 1), not its total rows.
    storeRow("tabl11", demoKey(1, 1, 31, 1, 1),
             {{"T1101", 4}, {"T1103", 1}, {"T1109", 4}, {"T1111", 1}, {"T1105", 1}, {"T1113", 1}});
    storeRow("tabl11", demoKey(1, 2, 31, 1, 11), {{"T1101", 2}, {"T1102", 2}, {"T1109", 2}, {"T1110", 2}});
    storeRow("tabl11", demoKey(2, 1, 21, 2, 2),
             {{"T1117", 3}, {"T1118", 1}, {"T1125", 5}, {"T1128", 5}});
}

// Columns 4 … 7 hold the four values of a table row; an empty cell reads as 0.
QList<double> rowValues(const MemorySheet &sheet, int row)
{
    QList<double> values;
    for (int c = 4; c <= 7; ++c)
        values << sheet.value(row, c).toDouble();
    return values;
}

} // namespace

// Region summary over the three stored rows; run() returns 7 for them.
void Table11Test::summaryOfTheRegion()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    const SummaryChoice choice{36, std::nullopt, 2025, "Воронежская область", ""};
    QCOMPARE(SummaryEngine(reportTable(kOrdinal).summary(), choice, sheet).run(), 7);
    QCOMPARE(sheet.value(3, 5).toInt(), 2025);
    QCOMPARE(sheet.value(2, 7).toString(), QStringLiteral("Лист1"));
    QCOMPARE(sheet.value(10, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' '));
    // The total block: rows with data only, each with its own label; the
    // rows of the stored data are not added up across rows.
    const QString improvers = QStringLiteral("в том числе от быков улучшателей");
    QCOMPARE(sheet.value(13, 3).toString(), QStringLiteral("Всего"));
    // Total 6 = 4 + 2 from farms 1 and 2; farm 3 stored no total row, so its bull calves and cows
    // do not enter it.
    QCOMPARE(rowValues(sheet, 13), (QList<double>{6, 2, 1, 0}));
    QCOMPARE(sheet.value(14, 3).toString(), improvers);
    QCOMPARE(rowValues(sheet, 14), (QList<double>{1, 0, 0, 0}));
    QCOMPARE(sheet.value(15, 3).toString(), QStringLiteral("Телок"));
    // Heifers 6 = 4 + 2, with elite-record 2 from farm 2 and elite 1 from farm 1.
    QCOMPARE(rowValues(sheet, 15), (QList<double>{6, 2, 1, 0}));
    QCOMPARE(sheet.value(16, 3).toString(), improvers);
    QCOMPARE(sheet.value(17, 3).toString(), QStringLiteral("Бычков"));
    // Bull calves and cows come from farm 3 alone.
    QCOMPARE(rowValues(sheet, 17), (QList<double>{3, 1, 0, 0}));
    QCOMPARE(sheet.value(18, 3).toString(), QStringLiteral("Коров"));
    QCOMPARE(rowValues(sheet, 18), (QList<double>{5, 0, 0, 5}));
    // No cow improvers were stored, so nothing follows the cows; zeros in a written row, like the
    // total's class 1, stay blank.
    QVERIFY(!sheet.value(19, 3).isValid());
    QVERIFY(!sheet.value(13, 7).isValid());
    // The second breed: only bull calves and cows, a two-row block.
    int holstein = 0;
    // The loop stops at the first match, searching rows 19 … 59 for the breed heading.
    for (int row = 19; row < 60 && !holstein; ++row)
        if (sheet.value(row, 2).toString() == QStringLiteral("Голштинская"))
            holstein = row;
    QVERIFY(holstein > 0);
    QCOMPARE(sheet.value(holstein + 1, 3).toString(), QStringLiteral("Бычков"));
    QCOMPARE(sheet.value(holstein + 2, 3).toString(), QStringLiteral("Коров"));
    // Only rows with data get a line, so the block ends after the cows.
    QVERIFY(!sheet.value(holstein + 3, 3).isValid());
}

void Table11Test::summaryOfOneDistrictHasNoFarms()
{
    Workplace place;
    // Restricting the choice to district 1 leaves farms 1 and 2.
    storeSummaryFixture();
    MemorySheet sheet;
    const SummaryChoice choice{36, 1, 2025, "Воронежская область", "Аннинский"};
    // Total, the breed and the category; no block per farm.
    QCOMPARE(SummaryEngine(reportTable(kOrdinal).summary(), choice, sheet).run(), 3);
    // No cell may carry the farm's name anywhere on the sheet.
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it)
        QVERIFY2(!it.value().toString().contains(QStringLiteral("Заря")), qPrintable(it.value().toString()));
    // logLines gives the log text for a count of added records; a count of 0 yields the single
    // line checked here.
    QCOMPARE(SummaryEngine::logLines(reportTable(kOrdinal).summary(), 0),
             QStringList{"В итоговую таблицу 11 не добавлено записей."});
}

void Table11Test::summaryPageBreak_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<bool>("allRows");
    QTest::addColumn<int>("headerCopyAt");
    QTest::addColumn<int>("valuesRow");
    // Eight rows with data and 8 rows left: 8 + 3 ≥ 8.
    QTest::newRow("eight rows, eight left: next page") << 55 << true << 64 << 72;
    // Four rows with data and 8 left: 4 + 3 < 8.
    QTest::newRow("four rows, eight left: no break") << 55 << false << 0 << 56;
}

void Table11Test::summaryPageBreak()
{
    QFETCH(int, startRow);
    QFETCH(bool, allRows);
    QFETCH(int, headerCopyAt);
    QFETCH(int, valuesRow);
    Workplace place;
    QMap<QString, QVariant> values;
    // Each row's head field, zero-padded: r = 1 → T1101, r = 3 → at(3, 1) = 9 → T1109, r = 8 → 29
    // → T1129.
    for (int r = 1; r <= (allRows ? 8 : 4); ++r)
        values.insert(QStringLiteral("T11%1").arg(at(r, 1), 2, 10, QLatin1Char('0')), 7);
    storeRow("tabl11", demoKey(1, 1, 11, 1, 1), values);
    SummaryTableDef recipe = reportTable(kOrdinal).summary();
    recipe.startRow = startRow;
    MemorySheet sheet;
    SummaryEngine(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, sheet).run();
    QCOMPARE(sheet.value(valuesRow, 4).toInt(), 7);
    // The first line of the block is the total row.
    QCOMPARE(sheet.value(valuesRow, 3).toString(), QStringLiteral("Всего"));
    if (headerCopyAt == 0) {
        QVERIFY(sheet.headerCopiesAt.isEmpty() || sheet.headerCopiesAt.first() > valuesRow);
    } else {
        QCOMPARE(sheet.headerCopiesAt.first(), headerCopyAt);
        // The next page's name sits one row below the copied header, in column 7.
        QCOMPARE(sheet.value(headerCopyAt + 1, 7).toString(), QStringLiteral("Лист2"));
    }
}

QTEST_GUILESS_MAIN(Table11Test)
#include "tst_table11.moc"
