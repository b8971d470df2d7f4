// Report table 8: production use of cows.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("8"), QStringLiteral("sbExcel8"), {2, 8},
                                  QStringLiteral("ПРОИЗВОДСТВЕННОЕ ИСПОЛЬЗОВАНИЕ КОРОВ В"));
    return s;
}

} // namespace

// Production use of cows: one row of 10 cells.
ReportTable defineTable8()
{
    ReportTable t = makeTable({10, QStringLiteral("8"), QStringLiteral("Таблица 8"),
                               QStringLiteral("TabSheet10"),
                               QStringLiteral("ПРОИЗВОДСТВЕННОЕ ИСПОЛЬЗОВАНИЕ КОРОВ В "), false,
                               true, AfterSave::NextPage});
    for (int n = 1; n <= 10; ++n) {
        const bool days = n == 2 || n == 6 || n == 10; // averages and calves per 100 cows
        addInteger(t, n, days ? 3 : 6, 0, n - 1);
    }
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
