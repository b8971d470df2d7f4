#include "datarows.h"
#include "platform/state.h"
#include "summary/summaryengine.h"
#include "summary/summarytables.h"
#include "summary/summaryworkbook.h"
#include "workbook/templatefile.h"
#include "workplace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <QtTest>
#include <algorithm>

using namespace stadex;

// The summary sheets of tables 2 and 3, compared with figures worked out
// here from a small fixture.
class Summary23Test : public QObject {
    Q_OBJECT
private slots:
    void table2LinesByLevel();
    void table2FarmLinesOfADistrict();
    void table2BreaksWithThreeRowsLeft();
    void table3WeightedAveragesAndKilograms();
    void table3OnlyTheFirstLactation();
    void table3EmptyHeadCountSum_data();
    void table3EmptyHeadCountSum();
    void sheetsReadBackByAnIndependentReader();
};

namespace {

const SummaryTableDef &recipe(const QString &label)
{
    const auto &tables = summaryTables();
    const auto it = std::find_if(tables.begin(), tables.end(), [&](const SummaryTableDef &t) { return t.label == label; });
    Q_ASSERT(it != tables.end());
    return *it;
}

const SummaryChoice kRegion{36, std::nullopt, 2025, "Воронежская область", ""};
const SummaryChoice kDistrict{36, 1, 2025, "Воронежская область", "Аннинский"};

// Keys of the fixture: a pedigree farm (breed 1, type 11), a farm of
// category 11 (breed 1, no type of its own) and a commodity farm of
// district 2 (breed 2).
const RecordKey kPedigree = demoKey(1, 1, 21, 1, 11);
const RecordKey kOrdinary = demoKey(1, 2, 11, 1, 1);
const RecordKey kCommodity = demoKey(2, 1, 31, 2, 2);

// Half-up rounding of the exact quotient n / d (both >= 0, d > 0).
qint64 halfUp(qint64 n, qint64 d) { return (2 * n + d) / (2 * d); }

// ---- Table 2 ----------------------------------------------------------------

struct Calvings {
    QList<int> counts; // cells 1 to 9
    int ageTenths;     // cell 10, average age in calvings × 10
    int heifers;       // cell 11
    int days;          // cell 12
};

QMap<QString, QVariant> table2Row(const Calvings &c)
{
    QMap<QString, QVariant> v;
    for (int i = 0; i < 9; ++i)
        v.insert(QString("T20%1").arg(i + 1), c.counts.at(i));
    v.insert("T210", c.ageTenths / 10.0);
    v.insert("T211", c.heifers);
    v.insert("T212", c.days);
    return v;
}

// The twelve values of a line over the given records; 0 stands for an empty
// cell. The age in calvings is given in hundredths.
QList<qint64> table2Line(const QList<Calvings> &records)
{
    QList<qint64> line(12, 0);
    qint64 ageSum = 0, daySum = 0;
    for (const Calvings &c : records) {
        for (int i = 0; i < 9; ++i)
            line[i] += c.counts.at(i);
        line[10] += c.heifers;
        ageSum += qint64(c.counts.at(0)) * c.ageTenths;
        daySum += qint64(c.heifers) * c.days;
    }
    line[9] = line[0] == 0 ? 0 : halfUp(ageSum * 10, line[0]);
    line[11] = line[10] == 0 ? 0 : halfUp(daySum, line[10]);
    return line;
}

QList<qint64> table2Read(const MemorySheet &sheet, int row)
{
    QList<qint64> line;
    for (int c = 3; c <= 14; ++c) {
        const QVariant v = sheet.value(row, c);
        line.append(c == 12 ? qRound64(v.toDouble() * 100) : v.toLongLong());
    }
    return line;
}

// Age at first calving 800 and 847 days over one heifer each: 823,5 rounds
// to 824 (a whole-number division would give 823).
const Calvings kA{{10, 3, 1, 2, 2, 1, 1, 1, 0}, 25, 1, 800};
const Calvings kB{{30, 8, 2, 7, 6, 4, 3, 1, 1}, 31, 1, 847};
const Calvings kC{{7, 7, 7, 0, 0, 0, 0, 0, 0}, 24, 0, 0};

void storeTable2()
{
    storeRow("tabl2", kPedigree, table2Row(kA));
    storeRow("tabl2", kOrdinary, table2Row(kB));
    storeRow("tabl2", kCommodity, table2Row(kC));
}

// ---- Table 3 ----------------------------------------------------------------

// One lactation row: head, yield, fat % × 100, protein % × 100, live mass.
struct Yield {
    int head, yield, fat, protein, mass;
};
using Herd = QList<Yield>; // the four rows

QMap<QString, QVariant> table3Row(const Herd &herd)
{
    QMap<QString, QVariant> v;
    for (int r = 0; r < 4; ++r) {
        const int b = 7 * r + 1;
        auto column = [&](int n) { return QString("T3%1").arg(n, 2, 10, QChar('0')); };
        v.insert(column(b), herd.at(r).head);
        v.insert(column(b + 1), herd.at(r).yield);
        v.insert(column(b + 2), herd.at(r).fat / 100.0);
        // Stored kilograms the summary must not read.
        v.insert(column(b + 3), 999.9);
        v.insert(column(b + 4), herd.at(r).protein / 100.0);
        v.insert(column(b + 5), 888.8);
        v.insert(column(b + 6), herd.at(r).mass);
    }
    return v;
}

// The seven values of lactation row r over the records, each in its unit of
// writing: head, yield kg, fat % × 100, fat kg × 10, protein % × 100,
// protein kg × 10, mass kg.
QList<qint64> table3Values(const QList<Herd> &records, int r)
{
    qint64 head = 0, yieldSum = 0, yieldW = 0, fatSum = 0, fatW = 0, fatKg = 0, protSum = 0, protW = 0,
           protKg = 0, massSum = 0, massW = 0;
    for (const Herd &h : records) {
        const Yield &y = h.at(r);
        head += y.head;
        yieldSum += qint64(y.head) * y.yield;
        yieldW += y.yield > 0 ? y.head : 0;
        fatSum += qint64(y.head) * y.fat;
        fatW += y.fat > 0 ? y.head : 0;
        fatKg += qint64(y.head) * y.yield * y.fat;
        protSum += qint64(y.head) * y.protein;
        protW += y.protein > 0 ? y.head : 0;
        protKg += qint64(y.head) * y.yield * y.protein;
        massSum += qint64(y.head) * y.mass;
        massW += y.mass > 0 ? y.head : 0;
    }
    auto q = [](qint64 n, qint64 d) { return d == 0 ? 0 : halfUp(n, d); };
    // Kilograms in tenths: Σ(b × yield × fat%×100) / (100 × 100 × W) × 10.
    return {head, q(yieldSum, yieldW), q(fatSum, fatW), q(fatKg, 1000 * fatW), q(protSum, protW),
            q(protKg, 1000 * protW), q(massSum, massW)};
}

QList<qint64> table3Read(const MemorySheet &sheet, int row)
{
    const int scale[] = {1, 1, 100, 10, 100, 10, 1};
    QList<qint64> values;
    for (int c = 0; c < 7; ++c)
        values.append(qRound64(sheet.value(row, 4 + c).toDouble() * scale[c]));
    return values;
}

// Herd A: one record with yield but no fat percentage in the second
// lactation; herd B: no protein anywhere in the third lactation.
const Herd kHerdA{{20, 5210, 385, 320, 560}, {8, 4800, 372, 311, 520}, {7, 5300, 0, 325, 570},
                  {5, 6100, 401, 334, 590}};
const Herd kHerdB{{15, 4650, 330, 0, 540}, {5, 4400, 360, 300, 0}, {4, 4700, 331, 310, 530},
                  {6, 4800, 300, 0, 550}};
const Herd kHerdC{{0, 0, 0, 0, 0}, {9, 3999, 401, 299, 501}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};

const QStringList kLabels3{"Все поголовье", "1 лактация", "2 лактация", "3 лакт. и старше"};

} // namespace

