#include "maintenance/synthetic.h"

#include "platform/datamodule.h"
#include "tables/registry.h"
#include "tables/values.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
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
// The improving breed that tables 12 and 13 name.
const char *const kImprovingBreed = "Голштинская";

class Dice {
public:
    explicit Dice(unsigned seed) : m_random(seed) {}
    // A whole number from 0 to n.
    int upTo(int n) { return n <= 0 ? 0 : int(m_random() % unsigned(n + 1)); }
    int between(int low, int high) { return low + upTo(high - low); }
    // A decimal from low to high with `decimals` places.
    FixedPoint decimal(int decimals, const char *low, const char *high)
    {
        const qint64 step = decimals == 2 ? 100 : decimals == 1 ? 1000 : 10000;
        const qint64 a = FixedPoint::parse(QString::fromLatin1(low)).scaled() / step;
        const qint64 b = FixedPoint::parse(QString::fromLatin1(high)).scaled() / step;
        return FixedPoint::fromScaled((a + upTo(int(b - a))) * step);
    }
    // `total` in n parts of about the same size, at random.
    QList<int> split(int total, int n)
    {
        QList<int> parts;
        int left = total;
        for (int i = 0; i < n - 1; ++i) {
            const int part = std::min(left, upTo(2 * left / (n - i)));
            parts.append(part);
            left -= part;
        }
        parts.append(left);
        return parts;
    }

private:
    std::mt19937 m_random;
};

// The cells of one table row by number: whole numbers as int, decimals as
// FixedPoint; a cell not given is 0.
using Cells = QHash<int, QVariant>;

QVariant decimal(FixedPoint value) { return QVariant::fromValue(value.toDouble()); }

// What ties the tables of a key together: the figures the all-links check
// compares and the totals the tables share.
struct Plan {
    int heads[9] = {}; // table 1's rows 2 … 8: the stock groups' head counts
    int cows = 0, firstCalving = 0, ofThem = 0, herd = 0, firstLactation = 0, sires = 0, heifers = 0;
    int table4 = 0, table4a = 0, table5 = 0, table5a = 0, table15 = 0, table15a = 0;
    int heads13[4][3] = {};  // table 13's head counts of the four blood shares
    int cows12[4] = {};      // table 12's cows of those shares
    int firstCalversOff = 0; // added to table 14's first-calvers
};

Plan planOf(Dice &dice)
{
    Plan p;
    p.cows = dice.between(50, 1500);
    p.heads[2] = dice.upTo(60);
    p.heads[3] = dice.upTo(20);
    p.heads[4] = p.cows;
    p.heads[5] = dice.upTo(p.cows / 3);
    p.heads[6] = dice.upTo(p.cows / 5);
    p.heads[7] = dice.upTo(p.cows / 4);
    p.heads[8] = dice.upTo(p.cows / 5);
    p.sires = p.heads[2];
    p.heifers = p.heads[5] + p.heads[6] + p.heads[7] + p.heads[8];
    p.firstCalving = dice.upTo(p.cows);
    p.ofThem = dice.upTo(p.firstCalving);
    p.herd = p.cows - p.ofThem;
    p.firstLactation = dice.upTo(p.herd);
    p.table4 = p.herd;
    p.table4a = dice.upTo(p.herd);
    p.table5 = p.firstLactation;
    p.table5a = dice.upTo(p.firstLactation);
    p.table15 = p.sires;
    p.table15a = dice.upTo(p.sires);
    for (int g = 0; g < 4; ++g) {
        int sum = 0;
        for (int &head : p.heads13[g])
            sum += head = dice.upTo(p.cows / 12);
        p.cows12[g] = sum + dice.upTo(p.cows / 10);
    }
    return p;
}

// Links that one figure breaks alone, in the order a broken region takes
// them, with the change of the plan that breaks each; every table keeps its
// own rules.
struct Breaker {
    int link;
    void (*apply)(Plan &);
};

void overflowShare(Plan &p, int g)
{
    int sum = 0;
    for (int head : p.heads13[g])
        sum += head;
    p.heads13[g][0] += p.cows12[g] - sum + 1;
}

const Breaker kBreakers[] = {
    {11, [](Plan &p) { p.table4a = p.table4 + 1; }},
    {13, [](Plan &p) { p.table5a = p.table5 + 1; }},
    {19, [](Plan &p) { p.table15a = p.table15 + 1; }},
    {10, [](Plan &p) { p.table4 += 1; }},
    {12, [](Plan &p) { p.table5 += 1; }},
    {15, [](Plan &p) { overflowShare(p, 0); }},
    {16, [](Plan &p) { overflowShare(p, 1); }},
    {17, [](Plan &p) { overflowShare(p, 2); }},
    {18, [](Plan &p) { overflowShare(p, 3); }},
    {8, [](Plan &p) { p.firstCalversOff = 1; }},
};

