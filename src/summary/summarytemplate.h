#pragma once

#include "workbook/layout.h"

namespace stadex {

// The summary workbook template "stadmo_schet.xlsx": one sheet per report
// table, "табл1" … "табл15а".
WorkbookLayout summaryWorkbookLayout();

} // namespace stadex