void Summary23Test::table2LinesByLevel()
{
    Workplace place;
    storeTable2();
    MemorySheet sheet;
    const int count = SummaryEngine(recipe("2"), kRegion, sheet).run();
    // Total, two breeds, the pedigree farms, their breed, two categories.
    QCOMPARE(count, 7);
    QCOMPARE(sheet.value(4, 7).toInt(), 2025);
    QCOMPARE(sheet.value(13, 2).toString(), QString("Воронежская область        "));
    QCOMPARE(sheet.value(2, 14).toString(), QString("Лист1"));

    // Each line: its row, the heading in column 2 (the label of its values),
    // and the records it sums.
    const QList<std::tuple<int, QString, QList<Calvings>>> lines{
        {15, "", {kA, kB, kC}},
        {16, "Черно-пестрая", {kA, kB}},
        {17, "      Воронежский тип", {kA}},
        {18, "Голштинская", {kC}},
        {21, "ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", {kA}},
        {22, "Черно-пестрая", {kA}},
        {23, "      Воронежский тип", {kA}},
        {26, "ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", {kA}},
        {27, "Черно-пестрая", {kA}},
        {28, "      Воронежский тип", {kA}},
        {31, "ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", {kC}},
        {32, "Голштинская", {kC}},
    };
    for (const auto &[row, heading, records] : lines) {
        QCOMPARE(sheet.value(row, 2).toString(), heading);
        QCOMPARE(table2Read(sheet, row), table2Line(records));
        QVERIFY(sheet.isSmall(row, 3));
    }
    QCOMPARE(sheet.value(20, 2).toString(), QString("ПЛЕМЕННЫЕ ХОЗЯЙСТВА"));
    QCOMPARE(sheet.value(25, 2).toString(), QString("ПЛЕМЕННЫЕ ЗАВОДЫ"));
    QCOMPARE(sheet.value(30, 2).toString(), QString("ТОВАРНЫЕ ХОЗЯЙСТВА"));
    for (int row : {14, 19, 20, 24, 25, 29, 30, 33})
        for (int c = 3; c <= 14; ++c)
            QVERIFY2(!sheet.value(row, c).isValid(), qPrintable(QString("row %1 col %2").arg(row).arg(c)));

    // 823,5 days round up; no heifers leave the cell empty; 134,8 / 47 cows
    // gives 2,87 calvings.
    QCOMPARE(sheet.value(15, 14).toInt(), 824);
    QVERIFY(!sheet.value(18, 14).isValid());
    QCOMPARE(sheet.value(15, 12).toDouble(), 2.87);
}

