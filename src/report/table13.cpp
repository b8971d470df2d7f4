// Report table 13: crossbreeding results. Five groups (four blood shares of
// the improving breed and the herd mates of the improved breed), each a
// presence flag and three lactation blocks of (head, yield, fat %, protein %,
// live mass); then the codes of the improved and the improving breed. Cells
// carry their column numbers (cell 18 is meTM1318, T1318); the messages
// count only the typed cells, group by group (cell 16).
#include "summary/aggregates.h"
#include "report/crossgrid.h"
#include "report/reportkit.h"

#include "platform/lookup.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

constexpr int kGroups = 5;
constexpr int kGroupCells = 15;

// Column number of the cell that the messages number n (1 … 75).
int cell(int n) { return 16 * ((n - 1) / kGroupCells) + 2 + (n - 1) % kGroupCells; }
// Column number of a group's presence flag (group 1 … 5).
int flag(int group) { return 16 * (group - 1) + 1; }

enum Measure { Head = 1, Yield, Fat, Protein, Mass };
// The measure of a typed cell, by column number.
int measureOf(int column) { return ((column - 1) % 16 - 1) % 5 + 1; }

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    ReportTable t = makeTable({15, QStringLiteral("13"), QStringLiteral("Таблица 13"),
                               QStringLiteral("TabSheet15"),
                               QStringLiteral("РЕЗУЛЬТАТЫ СКРЕЩИВАНИЯ В "), true, false,
                               AfterSave::LinksThenReload});
    t.breedPick = {QStringLiteral("cbKodPorTbl13"), QStringLiteral("lblTM1381"), QStringLiteral("lblTM1382"),
                   QStringLiteral("Улучшаемая порода или тип "), QString(), 192, 490, 648, true};
    for (int group = 1; group <= kGroups; ++group) {
        addComputed(t, flag(group), ValueKind::Presence);
        for (int block = 0; block < 3; ++block) {
            const int first = flag(group) + 1 + 5 * block;
            const int col = 5 * block;
            addInteger(t, first, 6, group - 1, col);
            addInteger(t, first + 1, 5, group - 1, col + 1).closesUp = false; // checked when left
            addDecimal(t, first + 2, 2, group - 1, col + 2);
            addDecimal(t, first + 3, 2, group - 1, col + 3);
            addInteger(t, first + 4, 3, group - 1, col + 4).closesUp = false; // checked when left
        }
    }
    addComputed(t, 81, ValueKind::Code); // improved breed or type
    addComputed(t, 82, ValueKind::Code); // improving breed
    return t;
}

// ---- Head -----------------------------------------------------------------

const char *const kGroupCaptions[kGroups] = {"50% ", "75% ", "87,5% ", "более 87,5%",
                                             "сверстницы улучшаемой породы"};

