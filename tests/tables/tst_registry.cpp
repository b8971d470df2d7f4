/*
 * Checks the fixed catalog of eighteen report tables and the database built from it. The checks
 * cover each table's identity, its columns (counts, names, kinds) and its cells (editors, masks,
 * grid places), and each of these is compared with hand-counted figures. initTestCase hands the
 * catalog's DDL to TDataMdl before any test, so the databases made later hold the catalog's
 * tables. The database tests make a file in a QTemporaryDir with TDataMdl::createDatabase and read
 * it through a uniquely named Connection. The stored-row tests write rows through dataMdl() and
 * read them back with readStoredRow, which picks a row by the seven key columns.
 */
#include "platform/datamodule.h"
#include "tables/registry.h"
#include "tables/storedrow.h"
#include "workplace.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace stadex;

namespace {
// The Cyrillic small letter a (U+0430). Captions of tables 4a and 15a spell their suffix with it,
// while labels use a Latin a.
const QString kCyrillicA = QStringLiteral("\u0430");

QString sqlTypeOf(ValueKind kind)
{
    if (kind == ValueKind::Decimal)
        return QStringLiteral("REAL");
    if (kind == ValueKind::Text)
        return QStringLiteral("TEXT");
    return QStringLiteral("INTEGER");
}

// Column names a table must have, built from its label and column count.
QStringList expectedOwnColumns(const QString &label, int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n) {
        // Tables 6 and 14 use the bare number, while every other table pads it to at least two
        // digits. For example, label "6" with n 10 gives "T610", "4a" with n 5 gives "T4a05", and
        // "4a" with n 229 gives "T4a229", because the width of 2 is only a minimum.
        const bool plain = label == QLatin1String("6") || label == QLatin1String("14");
        names.append(QStringLiteral("T") + label
                     + (plain ? QString::number(n) : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))));
    }
    return names;
}

// Names of t's own columns in catalog order, so whole lists can be compared at once.
QStringList columnNames(const ReportTable &t)
{
    QStringList names;
    for (const ColumnSpec &c : t.columns)
        names.append(c.name);
    return names;
}

// A connection of its own on a database file; removed when the scope ends.
class Connection {
public:
    // The static counter gives each instance a distinct connection name, so connections of
    // different tests never clash in Qt's connection registry. The result of open() is not checked
    // here; the query checks in the tests show a failed open.
    explicit Connection(const QString &path)
        : m_name(QStringLiteral("registry-test-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    // Queries made on db() must be gone by now. In the tests they are declared after the
    // Connection and so are destroyed first.
    ~Connection() { QSqlDatabase::removeDatabase(m_name); }
    // The second argument false returns the named connection as it is, without trying to open it
    // again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    // Shared by all instances and bumped before use, so the first name ends in 1.
    static inline int s_count = 0;
    QString m_name;
};
} // namespace

// QtTest runs the private slots in declaration order. Each slot ending in _data fills the rows
// that its namesake runs once per row.
class RegistryTest : public QObject {
    Q_OBJECT
private slots:
    // The databases made here hold the catalog's tables, as at start-up.
    void initTestCase() { TDataMdl::setDataTables(dataTablesDdl()); }
    void identity_data();
    void identity();
    void lookups();
    void columnCounts_data();
    void columnCounts();
    void columnNamesInNumberOrder();
    void columnKinds_data();
    void columnKinds();
    void cellsOfAllPages();
    void cellsMatchTheirColumns();
    void masksByKind();
    void maskCounts();
    void cellsThatCloseUpWhenLeft();
    void cellNames_data();
    void cellNames();
    void cellPlaces_data();
    void cellPlaces();
    // The three database tests below each create their own database file in a temporary directory.
    void freshDatabaseHoldsTheColumnsInOrder();
    void secondRowOfAKeyIsRefused();
    void storedRowOfTheKey();
    void noStoredRow_data();
    void noStoredRow();
};

// One row per table, named by its label. The page name is "TabSheet" plus the sheet number. The
// memo and status-bar names are a prefix plus the label, or empty when the table has none.
// afterSave is stored as an int because the QTest column is typed int.
void RegistryTest::identity_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("statusBar");
    QTest::addColumn<int>("afterSave");

