#pragma once

#include "platform/state.h"
#include "tables/links.h"

#include <QStringList>
#include <optional>

namespace stadex {

struct AllLinksResult {
    bool passed = true;  // none of the nineteen links is broken
    QStringList lines;   // lines to append to the memo (never clears it)
};

// The nineteen links of the all-links check, in order.
const QList<Link> &allLinks();
// The all-links check on figures already read: the broken links' lines.
AllLinksResult allLinksOf(const Figures &figures);

// The final cross-table check of one record key. With the entry window
// open, pass the value its cell meTM15a64 shows (table 15a's total is then
// taken from there) and set entryWindowOpen: the closing lines and the list
// of unfilled tables are added only then.
AllLinksResult LinkCheckAllTables(const RecordKey &key, bool entryWindowOpen = false,
                                  std::optional<qint32> table15aTotalOnForm = std::nullopt);

} // namespace stadex
