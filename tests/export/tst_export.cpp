/*
 * Tests the export of stored table rows into a copy of the workbook template. For the current key,
 * an export copies the template to doc/outstadex.xlsx in the workplace, fills one sheet's year,
 * header and mapped figure cells, makes that sheet active and hands the file to the launcher. The
 * helpers create the data tables and store rows whose figures follow from their cell numbers. They
 * also rebuild the expected cell maps from the printed grids, so each test can check every written
 * cell against those figures and every other cell against the template. Failures are expected
 * either as dialog texts or as a thrown stadex::Error.
 */
#include "platform/datamodule.h"
#include "platform/state.h"
#include "export/export.h"
#include "export/exportmaps.h"
#include "platform/errors.h"
#include "workbook/templatefile.h"
#include "workbook/workbook.h"
#include "workplace.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace stadex;

namespace {

// The key every export here runs for. Its seven parts supply the header texts that checkHeader
// expects and the year 2025 checked in the year cells, and storeRow writes them into the key
// columns.
const RecordKey kKey{"36", "1", "5", "2", "1", "11", "2025"};

// Where the figures of a table land, worked out from the printed grids.
QList<ExportCell> expectedCells(int table)
{
    QList<ExportCell> cells;
    // Column names are T, then the table number, then the cell number in two digits: table 1, cell
    // 5 gives T105, and cell 80 gives T180.
    auto name = [table](int n) { return QStringLiteral("T%1%2").arg(table).arg(n, 2, 10, QLatin1Char('0')); };
    if (table == 1)
        for (int n = 1; n <= 80; ++n) {
            const int line = (n - 1) / 10 + 1;
            cells.append({n, line == 1 ? 12 : 12 + line, (n - 1) % 10 + 4, name(n)});
        }
    // Table 2 is the single column F. Cell 1 is on row 4, cell 12 on row 17 and cells 2 to 11 on
    // rows 6 to 15, so rows 5 and 16 stay free.
    if (table == 2)
        for (int n = 1; n <= 12; ++n)
            cells.append({n, n == 1 ? 4 : n == 12 ? 17 : n + 4, 6, name(n)});
    if (table == 3)
        for (int n = 1; n <= 28; ++n) {
            const int line = (n - 1) / 7 + 1;
            cells.append({n, line == 1 ? 8 : 8 + line, (n - 1) % 7 + 4, name(n)});
        }
    return cells;
}

// The stored figure of a cell: its number, a quarter more for the
// percentages of table 3 and a half more for its kilograms.
QVariant storedValue(int table, int n)
{
    // The position within a table-3 line decides the value. n = 10 gives (10 - 1) % 7 = 2 and is
    // stored as 10.25, n = 4 gives 3 and is stored as 4.5, and positions 0, 1 and 6 keep the plain
    // number.
    if (table == 3 && ((n - 1) % 7 == 2 || (n - 1) % 7 == 4))
        return n + 0.25;
    if (table == 3 && ((n - 1) % 7 == 3 || (n - 1) % 7 == 5))
        return n + 0.5;
    // Cell 10 is the only fraction in table 2: it is stored as 3.5 instead of 10.
    if (table == 2 && n == 10)
        return 3.5;
    return n;
}

// Builds one data table with a REAL column per mapped cell plus seven integer key columns. A table
// that already exists is kept as it is unless columns are left out.
void createTable(const ExportSheet &table, const QStringList &leaveOut = {})
{
    QStringList columns;
    for (const ExportCell &cell : table.cells)
        if (!leaveOut.contains(cell.column))
            columns << cell.column + QStringLiteral(" REAL");
    for (const char *key : {"kobl", "krn", "kh", "kkh", "kpor", "ktip", "god"})
        columns << QString::fromLatin1(key) + QStringLiteral(" INTEGER");
    // A table short of columns replaces the one the database was made with.
    if (!leaveOut.isEmpty())
        dataMdl().run(QStringLiteral("DROP TABLE IF EXISTS ") + table.dataTable);
    dataMdl().run(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + table.dataTable + u'(' + columns.join(u',') + u')');
}

// Inserts one row for the given key into the data table of export sheet ordinal, taking figure n
// from storedValue(ordinal, n). Storing the same key twice gives two identical rows.
void storeRow(int ordinal, const RecordKey &key)
{
    const ExportSheet &table = exportSheet(ordinal);
    QStringList names;
    QVariantList values;
    for (int n = 1; n <= table.cells.size(); ++n) {
        names << table.cells[n - 1].column;
        values << storedValue(ordinal, n);
    }
    // Key parts go in as integers, so "36" is stored as 36 and "2025" as 2025.
    for (const auto &[column, value] : {std::pair{"kobl", key.kobl}, {"krn", key.krn}, {"kh", key.kh},
                                        {"kkh", key.kkh}, {"kpor", key.kpor}, {"ktip", key.ktip}, {"god", key.god}}) {
        names << QString::fromLatin1(column);
        values << value.toInt();
    }
    // One ? placeholder per column, bound in order to the values list.
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    dataMdl().run(QStringLiteral("INSERT INTO ") + table.dataTable + u'(' + names.join(u',') + QStringLiteral(") VALUES (")
                      + marks.join(u',') + u')',
                  values);
}

// Makes kKey the current key in appState, which is the key the exports below are checked against.
void prepareTables()
{
    for (const ExportSheet &table : exportSheets())
        createTable(table);
    appState().key = kKey;
}

// The export's fixed output path inside the workplace; every export in a test replaces this one
// file.
QString exportedFile(const Workplace &place) { return place.path(QStringLiteral("doc/outstadex.xlsx")); }

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that is absent or cannot be opened yields an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every cell of the sheet that the export did not write is as the template
// has it, value and style.
void compareUnwritten(Sheet &written, Sheet &original, const QSet<QString> &writtenCells)
{
    // Cells used in either sheet are checked. This catches a stray value written where the
    // template has none as well as a template cell that went missing; a cell used in both sheets
    // is simply checked twice.
    QList<CellRef> cells = written.usedCells() + original.usedCells();
    for (const CellRef &cell : cells) {
        if (writtenCells.contains(cellName(cell)))
            continue;
        const CellValue a = written.value(cell.row, cell.col);
        const CellValue b = original.value(cell.row, cell.col);
        QVERIFY2(a.kind == b.kind && a.number == b.number && a.text == b.text, qPrintable(cellName(cell)));
        QVERIFY2(written.style(cell.row, cell.col) == original.style(cell.row, cell.col), qPrintable(cellName(cell)));
    }
}

// Names every cell the export may write on a sheet: the year cell, the header cells and each
// mapped figure cell. The set is used to skip those cells in comparisons and to pre-fill them in a
// template.
QSet<QString> writtenCells(const ExportSheet &table)
{
    QSet<QString> cells{cellName(table.yearCell)};
    // A split header puts each key part in its own cell; otherwise the whole header goes into B1.
    if (table.splitHeader)
        for (const auto &[cell, text] : splitKeyHeader(kKey))
            cells << cellName(cell);
    else
        cells << QStringLiteral("B1");
    for (const ExportCell &cell : table.cells)
        cells << cellName(cell.row, cell.col);
    return cells;
}

// Table 1 has one header cell per key part, in B1, C1, D1, F1, I1 and K1. Every other table joins
// the parts with two spaces in B1.
void checkHeader(Sheet &sheet, const ExportSheet &table)
{
    if (table.ordinal == 1) {
        QCOMPARE(sheet.value(1, 2).text, QStringLiteral("Область 36"));
        QCOMPARE(sheet.value(1, 3).text, QStringLiteral("Район 1"));
        QCOMPARE(sheet.value(1, 4).text, QStringLiteral("Хозяйство 5"));
        QCOMPARE(sheet.value(1, 6).text, QStringLiteral("Кат.хозяйства 2"));
        QCOMPARE(sheet.value(1, 9).text, QStringLiteral("Порода 1"));
        QCOMPARE(sheet.value(1, 11).text, QStringLiteral("Тип породы 11"));
    } else {
        QCOMPARE(sheet.value(1, 2).text,
                 QStringLiteral("Область 36  Район 1  Хозяйство 5  Кат.хозяйства 2  Порода 1  Тип породы 11"));
    }
}

} // namespace

