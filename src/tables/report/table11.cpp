// Report table 11: breeding animals sold.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    // This sheet passes a fifth, empty argument and sets yearSuffix. Neither happens for the other
    // sheets shown.
    ExportSheet s = exportSheetOf(QStringLiteral("11"), QStringLiteral("sbExcel11"), {2, 5},
                                  QStringLiteral("ХАРАКТЕРИСТИКА РЕАЛИЗОВАННЫХ ПЛЕМЕННЫХ ЖИВОТНЫХ В"), QStringLiteral(""));
    s.yearSuffix = QStringLiteral(" году");
    return s;
}

} // namespace

// Breeding animals sold: 8 rows of 4 cells.
ReportTable defineTable11()
{
    ReportTable t = makeTable(
        {13, QStringLiteral("11"), QStringLiteral("Таблица 11"), QStringLiteral("TabSheet13"),
         QStringLiteral("ХАРАКТЕРИСТИКА РЕАЛИЗОВАННЫХ ПЛЕМЕННЫХ ЖИВОТНЫХ В "), false, true,
         AfterSave::NextPage});
    // There are 32 cells, four per row. For example, n = 5 goes to row 1, column 0, and n = 32 to
    // row 7, column 3.
    for (int n = 1; n <= 32; ++n)
        addInteger(t, n, 6, (n - 1) / 4, (n - 1) % 4);
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
