// Report table 12: crossbreeding volumes and animals present.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("12"), QStringLiteral("sbExcel12"), {2, 4},
                                  QStringLiteral("ОБЪЕМЫ СКРЕЩИВАНИЯ И НАЛИЧИЕ ПОГОЛОВЬЯ В"));
    return s;
}

// A shorthand for a cell of table 13.
Figure t13(int n) { return {QStringLiteral("13"), n}; }

// Each link sums the head cells of the three lactation groups in one table 13 row and requires the
// sum not to exceed column 1 of the next row in table 12. For example, table 13 cells 2, 7 and 12
// holding 10, 5 and 3 require table 12 cell 10 to be at least 18.
QList<Link> links()
{
    return {
        {QStringLiteral("1"), FigureSum({t13(2), t13(7), t13(12)}), Compare::NotMore, Figure{QStringLiteral("12"), 10},
         QStringLiteral("Значение ячейки(8) Коровы\\50% из Табл.12 не должно быть меньше Суммы значений ячеек(1,6 и 11) "
                        "из Табл.13.")},
        {QStringLiteral("2"), FigureSum({t13(18), t13(23), t13(28)}), Compare::NotMore, Figure{QStringLiteral("12"), 16},
         QStringLiteral("Значение ячейки(13) Коровы\\75% из Табл.12 не должно быть меньше Суммы значений ячеек(16,21 и 26) "
                        "из Табл.13.")},
        {QStringLiteral("3"), FigureSum({t13(34), t13(39), t13(44)}), Compare::NotMore, Figure{QStringLiteral("12"), 22},
         QStringLiteral("Значение ячейки(18) Коровы\\87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(31,36 и 41) "
                        "из Табл.13.")},
        {QStringLiteral("4"), FigureSum({t13(50), t13(55), t13(60)}), Compare::NotMore, Figure{QStringLiteral("12"), 28},
         QStringLiteral("Значение ячейки(23) Коровы\\более 87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(46,51 и 56) "
                        "из Табл.13.")},
    };
}
} // namespace

// Crossbreeding volumes: 5 rows (total and the blood levels), each a presence
// flag and 5 head counts; then the improved and the improving breed codes.
ReportTable defineTable12()
{
    ReportTable t = makeTable({14, QStringLiteral("12"), QStringLiteral("Таблица 12"),
                               QStringLiteral("TabSheet14"),
                               QStringLiteral("ОБЪЕМЫ СКРЕЩИВАНИЯ И НАЛИЧИЕ ПОГОЛОВЬЯ В "), true,
                               true, AfterSave::LinksThenReload});
    t.breedPick = {QStringLiteral("cbKodPorTbl12"), QStringLiteral("lblTM1231"), QStringLiteral("lblTM1232"),
                   QStringLiteral("Улучшаемая порода или тип"), QStringLiteral("  "), 200, 450, 576, false};
    // Row r takes cells 6r + 1 to 6r + 6: the presence flag first, then five counts in columns
    // 0–4. For example, row 2 is flag 13 with counts 14–18. Row 4 ends at 30, so the codes take 31
    // and 32.
    for (int row = 0; row < 5; ++row) {
        const int flag = 6 * row + 1;
        addComputed(t, flag, ValueKind::Presence);
        for (int col = 0; col < 5; ++col)
            addInteger(t, flag + 1 + col, 6, row, col);
    }
    addComputed(t, 31, ValueKind::Code); // improved breed or type
    addComputed(t, 32, ValueKind::Code); // improving breed
    t.links = links();
    // The table's own cross-table check comes with its checks.
    t.checksLinksAfterSave = false;
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