// Each _data slot feeds rows to the test slot of the same name without that suffix.
class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsAndSheetNames();
    void cellMapsFollowThePrintedGrids_data();
    void cellMapsFollowThePrintedGrids();
    void storedRowIsWritten_data();
    void storedRowIsWritten();
    void missingRowEmptiesYearAndValues_data();
    void missingRowEmptiesYearAndValues();
    void yearOfTable11();
    void listTableWritesTheHeaderOnlyWithRows();
    void templateThatCannotBeCopiedIsReported();
    void missingColumnWritesNothing();
    void laterExportStartsFromTheTemplate();
    void otherReaderSeesTheSameWorkbook();
};

void ExportTest::buttonsAndSheetNames()
{
    const QStringList labels{"1", "2", "3", "4", "4a", "5", "5a", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "15a"};
    QCOMPARE(exportSheets().size(), 18);
    for (int i = 0; i < 18; ++i) {
        const ExportSheet &table = exportSheets()[i];
        QCOMPARE(table.ordinal, i + 1);
        QCOMPARE(table.label, labels[i]);
        QCOMPARE(table.dataTable, QStringLiteral("tabl") + labels[i]);
        // The first seven entries, labels 1 to 5a, use the sbToExcel prefix; the rest use sbExcel.
        const QString prefix = i < 7 ? QStringLiteral("sbToExcel") : QStringLiteral("sbExcel");
        QCOMPARE(table.buttonName, prefix + labels[i]);
        // Capital Cyrillic Т, and the Cyrillic а in 4а, 5а and 15а.
        QString sheet = QString(QChar(0x0422)) + QStringLiteral("абл") + labels[i];
        sheet.replace(u'a', QChar(0x0430));
        QCOMPARE(table.sheetName, sheet);
    }
    QCOMPARE(exportHint(), QStringLiteral("Показать таблицу в Excel"));
    // Ordinal 13 carries label 11, which is the sheet Табл11 exported in yearOfTable11.
    QCOMPARE(exportSheet(13).yearSuffix, QStringLiteral(" году"));
    QVERIFY_THROWS_EXCEPTION(stadex::Error, exportSheet(19));
}

