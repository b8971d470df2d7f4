// Report table 6: udder form and milking speed of first-lactation cows. One
// row of ten cells: cows recorded, those with a cup-shaped or rounded udder,
// their average daily yield and milking speed, and six milking-speed classes.
// The columns are written without a leading zero: T61 … T610.
#include "report/reportkit.h"
#include "summary/aggregates.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    // Builds the page as the table for label "6", on page 8 ("TabSheet8"), with its on-screen
    // title; after a save the form moves to the next page.
    ReportTable t = makeTable(
        {8, QStringLiteral("6"), QStringLiteral("Таблица 6"), QStringLiteral("TabSheet8"),
         QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ 1 ЛАКТАЦИИ ПО ФОРМЕ ВЫМЕНИ И СКОРОСТИ "
                        "МОЛОКООТДАЧИ В "),
         false, true, AfterSave::NextPage});
    t.ownEditButtonNames = true;
    // Columns are named without a leading zero (T61 … T610); the summary's "t61" and "t62" and the
    // column names it takes from page() follow this naming.
    t.shortColumnNumbers = true;
    // Arguments are cell, digit count, row and column: every cell sits in row 0, and cell n sits
    // in column n-1, which lines up with the ten cellLefts in head().
    addInteger(t, 1, 6, 0, 0);
    addInteger(t, 2, 6, 0, 1);
    addPlainDecimal(t, 3, 0, 2); // average daily yield, kg; loaded in its shortest form
    addDecimal(t, 4, 2, 0, 3);   // milking speed, kg per minute; loaded as "0.00"
    // Indexed by n - 5, so cell 5 takes digits[0] = 6 and cell 7 takes digits[2] = 5.
    const int digits[] = {6, 6, 5, 6, 5, 5}; // cells 5 … 10
    for (int n = 5; n <= 10; ++n)
        addInteger(t, n, digits[n - 5], 0, n - 1);
    return t;
}

// ---- Head -----------------------------------------------------------------

