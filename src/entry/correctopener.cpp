#include "platform/windows.h"

#include "entry/formcorrect.h"
#include "platform/guard.h"
#include "platform/widgets.h"

namespace stadex {

void openCorrectionBrowser(QWidget *parent)
{
    TFormCorrect *form = ensureFormCorrect(parent);
    if (!guarded([form] { form->FormShow(); }))
        return;
    centreOnScreen(form);
    form->exec();
}

void refreshCorrectionBrowser()
{
    // A hidden browser reloads anyway when it is shown next.
    TFormCorrect *form = formCorrect();
    if (form && form->isVisible())
        guarded([form] { form->ShowCorrectGrid(); });
}

} // namespace stadex
