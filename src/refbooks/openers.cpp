/*
 * Opens the reference book window on the given book, with the call run through guarded.
 */
#include "platform/windows.h"

#include "platform/guard.h"
#include "refbooks/sprav.h"

namespace stadex {

void openReferenceBook(QWidget *parent, int book)
{
    guarded([&] { TFormSprav::openBook(parent, book); });
}

} // namespace stadex
