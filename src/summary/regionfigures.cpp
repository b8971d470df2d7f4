#include "summary/regionfigures.h"

#include "platform/datamodule.h"
#include "summary/summaryengine.h"
#include "tables/registry.h"
#include "tables/storedrow.h"

#include <QSqlQuery>

namespace stadex {

namespace {

const char *const kCodeColumns = "krn,kh,kkh,kpor,ktip";

std::optional<qint64> code(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

RegionFigures::RegionFigures(const QHash<QString, QList<int>> &needed, int region, std::optional<int> district,
                             int year)
    : m_region(region), m_year(year)
{
    // In catalog order, as the figures of one key are read.
    for (const ReportTable &table : reportTables()) {
        const auto it = needed.find(table.label);
        if (it == needed.end())
            continue;
        Table read;
        read.label = table.label;
        read.cells = *it;
        QStringList columns;
        for (int n : *it)
            columns.append(table.rowList ? QStringLiteral("sum(%1)").arg(table.column(n)) : table.column(n));
        // Table and column names come from the catalog only.
        QString sql = QStringLiteral("SELECT ") + QLatin1String(kCodeColumns) + u',' + columns.join(u',')
                      + QStringLiteral(" FROM ") + table.dataTable + QStringLiteral(" WHERE kobl=? AND god=?");
        QVariantList values{region, year};
        if (district) {
            sql += QStringLiteral(" AND krn=?");
            values.append(*district);
        }
        // A list table sums the rows of each key; any other holds one row a
        // key, the first stored when there were more.
        sql += table.rowList ? QStringLiteral(" GROUP BY ") + QLatin1String(kCodeColumns)
                             : QStringLiteral(" ORDER BY rowid");
        QSqlQuery query = forwardQuery(sql, values);
        const int width = int(read.cells.size());
        while (query.next()) {
            Codes codes;
            bool whole = true;
            for (int i = 0; i < 5; ++i) {
                bool ok = false;
                codes.c[size_t(i)] = query.value(i).toLongLong(&ok);
                whole = whole && ok;
            }
            if (!whole || read.rowOf.contains(codes))
                continue;
            read.rowOf.insert(codes, qsizetype(read.values.size()));
            for (int i = 0; i < width; ++i)
                read.values.push_back(query.value(5 + i));
        }
        m_tables.append(std::move(read));
    }
}

Figures RegionFigures::of(const RecordKey &key) const
{
    const std::optional<qint64> kobl = code(key.kobl), god = code(key.god);
    Codes codes{};
    bool known = kobl == m_region && god == m_year;
    const QString *parts[] = {&key.krn, &key.kh, &key.kkh, &key.kpor, &key.ktip};
    for (size_t i = 0; i < 5 && known; ++i) {
        const auto c = code(*parts[i]);
        known = c.has_value();
        codes.c[i] = c.value_or(0);
    }
    Figures figures;
    for (const Table &table : m_tables) {
        const auto row = known ? table.rowOf.constFind(codes) : table.rowOf.constEnd();
        const bool found = row != table.rowOf.constEnd();
        for (qsizetype i = 0; i < table.cells.size(); ++i)
            figures.insert(Figure{table.label, table.cells.at(i)},
                           found ? figureValue(table.values[size_t(*row + i)]) : 0);
    }
    return figures;
}

} // namespace stadex
