// Report table 3: milk yield and live mass of cows. Four rows of seven cells
// (head, yield, fat %, fat kg, protein %, protein kg, live mass); the
// kilograms are worked out from the percentages and shown read-only.
#include "summary/aggregates.h"
#include "report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

// Each table row owns seven consecutive cell numbers, so row r starts at cell 7r+1: rows 0 to 3
// start at cells 1, 8, 15 and 22, and the table ends at cell 28.
constexpr int kRows = 4;
constexpr int kColumns = 7;

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    // The page is built row by row below; makeTable only carries the table's identity, title and
    // save behaviour.
    ReportTable t = makeTable(
        {3, QStringLiteral("3"), QStringLiteral("Таблица 3"), QStringLiteral("TabSheet3"),
         QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО МОЛОЧНОЙ ПРОДУКТИВНОСТИ И \n"
                        "ЖИВОЙ   МАССЕ ЗА 305 ДНЕЙ ПОСЛЕДНЕЙ ЗАКОНЧЕННОЙ ЛАКТАЦИИ  В  "),
         true, true, AfterSave::LinksThenReload});
    // Within a row the last argument of each add call is the position 0 to 6. For example, row 2
    // gets cells 15 to 21: head count 15, yield 16, fat % 17, fat kg 18, protein % 19, protein kg
    // 20, live mass 21.
    for (int row = 0; row < kRows; ++row) {
        const int first = kColumns * row + 1;
        addInteger(t, first, 5, row, 0);
        // Yield and live mass opt out of closesUp because leave() checks them against their own
        // ranges instead.
        addInteger(t, first + 1, 5, row, 1).closesUp = false; // checked when left
        addDecimal(t, first + 2, 2, row, 2);
        // The kilogram cells are read-only because leave() writes them whenever a percentage
        // beside them is accepted.
        addReadOnlyDecimal(t, first + 3, row, 3);
        addDecimal(t, first + 4, 2, row, 4);
        addReadOnlyDecimal(t, first + 5, row, 5);
        addInteger(t, first + 6, 3, row, 6).closesUp = false; // checked when left
    }
    return t;
}

// ---- Head -----------------------------------------------------------------