void ExportTest::cellMapsFollowThePrintedGrids_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QStringList>("samples"); // column=cell
    // Each sample pins one column to its sheet cell by name, for example T111 to D14, which also
    // checks expectedCells itself.
    QTest::newRow("1") << 1 << QStringList{"T101=D12", "T110=M12", "T111=D14", "T135=H16", "T180=M20"};
    QTest::newRow("2") << 2 << QStringList{"T201=F4", "T202=F6", "T211=F15", "T212=F17"};
    QTest::newRow("3") << 3 << QStringList{"T301=D8", "T303=F8", "T310=F10", "T324=F12", "T328=J12"};
}

void ExportTest::cellMapsFollowThePrintedGrids()
{
    QFETCH(int, table);
    QFETCH(QStringList, samples);
    const QList<ExportCell> &map = exportSheet(table).cells;
    const QList<ExportCell> expected = expectedCells(table);
    // The map must match the grid entry by entry and in the same order, not just as a set.
    QCOMPARE(map.size(), expected.size());
    QSet<QString> places;
    for (int i = 0; i < map.size(); ++i) {
        QCOMPARE(map[i].column, expected[i].column);
        QCOMPARE(cellName(map[i].row, map[i].col), cellName(expected[i].row, expected[i].col));
        places << cellName(map[i].row, map[i].col);
    }
    // A set as large as the map proves that every cell name is distinct.
    QCOMPARE(places.size(), map.size()); // no cell written twice
    for (const QString &sample : samples) {
        const QStringList parts = sample.split(u'=');
        bool found = false;
        for (const ExportCell &cell : map)
            if (cell.column == parts[0]) {
                QCOMPARE(cellName(cell.row, cell.col), parts[1]);
                found = true;
            }
        // Each sampled column must exist in the map; the comparison inside the loop alone would
        // pass for a column that is absent.
        QVERIFY2(found, qPrintable(sample));
    }
}

void ExportTest::storedRowIsWritten_data()
{
    QTest::addColumn<int>("table");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
}

