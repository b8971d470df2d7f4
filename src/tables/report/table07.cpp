// Report table 7: insemination of cows and heifers.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("7"), QStringLiteral("sbExcel7"), {2, 5},
                                  QStringLiteral("ОСЕМЕНЕНО КОРОВ И ТЕЛОК В"));
    return s;
}

QList<Link> links()
{
    return {
        {QStringLiteral("c"), Figure{QStringLiteral("14"), 4}, Compare::Equal, Figure{QStringLiteral("7"), 1},
         QStringLiteral("Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) "
                        "Коровы\\Всего в стаде из Табл.7.")},
    };
}
} // namespace

// Insemination: cows in column 0, heifers of breeding age in column 1;
// T708 and T721 flag a non-zero total of each group.
ReportTable defineTable7()
{
    ReportTable t = makeTable({9, QStringLiteral("7"), QStringLiteral("Таблица 7"),
                               QStringLiteral("TabSheet9"),
                               QStringLiteral("ОСЕМЕНЕНО КОРОВ И ТЕЛОК В "), true, true,
                               AfterSave::LinksThenReload});
    // Rows of the cows' cells 701 … 707 and the heifers' cells 709 … 720.
    const int cowRows[] = {0, 1, 2, 3, 5, 6, 7};
    const int heiferRows[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
    for (int n = 701; n <= 707; ++n) {
        if (n == 707)
            addDecimal(t, 7, 1, cowRows[6], 0);
        else
            addInteger(t, n - 700, 6, cowRows[n - 701], 0);
    }
    addComputed(t, 8, ValueKind::Presence);
    for (int n = 709; n <= 720; ++n) {
        if (n == 715)
            addDecimal(t, 15, 1, heiferRows[n - 709], 1);
        else
            addInteger(t, n - 700, 6, heiferRows[n - 709], 1);
    }
    addComputed(t, 21, ValueKind::Presence);
    t.links = links();
    // The table's own cross-table check comes with its checks.
    t.checksLinksAfterSave = false;
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
