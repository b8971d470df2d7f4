/*
 * Builds the export workbook's layout: one sheet per entry of exportSheets(), in that order, each
 * laid out by its report table's own exportLayout callback when the table has one, otherwise as a
 * title-only sheet. The exportlayout helpers supply the shared pieces: cell looks for titles,
 * heads, labels and values, cell and range references, the title line around the year cell, and
 * rows of labels with bordered value cells.
 */
#include "export/exporttemplate.h"

#include "export/exportmaps.h"
#include "tables/registry.h"
#include "workbook/workbook.h"

namespace stadex::exportlayout {

using Align = CellLook::Align;

CellLook titleLook(Align align)
{
    CellLook look;
    look.bold = true;
    look.align = align;
    look.wrap = true;
    return look;
}

CellLook headLook(double size)
{
    CellLook look;
    look.fontSize = size;
    look.border = true;
    look.align = Align::Center;
    look.wrap = true;
    return look;
}

CellLook labelLook()
{
    CellLook look;
    look.border = true;
    look.align = Align::Left;
    look.wrap = true;
    return look;
}

CellLook valueLook(const QString &format)
{
    CellLook look;
    look.border = true;
    look.align = Align::Right;
    look.numberFormat = format;
    return look;
}

QString ref(int row, int col) { return cellName(row, col); }
// Joins the two corner references with a colon, top-left first.
QString range(int top, int left, int bottom, int right) { return cellName(top, left) + u':' + cellName(bottom, right); }

// The title line: the title right-aligned over the columns before the year
// cell, the year, then the closing word.
void titleLine(SheetLayout &sheet, const ExportSheet &table, double height)
{
    const CellRef year = table.yearCell;
    // With the year in column 5, columns 1 to 4 of its row are merged under the title; with the
    // year in column 2 or less, the title goes into column 1 alone.
    if (year.col > 2)
        sheet.merge(range(year.row, 1, year.row, year.col - 1), table.title, titleLook(Align::Right));
    else
        sheet.put(ref(year.row, 1), table.title, titleLook(Align::Right));
    CellLook yearLook = titleLook(Align::Center);
    yearLook.wrap = false;
    // The year cell gets only its look here, with empty text and no wrapping.
    sheet.put(ref(year.row, year.col), QString(), yearLook);
    // The closing word goes into the column just after the year, and only when the sheet has one.
    if (!table.titleEnd.isEmpty())
        sheet.put(ref(year.row, year.col + 1), table.titleEnd, titleLook(Align::Left));
    sheet.rowHeights.append({year.row, height});
}

// Line labels over columns A … lastLabelCol and bordered value cells beside.
void lines(SheetLayout &sheet, const QList<std::pair<int, QString>> &labels, int lastLabelCol, int firstValueCol,
           int lastValueCol)
{
    for (const auto &[row, text] : labels) {
        sheet.merge(range(row, 1, row, lastLabelCol), text, labelLook());
        // Each value range gets one put call rather than a merge, using the default "0" number
        // format.
        sheet.put(range(row, firstValueCol, row, lastValueCol), QString(), valueLook());
    }
}

} // namespace stadex::exportlayout

namespace stadex {

namespace {

using namespace exportlayout;

// A sheet whose table is laid out later: the title line only.
SheetLayout titleOnly(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    // Column 1 is width 14, and columns 2 to 9 are width 12.
    s.columnWidths = {{1, 14}, {2, 12}, {3, 12}, {4, 12}, {5, 12}, {6, 12}, {7, 12}, {8, 12}, {9, 12}};
    titleLine(s, table, 45);
    return s;
}

} // namespace

WorkbookLayout exportWorkbookLayout()
{
    WorkbookLayout book;
    book.fileName = kExportWorkbook;
    for (const ExportSheet &sheet : exportSheets()) {
        const ReportTable &table = reportTable(sheet.ordinal);
        // Tables without their own layout callback still get a sheet, so the sheet count always
        // matches exportSheets().
        book.sheets.append(table.exportLayout ? table.exportLayout(sheet) : titleOnly(sheet));
    }
    return book;
}

} // namespace stadex