    const auto add = [](int ordinal, const QString &label, const QString &caption, int sheet,
                        bool memo, bool status, AfterSave after) {
        QTest::addRow("%s", qPrintable(label))
            << ordinal << label << caption << QStringLiteral("TabSheet%1").arg(sheet)
            << (memo ? QStringLiteral("MemoErrorTbl") + label : QString())
            << (status ? QStringLiteral("StatusBar") + label : QString()) << int(after);
    };
    const QString t = QStringLiteral("Таблица ");
    add(1, "1", t + "1", 1, true, true, AfterSave::LinksThenReload);
    // Table 2's caption alone starts with a space.
    add(2, "2", u' ' + t + "2", 2, true, true, AfterSave::LinksThenReload);
    add(3, "3", t + "3", 3, true, true, AfterSave::LinksThenReload);
    add(4, "4", t + "4", 4, true, false, AfterSave::LinksThenReload);
    add(5, "4a", t + "4" + kCyrillicA, 5, true, false, AfterSave::CloseThenLinks);
    // Tables 5 and 5a swap sheets: ordinal 6 sits on TabSheet7 and ordinal 7 on TabSheet6.
    add(6, "5", t + "5", 7, true, false, AfterSave::LinksThenReload);
    add(7, "5a", t + "5a", 6, true, false, AfterSave::CloseThenLinks);
    // Tables 6, 8, 9, 10 and 11 have no memo and move to the next page after saving.
    add(8, "6", t + "6", 8, false, true, AfterSave::NextPage);
    add(9, "7", t + "7", 9, true, true, AfterSave::LinksThenReload);
    add(10, "8", t + "8", 10, false, true, AfterSave::NextPage);
    add(11, "9", t + "9", 11, false, true, AfterSave::NextPage);
    add(12, "10", t + "10", 12, false, true, AfterSave::NextPage);
    add(13, "11", t + "11", 13, false, true, AfterSave::NextPage);
    add(14, "12", t + "12", 14, true, true, AfterSave::LinksThenReload);
    add(15, "13", t + "13", 15, true, false, AfterSave::LinksThenReload);
    add(16, "14", t + "14", 16, true, false, AfterSave::Table14List);
    add(17, "15", t + "15", 17, true, false, AfterSave::LinksThenReload);
    add(18, "15a", t + "15" + kCyrillicA, 18, true, false, AfterSave::AllLinks);
}

void RegistryTest::identity()
{
    QFETCH(int, ordinal);
    QFETCH(QString, label);
    // The catalog holds exactly 18 tables, and reportTable(n) must return the entry whose ordinal
    // is n.
    QCOMPARE(reportTables().size(), 18);
    const ReportTable &t = reportTable(ordinal);
    QCOMPARE(t.ordinal, ordinal);
    QCOMPARE(t.label, label);
    QTEST(t.tabCaption, "caption");
    QTEST(t.pageName, "page");
    // Each data table is "tabl" plus the label, e.g. "tabl4a".
    QCOMPARE(t.dataTable, QStringLiteral("tabl") + label);
    QTEST(t.memoName, "memo");
    QTEST(t.statusBarName, "statusBar");
    QTEST(int(t.afterSave), "afterSave");
    QVERIFY(!t.title.isEmpty());
}

void RegistryTest::lookups()
{
    QCOMPARE(reportTableByLabel(QStringLiteral("4a"))->ordinal, 5);
    QCOMPARE(reportTableByLabel(QStringLiteral("15a"))->dataTable, QStringLiteral("tabl15a"));
    // The spelling with the Cyrillic a finds no table, just as the unknown label "16" does; both
    // lookups return a null pointer.
    QVERIFY(!reportTableByLabel(QStringLiteral("4") + kCyrillicA)); // labels use a Latin a
    QVERIFY(!reportTableByLabel(QStringLiteral("16")));
    // The order matters: key columns follow the own columns in every data table, and the last one,
    // god, is the year.
    QCOMPARE(keyColumns(), QStringList({"kobl", "krn", "kh", "kkh", "kpor", "ktip", "god"}));
    // The stored title keeps its embedded newline and its runs of spaces exactly as written.
    QCOMPARE(reportTable(3).title,
             QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО МОЛОЧНОЙ ПРОДУКТИВНОСТИ И \n"
                            "ЖИВОЙ   МАССЕ ЗА 305 ДНЕЙ ПОСЛЕДНЕЙ ЗАКОНЧЕННОЙ ЛАКТАЦИИ  В  "));
}

