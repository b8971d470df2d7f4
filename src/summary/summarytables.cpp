/*
 * Gathers, once, the summary definitions of the registry tables that have one, in registry order,
 * and runs the first through SummaryEngine.
 */
#include "summary/summarytables.h"

#include "tables/registry.h"

namespace stadex {

const QList<SummaryTableDef> &summaryTables()
{
    static const QList<SummaryTableDef> tables = [] {
        QList<SummaryTableDef> list;
        for (const ReportTable &table : reportTables())
            if (table.summary)
                list.append(table.summary());
        return list;
    }();
    return tables;
}

int SumTable1(const SummaryChoice &choice, SummarySheet &sheet)
{
    // Index 0 is the first registry table with a summary.
    return SummaryEngine(summaryTables().at(0), choice, sheet).run();
}

} // namespace stadex
