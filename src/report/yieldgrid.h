#pragma once

// The shared grid of the yield-class tables 4, 4a, 5 and 5a: 20 rows (19
// classes of 305-day milk yield and their total) of 12 columns (the head
// count of the row and 11 classes of fat or protein content). Cell n stands
// in row (n - 1) / 12 + 1 and column (n - 1) % 12 + 1. The four tables'
// files describe what differs with a YieldKind and build everything else
// from here.

#include "report/reportkit.h"

namespace stadex::tabledefs {

struct YieldKind {
    int ordinal = 0;
    QString label;        // "4", "4a" (Latin a)
    QString tabCaption;   // "Таблица 4а" (Cyrillic а), "Таблица 5a" (Latin a)
    QString pageName;     // "TabSheet5"
    QString title;        // the page's title line, blanks included
    bool protein = false; // classes of protein content, not of fat
    QString columnsImage; // the drawn head across the top ("Image7")
    QString rowsImage;    // the row captions on the left ("Image8")
    int columnsWidth = 870;
    AfterSave afterSave = AfterSave::LinksThenReload;
};

namespace yieldgrid {

constexpr int kRows = 20;
constexpr int kColumns = 12;
constexpr int kCells = kRows * kColumns;
constexpr int kGrandTotal = 229; // row 20, column 1

inline int cell(int row, int column) { return kColumns * (row - 1) + column; }

// The page: 240 integer cells of six digits, the error memo, no status bar.
ReportTable page(const YieldKind &kind);
// The drawn head: the columns image above the cells, the rows image beside.
PageHead head(const YieldKind &kind);
// Rules 1 to 20: each row's total is the sum of its classes; rules 21 to
// 32: each column's total row is the sum of its yield classes.
RuleSet rules();
// Cell 229 of table `label`.
Figure grandTotal(const QString &label);

ExportSheet exportSheet(const YieldKind &kind);
SheetLayout exportLayout(const YieldKind &kind, const ExportSheet &sheet);

SummaryTableDef summary(const YieldKind &kind);
SheetLayout summaryLayout(const YieldKind &kind, const SummaryTableDef &recipe);

} // namespace yieldgrid

} // namespace stadex::tabledefs
