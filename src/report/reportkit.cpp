/*
 * Shared builders for the report tables: export sheet names, the cell numbering of an export grid,
 * and one sum expression per page cell.
 */
#include "report/reportkit.h"

namespace stadex::tabledefs {

ExportSheet exportSheetOf(const QString &label, const QString &button, CellRef year, const QString &title,
                          const QString &titleEnd)
{
    ExportSheet s;
    s.label = label;
    QString suffix = label;
    // Only the sheet name gets the Cyrillic а: label "15a" gives sheet "Табл15а" but data table
    // "tabl15a".
    suffix.replace(u'a', QChar(0x0430));
    s.sheetName = QStringLiteral("Табл") + suffix;
    s.dataTable = QStringLiteral("tabl") + label;
    s.buttonName = button;
    s.yearCell = year;
    s.title = title;
    s.titleEnd = titleEnd;
    return s;
}

QList<ExportCell> exportGrid(int columns, const QList<int> &rows, int firstCol)
{
    QList<ExportCell> cells;
    for (int i = 0; i < rows.size(); ++i)
        for (int j = 0; j < columns; ++j)
            cells.append({i * columns + j + 1, rows[i], firstCol + j});
    return cells;
}

QStringList sumsOf(const ReportTable &table, int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list.append(QStringLiteral("sum(%1)").arg(table.column(n).toLower()));
    return list;
}

} // namespace stadex::tabledefs
