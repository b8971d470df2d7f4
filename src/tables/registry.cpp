/*
 * Answers lookups into the report-table catalog by ordinal, by label, by cell name and by cell
 * number. It also produces the SQL that creates each table's data table. Each data table holds the
 * table's own columns followed by the shared key columns. An index on the key is unique except for
 * tables that keep a list of rows per key.
 */
#include "tables/registry.h"

#include "tables/def_build.h"

#include "platform/errors.h"

namespace stadex {

namespace {
// Maps Integer, Presence and Code to INTEGER; the switch has no default, so a new ValueKind gets a
// compiler warning here.
QString sqlType(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Decimal:
        return QStringLiteral("REAL");
    case ValueKind::Text:
        return QStringLiteral("TEXT");
    case ValueKind::Integer:
    case ValueKind::Presence:
    case ValueKind::Code:
        break;
    }
    return QStringLiteral("INTEGER");
}
} // namespace

// Returns the first cell with that name; the pointer points into cells and is valid as long as the
// table is.
const CellSpec *ReportTable::cell(const QString &name) const
{
    for (const CellSpec &c : cells)
        if (c.name == name)
            return &c;
    return nullptr;
}


const CellSpec *ReportTable::cellNumber(int n) const
{
    for (const CellSpec &c : cells)
        if (c.number == n)
            return &c;
    return nullptr;
}

QString ReportTable::column(int n) const { return tabledefs::columnName(*this, n); }

// Ordinals start at 1, so ordinal 1 is index 0.
const ReportTable &reportTable(int ordinal) { return reportTables().at(ordinal - 1); }

const ReportTable &tableByLabel(const QString &label)
{
    if (const ReportTable *t = reportTableByLabel(label))
        return *t;
    throw Error(QStringLiteral("Нет таблицы %1.").arg(label));
}

const ReportTable *reportTableByLabel(const QString &label)
{
    for (const ReportTable &t : reportTables())
        if (t.label == label)
            return &t;
    return nullptr;
}

const QStringList &keyColumns()
{
    static const QStringList columns{"kobl", "krn", "kh", "kkh", "kpor", "ktip", "god"};
    return columns;
}

QStringList dataTablesDdl()
{
    QStringList statements;
    const QString key = keyColumns().join(u',');
    for (const ReportTable &t : reportTables()) {
        QStringList definitions;
        for (const ColumnSpec &c : t.columns)
            definitions.append(c.name + u' ' + sqlType(c.kind));
        // Every key column is stored as INTEGER, after the table's own columns.
        for (const QString &k : keyColumns())
            definitions.append(k + QStringLiteral(" INTEGER"));
        statements.append(QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(t.dataTable, definitions.join(QStringLiteral(", "))));
        // Table 14 holds a list of rows per key; every other table one row.
        const bool unique = !t.rowList;
        // For tabl1 this gives "CREATE UNIQUE INDEX tabl1_key ON tabl1
        // (kobl,krn,kh,kkh,kpor,ktip,god)"; a row-list table gets the same statement without
        // UNIQUE.
        statements.append(QStringLiteral("CREATE %1INDEX %2_key ON %2 (%3)")
                              .arg(unique ? QStringLiteral("UNIQUE ") : QString(), t.dataTable,
                                   key));
    }
    return statements;
}

} // namespace stadex
