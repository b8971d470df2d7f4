#include "tables/registry.h"

namespace stadex {

const QStringList &keyColumns()
{
    static const QStringList columns{"kobl", "krn", "kh", "kkh", "kpor", "ktip", "god"};
    return columns;
}

QStringList dataTablesDdl() { return {}; }

} // namespace stadex
