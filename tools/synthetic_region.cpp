// Writes a made-up region into a program folder for benchmarks:
//   synthetic_region HOME KEYS [YEAR] [--district-keys N] [--broken N] [--seed S]
// HOME gets a database (created when missing) with the demo reference books,
// the settings row (region 36, YEAR) and KEYS record keys in all eighteen
// report tables, N keys a district (800 unless given). Every key passes the
// in-table rules and the all-links check, except --broken N keys that break
// one link each on purpose.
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
    QStringList args = app.arguments();
    SyntheticRegion spec;
    spec.region = demo::kRegion;
    const auto option = [&args](const QString &name, int fallback) {
        const int at = int(args.indexOf(name));
        if (at < 0 || at + 1 >= args.size())
            return fallback;
        const int value = args.at(at + 1).toInt();
        args.remove(at, 2);
        return value;
    };
    spec.keysPerDistrict = option(QStringLiteral("--district-keys"), spec.keysPerDistrict);
    spec.brokenLinks = option(QStringLiteral("--broken"), 0);
    spec.seed = unsigned(option(QStringLiteral("--seed"), 1));
    if (args.size() < 3) {
        err << "usage: synthetic_region HOME KEYS [YEAR] [--district-keys N] [--broken N] [--seed S]\n";
        return 2;
    }
    spec.keys = args.at(2).toInt();
    spec.year = args.size() > 3 ? args.at(3).toInt() : demo::kYear;
    const int year = spec.year;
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
        const QList<BrokenLink> broken = fillSyntheticRegion(spec);
        out << "region " << demo::kRegion << ", year " << year << ": " << spec.keys << " keys written in "
            << timer.elapsed() << " ms to " << dataMdl().path() << "\n";
        for (const BrokenLink &b : broken)
            out << "link " << b.link << " broken for key " << b.key.kobl << ',' << b.key.krn << ',' << b.key.kh
                << ',' << b.key.kkh << ',' << b.key.kpor << ',' << b.key.ktip << ',' << b.key.god << "\n";
    } catch (const Error &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
