#include "app/datamodule.h"
#include "tables/registry.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace stadex;

namespace {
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
        const bool plain = label == QLatin1String("6") || label == QLatin1String("14");
        names.append(QStringLiteral("T") + label
                     + (plain ? QString::number(n) : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))));
    }
    return names;
}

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
    explicit Connection(const QString &path)
        : m_name(QStringLiteral("registry-test-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Connection() { QSqlDatabase::removeDatabase(m_name); }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    static inline int s_count = 0;
    QString m_name;
};
} // namespace

class RegistryTest : public QObject {
    Q_OBJECT
private slots:
    void identity_data();
    void identity();
    void lookups();
    void columnCounts_data();
    void columnCounts();
    void columnNamesInNumberOrder();
    void columnKinds_data();
    void columnKinds();
    void freshDatabaseHoldsTheColumnsInOrder();
    void secondRowOfAKeyIsRefused();
};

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
    add(2, "2", u' ' + t + "2", 2, true, true, AfterSave::LinksThenReload);
    add(3, "3", t + "3", 3, true, true, AfterSave::LinksThenReload);
    add(4, "4", t + "4", 4, true, false, AfterSave::LinksThenReload);
    add(5, "4a", t + "4" + kCyrillicA, 5, true, false, AfterSave::CloseThenLinks);
    add(6, "5", t + "5", 7, true, false, AfterSave::LinksThenReload);
    add(7, "5a", t + "5a", 6, true, false, AfterSave::CloseThenLinks);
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
    QCOMPARE(reportTables().size(), 18);
    const ReportTable &t = reportTable(ordinal);
    QCOMPARE(t.ordinal, ordinal);
    QCOMPARE(t.label, label);
    QTEST(t.tabCaption, "caption");
    QTEST(t.pageName, "page");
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
    QVERIFY(!reportTableByLabel(QStringLiteral("4") + kCyrillicA)); // labels use a Latin a
    QVERIFY(!reportTableByLabel(QStringLiteral("16")));
    QCOMPARE(keyColumns(), QStringList({"kobl", "krn", "kh", "kkh", "kpor", "ktip", "god"}));
    QCOMPARE(reportTable(3).title,
             QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО МОЛОЧНОЙ ПРОДУКТИВНОСТИ И \n"
                            "ЖИВОЙ   МАССЕ ЗА 305 ДНЕЙ ПОСЛЕДНЕЙ ЗАКОНЧЕННОЙ ЛАКТАЦИИ  В  "));
}

void RegistryTest::columnCounts_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<int>("withKey");
    const int counts[] = {87, 19, 35, 247, 247, 247, 247, 17, 28, 17, 30, 25, 39, 39, 89, 13, 79, 79};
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
    for (const ReportTable &t : reportTables())
        QCOMPARE(columnNames(t), expectedOwnColumns(t.label, t.columns.size()));
    QCOMPARE(columnNames(reportTable(8)).last(), QStringLiteral("T610"));
    QCOMPARE(columnNames(reportTable(5))[228], QStringLiteral("T4a229"));
    QCOMPARE(columnNames(reportTable(4)).last(), QStringLiteral("T4240"));
}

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
        QCOMPARE(t->columns.at(t->columns.size() - 1).kind, ValueKind::Code);
        QCOMPARE(t->columns.at(t->columns.size() - 2).kind, ValueKind::Code);
    }
}

void RegistryTest::freshDatabaseHoldsTheColumnsInOrder()
{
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

QTEST_GUILESS_MAIN(RegistryTest)
#include "tst_registry.moc"
