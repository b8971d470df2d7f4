// Tables 15 and 15a: sires by their dams' yield and fat or protein content.
#include "datarows.h"
#include "entry/formtable.h"
#include "export/export.h"
#include "export/exportmaps.h"
#include "keyfixture.h"
#include "platform/errors.h"
#include "summary/summaryrun.h"
#include "summary/summarytables.h"
#include "workbook/templatefile.h"
#include "workplace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <map>

using namespace stadex;
using Cells = QMap<int, QString>;

namespace {

// Ordinals of the two tables. On the entry form, ordinal - 1 is the table's tab index and its slot
// in appState().recordExists. labelOf maps any ordinal other than kTable15 to "15a".
constexpr int kTable15 = 17;
constexpr int kTable15a = 18;

// Cells are numbered row by row, nine to a row: row 1 column 1 is cell 1, row 8 column 1 is cell
// 64 (the grand total), and row 8 column 9 is cell 72, the last of the 72.
int cellOf(int row, int column) { return 9 * (row - 1) + column; }

// A grid that holds together: row r, class column c (2 … 9) holds r + c
// sires, except row 3, which has none; column 1 and row 8 are the totals.
Cells soundGrid()
{
    Cells cells;
    // Indexed by class column 2 … 9; slots 0 and 1 stay unused.
    int classTotals[10] = {};
    int all = 0;
    for (int r = 1; r <= 7; ++r) {
        int rowTotal = 0;
        for (int c = 2; c <= 9; ++c) {
            // For example, row 1 column 2 (cell 2) holds 3. Row 3 holds zeros, yet it still takes
            // part in every sum.
            const int value = r == 3 ? 0 : r + c;
            cells[cellOf(r, c)] = QString::number(value);
            rowTotal += value;
            classTotals[c] += value;
        }
        // A row total is the sum of r + c over c = 2 … 9, that is 8r + 44. Row 1 gets 52 in cell
        // 1.
        cells[cellOf(r, 1)] = QString::number(rowTotal);
        all += rowTotal;
    }
    // Class column c sums to 25 + 6c over the six non-empty rows, e.g. 37 in cell 65 for column 2.
    for (int c = 2; c <= 9; ++c)
        cells[cellOf(8, c)] = QString::number(classTotals[c]);
    // The grand total in cell 64 is the sum of 8r + 44 over rows 1, 2, 4, 5, 6 and 7, which is 200
    // + 264 = 464. Tests below use this value as the total of table 15.
    cells[64] = QString::number(all);
    return cells;
}

// The grid with the given cells changed by the given amounts.
Cells shifted(const QMap<int, int> &changes)
{
    // Each change is added to the sound value. A key missing from the grid would read as 0 through
    // value() and then be created.
    Cells cells = soundGrid();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        cells[it.key()] = QString::number(cells.value(it.key()).toInt() + it.value());
    return cells;
}

// Any ordinal other than kTable15 yields "15a", so only these two ordinals are meaningful here.
QString labelOf(int ordinal) { return ordinal == kTable15 ? QStringLiteral("15") : QStringLiteral("15a"); }

// Builds the page's cell texts for the table label with all 72 cells, filled from the given map.
CellTexts pageOf(int ordinal, const Cells &cells) { return testkey::page(labelOf(ordinal), 72, cells); }

// Link message shown when table 1's sires (cell 11) differ from table 15's grand total.
const QString kLineA = "Значение ячейки(11) Быки-производители\\Всего пробонитировано из Табл.1 не равно "
                       "Значению ячейки(64) Итого быков\\Всего в группе из Табл.15.";
// Link message shown when table 15a's grand total exceeds table 15's. Equal or smaller totals
// pass.
const QString kLineB = "Значению ячейки(64) Итого быков\\Всего в группе из Табл.15a не должно быть больше "
                       "Значения ячейки(64) Итого быков\\Всего в группе из Табл.15.";
// Closing line of a link check with no broken link; kFailed closes a check that printed at least
// one message.
const QString kPassed = "НЕТ ошибок межтабличной увязки.Продолжайте ввод!";
const QString kFailed = "ИСПРАВЬТЕ ОШИБКИ!";

// Database column name of a cell: the table label followed by the cell number padded to two
// digits, e.g. column(kTable15a, 7) gives "T15a07" and column(kTable15, 64) gives "T1564".
QString column(int ordinal, int n)
{
    return QStringLiteral("T%1%2").arg(labelOf(ordinal)).arg(n, 2, 10, QLatin1Char('0'));
}

// Runs python3 with openpyxl on the script; its standard output as JSON.
QJsonObject readWithOpenpyxl(const char *script, const QStringList &arguments)
{
    QProcess process;
    // With -c, the script's sys.argv[1], [2], … are the given arguments in order.
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    // After 60 seconds without finishing, an empty object is returned, so the caller's comparisons
    // fail instead of hanging.
    if (!process.waitForFinished(60000))
        return {};
    // A non-zero exit is only logged. Standard output is still parsed, and output that is not JSON
    // yields an empty object.
    if (process.exitCode() != 0)
        qWarning("%s", process.readAllStandardError().constData());
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// ---- Summary fixture ----------------------------------------------------------

// Table 15 (or 15a) of one key: class cell c of row r holds seed * 100 + 9r + c,
// column 1 holds seed; row 3 is empty and so is class 5 of every row.
// Cell 64 is 10 * seed, which table 1's sires (and table 15a's total) match.
QMap<QString, QVariant> gridValues(int ordinal, int seed)
{
    QMap<QString, QVariant> v;
    for (int n = 1; n <= 72; ++n) {
        const int r = (n - 1) / 9 + 1;
        const int c = (n - 1) % 9 + 1;
        // For example, seed 2 at row 1 column 2 gives 200 + 9 + 2 = 211.
        int value = seed * 100 + 9 * r + c;
        // Column 1 holds the seed itself rather than the sum of the row's classes. The summary
        // tests only compare sums, so the grid need not pass the table's own rules.
        if (c == 1)
            value = seed;
        // Every cell of row 3 and of class 5 is 0, so the sheet shows no row 3 and leaves class-5
        // cells empty.
        if (r == 3 || c == 5)
            value = 0;
        // Cell 64 is set after the column-1 rule, so 10 * seed replaces seed there.
        // storeSummaryKeys gives table 1's T111 the same 10 * seed, so the link holds.
        if (n == 64)
            value = 10 * seed;
        v.insert(column(ordinal, n), value);
    }
    return v;
}

// The block rows of a group, as the sheet shows them: label -> nine values
// (0 for an empty cell), summed here over the seeds.
QMap<QString, QList<int>> expectedRows(int ordinal, const QList<int> &seeds)
{
    // One label per grid row; the eighth is the totals row.
    const QStringList labels{"до 7000",     "7001-8000",   "8001-9000",     "9001-10000",
                             "10001-11000", "11001-12000", "12001 и более", "Итого быков"};
    QMap<QString, QList<int>> rows;
    for (int r = 1; r <= 8; ++r) {
        // Row 3 is all zeros, and the sheet shows no row for it, so it is left out of the expected
        // map.
        if (r == 3)
            continue;
        QList<int> values;
        for (int c = 1; c <= 9; ++c) {
            int sum = 0;
            // The grid is rebuilt for every cell and seed. For seeds {1, 2}, row 1 column 2 sums
            // to 111 + 211 = 322.
            for (int seed : seeds)
                sum += gridValues(ordinal, seed).value(column(ordinal, cellOf(r, c))).toInt();
            values.append(sum);
        }
        rows.insert(labels.at(r - 1), values);
    }
    return rows;
}

// One block of rows on a summary sheet, as readBlocks finds them.
struct Block {
    QString heading; // column 2 texts joined by '|', empty for the total
    // Row label to the nine values read from columns 4 to 12, with grid columns 1 … 9 in order.
    QMap<QString, QList<int>> rows;
};

// Headings in column 2, labels in column 3, values in columns 4 to 12.
QList<Block> readBlocks(const MemorySheet &sheet, int lastRow)
{
    QList<Block> blocks;
    bool inBlock = false;
    QString pending;
    // Row 14 is where the first block starts in the summary sheets these tests read.
    for (int row = 14; row <= lastRow; ++row) {
        const QString heading = sheet.value(row, 2).toString();
        const QString label = sheet.value(row, 3).toString();
        if (!heading.isEmpty()) {
            // Consecutive heading rows are joined, e.g. "ПЛЕМЕННЫЕ ХОЗЯЙСТВА|ПОРОДЫ МОЛОЧНОГО
            // НАПРАВЛ".
            pending = pending.isEmpty() ? heading : pending + "|" + heading;
            inBlock = false;
            continue;
        }
        // A row with neither heading nor label ends the current block, so the next labelled row
        // opens a new one.
        if (label.isEmpty()) {
            inBlock = false;
            continue;
        }
        // The first labelled row after a heading or a gap opens a block with the pending heading.
        // The region total at the top has no heading, so its heading stays empty.
        if (!inBlock) {
            blocks.append({pending, {}});
            pending.clear();
            inBlock = true;
        }
        QList<int> values;
        for (int c = 4; c <= 12; ++c)
            values.append(sheet.value(row, c).toInt());
        blocks.last().rows.insert(label, values);
    }
    return blocks;
}

// Workbook over the sheets owned by a Books. sheet() throws Error for an unknown name, and save()
// does nothing, so all results stay in memory for the test to read.
struct MemoryBook : SummaryWorkbook {
    // Not owned: the Books that set it must outlive the book.
    std::map<QString, MemorySheet> *sheets;
    SummarySheet &sheet(const QString &name) override
    {
        if (!sheets->count(name))
            throw Error("no sheet " + name);
        return sheets->at(name);
    }
    void save() override {}
};

struct Books {
    std::map<QString, MemorySheet> sheets;
    Books()
    {
        // operator[] default-constructs one empty MemorySheet per summary table, so every sheet
        // the summary asks for exists.
        for (const SummaryTableDef &table : summaryTables())
            sheets[table.sheet];
    }
    SummaryWorkbookOpener opener()
    {
        // The path is ignored: every opened book shares this map through the captured this, so
        // Books must not move while an opener is in use.
        return [this](const QString &) {
            auto book = std::make_unique<MemoryBook>();
            book->sheets = &sheets;
            return std::unique_ptr<SummaryWorkbook>(std::move(book));
        };
    }
};

// Three keys whose links hold: a pedigree farm (type 11 of breed 1), an
// ordinary farm of category 11 (breed 1), both in district 1, and a
// commodity farm of district 2 (breed 2).
void storeSummaryKeys()
{
    // Each key is paired with the seed of its grid, 1, 2 or 3.
    const QList<std::pair<RecordKey, int>> keys{{demoKey(1, 1, 21, 1, 11), 1},
                                                {demoKey(1, 2, 11, 1, 1), 2},
                                                {demoKey(2, 1, 31, 2, 2), 3}};
    for (const auto &[key, seed] : keys) {
        // Table 1's sires (T111) equal the grid's cell 64, so each key's table 1 to table 15 link
        // holds.
        storeRow("tabl1", key, {{"T101", 10 * seed}, {"T111", 10 * seed}});
        storeRow("tabl15", key, gridValues(kTable15, seed));
        // Table 15a gets the same numbers as table 15, so its total never exceeds table 15's.
        storeRow("tabl15a", key, gridValues(kTable15a, seed));
    }
}

} // namespace

// Each slot whose name ends in _data supplies the rows for the slot of the same name without the
// suffix.
class Table15Test : public QObject {
    Q_OBJECT
private slots:
    void soundGridPasses_data();
    void soundGridPasses();
    void rulesInOrder_data();
    void rulesInOrder();
    void linksOfTable15_data();
    void linksOfTable15();
    void missingTablesCountAsZero();
    void saveInsertsThenUpdates_data();
    void saveInsertsThenUpdates();
    void saving15aRunsTheAllLinksCheck_data();
    void saving15aRunsTheAllLinksCheck();
    void pageShowsItsHead();
    void exportWritesTheGrid_data();
    void exportWritesTheGrid();
    void summaryOfARegion_data();
    void summaryOfARegion();
    void summaryOfADistrictHasNoFarmLevel();
    void pageBreaks_data();
    void pageBreaks();
};

void Table15Test::soundGridPasses_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::newRow("15") << kTable15;
    QTest::newRow("15a") << kTable15a;
}

