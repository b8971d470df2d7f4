// Report table 4: cows by yield class and fat content of the milk.
// The grid, its rules, export map and summary are those of every
// yield-class table (yieldgrid.cpp); what is the table's own stands here.
#include "report/yieldgrid.h"

namespace stadex::tabledefs {

namespace {

// ---- Page and head ------------------------------------------------------------

const YieldKind &kind()
{
    static const YieldKind k{4, QStringLiteral("4"), QStringLiteral("Таблица 4"), QStringLiteral("TabSheet4"),
                            QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО УДОЮ И СОДЕРЖАНИЮ ЖИРА В МОЛОКЕ ЗА ПОСЛЕДНЮЮ ЗАКОНЧЕННУЮ "
                                           "ЛАКТАЦИЮ ПО ВСЕМУ ПОГОЛОВЬЮ В   "),
                            false, QStringLiteral("Image7"), QStringLiteral("Image8"), 870, AfterSave::LinksThenReload};
    return k;
}

PageHead head() { return yieldgrid::head(kind()); }

// ---- Links ----------------------------------------------------------------------

QList<Link> links()
{
    return {
        // 1: the cows of the table are table 3's whole herd.
        {QStringLiteral("1"), Figure{QStringLiteral("3"), 1}, Compare::Equal, yieldgrid::grandTotal(QStringLiteral("4")),
         QStringLiteral("Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Значению ячейки(229) "
                        "Всего коров\\Всего коров в группе из Табл.4.")},
        // 2: table 4a counts no more cows than this table.
        {QStringLiteral("2"), yieldgrid::grandTotal(QStringLiteral("4a")), Compare::NotMore,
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

ReportTable defineTable4()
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
