#include "app/windows.h"

namespace stadex {

void openReferenceBook(QWidget *, int) { notAvailableYet("Справочники"); }
void openStatusReport(QWidget *) { notAvailableYet("Справка о состоянии БД"); }

} // namespace stadex
