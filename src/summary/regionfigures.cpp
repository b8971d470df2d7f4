/*
 * Reads, up front, the linked figures for every key of tabl1 in one region and year, optionally
 * limited to a district, so of() can answer each key from memory. The constructor numbers the
 * distinct five-code keys and maps each tabl1 rowid to its key number. It then runs one query per
 * needed table in catalog order, joined to tabl1, and stores the values in a flat array of width
 * cells per key. of() checks region and year, looks up the key number, and emits figures in that
 * same table and cell order, with 0 where the table had no row.
 */
#include "summary/regionfigures.h"

#include "platform/datamodule.h"
#include "summary/summaryengine.h"
#include "tables/registry.h"
#include "tables/storedrow.h"

#include <QSqlQuery>

namespace stadex {

namespace {

// The table whose rows are the keys checked.
const QString kKeyTable = QStringLiteral("tabl1");

// A code as a bound value compares: a whole number by its value, anything
// else by its text.
QString codeText(const QString &code)
{
    bool ok = false;
    const qint64 value = code.trimmed().toLongLong(&ok);
    // For example, " 007" and "7" both give "7", so a code read as text matches one stored as a
    // number. A non-numeric code is prefixed with 0x1 so it can never equal a number's text.
    return ok ? QString::number(value) : QChar(0x1) + code;
}

QString codesText(const QString &krn, const QString &kh, const QString &kkh, const QString &kpor, const QString &ktip)
{
    // The separator keeps code boundaries, so codes "1","23" and "12","3" give different texts.
    const QChar gap(0x1f);
    return codeText(krn) + gap + codeText(kh) + gap + codeText(kkh) + gap + codeText(kpor) + gap + codeText(ktip);
}

} // namespace

RegionFigures::RegionFigures(const QHash<QString, QList<int>> &needed, int region, std::optional<int> district,
                             int year)
    : m_region(region), m_year(year)
{
    QString where = QStringLiteral(" WHERE k.kobl=? AND k.god=?");
    QVariantList bound{region, year};
    if (district) {
        where += QStringLiteral(" AND k.krn=?");
        bound.append(*district);
    }

    // The keys: table 1's rows.
    QHash<qint64, int> keyOfRow;
    {
        QSqlQuery query = forwardQuery(QStringLiteral("SELECT k.rowid, k.krn, k.kh, k.kkh, k.kpor, k.ktip FROM ")
                                           + kKeyTable + QStringLiteral(" AS k") + where,
                                       bound);
        while (query.next()) {
            const QString codes = codesText(query.value(1).toString(), query.value(2).toString(),
                                            query.value(3).toString(), query.value(4).toString(),
                                            query.value(5).toString());
            // Rows with the same five codes share one key number; every rowid still maps to it.
            if (!m_keys.contains(codes))
                m_keys.insert(codes, int(m_keys.size()));
            keyOfRow.insert(query.value(0).toLongLong(), m_keys.value(codes));
        }
    }
    const size_t keys = size_t(m_keys.size());

    QStringList joined;
    for (const QString &column : keyColumns())
        joined.append(QStringLiteral("t.") + column + QStringLiteral("=k.") + column);
    // In catalog order, as the figures of one key are read.
    for (const ReportTable &table : reportTables()) {
        const auto it = needed.find(table.label);
        if (it == needed.end())
            continue;
        Table read;
        read.label = table.label;
        read.cells = *it;
        const size_t width = size_t(read.cells.size());
        read.values.resize(keys * width);
        read.found.resize(keys, false);
        QStringList columns;
        for (int n : *it)
            columns.append(table.rowList ? QStringLiteral("sum(t.%1)").arg(table.column(n))
                                         : QStringLiteral("t.") + table.column(n));
        // Table and column names come from the catalog only. A list table
        // sums the rows of each key; any other holds one row a key.
        QString sql = QStringLiteral("SELECT k.rowid,") + columns.join(u',');
        // When the data table is tabl1 itself, it is joined to itself by rowid rather than by the
        // key columns.
        if (table.dataTable == kKeyTable && !table.rowList)
            sql += QStringLiteral(" FROM ") + kKeyTable + QStringLiteral(" AS t JOIN ") + kKeyTable
                   + QStringLiteral(" AS k ON k.rowid=t.rowid") + where;
        else
            sql += QStringLiteral(" FROM ") + kKeyTable + QStringLiteral(" AS k JOIN ") + table.dataTable
                   + QStringLiteral(" AS t ON ") + joined.join(QStringLiteral(" AND ")) + where;
        if (table.rowList)
            sql += QStringLiteral(" GROUP BY t.krn,t.kh,t.kkh,t.kpor,t.ktip");
        QSqlQuery query = forwardQuery(sql, bound);
        while (query.next()) {
            const auto key = keyOfRow.constFind(query.value(0).toLongLong());
            // A rowid outside the key query is skipped, and only the first row read for a key is
            // kept.
            if (key == keyOfRow.constEnd() || read.found[size_t(*key)])
                continue;
            read.found[size_t(*key)] = true;
            for (size_t i = 0; i < width; ++i)
                read.values[size_t(*key) * width + i] = query.value(int(i) + 1);
        }
        // The total width lets of() reserve all figures at once.
        m_cells += read.cells.size();
        m_tables.append(std::move(read));
    }
}

Figures RegionFigures::of(const RecordKey &key) const
{
    bool inRegion = false, inYear = false;
    // Both codes must parse as whole numbers equal to the constructor's region and year; otherwise
    // every figure reads 0.
    const bool known = key.kobl.trimmed().toLongLong(&inRegion) == m_region && inRegion
                       && key.god.trimmed().toLongLong(&inYear) == m_year && inYear;
    const auto found = known ? m_keys.constFind(codesText(key.krn, key.kh, key.kkh, key.kpor, key.ktip))
                             : m_keys.constEnd();
    Figures figures;
    figures.reserve(m_cells);
    for (const Table &table : m_tables) {
        const size_t width = size_t(table.cells.size());
        // A key whose table had no row gets 0 for all of that table's cells.
        const bool stored = found != m_keys.constEnd() && table.found[size_t(*found)];
        for (size_t i = 0; i < width; ++i)
            figures.insert(Figure{table.label, table.cells.at(qsizetype(i))},
                           stored ? figureValue(table.values[size_t(*found) * width + i]) : 0);
    }
    return figures;
}

} // namespace stadex
