#include "platform/windows.h"
#include "refbooks/statusreport.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QPointer>

namespace stadex {

void openStatusReport(QWidget *parent)
{
    // Created on first use and kept until the program ends.
    static QPointer<TFormSprSost> form;
    if (!form)
        form = new TFormSprSost(parent);
    form->prepareShowing();
    centreOnScreen(form);
    form->exec();
}

} // namespace stadex
