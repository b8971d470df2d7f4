/*
 * Keeps a sheet in maps keyed by (row, column), holding values, small-font marks, number formats
 * and each row a header copy lands at, for tests to read back.
 */
#include "summary/summarysheet.h"

namespace stadex {

void MemorySheet::setCell(int row, int col, const QVariant &value, bool small)
{
    // Null or empty-string values erase the cell, while a small mark, once set, is never cleared.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        cells.remove({row, col});
    else
        cells[{row, col}] = value;
    if (small)
        smallCells[{row, col}] = true;
}

void MemorySheet::copyHeader(int rows, int cols, int toRow)
{
    headerCopiesAt.append(toRow);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            const auto it = cells.constFind({r, c});
            if (it != cells.constEnd())
                cells[{toRow + r - 1, c}] = it.value();
            else
                cells.remove({toRow + r - 1, c});
        }
}

void MemorySheet::setNumberFormat(int row, int col, const QString &format)
{
    numberFormats[{row, col}] = format;
}

} // namespace stadex