// Table 3: the column head above the grid, the row captions on its left.
PageHead head()
{
    // The column head is drawn in pixels: an outer frame, six inner verticals, a rule at y 77
    // above the column numbers, and short splits under the fat and protein headings for their %
    // and kg halves.
    HeadImage columns{QStringLiteral("Image5"), QRect(0, 112, 569, 105), {}, {}};
    columns.lines << hLine(2, 2, 567) << vLine(2, 2, 104) << hLine(104, 2, 567) << vLine(567, 2, 104);
    for (int x : {90, 175, 230, 290, 400, 510})
        columns.lines << vLine(x, 2, 104);
    columns.lines << hLine(77, 2, 567);
    columns.lines << hLine(40, 290, 400) << vLine(345, 40, 104);
    columns.lines << hLine(40, 400, 510) << vLine(455, 40, 104);
    columns.texts = {
        {{15, 10}, QStringLiteral("Группы")},
        {{15, 30}, QStringLiteral("животных")},
        {{95, 10}, QStringLiteral("Наимено-")},
        {{95, 30}, QStringLiteral(" вание")},
        {{180, 10}, QStringLiteral("Всего,")},
        {{180, 30}, QStringLiteral(" гол.")},
        {{235, 10}, QStringLiteral("  Удой,")},
        {{235, 30}, QStringLiteral("   кг")},
        {{310, 10}, QStringLiteral("Молочный жир")},
        {{318, 60}, QStringLiteral("%")},
        {{373, 60}, QStringLiteral("кг")},
        {{410, 10}, QStringLiteral("Молочный белок")},
        {{420, 60}, QStringLiteral("%")},
        {{475, 60}, QStringLiteral("кг")},
        {{518, 10}, QStringLiteral(" Живая")},
        {{518, 30}, QStringLiteral("масса,кг")},
        {{40, 87}, QStringLiteral("А")},
        {{120, 87}, QStringLiteral("Б")},
    };
    // These x positions put the column numbers 1 to 7 under their columns, matching the seven
    // entries of cellLefts below.
    const int numberLefts[] = {190, 250, 310, 367, 420, 480, 540};
    for (int i = 0; i < 7; ++i)
        columns.texts << HeadText{{numberLefts[i], 87}, QString::number(i + 1)};

    // The row captions sit in a second image directly under the column head; the first image ends
    // at 112 + 105 = 217 and this one starts at 218.
    HeadImage rows{QStringLiteral("Image6"), QRect(0, 218, 177, 143), {}, {}};
    rows.lines << vLine(2, 0, 140) << vLine(175, 0, 140) << hLine(140, 2, 175);
    rows.texts = {
        {{5, 5}, QStringLiteral("Всего по")},
        {{5, 25}, QStringLiteral("стаду")},
        {{95, 5}, QStringLiteral("Все поголовье")},
        {{95, 40}, QStringLiteral("1 лактация")},
        {{95, 70}, QStringLiteral("2 лактация")},
        {{95, 100}, QStringLiteral("3 лактация")},
        {{95, 115}, QStringLiteral("и старше")},
    };

    PageHead head;
    head.images = {columns, rows};
    // There is one left edge per column and one top per row, so cellLefts has 7 entries and
    // cellTops has 4, the same as kColumns and kRows.
    head.cellLefts = {184, 240, 291, 352, 408, 464, 520};
    head.cellTops = {224, 256, 288, 320};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

// The first cell of row r (0 … 3): its head count.
int countOf(int row) { return kColumns * row + 1; }

// Each row gets a before-entry that ties its head-count cell to its six other cells. Row 1, for
// example, ties cell 8 to cells 9 to 14.
RuleSet rules()
{
    RuleSet set;
    // A row without cows keeps nothing in its other six cells, also when the
    // rule then fails.
    for (int row = 0; row < kRows; ++row)
        set.before.append({countOf(row), cellRange(countOf(row) + 1, countOf(row) + 6)});
    // Rule 1 requires the herd total in cell 1 to equal cells 8 + 15 + 22, the head counts of the
    // three lactation rows.
    set.rules = {
        {1, {1}, Compare::Equal, {countOf(1), countOf(2), countOf(3)},
         QStringLiteral("Должно быть равно сумме первой колонки."), 1},
    };
    return set;
}

// ---- Links ------------------------------------------------------------------

Figure t3(int n) { return {QStringLiteral("3"), n}; }

// Link a matches this table's herd to table 2's cows less its cell 3, link b matches it to table
// 4's cell 229, and link c matches the first-lactation count (cell 8) to table 5's cell 229.
QList<Link> links()
{
    return {
        {QStringLiteral("a"), FigureSum({Figure{QStringLiteral("2"), 1}}, {Figure{QStringLiteral("2"), 3}}),
         Compare::Equal, t3(1),
         QStringLiteral("Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Разности значений "
                        "ячеек(1 и 3) из Табл.2.")},
        {QStringLiteral("b"), t3(1), Compare::Equal, Figure{QStringLiteral("4"), 229},
         QStringLiteral("Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Значению ячейки(229) "
                        "Всего коров\\Всего коров в группе из Табл.4.")},
        {QStringLiteral("c"), t3(8), Compare::Equal, Figure{QStringLiteral("5"), 229},
         QStringLiteral("Значение ячейки(8) 1 лактация\\Всего из Табл.3 не равно Значению ячейки(229) "
                        "Всего коров\\Всего коров в группе из Табл.5.")},
    };
}

// ---- Leave checks -----------------------------------------------------------

const QString kBadPercent = QStringLiteral("Неправильный % . Должно быть от 2,0 до 7,0.");

// The checks of the productivity cells when the operator leaves one: yield,
// fat and protein percentages and live mass lie in their ranges while the
// row has cows, and become 0 when it has none. A percentage that passes gives
// its kilograms, yield × percentage / 100 rounded half up to one place, in
// the cell beside it; one that fails leaves the kilograms as they were.
LeaveFinding leave(const ReportTable &table, int cell, const CellTexts &cells)
{
    // The row and column come from the cell number. For example, cell 12 gives row 11 / 7 = 1 and
    // column 11 % 7 + 1 = 5, the protein % of the first-lactation row.
    const int row = (cell - 1) / kColumns;
    const int column = (cell - 1) % kColumns + 1;
    const bool percent = column == 3 || column == 5;
    // Only yield (2), the percentages (3, 5) and live mass (7) are checked. The head count and the
    // read-only kilogram cells return an empty finding.
    if (column != 2 && !percent && column != 7)
        return {};
    const CellValues values(table, cells);
    LeaveFinding finding;
    // A row without cows wins over every range check. The left cell becomes "0", and a percentage
    // also clears its kilogram cell at cell + 1.
    if (values.integer(countOf(row)) == 0) {
        finding.changes.insert(values.name(cell), QStringLiteral("0"));
        if (percent)
            finding.changes.insert(values.name(cell + 1), QStringLiteral("0"));
        return finding;
    }
    // Yield must be 500 to 15000 and live mass 300 to 900. Outside these ranges only a message is
    // set; the typed value is left unchanged.
    if (column == 2 || column == 7) {
        const qint32 value = values.integer(cell);
        const bool yield = column == 2;
        const qint32 low = yield ? 500 : 300, high = yield ? 15000 : 900;
        if (value < low || value > high)
            finding.message = yield ? QStringLiteral("Неправильный удой. Должно быть от 500 до 15000.")
                                    : QStringLiteral("Неправильная живая масса. Должно быть от 300 до 900.");
        return finding;
    }
    // Percentages are read as fixed-point decimals, so comma input such as "3,8" is compared
    // against the bounds 2,0 and 7,0 without floating point.
    const FixedPoint share = values.decimal(cell);
    // A protein percentage of 0 is accepted, a fat percentage of 0 is not.
    const bool accepted = (column == 5 && share.isZero())
                          || holds(share, Compare::Between, FixedPoint::parse(QStringLiteral("2,0")),
                                   FixedPoint::parse(QStringLiteral("7,0")));
    // A rejected percentage returns before the kilogram cell is touched, so a stale kilogram value
    // can remain beside it.
    if (!accepted) {
        finding.message = kBadPercent;
        return finding;
    }
    // The yield is read from column 2 of the same row. For example, yield 6543 with fat 3,65 gives
    // 6543 × 3.65 / 100 = 238.8195, which is written as 238.8; an accepted protein 0 gives 0.
    const qint32 yield = values.integer(countOf(row) + 1);
    finding.changes.insert(values.name(cell + 1), RoundHalfUp(1, percentOf(yield, share)).toGeneralText());
    return finding;
}

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("3"), QStringLiteral("sbToExcel3"), {3, 8},
                                  QStringLiteral("ЖИВОЙ МАССЕ ЗА 305 ДНЕЙ ПОСЛЕДНЕЙ ЗАКОНЧЕННОЙ ЛАКТАЦИИ В"),
                                  QStringLiteral("ГОДУ"));
    // The grid rows go to sheet rows 8, 10, 11 and 12, the lines that exportLayout captions,
    // leaving row 9 without a caption.
    s.cells = exportGrid(7, {8, 10, 11, 12}, 4);
    return s;
}

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 12}, {2, 8}, {3, 8}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10}};
    s.merge(QStringLiteral("A2:J2"), QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО МОЛОЧНОЙ ПРОДУКТИВНОСТИ И"),
            titleLook(Align::Center));
    titleLine(s, table, 30);

    // The header spans rows 5 to 6, with fat and protein split into % and kg in row 6. Row 7 holds
    // the column numbers 1 to 7 in columns D to J.
    s.merge(QStringLiteral("A5:C6"), QStringLiteral("Лактация"), headLook(10));
    s.merge(QStringLiteral("D5:D6"), QStringLiteral("Всего, гол."), headLook());
    s.merge(QStringLiteral("E5:E6"), QStringLiteral("Удой, кг"), headLook());
    s.merge(QStringLiteral("F5:G5"), QStringLiteral("Молочный жир"), headLook());
    s.put(QStringLiteral("F6"), QStringLiteral("%"), headLook());
    s.put(QStringLiteral("G6"), QStringLiteral("кг"), headLook());
    s.merge(QStringLiteral("H5:I5"), QStringLiteral("Молочный белок"), headLook());
    s.put(QStringLiteral("H6"), QStringLiteral("%"), headLook());
    s.put(QStringLiteral("I6"), QStringLiteral("кг"), headLook());
    s.merge(QStringLiteral("J5:J6"), QStringLiteral("Живая масса, кг"), headLook());
    s.rowHeights.append({6, 18});
    s.merge(QStringLiteral("A7:C7"), QString(), headLook());
    for (int j = 1; j <= 7; ++j)
        s.put(ref(7, j + 3), QString::number(j), headLook());

    lines(s,
          {{8, QStringLiteral("Все поголовье")},
           {9, QString()},
           {10, QStringLiteral("1 лактация")},
           {11, QStringLiteral("2 лактация")},
           {12, QStringLiteral("3 лактация и старше")}},
          3, 4, 10);
    for (int row : {8, 9, 10, 11, 12}) {
        s.put(ref(row, 6), QString(), valueLook(QStringLiteral("0.00")));
        s.put(ref(row, 8), QString(), valueLook(QStringLiteral("0.00")));
        s.put(ref(row, 7), QString(), valueLook(QStringLiteral("General")));
        s.put(ref(row, 9), QString(), valueLook(QStringLiteral("General")));
    }
    return s;
}

