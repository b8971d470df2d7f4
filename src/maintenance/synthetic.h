#pragma once

namespace stadex {

// Fills the open working database with a made-up region for benchmarks and
// tests: the region's districts and farms are replaced by made-up ones (50
// farms a district), and `keys` record keys of `year` get a row in each of
// the eighteen report tables (three rows in table 14). The values are drawn
// from a generator started with `seed`, so a run is repeatable. One
// transaction.
void fillSyntheticRegion(int region, int year, int keys, unsigned seed = 1);

} // namespace stadex
