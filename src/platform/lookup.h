#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace stadex {

// Names become codes by an equality that ignores letter case (Cyrillic
// included); the first row found wins.
bool sameName(const QString &a, const QString &b);

std::optional<int> regionCode(const QString &name);
std::optional<int> districtCode(int region, const QString &name);
std::optional<int> farmCode(int region, int district, const QString &name);
std::optional<int> categoryCode(const QString &name);
// Over all breeds and breed types.
std::optional<int> breedCode(const QString &name);
// Among the types of the given breed only.
std::optional<int> breedTypeCode(int breed, const QString &name);

// Sorts names as a Russian reader expects.
QStringList sortedRussian(QStringList names);

// The years a year list offers, in order: the first year to the current one,
// and the given year wherever it lies (a text that is no year adds nothing).
QStringList offeredYears(int firstYear, int currentYear, const QString &ownYear);

} // namespace stadex
