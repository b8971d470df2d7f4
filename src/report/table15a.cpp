// Report table 15a: sires by their dams' yield and protein content. The
// page, head, rules, export map and summary are those of the sires' grid
// shared with table 15 (siresgrid.cpp). The table has no links of its own:
// its save ends with the all-links check of the key, whose findings go into
// the memo headed below.
#include "report/reportkit.h"

namespace stadex::tabledefs {

ReportTable defineTable15a()
{
    ReportTable t = defineSiresTable(18);
    t.memoHeadings = {QStringLiteral("Итоговая проверка всех"), QStringLiteral("межтабличных увязок")};
    return t;
}

} // namespace stadex::tabledefs
