// Report table 5a: first-calvers by yield class and protein content of the milk.
// The grid, its rules, export map and summary are those of every
// yield-class table (yieldgrid.cpp); what is the table's own stands here.
#include "report/yieldgrid.h"

namespace stadex::tabledefs {

namespace {

// ---- Page and head ------------------------------------------------------------

const YieldKind &kind()
{
    static const YieldKind k{7, QStringLiteral("5a"), QStringLiteral("Таблица 5a"), QStringLiteral("TabSheet6"),
                            QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ-ПЕРВОТЕЛОК С ЗАКОНЧЕННОЙ ЛАКТАЦИЕЙ ПО УДОЮ И СОДЕРЖАНИЮ БЕЛКА В "
                                           "МОЛОКЕ  В   "),
                            true, QStringLiteral("Image10"), QStringLiteral("Image11"), 873, AfterSave::CloseThenLinks};
    return k;
}

PageHead head() { return yieldgrid::head(kind()); }

// ---- Links ----------------------------------------------------------------------

QList<Link> links()
{
    return {
        // 1: no more first-calvers than table 5 counts.
        {QStringLiteral("1"), yieldgrid::grandTotal(QStringLiteral("5a")), Compare::NotMore,
         yieldgrid::grandTotal(QStringLiteral("5")),
         QStringLiteral("Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.5a не должно быть больше "
                        "Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.5.")},
    };
}

// ---- Export and summary -------------------------------------------------------

ExportSheet exportSheet() { return yieldgrid::exportSheet(kind()); }
SheetLayout exportLayout(const ExportSheet &sheet) { return yieldgrid::exportLayout(kind(), sheet); }
SummaryTableDef summary() { return yieldgrid::summary(kind()); }
SheetLayout summaryLayout(const SummaryTableDef &recipe) { return yieldgrid::summaryLayout(kind(), recipe); }

} // namespace

ReportTable defineTable5a()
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
