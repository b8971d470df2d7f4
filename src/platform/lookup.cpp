/*
 * Turns names from the reference tables into codes. Each lookup runs one query through dataMdl()
 * that returns rows as (code, name) in rowid order, and scans them for the first name equal to the
 * given one, ignoring case; no match gives an empty optional. Also sorts names for a Russian
 * reader and builds the years a year list offers.
 */
#include "platform/lookup.h"

#include "platform/datamodule.h"

#include <QCollator>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

namespace stadex {

namespace {
// Rows come as (code, name); the first whose name matches wins.
std::optional<int> firstMatch(const QString &sql, const QVariantList &values, const QString &name)
{
    // The rows are checked in the query's rowid order, so with duplicate names the one stored
    // first wins.
    QSqlQuery query = dataMdl().run(sql, values);
    while (query.next())
        if (sameName(query.value(1).toString(), name))
            return query.value(0).toInt();
    return std::nullopt;
}
} // namespace

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<int> regionCode(const QString &name)
{
    return firstMatch(QStringLiteral("select kod, im from spobl order by rowid"), {}, name);
}

std::optional<int> districtCode(int region, const QString &name)
{
    return firstMatch(QStringLiteral("select kodraj, im from kodra where kodr=? order by rowid"),
                      {region}, name);
}

std::optional<int> farmCode(int region, int district, const QString &name)
{
    return firstMatch(
        QStringLiteral("select kodx, im from kodxoz where kodr=? and kodraj=? order by rowid"),
        {region, district}, name);
}

std::optional<int> categoryCode(const QString &name)
{
    return firstMatch(QStringLiteral("select kkx, imy from kodkx order by rowid"), {}, name);
}

std::optional<int> breedCode(const QString &name)
{
    return firstMatch(QStringLiteral("select kod, im from sppor order by rowid"), {}, name);
}

std::optional<int> breedTypeCode(int breed, const QString &name)
{
    return firstMatch(QStringLiteral("select kod, im from sppor where breed=? order by rowid"),
                      {breed}, name);
}

QStringList sortedRussian(QStringList names)
{
    // The list is taken by value and returned sorted; capital and small letters sort together.
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(),
              [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

// Example: 2020, 2023 and " 2015 " give 2015, 2020, 2021, 2022, 2023; "2021" adds no duplicate,
// and "abc" adds nothing. When firstYear is after currentYear, only the given year, if any, is
// offered.
QStringList offeredYears(int firstYear, int currentYear, const QString &ownYear)
{
    QList<int> years;
    for (int year = firstYear; year <= currentYear; ++year)
        years.append(year);
    bool isNumber = false;
    const int own = ownYear.trimmed().toInt(&isNumber);
    if (isNumber && !years.contains(own)) {
        years.append(own);
        std::sort(years.begin(), years.end());
    }
    QStringList texts;
    for (int year : std::as_const(years))
        texts.append(QString::number(year));
    return texts;
}

} // namespace stadex
