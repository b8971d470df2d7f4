// Times the regional summary on a made-up region:
//   bench_summary [KEYS]
// Prints the time of the check phase (the all-links check of every key) and
// of the summary of table 1 into the summary workbook.
#include "platform/datamodule.h"
#include "app/demodata.h"
#include "app/startup.h"
#include "platform/state.h"
#include "maintenance/synthetic.h"
#include "platform/errors.h"
#include "summary/summarytables.h"
#include "summary/summaryworkbook.h"
#include "tables/linkcheckall.h"
#include "workbook/templatefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

using namespace stadex;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int keys = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    QTemporaryDir dir;
    try {
        const QString home = programFolder({QStringLiteral("--home"), dir.path()}, {});
        appState().exeDir = home;
        startWorkstation(home);
        seedReferenceBooks(true);
        fillSyntheticRegion(demo::kRegion, demo::kYear, keys);

        QElapsedTimer timer;
        timer.start();
        QList<RecordKey> stored;
        QSqlQuery list = dataMdl().run(
            QStringLiteral("select krn, kh, kkh, kpor, ktip from tabl1 where kobl=? and god=?"),
            {demo::kRegion, demo::kYear});
        while (list.next())
            stored.append({QString::number(demo::kRegion), list.value(0).toString(), list.value(1).toString(),
                           list.value(2).toString(), list.value(3).toString(), list.value(4).toString(),
                           QString::number(demo::kYear)});
        int failed = 0;
        for (const RecordKey &key : stored)
            failed += LinkCheckAllTables(key).passed ? 0 : 1;
        const qint64 checkMs = timer.restart();

        const QString copy = appState().docDir + QStringLiteral("/stadmo_schet.xlsx");
        copyTemplate(QStringLiteral("stadmo_schet.xlsx"), copy);
        auto workbook = openSummaryWorkbook(copy);
        SummaryChoice choice{demo::kRegion, std::nullopt, demo::kYear, QStringLiteral("Регион"), {}};
        const int blocks = SumTable1(choice, workbook->sheet(QStringLiteral("табл1")));
        workbook->save();
        const qint64 sumMs = timer.elapsed();

        out << keys << " keys: check phase " << checkMs << " ms (" << stored.size() << " keys, " << failed
            << " failing), table-1 summary " << sumMs << " ms (" << blocks << " blocks)\n";
    } catch (const Error &e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
