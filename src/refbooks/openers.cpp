#include "app/windows.h"

namespace stadex {

void openReferenceBook(QWidget *, int) { notAvailableYet("Справочники"); }

} // namespace stadex
