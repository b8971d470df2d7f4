#pragma once

#include "summary/summaryrun.h"

namespace stadex {

// Opens the working copy of the summary workbook as an .xlsx file.
std::unique_ptr<SummaryWorkbook> openSummaryWorkbook(const QString &path);

} // namespace stadex
