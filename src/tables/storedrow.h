#pragma once

#include "platform/state.h"
#include "tables/registry.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace stadex {

// " WHERE kobl=? AND krn=? AND kh=? AND kkh=? AND kpor=? AND ktip=? AND god=?"
// with a leading blank; bind keyValues() to it.
QString keyCondition();
// The seven codes of the key in column order, as whole numbers. A code that
// is not a number is bound as its text and so matches no stored row.
QVariantList keyValues(const RecordKey &key);

// The stored row of `key` in the table's data table on the working
// connection: column name (as the registry writes it) -> value, the key
// columns included; nothing when the key has no row. Meant for the tables
// that hold one row per key; for table 14 it gives the first row stored.
std::optional<QVariantMap> readStoredRow(const ReportTable &t, const RecordKey &key);

} // namespace stadex