void Table15Test::soundGridPasses()
{
    QFETCH(int, ordinal);
    CellTexts texts = pageOf(ordinal, soundGrid());
    QVERIFY(checkTable(ordinal, texts).passed());
    // An empty cell reads 0.
    CellTexts empty = pageOf(ordinal, {});
    for (auto it = empty.begin(); it != empty.end(); ++it)
        it.value().clear();
    QVERIFY(checkTable(ordinal, empty).passed());
    // The check rewrites the cleared texts, so cell 37 (row 5, column 1) holds "0" afterwards.
    QCOMPARE(empty.value(cellName(labelOf(ordinal), 37)), QStringLiteral("0"));
}

void Table15Test::rulesInOrder_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // Column rules 1 … 9 compare a column's row-8 total with the sum of its rows. The reported
    // cell is that row-8 cell, 64 + column - 1.
    const auto column = [](const char *which) {
        return QStringLiteral("Общее количество должно быть равно сумме по %1 колонке.").arg(QString::fromUtf8(which));
    };
    // Row rules 10 … 17 compare a row's column-1 total with the sum of its classes. The reported
    // cell is column 1 of the row.
    const auto row = [](const char *which) {
        return QStringLiteral("Общее количество должно быть равно сумме по %1 строке.").arg(QString::fromUtf8(which));
    };
    for (int ordinal : {kTable15, kTable15a}) {
        const QByteArray t = labelOf(ordinal).toLatin1() + ": ";
        // Cell 64 becomes 465 while column 1 sums to 464, so rule 1 fails first.
        QTest::newRow(t + "1: total above column 1")
            << ordinal << shifted({{64, 1}}) << column("первой") << 64;
        QTest::newRow(t + "2: total below column 2")
            << ordinal << shifted({{65, -1}}) << column("второй") << 65;
        QTest::newRow(t + "9: total of column 9")
            << ordinal << shifted({{72, 1}}) << column("девятой") << 72;
        // A row-7 class cell breaks its column first, then its row.
        QTest::newRow(t + "5 before 16") << ordinal << shifted({{59, 1}}) << column("пятой") << 68;
        // The column holds when its total moves with the cell; the row does not.
        QTest::newRow(t + "10: row 1") << ordinal << shifted({{2, 1}, {65, 1}}) << row("первой") << 1;
        // Here the column-1 total and cell 64 agree at 465, but row 1's total of 53 exceeds its
        // classes' 52.
        QTest::newRow(t + "10: row 1 below") << ordinal << shifted({{1, 1}, {64, 1}}) << row("первой") << 1;
        // Cell 19 is row 3's total. Setting it to 1, with the grand total raised to match, leaves
        // column 1 whole against a row of zero classes.
        QTest::newRow(t + "12: the empty row 3")
            << ordinal << shifted({{19, 1}, {64, 1}}) << row("третьей") << 19;
        // Cell 63 is row 7, class 9. Lowering it and cell 72 keeps column 9 whole, but row 7's
        // total in cell 55 no longer matches.
        QTest::newRow(t + "16: row 7") << ordinal << shifted({{63, -1}, {72, -1}}) << row("седьмой") << 55;
        // Rule 17 (row 8) follows from rules 1 to 16: it fails only after one
        // of them, as in the first case above.
    }
}

