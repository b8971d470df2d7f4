// Runs one upkeep job on a program folder without the main window:
//   upkeep_job receive HOME [--repeat N]
//   upkeep_job restore HOME FILE [FILE…] [--repeat N]
//   upkeep_job compact HOME [--repeat N]
//   upkeep_job send HOME
// It prints "ready" once the database is open, then the job's log lines and,
// for send, the time the job took. With a repeat count the job runs that many
// times over (restore cycles through its files), so that a test can stop the
// process at any moment of the work.
#include "platform/datamodule.h"
#include "app/startup.h"
#include "maintenance/exchange.h"
#include "maintenance/upkeep.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>

using namespace stadex;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    int repeat = 1;
    const int repeatAt = args.indexOf(QStringLiteral("--repeat"));
    if (repeatAt >= 0 && repeatAt + 1 < args.size()) {
        repeat = args.at(repeatAt + 1).toInt();
        args.remove(repeatAt, 2);
    }
    if (args.size() < 2) {
        err << "usage: upkeep_job receive|restore|compact|send HOME [FILE…] [--repeat N]\n";
        return 2;
    }
    const QString job = args.at(0);
    const LogSink print = [&out](const QString &line) { out << line << "\n"; };
    try {
        const QString home = programFolder({QStringLiteral("--home"), args.at(1)}, {});
        startWorkstation(home);
        out << "ready\n";
        out.flush();
        for (int round = 0; round < repeat; ++round) {
            const QString database = workingDatabasePath();
            if (job == u"receive") {
                receiveFiles(home, print);
            } else if (job == u"restore" && args.size() > 2) {
                const QString file = args.at(2 + round % (args.size() - 2));
                switch (restoreCopy(file, database)) {
                case RestoreOutcome::Restored:
                    break;
                case RestoreOutcome::NotStadex:
                    throw Error(upkeeptext::notStadex(file));
                case RestoreOutcome::Failed:
                    throw Error(QString::fromUtf8(upkeeptext::restoreFailed));
                }
            } else if (job == u"compact") {
                const CompactResult result =
                    compactFile(database, home + QStringLiteral("arch"), QDateTime::currentDateTime());
                if (result.outcome != CompactOutcome::Compacted)
                    throw Error(QString::fromUtf8(upkeeptext::compactFailed) + u' ' + result.detail);
            } else if (job == u"send") {
                QElapsedTimer timer;
                timer.start();
                const SendResult result = sendRegion(home, QDateTime::currentDateTime(), print);
                out << "send took " << timer.elapsed() << " ms; file " << result.file << "\n";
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