PageHead head()
{
    HeadImage columns{QStringLiteral("imgTopTbl6"), QRect(0, 72, 697, 105), {}, {}};
    columns.lines << hLine(2, 2, 695) << vLine(2, 2, 104) << vLine(695, 2, 104) << hLine(104, 2, 695)
                  << hLine(87, 2, 695) << vLine(70, 2, 104) << vLine(287, 2, 104) << hLine(35, 70, 695);
    // These dividers start at y = 35, so the two group captions above them stay unbroken.
    for (int x : {140, 210, 350, 420, 490, 560, 630})
        columns.lines << vLine(x, 35, 104);
    columns.texts = {
        {{7, 10}, QStringLiteral("Количество")},
        {{7, 30}, QStringLiteral("  учтенных")},
        {{7, 50}, QStringLiteral("   коров")},
        {{7, 70}, QStringLiteral("     гол.")},
        {{93, 5}, QStringLiteral("Из гр.1 - с чашеобразной")},
        {{93, 20}, QStringLiteral("и округлой формой вымени")},
        {{350, 5}, QStringLiteral("Из гр.2 - со скоростью молокоотдачи, кг\\мин., гол. ")},
        {{83, 40}, QStringLiteral("голов")},
        {{142, 40}, QStringLiteral("среднесу-")},
        {{142, 55}, QStringLiteral("точный удой,")},
        {{142, 70}, QStringLiteral("       кг")},
        {{212, 40}, QStringLiteral("средняя ско-")},
        {{212, 55}, QStringLiteral("рость молоко-")},
        {{212, 70}, QStringLiteral("отдачи,кг\\мин")},
        {{305, 40}, QStringLiteral("до")},
        {{305, 55}, QStringLiteral("0,99")},
        {{370, 40}, QStringLiteral("1,0-")},
        {{370, 55}, QStringLiteral("1,39")},
        {{440, 40}, QStringLiteral("1,4-")},
        {{440, 55}, QStringLiteral("1,69")},
        {{520, 40}, QStringLiteral("1,7-")},
        {{520, 55}, QStringLiteral("1,99")},
        {{600, 40}, QStringLiteral("2,0-")},
        {{600, 55}, QStringLiteral("2,29")},
        {{650, 40}, QStringLiteral("2,3 и")},
        {{650, 55}, QStringLiteral("более")},
    };
    for (int i = 0; i < 10; ++i)
        columns.texts << HeadText{{30 + 70 * i, 90}, QString::number(i + 1)};

    PageHead head;
    head.images = {columns};
    // Each left edge sits just inside its drawn column. The single top of 188 places the row of
    // cells below the image, which ends at 72 + 105 = 177.
    head.cellLefts = {8, 78, 148, 218, 288, 359, 437, 499, 569, 640};
    head.cellTops = {188};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

// The check reads neither the daily yield (cell 3) nor the milking speed
// (cell 4); their ranges are checked as the cells are left.
RuleSet rules()
{
    RuleSet set;
    // Rule 2 ties the cup-shaped head to the six speed classes: for example, 40 in cell 2 needs
    // cells 5 … 10 to add up to exactly 40. The last number in each rule is the cell the rule is
    // reported on.
    set.rules = {
        {1, {1}, Compare::NotLess, {2},
         QStringLiteral("Общее количество не может быть меньше значения второй ячейки ."), 1},
        {2, {2}, Compare::Equal, cellRange(5, 10), QStringLiteral("Должно быть равно сумме 5,6,7,8,9,10 ячеек."), 2},
    };
    return set;
}

// ---- Leave checks -------------------------------------------------------------

// Daily yield 5,0 … 100,0 kg (read as typed) and milking speed 0,5 … 6,0 kg
// per minute, both bounds inclusive.
LeaveFinding leave(const ReportTable &table, int cell, const CellTexts &cells)
{
    const CellValues values(table, cells);
    LeaveFinding finding;
    // Cell 3 is parsed straight from its text, so "12,5" is checked as 12,5. Cell 4 goes through
    // values.decimal(4) and is read under its two-place decimal setting.
    if (cell == 3) {
        if (!holds(FixedPoint::parse(values.text(3)), Compare::Between, FixedPoint::parse(QStringLiteral("5,0")),
                   FixedPoint::parse(QStringLiteral("100,0"))))
            finding.message =
                QStringLiteral("Неправильный среднесуточный удой. Должно быть от 5,0 до 100,0.");
    } else if (cell == 4) {
        if (!holds(values.decimal(4), Compare::Between, FixedPoint::parse(QStringLiteral("0,5")),
                   FixedPoint::parse(QStringLiteral("6,0"))))
            finding.message =
                QStringLiteral("Неправильная средняя скорость молокоотдачи. Должно быть от 0,5 до 6,0.");
    }
    // An empty message means the value was accepted. No changes are ever set here.
    return finding;
}

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("6"), QStringLiteral("sbExcel6"), {3, 5},
                                  QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ 1 ЛАКТАЦИИ ПО ФОРМЕ ВЫМЕНИ И СКОРОСТИ МОЛОКООТДАЧИ В"));
    // Maps the ten cells onto row 11 from column 2, which exportLayout styles as B11:K11.
    s.cells = exportGrid(10, {11}, 2);
    return s;
}

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    // Column A is a narrow margin, and B … K get one width for the ten values.
    s.columnWidths = {{1, 2}};
    for (int c = 2; c <= 11; ++c)
        s.columnWidths.append({c, 11});
    titleLine(s, table, 30);
    // The header spans rows 5 to 9. Cell 1 takes all of column B, cells 2 to 4 sit under C5:E5,
    // and the speed classes sit under F5:K5.
    s.merge(QStringLiteral("B5:B9"), QStringLiteral("Количество учтенных коров, гол."), headLook());
    s.merge(QStringLiteral("C5:E5"), QStringLiteral("Из гр.1 - с чашеобразной и округлой формой вымени"), headLook());
    s.merge(QStringLiteral("C6:C9"), QStringLiteral("голов"), headLook());
    s.merge(QStringLiteral("D6:D9"), QStringLiteral("среднесуточный удой, кг"), headLook());
    s.merge(QStringLiteral("E6:E9"), QStringLiteral("средняя скорость молокоотдачи, кг\\мин"), headLook());
    s.merge(QStringLiteral("F5:K5"), QStringLiteral("Из гр.2 - со скоростью молокоотдачи, кг\\мин., гол."),
            headLook());
    const char *const speeds[] = {"до 0,99", "1,0-1,39", "1,4-1,69", "1,7-1,99", "2,0-2,29", "2,3 и более"};
    // range(6, 6 + i, 9, 6 + i) gives F6:F9 for i = 0, through K6:K9 for i = 5.
    for (int i = 0; i < 6; ++i)
        s.merge(range(6, 6 + i, 9, 6 + i), QString::fromUtf8(speeds[i]), headLook());
    s.rowHeights.append({5, 30});
    // Column numbers go in row 10, B … K, directly above the value row.
    for (int j = 1; j <= 10; ++j)
        s.put(ref(10, j + 1), QString::number(j), headLook());
    // The whole value row is styled first. D11 and E11 then override it with the one- and
    // two-decimal formats for the daily yield and the milking speed.
    s.put(QStringLiteral("B11:K11"), QString(), valueLook());
    s.put(QStringLiteral("D11"), QString(), valueLook(QStringLiteral("0.0")));
    s.put(QStringLiteral("E11"), QString(), valueLook(QStringLiteral("0.00")));
    return s;
}

// ---- Summary ----------------------------------------------------------------

// Sums, and the daily yield and milking speed as means weighted by the
// cup-shaped cows (T62); 0 when they add up to 0.
QVariantList finish(const QVariantList &sums)
{
    using namespace aggregates;
    // The weight is the summed T62. Items 2 and 3 arrive as the weighted, scaled sums of T63 and
    // T64, and average() divides them back to 1 and 2 decimals.
    const qint64 weight = whole(sums.at(1));
    QVariantList values{sums.at(0), sums.at(1), average(whole(sums.at(2)), weight, 1, true),
                        average(whole(sums.at(3)), weight, 2, true)};
    // Items 4 onwards are the six class sums, passed on unchanged, so the row keeps ten values to
    // match rowWidth.
    for (int i = 4; i < sums.size(); ++i)
        values.append(sums.at(i));
    return values;
}

