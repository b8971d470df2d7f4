// Report table 4a: cows by yield class and protein content of the milk.
// The grid, its rules, export map and summary are those of every
// yield-class table (yieldgrid.cpp); what is the table's own stands here.
#include "report/yieldgrid.h"

namespace stadex::tabledefs {

namespace {

// ---- Page and head ------------------------------------------------------------

const YieldKind &kind()
{
    static const YieldKind k{5, QStringLiteral("4a"), QStringLiteral("Таблица 4а"), QStringLiteral("TabSheet5"),
                            QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО УДОЮ И СОДЕРЖАНИЮ БЕЛКА В МОЛОКЕ ЗА ПОСЛЕДНЮЮ ЗАКОНЧЕННУЮ "
                                           "ЛАКТАЦИЮ ПО ВСЕМУ ПОГОЛОВЬЮ В   "),
                            true, QStringLiteral("Image4"), QStringLiteral("Image9"), 870, AfterSave::CloseThenLinks};
    return k;
}

PageHead head() { return yieldgrid::head(kind()); }

// ---- Links ----------------------------------------------------------------------

QList<Link> links()
{
    return {
        // 1: no more cows than table 4 counts.
        {QStringLiteral("1"), yieldgrid::grandTotal(QStringLiteral("4a")), Compare::NotMore,
         yieldgrid::grandTotal(QStringLiteral("4")),
         QStringLiteral("Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.4a не должно быть больше "
                        "Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.4.")},
    };
}

// ---- Export and summary -------------------------------------------------------

ExportSheet exportSheet() { return yieldgrid::exportSheet(kind()); }
SheetLayout exportLayout(const ExportSheet &sheet) { return yieldgrid::exportLayout(kind(), sheet); }
SummaryTableDef summary() { return yieldgrid::summary(kind()); }
SheetLayout summaryLayout(const SummaryTableDef &recipe) { return yieldgrid::summaryLayout(kind(), recipe); }

} // namespace

ReportTable defineTable4a()
{
    ReportTable t = yieldgrid::page(kind());
    t.head = head;
    t.rules = yieldgrid::rules();
    t.links = links();
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
