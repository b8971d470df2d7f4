/*
 * Holds the single program-wide AppState, reset by assigning a fresh default, and finds installed
 * files, preferring the program folder.
 */
#include "platform/state.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace stadex {

namespace {
AppState g_state;
}

AppState &appState() { return g_state; }

void resetAppState() { g_state = AppState(); }

// exeDir is joined without a separator, so it must end in '/'; when neither file exists, the
// program-folder path is returned.
QString installedFile(const QString &exeDir, const QString &fileName)
{
    const QString local = exeDir + fileName;
    if (QFileInfo::exists(local))
        return local;
    const QString besideProgram = QCoreApplication::applicationDirPath() + u'/' + fileName;
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    return local;
}

} // namespace stadex
