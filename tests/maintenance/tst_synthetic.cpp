/*
 * fillSyntheticRegion fills the open database from a SyntheticRegion spec and returns the links it
 * broke on purpose. One test asks for no broken links and requires every stored key to pass its
 * table rules and all its links. The other breaks a given number of links and requires exactly
 * those keys to fail, each on one line of the all-tables link check, while their in-table rules
 * still pass.
 */
#include "maintenance/synthetic.h"
#include "platform/datamodule.h"
#include "tables/linkcheckall.h"
#include "tables/registry.h"
#include "tables/saveengine.h"
#include "tables/storedrow.h"
#include "tables/values.h"
#include "datarows.h"
#include "workplace.h"

#include <QSet>
#include <QtTest>

using namespace stadex;

namespace {

// 12 keys a district and 3 a farm keep the expected counts small enough to work out by hand; the
// seed is fixed.
SyntheticRegion smallRegion(int keys, int broken)
{
    SyntheticRegion spec;
    spec.keys = keys;
    spec.keysPerDistrict = 12;
    spec.keysPerFarm = 3;
    spec.brokenLinks = broken;
    spec.seed = 7;
    return spec;
}

} // namespace

class SyntheticTest : public QObject {
    Q_OBJECT
private slots:
    void everyKeyPassesItsRulesAndLinks();
    void brokenLinksBreakOneLineEach_data();
    void brokenLinksBreakOneLineEach();
};

void SyntheticTest::everyKeyPassesItsRulesAndLinks()
{
    Workplace place;
    // An empty list means no link was broken.
    QVERIFY(fillSyntheticRegion(smallRegion(30, 0)).isEmpty());
    const QList<RecordKey> keys = storedKeys();
    QCOMPARE(keys.size(), 30);
    // Every key has its district and farm in the books, so the summary
    // checks it: 12 keys a district, 3 a farm.
    QCOMPARE(dataMdl().scalar("select count(*) from kodra where kodr=36").toInt(), 3);
    // 30 keys at 3 a farm give 10 farms. Grouped by district of 12 keys, they fall 4, 4 and 2,
    // because the last district holds only 6 keys.
    QCOMPARE(dataMdl().scalar("select count(*) from kodxoz where kodr=36").toInt(), 4 + 4 + 2);
    for (const RecordKey &key : keys) {
        checkStoredKey(key);
        // checkStoredKey reports through QVERIFY inside a helper, which returns only from that
        // helper; this stops the loop after the first failure.
        if (QTest::currentTestFailed())
            return;
        // Table 14: three distinct rows, each with its line.
        QSqlQuery lines = dataMdl().run("select t141, t142 from tabl14 where kobl=? and krn=? and kh=? and kkh=? "
                                        "and kpor=? and ktip=? and god=?",
                                        keyValues(key));
        QSet<QString> seen;
        while (lines.next()) {
            QVERIFY(!lines.value(0).toString().isEmpty());
            seen.insert(lines.value(0).toString() + '|' + lines.value(1).toString());
        }
        // Three distinct (t141, t142) pairs, each with a non-empty t141.
        QCOMPARE(seen.size(), 3);
    }
    // Cows and heifers are there to sum: the generator writes no empty herds.
    QVERIFY(dataMdl().scalar("select min(t131) from tabl1").toInt() > 0);
}

void SyntheticTest::brokenLinksBreakOneLineEach_data()
{
    QTest::addColumn<int>("broken");
    QTest::newRow("one") << 1;
    QTest::newRow("every kind once") << 10;
    QTest::newRow("kinds taken again") << 13;
}

void SyntheticTest::brokenLinksBreakOneLineEach()
{
    QFETCH(int, broken);
    Workplace place;
    // The returned list names each broken key, and its size must equal the count asked for.
    const QList<BrokenLink> expected = fillSyntheticRegion(smallRegion(30, broken));
    QCOMPARE(expected.size(), broken);
    QStringList brokenKeys;
    for (const BrokenLink &b : expected)
        brokenKeys.append(b.key.krn + '/' + b.key.kh + '/' + b.key.kpor + '/' + b.key.ktip);

    QSet<QString> distinctLines;
    int failing = 0;
    for (const RecordKey &key : storedKeys()) {
        const AllLinksResult links = LinkCheckAllTables(key);
        const QString id = key.krn + '/' + key.kh + '/' + key.kpor + '/' + key.ktip;
        // A key fails the link check exactly when it is among the broken ones.
        QCOMPARE(!links.passed, brokenKeys.contains(id));
        if (links.passed)
            continue;
        ++failing;
        QCOMPARE(links.lines.size(), 1);
        distinctLines.insert(links.lines.first());
        // The in-table rules still hold: only the link is broken.
        for (const ReportTable &table : reportTables()) {
            CellTexts texts = pageTexts(table, *readStoredRow(table, key));
            checkLeaving(table, texts);
            QVERIFY(checkTable(table.ordinal, texts).passed());
        }
    }
    QCOMPARE(failing, broken);
    // With 13 broken links some kinds repeat, so the distinct failing lines stop at 10, one per
    // kind. With 1 or 10, every line differs.
    QCOMPARE(distinctLines.size(), std::min(broken, 10));
}

QTEST_GUILESS_MAIN(SyntheticTest)
#include "tst_synthetic.moc"
