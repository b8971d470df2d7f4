// Report table 4: cows by yield class and fat content of the milk.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("4"), QStringLiteral("sbToExcel4"), {4, 6},
                                  QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО УДОЮ И СОДЕРЖАНИЮ ЖИРА В МОЛОКЕ ЗА ПОСЛЕДНЮЮ ЗАКОНЧЕННУЮ ЛАКТАЦИЮ ПО ВСЕМУ ПОГОЛОВЬЮ В"));
    return s;
}

QList<Link> links()
{
    // The all-links check reads the link to table 4a; the table's own
    // cross-table check comes with its checks.
    return {};
}
} // namespace

ReportTable defineTable4()
{
    ReportTable t = defineYieldTable(4);
    t.links = links();
    // The table's own cross-table check comes with its checks.
    t.checksLinksAfterSave = false;
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
