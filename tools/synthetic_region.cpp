// Writes a made-up region into a program folder for benchmarks:
//   synthetic_region HOME KEYS [YEAR]
// HOME gets a database (created when missing) with the demo reference books,
// the settings row (region 36, YEAR) and KEYS record keys in all eighteen
// report tables.
#include "platform/datamodule.h"
#include "app/demodata.h"
#include "app/startup.h"
#include "maintenance/synthetic.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

using namespace stadex;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        err << "usage: synthetic_region HOME KEYS [YEAR]\n";
        return 2;
    }
    const int keys = args.at(2).toInt();
    const int year = args.size() > 3 ? args.at(3).toInt() : demo::kYear;
    try {
        QDir().mkpath(args.at(1));
        const QString home = programFolder({QStringLiteral("--home"), args.at(1)}, {});
        startWorkstation(home);
        if (dataMdl().scalar(QStringLiteral("select count(*) from spobl")).toInt() == 0)
            seedReferenceBooks(false);
        {
            Transaction transaction(dataMdl().database());
            dataMdl().run(QStringLiteral("delete from k1obl"));
            dataMdl().run(QStringLiteral("insert into k1obl (cobl, god) values (?, ?)"),
                          {demo::kRegion, QString::number(year)});
            transaction.commit();
        }
        QElapsedTimer timer;
        timer.start();
        fillSyntheticRegion(demo::kRegion, year, keys);
        out << "region " << demo::kRegion << ", year " << year << ": " << keys << " keys written in "
            << timer.elapsed() << " ms to " << dataMdl().path() << "\n";
    } catch (const Error &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
