#include "maintenance/synthetic.h"

#include "platform/datamodule.h"
#include "tables/registry.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace stadex {

namespace {

constexpr int kCategories[] = {11, 21, 22, 23, 24, 31, 41};
struct Breed {
    int breed;
    int type;
};
// Breeds with their types as the demo books hold them; a key whose type is
// its breed has no type of its own.
constexpr Breed kBreeds[] = {{1, 11}, {2, 21}, {1, 1}, {1, 12}, {2, 2}, {3, 3}};
const char *const kLines[] = {"Вис Айдиал 933122", "Монтвик Чифтейн 95679", "Рефлекшн Соверинг 198998"};

class Dice {
public:
    explicit Dice(unsigned seed) : m_random(seed) {}
    // A whole number from 0 to n.
    int upTo(int n) { return n <= 0 ? 0 : int(m_random() % unsigned(n + 1)); }
    int between(int low, int high) { return low + upTo(high - low); }

private:
    std::mt19937 m_random;
};

// The largest whole part and the decimals a cell's mask lets the operator type.
struct Width {
    int wholeDigits = 3;
    int decimals = 0;
};

Width widthOf(const ReportTable &table, const ColumnSpec &column)
{
    Width width;
    width.decimals = column.decimals;
    for (const CellSpec &cell : table.cells) {
        if (cell.column.compare(column.name, Qt::CaseInsensitive) != 0 || cell.mask.isEmpty())
            continue;
        const QString pattern = cell.mask.section(u';', 0, 0);
        width.wholeDigits = int(pattern.section(u',', 0, 0).count(u'0'));
        break;
    }
    return width;
}

QVariant madeUpValue(const ReportTable &table, const ColumnSpec &column, const Breed &breed, Dice &dice)
{
    const Width width = widthOf(table, column);
    const int wholeMax = std::min(999, int(std::pow(10, width.wholeDigits)) - 1);
    switch (column.kind) {
    case ValueKind::Integer:
        return dice.upTo(wholeMax);
    case ValueKind::Decimal: {
        const int scale = width.decimals == 2 ? 100 : 10;
        return double(dice.upTo(wholeMax * scale + scale - 1)) / scale;
    }
    case ValueKind::Text:
        return QString::number(100000 + dice.upTo(899999));
    case ValueKind::Presence:
        return dice.upTo(1);
    case ValueKind::Code:
        return breed.breed;
    }
    return {};
}

// Column name (upper case) -> value, for the figures that rules and links
// tie together; the other columns take made-up values.
using ColumnValues = QHash<QString, QVariant>;

// The column of cell n of a table, in upper case ("T101", "T4A229", "T141").
QString column(const char *table, int n)
{
    return tableByLabel(QString::fromLatin1(table)).column(n).toUpper();
}

// The figures of one key, every in-table rule and every link holding; the
// rows of table 14 come separately.
struct KeyFigures {
    ColumnValues byColumn;
    QList<ColumnValues> table14;
};

KeyFigures figuresOfKey(Dice &dice)
{
    KeyFigures k;
    ColumnValues &f = k.byColumn;

    // Table 1: rows 2 to 8 are the stock groups, row 1 their column sums.
    // Column 1 is the head count; 2 and 3, 4 to 6 are parts of it; 7 and
    // 9 are parts with their own parts 8 and 10.
    const int cows = dice.between(50, 1500);
    const int heads[8] = {0, dice.upTo(5), dice.upTo(20), cows, dice.upTo(cows / 3), dice.upTo(cows / 5),
                          dice.upTo(cows / 4), dice.upTo(cows / 5)};
    int total[10] = {};
    for (int row = 2; row <= 8; ++row) {
        const int n = heads[row - 1];
        int cells[10];
        cells[0] = n;
        cells[1] = dice.upTo(n);
        cells[2] = dice.upTo(n - cells[1]);
        cells[3] = dice.upTo(n);
        cells[4] = dice.upTo(n - cells[3]);
        cells[5] = dice.upTo(n - cells[3] - cells[4]);
        cells[6] = dice.upTo(n);
        cells[7] = dice.upTo(cells[6]);
        cells[8] = dice.upTo(n);
        cells[9] = dice.upTo(cells[8]);
        for (int c = 0; c < 10; ++c) {
            f.insert(column("1", (row - 1) * 10 + c + 1), cells[c]);
            total[c] += cells[c];
        }
    }
    for (int c = 0; c < 10; ++c)
        f.insert(column("1", c + 1), total[c]);
    const int sires = heads[1];
    const int heifers = heads[4] + heads[5] + heads[6] + heads[7];

    // Table 2: cows by calvings; cell 1 is the sum of 2 and 4 to 9, cell 3
    // a part of cell 2.
    const int firstCalving = dice.upTo(cows);
    const int ofThem = dice.upTo(firstCalving);
    f.insert(column("2", 1), cows);
    f.insert(column("2", 2), firstCalving);
    f.insert(column("2", 3), ofThem);
    int left = cows - firstCalving;
    for (int n = 4; n <= 9; ++n) {
        const int part = n == 9 ? left : dice.upTo(left);
        f.insert(column("2", n), part);
        left -= part;
    }
    f.insert(column("2", 10), double(dice.between(10, 100)) / 10); // 1,0 to 10,0
    f.insert(column("2", 12), firstCalving ? dice.between(500, 1500) : 0);

    // Tables 3, 4, 4a, 5, 5a: the herd less cell 3 of table 2, first
    // lactations among it; the yield-class tables group the same cows.
    const int herd = cows - ofThem;
    const int firstLactation = dice.upTo(herd);
    f.insert(column("3", 1), herd);
    f.insert(column("3", 8), firstLactation);
    f.insert(column("4", 229), herd);
    f.insert(column("4a", 229), dice.upTo(herd));
    f.insert(column("5", 229), firstLactation);
    f.insert(column("5a", 229), dice.upTo(firstLactation));

    // Table 7: the cows in the herd.
    f.insert(column("7", 1), cows);

    // Tables 12 and 13: the cows of each blood group in table 12 are at
    // least the three counts of table 13 for that group.
    const int groupCells12[4] = {10, 16, 22, 28};
    const int groupCells13[4][3] = {{2, 7, 12}, {18, 23, 28}, {34, 39, 44}, {50, 55, 60}};
    for (int g = 0; g < 4; ++g) {
        int sum = 0;
        for (int n : groupCells13[g]) {
            const int count = dice.upTo(cows / 12);
            f.insert(column("13", n), count);
            sum += count;
        }
        f.insert(column("12", groupCells12[g]), sum + dice.upTo(cows / 10));
    }

    // Tables 15 and 15a: the sires, and no more of them in 15a.
    f.insert(column("15", 64), sires);
    f.insert(column("15a", 64), dice.upTo(sires));

    // Table 14: three line rows sharing the cows, the first-calvers and the
    // heifers of tables 1 and 2.
    int cowsLeft = cows, firstLeft = firstCalving, heifersLeft = heifers;
    for (int r = 0; r < 3; ++r) {
        const bool last = r == 2;
        const int rowCows = last ? cowsLeft : dice.upTo(cowsLeft);
        const int rowFirst = last ? firstLeft : std::min(rowCows, dice.upTo(firstLeft));
        const int rowHeifers = last ? heifersLeft : dice.upTo(heifersLeft);
        cowsLeft -= rowCows;
        firstLeft -= rowFirst;
        heifersLeft -= rowHeifers;
        ColumnValues row;
        row.insert(column("14", 1), QString::fromUtf8(kLines[r]));
        row.insert(column("14", 2), QString::number(100000 + r * 1000 + dice.upTo(999)));
        row.insert(column("14", 3), rowCows + rowHeifers);
        row.insert(column("14", 4), rowCows);
        row.insert(column("14", 5), rowFirst);
        row.insert(column("14", 6), rowHeifers);
        k.table14.append(row);
    }
    return k;
}

// Links that one figure breaks alone, in the order a broken region takes
// them, with the change that breaks each.
struct Breaker {
    int link;
    void (*apply)(KeyFigures &);
};

void raise(ColumnValues &f, const QString &name, int by) { f[name] = f.value(name).toInt() + by; }

// Makes the three table-13 counts of a group one more than table 12 allows.
void overflowGroup(KeyFigures &k, int cell12, int cell13)
{
    const QString groupCells[4][3] = {{column("13", 2), column("13", 7), column("13", 12)},
                                      {column("13", 18), column("13", 23), column("13", 28)},
                                      {column("13", 34), column("13", 39), column("13", 44)},
                                      {column("13", 50), column("13", 55), column("13", 60)}};
    const int g = cell12 == 10 ? 0 : cell12 == 16 ? 1 : cell12 == 22 ? 2 : 3;
    int sum = 0;
    for (const QString &name : groupCells[g])
        sum += k.byColumn.value(name).toInt();
    raise(k.byColumn, column("13", cell13), k.byColumn.value(column("12", cell12)).toInt() - sum + 1);
}

const Breaker kBreakers[] = {
    {11, [](KeyFigures &k) { k.byColumn[column("4a", 229)] = k.byColumn.value(column("4", 229)).toInt() + 1; }},
    {13, [](KeyFigures &k) { k.byColumn[column("5a", 229)] = k.byColumn.value(column("5", 229)).toInt() + 1; }},
    {19, [](KeyFigures &k) { k.byColumn[column("15a", 64)] = k.byColumn.value(column("15", 64)).toInt() + 1; }},
    {10, [](KeyFigures &k) { raise(k.byColumn, column("4", 229), 1); }},
    {12, [](KeyFigures &k) { raise(k.byColumn, column("3", 8), 1); }},
    {15, [](KeyFigures &k) { overflowGroup(k, 10, 2); }},
    {16, [](KeyFigures &k) { overflowGroup(k, 16, 18); }},
    {17, [](KeyFigures &k) { overflowGroup(k, 22, 34); }},
    {18, [](KeyFigures &k) { overflowGroup(k, 28, 50); }},
    {8, [](KeyFigures &k) { raise(k.table14[0], column("14", 5), 1); }},
};

struct KeyPlace {
    int district, farm, category;
    Breed breed;
};

KeyPlace placeOf(const SyntheticRegion &spec, int i)
{
    const int perDistrict = std::max(1, spec.keysPerDistrict);
    const int perFarm = std::clamp(spec.keysPerFarm, 1, int(std::size(kBreeds)));
    const int inDistrict = i % perDistrict;
    const int farm = 1 + inDistrict / perFarm;
    const int breed = (farm + inDistrict % perFarm) % int(std::size(kBreeds));
    return {1 + i / perDistrict, farm, kCategories[farm % std::size(kCategories)], kBreeds[breed]};
}

} // namespace

