/*
 * Tells the operator, in an information notice, that the named function is not available yet.
 */
#include "platform/windows.h"

#include "platform/services.h"

#include <QString>

namespace stadex {

void notAvailableYet(const char *what)
{
    dialogs().information(QStringLiteral("Функция «%1» пока недоступна.").arg(QString::fromUtf8(what)));
}

} // namespace stadex