void Summary23Test::table2FarmLinesOfADistrict()
{
    Workplace place;
    storeTable2();
    MemorySheet sheet;
    SummaryEngine(recipe("2"), kDistrict, sheet).run();
    QCOMPARE(sheet.value(13, 2).toString(), QString("Воронежская область        Аннинский"));
    QCOMPARE(table2Read(sheet, 15), table2Line({kA, kB}));
    // The farm lines close the sheet, each heading on a line of its own with
    // an empty row before it.
    int last = 200;
    while (last > 15 && !sheet.value(last, 3).isValid())
        --last;
    QCOMPARE(sheet.value(last - 1, 2).toString(), QString("      СХА Рассвет      Черно-пестрая"));
    QCOMPARE(table2Read(sheet, last), table2Line({kB}));
    QCOMPARE(sheet.value(last - 4, 2).toString(), QString("      ООО \"Заря\"      Черно-пестрая"));
    QCOMPARE(table2Read(sheet, last - 3), table2Line({kA}));
    QVERIFY(!sheet.value(last - 2, 2).isValid());
}

void Summary23Test::table2BreaksWithThreeRowsLeft()
{
    Workplace place;
    storeRow("tabl2", kOrdinary, table2Row(kB));
    SummaryTableDef table = recipe("2");
    for (int start : {62, 63}) {
        table.startRow = start;
        MemorySheet sheet;
        sheet.setCell(1, 1, "Таблица 2. Шапка", false);
        SummaryEngine(table, kRegion, sheet).run();
        // Three rows left or fewer: the header goes to row 67, "Лист2"
        // beside it, the next line to 67 + 11 + 1.
        QCOMPARE(sheet.headerCopiesAt, QList<int>{67});
        QCOMPARE(sheet.value(67, 1).toString(), QString("Таблица 2. Шапка"));
        QCOMPARE(sheet.value(68, 14).toString(), QString("Лист2"));
        if (start == 62) {
            // Four rows left: the total fits at row 63, its breed breaks.
            QCOMPARE(table2Read(sheet, 63), table2Line({kB}));
            QCOMPARE(sheet.value(79, 2).toString(), QString("Черно-пестрая"));
            QCOMPARE(table2Read(sheet, 79), table2Line({kB}));
        } else {
            QVERIFY(!sheet.value(64, 3).isValid());
            QCOMPARE(table2Read(sheet, 79), table2Line({kB}));
            QCOMPARE(sheet.value(80, 2).toString(), QString("Черно-пестрая"));
        }
    }
}

