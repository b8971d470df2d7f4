// Runs one upkeep job on a program folder without the main window:
//   upkeep_job receive HOME [--repeat N]
//   upkeep_job restore HOME FILE [FILE…] [--repeat N]
//   upkeep_job compact HOME [--repeat N] [--on-go]
//   upkeep_job archive HOME [--repeat N]
//   upkeep_job send HOME
//   upkeep_job write HOME [--repeat N]
//   upkeep_job stall HOME
//   upkeep_job first HOME [--repeat N]
// It holds the program folder as the program does (a second job on the same
// folder says so and ends with status 3), prints "ready" once the database is
// open, then the job's log lines and, for send, the time the job took. With a
// repeat count the job runs that many times over (restore cycles through its
// files), so that a test can stop the process at any moment of the work.
// With --on-go the job waits after "ready" until a line comes on its input,
// so that a test can set several jobs to work at the same moment.
// write stands for another program writing: each round is one transaction
// that sets T101 of every tabl1 row and T201 of every tabl2 row to the
// round's number, and a short pause follows. stall begins such a transaction, lets its pages reach the
// database file, prints "stalled" and waits to be killed in mid-commit. first makes a new folder
// HOME/first/ROUND each round and starts on it, as the program's first start there does.
#include "platform/datamodule.h"
#include "app/startup.h"
#include "maintenance/exchange.h"
#include "maintenance/upkeep.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

using namespace stadex;

namespace {
void writeRound(int round)
{
    Transaction transaction(dataMdl().database());
    dataMdl().run(QStringLiteral("update tabl1 set T101 = ?"), {round});
    dataMdl().run(QStringLiteral("update tabl2 set T201 = ?"), {round});
    transaction.commit();
}

[[noreturn]] void stall(QTextStream &out)
{
    // A small page cache makes the transaction spill its pages into the
    // file before the commit, so the journal left behind is a hot one.
    dataMdl().run(QStringLiteral("pragma cache_size = 4"));
    dataMdl().database().transaction();
    dataMdl().run(QStringLiteral("update tabl1 set T101 = T101 + 1000000"));
    dataMdl().run(QStringLiteral("update tabl2 set T201 = T201 + 1000000"));
    out << "stalled\n";
    out.flush();
    for (;;)
        QThread::sleep(60);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    int repeat = 1;
    const bool onGo = args.removeAll(QStringLiteral("--on-go")) > 0;
    const int repeatAt = args.indexOf(QStringLiteral("--repeat"));
    if (repeatAt >= 0 && repeatAt + 1 < args.size()) {
        repeat = args.at(repeatAt + 1).toInt();
        args.remove(repeatAt, 2);
    }
    if (args.size() < 2) {
        err << "usage: upkeep_job receive|restore|compact|archive|send|write|stall|first HOME [FILE…] [--repeat N] "
               "[--on-go]\n";
        return 2;
    }
    const QString job = args.at(0);
    const LogSink print = [&out](const QString &line) { out << line << "\n"; };
    try {
        const QString home = programFolder({QStringLiteral("--home"), args.at(1)}, {});
        const ProgramFolderLock folderLock(home);
        if (folderLock.refused()) {
            err << folderLock.refusal() << "\n";
            return 3;
        }
        startWorkstation(home);
        out << "ready\n";
        out.flush();
        if (onGo)
            QTextStream(stdin).readLine();
        if (job == u"stall")
            stall(out);
        if (job == u"write") {
            // A transaction larger than the page cache, as a long receive's
            // is: its pages reach the file before the commit. Without the
            // waits for the disk, rounds come quickly.
            dataMdl().run(QStringLiteral("pragma cache_size = 10"));
            dataMdl().run(QStringLiteral("pragma synchronous = off"));
        }
        for (int round = 0; round < repeat; ++round) {
            const QString database = workingDatabasePath();
            const QString archDir = home + QStringLiteral("arch");
            if (job == u"receive") {
                receiveFiles(home, print);
            } else if (job == u"restore" && args.size() > 2) {
                const QString file = args.at(2 + round % (args.size() - 2));
                const RestoreResult result =
                    restoreCopy(file, database, archDir, QDateTime::currentDateTime());
                switch (result.outcome) {
                case RestoreOutcome::Restored:
                    if (!result.reopenFailure.isEmpty())
                        throw Error(result.reopenFailure);
                    break;
                case RestoreOutcome::NotStadex:
                    throw Error(upkeeptext::notStadex(file) + QStringLiteral(" (") + result.detail + u')');
                case RestoreOutcome::Failed:
                    throw Error(QString::fromUtf8(upkeeptext::restoreFailed) + u' ' + result.detail);
                case RestoreOutcome::ReadOnly:
                    throw Error(result.detail);
                }
            } else if (job == u"compact") {
                const CompactResult result = compactFile(database, archDir, QDateTime::currentDateTime());
                if (result.outcome != CompactOutcome::Compacted)
                    throw Error(QString::fromUtf8(upkeeptext::compactFailed) + u' ' + result.detail);
                if (!result.reopenFailure.isEmpty())
                    throw Error(result.reopenFailure);
            } else if (job == u"archive") {
                const ArchiveResult result = archiveCopy(database, archDir, QDateTime::currentDateTime());
                if (!result.reopenFailure.isEmpty())
                    throw Error(result.reopenFailure);
            } else if (job == u"send") {
                QElapsedTimer timer;
                timer.start();
                const SendResult result = sendRegion(home, QDateTime::currentDateTime(), print);
                out << "send took " << timer.elapsed() << " ms; file " << result.file << "\n";
            } else if (job == u"first") {
                const QString folder = programFolder(
                    {QStringLiteral("--home"), home + QStringLiteral("first/") + QString::number(round)}, {});
                QDir().mkpath(folder);
                const ProgramFolderLock lock(folder);
                startWorkstation(folder);
                dataMdl().close();
            } else if (job == u"write") {
                writeRound(round + 1);
                // Saves come one after another, not back to back.
                QThread::msleep(10);
            } else {
                err << "unknown job " << job << "\n";
                return 2;
            }
            out.flush();
        }
    } catch (const Error &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
