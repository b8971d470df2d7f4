#pragma once

#include "workbook/layout.h"

namespace stadex {

// Pieces the tables' summary sheets are laid out with.
namespace summarylayout {
CellLook look(double size, bool bold, CellLook::Align align, bool border = false);
QString range(int top, int left, int bottom, int right);
} // namespace summarylayout

// The summary workbook template "stadmo_schet.xlsx": one sheet per report
// table, "табл1" … "табл15а".
WorkbookLayout summaryWorkbookLayout();

} // namespace stadex
