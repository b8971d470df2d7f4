/*
 * Runs the final cross-table check for one record key. It first gathers the nineteen links from
 * the tables' own definitions. Then it reads only the figures those links use, optionally
 * replacing table 15a's total with the value shown on the form. Finally it lists the broken links.
 * With the entry window open it also adds a closing line and names each data table that has no row
 * for the key.
 */
#include "tables/linkcheckall.h"

#include "platform/datamodule.h"
#include "platform/errors.h"
#include "tables/registry.h"
#include "tables/storedrow.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace stadex {

namespace {

struct LinkRef {
    const char *table;
    const char *id;
};

// The nineteen links of the all-links check, in their order; each is one of
// the links a table's own file writes.
constexpr LinkRef kAllLinks[] = {
    {"1", "1"},  {"1", "2"},  {"1", "3"},  {"1", "4"},  {"1", "5"},  {"2", "b"},  {"2", "c"},
    {"2", "d"},  {"2", "e"},  {"3", "b"},  {"4a", "1"}, {"3", "c"},  {"5a", "1"}, {"7", "c"},
    {"12", "1"}, {"12", "2"}, {"12", "3"}, {"12", "4"}, {"15", "b"},
};

} // namespace

const QList<Link> &allLinks()
{
    // Built on the first call. If a lookup throws, the static stays uninitialised and the next
    // call tries again.
    static const QList<Link> links = [] {
        QList<Link> list;
        for (const LinkRef &ref : kAllLinks) {
            const ReportTable &table = tableByLabel(QLatin1String(ref.table));
            // Takes the first link in the table's own list whose id matches.
            const auto found = std::find_if(table.links.begin(), table.links.end(),
                                            [&](const Link &l) { return l.id == QLatin1String(ref.id); });
            // Raised when the table defines no link with that id; tableByLabel already throws for
            // an unknown table label.
            if (found == table.links.end())
                throw Error(QStringLiteral("Нет увязки %1 таблицы %2.").arg(QLatin1String(ref.id), table.label));
            list.append(*found);
        }
        return list;
    }();
    return links;
}

AllLinksResult allLinksOf(const Figures &figures)
{
    AllLinksResult result;
    result.lines = brokenLinkLines(allLinks(), figures);
    result.passed = result.lines.isEmpty();
    return result;
}

AllLinksResult LinkCheckAllTables(const RecordKey &key, bool entryWindowOpen,
                                  std::optional<qint32> table15aTotalOnForm)
{
    const QHash<QString, QList<int>> needed = figuresNeeded(allLinks());
    QStringList skip;
    // With a form value, table 15a is kept out of the database read so that its unsaved total
    // counts instead. Cell 64 of 15a is the group total of its last row: (64 − 1) / 9 = 7 and (64
    // − 1) % 9 = 0.
    if (table15aTotalOnForm)
        skip << QStringLiteral("15a");
    Figures figures = readFigures(needed, key, skip);
    if (table15aTotalOnForm)
        figures.insert(Figure{QStringLiteral("15a"), 64}, *table15aTotalOnForm);
    AllLinksResult result = allLinksOf(figures);
    // Without the entry window, only the broken links' lines come back.
    if (!entryWindowOpen)
        return result;
    if (!result.passed) {
        result.lines.append(QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!"));
        return result;
    }
    result.lines.append(QStringLiteral("НЕТ ошибок межтабличной увязки.Продолжайте ввод!Переходите к счету!"));
    // Probes every data table for a row with the key; a table without one adds a line, but passed
    // stays true.
    for (const ReportTable &table : reportTables()) {
        QSqlQuery query = dataMdl().run(
            QStringLiteral("SELECT kobl FROM ") + table.dataTable + keyCondition(), keyValues(key));
        if (!query.next())
            result.lines.append(table.dataTable + QStringLiteral(" не заполнена!"));
    }
    return result;
}

} // namespace stadex
