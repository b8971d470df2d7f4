#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

namespace stadex {

// The dialogs every window shows. Windows never call QMessageBox directly,
// so tests can answer them with a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Notice with the caption "Информация", an OK button and the
    // information icon.
    virtual void information(const QString &text) = 0;
    // What a check found in the operator's figures: the caption
    // "Информация", a single OK button and no icon.
    virtual void finding(const QString &text) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirmYesNo(const QString &caption, const QString &text) = 0;
    // OK/Cancel question; true for OK.
    virtual bool confirmOkCancel(const QString &caption, const QString &text) = 0;
    // Plain message without a caption of its own.
    virtual void message(const QString &text) = 0;
    // Error box.
    virtual void error(const QString &text) = 0;
    // Open-file dialog; an empty string when cancelled.
    virtual QString openFile(const QString &caption, const QString &directory,
                             const QString &filter) = 0;
};

// Opens a finished file (workbook, help) in the desktop's application.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool open(const QString &path) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// Prints plain lines on the default printer. Throws stadex::Error on failure.
class LinePrinter {
public:
    virtual ~LinePrinter() = default;
    virtual void print(const QString &title, const QStringList &lines) = 0;
};

struct Services {
    Dialogs *dialogs = nullptr;
    Launcher *launcher = nullptr;
    Clock *clock = nullptr;
    LinePrinter *printer = nullptr;
};

// The services in force. Until something is installed the GUI implementations
// serve; tests install their doubles.
Services &services();
Dialogs &dialogs();
Launcher &launcher();
Clock &clock();
LinePrinter &printer();

// Installs the given services (null members keep the current ones) and gives
// the previous ones back.
Services installServices(const Services &replacement);

// The status line naming a workbook just written.
QString workbookWrittenLine(const QString &path);
// The notice for a workbook that was written but that the desktop cannot
// open: it names the file, so the operator knows where it is.
QString workbookNotOpenedNotice(const QString &path);
// Opens a workbook just written in the desktop's spreadsheet application;
// when that fails, the notice above is shown. False then.
bool openWrittenWorkbook(const QString &path);

} // namespace stadex
