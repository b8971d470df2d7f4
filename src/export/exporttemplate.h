#pragma once

#include "workbook/layout.h"

#include <QList>
#include <QString>
#include <utility>

namespace stadex {

struct ExportSheet;

// Pieces the tables' export sheets are laid out with.
namespace exportlayout {
CellLook titleLook(CellLook::Align align);
CellLook headLook(double size = 9);
CellLook labelLook();
CellLook valueLook(const QString &format = QStringLiteral("0"));
QString ref(int row, int col);
QString range(int top, int left, int bottom, int right);
// The title line: the title right-aligned over the columns before the year
// cell, the year, then the closing word.
void titleLine(SheetLayout &sheet, const ExportSheet &table, double height);
// Line labels over columns A … lastLabelCol and bordered value cells beside.
void lines(SheetLayout &sheet, const QList<std::pair<int, QString>> &labels, int lastLabelCol, int firstValueCol,
           int lastValueCol);
} // namespace exportlayout

// The export workbook's template: one sheet per report table, in table
// order, each with its title line around the year cell; the sheets of tables
// 1, 2 and 3 carry their full printed table around the cells the export
// writes.
WorkbookLayout exportWorkbookLayout();

} // namespace stadex
