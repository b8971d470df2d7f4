#include "tables/registry.h"

#include "tables/def_build.h"

namespace stadex {

namespace {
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

QList<ReportTable> buildTables()
{
    using namespace tabledefs;
    return {defineTable1(),     defineTable2(),      defineTable3(),      defineYieldTable(4),
            defineYieldTable(5), defineYieldTable(6), defineYieldTable(7), defineTable6(),
            defineTable7(),     defineTable8(),      defineTable9(),      defineTable10(),
            defineTable11(),    defineTable12(),     defineTable13(),     defineTable14(),
            defineSiresTable(17), defineSiresTable(18)};
}
} // namespace

const CellSpec *ReportTable::cell(const QString &name) const
{
    for (const CellSpec &c : cells)
        if (c.name == name)
            return &c;
    return nullptr;
}

const QList<ReportTable> &reportTables()
{
    static const QList<ReportTable> tables = buildTables();
    return tables;
}

const ReportTable &reportTable(int ordinal) { return reportTables().at(ordinal - 1); }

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
        for (const QString &k : keyColumns())
            definitions.append(k + QStringLiteral(" INTEGER"));
        statements.append(QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(t.dataTable, definitions.join(QStringLiteral(", "))));
        // Table 14 holds a list of rows per key; every other table one row.
        const bool unique = t.label != u"14";
        statements.append(QStringLiteral("CREATE %1INDEX %2_key ON %2 (%3)")
                              .arg(unique ? QStringLiteral("UNIQUE ") : QString(), t.dataTable,
                                   key));
    }
    return statements;
}

} // namespace stadex