// ---- Summary ----------------------------------------------------------------

// Per lactation row (base cell b): the head count, and the averages of
// yield, fat %, protein % and live mass weighted by b over the records whose
// value is above 0; the kilograms are Σ(b × yield × %) / (100 × the weight
// of their percentage), never the stored kilograms.
constexpr int kAggregatesPerRow = 11;

// For each row, aggregates are appended in blocks of kAggregatesPerRow in the index order noted
// beside them. finish depends on that order, so adding or moving an aggregate means changing both.
SummaryTableDef summary()
{
    using namespace aggregates;
    const ReportTable t = page();
    SummaryTableDef d;
    d.label = QStringLiteral("3");
    d.dataTable = QStringLiteral("tabl3");
    d.sheet = QStringLiteral("табл3");
    for (int row = 0; row < kRows; ++row) {
        const int b = countOf(row);
        const QString head = t.column(b), yield = t.column(b + 1), fat = t.column(b + 2),
                      protein = t.column(b + 4), mass = t.column(b + 6);
        // milk is the expression head*yield, so the aggregates at indices 5 and 8 sum head × yield
        // × percentage for the kilogram averages.
        const QString milk = head + u'*' + yield;
        d.aggregates << sumOf(head)                                                  // 0
                     << weightedSumOf(head, yield) << weightWherePositive(head, yield) // 1, 2
                     << weightedScaledSumOf(head, fat) << weightWherePositive(head, fat) // 3, 4
                     << weightedScaledSumOf(milk, fat)                                // 5
                     << weightedScaledSumOf(head, protein) << weightWherePositive(head, protein) // 6, 7
                     << weightedScaledSumOf(milk, protein)                            // 8
                     << weightedSumOf(head, mass) << weightWherePositive(head, mass); // 9, 10
    }
    d.finish = [](const QVariantList &a) {
        QVariantList values;
        for (int row = 0; row < kRows; ++row) {
            // at(i) reads aggregate i of the current row. For example, row 2's yield weight is
            // index 11 × 2 + 2 = 24.
            const auto at = [&](int i) { return whole(a.value(kAggregatesPerRow * row + i)); };
            // The head count goes on as the query gives it: an empty sum (every
            // record's count NULL) still makes its row one with data.
            values << a.value(kAggregatesPerRow * row) << average(at(1), at(2), 0)
                   << average(at(3), at(4), 2, true)
                   << average(at(5), 100 * at(4), 1, true)
                   << average(at(6), at(7), 2, true)
                   << average(at(8), 100 * at(7), 1, true)
                   << average(at(9), at(10), 0);
        }
        return values;
    };
    d.rowLabels = {QStringLiteral("Все поголовье"), QStringLiteral("1 лактация"), QStringLiteral("2 лактация"),
                   QStringLiteral("3 лакт. и старше")};
    // One summary line holds the seven values of a table row, and the four rows are labelled by
    // rowLabels in order.
    d.rowWidth = kColumns;
    d.valueFormats = {QString(), QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0.0"),
                      QStringLiteral("0.00"), QStringLiteral("0.0"), QStringLiteral("0")};
    // Values start in column 4 and run through column 10, the last header column, with labels in
    // column 3. This matches the column widths set by summaryLayout.
    d.startRow = 11;
    d.labelCol = 3;
    d.firstValueCol = 4;
    d.pageLength = 63;
    d.headerRows = 8;
    d.headerCols = 10;
    d.breakAdvance = 6;
    d.yearCell = {4, 8};
    d.regionCell = {9, 2};
    d.pageCell = {2, 10};
    d.farmLevel = true;
    return d;
}

