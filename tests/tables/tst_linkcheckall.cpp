#include "datarows.h"
#include "tables/linkcheckall.h"
#include "workplace.h"

#include <QtTest>

using namespace stadex;

class LinkCheckAllTest : public QObject {
    Q_OBJECT
private slots:
    void noTablesStoredPasses();
    void noTablesStoredWithTheWindowListsEveryTable();
    void cowsOfTableOneAloneBreakTheirLinks();
    void exceedLinksHoldOnEquality_data();
    void exceedLinksHoldOnEquality();
    void tableTwelveMissingBreaksThePercentLinks();
    void brokenLinkWithTheWindowEndsWithTheCall();
    void tableFifteenAFromTheWindow();
};

static const RecordKey kKey = demoKey(1, 1, 21, 1, 11);

void LinkCheckAllTest::noTablesStoredPasses()
{
    Workplace place;
    const AllLinksResult r = LinkCheckAllTables(kKey);
    QVERIFY(r.passed);
    QVERIFY(r.lines.isEmpty());
}

void LinkCheckAllTest::noTablesStoredWithTheWindowListsEveryTable()
{
    Workplace place;
    storeRow("tabl6", kKey, {{"T61", 3}});
    const AllLinksResult r = LinkCheckAllTables(kKey, true, 0);
    QVERIFY(r.passed);
    QCOMPARE(r.lines.size(), 18);
    QCOMPARE(r.lines.first(), QString("НЕТ ошибок межтабличной увязки.Продолжайте ввод!Переходите к счету!"));
    QCOMPARE(r.lines.at(1), QString("tabl1 не заполнена!"));
    QVERIFY(!r.lines.contains("tabl6 не заполнена!"));
    QCOMPARE(r.lines.last(), QString("tabl15a не заполнена!"));
}

void LinkCheckAllTest::cowsOfTableOneAloneBreakTheirLinks()
{
    Workplace place;
    storeRow("tabl1", kKey, {{"T131", 100}, {"T101", 100}});
    const AllLinksResult r = LinkCheckAllTables(kKey);
    QVERIFY(!r.passed);
    // Links 1, 2 and 3 break against zeros; link 4 holds (100-0-0-100 = 0).
    QCOMPARE(r.lines.size(), 3);
    QVERIFY(r.lines.at(0).contains("Количество коров из Табл.2"));
    QVERIFY(r.lines.at(1).contains("Всего в стаде из Табл.7"));
    QVERIFY(r.lines.at(2).contains("Всех возрастов из Табл.14"));
}

void LinkCheckAllTest::exceedLinksHoldOnEquality_data()
{
    QTest::addColumn<QString>("bigTable");
    QTest::addColumn<QString>("bigColumn");
    QTest::addColumn<QString>("smallTable");
    QTest::addColumn<QString>("smallColumn");
    QTest::addColumn<QString>("fragment");
    // Table 3 must match table 4 and table 5 for the other links to hold.
    QTest::newRow("4a over 4") << "tabl4" << "T4229" << "tabl4a" << "T4a229" << "Табл.4a не должно быть больше";
    QTest::newRow("5a over 5") << "tabl5" << "T5229" << "tabl5a" << "T5a229" << "Табл.5a не должно быть больше";
    QTest::newRow("15a over 15") << "tabl15" << "T1564" << "tabl15a" << "T15a64" << "Табл.15a не должно быть больше";
}

void LinkCheckAllTest::exceedLinksHoldOnEquality()
{
    QFETCH(QString, bigTable);
    QFETCH(QString, bigColumn);
    QFETCH(QString, smallTable);
    QFETCH(QString, smallColumn);
    QFETCH(QString, fragment);
    for (int extra : {0, 1}) {
        Workplace place;
        storeRow(bigTable, kKey, {{bigColumn, 7}});
        storeRow(smallTable, kKey, {{smallColumn, 7 + extra}});
        const AllLinksResult r = LinkCheckAllTables(kKey);
        const bool reported = std::any_of(r.lines.begin(), r.lines.end(),
                                          [&](const QString &l) { return l.contains(fragment); });
        QCOMPARE(reported, extra == 1);
    }
}

void LinkCheckAllTest::tableTwelveMissingBreaksThePercentLinks()
{
    Workplace place;
    storeRow("tabl13", kKey, {{"T1302", 1}, {"T1334", 2}});
    const AllLinksResult r = LinkCheckAllTables(kKey);
    QVERIFY(!r.passed);
    QCOMPARE(r.lines.size(), 2);
    QVERIFY(r.lines.at(0).contains("Коровы\\50% из Табл.12"));
    QVERIFY(r.lines.at(1).contains("Коровы\\87,5% из Табл.12"));
}

void LinkCheckAllTest::brokenLinkWithTheWindowEndsWithTheCall()
{
    Workplace place;
    storeRow("tabl7", kKey, {{"T701", 4}});
    const AllLinksResult r = LinkCheckAllTables(kKey, true, 0);
    QVERIFY(!r.passed);
    QCOMPARE(r.lines.last(), QString("ИСПРАВЬТЕ ОШИБКИ!"));
    QVERIFY(std::none_of(r.lines.begin(), r.lines.end(),
                         [](const QString &l) { return l.endsWith("не заполнена!"); }));
}

void LinkCheckAllTest::tableFifteenAFromTheWindow()
{
    Workplace place;
    storeRow("tabl15a", kKey, {{"T15a64", 9}});
    // The stored 9 is ignored while the window shows 0; it counts without it.
    QVERIFY(LinkCheckAllTables(kKey, true, 0).passed);
    QVERIFY(!LinkCheckAllTables(kKey).passed);
}

QTEST_GUILESS_MAIN(LinkCheckAllTest)
#include "tst_linkcheckall.moc"
