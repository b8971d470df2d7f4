#pragma once

// What the report tables' own files are written with: the page building
// blocks, the rule and link types, and the pieces of the export and summary
// sheets. Only the files under report/ include it.

#include "export/exportmaps.h"
#include "export/exporttemplate.h"
#include "summary/summaryengine.h"
#include "summary/summarytemplate.h"
#include "report/catalog.h"
#include "tables/def_build.h"
#include "workbook/workbook.h"

namespace stadex::tabledefs {

// The workbook's "A1" names and the rules' cell names beside the catalog's.
using ::stadex::cellName;

inline QLine hLine(int y, int x1, int x2) { return QLine(x1, y, x2, y); }
inline QLine vLine(int x, int y1, int y2) { return QLine(x, y1, x, y2); }

// The export sheet of the table with that label: sheet "Табл" + label with a
// Cyrillic а, the page's export button, the year cell and the title line.
ExportSheet exportSheetOf(const QString &label, const QString &button, CellRef year, const QString &title,
                          const QString &titleEnd = QStringLiteral("Г."));
// A grid of lines × columns written in cell numbers, filled line by line
// from cell 1: line i lies in rows[i - 1], grid column j in sheet column
// firstCol + j - 1.
QList<ExportCell> exportGrid(int columns, const QList<int> &rows, int firstCol);

// "sum(T101)" … for cells first … last of the table.
QStringList sumsOf(const ReportTable &table, int first, int last);

} // namespace stadex::tabledefs
