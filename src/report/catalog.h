#pragma once

// The eighteen report tables, each written whole in its own file of this
// folder. The list of them (tables/registry.h declares it for the engines
// below) is defined in catalog.cpp.

#include "tables/registry.h"

namespace stadex::tabledefs {

ReportTable defineTable1();
ReportTable defineTable2();
ReportTable defineTable3();
ReportTable defineTable4();
ReportTable defineTable4a();
ReportTable defineTable5();
ReportTable defineTable5a();
ReportTable defineTable6();
ReportTable defineTable7();
ReportTable defineTable8();
ReportTable defineTable9();
ReportTable defineTable10();
ReportTable defineTable11();
ReportTable defineTable12();
ReportTable defineTable13();
ReportTable defineTable14();
ReportTable defineTable15();
ReportTable defineTable15a();

// Shared grids of table families.
ReportTable defineSiresTable(int ordinal); // 15, 15a

} // namespace stadex::tabledefs
