#include "app/windows.h"

namespace stadex {

void openCorrectionBrowser(QWidget *) { notAvailableYet("Корректировка"); }
void refreshCorrectionBrowser() {}

} // namespace stadex
