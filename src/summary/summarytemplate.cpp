/*
 * Builds the layout of the summary workbook template, with one sheet per registry table. A table
 * with both a summary and a layout builder gets its own summary layout. Any other table gets a
 * placeholder holding its caption and title. The summarylayout helpers supply the shared cell
 * looks, range names and title block that those builders use.
 */
#include "summary/summarytemplate.h"

#include "summary/summarytables.h"
#include "tables/registry.h"
#include "workbook/workbook.h"

namespace stadex::summarylayout {

CellLook look(double size, bool bold, CellLook::Align align, bool border)
{
    CellLook l;
    l.fontSize = size;
    l.bold = bold;
    l.align = align;
    l.border = border;
    // Bordered cells also wrap; a caller that wants otherwise changes wrap afterwards, as
    // sheetTitle does.
    l.wrap = border;
    return l;
}

QString range(int top, int left, int bottom, int right)
{
    return cellName(top, left) + u':' + cellName(bottom, right);
}

void sheetTitle(SheetLayout &s, const SummaryTableDef &def, const QString &caption, const QString &title,
                const QString &yearWord, double size, bool wrapTitle)
{
    using Align = CellLook::Align;
    s.put(cellName(1, def.pageCell.col), caption, look(9, false, Align::Right));
    // The page and year cells are put empty, only to carry their look.
    s.put(cellName(def.pageCell.row, def.pageCell.col), QString(), look(9, false, Align::Right));
    CellLook titleLook = look(size, true, Align::Right);
    titleLook.wrap = wrapTitle;
    // The title spans column 2 up to the column before the year, on the year's row; a year in
    // column 9 gives columns 2 to 8.
    s.merge(range(def.yearCell.row, 2, def.yearCell.row, def.yearCell.col - 1), title, titleLook);
    s.put(cellName(def.yearCell.row, def.yearCell.col), QString(), look(size, true, Align::Center));
    s.put(cellName(def.yearCell.row, def.yearCell.col + 1), yearWord, look(size, true, Align::Left));
}

} // namespace stadex::summarylayout

namespace stadex {

namespace {

using namespace summarylayout;
using Align = CellLook::Align;

// Sheet names follow the tab captions, in lower case: "табл4а" with the
// Cyrillic а of "Таблица 4а".
QString sheetNameOf(const ReportTable &table)
{
    // The last space-separated word is the number, so "Таблица 4а" gives "4а".
    QString number = table.tabCaption.section(u' ', -1);
    // A Latin a becomes Cyrillic, so "15a" and "15а" give the same sheet name.
    number.replace(u'a', QChar(0x0430));
    return QStringLiteral("табл") + number;
}

} // namespace

WorkbookLayout summaryWorkbookLayout()
{
    WorkbookLayout book;
    book.fileName = QStringLiteral("stadmo_schet.xlsx");
    for (const ReportTable &table : reportTables()) {
        const QString name = sheetNameOf(table);
        if (table.summary && table.summaryLayout) {
            book.sheets.append(table.summaryLayout(table.summary()));
            continue;
        }
        // The other tables carry their title until their summary is built.
        SheetLayout s;
        s.name = name;
        s.columnWidths = {{1, 2}, {2, 60}};
        s.put(QStringLiteral("B1"), table.tabCaption.trimmed(), look(9, false, Align::Left));
        s.put(QStringLiteral("B4"), table.title.trimmed(), look(11, true, Align::Left));
        book.sheets.append(s);
    }
    return book;
}

} // namespace stadex