QList<BrokenLink> fillSyntheticRegion(const SyntheticRegion &spec)
{
    Dice dice(spec.seed);
    TDataMdl &db = dataMdl();
    Transaction transaction(db.database());

    for (const ReportTable &table : reportTables())
        db.run(QStringLiteral("delete from \"%1\" where kobl=? and god=?").arg(table.dataTable),
               {spec.region, spec.year});
    db.run(QStringLiteral("delete from kodxoz where kodr=?"), {spec.region});
    db.run(QStringLiteral("delete from kodra where kodr=?"), {spec.region});
    {
        QSqlQuery district = db.prepare(QStringLiteral("insert into kodra (kodr, kodraj, im) values (?, ?, ?)"));
        QSqlQuery farm = db.prepare(QStringLiteral("insert into kodxoz (kodr, kodraj, kodx, im) values (?, ?, ?, ?)"));
        int lastDistrict = 0, lastFarm = 0;
        for (int i = 0; i < spec.keys; ++i) {
            const KeyPlace place = placeOf(spec, i);
            if (place.district != lastDistrict) {
                district.bindValue(0, spec.region);
                district.bindValue(1, place.district);
                district.bindValue(2, QStringLiteral("Район %1").arg(place.district));
                TDataMdl::exec(district);
                lastDistrict = place.district;
                lastFarm = 0;
            }
            if (place.farm != lastFarm) {
                farm.bindValue(0, spec.region);
                farm.bindValue(1, place.district);
                farm.bindValue(2, place.farm);
                farm.bindValue(3, QStringLiteral("Хозяйство %1-%2").arg(place.district).arg(place.farm));
                TDataMdl::exec(farm);
                lastFarm = place.farm;
            }
        }
    }

    // The keys that break a link: spread evenly over the region.
    QHash<int, int> breakAt;
    const int broken = std::clamp(spec.brokenLinks, 0, spec.keys);
    for (int b = 0; b < broken; ++b)
        breakAt.insert(int(qint64(b) * spec.keys / broken), b % int(std::size(kBreakers)));

    struct Insert {
        const ReportTable *table;
        QSqlQuery query;
    };
    std::vector<Insert> inserts;
    for (const ReportTable &table : reportTables()) {
        QStringList columns;
        for (const ColumnSpec &c : table.columns)
            columns.append(c.name);
        columns += keyColumns();
        QStringList marks;
        marks.fill(QStringLiteral("?"), columns.size());
        inserts.push_back({&table, db.prepare(QStringLiteral("insert into \"%1\" (%2) values (%3)")
                                                  .arg(table.dataTable, columns.join(u','), marks.join(u',')))});
    }

    QList<BrokenLink> brokenKeys;
    for (int i = 0; i < spec.keys; ++i) {
        const KeyPlace place = placeOf(spec, i);
        const QVariantList key{spec.region, place.district, place.farm, place.category,
                               place.breed.breed, place.breed.type, spec.year};
        KeyFigures figures = figuresOfKey(dice);
        if (auto b = breakAt.constFind(i); b != breakAt.constEnd()) {
            kBreakers[*b].apply(figures);
            RecordKey recordKey;
            recordKey.kobl = QString::number(spec.region);
            recordKey.krn = QString::number(place.district);
            recordKey.kh = QString::number(place.farm);
            recordKey.kkh = QString::number(place.category);
            recordKey.kpor = QString::number(place.breed.breed);
            recordKey.ktip = QString::number(place.breed.type);
            recordKey.god = QString::number(spec.year);
            brokenKeys.append({recordKey, kBreakers[*b].link});
        }
        for (Insert &insert : inserts) {
            const ReportTable &table = *insert.table;
            const QList<ColumnValues> rows = table.rowList ? figures.table14 : QList<ColumnValues>{figures.byColumn};
            for (const ColumnValues &row : rows) {
                int at = 0;
                for (const ColumnSpec &c : table.columns) {
                    const auto fixed = row.constFind(c.name.toUpper());
                    insert.query.bindValue(at++, fixed != row.constEnd() ? *fixed
                                                                         : madeUpValue(table, c, place.breed, dice));
                }
                for (const QVariant &value : key)
                    insert.query.bindValue(at++, value);
                TDataMdl::exec(insert.query);
            }
        }
    }
    transaction.commit();
    return brokenKeys;
}

void fillSyntheticRegion(int region, int year, int keys, unsigned seed)
{
    SyntheticRegion spec;
    spec.region = region;
    spec.year = year;
    spec.keys = keys;
    spec.seed = seed;
    fillSyntheticRegion(spec);
}

} // namespace stadex
