/*
 * Reads the workstation's settings row and the lists the main window offers for choosing a record
 * key, and turns the five chosen names into that key. Each list function runs one query through
 * the shared data module and collects the first column as text. District, breed and breed type
 * lists go through sortedRussian, while farm and category lists keep the query's rowid order.
 * resolveKey looks the codes up in a fixed order (district, farm, category, breed, breed type),
 * because the farm needs the district's code and the breed type needs the breed's.
 */
#include "refbooks/keychoice.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"

#include <QSqlQuery>

namespace stadex {

namespace {
// Runs the query with the values bound in order and returns the first column of every row as text;
// a query with no rows gives an empty list.
QStringList column(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = dataMdl().run(sql, values);
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}
} // namespace

SettingsRow readSettingsRow()
{
    QSqlQuery query = dataMdl().run(QStringLiteral(
        "select k1obl.cobl, spobl.im, k1obl.god from k1obl inner join spobl on k1obl.cobl = spobl.kod"));
    SettingsRow row;
    // Only the first joined row is read; with none, every field stays empty and isEmpty() reports
    // true.
    if (query.next()) {
        row.regionCode = query.value(0).toString().trimmed();
        row.regionName = query.value(1).toString();
        row.year = query.value(2).toString().trimmed();
    }
    return row;
}

QStringList districtNames(int region)
{
    return sortedRussian(column(QStringLiteral("select im from kodra where kodr=?"), {region}));
}

QStringList farmNames(int region, const QString &districtName)
{
    // A district name that finds no code gives an empty list rather than an error.
    const std::optional<int> district = districtCode(region, districtName);
    if (!district)
        return {};
    return column(QStringLiteral("select im from kodxoz where kodr=? and kodraj=? order by rowid"),
                  {region, *district});
}

QStringList categoryNames()
{
    return column(QStringLiteral("select imy from kodkx order by rowid"));
}

QStringList breedNames()
{
    return sortedRussian(column(QStringLiteral("select im from sppor")));
}

QStringList breedTypeNames(const QString &breedName)
{
    const std::optional<int> breed = breedCode(breedName);
    // A breed name with no code gives an empty list, so the breed type list is empty until a known
    // breed is chosen.
    if (!breed)
        return {};
    return sortedRussian(column(QStringLiteral("select im from sppor where breed=?"), {*breed}));
}

KeyResolution resolveKey(const QString &region, const QString &year, const KeyNames &names)
{
    KeyResolution result;
    bool regionOk = false;
    // A region that is not a number leaves regionOk false, so the district lookup is skipped and
    // the district name is reported as missing.
    const int regionCode = region.toInt(&regionOk);
    // Stores the name that found no code and returns the result with no key, so a caller gets
    // either a key or a missing name, never both.
    auto missing = [&](const QString &name) {
        result.missingName = name;
        return result;
    };

    const std::optional<int> district = regionOk ? districtCode(regionCode, names.district) : std::nullopt;
    if (!district)
        return missing(names.district);
    const std::optional<int> farm = farmCode(regionCode, *district, names.farm);
    if (!farm)
        return missing(names.farm);
    const std::optional<int> category = categoryCode(names.category);
    if (!category)
        return missing(names.category);
    const std::optional<int> breed = breedCode(names.breed);
    if (!breed)
        return missing(names.breed);
    // The type is looked for under the chosen breed's code, so a type name that exists only under
    // another breed is reported missing.
    const std::optional<int> breedType = breedTypeCode(*breed, names.breedType);
    if (!breedType)
        return missing(names.breedType);

    RecordKey key;
    // The region is written back from the parsed number, so a region given as "07" yields "7"; the
    // year is passed through unchanged.
    key.kobl = QString::number(regionCode);
    key.krn = QString::number(*district);
    key.kh = QString::number(*farm);
    key.kkh = QString::number(*category);
    key.kpor = QString::number(*breed);
    key.ktip = QString::number(*breedType);
    key.god = year;
    result.key = key;
    return result;
}

} // namespace stadex