// ---- The tables of one key, each passing its in-table rules and the range
// checks of its cells ----------------------------------------------------------

// Table 1: rows 2 to 8 are the stock groups, row 1 their column sums. Column
// 1 is the head count; 2 and 3, 4 to 6 are parts of it; 7 and 9 are parts
// with their own parts 8 and 10.
Cells table1(const Plan &p, Dice &dice)
{
    Cells c;
    int total[10] = {};
    for (int row = 2; row <= 8; ++row) {
        const int n = p.heads[row];
        int v[10];
        v[0] = n;
        v[1] = dice.upTo(n);
        v[2] = dice.upTo(n - v[1]);
        v[3] = dice.upTo(n);
        v[4] = dice.upTo(n - v[3]);
        v[5] = dice.upTo(n - v[3] - v[4]);
        v[6] = dice.upTo(n);
        v[7] = dice.upTo(v[6]);
        v[8] = dice.upTo(n);
        v[9] = dice.upTo(v[8]);
        for (int col = 0; col < 10; ++col) {
            c.insert((row - 1) * 10 + col + 1, v[col]);
            total[col] += v[col];
        }
    }
    for (int col = 0; col < 10; ++col)
        c.insert(col + 1, total[col]);
    return c;
}

// Table 2: cows by calvings; cell 1 is the sum of 2 and 4 to 9, cell 3 a
// part of cell 2; the average age in calvings and the age at first calving.
Cells table2(const Plan &p, Dice &dice)
{
    Cells c{{1, p.cows}, {2, p.firstCalving}, {3, p.ofThem}};
    const QList<int> rest = dice.split(p.cows - p.firstCalving, 6);
    for (int i = 0; i < 6; ++i)
        c.insert(4 + i, rest.at(i));
    c.insert(10, decimal(p.cows ? dice.decimal(1, "1,5", "6,0") : FixedPoint()));
    c.insert(11, dice.upTo(p.cows));
    c.insert(12, p.firstCalving ? dice.between(700, 1100) : 0);
    return c;
}

// Yield, fat and protein with their kilograms, and live mass, of `count`
// cows from cell `first` on; all 0 without cows.
void milkRecord(Cells &c, int first, int count, Dice &dice)
{
    c.insert(first, count);
    if (count == 0)
        return;
    const int yield = dice.between(3000, 9000);
    const FixedPoint fat = dice.decimal(2, "3,20", "4,50");
    const FixedPoint protein = dice.decimal(2, "2,80", "3,60");
    c.insert(first + 1, yield);
    c.insert(first + 2, decimal(fat));
    c.insert(first + 3, decimal(RoundHalfUp(1, percentOf(yield, fat))));
    c.insert(first + 4, decimal(protein));
    c.insert(first + 5, decimal(RoundHalfUp(1, percentOf(yield, protein))));
    c.insert(first + 6, dice.between(450, 700));
}

// Table 3: the herd and its first, second and later lactations.
Cells table3(const Plan &p, Dice &dice)
{
    Cells c;
    const int second = dice.upTo(p.herd - p.firstLactation);
    const int counts[4] = {p.herd, p.firstLactation, second, p.herd - p.firstLactation - second};
    for (int row = 0; row < 4; ++row)
        milkRecord(c, 7 * row + 1, counts[row], dice);
    return c;
}

// Tables 4, 4a, 5 and 5a: 19 yield classes of 12 cells, the first the sum
// of the others, and their column sums in row 20.
Cells classGrid(int total, Dice &dice)
{
    Cells c;
    const QList<int> rows = dice.split(total, 19);
    int columns[12] = {};
    for (int row = 0; row < 19; ++row) {
        const QList<int> parts = dice.split(rows.at(row), 11);
        c.insert(12 * row + 1, rows.at(row));
        columns[0] += rows.at(row);
        for (int i = 0; i < 11; ++i) {
            c.insert(12 * row + 2 + i, parts.at(i));
            columns[i + 1] += parts.at(i);
        }
    }
    for (int col = 0; col < 12; ++col)
        c.insert(229 + col, columns[col]);
    return c;
}

// Table 6: first-calvers by udder form and milking speed.
Cells table6(const Plan &p, Dice &dice)
{
    const int counted = dice.upTo(p.firstCalving);
    const int scored = dice.upTo(counted);
    Cells c{{1, counted}, {2, scored}};
    c.insert(3, decimal(dice.decimal(1, "12,0", "35,0")));
    c.insert(4, decimal(dice.decimal(2, "1,20", "3,50")));
    const QList<int> parts = dice.split(scored, 6);
    for (int i = 0; i < 6; ++i)
        c.insert(5 + i, parts.at(i));
    return c;
}

