// Report table 11: breeding animals sold. Eight rows of four cells: all
// animals, heifers, bull calves and cows, each followed by the row of those
// among them from improver bulls; the columns are the head sold in all and
// of them elite-record, elite and class 1.
#include "summary/aggregates.h"
#include "report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

constexpr int kRows = 8;
constexpr int kColumns = 4;

// Cell of row r (1 … 8), column c (1 … 4).
constexpr int cellAt(int r, int c) { return kColumns * (r - 1) + c; }

const char *const kFromImprovers = "в том числе от быков улучшателей";

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    // Registers table 11 on page 13 and its sheet, and hands the page title and save behaviour to
    // makeTable; the cells are added afterwards.
    ReportTable t = makeTable(
        {13, QStringLiteral("11"), QStringLiteral("Таблица 11"), QStringLiteral("TabSheet13"),
         QStringLiteral("ХАРАКТЕРИСТИКА РЕАЛИЗОВАННЫХ ПЛЕМЕННЫХ ЖИВОТНЫХ В "), false, true,
         AfterSave::NextPage});
    // Adds the 32 integer cells, six digits wide, in reading order; for example n = 9 goes to grid
    // row (9-1)/4 = 2 and column 0, the first cell of row 3 as cellAt(3, 1) counts it.
    for (int n = 1; n <= kRows * kColumns; ++n)
        addInteger(t, n, 6, (n - 1) / kColumns, (n - 1) % kColumns);
    return t;
}

// ---- Head -----------------------------------------------------------------

