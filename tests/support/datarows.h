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

// A key of the demo region and year.
RecordKey demoKey(int district, int farm, int category, int breed, int type);

} // namespace stadex
