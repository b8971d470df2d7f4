#pragma once

// The level scheme shared by the crossbreeding summaries (tables 12 and 13):
// the levels of the common scheme without the farm level, with every breed
// and breed-type group split by the improving breed of its records. Each
// block row starts with a farm count, which the has-data test leaves out.
// The tables' files describe what differs with a CrossScheme.

#include "report/reportkit.h"

namespace stadex::tabledefs::crossgrid {

// Where a heading's lines go: `rowBefore` empty rows are added before the
// page fit, `blankInside` after it; then one line per row.
struct HeadingPlace {
    int rowBefore = 0;
    int blankInside = 0;
};

struct CrossScheme {
    QString improvingColumn; // "t1232": the improving breed's code
    HeadingPlace pedigree, breed, type, category;
};

// The number of farms (a farm code within its district) among a group's
// records that meet `condition`; a farm with records of several improving
// breeds counts once in each improving breed's group.
QString farmCount(const QString &condition);

// Runs the scheme on the table's sheet: head cells, then the total, the
// breeds with their types, the pedigree farms with their breeds and types,
// and every farm category but 11 with its breeds and types. Returns the
// counted blocks (category blocks are written, not counted).
int run(const CrossScheme &scheme, const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet);

} // namespace stadex::tabledefs::crossgrid