using summarylayout::look;
using summarylayout::sheetTitle;

// Table 3: the header block (rows 1 to 8, columns 1 to 10) that a page break
// repeats, the region line in row 9, labels in column 3 and the values in
// columns 4 to 10.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = false;
    // The page length of 63 rows comes from the summary definition, so summary() and this layout
    // stay consistent.
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 30}, {3, 18}};
    for (int c = 4; c <= 10; ++c)
        s.columnWidths.append({c, 10});
    const CellLook head = look(8, false, Align::Center, true);

    sheetTitle(s, def, QStringLiteral("Таблица 3"), QStringLiteral("ЖИВОЙ МАССЕ ЗА 305 ДНЕЙ ПОСЛЕДНЕЙ ЗАКОНЧЕННОЙ ЛАКТАЦИИ В"), QStringLiteral("ГОДУ"));
    s.merge(QStringLiteral("B3:J3"), QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО МОЛОЧНОЙ ПРОДУКТИВНОСТИ И"),
            look(11, true, Align::Center));

    s.merge(QStringLiteral("B5:C7"), QStringLiteral("Группы животных"), head);
    s.merge(QStringLiteral("D5:D7"), QStringLiteral("Всего, гол."), head);
    s.merge(QStringLiteral("E5:E7"), QStringLiteral("Удой, кг"), head);
    s.merge(QStringLiteral("F5:G5"), QStringLiteral("Молочный жир"), head);
    s.merge(QStringLiteral("F6:F7"), QStringLiteral("%"), head);
    s.merge(QStringLiteral("G6:G7"), QStringLiteral("кг"), head);
    s.merge(QStringLiteral("H5:I5"), QStringLiteral("Молочный белок"), head);
    s.merge(QStringLiteral("H6:H7"), QStringLiteral("%"), head);
    s.merge(QStringLiteral("I6:I7"), QStringLiteral("кг"), head);
    s.merge(QStringLiteral("J5:J7"), QStringLiteral("Живая масса, кг"), head);
    s.rowHeights.append({5, 24});
    s.merge(QStringLiteral("B8:C8"), QStringLiteral("А"), head);
    // Row 8 numbers the value columns 1 to 7 in sheet columns 4 to 10, the same offset as
    // firstValueCol.
    for (int j = 1; j <= kColumns; ++j)
        s.put(cellName(8, j + 3), QString::number(j), head);
    // The region cell is only styled here as bold and left-aligned; its position comes from
    // def.regionCell, row 9 and column 2.
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}

} // namespace

// head, leave and the export and summary builders are installed as functions, while rules() and
// links() are evaluated once here. Of the three tables, only this one installs a leave check.
ReportTable defineTable3()
{
    ReportTable t = page();
    t.head = head;
    t.rules = rules();
    t.links = links();
    t.leave = leave;
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
