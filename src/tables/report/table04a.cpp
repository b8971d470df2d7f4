// Report table 4a: cows by yield class and protein content of the milk.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("4a"), QStringLiteral("sbToExcel4a"), {4, 6},
                                  QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО УДОЮ И СОДЕРЖАНИЮ БЕЛКА В МОЛОКЕ ЗА ПОСЛЕДНЮЮ ЗАКОНЧЕННУЮ ЛАКТАЦИЮ ПО ВСЕМУ ПОГОЛОВЬЮ В"));
    return s;
}

QList<Link> links()
{
    return {
        {QStringLiteral("1"), Figure{QStringLiteral("4a"), 229}, Compare::NotMore, Figure{QStringLiteral("4"), 229},
         QStringLiteral("Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.4a не должно быть больше "
                        "Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.4.")},
    };
}
} // namespace

ReportTable defineTable4a()
{
    ReportTable t = defineYieldTable(5);
    t.links = links();
    // The table's own cross-table check comes with its checks.
    t.checksLinksAfterSave = false;
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