void RegistryTest::columnCounts_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<int>("withKey");
    // Totals include the seven key columns. For example, table 1 has 87 = 80 own columns + 7.
    const int counts[] = {87, 19, 35, 247, 247, 247, 247, 17, 28, 17, 30, 25, 39, 39, 89, 13, 79, 79};
    // Rows are named after the data table, e.g. "tabl15a".
    for (int i = 0; i < 18; ++i)
        QTest::addRow("tabl%s", qPrintable(reportTable(i + 1).label)) << i + 1 << counts[i];
}

void RegistryTest::columnCounts()
{
    QFETCH(int, ordinal);
    QFETCH(int, withKey);
    QCOMPARE(reportTable(ordinal).columns.size() + keyColumns().size(), withKey);
}

void RegistryTest::columnNamesInNumberOrder()
{
    // The name rule of expectedOwnColumns must hold for every table.
    for (const ReportTable &t : reportTables())
        QCOMPARE(columnNames(t), expectedOwnColumns(t.label, t.columns.size()));
    // Ordinal 8 is label "6": 17 − 7 = 10 columns, the last unpadded as "T610".
    QCOMPARE(columnNames(reportTable(8)).last(), QStringLiteral("T610"));
    // Ordinal 5 is label "4a". Index 228 is column number 229.
    QCOMPARE(columnNames(reportTable(5))[228], QStringLiteral("T4a229"));
    // Ordinal 4 (label "4") has 247 − 7 = 240 own columns.
    QCOMPARE(columnNames(reportTable(4)).last(), QStringLiteral("T4240"));
}

// All 18 labels are covered. The ten labels in the closing loop have no REAL, computed or text
// columns at all.
void RegistryTest::columnKinds_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("decimals");  // REAL columns
    QTest::addColumn<QStringList>("computed");  // columns with no cell
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("2") << "2" << QStringList{"T210"} << QStringList{} << QStringList{};
    QTest::newRow("3") << "3"
                       << QStringList{"T303", "T304", "T305", "T306", "T310", "T311", "T312",
                                      "T313", "T317", "T318", "T319", "T320", "T324", "T325",
                                      "T326", "T327"}
                       << QStringList{} << QStringList{};
    QTest::newRow("6") << "6" << QStringList{"T63", "T64"} << QStringList{} << QStringList{};
    QTest::newRow("7") << "7" << QStringList{"T707", "T715"} << QStringList{"T708", "T721"}
                       << QStringList{};
    QTest::newRow("9") << "9" << QStringList{"T912"} << QStringList{} << QStringList{};
    QTest::newRow("12") << "12" << QStringList{}
                        << QStringList{"T1201", "T1207", "T1213", "T1219", "T1225", "T1231",
                                       "T1232"}
                        << QStringList{};
    QTest::newRow("13") << "13"
                        << QStringList{"T1304", "T1305", "T1309", "T1310", "T1314", "T1315",
                                       "T1320", "T1321", "T1325", "T1326", "T1330", "T1331",
                                       "T1336", "T1337", "T1341", "T1342", "T1346", "T1347",
                                       "T1352", "T1353", "T1357", "T1358", "T1362", "T1363",
                                       "T1368", "T1369", "T1373", "T1374", "T1378", "T1379"}
                        << QStringList{"T1301", "T1317", "T1333", "T1349", "T1365", "T1381",
                                       "T1382"}
                        << QStringList{};
    QTest::newRow("14") << "14" << QStringList{} << QStringList{} << QStringList{"T141", "T142"};
    for (const char *label : {"1", "4", "4a", "5", "5a", "8", "10", "11", "15", "15a"})
        QTest::newRow(label) << label << QStringList{} << QStringList{} << QStringList{};
}

