/*
 * Defines reportTables: the eighteen tabledefs definitions, built once on the first call and kept
 * in page order for the rest of the run.
 */
#include "report/catalog.h"

namespace stadex {

namespace {
QList<ReportTable> buildTables()
{
    using namespace tabledefs;
    // In page order.
    return {defineTable1(),  defineTable2(),  defineTable3(),  defineTable4(),   defineTable4a(),
            defineTable5(),  defineTable5a(), defineTable6(),  defineTable7(),   defineTable8(),
            defineTable9(),  defineTable10(), defineTable11(), defineTable12(),  defineTable13(),
            defineTable14(), defineTable15(), defineTable15a()};
}
} // namespace

const QList<ReportTable> &reportTables()
{
    static const QList<ReportTable> tables = buildTables();
    return tables;
}

} // namespace stadex
