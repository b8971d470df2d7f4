#pragma once

#include "platform/state.h"
#include "tables/links.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

namespace stadex {

// The stored figures that links read, for every key of a region (or one of
// its districts) and year at once: one statement per table, over the rows
// of the region. A key's figures then come out exactly as reading them for
// that key alone gives them (readFigures): in the same order, 0 for a table
// without a row of the key or for a NULL, the rows of a list table summed,
// and the same conversion error for a value that is no 32-bit whole number.
class RegionFigures {
public:
    // `needed`: table label -> cell numbers, as figuresNeeded() gives them.
    RegionFigures(const QHash<QString, QList<int>> &needed, int region, std::optional<int> district, int year);

    Figures of(const RecordKey &key) const;

private:
    // krn, kh, kkh, kpor, ktip
    struct Codes {
        std::array<qint64, 5> c{};
        bool operator==(const Codes &) const = default;
        friend size_t qHash(const Codes &codes, size_t seed = 0) noexcept
        {
            return qHashRange(codes.c.begin(), codes.c.end(), seed);
        }
    };
    struct Table {
        QString label;
        QList<int> cells;
        QHash<Codes, qsizetype> rowOf; // key -> first value of its row
        std::vector<QVariant> values;  // cells.size() per row
    };
    int m_region;
    int m_year;
    QList<Table> m_tables; // in catalog order
};

} // namespace stadex
