/*
 * Defines openSummaryWindow to show only a not-yet-available notice.
 */
#include "app/windows.h"

namespace stadex {

void openSummaryWindow(QWidget *) { notAvailableYet("Счет по области, району"); }

} // namespace stadex