PageHead head()
{
    // The column head: full-width rules at 2, 88 and 104; a short rule at 20 from x 333 splits "Из
    // них" from its three class columns; columns 446 and 559 start under that rule.
    HeadImage columns{QStringLiteral("imgTopTbl11"), QRect(0, 64, 665, 105), {}, {}};
    for (int y : {2, 88, 104})
        columns.lines << hLine(y, 2, 664);
    columns.lines << hLine(20, 333, 664);
    for (int x : {2, 210, 333, 664})
        columns.lines << vLine(x, 2, 104);
    for (int x : {446, 559})
        columns.lines << vLine(x, 20, 104);
    columns.texts = {
        {{50, 5}, QStringLiteral("Группы")},
        {{50, 25}, QStringLiteral("животных")},
        {{220, 5}, QStringLiteral("Всего продано")},
        {{220, 25}, QStringLiteral("животных за отчет-")},
        {{220, 45}, QStringLiteral("ный период, гол.")},
        {{480, 5}, QStringLiteral("Из них")},
        {{350, 25}, QStringLiteral("элита-рекорд")},
        {{480, 25}, QStringLiteral("элита")},
        {{585, 25}, QStringLiteral("1 класс")},
        {{105, 90}, QStringLiteral("A")},
        {{273, 90}, QStringLiteral("1")},
        {{378, 90}, QStringLiteral("2")},
        {{485, 90}, QStringLiteral("3")},
        {{600, 90}, QStringLiteral("4")},
    };

    PageHead head;
    // Four cell lefts follow the four caption columns; the eight tops are 40 apart except the
    // last, which is 48 below row 7.
    head.cellLefts = {240, 357, 474, 592};
    head.cellTops = {184, 224, 264, 304, 344, 384, 424, 472};
    // The row captions at the left of the rows; "в том числе:" stands over
    // the caption of row 2.
    HeadImage rows{QStringLiteral("pnlCaptions11"), QRect(0, 170, 232, 330), {}, {}};
    // Captions are placed relative to the panel, so 184 - 170 + 4 = 18 puts "Всего" 4 pixels below
    // row 1's top; row 2 gets two lines, at 224 - 170 - 8 = 46 and 62.
    const int top = rows.place.top();
    const QString improvers = QString::fromUtf8(kFromImprovers);
    rows.texts = {
        {{8, 184 - top + 4}, QStringLiteral("Всего")},
        {{8, 224 - top - 8}, QStringLiteral("в том числе:")},
        {{8, 224 - top + 8}, QStringLiteral("от быков улучшателей")},
        {{8, 264 - top + 4}, QStringLiteral("Телок")},
        {{8, 304 - top + 4}, improvers},
        {{8, 344 - top + 4}, QStringLiteral("Бычков")},
        {{8, 384 - top + 4}, improvers},
        {{8, 424 - top + 4}, QStringLiteral("Коров")},
        {{8, 472 - top + 4}, improvers},
    };
    head.images = {columns, rows};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

// Row 1 is the sum of rows 3, 5 and 7, row 2 the sum of rows 4, 6 and 8
// (column rules); in every row column 1 holds at least columns 2 to 4 (row
// rules). Rule 10's text lacks the word "сумме" that its neighbours have.
RuleSet rules()
{
    // column(r, c) sums column c over rows r+2, r+4 and r+6, so r = 1 gives heifers, bull calves
    // and cows (for c = 1 the cells 9, 17, 25) and r = 2 their improver rows 4, 6 and 8;
    // classes(r) sums columns 2 to 4 of row r.
    const auto column = [](int r, int c) { return Sum{cellAt(r + 2, c), cellAt(r + 4, c), cellAt(r + 6, c)}; };
    const auto classes = [](int r) { return Sum{cellAt(r, 2), cellAt(r, 3), cellAt(r, 4)}; };
    const auto below = [](const char *row) {
        return QStringLiteral("Общее количество не может быть меньше суммы по %1 строке.").arg(QString::fromUtf8(row));
    };
    RuleSet set;
    // Rules 1 to 10 cover rows 1 and 2: four column equalities each plus the class bound of the
    // row; the last value of each rule is the cell it concerns, such as cell 5 for rule 7.
    set.rules = {
        {1, {1}, Compare::Equal, column(1, 1),
         QStringLiteral("Общее количество должно быть равно сумме по первой колонке."), 1},
        {2, classes(1), Compare::NotMore, {1}, below("первой"), 1},
        {3, {2}, Compare::Equal, column(1, 2),
         QStringLiteral("Общее количество должно быть равно сумме по второй колонке."), 2},
        {4, {3}, Compare::Equal, column(1, 3),
         QStringLiteral("Общее количество должно быть равно сумме по третьей колонке."), 3},
        {5, {4}, Compare::Equal, column(1, 4),
         QStringLiteral("Общее количество должно быть равно сумме по четвертой колонке."), 4},
        {6, {5}, Compare::Equal, column(2, 1),
         QStringLiteral("Общее количество должно быть равно сумме по первой колонке(от быков-улучшателей)."), 5},
        {7, classes(2), Compare::NotMore, {5}, below("второй"), 5},
        {8, {6}, Compare::Equal, column(2, 2),
         QStringLiteral("Общее количество должно быть равно сумме по второй колонке(от быков-улучшателей)."), 6},
        {9, {7}, Compare::Equal, column(2, 3),
         QStringLiteral("Общее количество должно быть равно сумме по третьей колонке(от быков-улучшателей)."), 7},
        {10, {8}, Compare::Equal, column(2, 4),
         QStringLiteral("Общее количество должно быть равно по четвертой колонке(от быков-улучшателей)."), 8},
    };
    // Indexed by r - 3, so the six words match rows 3 to 8; row 5, for instance, becomes rule 13:
    // cells 18 + 19 + 20 must not exceed cell 17, with the message naming the fifth row.
    const char *const rowWords[] = {"третьей", "четвертой", "пятой", "шестой", "седьмой", "восьмой"};
    for (int r = 3; r <= kRows; ++r)
        set.rules.append({8 + r, classes(r), Compare::NotMore, {cellAt(r, 1)}, below(rowWords[r - 3]), cellAt(r, 1)});
    return set;
}

// ---- Export -----------------------------------------------------------------

// Four cells per sheet row into C … F; rows 9, 12, 15 and 18 get nothing.
ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("11"), QStringLiteral("sbExcel11"), {2, 5},
                                  QStringLiteral("ХАРАКТЕРИСТИКА РЕАЛИЗОВАННЫХ ПЛЕМЕННЫХ ЖИВОТНЫХ В"), QString());
    // The title's year reads with this suffix.
    s.yearSuffix = QStringLiteral(" году");
    // Table rows 1 to 8 go to the listed sheet rows, four cells each from column 3; heifers (table
    // row 3) therefore land in sheet row 11, cells 9 to 12 in C11 to F11.
    s.cells = exportGrid(kColumns, {8, 10, 11, 13, 14, 16, 17, 19}, 3);
    return s;
}

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    // Widths of A to F; the four values sit in C to F.
    s.columnWidths = {{1, 16}, {2, 18}, {3, 16}, {4, 12}, {5, 12}, {6, 12}};
    titleLine(s, table, 20);

    // Header rows 4 to 6: groups over A:B, the total in C, and "Из них" over D:F with its three
    // classes beneath.
    s.merge(QStringLiteral("A4:B6"), QStringLiteral("Группы животных"), headLook());
    s.merge(QStringLiteral("C4:C6"), QStringLiteral("Всего продано животных за отчетный период, гол."), headLook());
    s.merge(QStringLiteral("D4:F4"), QStringLiteral("Из них"), headLook());
    s.merge(QStringLiteral("D5:D6"), QStringLiteral("элита-рекорд"), headLook());
    s.merge(QStringLiteral("E5:E6"), QStringLiteral("элита"), headLook());
    s.merge(QStringLiteral("F5:F6"), QStringLiteral("1 класс"), headLook());
    s.rowHeights.append({6, 30});
    s.merge(QStringLiteral("A7:B7"), QStringLiteral("А"), headLook());
    // Column numbers 1 to 4 under the head, in C7 to F7 (ref column j + 2), above the first value
    // row 8.
    for (int j = 1; j <= kColumns; ++j)
        s.put(ref(7, j + 2), QString::number(j), headLook());

    const QString among = QStringLiteral("в том числе");
    const QString improvers = QStringLiteral("от быков улучшателей");
    // Twelve caption rows 8 to 19; the caption-only rows 9, 12, 15 and 18 are the sheet rows
    // exportSheet leaves without cells.
    lines(s,
          {{8, QStringLiteral("Всего")},
           {9, QStringLiteral("в том числе:")},
           {10, improvers},
           {11, QStringLiteral("Телок")},
           {12, among},
           {13, improvers},
           {14, QStringLiteral("Бычков")},
           {15, among},
           {16, improvers},
           {17, QStringLiteral("Коров")},
           {18, among},
           {19, improvers}},
          2, 3, 6);
    return s;
}

