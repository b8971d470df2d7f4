// Report table 6: udder form and milking speed of first-lactation cows.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("6"), QStringLiteral("sbExcel6"), {3, 5},
                                  QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ 1 ЛАКТАЦИИ ПО ФОРМЕ ВЫМЕНИ И СКОРОСТИ МОЛОКООТДАЧИ В"));
    return s;
}

} // namespace

// Udder form and milking speed of first-lactation cows: one row of 10 cells,
// columns T61 … T610.
ReportTable defineTable6()
{
    ReportTable t = makeTable(
        {8, QStringLiteral("6"), QStringLiteral("Таблица 6"), QStringLiteral("TabSheet8"),
         QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ 1 ЛАКТАЦИИ ПО ФОРМЕ ВЫМЕНИ И СКОРОСТИ "
                        "МОЛОКООТДАЧИ В "),
         false, true, AfterSave::NextPage});
    t.ownEditButtonNames = true;
    // The columns are written without a leading zero: T61 … T610.
    t.shortColumnNumbers = true;
    addInteger(t, 1, 6, 0, 0);
    addInteger(t, 2, 6, 0, 1);
    addPlainDecimal(t, 3, 0, 2); // average daily yield, kg
    addDecimal(t, 4, 2, 0, 3);   // milking speed, kg per minute
    const int digits[] = {6, 6, 5, 6, 5, 5}; // cells 5 … 10
    for (int n = 5; n <= 10; ++n)
        addInteger(t, n, digits[n - 5], 0, n - 1);
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