void Summary23Test::table3WeightedAveragesAndKilograms()
{
    Workplace place;
    storeRow("tabl3", kPedigree, table3Row(kHerdA));
    storeRow("tabl3", kOrdinary, table3Row(kHerdB));
    storeRow("tabl3", kCommodity, table3Row(kHerdC));
    MemorySheet sheet;
    const int count = SummaryEngine(recipe("3"), kRegion, sheet).run();
    QCOMPARE(count, 7);
    QCOMPARE(sheet.value(4, 8).toInt(), 2025);
    QCOMPARE(sheet.value(9, 2).toString(), QString("Воронежская область        "));
    QCOMPARE(sheet.value(2, 10).toString(), QString("Лист1"));

    // The total: four rows from row 12.
    const QList<Herd> all{kHerdA, kHerdB, kHerdC};
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(sheet.value(12 + r, 3).toString(), kLabels3.at(r));
        QCOMPARE(table3Read(sheet, 12 + r), table3Values(all, r));
    }
    // Spot figures of the total's first row: fat 3,61 % over 35 head; fat
    // kg Σ(20×5210×3,85 + 15×4650×3,30) / (100 × 35) = 180,4…; protein only
    // over herd A's 20 head.
    QCOMPARE(sheet.value(12, 6).toDouble(), 3.61);
    QCOMPARE(sheet.value(12, 7).toDouble(), 180.4);
    QCOMPARE(sheet.value(12, 8).toDouble(), 3.2);
    QCOMPARE(sheet.numberFormats.value({12, 6}), QString("0.00"));
    QCOMPARE(sheet.numberFormats.value({12, 7}), QString("0.0"));
    QCOMPARE(sheet.numberFormats.value({12, 8}), QString("0.00"));
    // Second lactation of herd A has no fat: fat only over herd B's 4 head.
    QCOMPARE(table3Read(sheet, 14).at(2), qint64(331));
    // The breed of herds A and B follows the total: heading, then its rows.
    QCOMPARE(sheet.value(17, 2).toString(), QString("Черно-пестрая"));
    for (int r = 0; r < 4; ++r)
        QCOMPARE(table3Read(sheet, 18 + r), table3Values({kHerdA, kHerdB}, r));
    // The type of herd A, after an empty row.
    QCOMPARE(sheet.value(23, 2).toString(), QString("      Воронежский тип"));
    QCOMPARE(table3Read(sheet, 27), table3Values({kHerdA}, 3));
}

void Summary23Test::table3OnlyTheFirstLactation()
{
    Workplace place;
    storeRow("tabl3", kCommodity, table3Row(kHerdC));
    MemorySheet sheet;
    SummaryEngine(recipe("3"), kRegion, sheet).run();
    // A block of one row, labelled "1 лактация", then the breed's.
    QCOMPARE(sheet.value(12, 3).toString(), QString("1 лактация"));
    QCOMPARE(table3Read(sheet, 12), table3Values({kHerdC}, 1));
    QVERIFY(!sheet.value(13, 3).isValid());
    QCOMPARE(sheet.value(14, 2).toString(), QString("Голштинская"));
    QCOMPARE(sheet.value(15, 3).toString(), QString("1 лактация"));
    // 9 × 3999 × 4,01 / 900 = 160,3599: 160,4 kg; 2,99 % gives 119,6 kg.
    QCOMPARE(sheet.value(12, 7).toDouble(), 160.4);
    QCOMPARE(sheet.value(12, 9).toDouble(), 119.6);
}

// Lactation row 3 (cells 22 to 28) stored as NULL in some records, every
// other cell 0. A head count whose sum is empty (NULL in every record of the
// group) makes its row one with data: the row is written, labelled, with
// empty cells. A NULL beside a stored 0 sums to 0, and the group is empty.
void Summary23Test::table3EmptyHeadCountSum_data()
{
    QTest::addColumn<QList<bool>>("nullRecords"); // per record: row 3 NULL
    QTest::addColumn<int>("blocks");
    QTest::newRow("all zero") << QList<bool>{false} << 0;
    QTest::newRow("one record, row 3 NULL") << QList<bool>{true} << 3;
    QTest::newRow("both records NULL") << QList<bool>{true, true} << 3;
    QTest::newRow("NULL beside a zero") << QList<bool>{true, false} << 0;
}