// Each column's kind and computed flag must match the lists of its row exactly, both ways. Decimal
// columns must carry 1 or 2 decimals and all others 0, and computed columns may only be Presence
// or Code.
void RegistryTest::columnKinds()
{
    QFETCH(QString, label);
    QFETCH(QStringList, decimals);
    QFETCH(QStringList, computed);
    QFETCH(QStringList, texts);
    const ReportTable *t = reportTableByLabel(label);
    QVERIFY(t);
    for (const ColumnSpec &c : t->columns) {
        QCOMPARE(c.kind == ValueKind::Decimal, decimals.contains(c.name));
        QCOMPARE(c.computed, computed.contains(c.name));
        QCOMPARE(c.kind == ValueKind::Text, texts.contains(c.name));
        if (c.kind == ValueKind::Decimal)
            QVERIFY2(c.decimals == 1 || c.decimals == 2, qPrintable(c.name));
        else
            QCOMPARE(c.decimals, 0);
        if (c.computed)
            QVERIFY2(c.kind == ValueKind::Presence || c.kind == ValueKind::Code, qPrintable(c.name));
    }
    // Codes close the rows of tables 12 and 13; the rest of the computed ones are flags.
    if (label == QLatin1String("12") || label == QLatin1String("13")) {
        // In table 12 these are T1231 and T1232, and in table 13 they are T1381 and T1382; both
        // pairs are in their computed lists.
        QCOMPARE(t->columns.at(t->columns.size() - 1).kind, ValueKind::Code);
        QCOMPARE(t->columns.at(t->columns.size() - 2).kind, ValueKind::Code);
    }
}

// Cell names must be unique across all tables. t.cell(name) must return the address of that very
// entry in t.cells, not a copy.
void RegistryTest::cellsOfAllPages()
{
    int edits = 0;
    int combos = 0;
    QSet<QString> names;
    for (const ReportTable &t : reportTables()) {
        for (const CellSpec &c : t.cells) {
            QVERIFY2(!names.contains(c.name), qPrintable(c.name));
            names.insert(c.name);
            (c.editor == CellEditor::LineList ? combos : edits) += 1;
            QCOMPARE(t.cell(c.name), &c);
        }
    }
    // 1441 + 1 = 1442, the sum of perPage below.
    QCOMPARE(edits, 1441); // the edits of the window
    QCOMPARE(combos, 1);   // and the line list of table 14
    // Table 1 has exactly 80 cells, meTM101 to meTM180.
    QVERIFY(!reportTable(1).cell(QStringLiteral("meTM181")));

    // Cells equal own columns minus computed ones. For example, label "12" (ordinal 14) has 39 − 7
    // = 32 columns, 7 of them computed, which leaves 25 cells.
    const int perPage[] = {80, 12, 28, 240, 240, 240, 240, 10, 19, 10, 23, 18, 32, 25, 75, 6, 72, 72};
    for (int i = 0; i < 18; ++i)
        QCOMPARE(reportTable(i + 1).cells.size(), perPage[i]);
}

// For each cell, its column must exist in the same table and agree with it on kind and decimals.
void RegistryTest::cellsMatchTheirColumns()
{
    for (const ReportTable &t : reportTables()) {
        QStringList cellColumns;
        QStringList typedColumns;
        for (const CellSpec &c : t.cells) {
            cellColumns.append(c.column);
            const auto column = std::find_if(t.columns.cbegin(), t.columns.cend(),
                                             [&](const ColumnSpec &s) { return s.name == c.column; });
            QVERIFY2(column != t.columns.cend(), qPrintable(c.name));
            QCOMPARE(column->kind, c.kind);
            QCOMPARE(column->decimals, c.decimals);
        }
        for (const ColumnSpec &s : t.columns)
            if (!s.computed)
                typedColumns.append(s.name);
        // Every column but the computed ones has exactly one cell, in the same order.
        QCOMPARE(cellColumns, typedColumns);
    }
}

