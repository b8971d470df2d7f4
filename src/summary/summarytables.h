#pragma once

#include "summary/summaryengine.h"

#include <QList>

namespace stadex {

// The table summaries in the order the run makes them.
const QList<SummaryTableDef> &summaryTables();

// Thin named entries: sum one table into its sheet, return the group count.
int SumTable1(const SummaryChoice &choice, SummarySheet &sheet);

} // namespace stadex
