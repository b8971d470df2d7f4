/*
 * Writes a report table's stored data for the current key into its sheet of a copy of the export
 * workbook. exportToSheet takes the table's map from exportSheet, reads the rows with storedRows,
 * copies the template into the doc folder, writes the key header, the year and each mapped cell,
 * then saves and opens the copy. The rows are read and the columns checked before the template is
 * copied, so a missing column stops the export before any file is touched. exportTable runs the
 * same under guarded with the map's own sheet name.
 */
#include "export/export.h"

#include "platform/datamodule.h"
#include "platform/state.h"
#include "export/exportmaps.h"
#include "platform/guard.h"
#include "platform/services.h"
#include "workbook/templatefile.h"
#include "workbook/workbook.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

namespace stadex {

namespace {

QVariant keyValue(const QString &code)
{
    // A key part that parses as a whole number after trimming binds as an integer, so " 12" binds
    // as 12; any other binds as its untrimmed text.
    bool ok = false;
    const qlonglong number = code.trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant(code);
}

// The stored rows of the table for the current key, in the order they were
// stored; one at most for every table but 14.
QList<QSqlRecord> storedRows(const ExportSheet &table)
{
    const RecordKey &key = appState().key;
    QString sql = QStringLiteral("SELECT * FROM ") + table.dataTable
                + QStringLiteral(" WHERE kobl=? AND krn=? AND kh=? AND kkh=? AND kpor=? AND ktip=? AND god=?"
                                 " ORDER BY rowid");
    // Only a list table may yield several rows; every other table takes the first stored one.
    if (!table.listRows)
        sql += QStringLiteral(" LIMIT 1");
    QSqlQuery query = dataMdl().run(sql, {keyValue(key.kobl), keyValue(key.krn), keyValue(key.kh), keyValue(key.kkh),
                                          keyValue(key.kpor), keyValue(key.ktip), keyValue(key.god)});
    QList<QSqlRecord> rows;
    while (query.next())
        rows.append(query.record());
    // Every column of the map must be there before anything is written.
    const QSqlRecord columns = query.record();
    for (const ExportCell &cell : table.cells)
        if (columns.indexOf(cell.column) < 0)
            throw Error(QStringLiteral("В таблице %1 нет поля %2.").arg(table.dataTable, cell.column));
    return rows;
}

// Numbers go in as numbers, the template's format shows them; texts as
// texts; a missing value empties the cell and keeps its format.
void writeValue(Sheet &sheet, int row, int col, const QVariant &value)
{
    // An invalid or NULL value clears the cell and keeps its template format.
    if (!value.isValid() || value.isNull()) {
        sheet.clear(row, col);
        return;
    }
    switch (value.typeId()) {
    // Every numeric type goes in as a double, leaving its look to the template's number format;
    // anything else, a string "12" included, goes in as text.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        sheet.setNumber(row, col, value.toDouble());
        return;
    default:
        break;
    }
    const QString text = value.toString();
    // An empty string clears the cell rather than writing empty text.
    if (text.isEmpty())
        sheet.clear(row, col);
    else
        sheet.setText(row, col, text);
}

void writeKeyHeader(Sheet &sheet, const ExportSheet &table)
{
    const RecordKey &key = appState().key;
    // Table 1 spreads the header over six cells of row 1; every other table puts it whole at (1,
    // 2), the cell the split header's first part uses.
    if (table.splitHeader) {
        for (const auto &[cell, text] : splitKeyHeader(key))
            sheet.setText(cell.row, cell.col, text);
    } else {
        sheet.setText(1, 2, keyHeader(key));
    }
}

void writeYear(Sheet &sheet, const ExportSheet &table, const QList<QSqlRecord> &rows)
{
    // Taken from the first row's god column; with no rows it is a null variant, so the cell is
    // cleared, or with a suffix gets the suffix alone.
    const QVariant year = rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("god"));
    const CellRef at = table.yearCell;
    if (table.yearSuffix.isEmpty())
        writeValue(sheet, at.row, at.col, year);
    else
        sheet.setText(at.row, at.col, (year.isNull() ? QString() : year.toString()) + table.yearSuffix);
}

} // namespace

