#include "tables/def_build.h"

namespace stadex::tabledefs {

// Breed and class composition: 8 rows (stock groups) of 10 columns.
ReportTable defineTable1()
{
    ReportTable t = makeTable({1, QStringLiteral("1"), QStringLiteral("Таблица 1"),
                               QStringLiteral("TabSheet1"),
                               QStringLiteral("ПОРОДНЫЙ   И   КЛАССНЫЙ   СОСТАВ   КРС   В   "),
                               true, true, AfterSave::LinksThenReload});
    for (int n = 1; n <= 80; ++n)
        addInteger(t, n, 6, (n - 1) / 10, (n - 1) % 10);
    return t;
}

// Cows by number of calvings: one column of 12 cells.
ReportTable defineTable2()
{
    ReportTable t = makeTable(
        {2, QStringLiteral("2"), QStringLiteral(" Таблица 2"), QStringLiteral("TabSheet2"),
         QStringLiteral("РАСПРЕДЕЛЕНИЕ ПРОБОНИТИРОВАННЫХ КОРОВ ПО ЧИСЛУ ОТЕЛОВ В   "), true, true,
         AfterSave::LinksThenReload});
    for (int n = 1; n <= 9; ++n)
        addInteger(t, n, 5, n - 1, 0);
    addPlainDecimal(t, 10, 9, 0); // average age in calvings
    addInteger(t, 11, 5, 10, 0);
    addInteger(t, 12, 4, 11, 0); // average age at first calving, days
    return t;
}

// Yield and live mass: 4 rows of 7 cells (head, yield, fat %, fat kg,
// protein %, protein kg, live mass); the kilograms are worked out from the
// percentages and shown read-only.
ReportTable defineTable3()
{
    ReportTable t = makeTable(
        {3, QStringLiteral("3"), QStringLiteral("Таблица 3"), QStringLiteral("TabSheet3"),
         QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО МОЛОЧНОЙ ПРОДУКТИВНОСТИ И \n"
                        "ЖИВОЙ   МАССЕ ЗА 305 ДНЕЙ ПОСЛЕДНЕЙ ЗАКОНЧЕННОЙ ЛАКТАЦИИ  В  "),
         true, true, AfterSave::LinksThenReload});
    for (int row = 0; row < 4; ++row) {
        const int first = 7 * row + 1;
        addInteger(t, first, 5, row, 0);
        addInteger(t, first + 1, 5, row, 1);
        addDecimal(t, first + 2, 2, row, 2);
        addReadOnlyDecimal(t, first + 3, row, 3);
        addDecimal(t, first + 4, 2, row, 4);
        addReadOnlyDecimal(t, first + 5, row, 5);
        addInteger(t, first + 6, 3, row, 6);
    }
    return t;
}

} // namespace stadex::tabledefs