void Summary23Test::table3EmptyHeadCountSum()
{
    QFETCH(QList<bool>, nullRecords);
    QFETCH(int, blocks);
    Workplace place;
    for (int i = 0; i < nullRecords.size(); ++i) {
        QMap<QString, QVariant> v;
        if (nullRecords.at(i))
            for (int n = 22; n <= 28; ++n)
                v.insert(QString("T3%1").arg(n), QVariant());
        // Two commodity farms of breed 2: total, breed and category blocks.
        storeRow("tabl3", demoKey(2, i + 1, 31, 2, 2), v);
    }
    MemorySheet sheet;
    QCOMPARE(SummaryEngine(recipe("3"), kRegion, sheet).run(), blocks);
    if (blocks == 0) {
        QVERIFY(!sheet.value(12, 3).isValid());
        return;
    }
    QCOMPARE(sheet.value(12, 3).toString(), kLabels3.at(3));
    for (int c = 4; c <= 10; ++c)
        QVERIFY2(sheet.value(12, c).toString().isEmpty(), qPrintable(QString::number(c)));
    QVERIFY(!sheet.value(13, 3).isValid());
    // The breed's block: empty row, heading, its one row.
    QCOMPARE(sheet.value(14, 2).toString(), QString("Голштинская"));
    QCOMPARE(sheet.value(15, 3).toString(), kLabels3.at(3));
}

void Summary23Test::sheetsReadBackByAnIndependentReader()
{
    Workplace place;
    storeTable2();
    storeRow("tabl3", kPedigree, table3Row(kHerdA));
    storeRow("tabl3", kOrdinary, table3Row(kHerdB));
    const QString path = appState().docDir + "/stadmo_schet.xlsx";
    copyTemplate("stadmo_schet.xlsx", path);
    {
        auto book = openSummaryWorkbook(path);
        for (const QString label : {"2", "3"})
            SummaryEngine(recipe(label), kRegion, book->sheet(recipe(label).sheet)).run();
        book->save();
    }
    const char *script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
t2, t3 = wb["табл2"], wb["табл3"]
print(json.dumps({
    "t2": [t2.cell(15, c).value for c in range(3, 15)], "t2year": t2["G4"].value,
    "t2head": [t2["N1"].value, t2["C6"].value, t2["D6"].value, t2["L6"].value, t2["N6"].value],
    "t2merged": sorted(str(r) for r in t2.merged_cells.ranges),
    "t2breed": t2["B16"].value, "t2size": t2["C15"].font.sz,
    "t3": [t3.cell(12, c).value for c in range(3, 11)], "t3year": t3["H4"].value,
    "t3formats": [t3.cell(12, c).number_format for c in range(4, 11)],
    "t3head": [t3["J1"].value, t3["B5"].value, t3["F5"].value, t3["F6"].value, t3["J5"].value, t3["D8"].value],
    "t3label": t3["C15"].value}, ensure_ascii=False))
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromUtf8(script), path});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QVariantMap read = QJsonDocument::fromJson(python.readAllStandardOutput()).object().toVariantMap();

    QVariantList line2;
    for (qint64 v : table2Line({kA, kB, kC}))
        line2.append(double(v));
    line2[9] = line2[9].toDouble() / 100;
    QCOMPARE(read["t2"].toList().size(), 12);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(read["t2"].toList().at(i).toDouble(), line2.at(i).toDouble());
    QCOMPARE(read["t2year"].toInt(), 2025);
    QCOMPARE(read["t2head"].toStringList(),
             (QStringList{"Таблица 2", "Количество коров, гол.", "В том числе по отелам", "Средний возраст в отелах",
                          "Средний возраст при 1-ом отеле, дней"}));
    QVERIFY(read["t2merged"].toStringList().contains("D6:K6"));
    QCOMPARE(read["t2breed"].toString(), QString("Черно-пестрая"));
    QCOMPARE(read["t2size"].toDouble(), 8.0);

    const QVariantList row3 = read["t3"].toList();
    QCOMPARE(row3.at(0).toString(), QString("Все поголовье"));
    const QList<qint64> want = table3Values({kHerdA, kHerdB}, 0);
    const double scale[] = {1, 1, 100, 10, 100, 10, 1};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(row3.at(c + 1).toDouble(), want.at(c) / scale[c]);
    QCOMPARE(read["t3formats"].toStringList(),
             (QStringList{"General", "0", "0.00", "0.0", "0.00", "0.0", "0"}));
    QCOMPARE(read["t3year"].toInt(), 2025);
    QCOMPARE(read["t3head"].toStringList(),
             (QStringList{"Таблица 3", "Группы животных", "Молочный жир", "%", "Живая масса, кг", "1"}));
    QCOMPARE(read["t3label"].toString(), QString("3 лакт. и старше"));
}

QTEST_GUILESS_MAIN(Summary23Test)
#include "tst_summary23.moc"