void Table15Test::rulesInOrder()
{
    QFETCH(int, ordinal);
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(int, focus);
    CellTexts texts = pageOf(ordinal, cells);
    const Finding finding = checkTable(ordinal, texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, cellName(labelOf(ordinal), focus));
    // A check reports only its first broken rule.
    QVERIFY(finding.moreMessages.isEmpty());
}

void Table15Test::linksOfTable15_data()
{
    QTest::addColumn<int>("sires");       // table 1, cell 11
    QTest::addColumn<int>("total15a");    // table 15a, cell 64
    QTest::addColumn<QStringList>("lines");
    // 464, the sound grid's grand total.
    const int total = soundGrid().value(64).toInt();
    QTest::newRow("all agree") << total << total << QStringList{kPassed};
    // The 15a rule only forbids a larger total, so a smaller one passes.
    QTest::newRow("b: 15a below 15 holds") << total << total - 1 << QStringList{kPassed};
    QTest::newRow("a: table 1 one more") << total + 1 << total << QStringList{kLineA, kFailed};
    QTest::newRow("a: table 1 one less") << total - 1 << total << QStringList{kLineA, kFailed};
    QTest::newRow("b: 15a one more") << total << total + 1 << QStringList{kLineB, kFailed};
    // Both links break; their messages come in rule order, before the closing line.
    QTest::newRow("a and b") << 0 << total + 5 << QStringList{kLineA, kLineB, kFailed};
}

