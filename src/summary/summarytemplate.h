#pragma once

#include "summary/summaryengine.h"
#include "workbook/layout.h"

namespace stadex {

// Pieces the tables' summary sheets are laid out with.
namespace summarylayout {
CellLook look(double size, bool bold, CellLook::Align align, bool border = false);
QString range(int top, int left, int bottom, int right);
// The lines a summary sheet opens with: `caption` ("Таблица 7") at the top
// right, over the page label's cell, and the title merged from column B up
// to the year's cell, then the year and `yearWord`, all bold of `size`.
void sheetTitle(SheetLayout &s, const SummaryTableDef &def, const QString &caption, const QString &title,
                const QString &yearWord, double size = 11, bool wrapTitle = false);
} // namespace summarylayout

// The summary workbook template "stadmo_schet.xlsx": one sheet per report
// table, "табл1" … "табл15а".
WorkbookLayout summaryWorkbookLayout();

} // namespace stadex