// Table 13: the column head above the grid; each group's caption above its
// row of cells.
PageHead head()
{
    HeadImage columns{QStringLiteral("imgTopTbl13"), QRect(0, 80, 865, 105), {}, {}};
    columns.lines << hLine(2, 2, 864) << hLine(104, 2, 864) << vLine(2, 2, 104) << vLine(864, 2, 104);
    for (int y : {20, 40, 85})
        columns.lines << hLine(y, 2, 864);
    for (int x : {288, 576})
        columns.lines << vLine(x, 20, 104);
    for (int x : {57, 115, 173, 230, 346, 403, 460, 517, 633, 691, 749, 806})
        columns.lines << vLine(x, 40, 104);
    columns.texts = {
        {{350, 5}, QStringLiteral("Продуктивность коров")},
        {{100, 25}, QStringLiteral("1 лактация")},
        {{380, 25}, QStringLiteral("2 лактация")},
        {{690, 25}, QStringLiteral("3 лактация и старше")},
    };
    const char *const captions[5] = {"голов", "удой,кг", "жир, %", "белок, %", "жив."};
    const int captionX[15] = {10, 65, 120, 174, 238, 307, 360, 410, 463, 525, 590, 640, 700, 758, 822};
    const int massX[3] = {234, 523, 814};
    const int numberX[15] = {25, 82, 140, 197, 255, 312, 370, 428, 485, 543, 600, 658, 716, 773, 831};
    for (int j = 0; j < 15; ++j) {
        columns.texts << HeadText{{captionX[j], 45}, QString::fromUtf8(captions[j % 5])};
        if (j % 5 == 4)
            columns.texts << HeadText{{massX[j / 5], 60}, QStringLiteral("масса,кг")};
        columns.texts << HeadText{{numberX[j], 90}, QString::number(j + 1)};
    }

    PageHead head;
    head.images = {columns};
    for (int group = 0; group < kGroups; ++group)
        head.images << HeadImage{QStringLiteral("imgGroup%1Tbl13").arg(group + 1), QRect(376, 192 + 64 * group, 200, 18),
                                 {}, {{{0, 2}, QString::fromUtf8(kGroupCaptions[group])}}};
    head.cellLefts = {8, 65, 122, 179, 237, 294, 351, 409, 466, 523, 580, 638, 695, 752, 810};
    head.cellTops = {216, 280, 344, 408, 472};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

const QString kNoImprovingBreed = QStringLiteral("Нужно выбрать улучшающую породу..");

// Rule 1: an improving breed is named. No cell is compared.
RuleSet rules()
{
    RuleSet set;
    set.rules.append(filledRule(1, QStringLiteral("cbKodPorTbl13"), kNoImprovingBreed));
    return set;
}

// A name typed into the list without a pick is looked up as a pick would
// be; a name the breed book does not know names no breed.
Finding knownBreed(const ReportTable &table, const RecordKey &, CellTexts &cells)
{
    if (breedCode(cells.value(table.breedPick.list)))
        return {};
    return {kNoImprovingBreed, table.breedPick.list, {}};
}

// ---- Links ------------------------------------------------------------------

Figure t13(int n) { return {QStringLiteral("13"), cell(n)}; }
Figure t12(int column) { return {QStringLiteral("12"), column}; }

QList<Link> links()
{
    // The head counts of a blood share's three lactation groups are at most
    // the cows of that share in table 12 (T1210, T1216, T1222, T1228). The
    // herd mates have no rule.
    return {
        {QStringLiteral("1"), FigureSum({t13(1), t13(6), t13(11)}), Compare::NotMore, t12(10),
         QStringLiteral("Значение ячейки(8) Коровы\\50% из Табл.12 не должно быть меньше Суммы значений ячеек(1,6 и 11) "
                        "из Табл.13.")},
        {QStringLiteral("2"), FigureSum({t13(16), t13(21), t13(26)}), Compare::NotMore, t12(16),
         QStringLiteral("Значение ячейки(13) Коровы\\75% из Табл.12 не должно быть меньше Суммы значений ячеек(16,21 и 26) "
                        "из Табл.13.")},
        {QStringLiteral("3"), FigureSum({t13(31), t13(36), t13(41)}), Compare::NotMore, t12(22),
         QStringLiteral("Значение ячейки(18) Коровы\\87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(31,36 и 41) "
                        "из Табл.13.")},
        {QStringLiteral("4"), FigureSum({t13(46), t13(51), t13(56)}), Compare::NotMore, t12(28),
         QStringLiteral("Значение ячейки(23) Коровы\\более 87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(46,51 и 56) "
                        "из Табл.13.")},
    };
}

// ---- Computed columns ---------------------------------------------------------

// The group flags (any of the three head counts not 0), the key's breed type
// and the code of the improving breed named in the list.
QVariantMap computed(const ReportTable &table, const CellTexts &cells)
{
    const CellValues values(table, cells);
    QVariantMap result;
    for (int group = 1; group <= kGroups; ++group) {
        const int f = flag(group);
        const bool present = values.integer(f + 1) != 0 || values.integer(f + 6) != 0 || values.integer(f + 11) != 0;
        result.insert(table.column(f), present ? 1 : 0);
    }
    result.insert(table.column(81), readInt32(cells.value(table.breedPick.improved)));
    const std::optional<int> improving = breedCode(cells.value(table.breedPick.list));
    result.insert(table.column(82), improving ? *improving : readInt32(cells.value(table.breedPick.improving)));
    return result;
}

// ---- Leave checks -------------------------------------------------------------

// The yield, fat, protein and live-mass cells of a lactation block lie in
// their ranges while the block has cows; without cows they become 0.
LeaveFinding leave(const ReportTable &table, int column, const CellTexts &cells)
{
    const int measure = measureOf(column);
    if (measure == Head)
        return {};
    const CellValues values(table, cells);
    const int head = column - (measure - 1);
    LeaveFinding finding;
    if (values.integer(head) == 0) {
        finding.changes.insert(values.name(column), QStringLiteral("0"));
        return finding;
    }
    const FixedPoint value = values.number(column);
    auto between = [&](const char *low, const char *high) {
        return FixedPoint::parse(QString::fromLatin1(low)) <= value && value <= FixedPoint::parse(QString::fromLatin1(high));
    };
    switch (measure) {
    case Yield:
        if (!between("1500", "15000"))
            finding.message = QStringLiteral("Неправильный удой. Должно быть от 1500 до 15000.");
        break;
    case Fat:
        if (!between("2,0", "6,0"))
            finding.message = QStringLiteral("Неправильный % жира. Должно быть от 2,0 до 6,0.");
        break;
    case Protein:
        if (!value.isZero() && !between("2,0", "6,0"))
            finding.message = QStringLiteral("Неправильный % белка. Должно быть от 2,0 до 6,0.");
        break;
    case Mass:
        if (!between("300", "900"))
            finding.message = QStringLiteral("Неправильная масса. Должно быть от 300 до 900.");
        break;
    }
    return finding;
}

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("13"), QStringLiteral("sbExcel13"), {2, 8},
                                  QStringLiteral("РЕЗУЛЬТАТЫ СКРЕЩИВАНИЯ В"));
    for (int group = 1; group <= kGroups; ++group)
        for (int k = 1; k <= kGroupCells; ++k)
            s.cells.append({flag(group) + k, 7 + 2 * group, 1 + k});
    s.cells.append({81, 3, 4}); // improved breed or type
    s.cells.append({82, 3, 9}); // improving breed
    return s;
}

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 26}};
    for (int c = 2; c <= 16; ++c)
        s.columnWidths.append({c, 8});
    titleLine(s, table, 30);
    s.merge(QStringLiteral("A3:C3"), QStringLiteral("Улучшаемая порода или тип"), labelLook());
    s.put(QStringLiteral("D3"), QString(), valueLook());
    s.merge(QStringLiteral("E3:H3"), QStringLiteral("Улучшающая порода"), labelLook());
    s.put(QStringLiteral("I3"), QString(), valueLook());
    s.merge(QStringLiteral("A4:A7"), QStringLiteral("Кровность по улучшающей породе"), headLook());
    s.merge(QStringLiteral("B4:P4"), QStringLiteral("Продуктивность коров"), headLook());
    const char *const blocks[3] = {"1 лактация", "2 лактация", "3 лактация и старше"};
    const char *const measures[5] = {"голов", "удой, кг", "жир, %", "белок, %", "живая масса, кг"};
    for (int block = 0; block < 3; ++block) {
        s.merge(range(5, 2 + 5 * block, 5, 6 + 5 * block), QString::fromUtf8(blocks[block]), headLook());
        for (int m = 0; m < 5; ++m)
            s.put(ref(6, 2 + 5 * block + m), QString::fromUtf8(measures[m]), headLook());
    }
    s.rowHeights.append({6, 30});
    for (int j = 1; j <= kGroupCells; ++j)
        s.put(ref(7, j + 1), QString::number(j), headLook());
    QList<std::pair<int, QString>> labels;
    for (int group = 1; group <= kGroups; ++group)
        labels.append({7 + 2 * group, QString::fromUtf8(kGroupCaptions[group - 1]).trimmed()});
    lines(s, labels, 1, 2, 16);
    for (int group = 1; group <= kGroups; ++group)
        for (int block = 0; block < 3; ++block)
            s.put(range(7 + 2 * group, 4 + 5 * block, 7 + 2 * group, 5 + 5 * block), QString(),
                  valueLook(QStringLiteral("0.00")));
    return s;
}

