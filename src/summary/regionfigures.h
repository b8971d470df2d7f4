#pragma once

#include "platform/state.h"
#include "tables/links.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace stadex {

// The stored figures that links read, for every key that table 1 holds in
// a region (or one of its districts) and year, read at once: one statement
// per table that has figures to give, joined to table 1 on the seven key
// columns. A key's figures then come out exactly as reading them for that
// key alone gives them (readFigures): in the same order, 0 for a table
// without a row of the key or for a NULL, the rows of a list table summed,
// and the same conversion error for a value that is no 32-bit whole number.
class RegionFigures {
public:
    // `needed`: table label -> cell numbers, as figuresNeeded() gives them.
    RegionFigures(const QHash<QString, QList<int>> &needed, int region, std::optional<int> district, int year);

    // The figures of a key of table 1 in the region (and district) and
    // year; any other key reads 0 throughout.
    Figures of(const RecordKey &key) const;

private:
    struct Table {
        QString label;
        QList<int> cells;
        std::vector<QVariant> values; // cells.size() per key
        std::vector<bool> found;      // per key: the table has its row
    };

    int m_region;
    int m_year;
    QHash<QString, int> m_keys; // the key's five codes -> its number
    QList<Table> m_tables;      // in catalog order
    qsizetype m_cells = 0;
};

} // namespace stadex