void RegistryTest::masksByKind()
{
    // Whole-number masks are 3 to 20 zeros followed by ";_".
    const QRegularExpression integerMask(QStringLiteral("^0{3,20};_$"));
    for (const ReportTable &t : reportTables()) {
        for (const CellSpec &c : t.cells) {
            const char *name = qPrintable(c.name);
            switch (c.editor) {
            // Masked decimal cells use "0,00;0" for two decimals and "0,0;0" for one.
            case CellEditor::Masked:
                if (c.kind == ValueKind::Decimal)
                    QVERIFY2(c.mask == (c.decimals == 2 ? QLatin1String("0,00;0")
                                                        : QLatin1String("0,0;0")),
                             name);
                else
                    QVERIFY2(integerMask.match(c.mask).hasMatch(), name);
                break;
            // Plain and ReadOnly cells take no mask and are always one-decimal values.
            case CellEditor::Plain:
            case CellEditor::ReadOnly:
                QVERIFY2(c.mask.isEmpty() && c.kind == ValueKind::Decimal && c.decimals == 1, name);
                break;
            case CellEditor::LineList:
                QVERIFY2(c.mask.isEmpty() && c.kind == ValueKind::Text, name);
                break;
            }
        }
    }
    // Both lists are collected in catalog order, so the comparisons below also fix that order.
    QStringList plain;
    QStringList readOnly;
    for (const ReportTable &t : reportTables())
        for (const CellSpec &c : t.cells) {
            if (c.editor == CellEditor::Plain)
                plain.append(c.name);
            if (c.editor == CellEditor::ReadOnly)
                readOnly.append(c.name);
        }
    QCOMPARE(plain, QStringList({"meTM210", "meTM603"}));
    QCOMPARE(readOnly, QStringList({"meTM304", "meTM306", "meTM311", "meTM313", "meTM318",
                                    "meTM320", "meTM325", "meTM327"}));
}

// Tallies masked cells by mask text.
void RegistryTest::maskCounts()
{
    QMap<QString, int> counts;
    for (const ReportTable &t : reportTables())
        for (const CellSpec &c : t.cells)
            if (c.editor == CellEditor::Masked)
                ++counts[c.mask];
    // The 1431 masked cells here, plus 2 Plain, 8 ReadOnly and 1 LineList cell, make up all 1442
    // cells. The single 20-digit mask belongs to meTM1402 of table 14.
    const QMap<QString, int> expected{{"000000;_", 1163}, {"0000000;_", 12}, {"00000;_", 40},
                                      {"0000;_", 17},     {"000;_", 156},     {QString(20, u'0') + ";_", 1},
                                      {"0,00;0", 39},     {"0,0;0", 3}};
    QCOMPARE(counts, expected);
}

// Whole-number cells close their digits up when left, except those with a
// range check of their own and three cells of table 7 without any check.
void RegistryTest::cellsThatCloseUpWhenLeft()
{
    // Closing cells per ordinal. Table 3 has 28 cells, 16 of them decimal, so 12 whole-number
    // cells: 4 close up and 8 are kept.
    const int perPage[] = {80, 11, 4, 240, 240, 240, 240, 8, 13, 7, 22, 12, 32, 25, 15, 5, 72, 72};
    int total = 0;
    QMap<QString, QStringList> kept;
    for (const ReportTable &t : reportTables()) {
        int closing = 0;
        for (const CellSpec &c : t.cells) {
            // Only masked whole-number cells are judged; decimal, Plain, ReadOnly and LineList
            // cells are skipped.
            if (c.editor != CellEditor::Masked || c.kind == ValueKind::Decimal)
                continue;
            if (c.closesUp)
                ++closing;
            else
                kept[t.label].append(c.name);
        }
        QCOMPARE(closing, perPage[t.ordinal - 1]);
        total += closing;
    }
    // The sum of perPage.
    QCOMPARE(total, 1338);
    // QMap orders its keys as strings, so "10" and "13" come before "3".
    QCOMPARE(kept.keys(), QStringList({"10", "13", "3", "7", "8"}));
    QCOMPARE(kept["3"], QStringList({"meTM302", "meTM307", "meTM309", "meTM314", "meTM316", "meTM321",
                                     "meTM323", "meTM328"}));
    QCOMPARE(kept["7"], QStringList({"meTM705", "meTM706", "meTM713", "meTM714"}));
    QCOMPARE(kept["8"], QStringList({"meTM802", "meTM806", "meTM810"}));
    QCOMPARE(kept["10"], QStringList({"meTM1002", "meTM1005", "meTM1008", "meTM1011", "meTM1014",
                                      "meTM1017"}));
    QCOMPARE(kept["13"].size(), 30);
    QCOMPARE(kept["13"].first(), QString("meTM1303"));
    QCOMPARE(kept["13"].last(), QString("meTM1380"));
}

