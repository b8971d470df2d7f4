/*
 * Writes a ReferenceList to a workbook file in two passes. The first pass describes one sheet with
 * the title and the bordered, possibly merged heads and writes it as a new workbook. The second
 * reopens that file, writes every data cell as a number or as text with one style derived for the
 * list's font size, and saves it.
 */
#include "refbooks/reflist.h"

#include "workbook/layout.h"
#include "workbook/workbook.h"

namespace stadex {

namespace {

const QString kSheetName = QStringLiteral("Лист1");

// A head covering one cell is named by that cell alone; any larger head gives a first-to-last
// range joined by a colon.
QString rangeName(const ListHead &head)
{
    const QString first = cellName(head.top, head.left);
    if (head.top == head.bottom && head.left == head.right)
        return first;
    return first + QLatin1Char(':') + cellName(head.bottom, head.right);
}

} // namespace

void saveReferenceList(const ReferenceList &list, const QString &path)
{
    // The title and the bordered heads first, as a new workbook of one sheet.
    CellLook plain;
    plain.fontSize = ReferenceList::kFontSize;
    SheetLayout sheet;
    sheet.name = kSheetName;
    sheet.landscape = false;
    sheet.put(cellName(list.titleRow, list.titleColumn), list.title, plain);
    for (const ListHead &head : list.heads) {
        CellLook look = plain;
        look.border = true;
        look.wrap = head.wrap;
        const QString range = rangeName(head);
        // A colon means the head spans more than one cell, so its cells are merged and the text
        // written into the merged range.
        if (range.contains(QLatin1Char(':')))
            sheet.merge(range, head.text, look);
        else
            sheet.put(range, head.text, look);
    }
    writeWorkbook(path, WorkbookLayout{QString(), {sheet}});

    // Then the rows, numbers as numbers.
    Workbook book = Workbook::open(path);
    Sheet rows = book.sheet(kSheetName);
    // The style is derived once and set on every data cell.
    const int style = book.deriveStyle(0, ReferenceList::kFontSize);
    for (const ListCell &cell : list.cells) {
        const int type = cell.value.typeId();
        // Unsigned integers are not tested here because cellValue has already turned them into
        // qlonglong.
        if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double)
            rows.setNumber(cell.row, cell.column, cell.value.toDouble());
        else
            rows.setText(cell.row, cell.column, cell.value.toString());
        rows.setStyle(cell.row, cell.column, style);
    }
    book.save();
}

} // namespace stadex
