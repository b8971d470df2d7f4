// Report table 12: crossbreeding volumes and animals present. Five rows (all
// animals and four blood shares of the improving breed), each a presence
// flag and five head counts; then the codes of the improved and the
// improving breed. Cells carry their column numbers (cell 10 is meTM1210,
// T1210); the messages count only the typed cells, row by row (cell 8).
#include "summary/aggregates.h"
#include "report/crossgrid.h"
#include "report/reportkit.h"

#include "platform/lookup.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

constexpr int kRows = 5;
constexpr int kColumns = 5;

// Column number of the cell that the messages number n (1 … 25).
int cell(int n) { return 6 * ((n - 1) / kColumns) + 2 + (n - 1) % kColumns; }
// Column number of a row's presence flag (row 1 … 5).
int flag(int row) { return 6 * (row - 1) + 1; }

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    ReportTable t = makeTable({14, QStringLiteral("12"), QStringLiteral("Таблица 12"),
                               QStringLiteral("TabSheet14"),
                               QStringLiteral("ОБЪЕМЫ СКРЕЩИВАНИЯ И НАЛИЧИЕ ПОГОЛОВЬЯ В "), true,
                               true, AfterSave::LinksThenReload});
    // A key without a stored row shows no improving breed of another key.
    t.breedPick = {QStringLiteral("cbKodPorTbl12"), QStringLiteral("lblTM1231"), QStringLiteral("lblTM1232"),
                   QStringLiteral("Улучшаемая порода или тип"), QStringLiteral("  "), 200, 450, 576, true};
    for (int row = 1; row <= kRows; ++row) {
        addComputed(t, flag(row), ValueKind::Presence);
        for (int col = 0; col < kColumns; ++col)
            addInteger(t, flag(row) + 1 + col, 6, row - 1, col);
    }
    addComputed(t, 31, ValueKind::Code); // improved breed or type
    addComputed(t, 32, ValueKind::Code); // improving breed
    // The error memo stands right of the cells, under its caption.
    t.memoPlace = QRect(680, 120, 185, 401);
    return t;
}

// ---- Head -----------------------------------------------------------------

