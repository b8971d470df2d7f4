#include "export/export.h"

#include "app/windows.h"

namespace stadex {

void exportTable(int) { notAvailableYet("Показать таблицу в Excel"); }

} // namespace stadex