// ---- Summary ----------------------------------------------------------------

// Plain sums of the 32 cells, eight block rows of four; no farm level.
SummaryTableDef summary()
{
    // The page is built again only to read the stored column of each cell number.
    const ReportTable t = page();
    SummaryTableDef d;
    d.label = QStringLiteral("11");
    d.dataTable = QStringLiteral("tabl11");
    d.sheet = QStringLiteral("табл11");
    // One plain sum per cell, in cell order, so aggregate i belongs to cell i + 1.
    for (int n = 1; n <= kRows * kColumns; ++n)
        d.aggregates << aggregates::sumOf(t.column(n));
    const QString improvers = QString::fromUtf8(kFromImprovers);
    // Eight labels, one per block row; the improver rows carry the full "в том числе от быков
    // улучшателей" text rather than the page's two-line caption.
    d.rowLabels = {QStringLiteral("Всего"), improvers, QStringLiteral("Телок"),  improvers,
                   QStringLiteral("Бычков"), improvers, QStringLiteral("Коров"), improvers};
    // Four values per block row, so the 32 sums fill eight rows from column 4, labels in column 3.
    d.rowWidth = kColumns;
    d.startRow = 12;
    d.labelCol = 3;
    d.firstValueCol = 4;
    d.pageLength = 63;
    // The nine header rows and seven columns are the block summaryLayout draws and a page break
    // repeats.
    d.headerRows = 9;
    d.headerCols = 7;
    d.breakAdvance = 7;
    d.yearCell = {3, 5};
    d.regionCell = {10, 2};
    d.pageCell = {2, 7};
    d.farmLevel = false;
    return d;
}

using summarylayout::look;
using summarylayout::sheetTitle;

// Table 11: the header block (rows 1 to 9, columns 1 to 7) that a page break
// repeats, the region line in row 10, labels in column 3 and the values in
// columns 4 to 7.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = false;
    s.rowsPerPage = def.pageLength;
    // Column 3 is widest because it holds the long improver labels.
    s.columnWidths = {{1, 2}, {2, 26}, {3, 34}, {4, 14}, {5, 12}, {6, 12}, {7, 12}};
    const CellLook head = look(8, false, Align::Center, true);

    sheetTitle(s, def, QStringLiteral("Таблица 11"), QStringLiteral("ХАРАКТЕРИСТИКА РЕАЛИЗОВАННЫХ ПЛЕМЕННЫХ ЖИВОТНЫХ В"), QStringLiteral("Г."));

    // Header rows 5 to 8, one row lower than the export sheet and shifted one column right, from B
    // instead of A.
    s.merge(QStringLiteral("B5:C8"), QStringLiteral("Группы животных"), head);
    s.merge(QStringLiteral("D5:D8"), QStringLiteral("Всего продано животных за отчетный период, гол."), head);
    s.merge(QStringLiteral("E5:G5"), QStringLiteral("Из них"), head);
    s.merge(QStringLiteral("E6:E8"), QStringLiteral("элита-рекорд"), head);
    s.merge(QStringLiteral("F6:F8"), QStringLiteral("элита"), head);
    s.merge(QStringLiteral("G6:G8"), QStringLiteral("1 класс"), head);
    s.rowHeights.append({8, 24});
    s.merge(QStringLiteral("B9:C9"), QStringLiteral("А"), head);
    // Numbers 1 to 4 in D9 to G9, columns 4 to 7, matching firstValueCol 4.
    for (int j = 1; j <= kColumns; ++j)
        s.put(cellName(9, j + 3), QString::number(j), head);
    // Formats the region cell (row 10, column 2) with an empty text and a bold left-aligned look.
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}

} // namespace

// Assembles table 11: head, the layouts and summary are handed over as functions to call later,
// while the rule set is built once here.
ReportTable defineTable11()
{
    ReportTable t = page();
    t.head = head;
    t.rules = rules();
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