// A cell name is usually "meTM" plus the column's label-and-number part. Table 6 is different: the
// cell pads to two digits while the column does not (meTM601 ↔ T61). Table 14's line list is
// "cbTM1401" ↔ T141.
void RegistryTest::cellNames_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("mask");

    QTest::newRow("first") << "1" << "meTM101" << "T101" << "000000;_";
    QTest::newRow("4a") << "4a" << "meTM4a229" << "T4a229" << "000000;_";
    QTest::newRow("4 last") << "4" << "meTM4240" << "T4240" << "000000;_";
    QTest::newRow("5a first") << "5a" << "meTM5a01" << "T5a01" << "000000;_";
    QTest::newRow("2 days") << "2" << "meTM212" << "T212" << "0000;_";
    QTest::newRow("3 fat") << "3" << "meTM303" << "T303" << "0,00;0";
    QTest::newRow("3 mass") << "3" << "meTM328" << "T328" << "000;_";
    QTest::newRow("6 first") << "6" << "meTM601" << "T61" << "000000;_";
    QTest::newRow("6 speed") << "6" << "meTM604" << "T64" << "0,00;0";
    QTest::newRow("6 ninth") << "6" << "meTM609" << "T69" << "00000;_";
    QTest::newRow("6 last") << "6" << "meTM610" << "T610" << "00000;_";
    QTest::newRow("7 decimal") << "7" << "meTM715" << "T715" << "0,0;0";
    QTest::newRow("8 days") << "8" << "meTM806" << "T806" << "000;_";
    QTest::newRow("9 age") << "9" << "meTM912" << "T912" << "0,0;0";
    QTest::newRow("10 head") << "10" << "meTM1001" << "T1001" << "0000000;_";
    QTest::newRow("10 kg") << "10" << "meTM1017" << "T1017" << "000;_";
    QTest::newRow("11") << "11" << "meTM1101" << "T1101" << "000000;_";
    QTest::newRow("12") << "12" << "meTM1230" << "T1230" << "000000;_";
    QTest::newRow("13 yield") << "13" << "meTM1303" << "T1303" << "00000;_";
    QTest::newRow("13 protein") << "13" << "meTM1379" << "T1379" << "0,00;0";
    QTest::newRow("13 mass") << "13" << "meTM1380" << "T1380" << "000;_";
    QTest::newRow("14 line") << "14" << "cbTM1401" << "T141" << "";
    QTest::newRow("14 sire") << "14" << "meTM1402" << "T142" << QString(20, u'0') + ";_";
    QTest::newRow("14 heifers") << "14" << "meTM1406" << "T146" << "00000;_";
    QTest::newRow("15 total") << "15" << "meTM1564" << "T1564" << "0000;_";
    QTest::newRow("15a") << "15a" << "meTM15a72" << "T15a72" << "000;_";
}

void RegistryTest::cellNames()
{
    QFETCH(QString, label);
    QFETCH(QString, cell);
    // Every label in the data exists, so the table pointer is used without a check.
    const CellSpec *c = reportTableByLabel(label)->cell(cell);
    QVERIFY(c);
    QTEST(c->column, "column");
    QTEST(c->mask, "mask");
}

