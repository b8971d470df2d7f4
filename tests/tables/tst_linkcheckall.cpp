/*
 * Tests the check of links between tables for one key: which tables are stored decides which lines
 * come back and in what order, and the windowed call adds summary lines. Each test builds a fresh
 * Workplace, stores rows through the datarows.h helpers and compares AllLinksResult's passed flag
 * and lines.
 */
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
    void everyLinkWritesItsLine_data();
    void everyLinkWritesItsLine();
    void exceedLinksHoldOnEquality_data();
    void exceedLinksHoldOnEquality();
    void tableTwelveMissingBreaksThePercentLinks();
    void brokenLinkWithTheWindowEndsWithTheCall();
    void tableFifteenAFromTheWindow();
};

// District 1, farm 1, category 21, breed 1, type 11 of the demo region and year, shared by every
// test; rows do not leak between tests because each Workplace has its own folder.
static const RecordKey kKey = demoKey(1, 1, 21, 1, 11);

// With nothing stored, every link compares zero with zero and holds, and without the window no
// line is written.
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
    // Only table 6 is stored, so it alone is absent from the seventeen not-filled lines, which
    // follow the success line in the listed order.
    storeRow("tabl6", kKey, {{"T61", 3}});
    // The third argument is the table 15a figure the window shows; see tableFifteenAFromTheWindow.
    const AllLinksResult r = LinkCheckAllTables(kKey, true, 0);
    QVERIFY(r.passed);
    QStringList expected{"НЕТ ошибок межтабличной увязки.Продолжайте ввод!Переходите к счету!"};
    for (const char *table : {"tabl1", "tabl2", "tabl3", "tabl4", "tabl4a", "tabl5", "tabl5a", "tabl7", "tabl8",
                              "tabl9", "tabl10", "tabl11", "tabl12", "tabl13", "tabl14", "tabl15", "tabl15a"})
        expected.append(QString(table) + " не заполнена!");
    QCOMPARE(r.lines, expected);
}

void LinkCheckAllTest::cowsOfTableOneAloneBreakTheirLinks()
{
    Workplace place;
    storeRow("tabl1", kKey, {{"T131", 100}, {"T101", 100}});
    const AllLinksResult r = LinkCheckAllTables(kKey);
    QVERIFY(!r.passed);
    // Links 1, 2 and 3 break against zeros; link 4 holds (100-0-0-100 = 0).
    QCOMPARE(r.lines.size(), 3);
    // The lines come in link order: table 2, then table 7, then table 14.
    QVERIFY(r.lines.at(0).contains("Количество коров из Табл.2"));
    QVERIFY(r.lines.at(1).contains("Всего в стаде из Табл.7"));
    QVERIFY(r.lines.at(2).contains("Всех возрастов из Табл.14"));
}

