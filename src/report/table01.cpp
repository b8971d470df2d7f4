// Report table 1: breed and class composition of the cattle. Eight rows
// (stock groups) of ten cells; cell n stands in row (n - 1) / 10 + 1 and
// column (n - 1) % 10 + 1.
#include "report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

// The all-cattle total row comes first, then seven stock groups; the page's "В том числе" caption
// has no cells of its own.
constexpr int kRows = 8;
constexpr int kColumns = 10;

// For example, cell(4, 1) = 10 × 3 + 1 = 31, the cows' total that the links compare with tables 2,
// 7 and 14.
int cell(int row, int column) { return kColumns * (row - 1) + column; }

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    ReportTable t = makeTable({1, QStringLiteral("1"), QStringLiteral("Таблица 1"),
                               QStringLiteral("TabSheet1"),
                               QStringLiteral("ПОРОДНЫЙ   И   КЛАССНЫЙ   СОСТАВ   КРС   В   "),
                               true, true, AfterSave::LinksThenReload});
    // Each of the 80 cells takes up to six digits; the last two arguments are the zero-based row
    // and column, so cell 31 sits at row 3, column 0.
    for (int n = 1; n <= 80; ++n)
        addInteger(t, n, 6, (n - 1) / 10, (n - 1) % 10);
    return t;
}

// ---- Head -----------------------------------------------------------------

// Table 1: column head above the grid, row captions on its left.
PageHead head()
{
    // The column head sits at page y 48; its full-width rules at y 2, 70 and 87 frame the heads
    // and the number row, and the shorter ones split the groups and subcolumns.
    HeadImage columns{QStringLiteral("Image1"), QRect(0, 48, 873, 89), {}, {}};
    for (int y : {2, 70, 87})
        columns.lines << hLine(y, 2, 871);
    columns.lines << hLine(22, 250, 608) << hLine(44, 250, 871);
    for (int x : {2, 170, 250, 608, 745, 871})
        columns.lines << vLine(x, 2, 87);
    // This vertical starts at y 22, below "В том числе распределение", to part the breed-level
    // group from the class group; the next five start at y 44, under the group captions.
    columns.lines << vLine(393, 22, 87);
    for (int x : {322, 465, 537, 670, 797})
        columns.lines << vLine(x, 44, 87);
    columns.texts = {
        {{15, 15}, QStringLiteral("Группы животных")},
        {{172, 5}, QStringLiteral("Всего пробо-")},
        {{172, 17}, QStringLiteral("нитировано,")},
        {{185, 29}, QStringLiteral("гол.")},
        {{320, 5}, QStringLiteral("В том числе распределение ")},
        {{270, 30}, QStringLiteral("по породности,гол.")},
        {{450, 30}, QStringLiteral("по классам,гол.")},
        {{255, 45}, QStringLiteral("ч/п и 4")},
        {{255, 57}, QStringLiteral("поколения")},
        {{330, 45}, QStringLiteral("3 поко-")},
        {{330, 57}, QStringLiteral("ления")},
        {{400, 45}, QStringLiteral("Элита-")},
        {{400, 57}, QStringLiteral("рекорд")},
        {{470, 45}, QStringLiteral("Элита")},
        {{542, 45}, QStringLiteral("1 класс")},
        {{615, 45}, QStringLiteral("Всего")},
        {{675, 45}, QStringLiteral("в т.ч. за отчет")},
        {{675, 57}, QStringLiteral("ный период")},
        {{629, 5}, QStringLiteral("Исследовано")},
        {{615, 17}, QStringLiteral("иммуногенетически,")},
        {{647, 30}, QStringLiteral("гол.")},
        {{760, 5}, QStringLiteral("Записано")},
        {{760, 17}, QStringLiteral("в ГКПЖ,")},
        {{769, 30}, QStringLiteral("гол.")},
        {{750, 45}, QStringLiteral("Всего")},
        {{800, 45}, QStringLiteral("в т.ч. за отчет")},
        {{800, 57}, QStringLiteral("ный период")},
        {{75, 72}, QStringLiteral("А")},
    };
    // The x of the column numbers 1 to 10 in the number row, level with the caption column's "А".
    const int numberLefts[] = {195, 280, 345, 417, 487, 560, 630, 700, 770, 830};
    for (int i = 0; i < 10; ++i)
        columns.texts << HeadText{{numberLefts[i], 72}, QString::number(i + 1)};

    // The row captions start at page y 136, just below the column head's bottom rule (48 + 87 =
    // 135), so this image has side and bottom borders but no top one; the eight stock rows are 30
    // apart from y 47.
    HeadImage rows{QStringLiteral("Image2"), QRect(0, 136, 171, 257), {}, {}};
    rows.lines << vLine(2, 0, 255) << vLine(170, 0, 255) << hLine(255, 2, 170);
    rows.texts = {
        {{15, 5}, QStringLiteral("Всего КРС")},
        {{7, 25}, QStringLiteral("В том числе")},
        {{7, 47}, QStringLiteral("Быки-производители")},
        {{7, 77}, QStringLiteral("Ремонтные бычки 10-12 мес.")},
        {{7, 107}, QStringLiteral("Коровы")},
        {{7, 137}, QStringLiteral("Нетели")},
        {{7, 167}, QStringLiteral("Телки 10-12 мес.")},
        {{7, 197}, QStringLiteral("Телки 12-18 мес.")},
        {{7, 227}, QStringLiteral("Телки старше 18 мес.")},
    };

    PageHead head;
    head.images = {columns, rows};
    head.cellLefts = {184, 264, 336, 408, 480, 552, 616, 688, 752, 816};
    // Eight row tops, 140 to 364 in steps of 32: (364 − 140) / 32 + 1 = 8, one per grid row.
    for (int top = 140; top <= 364; top += 32)
        head.cellTops << top;
    return head;
}

