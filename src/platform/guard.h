#pragma once

#include "platform/errors.h"
#include "platform/services.h"

#include <QCursor>
#include <QGuiApplication>
#include <exception>
#include <utility>

namespace stadex {

// The error boundary: every slot body runs through guarded(), so no exception
// crosses the event loop; its text goes to the error box instead.
template <typename Fn>
bool guarded(Fn &&fn)
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const Error &e) {
        dialogs().error(e.message());
    } catch (const std::exception &e) {
        dialogs().error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Hourglass for the length of a scope, restored on every exit path.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace stadex