void Table15Test::linksOfTable15()
{
    QFETCH(int, sires);
    QFETCH(int, total15a);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    testkey::store("tabl1", {{"T111", sires}});
    testkey::store("tabl15a", {{"T15a64", total15a}});
    // What is stored for table 15 does not count: the page's total does.
    testkey::store("tabl15", {{"T1564", 1}});
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    // A row of another key (kh "2") with a far larger 15a total changes nothing, so only the
    // chosen key's rows are read.
    testkey::store("tabl15a", {{"T15a64", 999}}, other);
    QCOMPARE(linkCheckTable(kTable15, pageOf(kTable15, soundGrid())), lines);
}

void Table15Test::missingTablesCountAsZero()
{
    Workplace place;
    testkey::choose();
    // With nothing stored, table 1's sires read 0 against the page's 464, so only link A breaks.
    // Table 15a's 0 stays below 464.
    QCOMPARE(linkCheckTable(kTable15, pageOf(kTable15, soundGrid())), (QStringList{kLineA, kFailed}));
    // An empty page reads 0, which matches the missing table 1.
    QCOMPARE(linkCheckTable(kTable15, pageOf(kTable15, {})), QStringList{kPassed});
    // Table 15a has no links of its own.
    QCOMPARE(linkCheckTable(kTable15a, pageOf(kTable15a, soundGrid())), QStringList());
}

void Table15Test::saveInsertsThenUpdates_data() { soundGridPasses_data(); }

