// Report table 5a: first-calvers by yield class and protein content of the milk.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("5a"), QStringLiteral("sbToExcel5a"), {4, 6},
                                  QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ-ПЕРВОТЕЛОК С ЗАКОНЧЕННОЙ ЛАКТАЦИЕЙ ПО УДОЮ И СОДЕРЖАНИЮ БЕЛКА В МОЛОКЕ В"));
    return s;
}

QList<Link> links()
{
    return {
        {QStringLiteral("1"), Figure{QStringLiteral("5a"), 229}, Compare::NotMore, Figure{QStringLiteral("5"), 229},
         QStringLiteral("Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.5a не должно быть больше "
                        "Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.5.")},
    };
}
} // namespace

ReportTable defineTable5a()
{
    ReportTable t = defineYieldTable(7);
    t.links = links();
    // The table's own cross-table check comes with its checks.
    t.checksLinksAfterSave = false;
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