void ExportTest::storedRowIsWritten()
{
    QFETCH(int, table);
    Workplace place;
    prepareTables();
    storeRow(table, kKey);
    RecordKey other = kKey;
    other.kh = QStringLiteral("6");
    storeRow(table, other); // another farm's row stays out

    exportTable(table);
    // A successful export shows no dialog and opens the output file exactly once.
    QCOMPARE(place.dialogs.texts(), QStringList());
    QCOMPARE(place.launcher.opened, QStringList{exportedFile(place)});

    const ExportSheet &map = exportSheet(table);
    Workbook book = Workbook::open(exportedFile(place));
    Workbook original = Workbook::open(templatePath(kExportWorkbook));
    // The exported sheet is left as the workbook's active sheet.
    QCOMPARE(book.activeSheet(), map.sheetName);
    Sheet sheet = book.sheet(map.sheetName);
    Sheet templateSheet = original.sheet(map.sheetName);
    checkHeader(sheet, map);
    // The year comes from kKey and is written as a number, not as text.
    QCOMPARE(sheet.value(map.yearCell.row, map.yearCell.col).kind, CellValue::Kind::Number);
    QCOMPARE(sheet.value(map.yearCell.row, map.yearCell.col).number, 2025.0);
    const QList<ExportCell> expected = expectedCells(table);
    for (int n = 1; n <= expected.size(); ++n) {
        const ExportCell &cell = expected[n - 1];
        const CellValue value = sheet.value(cell.row, cell.col);
        QVERIFY2(value.kind == CellValue::Kind::Number, qPrintable(cell.column));
        QCOMPARE(value.number, storedValue(table, n).toDouble());
        // Writing a figure keeps the cell style the template gives it.
        QCOMPARE(sheet.style(cell.row, cell.col), templateSheet.style(cell.row, cell.col));
    }
    compareUnwritten(sheet, templateSheet, writtenCells(map));
    // The other sheets are the template's.
    for (const QString &name : original.sheetNames()) {
        if (name == map.sheetName)
            continue;
        Sheet a = book.sheet(name), b = original.sheet(name);
        // Sheets other than the exported one are compared in full, with no cells excepted.
        compareUnwritten(a, b, {});
    }
}

void ExportTest::missingRowEmptiesYearAndValues_data() { storedRowIsWritten_data(); }

void ExportTest::missingRowEmptiesYearAndValues()
{
    QFETCH(int, table);
    Workplace place;
    prepareTables();
    RecordKey other = kKey;
    other.god = QStringLiteral("2024");
    storeRow(table, other); // last year's row is no row of this key

    // A template of the program folder's own, with something in every cell
    // the export writes, takes precedence over the installed one.
    const ExportSheet &map = exportSheet(table);
    {
        // The copy starts from the installed template, gets the text старое in every cell the
        // export may write, and is saved under the template's name in the workplace. The block
        // closes the workbook before the export runs.
        Workbook own = Workbook::open(templatePath(kExportWorkbook));
        Sheet sheet = own.sheet(map.sheetName);
        for (const QString &name : writtenCells(map)) {
            const CellRef cell = *parseCellName(name);
            sheet.setText(cell.row, cell.col, QStringLiteral("старое"));
        }
        own.saveAs(place.path(kExportWorkbook));
    }
    exportTable(table);
    QCOMPARE(place.dialogs.texts(), QStringList());

    Workbook book = Workbook::open(exportedFile(place));
    // The reference here is the workplace template, since that is the one the export copied.
    Workbook original = Workbook::open(place.path(kExportWorkbook));
    Sheet sheet = book.sheet(map.sheetName);
    Sheet templateSheet = original.sheet(map.sheetName);
    checkHeader(sheet, map);
    // With no row for the key, the year and every figure cell end up empty instead of keeping the
    // old text, while the header is still written from the key.
    QVERIFY(sheet.value(map.yearCell.row, map.yearCell.col).isEmpty());
    for (const ExportCell &cell : map.cells) {
        QVERIFY2(sheet.value(cell.row, cell.col).isEmpty(), qPrintable(cell.column));
        QCOMPARE(sheet.style(cell.row, cell.col), templateSheet.style(cell.row, cell.col));
    }
    compareUnwritten(sheet, templateSheet, writtenCells(map));
}

void ExportTest::yearOfTable11()
{
    Workplace place;
    prepareTables();
    exportTable(13);
    {
        Workbook book = Workbook::open(exportedFile(place));
        // Without a stored row only the suffix is in E2, leading space included.
        QCOMPARE(book.sheet(QStringLiteral("Табл11")).value(2, 5).text, QStringLiteral(" году"));
    }
    // Once a row exists the year is put in front of the suffix, giving "2025 году".
    storeRow(13, kKey);
    exportTable(13);
    Workbook book = Workbook::open(exportedFile(place));
    Sheet sheet = book.sheet(QStringLiteral("Табл11"));
    QCOMPARE(sheet.value(2, 5).text, QStringLiteral("2025 году"));
    QCOMPARE(sheet.value(1, 2).text,
             QStringLiteral("Область 36  Район 1  Хозяйство 5  Кат.хозяйства 2  Порода 1  Тип породы 11"));
}

