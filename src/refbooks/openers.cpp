#include "app/windows.h"

#include "refbooks/sprav.h"

namespace stadex {

void openReferenceBook(QWidget *parent, int book)
{
    TFormSprav::openBook(parent, book);
}

} // namespace stadex
