#pragma once

#include "tables/registry.h"

#include <QString>

namespace stadex {

// Refuses a cell text that the cell's editor on the page could never give:
// more digits than its mask has places for before or after the comma, a sign
// where the mask has none, a comma in an integer cell, anything but digits
// and one comma in a cell typed without a mask (at most five characters).
// Blanks around the text are allowed, as an integer mask leaves them. Raises
// ConversionError::integer for whole-number cells and
// ConversionError::floating for decimal cells, with the trimmed text. A
// program-filled cell and the line list are not typed and pass.
void checkAgainstMask(const CellSpec &cell, const QString &text);

} // namespace stadex