// Table 7: cows (cell 1 = 2 + 5) and heifers (cell 9 = 10 + 14)
// inseminated.
Cells table7(const Plan &p, Dice &dice)
{
    Cells c;
    const int first = dice.upTo(p.cows);
    c.insert(1, p.cows);
    c.insert(2, first);
    c.insert(3, dice.upTo(first));
    c.insert(4, dice.upTo(first));
    c.insert(5, p.cows - first);
    c.insert(6, dice.upTo(p.cows - first));
    c.insert(7, decimal(dice.decimal(1, "1,2", "2,8")));
    const int heifers = dice.upTo(p.heifers);
    const int bred = dice.upTo(heifers);
    const int other = heifers - bred;
    c.insert(9, heifers);
    c.insert(10, bred);
    c.insert(11, dice.upTo(bred));
    c.insert(12, dice.upTo(bred));
    c.insert(13, heifers ? dice.between(340, 420) : 0);
    c.insert(14, other);
    c.insert(15, decimal(dice.decimal(1, "1,2", "2,8")));
    const QList<int> ages = dice.split(bred, 3);
    for (int i = 0; i < 3; ++i)
        c.insert(16 + i, ages.at(i));
    const int late = dice.upTo(other);
    c.insert(19, late);
    c.insert(20, dice.upTo(other - late));
    return c;
}

// Table 8: service periods and calves; the day counts lie in their ranges
// while their groups have cows.
Cells table8(const Plan &p, Dice &dice)
{
    Cells c;
    const int cows = dice.upTo(p.cows);
    c.insert(1, cows);
    c.insert(2, cows ? dice.between(60, 150) : 0);
    const int a = dice.upTo(cows);
    c.insert(3, a);
    c.insert(4, dice.upTo(cows - a));
    const int heifers = dice.upTo(p.heifers);
    c.insert(5, heifers);
    c.insert(6, heifers ? dice.between(40, 90) : 0);
    const QList<int> parts = dice.split(dice.upTo(heifers), 3);
    for (int i = 0; i < 3; ++i)
        c.insert(7 + i, parts.at(i));
    c.insert(10, dice.between(70, 100));
    return c;
}

// Table 9: cows (cells 1 to 11) and first-calvers (13 to 23) culled, by
// reason; 8 and 9, 20 and 21 are parts of 7 and 19; cell 12 the age.
Cells table9(const Plan &p, Dice &dice)
{
    Cells c;
    for (const int base : {0, 12}) {
        const int culled = dice.upTo((base ? p.firstCalving : p.cows) / 4);
        const QList<int> reasons = dice.split(culled, 8);
        const int places[8] = {2, 3, 4, 5, 6, 7, 10, 11};
        c.insert(base + 1, culled);
        for (int i = 0; i < 8; ++i)
            c.insert(base + places[i], reasons.at(i));
        const int seven = reasons.at(5);
        const int eight = dice.upTo(seven);
        c.insert(base + 8, eight);
        c.insert(base + 9, dice.upTo(seven - eight));
    }
    c.insert(12, decimal(dice.decimal(1, "2,5", "6,0")));
    return c;
}

// Table 10: bull calves and heifers at 10, 12 and 18 months: head count,
// live mass while there are animals, and those of first class and above.
Cells table10(const Plan &p, Dice &dice)
{
    Cells c;
    const int low[3] = {250, 300, 400}, high[3] = {320, 380, 480};
    for (int group = 0; group < 6; ++group) {
        const int first = 3 * group + 1;
        const int count = dice.upTo(p.heifers / 3);
        c.insert(first, count);
        c.insert(first + 1, count ? dice.between(low[group % 3], high[group % 3]) : 0);
        c.insert(first + 2, count ? dice.upTo(count) : 0);
    }
    return c;
}

// Table 11: rows 2 to 4 of 8 cells, row 1 their sums; in each row cells
// 2 to 4 are parts of cell 1 and 6 to 8 of cell 5.
Cells table11(const Plan &p, Dice &dice)
{
    Cells c;
    int total[8] = {};
    for (int row = 1; row <= 3; ++row) {
        int v[8];
        for (const int at : {0, 4}) {
            v[at] = dice.upTo(p.cows / 3);
            const QList<int> parts = dice.split(dice.upTo(v[at]), 3);
            for (int i = 0; i < 3; ++i)
                v[at + 1 + i] = parts.at(i);
        }
        for (int col = 0; col < 8; ++col) {
            c.insert(8 * row + col + 1, v[col]);
            total[col] += v[col];
        }
    }
    for (int col = 0; col < 8; ++col)
        c.insert(col + 1, total[col]);
    return c;
}

