#pragma once

#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

namespace stadex {

// One sheet of the summary workbook as the writers see it.
class SummarySheet {
public:
    virtual ~SummarySheet() = default;
    // Writes a value; `small` gives the cell font size 8 (everything the
    // block writers put in) while head cells keep the template's font.
    virtual void setCell(int row, int col, const QVariant &value, bool small) = 0;
    // Copies the header block (rows 1…rows, columns 1…cols) so that its top
    // left corner lands at (toRow, 1), with styles and merged ranges.
    virtual void copyHeader(int rows, int cols, int toRow) = 0;
    // Gives a written cell a number format ("0.00"), keeping its font.
    virtual void setNumberFormat(int row, int col, const QString &format) = 0;
};

// A sheet kept in memory: what the tests read back.
class MemorySheet : public SummarySheet {
public:
    void setCell(int row, int col, const QVariant &value, bool small) override;
    void copyHeader(int rows, int cols, int toRow) override;
    void setNumberFormat(int row, int col, const QString &format) override;

    QVariant value(int row, int col) const { return cells.value({row, col}); }
    bool isSmall(int row, int col) const { return smallCells.contains({row, col}); }

    QMap<QPair<int, int>, QVariant> cells;
    QMap<QPair<int, int>, bool> smallCells;
    QMap<QPair<int, int>, QString> numberFormats;
    QList<int> headerCopiesAt;
};

} // namespace stadex
