#pragma once

#include <QString>

namespace stadex {

// Writes the stored row of report table `ordinal` (1 … 18) for the current
// key into its sheet of a copy of the export workbook and opens the copy.
// Failures are shown in the error box. The path of the copy written, empty
// when nothing was written.
QString exportTable(int ordinal);

// The same for the sheet named; throws stadex::Error. The copy is
// doc/outstadex.xlsx in the program folder; its path is returned.
QString exportToSheet(int ordinal, const QString &sheetName);

// The export routine of each page, called with the page's sheet name.
void ExportToExcel1(const QString &sheetName);
void ExportToExcel2(const QString &sheetName);
void ExportToExcel3(const QString &sheetName);
void ExportToExcel4(const QString &sheetName);
void ExportToExcel4a(const QString &sheetName);
void ExportToExcel5(const QString &sheetName);
void ExportToExcel5a(const QString &sheetName);
void ExportToExcel6(const QString &sheetName);
void ExportToExcel7(const QString &sheetName);
void ExportToExcel8(const QString &sheetName);
void ExportToExcel9(const QString &sheetName);
void ExportToExcel10(const QString &sheetName);
void ExportToExcel11(const QString &sheetName);
void ExportToExcel12(const QString &sheetName);
void ExportToExcel13(const QString &sheetName);
void ExportToExcel14(const QString &sheetName);
void ExportToExcel15(const QString &sheetName);
void ExportToExcel15a(const QString &sheetName);

} // namespace stadex
