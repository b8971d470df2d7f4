#pragma once

#include "platform/state.h"
#include "tables/rules.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace stadex {

// Stores a row of a data table for the key: the named columns get the given
// values, every other column of the table 0.
void storeRow(const QString &dataTable, const RecordKey &key, const QMap<QString, QVariant> &values);

// Stores a row holding only the key columns (every other column NULL).
void storeKey(const QString &dataTable, const RecordKey &key);
// Stores a row of table 14: line, sire number and the four counts.
void storeLine(const RecordKey &key, const QVariantList &six);
// Rows the table holds for the key.
int rowsOf(const QString &dataTable, const RecordKey &key);
// The seven key values as bound integers.
QVariantList keyBindings(const RecordKey &key);

// What the operator picks on the main window: the demo region and year and
// the five names the entry window turns into codes.
void chooseDemoNames(const QString &district, const QString &farm, const QString &category,
                     const QString &breed, const QString &breedType);

// The keys of table 1's rows, in the order of district, farm, category,
// breed and type.
QList<RecordKey> storedKeys();

struct ReportTable;
// The cell texts a page shows for the stored row: integers as digits,
// decimals with a comma and their decimals, the improving breed by its name.
CellTexts pageTexts(const ReportTable &table, const QVariantMap &row);

// Every cell passes the check its page runs when the operator leaves it,
// and leaves the other cells' figures as they are; reports through QTest.
void checkLeaving(const ReportTable &table, const CellTexts &texts);

// The stored tables of the key pass everything the program checks: the
// all-links check, and for each table the leave check of every cell (which
// changes no figure), the table's own rules and its own links. Reports
// through QTest; the caller returns when QTest::currentTestFailed().
void checkStoredKey(const RecordKey &key);

// A key of the demo region and year.
RecordKey demoKey(int district, int farm, int category, int breed, int type);

} // namespace stadex