void Table15Test::saveInsertsThenUpdates()
{
    QFETCH(int, ordinal);
    Workplace place;
    testkey::choose();
    const QString table = QStringLiteral("tabl") + labelOf(ordinal);
    // Updated by saveTable: true once a row for the key exists.
    bool exists = false;

    // A broken rule writes nothing.
    SaveReport refused = saveTable(testkey::demoKey(), ordinal, pageOf(ordinal, shifted({{64, 1}})), exists);
    QVERIFY(!refused.refusal.passed());
    QCOMPARE(testkey::rowCount(table), 0);

    // The first valid save inserts the row and sets exists.
    const SaveReport first = saveTable(testkey::demoKey(), ordinal, pageOf(ordinal, soundGrid()), exists);
    QCOMPARE(first.notice, QStringLiteral("Добавлена новая запись."));
    QVERIFY(exists);
    QCOMPARE(testkey::rowCount(table), 1);
    // Raising row 1's class 2 and total, column 2's total and the grand total by 2 each keeps
    // every row and column sum whole, so the second save passes and updates.
    const Cells changed = shifted({{2, 2}, {1, 2}, {65, 2}, {64, 2}});
    const SaveReport second = saveTable(testkey::demoKey(), ordinal, pageOf(ordinal, changed), exists);
    QCOMPARE(second.notice, QStringLiteral("Запись изменена."));
    QCOMPARE(testkey::rowCount(table), 1);

    QSqlQuery row = dataMdl().run("SELECT * FROM " + table);
    QVERIFY(row.next());
    for (int n = 1; n <= 72; ++n) {
        const QVariant stored = row.value(column(ordinal, n));
        // Each of the 72 cells is stored as a 64-bit integer.
        QCOMPARE(stored.typeId(), QMetaType::LongLong);
        QCOMPARE(stored.toInt(), changed.value(n).toInt());
    }
    // The stored year is the same 2025 that the export and the summaries show.
    QCOMPARE(row.value("god").toInt(), 2025);
}

void Table15Test::saving15aRunsTheAllLinksCheck_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("links hold: unfilled tables listed") << true;
    QTest::newRow("link 19 broken") << false;
}

void Table15Test::saving15aRunsTheAllLinksCheck()
{
    QFETCH(bool, linked);
    Workplace place;
    chooseDemoNames(QStringLiteral("Бобровский"), QStringLiteral("ЗАО Колос"), QStringLiteral("Товарные хозяйства"),
                    QStringLiteral("Голштинская"), QStringLiteral("Красно-пестрая голштинская"));
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    form->show();
    const RecordKey key = appState().key;
    const int total = soundGrid().value(64).toInt();
    // When linked, table 1's sires and table 15's total both equal 464 for the chosen key.
    // Otherwise table 15 is missing and reads 0, so the 15a total of 464 breaks the 15a rule.
    if (linked) {
        storeRow("tabl1", key, {{"T101", total}, {"T111", total}});
        storeRow("tabl15", key, {{"T1564", total}});
    }
    // Tab index is ordinal - 1, so this opens table 15a.
    form->pageControl()->setCurrentIndex(kTable15a - 1);
    const Cells grid = soundGrid();
    for (auto it = grid.cbegin(); it != grid.cend(); ++it)
        form->findChild<QLineEdit *>(cellName("15a", it.key()))->setText(it.value());
    QPlainTextEdit *memo = form->findChild<QPlainTextEdit *>("MemoErrorTbl15a");
    QVERIFY(memo);
    // A leftover line that must vanish: the save replaces the memo's text.
    memo->setPlainText("старая строка");
    form->findChild<QToolButton *>("sbSave15a")->click();

    // The row is saved in both cases; only the memo depends on the links.
    QCOMPARE(place.dialogs.texts(), QStringList{"Добавлена новая запись."});
    QStringList expected;
    if (linked) {
        // Every table not yet stored for the key is listed after the passing line. Tables 1, 15
        // and 15a are left out because they have rows.
        expected << "НЕТ ошибок межтабличной увязки.Продолжайте ввод!Переходите к счету!";
        for (const char *table : {"tabl2", "tabl3", "tabl4", "tabl4a", "tabl5", "tabl5a", "tabl6", "tabl7", "tabl8",
                                  "tabl9", "tabl10", "tabl11", "tabl12", "tabl13", "tabl14"})
            expected << QString::fromLatin1(table) + " не заполнена!";
    } else {
        expected << "Значению ячейки(64) Итого быков\\Всего в группе из Табл.15a не должно быть больше "
                    "Значения ячейки(64) Итого быков\\Всего в группе из Табл.15."
                 << kFailed;
    }
    QCOMPARE(memo->toPlainText().split('\n'), expected);
    // Reloaded from the stored row.
    QVERIFY(appState().recordExists[kTable15a - 1]);
    QCOMPARE(form->findChild<QLineEdit *>("meTM15a64")->text(), QString::number(total));
    delete form;
}

