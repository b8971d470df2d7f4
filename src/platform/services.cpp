/*
 * Keeps one global table of services. The accessors throw an Error naming the missing service,
 * except clock(), which starts out as the system clock. installServices swaps in the non-null
 * members and returns the old table. The workbook helpers build the operator's texts and open a
 * written workbook through the launcher, falling back to a notice.
 */
#include "platform/services.h"

#include "platform/errors.h"

#include <QDir>

namespace stadex {

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock g_systemClock;
// The dialogs, launcher and printer come from the windows (installGuiServices)
// or from a test.
Services g_services{nullptr, nullptr, &g_systemClock, nullptr};

template <typename T>
T &required(T *service, const char *what)
{
    if (!service)
        throw Error(QStringLiteral("Служба не установлена: ") + QLatin1String(what));
    return *service;
}
} // namespace

Services &services() { return g_services; }
Dialogs &dialogs() { return required(g_services.dialogs, "dialogs"); }
Launcher &launcher() { return required(g_services.launcher, "launcher"); }
// Not checked: the table starts with the system clock, and installServices never writes a null.
Clock &clock() { return *g_services.clock; }
LinePrinter &printer() { return required(g_services.printer, "printer"); }

// Passing back a saved table cannot put a null member back, so a double stays installed where the
// saved table held none.
Services installServices(const Services &replacement)
{
    Services previous = g_services;
    if (replacement.dialogs)
        g_services.dialogs = replacement.dialogs;
    if (replacement.launcher)
        g_services.launcher = replacement.launcher;
    if (replacement.clock)
        g_services.clock = replacement.clock;
    if (replacement.printer)
        g_services.printer = replacement.printer;
    return previous;
}

QString workbookWrittenLine(const QString &path)
{
    return QStringLiteral("Книга записана в файл ") + QDir::toNativeSeparators(path);
}

QString workbookNotOpenedNotice(const QString &path)
{
    return QStringLiteral("Книга записана в файл\n%1\nОткрыть её на этом компьютере не удалось: "
                          "не найдена программа для файлов .xlsx.")
        .arg(QDir::toNativeSeparators(path));
}

// With no launcher installed, launcher() throws before any notice is shown.
bool openWrittenWorkbook(const QString &path)
{
    if (launcher().open(path))
        return true;
    dialogs().information(workbookNotOpenedNotice(path));
    return false;
}

} // namespace stadex