// ---- Summary ----------------------------------------------------------------

const char *const kSummaryLabels[kGroups] = {"50%", "75%", "87,50%", "Более 87,5%", "Сверстницы"};
// Aggregates of a lactation block: the head sum, then numerator and
// denominator of each of the four measures.
constexpr int kBlockAggregates = 9;
constexpr int kRowAggregates = 1 + 3 * kBlockAggregates;
constexpr int kRowWidth = 1 + kGroupCells;

// Each block row: the farms with cows in the row, then per lactation block
// the head sum and the four measures as means weighted by the heads, over
// the records whose measure is above 0; yield and live mass whole, fat and
// protein with two decimals, each rounded half up once.
QVariantList finish(const QVariantList &sums)
{
    using namespace aggregates;
    QVariantList values;
    for (int group = 0; group < kGroups; ++group) {
        const int base = group * kRowAggregates;
        values.append(sums.at(base));
        for (int block = 0; block < 3; ++block) {
            const int b = base + 1 + block * kBlockAggregates;
            values.append(sums.at(b));
            values.append(average(whole(sums.at(b + 1)), whole(sums.at(b + 2)), 0));
            values.append(average(whole(sums.at(b + 3)), whole(sums.at(b + 4)), 2, true));
            values.append(average(whole(sums.at(b + 5)), whole(sums.at(b + 6)), 2, true));
            values.append(average(whole(sums.at(b + 7)), whole(sums.at(b + 8)), 0));
        }
    }
    return values;
}

