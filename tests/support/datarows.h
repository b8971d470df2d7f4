#pragma once

#include "app/state.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace stadex {

// Stores a row of a data table for the key: the named columns get the given
// values, every other column of the table 0.
void storeRow(const QString &dataTable, const RecordKey &key, const QMap<QString, QVariant> &values);

// A key of the demo region and year.
RecordKey demoKey(int district, int farm, int category, int breed, int type);

} // namespace stadex
