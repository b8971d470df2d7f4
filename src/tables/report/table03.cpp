// Report table 3: milk yield and live mass of cows. Four rows of seven cells
// (head, yield, fat %, fat kg, protein %, protein kg, live mass); the
// kilograms are worked out from the percentages and shown read-only.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    ReportTable t = makeTable(
        {3, QStringLiteral("3"), QStringLiteral("Таблица 3"), QStringLiteral("TabSheet3"),
         QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО МОЛОЧНОЙ ПРОДУКТИВНОСТИ И \n"
                        "ЖИВОЙ   МАССЕ ЗА 305 ДНЕЙ ПОСЛЕДНЕЙ ЗАКОНЧЕННОЙ ЛАКТАЦИИ  В  "),
         true, true, AfterSave::LinksThenReload});
    // Numbers each row's cells from 7 × row + 1, so row 0 holds cells 1–7 and row 2 holds cells
    // 15–21.
    for (int row = 0; row < 4; ++row) {
        const int first = 7 * row + 1;
        addInteger(t, first, 5, row, 0);
        addInteger(t, first + 1, 5, row, 1);
        addDecimal(t, first + 2, 2, row, 2);
        // The fat kilograms have no typed cell; the page works them out from the fat percentage,
        // as it does the protein kilograms in column 5.
        addReadOnlyDecimal(t, first + 3, row, 3);
        addDecimal(t, first + 4, 2, row, 4);
        addReadOnlyDecimal(t, first + 5, row, 5);
        // Live mass is the seventh cell of the row.
        addInteger(t, first + 6, 3, row, 6);
    }
    return t;
}

// ---- Links ------------------------------------------------------------------

Figure t3(int n) { return {QStringLiteral("3"), n}; }

// Link a makes table 3's head count equal table 2's cell 1 minus cell 3. Link b makes it equal
// table 4's cell 229. Link c makes cell 8, the first cell of row 1, equal table 5's cell 229. Only
// b and c are in the all-links list.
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

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("3"), QStringLiteral("sbToExcel3"), {3, 8},
                                  QStringLiteral("ЖИВОЙ МАССЕ ЗА 305 ДНЕЙ ПОСЛЕДНЕЙ ЗАКОНЧЕННОЙ ЛАКТАЦИИ В"),
                                  QStringLiteral("ГОДУ"));
    // Sheet rows 8, 10, 11 and 12 take the four page rows, and row 9 stays blank under "Все
    // поголовье".
    s.cells = exportGrid(7, {8, 10, 11, 12}, 4);
    return s;
}

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    // Column A is wider because the row captions, merged across A to C, stand there.
    s.columnWidths = {{1, 12}, {2, 8}, {3, 8}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10}};
    s.merge(QStringLiteral("A2:J2"), QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО МОЛОЧНОЙ ПРОДУКТИВНОСТИ И"),
            titleLook(Align::Center));
    titleLine(s, table, 30);

    // The captions' heading spans columns A to C and both head rows 5 and 6.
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
    // Puts the column numbers 1 to 7 in row 7, columns 4 to 10 (D to J), over the seven value
    // columns.
    for (int j = 1; j <= 7; ++j)
        s.put(ref(7, j + 3), QString::number(j), headLook());

    // Row 9 has an empty caption, matching the row skipped by the export grid.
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

} // namespace

ReportTable defineTable3()
{
    ReportTable t = page();
    // The in-table rules and the cross-table check come with the table's
    // checks; the all-links check reads its links already.
    t.links = links();
    // With this false, the links only serve the all-links check; saving this table does not run
    // them.
    t.checksLinksAfterSave = false;
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    return t;
}

} // namespace stadex::tabledefs
