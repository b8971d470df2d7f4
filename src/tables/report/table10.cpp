// Report table 10: growth of young stock.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("10"), QStringLiteral("sbExcel10"), {2, 8},
                                  QStringLiteral("ХАРАКТЕРИСТИКА ВЫРАЩИВАНИЯ МОЛОДНЯКА В"));
    return s;
}

} // namespace

// Growth of young stock: bull calves over heifers, three ages of
// (head, kg, class 1 and above).
ReportTable defineTable10()
{
    ReportTable t = makeTable({12, QStringLiteral("10"), QStringLiteral("Таблица 10"),
                               QStringLiteral("TabSheet12"),
                               QStringLiteral("ХАРАКТЕРИСТИКА ВЫРАЩИВАНИЯ МОЛОДНЯКА В "), false,
                               true, AfterSave::NextPage});
    for (int n = 1; n <= 18; ++n)
        addInteger(t, n, (n - 1) % 3 == 1 ? 3 : 7, (n - 1) / 9, (n - 1) % 9);
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