// Places are zero-based row and column in the page grid. In table 1, ten cells per row fit meTM131
// → (31 − 1) / 10 = row 3, (31 − 1) % 10 = column 0, and meTM180 → row 7, column 9.
void RegistryTest::cellPlaces_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");

    QTest::newRow("1 first") << "meTM101" << 0 << 0;
    QTest::newRow("1 row 4 col 1") << "meTM131" << 3 << 0;
    QTest::newRow("1 last") << "meTM180" << 7 << 9;
    QTest::newRow("2") << "meTM212" << 11 << 0;
    QTest::newRow("3") << "meTM313" << 1 << 5;
    QTest::newRow("4") << "meTM4240" << 19 << 11;
    QTest::newRow("4a") << "meTM4a229" << 19 << 0;
    QTest::newRow("5 row 2") << "meTM513" << 1 << 0;
    QTest::newRow("6") << "meTM610" << 0 << 9;
    QTest::newRow("7 cows") << "meTM707" << 7 << 0;
    QTest::newRow("7 mass") << "meTM713" << 4 << 1;
    QTest::newRow("7 heifers") << "meTM714" << 5 << 1;
    QTest::newRow("7 last") << "meTM720" << 12 << 1;
    QTest::newRow("8") << "meTM810" << 0 << 9;
    QTest::newRow("9 age") << "meTM912" << 0 << 11;
    QTest::newRow("9 first-calvers") << "meTM913" << 1 << 0;
    QTest::newRow("10") << "meTM1010" << 1 << 0;
    QTest::newRow("11") << "meTM1132" << 7 << 3;
    QTest::newRow("12 row 2") << "meTM1208" << 1 << 0;
    QTest::newRow("12 last") << "meTM1230" << 4 << 4;
    QTest::newRow("13 second lactation") << "meTM1307" << 0 << 5;
    QTest::newRow("13 peers") << "meTM1366" << 4 << 0;
    QTest::newRow("13 last") << "meTM1380" << 4 << 14;
    QTest::newRow("14 line") << "cbTM1401" << 0 << 0;
    QTest::newRow("14 heifers") << "meTM1406" << 0 << 5;
    QTest::newRow("15 total") << "meTM1564" << 7 << 0;
    QTest::newRow("15a last") << "meTM15a72" << 7 << 8;
}

void RegistryTest::cellPlaces()
{
    QFETCH(QString, cell);
    const CellSpec *found = nullptr;
    // Cell names are unique across tables, so at most one table can match.
    for (const ReportTable &t : reportTables())
        if (const CellSpec *c = t.cell(cell))
            found = c;
    QVERIFY(found);
    QTEST(found->row, "row");
    QTEST(found->col, "col");

    // No two cells of a page share a place.
    for (const ReportTable &t : reportTables()) {
        // This whole-catalog check repeats for every data row.
        QSet<QPair<int, int>> places;
        for (const CellSpec &c : t.cells) {
            QVERIFY2(!places.contains({c.row, c.col}), qPrintable(c.name));
            places.insert({c.row, c.col});
        }
    }
}

void RegistryTest::freshDatabaseHoldsTheColumnsInOrder()
{
    // The directory and its file go away at the end of the scope. Connection is declared after it
    // and query after that, so both are released first.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stadex.db"));
    TDataMdl::createDatabase(path);
    Connection connection(path);
    QSqlQuery query(connection.db());
    for (const ReportTable &t : reportTables()) {
        QStringList expected;
        for (const ColumnSpec &c : t.columns)
            expected.append(c.name + u' ' + sqlTypeOf(c.kind));
        for (const QString &k : keyColumns())
            expected.append(k + QStringLiteral(" INTEGER"));

        QVERIFY(query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(t.dataTable)));
        QStringList actual;
        while (query.next())
            actual.append(query.value(1).toString() + u' ' + query.value(2).toString());
        QCOMPARE(actual, expected);
    }
}

void RegistryTest::secondRowOfAKeyIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stadex.db"));
    TDataMdl::createDatabase(path);
    Connection connection(path);
    for (const ReportTable &t : reportTables()) {
        // Each INSERT gives a value for every own and key column, so it needs no column list.
        const int width = t.columns.size() + keyColumns().size();
        QStringList markers;
        for (int i = 0; i < width; ++i)
            markers.append(QStringLiteral("?"));
        QSqlQuery insert(connection.db());
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO %1 VALUES(%2)")
                                   .arg(t.dataTable, markers.join(u','))));
        const auto bindRow = [&](int firstValue) {
            for (int i = 0; i < width; ++i)
                insert.addBindValue(i < t.columns.size() ? firstValue : 10 + i);
        };
        bindRow(1);
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        bindRow(2); // other values, same key
        const bool second = insert.exec();
        // Only table 14 lets a second row with the same key in; every other table refuses it.
        QCOMPARE(second, t.label == QLatin1String("14"));

        // Another year is another key.
        for (int i = 0; i < width; ++i)
            insert.addBindValue(i + 1 == width ? 2099 : (i < t.columns.size() ? 3 : 10 + i));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    QSqlQuery indexes(connection.db());
    QVERIFY(indexes.exec(QStringLiteral("PRAGMA index_list(tabl14)")));
    QVERIFY(indexes.next());
    QCOMPARE(indexes.value(2).toInt(), 0); // not unique
}