void Table15Test::pageShowsItsHead()
{
    Workplace place;
    chooseDemoNames(QStringLiteral("Бобровский"), QStringLiteral("ЗАО Колос"), QStringLiteral("Товарные хозяйства"),
                    QStringLiteral("Голштинская"), QStringLiteral("Красно-пестрая голштинская"));
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    form->show();
    for (int ordinal : {kTable15, kTable15a}) {
        form->pageControl()->setCurrentIndex(ordinal - 1);
        // The 15a tab title ends in the Cyrillic letter "а".
        QCOMPARE(form->pageControl()->tabText(ordinal - 1),
                 ordinal == kTable15 ? QStringLiteral("Таблица 15") : QStringLiteral("Таблица 15а"));
        const QString label = labelOf(ordinal);
        QWidget *image = form->findChild<QWidget *>("imgTopTbl" + label);
        QVERIFY(image);
        QCOMPARE(image->geometry(), QRect(0, 64, 761, 105));
        // Cells where the head's columns stand, Tab running along the rows.
        for (int n : {1, 9, 10, 64, 72}) {
            QLineEdit *cell = form->findChild<QLineEdit *>(cellName(label, n));
            QVERIFY(cell);
            // Cells stand 68 pixels apart across nine columns from x 170, and rows 40 pixels apart
            // from y 181. For example, cell 64 (row 8, column 1) sits at (170, 461).
            QCOMPARE(cell->x(), 170 + 68 * ((n - 1) % 9));
            QCOMPARE(cell->y(), 181 + 40 * ((n - 1) / 9));
            // Column 1 holds totals and takes up to four digits; class cells take three.
            QCOMPARE(cell->inputMask(), QString((n - 1) % 9 == 0 ? 4 : 3, u'0') + ";_");
        }
        // Page screenshots are saved only when STADEX_PAGE_SHOTS names a directory.
        const QString dir = qEnvironmentVariable("STADEX_PAGE_SHOTS");
        if (!dir.isEmpty())
            form->pageControl()->currentWidget()->grab().save(dir + "/table" + label + ".png");
    }
    delete form;
}

void Table15Test::exportWritesTheGrid_data() { soundGridPasses_data(); }

void Table15Test::exportWritesTheGrid()
{
    QFETCH(int, ordinal);
    Workplace place;
    testkey::choose();
    QMap<QString, QVariant> values;
    // Values 100 + n make every cell's value distinct, so each can be traced to its place on the
    // sheet.
    for (int n = 1; n <= 72; ++n)
        values.insert(column(ordinal, n), 100 + n);
    storeRow(QStringLiteral("tabl") + labelOf(ordinal), testkey::demoKey(), values);
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    // A row of another key with no values; the checks below show only the chosen key's numbers
    // reach the sheet.
    storeRow(QStringLiteral("tabl") + labelOf(ordinal), other, {});
    exportTable(ordinal);
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QString written = place.path(QStringLiteral("doc/outstadex.xlsx"));
    // The exported workbook is opened exactly once.
    QCOMPARE(place.launcher.opened, QStringList{written});

    // Compares each cell of the named sheet between the output and the template by value, number
    // format and border sides. It lists other sheets whose values differ, and it reports the
    // active sheet, a few template head cells and the template's merged ranges.
    const char *script = R"(
import json, sys, openpyxl
out = openpyxl.load_workbook(sys.argv[1])
tpl = openpyxl.load_workbook(sys.argv[2])
name = sys.argv[3]
ws, ts = out[name], tpl[name]
def sides(c):
    b = c.border
    return (b.left.style, b.right.style, b.top.style, b.bottom.style)
changed = {}
for row in range(1, max(ws.max_row, ts.max_row) + 1):
    for col in range(1, max(ws.max_column, ts.max_column) + 1):
        a, b = ws.cell(row, col), ts.cell(row, col)
        if a.value != b.value or a.number_format != b.number_format or sides(a) != sides(b):
            changed[a.coordinate] = a.value
others = [s for s in tpl.sheetnames if s != name and
          [[c.value for c in r] for r in out[s].iter_rows()] != [[c.value for c in r] for r in tpl[s].iter_rows()]]
print(json.dumps({"active": out.active.title, "changed": changed, "others": others,
                  "head": {k: ts[k].value for k in ("C4", "D4", "D6", "E6", "K6", "A9", "A16", "C8", "K8")},
                  "merged": sorted(str(r) for r in ts.merged_cells.ranges)}, ensure_ascii=False))
)";
    const QString sheetName = ordinal == kTable15 ? QStringLiteral("Табл15") : QStringLiteral("Табл15а");
    const QJsonObject result = readWithOpenpyxl(script, {written, templatePath(kExportWorkbook), sheetName});
    QCOMPARE(result["active"].toString(), sheetName);
    QCOMPARE(result["others"].toArray().size(), 0);
    const QJsonObject changed = result["changed"].toObject();
    // Beyond the 72 grid cells, only the heading in B1 and the year in I2 differ from the
    // template.
    QCOMPARE(changed.size(), 74); // B1, I2 and the 72 cells
    QCOMPARE(changed["B1"].toString(),
             QStringLiteral("Область 36  Район 1  Хозяйство 1  Кат.хозяйства 1  Порода 1  Тип породы 11"));
    QCOMPARE(changed["I2"].toDouble(), 2025.0);
    for (int n = 1; n <= 72; ++n) {
        // Cell n lands at row (n - 1) / 9 + 9 and column (n - 1) % 9 + 3, so cell 1 is C9, cell 64
        // is C16 and cell 72 is K16.
        const QString cell = cellName((n - 1) / 9 + 9, (n - 1) % 9 + 3);
        QVERIFY2(changed[cell].isDouble(), qPrintable(cell));
        QCOMPARE(changed[cell].toDouble(), 100.0 + n);
    }
    // The head around the cells.
    const QJsonObject head = result["head"].toObject();
    // These head values come from the template, so they also show which sheet and class bounds
    // belong to each table.
    QCOMPARE(head["C4"].toString(), QStringLiteral("Всего в группе голов"));
    QVERIFY(head["D4"].toString().contains(ordinal == kTable15 ? QStringLiteral("жира") : QStringLiteral("белка")));
    QCOMPARE(head["D6"].toString(), ordinal == kTable15 ? QStringLiteral("менее 3,50") : QStringLiteral("менее 2,80"));
    QCOMPARE(head["E6"].toString(), ordinal == kTable15 ? QStringLiteral("3,51-3,75") : QStringLiteral("2,81-3,00"));
    QCOMPARE(head["K6"].toString(), ordinal == kTable15 ? QStringLiteral("5,01 и более") : QStringLiteral("4,01 и более"));
    QCOMPARE(head["A9"].toString(), QStringLiteral("до 7000"));
    QCOMPARE(head["A16"].toString(), QStringLiteral("Итого быков"));
    QCOMPARE(head["C8"].toString(), QStringLiteral("1"));
    QCOMPARE(head["K8"].toString(), QStringLiteral("9"));
    QVERIFY(result["merged"].toVariant().toStringList().contains(QStringLiteral("D4:K5")));
}

