// Report table 13: crossbreeding results.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("13"), QStringLiteral("sbExcel13"), {2, 8},
                                  QStringLiteral("РЕЗУЛЬТАТЫ СКРЕЩИВАНИЯ В"));
    return s;
}

} // namespace

// Crossbreeding results: 5 rows, each a presence flag and three lactation
// groups of (head, yield, fat %, protein %, live mass); then the two codes.
ReportTable defineTable13()
{
    ReportTable t = makeTable({15, QStringLiteral("13"), QStringLiteral("Таблица 13"),
                               QStringLiteral("TabSheet15"),
                               QStringLiteral("РЕЗУЛЬТАТЫ СКРЕЩИВАНИЯ В "), true, false,
                               AfterSave::LinksThenReload});
    t.breedPick = {QStringLiteral("cbKodPorTbl13"), QStringLiteral("lblTM1381"), QStringLiteral("lblTM1382"),
                   QStringLiteral("Улучшаемая порода или тип "), QString(), 192, 490, 648, true};
    for (int row = 0; row < 5; ++row) {
        const int flag = 16 * row + 1;
        addComputed(t, flag, ValueKind::Presence);
        for (int group = 0; group < 3; ++group) {
            const int first = flag + 1 + 5 * group;
            const int col = 5 * group;
            addInteger(t, first, 6, row, col);
            addInteger(t, first + 1, 5, row, col + 1);
            addDecimal(t, first + 2, 2, row, col + 2);
            addDecimal(t, first + 3, 2, row, col + 3);
            addInteger(t, first + 4, 3, row, col + 4);
        }
    }
    addComputed(t, 81, ValueKind::Code); // improved breed or type
    addComputed(t, 82, ValueKind::Code); // improving breed
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
