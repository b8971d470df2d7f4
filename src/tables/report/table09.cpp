// Report table 9: culling of cows and first-calvers.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("9"), QStringLiteral("sbExcel9"), {2, 8},
                                  QStringLiteral("ВЫБЫТИЕ КОРОВ И ПЕРВОТЕЛОК В"));
    return s;
}

} // namespace

// Culling: cows (11 causes and the average age) over first-calvers.
ReportTable defineTable9()
{
    ReportTable t = makeTable({11, QStringLiteral("9"), QStringLiteral("Таблица 9"),
                               QStringLiteral("TabSheet11"),
                               QStringLiteral("ВЫБЫТИЕ КОРОВ И ПЕРВОТЕЛОК В "), false, true,
                               AfterSave::NextPage});
    for (int n = 1; n <= 11; ++n)
        addInteger(t, n, 6, 0, n - 1);
    addDecimal(t, 12, 1, 0, 11); // average age of the culled, calvings
    for (int n = 13; n <= 23; ++n)
        addInteger(t, n, 6, 1, n - 13);
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
