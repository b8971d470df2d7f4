#pragma once

// Building blocks of the table definitions. Only the registry and the
// report tables' own files include this header.

#include "tables/registry.h"

namespace stadex::tabledefs {

// Qt input mask of an integer cell of up to `digits` digits.
QString digitsMask(int digits);
inline constexpr const char *kMaskDecimal2 = "0,00;0"; // "3,50"
inline constexpr const char *kMaskDecimal1 = "0,0;0";  // "1,5"

// Identity of a page; the memo and status bar names follow from the label.
struct PageIdentity {
    int ordinal;
    QString label;
    QString tabCaption;
    QString pageName;
    QString title;
    bool hasMemo;
    bool hasStatusBar;
    AfterSave afterSave;
};
ReportTable makeTable(const PageIdentity &page);

// Number as it ends cell and column names: at least two digits.
QString cellNumber(int n);

// Appends column n and its cell, placed at (row, col) of the page's body.
CellSpec &addInteger(ReportTable &t, int n, int digits, int row, int col);
CellSpec &addDecimal(ReportTable &t, int n, int decimals, int row, int col);
// One-decimal cell typed without a mask (key filter, max length 5).
CellSpec &addPlainDecimal(ReportTable &t, int n, int row, int col);
// One-decimal cell filled by the program, shown read-only without a mask.
CellSpec &addReadOnlyDecimal(ReportTable &t, int n, int row, int col);
CellSpec &addCell(ReportTable &t, CellSpec cell, ColumnSpec column);
// Appends column n with no cell; the save computes it.
void addComputed(ReportTable &t, int n, ValueKind kind);

// Column and cell names of cell number n of table t.
QString columnName(const ReportTable &t, int n);
QString cellName(const ReportTable &t, int n);

} // namespace stadex::tabledefs
