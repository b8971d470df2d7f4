/*
 * Runs the maintenance commands: receiving and sending exchange files, and archiving, restoring,
 * compacting and clearing the working database. Each command runs inside guarded. Archive, restore
 * and compact hold the wait cursor only around their long step, so it is gone before their dialogs
 * appear. Exchange jobs report progress through a sink that appends to a log editor. Restore,
 * compact and archive get back result structs whose outcome picks the dialog text, and a non-empty
 * reopen failure is shown as an error.
 */
#include "platform/state.h"
#include "platform/windows.h"
#include "maintenance/exchange.h"
#include "maintenance/upkeep.h"
#include "platform/guard.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QWidget>

namespace stadex {

namespace {
LogSink memoSink(QPlainTextEdit *log)
{
    // A null log makes the sink drop every line. Excluding user input lets the log repaint during
    // a long job without handling clicks or keys mid-job.
    return [log](const QString &line) {
        if (log) {
            log->appendPlainText(line);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    };
}

QPlainTextEdit *mainMemo(QWidget *parent)
{
    // Looks the memo up by object name in the parent's top-level window; a null parent or a
    // missing child gives null.
    return parent ? parent->window()->findChild<QPlainTextEdit *>(QStringLiteral("MemoInform")) : nullptr;
}

QString archDir() { return appState().exeDir + QStringLiteral("arch"); }
} // namespace

// Sending and receiving need the settings row (but for the first receive of
// a new installation); the log starts afresh.
template <typename Job>
void exchange(QPlainTextEdit *log, bool firstBooksAllowed, Job job)
{
    guarded([log, firstBooksAllowed, &job] {
        WaitCursor wait;
        // Only receive passes firstBooksAllowed, so a new installation still waiting for its first
        // books can receive without a settings row.
        if (!readSettings() && !(firstBooksAllowed && awaitingFirstBooks())) {
            dialogs().information(QString::fromUtf8(kFirstSettingsNotice));
            return;
        }
        // Cleared only after the check passes, so a refused run leaves the previous log in place.
        if (log)
            log->clear();
        job(memoSink(log));
    });
}

void receiveData(QWidget *, QPlainTextEdit *log)
{
    exchange(log, true, [](const auto &sink) { receiveFiles(appState().exeDir, sink); });
}

void sendData(QWidget *, QPlainTextEdit *log)
{
    exchange(log, false, [](const auto &sink) { sendRegion(appState().exeDir, clock().now(), sink); });
}

void archiveDatabase(QWidget *)
{
    guarded([] {
        ArchiveResult result;
        // Only archiveCopy's Error is caught here; it is shown as information and ends the
        // command. The wait cursor's scope ends with the try block, before any dialog.
        try {
            WaitCursor wait;
            result = archiveCopy(workingDatabasePath(), archDir(), clock().now());
        } catch (const Error &e) {
            dialogs().information(e.message());
            return;
        }
        dialogs().information(upkeeptext::archiveDone(result.copy));
        // The done message comes first and the reopen error after it.
        if (!result.reopenFailure.isEmpty())
            dialogs().error(result.reopenFailure);
    });
}

bool restoreDatabase(QWidget *)
{
    bool restored = false;
    guarded([&restored] {
        const QString file = dialogs().openFile(QStringLiteral("Восстановить БД из архива"), archDir(),
                                                QStringLiteral("Файл базы данных (*.db)"));
        // An empty path means the file dialog was cancelled; nothing changes and the function
        // returns false.
        if (file.isEmpty())
            return;
        if (!dialogs().confirmYesNo(QStringLiteral("Подтверждение"), upkeeptext::restoreQuestion(file)))
            return;
        RestoreResult result;
        {
            WaitCursor wait;
            result = restoreCopy(file, workingDatabasePath(), archDir(), clock().now());
        }
        switch (result.outcome) {
        case RestoreOutcome::Restored:
            // The restored file is opened for writing, whether a database was
            // open before or not; success is said only when it opened.
            restored = result.reopenFailure.isEmpty();
            if (restored)
                dialogs().information(QString::fromUtf8(upkeeptext::restoreDone));
            else
                dialogs().error(result.reopenFailure);
            break;
        case RestoreOutcome::NotStadex:
            // saysDamaged on the detail picks between the damaged-source text and the
            // not-a-database text.
            dialogs().information(saysDamaged(result.detail) ? upkeeptext::sourceDamaged(file, result.detail)
                                                             : upkeeptext::notStadex(file));
            break;
        case RestoreOutcome::Failed:
            dialogs().information(upkeeptext::restoreFailure(result.fault, result.detail));
            break;
        case RestoreOutcome::ReadOnly:
            dialogs().information(result.detail);
            break;
        }
    });
    // True only for the Restored outcome with an empty reopen failure; cancelling, declining and
    // every other outcome leave it false.
    return restored;
}

void compactDatabase(QWidget *)
{
    guarded([] {
        const QString database = workingDatabasePath();
        CompactResult result;
        {
            WaitCursor wait;
            result = compactFile(database, archDir(), clock().now());
        }
        switch (result.outcome) {
        case CompactOutcome::NotFound:
            dialogs().message(upkeeptext::databaseNotFound(database));
            break;
        case CompactOutcome::EngineFailed:
            dialogs().information(upkeeptext::compactFailure(result.fault, result.detail, upkeeptext::engineFailed));
            break;
        case CompactOutcome::ArchiveFailed:
            dialogs().message(upkeeptext::compactFailure(result.fault, result.detail, upkeeptext::compactFailed));
            break;
        case CompactOutcome::ReplaceFailed:
            dialogs().message(QString::fromUtf8(upkeeptext::compactFailed));
            break;
        case CompactOutcome::ReadOnly:
        case CompactOutcome::Damaged:
            dialogs().information(result.detail);
            break;
        case CompactOutcome::Compacted:
            // Two messages in turn: the archive name first, then either the compacted file name or
            // the reopen error.
            dialogs().message(upkeeptext::movedToArchive(result.archiveName));
            if (result.reopenFailure.isEmpty())
                dialogs().message(upkeeptext::compacted(QFileInfo(database).fileName()));
            else
                dialogs().error(result.reopenFailure);
            break;
        }
    });
}

void clearDatabase(QWidget *parent)
{
    guarded([parent] {
        if (!dialogs().confirmYesNo(QStringLiteral("Подтверждение"),
                                    QString::fromUtf8(upkeeptext::clearQuestion)))
            return;
        // The returned lines go to the main memo when one is found; otherwise they are dropped.
        const QStringList lines = clearDataTables();
        if (QPlainTextEdit *memo = mainMemo(parent))
            for (const QString &line : lines)
                memo->appendPlainText(line);
    });
}

} // namespace stadex
