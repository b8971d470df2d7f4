#pragma once

#include <QString>

namespace stadex {

// Codes of the small region the demo folder and the tests are built on.
namespace demo {
constexpr int kRegion = 36;
constexpr int kYear = 2025;
constexpr int kDistrictA = 1;     // "Аннинский"
constexpr int kDistrictB = 2;     // "Бобровский"
constexpr int kBreedBlackPied = 1; // "Черно-пестрая"
constexpr int kTypeBlackPiedVrn = 11; // "Воронежский тип", of breed 1
constexpr int kBreedHolstein = 2;  // "Голштинская"
constexpr int kTypeHolsteinRed = 21;
constexpr int kKeys = 30; // keys the demo folder stores: six to each of its five farms
}

// Writes the reference books of the demo region and, when withSettings, its
// settings row into the open working database, in one transaction.
void seedReferenceBooks(bool withSettings = true);

// Creates a program folder with a fresh database seeded as above, unless the
// folder exists already, and stores the eighteen tables of kKeys keys of the
// region and year on the farms of its books, every key passing its tables'
// rules and all links, so that the keys can be opened and the region summed
// at once. Returns true when it was created.
bool createDemoFolder(const QString &folder);

} // namespace stadex
