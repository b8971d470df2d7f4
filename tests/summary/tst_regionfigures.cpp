#include "datarows.h"
#include "maintenance/synthetic.h"
#include "platform/datamodule.h"
#include "platform/errors.h"
#include "summary/regionfigures.h"
#include "tables/linkcheckall.h"
#include "tables/storedrow.h"
#include "workplace.h"

#include <QtTest>

using namespace stadex;

namespace {

QList<RecordKey> keysOf(std::optional<int> district)
{
    QList<RecordKey> keys;
    QSqlQuery query = dataMdl().run("select kobl, krn, kh, kkh, kpor, ktip, god from tabl1 where kobl=36 and god=2025 "
                                    "order by krn, kh, kkh, kpor, ktip");
    while (query.next())
        if (!district || query.value(1).toInt() == *district)
            keys.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
                         query.value(6).toString()});
    return keys;
}

// A region of made-up keys, a few links broken, and the cases a region
// holds beside them.
void fillRegion()
{
    SyntheticRegion spec;
    spec.keys = 24;
    spec.keysPerDistrict = 12;
    spec.keysPerFarm = 3;
    spec.brokenLinks = 4;
    fillSyntheticRegion(spec);
    // Table 1 alone: every other figure reads 0.
    storeRow("tabl1", demoKey(1, 40, 31, 2, 2), {{"T131", 100}, {"T101", 100}});
    // Rows of key columns only: NULL figures read 0.
    storeRow("tabl1", demoKey(2, 41, 31, 2, 2), {{"T131", 7}});
    storeKey("tabl2", demoKey(2, 41, 31, 2, 2));
    storeKey("tabl14", demoKey(2, 41, 31, 2, 2));
    storeLine(demoKey(2, 41, 31, 2, 2), {"Вис Айдиал 933122", "1", 9, 7, 3, 2});
    // A fourth line of a made-up key adds to its sums.
    const RecordKey first = keysOf(1).first();
    storeLine(first, {"Редад 6501", "77", 1, 1, 1, 0});
    // Rows of keys that table 1 does not hold, and of another year and
    // region, are not any key's figures.
    storeRow("tabl2", demoKey(1, 42, 31, 2, 2), {{"T201", 5}});
    RecordKey otherYear = first;
    otherYear.god = "2024";
    storeRow("tabl2", otherYear, {{"T201", 999}});
    RecordKey otherRegion = first;
    otherRegion.kobl = "31";
    storeRow("tabl7", otherRegion, {{"T701", 999}});
}

} // namespace

class RegionFiguresTest : public QObject {
    Q_OBJECT
private slots:
    void sameFiguresAsEachKeyAlone_data();
    void sameFiguresAsEachKeyAlone();
    void badFigureGivesTheSameError();
};

void RegionFiguresTest::sameFiguresAsEachKeyAlone_data()
{
    QTest::addColumn<int>("district"); // 0: the whole region
    QTest::newRow("whole region") << 0;
    QTest::newRow("district 1") << 1;
    QTest::newRow("district 2") << 2;
}

void RegionFiguresTest::sameFiguresAsEachKeyAlone()
{
    QFETCH(int, district);
    Workplace place;
    fillRegion();
    const std::optional<int> chosen = district ? std::optional<int>(district) : std::nullopt;
    const QHash<QString, QList<int>> needed = figuresNeeded(allLinks());
    const RegionFigures region(needed, 36, chosen, 2025);
    int failing = 0;
    const QList<RecordKey> keys = keysOf(chosen);
    QVERIFY(keys.size() >= 12);
    for (const RecordKey &key : keys) {
        const Figures alone = readFigures(needed, key);
        const Figures together = region.of(key);
        QCOMPARE(together, alone);
        const AllLinksResult result = allLinksOf(together);
        QCOMPARE(result.lines, LinkCheckAllTables(key).lines);
        failing += result.passed ? 0 : 1;
    }
    QVERIFY(failing > 0);
    // A key of another district or with a code that is no number has no
    // figures here, as it has none in the database for this choice.
    RecordKey stranger = keys.first();
    stranger.kh = "x";
    QCOMPARE(region.of(stranger), readFigures(needed, stranger));
}

void RegionFiguresTest::badFigureGivesTheSameError()
{
    Workplace place;
    fillRegion();
    const RecordKey key = keysOf(2).at(3);
    dataMdl().run("update tabl7 set t701=5000000000 where kobl=? and krn=? and kh=? and kkh=? and kpor=? and ktip=? "
                  "and god=?",
                  keyValues(key));
    const QHash<QString, QList<int>> needed = figuresNeeded(allLinks());
    const RegionFigures region(needed, 36, std::nullopt, 2025);
    QString alone, together;
    try {
        readFigures(needed, key);
    } catch (const ConversionError &e) {
        alone = e.message();
    }
    try {
        region.of(key);
    } catch (const ConversionError &e) {
        together = e.message();
    }
    QCOMPARE(alone, QString("'5000000000' is not a valid integer value"));
    QCOMPARE(together, alone);
    // The other keys read as before.
    const RecordKey other = keysOf(2).at(4);
    QCOMPARE(region.of(other), readFigures(needed, other));
}

QTEST_GUILESS_MAIN(RegionFiguresTest)
#include "tst_regionfigures.moc"
