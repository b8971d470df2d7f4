#pragma once

#include "platform/state.h"
#include "workbook/workbook.h"

#include <QList>
#include <QString>

namespace stadex {

// A cell of the table, by number, and the sheet cell its value goes to;
// the catalog fills in the cell's column.
struct ExportCell {
    ExportCell() = default;
    ExportCell(int cell, int row, int col, QString column = QString())
        : cell(cell), row(row), col(col), column(std::move(column))
    {
    }
    int cell = 0;
    int row = 0;
    int col = 0;
    QString column; // "T101", "T61", "T4a229"
};

// How one report table goes into its sheet of the export workbook.
struct ExportSheet {
    int ordinal = 0;         // 1 … 18 in table order
    QString label;           // "1" … "15a" (Latin a)
    QString sheetName;       // "Табл1" … "Табл15а" (Cyrillic Т and а)
    QString dataTable;       // "tabl1" … "tabl15a"
    QString buttonName;      // objectName of the page's export button
    bool splitHeader = false; // the key header as six cells of row 1 (table 1)
    bool listRows = false;   // many stored rows per key (table 14)
    CellRef yearCell;
    QString yearSuffix;      // appended to the year (table 11: " году")
    QString title;           // the sheet's title line, before the year
    QString titleEnd;        // after the year ("ГОДУ", "Г.")
    QList<ExportCell> cells; // in ascending cell order
};

// The export workbook and its template.
inline const QString kExportWorkbook = QStringLiteral("outstadex.xlsx");

// Every export button is a square of this many pixels.
constexpr int kExportButtonSize = 35;

// The tool tip of every export button.
const QString &exportHint();

// The eighteen tables in table order.
const QList<ExportSheet> &exportSheets();
// By ordinal 1 … 18; throws stadex::Error for another number.
const ExportSheet &exportSheet(int ordinal);

// "Область 5  Район 3  Хозяйство 12  Кат.хозяйства 21  Порода 40  Тип породы 41"
QString keyHeader(const RecordKey &key);
// The six cells of table 1's header: B1, C1, D1, F1, I1, K1.
QList<std::pair<CellRef, QString>> splitKeyHeader(const RecordKey &key);

} // namespace stadex
