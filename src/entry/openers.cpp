#include "app/windows.h"

namespace stadex {

void openEntryWindow(QWidget *) { notAvailableYet("Ввод"); }
void openCorrectionBrowser(QWidget *) { notAvailableYet("Корректировка"); }

} // namespace stadex