// Table 12: all animals and the four blood shares, five head counts each
// (the third the sum of cows, bull calves and heifers); the first row the
// shares' sums.
Cells table12(const Plan &p, Dice &dice)
{
    Cells c;
    int total[5] = {};
    for (int share = 0; share < 4; ++share) {
        const int first = 6 * (share + 1) + 2; // the row's second cell
        int v[5];
        v[2] = p.cows12[share];
        v[3] = dice.upTo(p.cows / 10);
        v[4] = dice.upTo(p.cows / 10);
        v[1] = v[2] + v[3] + v[4];
        v[0] = dice.upTo(v[1]);
        for (int col = 0; col < 5; ++col) {
            c.insert(first + col, v[col]);
            total[col] += v[col];
        }
    }
    for (int col = 0; col < 5; ++col)
        c.insert(2 + col, total[col]);
    return c;
}

// Table 13: the four blood shares and the peers, three lactations each:
// head count, yield, fat and protein percentages, live mass.
Cells table13(const Plan &p, Dice &dice)
{
    Cells c;
    for (int group = 0; group < 5; ++group)
        for (int block = 0; block < 3; ++block) {
            const int first = 16 * group + 2 + 5 * block;
            const int head = group < 4 ? p.heads13[group][block] : dice.upTo(p.cows / 12);
            c.insert(first, head);
            if (head == 0)
                continue;
            c.insert(first + 1, dice.between(3000, 9000));
            c.insert(first + 2, decimal(dice.decimal(2, "3,20", "4,50")));
            c.insert(first + 3, decimal(dice.decimal(2, "2,80", "3,60")));
            c.insert(first + 4, dice.between(450, 700));
        }
    return c;
}

// Tables 15 and 15a: seven groups of sires and their sums in row 8; the
// first cell of a row is the sum of the other eight.
Cells siresGrid(int total, Dice &dice)
{
    Cells c;
    const QList<int> rows = dice.split(total, 7);
    int columns[9] = {};
    for (int row = 0; row < 7; ++row) {
        const QList<int> parts = dice.split(rows.at(row), 8);
        c.insert(9 * row + 1, rows.at(row));
        columns[0] += rows.at(row);
        for (int i = 0; i < 8; ++i) {
            c.insert(9 * row + 2 + i, parts.at(i));
            columns[i + 1] += parts.at(i);
        }
    }
    for (int col = 0; col < 9; ++col)
        c.insert(64 + col, columns[col]);
    return c;
}

// Table 14: three line rows sharing the cows, the first-calvers and the
// heifers of tables 1 and 2.
QList<Cells> table14(const Plan &p, Dice &dice)
{
    QList<Cells> rows;
    int cowsLeft = p.cows, firstLeft = p.firstCalving, heifersLeft = p.heifers;
    for (int r = 0; r < 3; ++r) {
        const bool last = r == 2;
        const int cows = last ? cowsLeft : dice.upTo(cowsLeft);
        const int first = last ? firstLeft : std::min(cows, dice.upTo(firstLeft));
        const int heifers = last ? heifersLeft : dice.upTo(heifersLeft);
        cowsLeft -= cows;
        firstLeft -= first;
        heifersLeft -= heifers;
        rows.append({{1, QString::fromUtf8(kLines[r])},
                     {2, QString::number(100000 + r * 1000 + dice.upTo(999))},
                     {3, cows + heifers},
                     {4, cows},
                     {5, first + (r == 0 ? p.firstCalversOff : 0)},
                     {6, heifers}});
    }
    return rows;
}

QList<Cells> tableRows(const QString &label, const Plan &p, Dice &dice)
{
    static const QHash<QString, std::function<Cells(const Plan &, Dice &)>> makers{
        {QStringLiteral("1"), table1},
        {QStringLiteral("2"), table2},
        {QStringLiteral("3"), table3},
        {QStringLiteral("4"), [](const Plan &p, Dice &d) { return classGrid(p.table4, d); }},
        {QStringLiteral("4a"), [](const Plan &p, Dice &d) { return classGrid(p.table4a, d); }},
        {QStringLiteral("5"), [](const Plan &p, Dice &d) { return classGrid(p.table5, d); }},
        {QStringLiteral("5a"), [](const Plan &p, Dice &d) { return classGrid(p.table5a, d); }},
        {QStringLiteral("6"), table6},
        {QStringLiteral("7"), table7},
        {QStringLiteral("8"), table8},
        {QStringLiteral("9"), table9},
        {QStringLiteral("10"), table10},
        {QStringLiteral("11"), table11},
        {QStringLiteral("12"), table12},
        {QStringLiteral("13"), table13},
        {QStringLiteral("15"), [](const Plan &p, Dice &d) { return siresGrid(p.table15, d); }},
        {QStringLiteral("15a"), [](const Plan &p, Dice &d) { return siresGrid(p.table15a, d); }},
    };
    if (label == u"14")
        return table14(p, dice);
    const auto maker = makers.constFind(label);
    return {maker != makers.constEnd() ? (*maker)(p, dice) : Cells()};
}

