#pragma once

class QPlainTextEdit;
class QWidget;

// Entry points of the windows and jobs that the main window starts. Each
// subsystem implements its own in its folder (openers.cpp there).
namespace stadex {

// entry/: the entry window on its first page, for the key chosen on the main
// window (appState().key and the names are filled by the key choice).
void openEntryWindow(QWidget *parent);
// entry/: the entry window showing one page alone (single-table mode), for
// the key already in appState(); ordinal 1 … 18 in table order.
void openEntryWindowSingle(QWidget *parent, int ordinal);
// entry/: the correction browser for appState().correctTableNo.
void openCorrectionBrowser(QWidget *parent);
// entry/: reloads the correction browser's list when the browser exists.
void refreshCorrectionBrowser();

// refbooks/: the reference-book window on book 1 … 9 (not modal).
void openReferenceBook(QWidget *parent, int book);
// refbooks/: the database status report window.
void openStatusReport(QWidget *parent);

// maintenance/: exchange and upkeep of the database; the exchange writes its
// log lines into the main window's memo.
void receiveData(QWidget *parent, QPlainTextEdit *log);
void sendData(QWidget *parent, QPlainTextEdit *log);
void archiveDatabase(QWidget *parent);
// True when a copy took the database's place and the connection is open on
// it for writing.
bool restoreDatabase(QWidget *parent);
void compactDatabase(QWidget *parent);
void clearDatabase(QWidget *parent);

// summary/: the summary window, its log emptied first.
void openSummaryWindow(QWidget *parent);

} // namespace stadex
