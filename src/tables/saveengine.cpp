#include "tables/saveengine.h"

#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "tables/maskcheck.h"
#include "tables/registry.h"
#include "tables/rules.h"
#include "tables/storedrow.h"

#include <QSqlQuery>
#include <array>

namespace stadex {

namespace {

// What a report table adds to the common save: its in-table check, its
// cross-table check, the values of its computed columns (column name ->
// value; a computed column it does not give is written as 0), the refusal of
// a page of zeros (table 1) and the insert-only list of table 14. A table
// without a check passes; one without links gives no memo lines.
struct TableHooks {
    Finding (*check)(CellTexts &cells) = nullptr;
    QStringList (*links)(const CellTexts &cells) = nullptr;
    QVariantMap (*computed)(const CellTexts &cells) = nullptr;
    bool refuseAllZero = false;
    bool insertOnly = false; // any number of rows per key; never updated
};

// In table order 1, 2, 3, 4, 4a, 5, 5a, 6 … 15, 15a.
const std::array<TableHooks, 18> kHooks = [] {
    std::array<TableHooks, 18> hooks{};
    hooks[0] = {CheckTable1, LinkCheckTable1, nullptr, true, false};
    hooks[1] = {CheckTable2, LinkCheckTable2, nullptr, false, false};
    hooks[15].insertOnly = true; // table 14
    return hooks;
}();

const QString kAllZero = QStringLiteral(
    "Нельзя сохранять таблицу, в которой только 0. Введите данные отличные от 0,а потом сохраните их!");
const QString kUpdated = QStringLiteral("Запись изменена.");
const QString kUpdateFailed = QStringLiteral("Ошибка при изменении записи.");
const QString kInserted = QStringLiteral("Добавлена новая запись.");
const QString kInsertFailed = QStringLiteral("Ошибка при добавлении записи.");

const ReportTable &tableOf(int ordinal)
{
    if (ordinal < 1 || ordinal > int(kHooks.size()) || ordinal > reportTables().size())
        throw Error(QStringLiteral("Нет таблицы с номером %1.").arg(ordinal));
    return reportTable(ordinal);
}

// True when every cell of the page reads exactly "0".
bool allZero(const ReportTable &table, const CellTexts &cells)
{
    for (const CellSpec &cell : table.cells)
        if (cells.value(cell.name) != QStringLiteral("0"))
            return false;
    return true;
}

QStringList cellNamesOf(const ReportTable &table)
{
    QStringList names;
    for (const CellSpec &cell : table.cells)
        names.append(cell.name);
    return names;
}

// The value a cell's text stands for, as the database keeps it: whole
// numbers as integers, decimals as numbers (never as comma text), texts
// trimmed.
QVariant storedForm(ValueKind kind, const QString &text)
{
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
    for (const CellSpec &cell : table.cells)
        byColumn.insert(cell.column.toLower(), &cell);
    QVariantList values;
    for (const ColumnSpec &column : table.columns) {
        const CellSpec *cell = byColumn.value(column.name.toLower());
        if (cell) {
            checkAgainstMask(*cell, cells.value(cell->name));
            values.append(storedForm(column.kind, cells.value(cell->name)));
        }
        else if (column.computed)
            values.append(computed.value(column.name, 0));
        else
            throw Error(QStringLiteral("Столбец %1 таблицы %2 не связан с ячейкой.")
                            .arg(column.name, table.dataTable));
    }
    return values;
}

// Writes the row of the current key; returns the number of rows affected.
int writeRow(const ReportTable &table, const QVariantList &values, bool update)
{
    QStringList columns;
    for (const ColumnSpec &column : table.columns)
        columns.append(column.name);
    QString sql;
    QVariantList bound = values;
    if (update) {
        sql = QStringLiteral("UPDATE ") + table.dataTable + QStringLiteral(" SET ")
              + columns.join(QStringLiteral("=?,")) + QStringLiteral("=?") + keyCondition();
        bound += keyValues(appState().key);
    } else {
        columns += keyColumns();
        bound += keyValues(appState().key);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        sql = QStringLiteral("INSERT INTO ") + table.dataTable + QStringLiteral(" (")
              + columns.join(u',') + QStringLiteral(") VALUES(") + marks.join(u',') + u')';
    }
    Transaction transaction(dataMdl().database());
    QSqlQuery query = dataMdl().run(sql, bound);
    const int rows = query.numRowsAffected();
    query.finish();
    transaction.commit();
    return rows;
}

} // namespace

Finding checkTable(int ordinal, CellTexts &cells)
{
    const ReportTable &table = tableOf(ordinal);
    fillEmptyCells(cells, cellNamesOf(table));
    const TableHooks &hooks = kHooks[ordinal - 1];
    return hooks.check ? hooks.check(cells) : Finding{};
}

QStringList linkCheckTable(int ordinal, const CellTexts &cells)
{
    tableOf(ordinal);
    const TableHooks &hooks = kHooks[ordinal - 1];
    return hooks.links ? hooks.links(cells) : QStringList();
}

SaveReport saveTable(int ordinal, const CellTexts &cells)
{
    const ReportTable &table = tableOf(ordinal);
    const TableHooks &hooks = kHooks[ordinal - 1];
    SaveReport report;
    report.cells = cells;

    if (hooks.refuseAllZero && allZero(table, cells)) {
        report.refusal.message = kAllZero;
        return report;
    }
    report.refusal = checkTable(ordinal, report.cells);
    if (!report.refusal.passed())
        return report;

    // Every value is read before anything is written, so a text that is not
    // a number stops the save with nothing stored.
    const QVariantList values =
        rowValues(table, report.cells, hooks.computed ? hooks.computed(report.cells) : QVariantMap());
    for (const QVariant &code : keyValues(appState().key))
        if (code.typeId() != QMetaType::LongLong)
            throw Error(QStringLiteral("Ключ записи задан не полностью: \"%1\"").arg(code.toString()));
    bool &exists = appState().recordExists[ordinal - 1];
    const bool update = exists && !hooks.insertOnly;
    int rows = 0;
    try {
        rows = writeRow(table, values, update);
    } catch (const Error &e) {
        throw Error((update ? kUpdateFailed : kInsertFailed) + u'\n' + e.message());
    }
    report.written = rows > 0;
    if (update)
        report.notice = report.written ? kUpdated : kUpdateFailed;
    else
        report.notice = report.written ? kInserted : kInsertFailed;
    // What the reload of the page will find.
    if (!hooks.insertOnly)
        exists = report.written;

    try {
        report.linkLines = linkCheckTable(ordinal, report.cells);
    } catch (const Error &e) {
        report.linkError = e.message();
    }
    return report;
}

} // namespace stadex