void ExportTest::listTableWritesTheHeaderOnlyWithRows()
{
    Workplace place;
    prepareTables();
    // Ordinal 16 is the sheet Табл14. With no rows even the header in B1 and the year in D3 stay
    // empty, yet the sheet is still made active.
    exportTable(16);
    {
        Workbook book = Workbook::open(exportedFile(place));
        Sheet sheet = book.sheet(QStringLiteral("Табл14"));
        QVERIFY(sheet.value(1, 2).isEmpty());
        QVERIFY(sheet.value(3, 4).isEmpty());
        QCOMPARE(book.activeSheet(), QStringLiteral("Табл14"));
    }
    // Two identical rows for the key are enough to get the header and year written, and they bring
    // up no dialog.
    storeRow(16, kKey);
    storeRow(16, kKey);
    exportTable(16);
    Workbook book = Workbook::open(exportedFile(place));
    Sheet sheet = book.sheet(QStringLiteral("Табл14"));
    QCOMPARE(sheet.value(1, 2).text,
             QStringLiteral("Область 36  Район 1  Хозяйство 5  Кат.хозяйства 2  Порода 1  Тип породы 11"));
    QCOMPARE(sheet.value(3, 4).number, 2025.0);
    QCOMPARE(place.dialogs.texts(), QStringList());
}

void ExportTest::templateThatCannotBeCopiedIsReported()
{
    Workplace place;
    prepareTables();
    storeRow(1, kKey);
    // A stale output file is written first, so the test can show that a failed copy leaves it
    // untouched.
    const QByteArray previous = "an earlier copy";
    {
        QFile stale(exportedFile(place));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(previous);
    }
    // No template anywhere.
    QTemporaryDir empty;
    // The template folder is pointed at an empty directory so no template is found. The path is
    // resolved while the variable is set, so the expected message names the same file.
    const QByteArray saved = qgetenv("STADEX_TEMPLATES");
    qputenv("STADEX_TEMPLATES", empty.path().toLocal8Bit());
    const QString missing = templatePath(kExportWorkbook);
    exportTable(1);
    // The earlier value is put back right after the export.
    qputenv("STADEX_TEMPLATES", saved);

    // The result must be exactly one error dialog naming the template path with native separators,
    // with neither the old output nor the launcher touched.
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(place.dialogs.lastText(), QStringLiteral("Не удалось скопировать шаблон ") + QDir::toNativeSeparators(missing));
    QCOMPARE(fileBytes(exportedFile(place)), previous);
    QVERIFY(place.launcher.opened.isEmpty());

    // A destination that cannot be replaced is reported the same way.
    place.dialogs.clear();
    // A directory at the output path makes the destination impossible to replace.
    QVERIFY(QFile::remove(exportedFile(place)));
    QVERIFY(QDir().mkpath(exportedFile(place)));
    exportTable(1);
    QVERIFY(place.dialogs.lastText().startsWith(QStringLiteral("Не удалось скопировать шаблон ")));
    QVERIFY(place.launcher.opened.isEmpty());
}

void ExportTest::missingColumnWritesNothing()
{
    Workplace place;
    // Table 2 is recreated without T212, its last mapped column, and no row is stored. The missing
    // column must be reported and no output file may appear.
    createTable(exportSheet(2), {QStringLiteral("T212")});
    appState().key = kKey;
    exportTable(2);
    QCOMPARE(place.dialogs.lastText(), QStringLiteral("В таблице tabl2 нет поля T212."));
    QVERIFY(!QFileInfo::exists(exportedFile(place)));
    QVERIFY(place.launcher.opened.isEmpty());
}

