#pragma once

#include "platform/services.h"

namespace stadex {

class GuiDialogs : public Dialogs {
public:
    void information(const QString &text) override;
    void finding(const QString &text) override;
    bool confirmYesNo(const QString &caption, const QString &text) override;
    bool confirmOkCancel(const QString &caption, const QString &text) override;
    void message(const QString &text) override;
    void error(const QString &text) override;
    QString openFile(const QString &caption, const QString &directory,
                     const QString &filter) override;
};

class DesktopLauncher : public Launcher {
public:
    bool open(const QString &path) override;
};

class DefaultPrinter : public LinePrinter {
public:
    void print(const QString &title, const QStringList &lines) override;
};

// Makes the desktop's dialogs, launcher and default printer the program's
// services; the program's entry calls it once.
void installGuiServices();

// Loads Qt's own Russian translations (qtbase_ru from Qt's translations
// folder), so the standard buttons and dialogs read "Да", "Нет", "Отмена".
// False when they are not installed; the program then runs with Qt's
// English texts. The program's entry calls it once; so do tests that look
// at standard dialogs.
bool installQtTranslations();

// Makes Russian the program's locale: the texts Qt writes by it (dates,
// sizes and types in the file dialogs, numbers in the grids) read as the
// operator expects, whatever the system's settings. Numbers keep their
// digits together ("2025", not "2 025"); the program's own number texts do
// not depend on the locale.
void installRussianLocale();

// The size of a file as the open-file dialog shows it: "500 байт", "4,77 МБ".
QString fileSizeText(qint64 bytes);

// Prints the lines into a PDF file instead of on paper.
void printLinesToPdf(const QString &pdfPath, const QString &title, const QStringList &lines);

} // namespace stadex
