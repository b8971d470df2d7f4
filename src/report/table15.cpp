// Report table 15: sires by their dams' yield and fat content. The page,
// head, rules, export map and summary are those of the sires' grid shared
// with table 15a (siresgrid.cpp); the links are the table's own.
#include "report/reportkit.h"

namespace stadex::tabledefs {

namespace {

// ---- Links ------------------------------------------------------------------

// The sire total (cell 64) against table 1's sires and table 15a's total;
// the all-links check reads link b as well.
QList<Link> links()
{
    const Figure total{QStringLiteral("15"), 64};
    return {
        {QStringLiteral("a"), Figure{QStringLiteral("1"), 11}, Compare::Equal, total,
         QStringLiteral("Значение ячейки(11) Быки-производители\\Всего пробонитировано из Табл.1 не равно "
                        "Значению ячейки(64) Итого быков\\Всего в группе из Табл.15.")},
        {QStringLiteral("b"), Figure{QStringLiteral("15a"), 64}, Compare::NotMore, total,
         QStringLiteral("Значению ячейки(64) Итого быков\\Всего в группе из Табл.15a не должно быть больше "
                        "Значения ячейки(64) Итого быков\\Всего в группе из Табл.15.")},
    };
}

} // namespace

ReportTable defineTable15()
{
    ReportTable t = defineSiresTable(17);
    t.links = links();
    return t;
}

} // namespace stadex::tabledefs
