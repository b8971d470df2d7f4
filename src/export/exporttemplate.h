#pragma once

#include "workbook/layout.h"

namespace stadex {

// The export workbook's template: one sheet per report table, in table
// order, each with its title line around the year cell; the sheets of tables
// 1, 2 and 3 carry their full printed table around the cells the export
// writes.
WorkbookLayout exportWorkbookLayout();

} // namespace stadex
