// Times the export of one key's tables:
//   bench_export --home DIR --key KOBL,KRN,KH,KKH,KPOR,KTIP,GOD
// Exports each of the eighteen tables of the key as its page's button does,
// prints the time of each, and keeps each table's workbook as
// DIR/doc/outstadex-LABEL.xlsx (outstadex-1.xlsx … outstadex-15a.xlsx).
#include "app/startup.h"
#include "export/export.h"
#include "export/exportmaps.h"
#include "export/exporttemplate.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "platform/state.h"
#include "workbook/layout.h"
#include "workbook/templatefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

using namespace stadex;

namespace {

// The workbook stays where it is: nothing is opened on the desktop.
class KeepClosed : public Launcher {
public:
    // Reports success without launching anything, so the export goes on as if the workbook had
    // been opened.
    bool open(const QString &) override { return true; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const int homeAt = int(args.indexOf(QStringLiteral("--home")));
    const int keyAt = int(args.indexOf(QStringLiteral("--key")));
    // --key needs exactly seven comma-separated codes; "36,1,5" gives three and leads to the usage
    // message.
    const QStringList codes = keyAt >= 0 && keyAt + 1 < args.size() ? args.at(keyAt + 1).split(u',') : QStringList();
    if (homeAt < 0 || homeAt + 1 >= args.size() || codes.size() != 7) {
        err << "usage: bench_export --home DIR --key KOBL,KRN,KH,KKH,KPOR,KTIP,GOD\n";
        // Exit code 2 means bad arguments; 1 means setup failed or at least one table failed.
        return 2;
    }
    KeepClosed launcher;
    // Only the launcher is installed; the dialogs and the other two services stay null.
    installServices(Services{nullptr, &launcher, nullptr, nullptr});
    try {
        const QString home = programFolder({QStringLiteral("--home"), args.at(homeAt + 1)}, {});
        startWorkstation(home);
        QTemporaryDir scratch;
        // When no export template is found, one is built from the layout in the scratch folder and
        // STADEX_TEMPLATES points there. scratch stays alive until main returns, so every export
        // can find it.
        if (!QFileInfo::exists(templatePath(kExportWorkbook))) {
            writeWorkbook(scratch.filePath(kExportWorkbook), exportWorkbookLayout());
            qputenv("STADEX_TEMPLATES", QFile::encodeName(scratch.path()));
        }
        RecordKey &key = appState().key;
        // The seven codes go into the shared key in the same order as the --key text.
        key = {codes.at(0), codes.at(1), codes.at(2), codes.at(3), codes.at(4), codes.at(5), codes.at(6)};

        QElapsedTimer all;
        all.start();
        int failed = 0;
        for (const ExportSheet &sheet : exportSheets()) {
            QElapsedTimer clock;
            clock.start();
            try {
                // Only the time of exportToSheet is measured; the copy and the printing after it
                // are not.
                const QString copy = exportToSheet(sheet.ordinal, sheet.sheetName);
                const double ms = double(clock.nsecsElapsed()) / 1e6;
                const QString kept = QFileInfo(copy).dir().filePath(QStringLiteral("outstadex-%1.xlsx").arg(sheet.label));
                // The old copy is removed first, because QFile::copy does not overwrite an
                // existing file.
                QFile::remove(kept);
                if (!QFile::copy(copy, kept))
                    throw Error(QStringLiteral("Не удалось записать файл ") + kept);
                out << "table " << sheet.label << ": " << QString::number(ms, 'f', 1) << " ms, "
                    << QDir::toNativeSeparators(kept) << "\n";
            } catch (const Error &e) {
                // A failing table is counted and reported, and the loop moves on to the next
                // sheet.
                ++failed;
                out << "table " << sheet.label << ": " << e.message() << "\n";
            }
        }
        // This total also covers the copies and the printing, so it is more than the sum of the
        // per-table times.
        out << "eighteen tables: " << QString::number(double(all.nsecsElapsed()) / 1e6, 'f', 0) << " ms\n";
        return failed == 0 ? 0 : 1;
    } catch (const Error &e) {
        err << e.message() << "\n";
        return 1;
    }
}
