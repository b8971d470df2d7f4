#pragma once

#include "platform/state.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace stadex {

// The workstation's own region and year: the settings row joined with the
// region book. Empty when the row is missing or names no known region.
struct SettingsRow {
    QString regionCode;
    QString regionName;
    QString year;
    bool isEmpty() const { return regionCode.isEmpty(); }
};
SettingsRow readSettingsRow();

// The lists of the key choice, sorted as a Russian reader expects where the
// main window shows them by name.
QStringList districtNames(int region);
// Farms of the district of that name in the region, in stored order.
QStringList farmNames(int region, const QString &districtName);
// Farm categories, in stored order.
QStringList categoryNames();
// Every breed and breed type.
QStringList breedNames();
// Breed types of the breed of that name (its first match).
QStringList breedTypeNames(const QString &breedName);

// The five names the operator chose on the main window.
struct KeyNames {
    QString district, farm, category, breed, breedType;
};

// The record key the names stand for, or the first name that finds no code.
struct KeyResolution {
    std::optional<RecordKey> key;
    QString missingName;
};

// Turns the names into codes within the given region and year. The breed type
// is looked for among the types of the chosen breed only.
KeyResolution resolveKey(const QString &region, const QString &year, const KeyNames &names);

} // namespace stadex
