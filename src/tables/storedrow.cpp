/*
 * Reads stored data for one record key. keyCondition and keyValues go together: the WHERE clause
 * has one placeholder per key column and keyValues supplies the seven codes to bind. readStoredRow
 * fetches a whole row, readFigures fetches the cell figures that cross-table links need, and
 * addPageFigures adds a page's own figures from its texts into the same map.
 */
#include "tables/storedrow.h"

#include "platform/datamodule.h"
#include "platform/errors.h"

#include <limits>

namespace stadex {

QString keyCondition()
{
    QStringList terms;
    for (const QString &column : keyColumns())
        terms.append(column + QStringLiteral("=?"));
    return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

QVariantList keyValues(const RecordKey &key)
{
    QVariantList values;
    for (const QString *code : {&key.kobl, &key.krn, &key.kh, &key.kkh, &key.kpor, &key.ktip,
                                &key.god}) {
        bool ok = false;
        const qlonglong number = code->trimmed().toLongLong(&ok);
        // " 12 " binds as 12; a code that does not parse binds as its untrimmed text.
        values.append(ok ? QVariant(number) : QVariant(*code));
    }
    return values;
}

std::optional<QVariantMap> readStoredRow(const ReportTable &t, const RecordKey &key)
{
    QStringList names;
    for (const ColumnSpec &c : t.columns)
        names.append(c.name);
    names += keyColumns();
    // Table and column names come from the registry only.
    QSqlQuery query = dataMdl().run(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowid LIMIT 1")
                                        .arg(names.join(u','), t.dataTable, keyCondition()),
                                    keyValues(key));
    // With several rows per key, ORDER BY rowid picks the one with the lowest rowid.
    if (!query.next())
        return std::nullopt;
    QVariantMap row;
    for (int i = 0; i < names.size(); ++i)
        row.insert(names.at(i), query.value(i));
    return row;
}

qint32 figureValue(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    // A value outside the 32-bit range, 3000000000 for one, raises as well.
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw ConversionError::integer(value.toString());
    return static_cast<qint32>(v);
}

Figures readFigures(const QHash<QString, QList<int>> &needed, const RecordKey &key, const QStringList &skip)
{
    Figures figures;
    // In catalog order, so that the statements run in a fixed order.
    for (const ReportTable &table : reportTables()) {
        const auto it = needed.find(table.label);
        if (it == needed.end() || skip.contains(table.label))
            continue;
        QStringList columns;
        for (int n : *it)
            columns.append(table.rowList ? QStringLiteral("sum(%1)").arg(table.column(n)) : table.column(n));
        // Table and column names come from the catalog only.
        QSqlQuery query = dataMdl().run(QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ")
                                            + table.dataTable + keyCondition(),
                                        keyValues(key));
        const bool found = query.next();
        // The i-th selected column belongs to the i-th needed cell.
        for (int i = 0; i < it->size(); ++i)
            figures.insert(Figure{table.label, it->at(i)}, found ? figureValue(query.value(i)) : 0);
    }
    return figures;
}

void addPageFigures(Figures &figures, const ReportTable &table, const QList<int> &needed, const CellTexts &cells)
{
    for (int n : needed) {
        const CellSpec *cell = table.cellNumber(n);
        // An empty or non-integer page text raises ConversionError.
        figures.insert(Figure{table.label, n}, readInt32(cells.value(cell ? cell->name : cellName(table.label, n))));
    }
}

} // namespace stadex