// ---- In-table rules ---------------------------------------------------------

const QString kBelowSum23 = QStringLiteral("Не может быть меньше суммы 2-й и 3-й ячеек.");
const QString kBelowSum456 = QStringLiteral("Не может быть меньше суммы 4-й,5-й и 6-й ячеек.");

// "Не может быть меньше 7-й ячейки." … "Не может быть меньше 10-й ячейки."
QString belowCell(int column) { return QStringLiteral("Не может быть меньше %1-й ячейки.").arg(column); }

// The six rules of a row's first cell against its other columns, numbered
// from `number` on; `step` joins the rules of columns 7 and 8 (total row).
QList<Rule> rowRules(int row, int &number, int joinedStep = 0)
{
    // f is the row's column-1 total, and f + 1 … f + 9 are columns 2 to 10; row 2 (f = 11) checks
    // 11 ≥ 12 + 13, 11 ≥ 14 + 15 + 16, then 11 against each of 17 … 20.
    const int f = cell(row, 1);
    QList<Rule> rules{
        {number++, {f}, Compare::NotLess, {f + 1, f + 2}, kBelowSum23, f},
        {number++, {f}, Compare::NotLess, {f + 3, f + 4, f + 5}, kBelowSum456, f},
    };
    for (int column = 7; column <= kColumns; ++column) {
        Rule r{number++, {f}, Compare::NotLess, {f + column - 1}, belowCell(column), f};
        // Only the total row passes a nonzero step; every other row keeps the default 0.
        if (column == 7 || column == 8)
            r.step = joinedStep;
        rules.append(r);
    }
    return rules;
}