void ExportTest::laterExportStartsFromTheTemplate()
{
    Workplace place;
    prepareTables();
    storeRow(1, kKey);
    storeRow(2, kKey);
    // These entry points take the sheet name. Exporting Табл2 after Табл1 replaces the whole file,
    // so Табл1 is back to the template in every cell.
    ExportToExcel1(QStringLiteral("Табл1"));
    ExportToExcel2(QStringLiteral("Табл2"));
    Workbook book = Workbook::open(exportedFile(place));
    Workbook original = Workbook::open(templatePath(kExportWorkbook));
    QCOMPARE(book.activeSheet(), QStringLiteral("Табл2"));
    Sheet first = book.sheet(QStringLiteral("Табл1"));
    Sheet firstTemplate = original.sheet(QStringLiteral("Табл1"));
    compareUnwritten(first, firstTemplate, {});
    // F17 is cell 12 of table 2, which is stored as 12.
    QCOMPARE(book.sheet(QStringLiteral("Табл2")).value(17, 6).number, 12.0);

    // A sheet name with a Latin a is no sheet of the workbook; nothing is
    // written into the fresh copy.
    QVERIFY_THROWS_EXCEPTION(stadex::Error, ExportToExcel4a(QStringLiteral("Табл4a")));
    // Matching the template byte for byte shows that the output holding Табл2 was replaced by a
    // fresh copy before the sheet lookup threw.
    QCOMPARE(fileBytes(exportedFile(place)), fileBytes(templatePath(kExportWorkbook)));
}

void ExportTest::otherReaderSeesTheSameWorkbook()
{
    // A separate reader of the file format checks the output. The script prints the sheet order,
    // the active and tab-selected sheets, the non-empty cells of Табл3, F8's number format and the
    // merged ranges as JSON.
    const QString python = QStringLiteral("/usr/bin/python3");
    Workplace place;
    prepareTables();
    storeRow(3, kKey);
    exportTable(3);

    const char *script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Табл3"]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            cells[c.coordinate] = c.value
print(json.dumps({
    "sheets": wb.sheetnames,
    "active": wb.active.title,
    "selected": [s.title for s in wb.worksheets if s.sheet_view.tabSelected],
    "cells": cells,
    "formatF8": ws["F8"].number_format,
    "merged": sorted(str(r) for r in ws.merged_cells.ranges),
}, ensure_ascii=False))
)";
    QProcess process;
    process.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), exportedFile(place)});
    // Waits up to a minute for the interpreter; a failed run reports its standard error text.
    QVERIFY2(process.waitForFinished(60000), "python did not finish");
    const QByteArray errors = process.readAllStandardError();
    QVERIFY2(process.exitCode() == 0,
             qPrintable(QStringLiteral("%1 with openpyxl (Debian python3-openpyxl) failed: %2")
                            .arg(python, QString::fromUtf8(errors))));
    // The script prints with ensure_ascii off, so Cyrillic arrives as UTF-8, which fromJson reads
    // as it is.
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();

    QStringList sheets;
    for (const ExportSheet &table : exportSheets())
        sheets << table.sheetName;
    // The sheet order in the file must match the order of exportSheets.
    QCOMPARE(result["sheets"].toVariant().toStringList(), sheets);
    QCOMPARE(result["active"].toString(), QStringLiteral("Табл3"));
    // Only the exported sheet may be tab-selected, so no sheet stays selected from the template.
    QCOMPARE(result["selected"].toVariant().toStringList(), QStringList{QStringLiteral("Табл3")});
    // F8 holds cell 3 of table 3, stored as 3.25. Its 0.00 format from the template must survive
    // the write, and so must the merged range F5:G5.
    QCOMPARE(result["formatF8"].toString(), QStringLiteral("0.00"));
    QVERIFY(result["merged"].toVariant().toStringList().contains(QStringLiteral("F5:G5")));

    const QJsonObject cells = result["cells"].toObject();
    QCOMPARE(cells["B1"].toString(),
             QStringLiteral("Область 36  Район 1  Хозяйство 5  Кат.хозяйства 2  Порода 1  Тип породы 11"));
    // H3 is table 3's year cell.
    QCOMPARE(cells["H3"].toDouble(), 2025.0);
    const QList<ExportCell> expected = expectedCells(3);
    for (int n = 1; n <= expected.size(); ++n) {
        const QJsonValue value = cells[cellName(expected[n - 1].row, expected[n - 1].col)];
        // Every figure must come back as a number, not as text.
        QVERIFY2(value.isDouble(), qPrintable(expected[n - 1].column));
        QCOMPARE(value.toDouble(), storedValue(3, n).toDouble());
    }
    QVERIFY(!cells.contains(QStringLiteral("D9")));
}

// Runs with a core application object only; no test here uses widgets.
QTEST_GUILESS_MAIN(ExportTest)
#include "tst_export.moc"