void LinkCheckAllTest::everyLinkWritesItsLine_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("lines");
    // Expected texts are compared whole, so any change of wording in the checker breaks these
    // rows.
    const QString l1 = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(1) Количество коров из Табл.2.";
    const QString l2 = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(1) Коровы\\Всего в стаде из Табл.7.";
    const QString l3 = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(4) Коровы\\Всех возрастов из Табл.14.";
    const QString l4 = "Разность значений ячеек(1-11-21-31) из Табл.1 не равно Значению ячейки(6) Телки\\Всех возрастов из Табл.14.";
    const QString l5 = "Значение ячейки(11) Быки-производители\\Всего пробонитировано из Табл.1 не равно Значению ячейки(64) Итого быков\\Всего в группе из Табл.15.";
    const QString l6 = "Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Разности значений ячеек(1 и 3) из Табл.2.";
    const QString l7 = "Значение ячейки(1) Коровы\\Всего в стаде из Табл.7 не равно Значению ячейки(1) Количество коров из Табл.2.";
    const QString l8 = "Значение ячейки(5) Коровы\\Из них первого отела из Табл.14 не равно Значению ячейки(2) 1 отел всего из Табл.2.";
    const QString l9 = "Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) Количество коров из Табл.2.";
    const QString l10 = "Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.4.";
    const QString l11 = "Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.4a не должно быть больше Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.4.";
    const QString l12 = "Значение ячейки(8) 1 лактация\\Всего из Табл.3 не равно Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.5.";
    const QString l13 = "Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.5a не должно быть больше Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.5.";
    const QString l14 = "Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) Коровы\\Всего в стаде из Табл.7.";
    const QString l15 = "Значение ячейки(8) Коровы\\50% из Табл.12 не должно быть меньше Суммы значений ячеек(1,6 и 11) из Табл.13.";
    const QString l16 = "Значение ячейки(13) Коровы\\75% из Табл.12 не должно быть меньше Суммы значений ячеек(16,21 и 26) из Табл.13.";
    const QString l17 = "Значение ячейки(18) Коровы\\87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(31,36 и 41) из Табл.13.";
    const QString l18 = "Значение ячейки(23) Коровы\\более 87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(46,51 и 56) из Табл.13.";
    const QString l19 = "Значению ячейки(64) Итого быков\\Всего в группе из Табл.15a не должно быть больше Значения ячейки(64) Итого быков\\Всего в группе из Табл.15.";
    // One stored cell set to 1, every other figure 0: the links that use it
    // break, in their order.
    QTest::newRow("t131") << "tabl1" << "T131" << QStringList{l1, l2, l3, l4};
    // T101 = 1 alone: link 4 gives 1-0-0-0 = 1 against table 14's 0.
    QTest::newRow("t101") << "tabl1" << "T101" << QStringList{l4};
    // T111 = 1: link 4 gives 0-1-0-0 = -1, and link 5 compares 1 with table 15's 0.
    QTest::newRow("t111") << "tabl1" << "T111" << QStringList{l4, l5};
    // Table 2's cow count feeds four links: against table 1, table 3 (0 against 1-0), table 7 and
    // table 14.
    QTest::newRow("t201") << "tabl2" << "T201" << QStringList{l1, l6, l7, l9};
    QTest::newRow("t202") << "tabl2" << "T202" << QStringList{l8};
    // Link 6 compares table 3's 0 with 0-1 = -1.
    QTest::newRow("t203") << "tabl2" << "T203" << QStringList{l6};
    QTest::newRow("t301") << "tabl3" << "T301" << QStringList{l6, l10};
    QTest::newRow("t308") << "tabl3" << "T308" << QStringList{l12};
    QTest::newRow("t4229") << "tabl4" << "T4229" << QStringList{l10};
    QTest::newRow("t4a229") << "tabl4a" << "T4a229" << QStringList{l11};
    QTest::newRow("t5229") << "tabl5" << "T5229" << QStringList{l12};
    QTest::newRow("t5a229") << "tabl5a" << "T5a229" << QStringList{l13};
    QTest::newRow("t701") << "tabl7" << "T701" << QStringList{l2, l7, l14};
    QTest::newRow("t144") << "tabl14" << "T144" << QStringList{l3, l9, l14};
    QTest::newRow("t145") << "tabl14" << "T145" << QStringList{l8};
    QTest::newRow("t146") << "tabl14" << "T146" << QStringList{l4};
    QTest::newRow("t1302") << "tabl13" << "T1302" << QStringList{l15};
    QTest::newRow("t1323") << "tabl13" << "T1323" << QStringList{l16};
    QTest::newRow("t1344") << "tabl13" << "T1344" << QStringList{l17};
    QTest::newRow("t1350") << "tabl13" << "T1350" << QStringList{l18};
    QTest::newRow("t1564") << "tabl15" << "T1564" << QStringList{l5};
    QTest::newRow("t15a64") << "tabl15a" << "T15a64" << QStringList{l19};
}

void LinkCheckAllTest::everyLinkWritesItsLine()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QStringList, lines);
    Workplace place;
    // Table 14 rows go through storeLine as line, sire number and four counts, so column Tn sets
    // list position n-1: "T144".mid(3) = "4" gives position 3, the second count.
    if (table == "tabl14") {
        QVariantList line{"Линия", "1", 0, 0, 0, 0};
        line[column.mid(3).toInt() - 1] = 1;
        storeLine(kKey, line);
    } else {
        storeRow(table, kKey, {{column, 1}});
    }
    // The lines are compared as one list, so both the set of broken links and their order count.
    const AllLinksResult r = LinkCheckAllTables(kKey);
    QVERIFY(!r.passed);
    QCOMPARE(r.lines, lines);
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
    // Equal figures (extra 0) must not report the link and one more (extra 1) must; each pass gets
    // a fresh Workplace, so the first pass's rows are gone.
    for (int extra : {0, 1}) {
        Workplace place;
        storeRow(bigTable, kKey, {{bigColumn, 7}});
        storeRow(smallTable, kKey, {{smallColumn, 7 + extra}});
        const AllLinksResult r = LinkCheckAllTables(kKey);
        // Only the fragment is looked for, since other links, such as table 3 against table 4,
        // break on the empty tables either way.
        const bool reported = std::any_of(r.lines.begin(), r.lines.end(),
                                          [&](const QString &l) { return l.contains(fragment); });
        QCOMPARE(reported, extra == 1);
    }
}

void LinkCheckAllTest::tableTwelveMissingBreaksThePercentLinks()
{
    Workplace place;
    // A missing table 12 counts as zeros: T1302 = 1 breaks the 50% link and T1334 = 2 the 87,5%
    // link, while the 75% and above-87,5% sums stay 0 and hold.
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
    // Table 7's 4 breaks its links with tables 1, 2 and 14.
    const AllLinksResult r = LinkCheckAllTables(kKey, true, 0);
    QVERIFY(!r.passed);
    // With a broken link the window ends on the call to fix the errors and lists no missing
    // tables, though only table 7 is stored.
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
    // Without the window the stored 9 exceeds table 15's 0, and the 15a link breaks.
    QVERIFY(!LinkCheckAllTables(kKey).passed);
}

QTEST_GUILESS_MAIN(LinkCheckAllTest)
#include "tst_linkcheckall.moc"