RuleSet rules()
{
    RuleSet set;
    // number is advanced by every rule appended, so moving any block below renumbers all the rules
    // after it.
    int number = 1;
    // Rules 1 to 6: the total row; columns 7 and 8 are one step, both
    // messages show.
    set.rules = rowRules(1, number, 1);
    // Rules 7 and 8: reporting-period parts of the total row.
    set.rules.append({number++, {7}, Compare::NotLess, {8}, belowCell(8), 7});
    // Cell 9, recorded in ГКПЖ in total, must be at least its reporting-period part in cell 10,
    // just as cell 7 must be at least cell 8.
    set.rules.append({number++, {9}, Compare::NotLess, {10}, belowCell(10), 9});
    // Rules 9 to 22: the same parts in rows 2 to 8.
    for (int row = 2; row <= kRows; ++row) {
        const int f = cell(row, 1);
        // f + 6 and f + 7 are columns 7 and 8, so for row 4 (f = 31) the rule is 37 ≥ 38.
        set.rules.append({number++, {f + 6}, Compare::NotLess, {f + 7}, belowCell(8), f + 6});
        set.rules.append({number++, {f + 8}, Compare::NotLess, {f + 9}, belowCell(10), f + 8});
    }
    // Rules 23 to 32: column totals against rows 2 to 8; column 1 must match
    // exactly.
    static const char *const ordinals[kColumns] = {"первой", "второй", "третьей", "четвертой", "пятой",
                                                    "шестой", "седьмой", "восьмой", "девятой", "десятой"};
    // cellRange steps by kColumns, so column 1 sums cells 11, 21, … 71; the total row must equal
    // that sum in column 1 and need only be at least it in the others.
    for (int column = 1; column <= kColumns; ++column)
        set.rules.append({number++, {column}, column == 1 ? Compare::Equal : Compare::NotLess,
                          cellRange(cell(2, column), cell(kRows, column), kColumns),
                          QStringLiteral("Сумма по %1 колонке неверна.").arg(QString::fromUtf8(ordinals[column - 1])),
                          column});
    // Rules 33 to 74: each of rows 2 to 8 against its columns.
    for (int row = 2; row <= kRows; ++row)
        set.rules += rowRules(row, number);
    return set;
}

// ---- Links ------------------------------------------------------------------

Figure t1(int n) { return {QStringLiteral("1"), n}; }

