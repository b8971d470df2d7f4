#include "platform/services.h"

#include "platform/guiservices.h"

namespace stadex {

namespace {
GuiDialogs g_guiDialogs;
DesktopLauncher g_desktopLauncher;
SystemClock g_systemClock;
DefaultPrinter g_defaultPrinter;
Services g_services{&g_guiDialogs, &g_desktopLauncher, &g_systemClock, &g_defaultPrinter};
} // namespace

Services &services() { return g_services; }
Dialogs &dialogs() { return *g_services.dialogs; }
Launcher &launcher() { return *g_services.launcher; }
Clock &clock() { return *g_services.clock; }
LinePrinter &printer() { return *g_services.printer; }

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

} // namespace stadex
