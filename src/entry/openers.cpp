/*
 * Opens the entry window modally and centred on screen, either for all tables or for the one given
 * by ordinal, each time inside guarded.
 */
#include "platform/windows.h"
#include "entry/formtable.h"
#include "platform/guard.h"
#include "platform/widgets.h"

namespace stadex {

void openEntryWindow(QWidget *parent)
{
    guarded([&] {
        // A null result means no window was created, so nothing is centred or shown.
        if (TFormTable *form = createEntryWindow(parent)) {
            centreOnScreen(form);
            form->exec();
        }
    });
}

void openEntryWindowSingle(QWidget *parent, int ordinal)
{
    guarded([&] {
        if (TFormTable *form = createEntryWindow(parent, ordinal)) {
            centreOnScreen(form);
            form->exec();
        }
    });
}

} // namespace stadex