// Each link compares a figure of table 1 with a cell of another table; FigureSum adds its first
// list and subtracts the second, as the fourth message's 1-11-21-31 shows.
QList<Link> links()
{
    // Table 15's cell 64 is its row 8, column 1, since 9 × (8 − 1) + 1 = 64: the total of all
    // sires.
    return {
        {QStringLiteral("1"), t1(31), Compare::Equal, Figure{QStringLiteral("2"), 1},
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению "
                        "ячейки(1) Количество коров из Табл.2.")},
        {QStringLiteral("2"), t1(31), Compare::Equal, Figure{QStringLiteral("7"), 1},
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению "
                        "ячейки(1) Коровы\\Всего в стаде из Табл.7.")},
        {QStringLiteral("3"), t1(31), Compare::Equal, Figure{QStringLiteral("14"), 4},
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению "
                        "ячейки(4) Коровы\\Всех возрастов из Табл.14.")},
        {QStringLiteral("4"), FigureSum({t1(1)}, {t1(11), t1(21), t1(31)}), Compare::Equal,
         Figure{QStringLiteral("14"), 6},
         QStringLiteral("Разность значений ячеек(1-11-21-31) из Табл.1 не равно Значению ячейки(6) "
                        "Телки\\Всех возрастов из Табл.14.")},
        {QStringLiteral("5"), t1(11), Compare::Equal, Figure{QStringLiteral("15"), 64},
         QStringLiteral("Значение ячейки(11) Быки-производители\\Всего пробонитировано из Табл.1 не равно "
                        "Значению ячейки(64) Итого быков\\Всего в группе из Табл.15.")},
    };
}

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet()
{
    // The year goes in row 2, column 10 and the title ends in "ГОДУ"; the sheet is "Табл1" and its
    // data table "tabl1".
    ExportSheet s = exportSheetOf(QStringLiteral("1"), QStringLiteral("sbToExcel1"), {2, 10},
                                  QStringLiteral("ПОРОДНЫЙ И КЛАССНЫЙ СОСТАВ КРС В"), QStringLiteral("ГОДУ"));
    s.splitHeader = true;
    // The grid rows skip 13, the "В том числе" line, so cells 1 to 10 fill row 12 and cells 11 to
    // 80 fill rows 14 to 20, in columns D to M.
    s.cells = exportGrid(10, {12, 14, 15, 16, 17, 18, 19, 20}, 4);
    return s;
}

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 12}, {2, 12}, {3, 12}};
    for (int c = 4; c <= 13; ++c)
        s.columnWidths.append({c, 10});
    titleLine(s, table, 18);

    // The header spans rows 4 to 10, with columns A to C for the captions and D to M for the ten
    // value columns that the grid fills.
    s.merge(QStringLiteral("A4:C10"), QStringLiteral("Группы животных"), headLook(10));
    s.merge(QStringLiteral("D4:D10"), QStringLiteral("Всего пробонитировано, гол."), headLook());
    s.merge(QStringLiteral("E4:F4"), QStringLiteral("по породности, гол."), headLook());
    s.merge(QStringLiteral("E5:E10"), QStringLiteral("ч/п и 4 поколения"), headLook());
    s.merge(QStringLiteral("F5:F10"), QStringLiteral("3 поколения"), headLook());
    s.merge(QStringLiteral("G4:I4"), QStringLiteral("по классам, гол."), headLook());
    s.merge(QStringLiteral("G5:G10"), QStringLiteral("Элита-рекорд"), headLook());
    s.merge(QStringLiteral("H5:H10"), QStringLiteral("Элита"), headLook());
    s.merge(QStringLiteral("I5:I10"), QStringLiteral("1 класс"), headLook());
    s.merge(QStringLiteral("J4:K4"), QStringLiteral("Исследовано иммуногенетически, гол."), headLook());
    s.merge(QStringLiteral("L4:M4"), QStringLiteral("Записано в ГКПЖ, гол."), headLook());
    // Columns J–K and L–M each split into a total and its reporting-period part, matching cells 7
    // to 10 of each row.
    for (int c : {10, 12}) {
        s.merge(range(5, c, 10, c), QStringLiteral("Всего"), headLook());
        s.merge(range(5, c + 1, 10, c + 1), QStringLiteral("в т.ч. за отчетный период"), headLook());
    }
    s.rowHeights.append({4, 36});
    // Row 11 is the number row; its caption cell stays blank here, while the page shows "А".
    s.merge(QStringLiteral("A11:C11"), QString(), headLook());
    for (int j = 1; j <= 10; ++j)
        s.put(ref(11, j + 3), QString::number(j), headLook());

    // The captions of rows 12 to 20 line up with exportGrid's rows, and row 13 holds the text-only
    // "В том числе".
    lines(s,
          {{12, QStringLiteral("Всего КРС")},
           {13, QStringLiteral("В том числе")},
           {14, QStringLiteral("Быки-производители")},
           {15, QStringLiteral("Ремонтные бычки 10-12 мес.")},
           {16, QStringLiteral("Коровы")},
           {17, QStringLiteral("Нетели")},
           {18, QStringLiteral("Телки 10-12 мес.")},
           {19, QStringLiteral("Телки 12-18 мес.")},
           {20, QStringLiteral("Телки старше 18 мес.")}},
          3, 4, 13);
    return s;
}

// ---- Summary ----------------------------------------------------------------

