/*
 * Builds a test workplace: a temporary program folder, the doubles and the Russian locale
 * installed, the connection closed and the state reset, and, unless Seed::None, a started
 * workstation with reference books.
 */
#include "workplace.h"

#include "platform/datamodule.h"
#include "app/demodata.h"
#include "app/startup.h"
#include "platform/guiservices.h"
#include "platform/state.h"

namespace stadex {

// m_dir is declared before m_home, so its path already exists here.
Workplace::Workplace(Seed seed)
    : m_home(programFolder({QStringLiteral("--home"), m_dir.path()}, {})),
      m_scope(Services{&dialogs, &launcher, &clock, &printer})
{
    // The program's locale, as its entry sets it.
    installRussianLocale();
    dataMdl().close();
    resetAppState();
    appState().exeDir = m_home;
    if (seed == Seed::None)
        return;
    startWorkstation(m_home);
    seedReferenceBooks(seed == Seed::BooksAndSettings);
}

Workplace::~Workplace()
{
    dataMdl().close();
    resetAppState();
}

} // namespace stadex