void Table15Test::summaryOfARegion_data() { soundGridPasses_data(); }

void Table15Test::summaryOfARegion()
{
    QFETCH(int, ordinal);
    Workplace place;
    storeSummaryKeys();
    Books books;
    // An empty district summarises the whole region for the year.
    const SummaryOutcome out = runSummary({"Воронежская область", "", "2025"}, "stadmo_schet.xlsx", books.opener());
    const QString label = labelOf(ordinal);
    QVERIFY2(out.log.contains("В итоговую таблицу " + label + " добавлено 7 записей."), qPrintable(out.log.join('\n')));
    QVERIFY(out.log.contains("Таблица " + label + " экспортирована в Excel."));

    // Summary sheet names start with a lower-case "табл", and 15a's sheet ends in the Cyrillic
    // "а".
    const MemorySheet &sheet = books.sheets.at(ordinal == kTable15 ? "табл15" : "табл15а");
    QCOMPARE(sheet.value(4, 7).toInt(), 2025);
    QCOMPARE(sheet.value(11, 2).toString(), QString("Воронежская область        "));
    QCOMPARE(sheet.value(2, 12).toString(), QString("Лист1"));
    // The total's seven rows with data start in row 14; a 0 leaves its cell empty.
    QCOMPARE(sheet.value(14, 3).toString(), QString("до 7000"));
    QCOMPARE(sheet.value(16, 3).toString(), QString("9001-10000"));
    // Column 8 holds class 5, which is 0 for every seed, and a 0 is written as no value at all.
    QVERIFY(!sheet.value(14, 8).isValid());

    const QList<Block> blocks = readBlocks(sheet, 300);
    // Blocks in sheet order: the region total over all three keys, then breeds and types, then the
    // pedigree, breeding-plant and commodity groups, each summing the seeds of the keys it covers.
    const QList<Block> want{
        {"", expectedRows(ordinal, {1, 2, 3})},
        {"Черно-пестрая", expectedRows(ordinal, {1, 2})},
        {"      Воронежский тип", expectedRows(ordinal, {1})},
        {"Голштинская", expectedRows(ordinal, {3})},
        {"ПЛЕМЕННЫЕ ХОЗЯЙСТВА|ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", expectedRows(ordinal, {1})},
        {"Черно-пестрая", expectedRows(ordinal, {1})},
        {"      Воронежский тип", expectedRows(ordinal, {1})},
        {"ПЛЕМЕННЫЕ ЗАВОДЫ|ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", expectedRows(ordinal, {1})},
        {"Черно-пестрая", expectedRows(ordinal, {1})},
        {"      Воронежский тип", expectedRows(ordinal, {1})},
        {"ТОВАРНЫЕ ХОЗЯЙСТВА|ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", expectedRows(ordinal, {3})},
        {"Голштинская", expectedRows(ordinal, {3})},
    };
    // Both count and order must match, so an extra or missing block fails here.
    QCOMPARE(blocks.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        QCOMPARE(blocks.at(i).heading, want.at(i).heading);
        QCOMPARE(blocks.at(i).rows, want.at(i).rows);
    }
}