// Table 12: the column head above the grid; the blood shares on the left of
// the rows.
PageHead head()
{
    HeadImage columns{QStringLiteral("imgTopTbl12"), QRect(0, 80, 665, 105), {}, {}};
    columns.lines << hLine(2, 2, 664) << hLine(104, 2, 664) << vLine(2, 2, 104) << vLine(664, 2, 104)
                  << hLine(88, 2, 664) << hLine(20, 423, 664);
    for (int x : {210, 333, 423})
        columns.lines << vLine(x, 2, 104);
    for (int x : {503, 583})
        columns.lines << vLine(x, 20, 104);
    columns.texts = {
        {{50, 5}, QStringLiteral("   Кровность")},
        {{50, 25}, QStringLiteral("по улучшающей")},
        {{50, 45}, QStringLiteral("    породе")},
        {{105, 90}, QStringLiteral("A")},
        {{220, 5}, QStringLiteral("Осеменено")},
        {{220, 25}, QStringLiteral(" коров и ")},
        {{220, 45}, QStringLiteral("  телок")},
        {{273, 90}, QStringLiteral("1")},
        {{340, 5}, QStringLiteral(" Наличие")},
        {{340, 25}, QStringLiteral(" животных")},
        {{340, 45}, QStringLiteral("всего, голов")},
        {{378, 90}, QStringLiteral("2")},
        {{470, 5}, QStringLiteral(" в том числе")},
        {{435, 25}, QStringLiteral("коровы")},
        {{465, 90}, QStringLiteral("3")},
        {{525, 25}, QStringLiteral("бычки")},
        {{550, 90}, QStringLiteral("4")},
        {{610, 25}, QStringLiteral("телки")},
        {{620, 90}, QStringLiteral("5")},
    };

    HeadImage rows{QStringLiteral("imgRowsTbl12"), QRect(0, 184, 211, 205), {}, {}};
    rows.lines << vLine(2, 0, 204) << vLine(210, 0, 204) << hLine(204, 2, 210);
    rows.texts = {
        {{8, 15}, QStringLiteral("Всего")},
        {{8, 39}, QStringLiteral("в том числе:")},
        {{8, 63}, QStringLiteral("50% ")},
        {{8, 103}, QStringLiteral("75% ")},
        {{8, 143}, QStringLiteral("87,5% ")},
        {{8, 183}, QStringLiteral("более 87,5%")},
    };

    PageHead head;
    head.images = {columns, rows};
    head.cellLefts = {258, 342, 427, 512, 597};
    head.cellTops = {189, 237, 277, 317, 357};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

const QString kNoImprovingBreed = QStringLiteral("Не заполнена Улучшающая порода!");

// Every rule runs; each failure shows its message, the focus goes to the
// cell of the last one.
RuleSet rules()
{
    static const char *const ordinals[kColumns] = {"первой", "второй", "третьей", "четвертой", "пятой"};
    RuleSet set;
    set.mode = RuleMode::AllRules;
    // Rule 1: an improving breed is named.
    set.rules.append(filledRule(1, QStringLiteral("cbKodPorTbl12"), kNoImprovingBreed));
    // Rules 2 to 6: each column's total is the sum of its four blood shares.
    for (int column = 1; column <= kColumns; ++column) {
        QList<int> shares;
        for (int row = 2; row <= kRows; ++row)
            shares << cell(kColumns * (row - 1) + column);
        set.rules.append({1 + column, {cell(column)}, Compare::Equal, shares,
                          QStringLiteral("Сумма по %1 колонке неверна.").arg(QString::fromUtf8(ordinals[column - 1])),
                          cell(column)});
    }
    // Rules 7 to 11: in each row the animals present are cows, bull calves
    // and heifers.
    for (int row = 1; row <= kRows; ++row) {
        const int first = kColumns * (row - 1) + 1;
        set.rules.append({6 + row, {cell(first + 1)}, Compare::Equal, {cell(first + 2), cell(first + 3), cell(first + 4)},
                          QStringLiteral("Сумма по %1 строке неверна.").arg(QString::fromUtf8(ordinals[row - 1])),
                          cell(first + 1)});
    }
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

Figure t12(int n) { return {QStringLiteral("12"), cell(n)}; }
Figure t13(int n) { return {QStringLiteral("13"), 16 * ((n - 1) / 15) + 1 + 1 + (n - 1) % 15}; }

QList<Link> links()
{
    // The cows of a blood share here are at least the head counts of the
    // same share's three lactation groups in table 13.
    return {
        {QStringLiteral("1"), FigureSum({t13(1), t13(6), t13(11)}), Compare::NotMore, t12(8),
         QStringLiteral("Значение ячейки(8) Коровы\\50% из Табл.12 не должно быть меньше Суммы значений ячеек(1,6 и 11) "
                        "из Табл.13.")},
        {QStringLiteral("2"), FigureSum({t13(16), t13(21), t13(26)}), Compare::NotMore, t12(13),
         QStringLiteral("Значение ячейки(13) Коровы\\75% из Табл.12 не должно быть меньше Суммы значений ячеек(16,21 и 26) "
                        "из Табл.13.")},
        {QStringLiteral("3"), FigureSum({t13(31), t13(36), t13(41)}), Compare::NotMore, t12(18),
         QStringLiteral("Значение ячейки(18) Коровы\\87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(31,36 и 41) "
                        "из Табл.13.")},
        {QStringLiteral("4"), FigureSum({t13(46), t13(51), t13(56)}), Compare::NotMore, t12(23),
         QStringLiteral("Значение ячейки(23) Коровы\\более 87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(46,51 и 56) "
                        "из Табл.13.")},
    };
}

// ---- Computed columns ---------------------------------------------------------

// The row flags (animals present not 0), the key's breed type and the code
// of the improving breed named in the list.
QVariantMap computed(const ReportTable &table, const CellTexts &cells)
{
    const CellValues values(table, cells);
    QVariantMap result;
    for (int row = 1; row <= kRows; ++row)
        result.insert(table.column(flag(row)), values.integer(flag(row) + 2) != 0 ? 1 : 0);
    result.insert(table.column(31), readInt32(cells.value(table.breedPick.improved)));
    const std::optional<int> improving = breedCode(cells.value(table.breedPick.list));
    result.insert(table.column(32), improving ? *improving : readInt32(cells.value(table.breedPick.improving)));
    return result;
}

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("12"), QStringLiteral("sbExcel12"), {2, 4},
                                  QStringLiteral("ОБЪЕМЫ СКРЕЩИВАНИЯ И НАЛИЧИЕ ПОГОЛОВЬЯ В"));
    const int sheetRows[kRows] = {8, 10, 11, 12, 13};
    for (int row = 1; row <= kRows; ++row)
        for (int col = 0; col < kColumns; ++col)
            s.cells.append({flag(row) + 1 + col, sheetRows[row - 1], 3 + col});
    s.cells.append({31, 3, 3}); // improved breed or type
    s.cells.append({32, 3, 6}); // improving breed
    return s;
}

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.landscape = false;
    s.columnWidths = {{1, 14}, {2, 12}, {3, 12}, {4, 12}, {5, 10}, {6, 10}, {7, 10}};
    titleLine(s, table, 30);
    s.merge(QStringLiteral("A3:B3"), QStringLiteral("Улучшаемая порода или тип"), labelLook());
    s.put(QStringLiteral("C3"), QString(), valueLook());
    s.merge(QStringLiteral("D3:E3"), QStringLiteral("Улучшающая порода"), labelLook());
    s.put(QStringLiteral("F3"), QString(), valueLook());
    s.merge(QStringLiteral("A4:B6"), QStringLiteral("Кровность по улучшающей породе"), headLook());
    s.merge(QStringLiteral("C4:C6"), QStringLiteral("Осеменено коров и телок"), headLook());
    s.merge(QStringLiteral("D4:D6"), QStringLiteral("Наличие животных всего, голов"), headLook());
    s.merge(QStringLiteral("E4:G4"), QStringLiteral("в том числе"), headLook());
    s.merge(QStringLiteral("E5:E6"), QStringLiteral("коровы"), headLook());
    s.merge(QStringLiteral("F5:F6"), QStringLiteral("бычки"), headLook());
    s.merge(QStringLiteral("G5:G6"), QStringLiteral("телки"), headLook());
    s.merge(QStringLiteral("A7:B7"), QStringLiteral("А"), headLook());
    for (int j = 1; j <= kColumns; ++j)
        s.put(ref(7, j + 2), QString::number(j), headLook());
    lines(s,
          {{8, QStringLiteral("Всего")},
           {9, QStringLiteral("в том числе:")},
           {10, QStringLiteral("50%")},
           {11, QStringLiteral("75%")},
           {12, QStringLiteral("87,5%")},
           {13, QStringLiteral("более 87,5%")}},
          2, 3, 7);
    return s;
}

