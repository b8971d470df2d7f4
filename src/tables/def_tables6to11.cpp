#include "tables/def_build.h"

namespace stadex::tabledefs {

// Udder form and milking speed of first-lactation cows: one row of 10 cells,
// columns T61 … T610.
ReportTable defineTable6()
{
    ReportTable t = makeTable(
        {8, QStringLiteral("6"), QStringLiteral("Таблица 6"), QStringLiteral("TabSheet8"),
         QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ 1 ЛАКТАЦИИ ПО ФОРМЕ ВЫМЕНИ И СКОРОСТИ "
                        "МОЛОКООТДАЧИ В "),
         false, true, AfterSave::NextPage});
    addInteger(t, 1, 6, 0, 0);
    addInteger(t, 2, 6, 0, 1);
    addPlainDecimal(t, 3, 0, 2); // average daily yield, kg
    addDecimal(t, 4, 2, 0, 3);   // milking speed, kg per minute
    const int digits[] = {6, 6, 5, 6, 5, 5}; // cells 5 … 10
    for (int n = 5; n <= 10; ++n)
        addInteger(t, n, digits[n - 5], 0, n - 1);
    return t;
}

// Insemination: cows in column 0, heifers of breeding age in column 1;
// T708 and T721 flag a non-zero total of each group.
ReportTable defineTable7()
{
    ReportTable t = makeTable({9, QStringLiteral("7"), QStringLiteral("Таблица 7"),
                               QStringLiteral("TabSheet9"),
                               QStringLiteral("ОСЕМЕНЕНО КОРОВ И ТЕЛОК В "), true, true,
                               AfterSave::LinksThenReload});
    // Rows of the cows' cells 701 … 707 and the heifers' cells 709 … 720.
    const int cowRows[] = {0, 1, 2, 3, 5, 6, 7};
    const int heiferRows[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
    for (int n = 701; n <= 707; ++n) {
        if (n == 707)
            addDecimal(t, 7, 1, cowRows[6], 0);
        else
            addInteger(t, n - 700, 6, cowRows[n - 701], 0);
    }
    addComputed(t, 8, ValueKind::Presence);
    for (int n = 709; n <= 720; ++n) {
        if (n == 715)
            addDecimal(t, 15, 1, heiferRows[n - 709], 1);
        else
            addInteger(t, n - 700, 6, heiferRows[n - 709], 1);
    }
    addComputed(t, 21, ValueKind::Presence);
    return t;
}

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
    return t;
}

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
    return t;
}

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
    return t;
}

// Breeding animals sold: 8 rows of 4 cells.
ReportTable defineTable11()
{
    ReportTable t = makeTable(
        {13, QStringLiteral("11"), QStringLiteral("Таблица 11"), QStringLiteral("TabSheet13"),
         QStringLiteral("ХАРАКТЕРИСТИКА РЕАЛИЗОВАННЫХ ПЛЕМЕННЫХ ЖИВОТНЫХ В "), false, true,
         AfterSave::NextPage});
    for (int n = 1; n <= 32; ++n)
        addInteger(t, n, 6, (n - 1) / 4, (n - 1) % 4);
    return t;
}

} // namespace stadex::tabledefs