void Table15Test::summaryOfADistrictHasNoFarmLevel()
{
    Workplace place;
    storeSummaryKeys();
    Books books;
    const SummaryOutcome out =
        runSummary({"Воронежская область", "Аннинский", "2025"}, "stadmo_schet.xlsx", books.opener());
    // The 15a log line uses a Latin "a".
    QVERIFY2(out.log.contains("В итоговую таблицу 15 добавлено 5 записей."), qPrintable(out.log.join('\n')));
    QVERIFY(out.log.contains("В итоговую таблицу 15a добавлено 5 записей."));
    for (int ordinal : {kTable15, kTable15a}) {
        const MemorySheet &sheet = books.sheets.at(ordinal == kTable15 ? "табл15" : "табл15а");
        QCOMPARE(sheet.value(11, 2).toString(), QString("Воронежская область        Аннинский"));
        const QList<Block> blocks = readBlocks(sheet, 300);
        // Only the two district-1 keys, seeds 1 and 2, count here; seed 3 belongs to district 2.
        QCOMPARE(blocks.size(), 9);
        QCOMPARE(blocks.first().rows, expectedRows(ordinal, {1, 2}));
        // The last block is the category's type; no farm follows.
        QCOMPARE(blocks.last().heading, QString("      Воронежский тип"));
        QCOMPARE(blocks.last().rows, expectedRows(ordinal, {1}));
    }
}

void Table15Test::pageBreaks_data()
{
    QTest::addColumn<int>("startRow");
    // Row of the repeated page header.
    QTest::addColumn<int>("headerCopyAt"); // 0: no break
    // Row that holds the block's first label, "до 7000".
    QTest::addColumn<int>("firstRow");     // of the block
    // Four rows with data; the page breaks when 4 + 5 reach the rows left
    // (64 - start mod 64).
    QTest::newRow("56: 8 left") << 56 << 65 << 74;
    // From 55, 9 rows are left, and 9 reaches them, so the block moves past the header copied at
    // 65 and starts at 74.
    QTest::newRow("55: 9 left") << 55 << 65 << 74;
    // From 54, 10 rows are left, so the block starts in the next row, 55.
    QTest::newRow("54: 10 left") << 54 << 0 << 55;
    QTest::newRow("13: the first block") << 13 << 0 << 14;
}

void Table15Test::pageBreaks()
{
    QFETCH(int, startRow);
    QFETCH(int, headerCopyAt);
    QFETCH(int, firstRow);
    Workplace place;
    // Rows 1, 2, 7 and the total row have data.
    storeRow("tabl15", demoKey(1, 1, 11, 1, 1), {{"T1501", 1}, {"T1511", 2}, {"T1563", 7}, {"T1564", 10}});
    SummaryTableDef table;
    // A copy of table 15's definition, so moving its start row touches nothing else.
    for (const SummaryTableDef &t : summaryTables())
        if (t.label == "15")
            table = t;
    table.startRow = startRow;
    MemorySheet sheet;
    // Region 36 with no district, for the year 2025.
    const SummaryChoice choice{36, std::nullopt, 2025, "Воронежская область", ""};
    QCOMPARE(SummaryEngine(table, choice, sheet).run(), 2);
    QCOMPARE(sheet.value(firstRow, 3).toString(), QString("до 7000"));
    QCOMPARE(sheet.value(firstRow, 4).toInt(), 1);
    // Rows 3 to 6 hold no data and get no sheet rows, so row 7 follows row 2 directly.
    QCOMPARE(sheet.value(firstRow + 2, 3).toString(), QString("12001 и более"));
    QCOMPARE(sheet.value(firstRow + 3, 3).toString(), QString("Итого быков"));
    QCOMPARE(sheet.value(firstRow + 3, 4).toInt(), 10);
    if (headerCopyAt == 0) {
        // Without a break, any header copy must come after the block's first row.
        QVERIFY(sheet.headerCopiesAt.isEmpty() || sheet.headerCopiesAt.first() > firstRow);
    } else {
        QCOMPARE(sheet.headerCopiesAt.first(), headerCopyAt);
        // The copied header carries the next sheet label, "Лист2", in column 12 of the row after
        // the copy.
        QCOMPARE(sheet.value(headerCopyAt + 1, 12).toString(), QString("Лист2"));
    }
}

// Creates the application object that the form tests need and runs every private slot in order.
QTEST_MAIN(Table15Test)
#include "tst_table15.moc"