// The texts the table's page would show for the cells (and its breed pick),
// from which the save computes the columns that have no cell.
CellTexts pageTexts(const ReportTable &table, const Cells &cells, const Breed &breed)
{
    CellTexts texts;
    for (const CellSpec &cell : table.cells) {
        const QVariant value = cells.value(cell.number, 0);
        if (cell.kind == ValueKind::Decimal)
            texts.insert(cell.name, QString::number(value.toDouble(), 'f', cell.decimals).replace(u'.', u','));
        else
            texts.insert(cell.name, value.toString());
    }
    if (!table.breedPick.list.isEmpty()) {
        texts.insert(table.breedPick.list, QString::fromUtf8(kImprovingBreed));
        texts.insert(table.breedPick.improved, QString::number(breed.type));
    }
    return texts;
}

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

// The keys on the farms the books hold for the region, in the order of their
// codes: keysPerFarm breeds or breed types to a farm, a category to a farm
// in turn, `keys` at most.
QList<KeyPlace> bookPlaces(const SyntheticRegion &spec)
{
    const int perFarm = std::clamp(spec.keysPerFarm, 1, int(std::size(kBreeds)));
    QList<KeyPlace> places;
    QSqlQuery farms = dataMdl().run(QStringLiteral("select kodraj, kodx from kodxoz where kodr=? order by kodraj, kodx"),
                                    {spec.region});
    for (int f = 0; farms.next(); ++f)
        for (int slot = 0; slot < perFarm && places.size() < spec.keys; ++slot)
            places.append({farms.value(0).toInt(), farms.value(1).toInt(),
                           kCategories[f % std::size(kCategories)], kBreeds[(f + slot) % std::size(kBreeds)]});
    return places;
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
    QList<KeyPlace> places;
    if (spec.booksPlaces) {
        places = bookPlaces(spec);
    } else {
        for (int i = 0; i < spec.keys; ++i)
            places.append(placeOf(spec, i));
        db.run(QStringLiteral("delete from kodxoz where kodr=?"), {spec.region});
        db.run(QStringLiteral("delete from kodra where kodr=?"), {spec.region});
        QSqlQuery district = db.prepare(QStringLiteral("insert into kodra (kodr, kodraj, im) values (?, ?, ?)"));
        QSqlQuery farm = db.prepare(QStringLiteral("insert into kodxoz (kodr, kodraj, kodx, im) values (?, ?, ?, ?)"));
        int lastDistrict = 0, lastFarm = 0;
        for (const KeyPlace &place : places) {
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
    const int keys = int(places.size());
    QHash<int, int> breakAt;
    const int broken = std::clamp(spec.brokenLinks, 0, keys);
    for (int b = 0; b < broken; ++b)
        breakAt.insert(int(qint64(b) * keys / broken), b % int(std::size(kBreakers)));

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
    for (int i = 0; i < keys; ++i) {
        const KeyPlace &place = places.at(i);
        const QVariantList key{spec.region, place.district, place.farm, place.category,
                               place.breed.breed, place.breed.type, spec.year};
        Plan plan = planOf(dice);
        if (auto b = breakAt.constFind(i); b != breakAt.constEnd()) {
            kBreakers[*b].apply(plan);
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
            for (const Cells &cells : tableRows(table.label, plan, dice)) {
                QHash<QString, QVariant> byColumn;
                for (const CellSpec &cell : table.cells)
                    byColumn.insert(cell.column.toUpper(), cells.value(cell.number, 0));
                if (table.computed) {
                    const QVariantMap computed = table.computed(table, pageTexts(table, cells, place.breed));
                    for (auto it = computed.begin(); it != computed.end(); ++it)
                        byColumn.insert(it.key().toUpper(), it.value());
                }
                int at = 0;
                for (const ColumnSpec &c : table.columns)
                    insert.query.bindValue(at++, byColumn.value(c.name.toUpper(), 0));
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
