#pragma once

#include "platform/state.h"

#include <QList>

namespace stadex {

// What a made-up region for benchmarks and tests holds.
struct SyntheticRegion {
    int region = 36;
    int year = 2025;
    int keys = 0;             // record keys, each with a row in all eighteen tables
    int keysPerDistrict = 800;
    int keysPerFarm = 2;      // each farm keeps this many breeds or breed types
    // Keep the districts and farms the books hold for the region instead of
    // making up new ones: the keys go to its farms in the order of their
    // codes, keysPerFarm to a farm, the farms taking the categories in turn;
    // keysPerDistrict is not used, and no more keys are written than the
    // farms take.
    bool booksPlaces = false;
    // Keys whose figures break one all-links link each, on purpose; the
    // broken links take turns among those that a single figure breaks alone.
    int brokenLinks = 0;
    unsigned seed = 1;
};

// The keys written with a broken link, and which link (1 … 19) each breaks.
struct BrokenLink {
    RecordKey key;
    int link = 0;
};

// Fills the open working database with a made-up region: its districts and
// farms are replaced by made-up ones (unless booksPlaces), its rows of the
// year are deleted, and every key gets a row in each of the
// eighteen report tables (three rows in table 14). The figures of a key agree
// with every in-table rule and every cross-table link of the tables, except
// for the links broken on purpose. Values come from a generator started with
// `seed`, so a run is repeatable. One transaction.
QList<BrokenLink> fillSyntheticRegion(const SyntheticRegion &spec);

// Short-hand: `keys` keys of the region and year, nothing broken.
void fillSyntheticRegion(int region, int year, int keys, unsigned seed = 1);

} // namespace stadex