// ---- Summary ----------------------------------------------------------------

const char *const kSummaryLabels[kRows] = {"Всего", "50%", "75%", "87,5%", "Более 87,5%"};

// The levels split by improving breed: a breed, type or category heading
// stands below one empty row; the pedigree heading takes the row itself.
int run(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
{
    crossgrid::CrossScheme scheme;
    scheme.improvingColumn = page().column(32);
    scheme.breed = {1, 0};
    scheme.type = {1, 0};
    scheme.category = {1, 0};
    return crossgrid::run(scheme, table, choice, sheet);
}

// Each block row: the farms with animals present in that row, then the sums
// of its five head counts.
SummaryTableDef summary()
{
    using namespace aggregates;
    const ReportTable t = page();
    SummaryTableDef s;
    s.label = QStringLiteral("12");
    s.dataTable = QStringLiteral("tabl12");
    s.sheet = QStringLiteral("табл12");
    for (int row = 1; row <= kRows; ++row) {
        s.rowLabels.append(QString::fromUtf8(kSummaryLabels[row - 1]));
        s.aggregates.append(crossgrid::farmCount(t.column(flag(row) + 2) + QStringLiteral(">0")));
        for (int col = 1; col <= kColumns; ++col)
            s.aggregates.append(sumOf(t.column(flag(row) + col)));
    }
    s.rowWidth = 1 + kColumns;
    s.startRow = 13;
    s.labelCol = 4;
    s.firstValueCol = 5;
    s.pageLength = 73;
    s.breakMargin = 5;
    s.headerRows = 9;
    s.headerCols = 10;
    s.breakAdvance = 8;
    s.yearCell = {4, 5};
    s.regionCell = {10, 2};
    s.pageCell = {2, 10};
    s.run = run;
    return s;
}

using summarylayout::look;
using summarylayout::sheetTitle;

// The header block (rows 1 to 9, columns 1 to 10) that a page break
// repeats and the region line in row 10.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = false;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 22}, {3, 12}, {4, 12}};
    for (int c = 5; c <= 10; ++c)
        s.columnWidths.append({c, 10});
    const CellLook head = look(8, false, Align::Center, true);
    sheetTitle(s, def, QStringLiteral("Таблица 12"), QStringLiteral("В"), QStringLiteral("Г."));
    s.merge(QStringLiteral("B3:J3"), QStringLiteral("ОБЪЕМЫ СКРЕЩИВАНИЯ И НАЛИЧИЕ ПОГОЛОВЬЯ"), look(11, true, Align::Center));
    s.merge(QStringLiteral("B6:C8"), QStringLiteral("Порода, улучшающая порода"), head);
    s.merge(QStringLiteral("D6:D8"), QStringLiteral("Кровность по улучшающей породе"), head);
    s.merge(QStringLiteral("E6:E8"), QStringLiteral("Количество хозяйств"), head);
    s.merge(QStringLiteral("F6:F8"), QStringLiteral("Осеменено коров и телок"), head);
    s.merge(QStringLiteral("G6:G8"), QStringLiteral("Наличие животных всего, голов"), head);
    s.merge(QStringLiteral("H6:J6"), QStringLiteral("в том числе"), head);
    s.merge(QStringLiteral("H7:H8"), QStringLiteral("коровы"), head);
    s.merge(QStringLiteral("I7:I8"), QStringLiteral("бычки"), head);
    s.merge(QStringLiteral("J7:J8"), QStringLiteral("телки"), head);
    s.rowHeights.append({8, 30});
    s.merge(QStringLiteral("B9:C9"), QStringLiteral("А"), head);
    s.put(QStringLiteral("D9"), QStringLiteral("Б"), head);
    for (int j = 1; j <= 6; ++j)
        s.put(cellName(9, j + 4), QString::number(j), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    s.put(cellName(def.startRow + 1, 2), QStringLiteral("ВСЕГО"), look(8, true, Align::Left));
    return s;
}

} // namespace

ReportTable defineTable12()
{
    ReportTable t = page();
    t.head = head;
    t.rules = rules();
    t.check = knownBreed;
    t.links = links();
    t.computed = computed;
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
