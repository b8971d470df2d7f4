/*
 * Deletes and re-keys the stored records of a record key across the data tables listed by
 * reportTables(). Table names are checked against that list before they are joined into SQL text,
 * while key and row values are passed as bound parameters through keyCondition and keyValues.
 * Changes to several tables run inside one Transaction: deleteAllTablesOfKey commits after every
 * delete, and rekeyTables commits only when no table hit a unique clash. rekeyNotices turns a
 * re-key report into messages for the operator.
 */
#include "entry/keytables.h"

#include "platform/datamodule.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "tables/registry.h"
#include "tables/storedrow.h"

#include <QSqlError>
#include <QSqlQuery>

namespace stadex {

namespace {

// The name must be one of the data tables; nothing typed reaches SQL text.
void requireDataTable(const QString &table)
{
    // Any other name throws an Error that names the table.
    if (!allDataTables().contains(table))
        throw Error(QStringLiteral("Неизвестная таблица: %1").arg(table));
}

bool isUniqueViolation(const QSqlError &error)
{
    // 2067 and 1555 are SQLite's extended codes for UNIQUE and PRIMARY KEY constraint failures.
    // The message text is checked as well, for drivers that report no native code.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("2067") || code == QLatin1String("1555")
           || error.databaseText().contains(QLatin1String("UNIQUE constraint failed"))
           || error.text().contains(QLatin1String("UNIQUE constraint failed"));
}

int runDelete(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = dataMdl().run(sql, values);
    // The number of deleted rows, as the driver reports it.
    return query.numRowsAffected();
}

} // namespace

QStringList allDataTables()
{
    QStringList names;
    // One entry per report table, in report order.
    for (const ReportTable &table : reportTables())
        names.append(table.dataTable);
    return names;
}

int deleteKeyRecord(const QString &table, const RecordKey &key)
{
    requireDataTable(table);
    return runDelete(QStringLiteral("delete from ") + table + keyCondition(), keyValues(key));
}

int deleteAllTablesOfKey(const RecordKey &key)
{
    Transaction transaction(dataMdl().database());
    int deleted = 0;
    // A throw from any delete leaves the commit unreached.
    for (const QString &table : allDataTables())
        deleted += deleteKeyRecord(table, key);
    transaction.commit();
    return deleted;
}

QString deleteAllQuestion()
{
    const AppState &s = appState();
    const QString gap = QStringLiteral("  ");
    return QStringLiteral("Вы действительно хотите удалить все таблицы для  ") + s.curOblName + gap
           + s.curRajName + gap + s.curXozName + gap + s.curKatXozName + gap + s.curPorName + gap
           + s.curTypName + gap + s.key.god + QStringLiteral("?");
}

bool deleteAllTablesOfCurrentKey()
{
    if (!dialogs().confirmYesNo(QStringLiteral("Подтверждение"), deleteAllQuestion()))
        return false;
    const int deleted = deleteAllTablesOfKey(appState().key);
    // The count covers all tables together.
    if (deleted > 0) {
        dialogs().information(QStringLiteral("Всего удалено %1 запись(ей).").arg(deleted));
        return true;
    }
    dialogs().information(QStringLiteral("Нет записей для удаления."));
    return false;
}

int deleteTable14Rows(const RecordKey &key, const QVariantList &values)
{
    if (values.size() != 6)
        throw Error(QStringLiteral("Строка таблицы 14 задана не полностью."));
    // IS compares NULLs as equal, so a row with an empty count is found too.
    const QString sql = QStringLiteral("delete from tabl14") + keyCondition()
                        + QStringLiteral(" and T141 is ? and T142 is ? and T143 is ?"
                                         " and T144 is ? and T145 is ? and T146 is ?");
    // The values follow the placeholder order: the key condition's values first, then the six row
    // values.
    return runDelete(sql, keyValues(key) + values);
}

bool RekeyReport::hasDuplicate() const
{
    for (const RekeyResult &r : tables)
        if (r.outcome == RekeyOutcome::Duplicate)
            return true;
    return false;
}

RekeyReport rekeyTables(const QStringList &tables, const RecordKey &from, const RecordKey &to)
{
    for (const QString &table : tables)
        requireDataTable(table);
    RekeyReport report;
    Transaction transaction(dataMdl().database());
    // The new key's values fill the seven set placeholders first; the old key's values then fill
    // the key condition.
    const QVariantList values = keyValues(to) + keyValues(from);
    for (const QString &table : tables) {
        QSqlQuery query = dataMdl().prepare(
            QStringLiteral("update ") + table
            + QStringLiteral(" set kobl=?,krn=?,kh=?,kkh=?,kpor=?,ktip=?,god=?") + keyCondition());
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        RekeyResult result;
        result.table = table;
        // Any failure other than a unique clash throws and abandons the whole transaction. A clash
        // is recorded and the loop goes on, so the report lists every table.
        if (!query.exec()) {
            if (!isUniqueViolation(query.lastError()))
                throw Error(errorText(query.lastError()));
            result.outcome = RekeyOutcome::Duplicate;
        } else {
            result.rows = query.numRowsAffected();
            // A table without a record for the old key counts as Absent.
            result.outcome = result.rows > 0 ? RekeyOutcome::Changed : RekeyOutcome::Absent;
        }
        report.tables.append(result);
    }
    // A single clash in any table means nothing is committed, and committed stays false.
    if (!report.hasDuplicate()) {
        transaction.commit();
        report.committed = true;
    }
    return report;
}

QString rekeyNotice(const RekeyResult &result)
{
    switch (result.outcome) {
    case RekeyOutcome::Changed:
        return QStringLiteral("В ") + result.table + QStringLiteral(" заголовок изменен.");
    case RekeyOutcome::Absent:
        return QStringLiteral("Запись с таким заголовком в ") + result.table
               + QStringLiteral(" отсутствует.");
    case RekeyOutcome::Duplicate:
        break;
    }
    // A Duplicate result falls through to this message.
    return QStringLiteral("В ") + result.table
           + QStringLiteral(" уже есть запись с таким заголовком.Сначала удалите "
                            "старую запись - потом добавляйте новую.");
}

QStringList rekeyNotices(const RekeyReport &report)
{
    QStringList notices;
    for (const RekeyResult &r : report.tables)
        if (report.committed || r.outcome == RekeyOutcome::Duplicate)
            notices.append(rekeyNotice(r));
    return notices;
}

} // namespace stadex
