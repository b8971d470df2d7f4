#include "tables/def_build.h"

namespace stadex::tabledefs {

// Crossbreeding volumes: 5 rows (total and the blood levels), each a presence
// flag and 5 head counts; then the improved and the improving breed codes.
ReportTable defineTable12()
{
    ReportTable t = makeTable({14, QStringLiteral("12"), QStringLiteral("Таблица 12"),
                               QStringLiteral("TabSheet14"),
                               QStringLiteral("ОБЪЕМЫ СКРЕЩИВАНИЯ И НАЛИЧИЕ ПОГОЛОВЬЯ В "), true,
                               true, AfterSave::LinksThenReload});
    for (int row = 0; row < 5; ++row) {
        const int flag = 6 * row + 1;
        addComputed(t, flag, ValueKind::Presence);
        for (int col = 0; col < 5; ++col)
            addInteger(t, flag + 1 + col, 6, row, col);
    }
    addComputed(t, 31, ValueKind::Code); // improved breed or type
    addComputed(t, 32, ValueKind::Code); // improving breed
    return t;
}

// Crossbreeding results: 5 rows, each a presence flag and three lactation
// groups of (head, yield, fat %, protein %, live mass); then the two codes.
ReportTable defineTable13()
{
    ReportTable t = makeTable({15, QStringLiteral("13"), QStringLiteral("Таблица 13"),
                               QStringLiteral("TabSheet15"),
                               QStringLiteral("РЕЗУЛЬТАТЫ СКРЕЩИВАНИЯ В "), true, false,
                               AfterSave::LinksThenReload});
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
    return t;
}

// Line structure: one entry row (the line list, the sire number and four head
// counts) that adds a row to the key's list.
ReportTable defineTable14()
{
    ReportTable t = makeTable(
        {16, QStringLiteral("14"), QStringLiteral("Таблица 14"), QStringLiteral("TabSheet16"),
         QStringLiteral("ГЕНЕАЛОГИЧЕСКАЯ СТРУКТУРА МАТОЧНОГО СТАДА ПО ПРИНАДЛЕЖНОСТИ К ЛИНИЯМ В"),
         true, false, AfterSave::Table14List});
    addCell(t,
            CellSpec{QStringLiteral("cbTM1401"), columnName(t, 1), ValueKind::Text, 0, QString(),
                     CellEditor::LineList, 0, 0},
            ColumnSpec{columnName(t, 1), ValueKind::Text, 0, false});
    addCell(t,
            CellSpec{cellName(t, 2), columnName(t, 2), ValueKind::Text, 0, digitsMask(20),
                     CellEditor::Masked, 0, 1},
            ColumnSpec{columnName(t, 2), ValueKind::Text, 0, false});
    for (int n = 3; n <= 6; ++n)
        addInteger(t, n, 5, 0, n - 1);
    return t;
}

// Sires by their dams' yield and fat (15) or protein (15a): 8 rows of 9
// cells; column 0 is the group's total.
ReportTable defineSiresTable(int ordinal)
{
    const bool protein = ordinal == 18;
    ReportTable t = makeTable(
        {ordinal, protein ? QStringLiteral("15a") : QStringLiteral("15"),
         protein ? QStringLiteral("Таблица 15а") : QStringLiteral("Таблица 15"),
         protein ? QStringLiteral("TabSheet18") : QStringLiteral("TabSheet17"),
         QStringLiteral("ХАРАКТЕРИСТИКА БЫКОВ-ПРОИЗВОДИТЕЛЕЙ ПО ПРОДУКТИВНОСТИ ИХ МАТЕРЕЙ В"), true,
         false, protein ? AfterSave::AllLinks : AfterSave::LinksThenReload});
    for (int n = 1; n <= 72; ++n) {
        const int col = (n - 1) % 9;
        addInteger(t, n, col == 0 ? 4 : 3, (n - 1) / 9, col);
    }
    return t;
}

} // namespace stadex::tabledefs
