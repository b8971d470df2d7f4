#include "app/windows.h"

namespace stadex {

void openEntryWindow(QWidget *) { notAvailableYet("Ввод"); }
void openEntryWindowSingle(QWidget *, int) { notAvailableYet("Корректировать таблицу"); }

} // namespace stadex