SummaryTableDef summary()
{
    SummaryTableDef t;
    t.label = QStringLiteral("1");
    t.dataTable = QStringLiteral("tabl1");
    t.sheet = QStringLiteral("табл1");
    // One sum per page cell, 80 in cell order, which fits the eight labels × rowWidth 10.
    t.aggregates = sumsOf(page(), 1, 80);
    // Eight labels, one per grid row; "В том числе" has no row here.
    t.rowLabels = {QStringLiteral("Всего КРС"),
                   QStringLiteral("Быки-производители"),
                   QStringLiteral("Ремонт. бычки 10-12 мес."),
                   QStringLiteral("Коровы"),
                   QStringLiteral("Нетели"),
                   QStringLiteral("Телки 10-12 мес."),
                   QStringLiteral("Телки 12-18 мес."),
                   QStringLiteral("Телки старше 18 мес.")};
    t.rowWidth = 10;
    t.startRow = 15;
    t.labelCol = 3;
    // Values start in column 5; summaryLayout gives column 4 a width of 1, so it stays an empty
    // gap beside the labels in column 3.
    t.firstValueCol = 5;
    t.pageLength = 66;
    t.headerRows = 12;
    t.headerCols = 14;
    t.breakAdvance = 10;
    t.yearCell = {4, 8};
    t.regionCell = {13, 2};
    t.pageCell = {2, 14};
    // The farm level is on here, unlike in the sires summaries of tables 15 and 15a.
    t.farmLevel = true;
    return t;
}

using summarylayout::look;
using summarylayout::sheetTitle;

// Table 1: the header block (rows 1 to 12, columns 1 to 14) that a page break
// repeats, the region line in row 13 and the value columns 5 to 14.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    // Portrait and fitted to the width, so that the writer's pages of
    // pageLength rows are the printed pages.
    s.landscape = false;
    s.rowsPerPage = def.pageLength;
    // Columns 2 and 3 hold the merged captions, column 4 is the one-wide gap, and columns 5 to 14
    // take the ten values.
    s.columnWidths = {{1, 2}, {2, 30}, {3, 24}, {4, 1}};
    for (int c = 5; c <= 14; ++c)
        s.columnWidths.append({c, 9});
    const CellLook head = look(8, false, Align::Center, true);

    // The title is table 1's page title from the catalog, trimmed only at its ends, so its widened
    // inner spacing stays.
    sheetTitle(s, def, QStringLiteral("Таблица 1"), reportTable(1).title.trimmed(), QStringLiteral("ГОДУ"));

    s.merge(QStringLiteral("B6:C11"), QStringLiteral("Группы животных"), head);
    s.merge(QStringLiteral("E6:E11"), QStringLiteral("Всего пробонитировано, гол."), head);
    s.merge(QStringLiteral("F6:G6"), QStringLiteral("по породности, гол."), head);
    s.merge(QStringLiteral("F7:F11"), QStringLiteral("ч/п и 4 поколения"), head);
    s.merge(QStringLiteral("G7:G11"), QStringLiteral("3 поколения"), head);
    s.merge(QStringLiteral("H6:J6"), QStringLiteral("по классам, гол."), head);
    s.merge(QStringLiteral("H7:H11"), QStringLiteral("Элита-рекорд"), head);
    s.merge(QStringLiteral("I7:I11"), QStringLiteral("Элита"), head);
    s.merge(QStringLiteral("J7:J11"), QStringLiteral("1 класс"), head);
    s.merge(QStringLiteral("K6:L6"), QStringLiteral("Исследовано иммуногенетически, гол."), head);
    s.merge(QStringLiteral("M6:N6"), QStringLiteral("Записано в ГКПЖ, гол."), head);
    for (int c : {11, 13}) {
        s.merge(range(7, c, 11, c), QStringLiteral("Всего"), head);
        s.merge(range(7, c + 1, 11, c + 1), QStringLiteral("в т.ч. за отчетный период"), head);
    }
    s.rowHeights.append({6, 24});
    // The number row counts the caption column as 1, so the value columns E to N read 2 to 11,
    // unlike the page's "А" and 1 to 10.
    s.merge(QStringLiteral("B12:C12"), QStringLiteral("1"), head);
    for (int j = 1; j <= 10; ++j)
        s.put(cellName(12, j + 4), QString::number(j + 1), head);
    // The region cell, row 13 and column 2, is placed empty with its own look.
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}


} // namespace

ReportTable defineTable1()
{
    ReportTable t = page();
    // The head, export and summary builders are stored as functions, not called, so their content
    // is built only when they are called.
    t.head = head;
    t.refuseAllZero = true;
    t.rules = rules();
    t.links = links();
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
