// Report table 15a: sires by their dams' yield and protein content.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    return exportSheetOf(QStringLiteral("15a"), QStringLiteral("sbExcel15a"), {2, 9},
                         QStringLiteral("ХАРАКТЕРИСТИКА БЫКОВ-ПРОИЗВОДИТЕЛЕЙ ПО ПРОДУКТИВНОСТИ ИХ МАТЕРЕЙ В"));
}

} // namespace

ReportTable defineTable15a()
{
    ReportTable t = defineSiresTable(18);
    t.memoHeadings = {QStringLiteral("Итоговая проверка всех"), QStringLiteral("межтабличных увязок")};
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
