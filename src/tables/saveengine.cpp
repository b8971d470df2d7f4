/*
 * Checks and stores one report table page. saveTable refuses an all-zero page, checks texts
 * against the cell masks, runs the in-table check, converts every value, checks the key, writes
 * one row in a transaction, updates the caller's record-exists flag and then runs the cross-table
 * check. The overloads without a key take the key and flag from the application state.
 */
#include "tables/saveengine.h"

#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "tables/maskcheck.h"
#include "tables/registry.h"
#include "tables/rules.h"
#include "tables/storedrow.h"

#include <QSqlQuery>

namespace stadex {

namespace {

const QString kAllZero = QStringLiteral(
    "Нельзя сохранять таблицу, в которой только 0. Введите данные отличные от 0,а потом сохраните их!");
const QString kUpdated = QStringLiteral("Запись изменена.");
const QString kUpdateFailed = QStringLiteral("Ошибка при изменении записи.");
const QString kInserted = QStringLiteral("Добавлена новая запись.");
const QString kInsertFailed = QStringLiteral("Ошибка при добавлении записи.");

const ReportTable &tableOf(int ordinal)
{
    // Ordinals are 1-based; one outside the registry raises Error before reportTable is reached.
    if (ordinal < 1 || ordinal > reportTables().size())
        throw Error(QStringLiteral("Нет таблицы с номером %1.").arg(ordinal));
    return reportTable(ordinal);
}

// True when every cell of the page reads exactly "0".
bool allZero(const ReportTable &table, const CellTexts &cells)
{
    // Texts are compared as written, before any zero-fill: an empty cell or " 0" makes the page
    // not all-zero, and a table with no cells counts as all-zero.
    for (const CellSpec &cell : table.cells)
        if (cells.value(cell.name) != QStringLiteral("0"))
            return false;
    return true;
}

// The value a cell's text stands for, as the database keeps it: whole
// numbers as integers, decimals as numbers (never as comma text), texts
// trimmed.
QVariant storedForm(ValueKind kind, const QString &text)
{
    // Presence and Code values are stored as integers like Integer ones; a text that does not
    // parse raises ConversionError, so rowValues stops before any write.
    switch (kind) {
    case ValueKind::Integer:
    case ValueKind::Presence:
    case ValueKind::Code:
        return readInt32(text);
    case ValueKind::Decimal:
        return FixedPoint::parse(text).toDouble();
    case ValueKind::Text:
        return text.trimmed();
    }
    return {};
}

// The table's own columns with their values, in database order.
QVariantList rowValues(const ReportTable &table, const CellTexts &cells, const QVariantMap &computed)
{
    QHash<QString, const CellSpec *> byColumn;
    // Matched by lower-cased name, so case differences between cell and column specs don't matter;
    // if two cells name one column, the later one is used.
    for (const CellSpec &cell : table.cells)
        byColumn.insert(cell.column.toLower(), &cell);
    QVariantList values;
    // Values follow table.columns, the order writeRow lists column names in, so each value meets
    // its placeholder; a computed column missing from the computed map gets 0.
    for (const ColumnSpec &column : table.columns) {
        const CellSpec *cell = byColumn.value(column.name.toLower());
        if (cell) {
            checkAgainstMask(*cell, cells.value(cell->name));
            values.append(storedForm(column.kind, cells.value(cell->name)));
        } else if (column.computed)
            values.append(computed.value(column.name, 0));
        else
            throw Error(QStringLiteral("Столбец %1 таблицы %2 не связан с ячейкой.")
                            .arg(column.name, table.dataTable));
    }
    return values;
}

// Writes the row of the current key; returns the number of rows affected.
int writeRow(const ReportTable &table, const RecordKey &key, const QVariantList &values, bool update)
{
    QStringList columns;
    for (const ColumnSpec &column : table.columns)
        columns.append(column.name);
    QString sql;
    QVariantList bound = values;
    // UPDATE binds the values, then the seven key codes for the WHERE clause: with columns a, b it
    // reads "UPDATE t SET a=?,b=? WHERE kobl=? AND …". INSERT appends the key columns, so it has
    // one mark per value and per key code.
    if (update) {
        sql = QStringLiteral("UPDATE ") + table.dataTable + QStringLiteral(" SET ")
              + columns.join(QStringLiteral("=?,")) + QStringLiteral("=?") + keyCondition();
        bound += keyValues(key);
    } else {
        columns += keyColumns();
        bound += keyValues(key);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        sql = QStringLiteral("INSERT INTO ") + table.dataTable + QStringLiteral(" (")
              + columns.join(u',') + QStringLiteral(") VALUES(") + marks.join(u',') + u')';
    }
    Transaction transaction(dataMdl().database());
    QSqlQuery query = dataMdl().run(sql, bound);
    // The affected-row count is read before the query is finished and committed; an exception from
    // run leaves the commit unreached.
    const int rows = query.numRowsAffected();
    query.finish();
    transaction.commit();
    return rows;
}

} // namespace

Finding checkTable(int ordinal, CellTexts &cells)
{
    const ReportTable &table = tableOf(ordinal);
    Finding finding = runRules(table.rules, table, cells);
    // The table's own check runs only when every rule passed, and its finding replaces the rules'
    // one.
    if (finding.passed() && table.check)
        finding = table.check(table, cells);
    return finding;
}

QStringList linkCheckTable(const RecordKey &key, int ordinal, const CellTexts &cells)
{
    const ReportTable &table = tableOf(ordinal);
    // Without links, or with links not checked after save, there are no lines at all, not even the
    // closing line.
    if (table.links.isEmpty() || !table.checksLinksAfterSave)
        return {};
    const QHash<QString, QList<int>> needed = figuresNeeded(table.links);
    // The current table is skipped in the database read; addPageFigures takes its figures from the
    // page texts, so the check sees what the page holds.
    Figures figures = readFigures(needed, key, {table.label});
    addPageFigures(figures, table, needed.value(table.label), cells);
    QStringList lines = brokenLinkLines(table.links, figures);
    lines.append(lines.isEmpty() ? kLinksPassed : kLinksFailed);
    return lines;
}

QStringList linkCheckTable(int ordinal, const CellTexts &cells)
{
    return linkCheckTable(appState().key, ordinal, cells);
}

SaveReport saveTable(int ordinal, const CellTexts &cells)
{
    // The flag is passed by reference, so saveTable updates this table's record-exists flag in the
    // application state.
    return saveTable(appState().key, ordinal, cells, appState().recordExists[ordinal - 1]);
}

SaveReport saveTable(const RecordKey &key, int ordinal, const CellTexts &cells, bool &exists)
{
    const ReportTable &table = tableOf(ordinal);
    SaveReport report;
    report.cells = cells;

    if (table.refuseAllZero && allZero(table, cells)) {
        report.refusal.message = kAllZero;
        return report;
    }
    // A text the page's cell could never hold is refused before the rules
    // read it, whoever calls.
    for (const CellSpec &cell : table.cells) {
        const QString text = report.cells.value(cell.name);
        if (!text.isEmpty())
            checkAgainstMask(cell, text);
    }
    // The check runs on the report's copy, so zero-filled cells come back in report.cells and the
    // caller's map stays as given.
    report.refusal = checkTable(ordinal, report.cells);
    if (!report.refusal.passed())
        return report;

    // Every value is read before anything is written, so a text that is not
    // a number stops the save with nothing stored.
    const QVariantList values =
        rowValues(table, report.cells, table.computed ? table.computed(table, report.cells) : QVariantMap());
    // keyValues binds a code that is not a number as text; such a key stops the save here, before
    // writing.
    for (const QVariant &code : keyValues(key))
        if (code.typeId() != QMetaType::LongLong)
            throw Error(QStringLiteral("Ключ записи задан не полностью: \"%1\"").arg(code.toString()));
    // Insert-only tables always INSERT, even when a row exists.
    const bool update = exists && !table.insertOnly;
    int rows = 0;
    try {
        rows = writeRow(table, key, values, update);
    } catch (const Error &e) {
        throw Error((update ? kUpdateFailed : kInsertFailed) + u'\n' + e.message());
    }
    // An UPDATE of a key with no row affects 0 rows, so written is false and the notice is the
    // failure text.
    report.written = rows > 0;
    if (update)
        report.notice = report.written ? kUpdated : kUpdateFailed;
    else
        report.notice = report.written ? kInserted : kInsertFailed;
    // What the reload of the page will find.
    if (!table.insertOnly)
        exists = report.written;

    try {
        // The row is already written; a failing cross-table check is kept in linkError rather than
        // thrown, so the save stands.
        report.linkLines = linkCheckTable(key, ordinal, report.cells);
    } catch (const Error &e) {
        report.linkError = e.message();
    }
    return report;
}

Finding CheckTable1(CellTexts &cells) { return checkTable(tableByLabel(QStringLiteral("1")).ordinal, cells); }
QStringList LinkCheckTable1(const CellTexts &cells) { return linkCheckTable(tableByLabel(QStringLiteral("1")).ordinal, cells); }
Finding CheckTable2(CellTexts &cells) { return checkTable(tableByLabel(QStringLiteral("2")).ordinal, cells); }
QStringList LinkCheckTable2(const CellTexts &cells) { return linkCheckTable(tableByLabel(QStringLiteral("2")).ordinal, cells); }

} // namespace stadex
