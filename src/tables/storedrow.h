#pragma once

#include "platform/state.h"
#include "tables/links.h"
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

// Reads the figures of the key that `needed` names (table label -> cell
// numbers), one statement per table; the tables that keep many rows per key
// give the sums of their rows. Tables named in `skip` are not read. A table
// without a row gives 0 for each figure, and so does a NULL.
Figures readFigures(const QHash<QString, QList<int>> &needed, const RecordKey &key,
                    const QStringList &skip = {});

// The figures of `table` that `needed` names, read from the page's cells as
// whole numbers.
void addPageFigures(Figures &figures, const ReportTable &table, const QList<int> &needed,
                    const CellTexts &cells);

// A stored figure as a 32-bit whole number: NULL gives 0; anything else
// that is not a whole number in range raises a ConversionError.
qint32 figureValue(const QVariant &value);

} // namespace stadex