namespace {
RecordKey demoKey()
{
    // Codes in keyColumns order (kobl, krn, kh, kkh, kpor, ktip, god), given as text. The tests
    // below read back ktip 51 and god 2025.
    return RecordKey{"77", "3", "12", "1", "5", "51", "2025"};
}

// Writes a row of table t for key: column i (0-based) holds value(i).
void insertRow(const ReportTable &t, const RecordKey &key, const std::function<QVariant(int)> &value)
{
    QVariantList values;
    QStringList markers;
    for (int i = 0; i < t.columns.size(); ++i) {
        values.append(value(i));
        markers.append(QStringLiteral("?"));
    }
    // Key values come after the own columns, matching the table layout that
    // freshDatabaseHoldsTheColumnsInOrder checks.
    values += keyValues(key);
    for (int i = 0; i < keyColumns().size(); ++i)
        markers.append(QStringLiteral("?"));
    dataMdl().run(QStringLiteral("INSERT INTO %1 VALUES(%2)").arg(t.dataTable, markers.join(u',')),
                  values);
}
} // namespace

void RegistryTest::storedRowOfTheKey()
{
    // place stays alive for the whole test, while insertRow and readStoredRow work through
    // dataMdl().
    Workplace place(Workplace::Seed::Books);
    const ReportTable &t3 = reportTable(3);
    RecordKey otherYear = demoKey();
    otherYear.god = QStringLiteral("2024");
    // The same codes in another year, with every column 9, so a lookup that ignored the year could
    // return the wrong row.
    insertRow(t3, otherYear, [](int) { return 9; });
    // Whole columns hold their 1-based position, so T301 is 1 and T328 is 28. Decimals hold 3.65
    // and T307 holds NULL.
    insertRow(t3, demoKey(), [&](int i) {
        if (t3.columns.at(i).name == QLatin1String("T307"))
            return QVariant(); // a column left empty
        return t3.columns.at(i).kind == ValueKind::Decimal ? QVariant(3.65) : QVariant(i + 1);
    });

    const std::optional<QVariantMap> row = readStoredRow(t3, demoKey());
    QVERIFY(row);
    // 28 own columns + 7 key columns: the map also carries the key values.
    QCOMPARE(row->size(), 35);
    QCOMPARE(row->value("T301").toInt(), 1);
    QCOMPARE(row->value("T303").toDouble(), 3.65);
    QCOMPARE(row->value("T328").toInt(), 28);
    // A NULL column stays null and is not turned into 0.
    QVERIFY(row->value("T307").isNull());
    QCOMPARE(row->value("god").toInt(), 2025);
    QCOMPARE(row->value("ktip").toInt(), 51);
    // A key written with blanks around its codes finds the same row.
    RecordKey spaced = demoKey();
    spaced.kh = QStringLiteral(" 12 ");
    // readStoredRow must return an equal map.
    QCOMPARE(readStoredRow(t3, spaced), row);
    QCOMPARE(readStoredRow(t3, otherYear)->value("T301").toInt(), 9);
}

// Each row replaces only the farm code kh of the demo key. None of them may match the stored row;
// a code holding quotes is matched as a whole value.
void RegistryTest::noStoredRow_data()
{
    QTest::addColumn<QString>("farm");
    QTest::newRow("another farm") << "13";
    QTest::newRow("empty code") << "";
    QTest::newRow("quote in the code") << "12' OR '1'='1";
}

void RegistryTest::noStoredRow()
{
    QFETCH(QString, farm);
    Workplace place(Workplace::Seed::Books);
    insertRow(reportTable(1), demoKey(), [](int i) { return i; });
    RecordKey key = demoKey();
    key.kh = farm;
    // The row exists under the demo key. Only kh differs here, and the lookup must come back
    // empty.
    QVERIFY(!readStoredRow(reportTable(1), key));
    QVERIFY(readStoredRow(reportTable(1), demoKey()));
    // Table 2 has no row for this key, so std::nullopt.
    QVERIFY(!readStoredRow(reportTable(2), demoKey()));
}

// Builds main with a core application only, with no GUI.
QTEST_GUILESS_MAIN(RegistryTest)
#include "tst_registry.moc"
