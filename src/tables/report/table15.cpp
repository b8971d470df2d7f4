// Report table 15: sires by their dams' yield and fat content.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    return exportSheetOf(QStringLiteral("15"), QStringLiteral("sbExcel15"), {2, 9},
                         QStringLiteral("ХАРАКТЕРИСТИКА БЫКОВ-ПРОИЗВОДИТЕЛЕЙ ПО ПРОДУКТИВНОСТИ ИХ МАТЕРЕЙ В"));
}

QList<Link> links()
{
    return {
        {QStringLiteral("b"), Figure{QStringLiteral("15a"), 64}, Compare::NotMore, Figure{QStringLiteral("15"), 64},
         QStringLiteral("Значению ячейки(64) Итого быков\\Всего в группе из Табл.15a не должно быть больше "
                        "Значения ячейки(64) Итого быков\\Всего в группе из Табл.15.")},
    };
}

} // namespace

ReportTable defineTable15()
{
    ReportTable t = defineSiresTable(17);
    t.links = links();
    // The table's own cross-table check comes with its checks.
    t.checksLinksAfterSave = false;
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
