#include "platform/windows.h"
#include "entry/formtable.h"
#include "platform/guard.h"

namespace stadex {

void openEntryWindow(QWidget *parent)
{
    guarded([&] {
        if (TFormTable *form = createEntryWindow(parent))
            form->exec();
    });
}

void openEntryWindowSingle(QWidget *parent, int ordinal)
{
    guarded([&] {
        if (TFormTable *form = createEntryWindow(parent, ordinal))
            form->exec();
    });
}

} // namespace stadex
