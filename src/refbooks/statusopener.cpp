#include "app/windows.h"

namespace stadex {

void openStatusReport(QWidget *) { notAvailableYet("Справка о состоянии БД"); }

} // namespace stadex
