// The grid shared by tables 15 and 15a.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

// Sires by their dams' yield and fat (15) or protein (15a): 8 rows of 9
// cells; column 0 is the group's total.
ReportTable defineSiresTable(int ordinal)
{
    const bool protein = ordinal == 18;
    ReportTable t = makeTable(
        {ordinal, protein ? QStringLiteral("15a") : QStringLiteral("15"),
         protein ? QStringLiteral("Таблица 15а") : QStringLiteral("Таблица 15"),
         protein ? QStringLiteral("TabSheet18") : QStringLiteral("TabSheet17"),
         QStringLiteral("ХАРАКТЕРИСТИКА БЫКОВ-ПРОИЗВОДИТЕЛЕЙ ПО ПРОДУКТИВНОСТИ ИХ МАТЕРЕЙ В"), true,
         false, protein ? AfterSave::AllLinks : AfterSave::LinksThenReload});
    for (int n = 1; n <= 72; ++n) {
        const int col = (n - 1) % 9;
        addInteger(t, n, col == 0 ? 4 : 3, (n - 1) / 9, col);
    }
    return t;
}

} // namespace stadex::tabledefs
