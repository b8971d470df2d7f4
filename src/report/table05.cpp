// Report table 5: first-calvers by yield class and fat content of the milk.
// The grid, its rules, export map and summary are those of every
// yield-class table (yieldgrid.cpp); what is the table's own stands here.
#include "report/yieldgrid.h"

namespace stadex::tabledefs {

namespace {

// ---- Page and head ------------------------------------------------------------

const YieldKind &kind()
{
    static const YieldKind k{6, QStringLiteral("5"), QStringLiteral("Таблица 5"), QStringLiteral("TabSheet7"),
                            QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ-ПЕРВОТЕЛОК С ЗАКОНЧЕННОЙ ЛАКТАЦИЕЙ ПО УДОЮ И СОДЕРЖАНИЮ ЖИРА В "
                                           "МОЛОКЕ  В   "),
                            false, QStringLiteral("Image12"), QStringLiteral("Image13"), 870, AfterSave::LinksThenReload};
    return k;
}

PageHead head() { return yieldgrid::head(kind()); }

// ---- Links ----------------------------------------------------------------------

QList<Link> links()
{
    return {
        // 1: the first-calvers of the table are table 3's first lactation.
        {QStringLiteral("1"), Figure{QStringLiteral("3"), 8}, Compare::Equal, yieldgrid::grandTotal(QStringLiteral("5")),
         QStringLiteral("Значение ячейки(8) 1 лактация\\Всего из Табл.3 не равно Значению ячейки(229) "
                        "Всего коров\\Всего коров в группе из Табл.5.")},
        // 2: table 5a counts no more first-calvers than this table.
        {QStringLiteral("2"), yieldgrid::grandTotal(QStringLiteral("5a")), Compare::NotMore,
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

ReportTable defineTable5()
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
