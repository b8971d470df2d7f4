#include "tables/storedrow.h"

#include "platform/datamodule.h"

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
    if (!query.next())
        return std::nullopt;
    QVariantMap row;
    for (int i = 0; i < names.size(); ++i)
        row.insert(names.at(i), query.value(i));
    return row;
}

} // namespace stadex
