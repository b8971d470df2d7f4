// Report table 14: the line structure list, several rows per key.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("14"), QStringLiteral("sbExcel14"), {3, 4},
                                  QStringLiteral("ГЕНЕАЛОГИЧЕСКАЯ СТРУКТУРА МАТОЧНОГО СТАДА ПО ПРИНАДЛЕЖНОСТИ К ЛИНИЯМ"));
    s.listRows = true;
    return s;
}

} // namespace

// Line structure: one entry row (the line list, the sire number and four head
// counts) that adds a row to the key's list.
ReportTable defineTable14()
{
    ReportTable t = makeTable(
        {16, QStringLiteral("14"), QStringLiteral("Таблица 14"), QStringLiteral("TabSheet16"),
         QStringLiteral("ГЕНЕАЛОГИЧЕСКАЯ СТРУКТУРА МАТОЧНОГО СТАДА ПО ПРИНАДЛЕЖНОСТИ К ЛИНИЯМ В"),
         true, false, AfterSave::Table14List});
    // Any number of rows per key, listed under the entry row; never updated.
    t.rowList = true;
    t.insertOnly = true;
    t.memoHeadings = {QStringLiteral("Ошибки межтабличных"), QStringLiteral(" увязок")};
    // The columns are written without a leading zero: T141 … T146.
    t.shortColumnNumbers = true;
    addCell(t,
            CellSpec{1, QStringLiteral("cbTM1401"), columnName(t, 1), ValueKind::Text, 0, QString(),
                     CellEditor::LineList, 0, 0},
            ColumnSpec{columnName(t, 1), ValueKind::Text, 0, false});
    addCell(t,
            CellSpec{2, cellName(t, 2), columnName(t, 2), ValueKind::Text, 0, digitsMask(20),
                     CellEditor::Masked, 0, 1},
            ColumnSpec{columnName(t, 2), ValueKind::Text, 0, false});
    for (int n = 3; n <= 6; ++n)
        addInteger(t, n, 5, 0, n - 1);
    t.exportSheet = exportSheet;
    return t;
}

} // namespace stadex::tabledefs
