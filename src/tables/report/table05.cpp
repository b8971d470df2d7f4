// Report table 5: first-calvers by yield class and fat content of the milk.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("5"), QStringLiteral("sbToExcel5"), {4, 6},
                                  QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ-ПЕРВОТЕЛОК С ЗАКОНЧЕННОЙ ЛАКТАЦИЕЙ ПО УДОЮ И СОДЕРЖАНИЮ ЖИРА В МОЛОКЕ В"));
    return s;
}

QList<Link> links() { return {}; }
} // namespace

ReportTable defineTable5()
{
    ReportTable t = defineYieldTable(6);
    t.links = links();
    // The table's own cross-table check comes with its checks.
    t.checksLinksAfterSave = false;
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
