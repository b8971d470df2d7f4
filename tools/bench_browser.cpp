// Measures how long the correction browser takes to open on a large table.
//
//   bench_browser [ROWS] [LABEL ...]
//
// Builds a synthetic region (the demo books plus enough farms) in a temporary
// folder, stores ROWS records (default 20000) in each table named by its label
// (default 4 and 14), and opens the browser on each, three times.

#include "platform/datamodule.h"
#include "app/demodata.h"
#include "app/startup.h"
#include "platform/state.h"
#include "entry/formcorrect.h"
#include "tables/registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace stadex;

namespace {

// Both districts get 200 farms with codes 100 to 299, and storeRows walks the farm index as n %
// 200, so every farm code it writes has a kodxoz entry added by addFarms.
constexpr int kFarmsPerDistrict = 200;
constexpr int kFirstFarm = 100;

// Adds 2 × 200 = 400 farms in one transaction, so they go in as a single commit instead of 400.
void addFarms()
{
    Transaction transaction(dataMdl().database());
    for (int district : {demo::kDistrictA, demo::kDistrictB})
        for (int i = 0; i < kFarmsPerDistrict; ++i)
            dataMdl().run(QStringLiteral("insert into kodxoz (kodr, kodraj, kodx, im) values (?,?,?,?)"),
                          {demo::kRegion, district, kFirstFarm + i,
                           QStringLiteral("Хозяйство %1-%2").arg(district).arg(i)});
    transaction.commit();
}

// Rows with distinct keys: farm × district × breed type × year.
void storeRows(const ReportTable &table, int rows)
{
    // The value columns come first and the key columns after them, so the bind index i has to go
    // through the value loop before the key loop.
    QStringList columns;
    for (const ColumnSpec &c : table.columns)
        columns.append(c.name);
    columns += keyColumns();
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery insert = dataMdl().prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                             .arg(table.dataTable, columns.join(u','), marks.join(u',')));
    const int types[] = {demo::kTypeBlackPiedVrn, 12};
    Transaction transaction(dataMdl().database());
    for (int n = 0; n < rows; ++n) {
        int i = 0;
        for (const ColumnSpec &c : table.columns) {
            // Text columns get one of seven line names; every other column gets (n * 7 + i) % 500,
            // for example n = 3, i = 2 gives 23.
            if (c.kind == ValueKind::Text)
                insert.bindValue(i, QStringLiteral("Линия %1").arg(n % 7));
            else
                insert.bindValue(i, (n * 7 + i) % 500);
            ++i;
        }
        // Traced for n = 450: farm 450 % 200 = 50 gives code 150; district 450 / 200 = 2, which is
        // even, gives A; type 450 / 400 = 1 gives types[1] = 12; year 1900 + 450 / 800 = 1900.
        // Each block of 800 rows takes the next year, so keys stay distinct, and 20000 rows cover
        // 1900 to 1924.
        const int farm = n % kFarmsPerDistrict;
        const int district = (n / kFarmsPerDistrict) % 2 ? demo::kDistrictB : demo::kDistrictA;
        const int type = types[(n / (2 * kFarmsPerDistrict)) % 2];
        const int year = 1900 + n / (4 * kFarmsPerDistrict);
        // These seven key values are bound after the value columns, in the same positions where
        // keyColumns() was appended.
        for (const QVariant &v : QVariantList{demo::kRegion, district, kFirstFarm + farm, 11,
                                              demo::kBreedBlackPied, type, year})
            insert.bindValue(i++, v);
        TDataMdl::exec(insert);
    }
    transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // This is set before QApplication is built, because the platform plugin is chosen at
    // construction, so the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int rows = 20000;
    // The first argument counts as ROWS only when it parses to a positive number, so
    // "bench_browser 14" means 14 rows with the default labels 4 and 14.
    if (!args.isEmpty() && args.first().toInt() > 0)
        rows = args.takeFirst().toInt();
    if (args.isEmpty())
        args = QStringList{QStringLiteral("4"), QStringLiteral("14")};

    // The database file lives in the temporary folder, which is removed when dir goes out of scope
    // at the end of main.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stadex.db"));
    // The schema is provided before the file is created, and the reference books are seeded before
    // the farms are added.
    provideSchema();
    TDataMdl::createDatabase(path);
    dataMdl().open(path);
    seedReferenceBooks(true);
    addFarms();

    QTextStream out(stdout);
    for (const QString &label : args) {
        const ReportTable *table = reportTableByLabel(label);
        if (!table) {
            out << "no table " << label << Qt::endl;
            continue;
        }
        storeRows(*table, rows);
        // The table to browse is set in the shared state before the form is created and shown.
        appState().correctTableNo = table->ordinal;
        TFormCorrect form;
        // All three runs reuse one form, so run 1 carries the cost of the first showing and runs 2
        // and 3 reopen it.
        for (int run = 1; run <= 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            form.FormShow();
            form.show();
            // Pending layout and paint events are handled here, so the time includes them.
            QApplication::processEvents();
            out << "table " << label << " (" << table->dataTable << "), "
                << form.listModel()->rowCount() << " rows listed, run " << run << ": "
                << timer.elapsed() << " ms" << Qt::endl;
            form.hide();
        }
    }
    dataMdl().close();
    return 0;
}
