#pragma once

#include "platform/state.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace stadex {

// Work on the stored records of a whole record key: deleting it from every
// data table, moving it to another key. Each operation of more than one
// write runs in one transaction.

// The data tables in table order ("tabl1" … "tabl15a").
QStringList allDataTables();

// Deletes the key's rows from every data table in one transaction and gives
// the number of rows deleted. On a database error nothing is deleted and the
// error is thrown.
int deleteAllTablesOfKey(const RecordKey &key);

// The entry window's "Удалить все 18 таблиц": asks about the current key,
// deletes and tells the count. True when rows were deleted (the entry window
// then closes); false when the operator said No or nothing was stored.
bool deleteAllTablesOfCurrentKey();

// The question asked before deleting all tables of the current key.
QString deleteAllQuestion();

// Deletes the key's record from one data table; the rows deleted.
int deleteKeyRecord(const QString &table, const RecordKey &key);

// Deletes the table-14 rows of the key equal to the six values T141 … T146.
int deleteTable14Rows(const RecordKey &key, const QVariantList &values);

enum class RekeyOutcome {
    Changed,   // the table's rows of the old key now carry the new key
    Absent,    // no row of the old key in the table
    Duplicate, // the new key is already stored in the table
};

struct RekeyResult {
    QString table;
    RekeyOutcome outcome = RekeyOutcome::Absent;
    int rows = 0;
};

struct RekeyReport {
    QList<RekeyResult> tables; // in the order asked
    bool committed = false;    // false when a duplicate left everything as it was

    bool hasDuplicate() const;
};

// Moves the rows of `from` to `to` in the given tables, all in one
// transaction. When the new key is already stored in one of them, nothing
// changes anywhere and the report names the tables concerned. Other database
// errors roll back and are thrown.
RekeyReport rekeyTables(const QStringList &tables, const RecordKey &from, const RecordKey &to);

// The notice telling one table's outcome.
QString rekeyNotice(const RekeyResult &result);

// The notices to show for a finished re-key: one per table when it was
// committed, else one per table that already holds the new key.
QStringList rekeyNotices(const RekeyReport &report);

// The entry window's "Редактировать заголовок для всех 18 таблиц": opens the
// key editor on the current key for all eighteen tables, modally. When the
// editor closes, the window of `parent` (the entry window) is closed too.
void openKeyEditorForAllTables(QWidget *parent);

} // namespace stadex