SummaryTableDef summary()
{
    using namespace aggregates;
    // page() is built only so that sumsOf can take the column names of cells 5 … 10 from it.
    const ReportTable t = page();
    SummaryTableDef s;
    s.label = QStringLiteral("6");
    s.dataTable = QStringLiteral("tabl6");
    s.sheet = QStringLiteral("табл6");
    // Ten aggregates in cell order: two sums, two weighted sums and six class sums. finish reads
    // them by this position.
    s.aggregates = QStringList{sumOf(QStringLiteral("t61")), sumOf(QStringLiteral("t62")),
                               weightedScaledSumOf(QStringLiteral("t62"), QStringLiteral("t63")),
                               weightedScaledSumOf(QStringLiteral("t62"), QStringLiteral("t64"))}
                   + sumsOf(t, 5, 10);
    s.finish = finish;
    s.rowWidth = 10;
    // The daily yield shows one decimal and the milking speed two, as rounded.
    s.valueFormats = {QString(), QString(), QStringLiteral("0.0"), QStringLiteral("0.00")};
    // The total's label is written at B15 by summaryLayout, which is also the last row that
    // headerRows (11) and headerCols (12) leave outside the repeated block.
    s.startRow = 14;
    s.labelCol = 2;
    s.firstValueCol = 3;
    s.pageLength = 66;
    s.breakMargin = 2; // a one-row block breaks with 3 rows or fewer left
    s.headingOnValueRow = true;
    s.headerRows = 11;
    s.headerCols = 12;
    s.breakAdvance = 10;
    // The year is printed at G4. summaryLayout places the two-line title's first line one row
    // above it, in row 3.
    s.yearCell = {4, 7};
    // B13 is the region line, which summaryLayout styles as bold and left-aligned.
    s.regionCell = {13, 2};
    s.pageCell = {2, 12};
    s.farmLevel = true;
    return s;
}

using summarylayout::look;
using summarylayout::sheetTitle;

// The header block (rows 1 to 11, columns 1 to 12) that a page break
// repeats, the region line in row 13 and the total's label in row 15.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = false;
    // Rows per page equal pageLength, so the printed pages fall where the summary breaks them.
    s.rowsPerPage = def.pageLength;
    // Column B is widened to 34 for the group labels. The ten value columns C … L follow, matching
    // firstValueCol 3.
    s.columnWidths = {{1, 2}, {2, 34}};
    for (int c = 3; c <= 12; ++c)
        s.columnWidths.append({c, 9});
    const CellLook head = look(8, false, Align::Center, true);
    sheetTitle(s, def, QStringLiteral("Таблица 6"), QStringLiteral("И СКОРОСТИ МОЛОКООТДАЧИ В"), QStringLiteral("Г."));
    // Merges row 3 from B to L, the row above the year cell.
    s.merge(range(def.yearCell.row - 1, 2, def.yearCell.row - 1, 12),
            QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ 1 ЛАКТАЦИИ ПО ФОРМЕ ВЫМЕНИ"), look(11, true, Align::Center));

    // The summary grid is the export grid shifted one column right and one row down: column B is
    // kept for the group labels, and the values run from C to L.
    s.merge(QStringLiteral("B6:B10"), QString(), head);
    s.merge(QStringLiteral("C6:C10"), QStringLiteral("Количество учтенных коров, гол."), head);
    s.merge(QStringLiteral("D6:F6"), QStringLiteral("Из гр.1 - с чашеобразной и округлой формой вымени"), head);
    s.merge(QStringLiteral("D7:D10"), QStringLiteral("голов"), head);
    s.merge(QStringLiteral("E7:E10"), QStringLiteral("среднесуточный удой, кг"), head);
    s.merge(QStringLiteral("F7:F10"), QStringLiteral("средняя скорость молокоотдачи, кг\\мин"), head);
    s.merge(QStringLiteral("G6:L6"), QStringLiteral("Из гр.2 - со скоростью молокоотдачи, кг\\мин., гол."), head);
    const char *const speeds[] = {"до 0,99", "1,0-1,39", "1,4-1,69", "1,7-1,99", "2,0-2,29", "2,3 и более"};
    for (int i = 0; i < 6; ++i)
        s.merge(range(7, 7 + i, 10, 7 + i), QString::fromUtf8(speeds[i]), head);
    s.rowHeights.append({6, 24});
    // Row 11 numbers the columns: "А" for the labels, then 1 … 10 in C … L.
    s.put(QStringLiteral("B11"), QStringLiteral("А"), head);
    for (int j = 1; j <= 10; ++j)
        s.put(cellName(11, j + 2), QString::number(j), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    s.put(QStringLiteral("B15"), QStringLiteral("ВСЕГО"), look(8, true, Align::Left));
    return s;
}

} // namespace

// head, leave, exportSheet and the summary parts are stored as functions and called later, while
// rules() is evaluated once here. Table 6 sets no links.
ReportTable defineTable6()
{
    ReportTable t = page();
    t.head = head;
    t.rules = rules();
    t.leave = leave;
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
