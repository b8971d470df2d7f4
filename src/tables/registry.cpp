#include "tables/registry.h"

namespace stadex {

const CellSpec *ReportTable::cell(const QString &name) const
{
    for (const CellSpec &c : cells)
        if (c.name == name)
            return &c;
    return nullptr;
}

const QList<ReportTable> &reportTables()
{
    static const QList<ReportTable> tables;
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

QStringList dataTablesDdl() { return {}; }

} // namespace stadex
