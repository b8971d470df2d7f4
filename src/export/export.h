#pragma once

namespace stadex {

// Writes the stored row of report table `ordinal` (1 … 18) for the current
// key into its sheet of a copy of the export workbook and opens the copy.
void exportTable(int ordinal);

} // namespace stadex