QString exportToSheet(int ordinal, const QString &sheetName)
{
    const ExportSheet &table = exportSheet(ordinal);
    const QList<QSqlRecord> rows = storedRows(table);

    // An empty docDir falls back to doc/ beside the program; the copy takes the template's file
    // name, so each export writes to the same path.
    const QString docDir = appState().docDir.isEmpty() ? appState().exeDir + QStringLiteral("doc/") : appState().docDir;
    const QString copy = QDir(docDir).filePath(kExportWorkbook);
    copyTemplate(kExportWorkbook, copy);

    Workbook book = Workbook::open(copy);
    Sheet sheet = book.sheet(sheetName);
    // Made active so the copy opens on this table's sheet.
    book.setActiveSheet(sheetName);

    // A list table writes its header with its rows, none when it has none.
    if (!table.listRows || !rows.isEmpty())
        writeKeyHeader(sheet, table);
    writeYear(sheet, table, rows);
    // The map places the first row; with three stored rows and a cell mapped to row 10, that
    // cell's values go to rows 10, 11 and 12.
    if (table.listRows) {
        // The map places the first stored row; each further row goes one
        // sheet row lower, as many as the key has.
        for (int i = 0; i < rows.size(); ++i)
            for (const ExportCell &cell : table.cells)
                writeValue(sheet, cell.row + i, cell.col, rows.at(i).value(cell.column));
    } else {
        // Without a row every mapped cell is cleared, so the sheet shows the template's blanks
        // rather than zeros.
        const QSqlRecord row = rows.isEmpty() ? QSqlRecord() : rows.first();
        for (const ExportCell &cell : table.cells)
            writeValue(sheet, cell.row, cell.col, rows.isEmpty() ? QVariant() : row.value(cell.column));
    }
    // Saved before it is opened, so the opened file holds the new values.
    book.save();

    openWrittenWorkbook(copy);
    return copy;
}

QString exportTable(int ordinal)
{
    QString written;
    // When exportToSheet throws inside guarded, written is never assigned and stays empty, which
    // tells the caller nothing was written.
    guarded([ordinal, &written] { written = exportToSheet(ordinal, exportSheet(ordinal).sheetName); });
    return written;
}

// Each routine exports its page's ordinal to the sheet name it is given and drops the returned
// path; 4a is 5 and 15a is 18, as with ShowTable.
void ExportToExcel1(const QString &sheetName) { exportToSheet(1, sheetName); }
void ExportToExcel2(const QString &sheetName) { exportToSheet(2, sheetName); }
void ExportToExcel3(const QString &sheetName) { exportToSheet(3, sheetName); }
void ExportToExcel4(const QString &sheetName) { exportToSheet(4, sheetName); }
void ExportToExcel4a(const QString &sheetName) { exportToSheet(5, sheetName); }
void ExportToExcel5(const QString &sheetName) { exportToSheet(6, sheetName); }
void ExportToExcel5a(const QString &sheetName) { exportToSheet(7, sheetName); }
void ExportToExcel6(const QString &sheetName) { exportToSheet(8, sheetName); }
void ExportToExcel7(const QString &sheetName) { exportToSheet(9, sheetName); }
void ExportToExcel8(const QString &sheetName) { exportToSheet(10, sheetName); }
void ExportToExcel9(const QString &sheetName) { exportToSheet(11, sheetName); }
void ExportToExcel10(const QString &sheetName) { exportToSheet(12, sheetName); }
void ExportToExcel11(const QString &sheetName) { exportToSheet(13, sheetName); }
void ExportToExcel12(const QString &sheetName) { exportToSheet(14, sheetName); }
void ExportToExcel13(const QString &sheetName) { exportToSheet(15, sheetName); }
void ExportToExcel14(const QString &sheetName) { exportToSheet(16, sheetName); }
void ExportToExcel15(const QString &sheetName) { exportToSheet(17, sheetName); }
void ExportToExcel15a(const QString &sheetName) { exportToSheet(18, sheetName); }

} // namespace stadex