// The levels split by improving breed: the pedigree and type headings leave
// their first row empty, the breed and category headings stand below one
// empty row.
int run(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
{
    crossgrid::CrossScheme scheme;
    scheme.improvingColumn = page().column(82);
    scheme.pedigree = {0, 1};
    scheme.breed = {1, 0};
    scheme.type = {0, 1};
    scheme.category = {1, 0};
    return crossgrid::run(scheme, table, choice, sheet);
}

SummaryTableDef summary()
{
    using namespace aggregates;
    const ReportTable t = page();
    SummaryTableDef s;
    s.label = QStringLiteral("13");
    s.dataTable = QStringLiteral("tabl13");
    s.sheet = QStringLiteral("табл13");
    for (int group = 1; group <= kGroups; ++group) {
        s.rowLabels.append(QString::fromUtf8(kSummaryLabels[group - 1]));
        const int f = flag(group);
        s.aggregates.append(crossgrid::farmCount(QStringLiteral("(%1>0 OR %2>0 OR %3>0)")
                                                     .arg(t.column(f + 1), t.column(f + 6), t.column(f + 11))));
        for (int block = 0; block < 3; ++block) {
            const QString head = t.column(f + 1 + 5 * block);
            s.aggregates.append(sumOf(head));
            for (int m = 1; m <= 4; ++m) {
                const QString measure = t.column(f + 1 + 5 * block + m);
                const bool decimal = m == 2 || m == 3;
                s.aggregates.append(decimal ? weightedScaledSumOf(head, measure) : weightedSumOf(head, measure));
                s.aggregates.append(weightWherePositive(head, measure));
            }
        }
    }
    s.finish = finish;
    s.rowWidth = kRowWidth;
    for (int c = 0; c < kRowWidth; ++c)
        s.valueFormats.append(c > 0 && ((c - 1) % 5 == 2 || (c - 1) % 5 == 3) ? QStringLiteral("0.00") : QString());
    s.startRow = 15;
    s.labelCol = 4;
    s.firstValueCol = 5;
    s.pageLength = 71;
    s.breakMargin = 5;
    s.headerRows = 11;
    s.headerCols = 20;
    s.breakAdvance = 10;
    s.yearCell = {3, 10};
    s.regionCell = {12, 2};
    s.pageCell = {2, 20};
    s.run = run;
    return s;
}

using summarylayout::look;
using summarylayout::sheetTitle;

// The header block (rows 1 to 11, columns 1 to 20) that a page break
// repeats and the region line in row 12.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 20}, {3, 16}, {4, 10}, {5, 8}};
    for (int c = 6; c <= 20; ++c)
        s.columnWidths.append({c, 7.5});
    const CellLook head = look(8, false, Align::Center, true);
    sheetTitle(s, def, QStringLiteral("Таблица 13"), QStringLiteral("РЕЗУЛЬТАТЫ СКРЕЩИВАНИЯ В"), QStringLiteral("Г."));
    s.merge(QStringLiteral("B5:C10"), QStringLiteral("Порода, улучшающая порода"), head);
    s.merge(QStringLiteral("D5:D10"), QStringLiteral("Кровность по улучшающей породе"), head);
    s.merge(QStringLiteral("E5:E10"), QStringLiteral("Количество хозяйств"), head);
    s.merge(QStringLiteral("F5:T5"), QStringLiteral("Продуктивность коров"), head);
    const char *const blocks[3] = {"1 лактация", "2 лактация", "3 лактация и старше"};
    const char *const measures[5] = {"голов", "удой, кг", "жир, %", "белок, %", "живая масса, кг"};
    for (int block = 0; block < 3; ++block) {
        s.merge(range(6, 6 + 5 * block, 6, 10 + 5 * block), QString::fromUtf8(blocks[block]), head);
        for (int m = 0; m < 5; ++m)
            s.merge(range(7, 6 + 5 * block + m, 10, 6 + 5 * block + m), QString::fromUtf8(measures[m]), head);
    }
    s.merge(QStringLiteral("B11:C11"), QStringLiteral("А"), head);
    s.put(QStringLiteral("D11"), QStringLiteral("Б"), head);
    for (int j = 1; j <= kRowWidth; ++j)
        s.put(cellName(11, j + 4), QString::number(j), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    s.put(cellName(def.startRow + 1, 2), QStringLiteral("ВСЕГО"), look(8, true, Align::Left));
    return s;
}

} // namespace

ReportTable defineTable13()
{
    ReportTable t = page();
    t.head = head;
    t.rules = rules();
    t.check = knownBreed;
    t.links = links();
    t.computed = computed;
    t.leave = leave;
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
