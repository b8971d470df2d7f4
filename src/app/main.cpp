#include "app/demodata.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/state.h"
#include "platform/guard.h"
#include "platform/guiservices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stadex"));
    stadex::installGuiServices();
    stadex::installRussianLocale();
    // Without Qt's Russian texts the standard buttons stay in English; the
    // program works all the same.
    stadex::installQtTranslations();
    const QStringList arguments = QApplication::arguments();

    // --demo DIR: start on DIR, seeding it with the demo region on first use
    // (a folder that is there already is left alone).
    const int demoAt = arguments.indexOf(QStringLiteral("--demo"));
    QStringList homeArguments = arguments;
    if (demoAt >= 0 && demoAt + 1 < arguments.size()) {
        const QString folder = arguments.at(demoAt + 1);
        stadex::guarded([&] { stadex::createDemoFolder(folder); });
        homeArguments = {QStringLiteral("--home"), folder};
    }
    stadex::appState().exeDir =
        stadex::programFolder(homeArguments, QApplication::applicationDirPath());

    // Held until the program ends; a second program on the folder stops here
    // and leaves the first undisturbed.
    const stadex::ProgramFolderLock folderLock(stadex::appState().exeDir);
    if (folderLock.refused()) {
        stadex::dialogs().information(folderLock.refusal());
        return 1;
    }

    stadex::TFormMain window;
    window.show();
    return app.exec();
}
