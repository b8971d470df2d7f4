// Times the regional summary.
//
//   bench_summary [--keys N,N…] [--district-keys N] [--runs R] [--cells N]
//     On a made-up region of N keys (2000 and 8000 unless given; N keys a
//     district, 800 unless given) in a temporary program folder: the whole
//     run (check and every sheet that exists) for the whole region and for
//     district 1, medians of R runs (3 unless given), with the same links and
//     the same sums done by plain SQL in the same run as the reference; then
//     the eighteen-sheet projection (table 1's recipe written into every
//     sheet, saved after each) and the rate of writing N cells (1,000,000
//     unless given) into a sheet.
//
//   bench_summary --home DIR --region CODE --district CODE --year YEAR
//     The run on an existing program folder (district 0: the whole region);
//     the log lines go to standard output, the times to standard error, and
//     the workbook stays as DIR/doc/stadmo_schet.xlsx.
#include "app/demodata.h"
#include "app/startup.h"
#include "maintenance/synthetic.h"
#include "platform/datamodule.h"
#include "platform/errors.h"
#include "platform/state.h"
#include "summary/summaryrun.h"
#include "summary/summarytables.h"
#include "summary/summarytemplate.h"
#include "summary/summaryworkbook.h"
#include "workbook/layout.h"
#include "workbook/templatefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <malloc.h>
#include <map>

using namespace stadex;

namespace {

// These streams are shared by the whole file. Functions flush stdout after each report so it stays
// in order with what goes to stderr.
QTextStream out(stdout);
QTextStream err(stderr);

// Reads the Linux /proc/self/status file and takes the first number after the field, given in kB,
// then divides by 1024: "VmHWM:   204800 kB" gives 200 MB. It returns 0 if the file cannot be
// opened or the field is absent.
double statusMb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Peak resident memory of the process in MB since the last reset.
double peakMb() { return statusMb("VmHWM:"); }
// The current resident size, in the same MB as peakMb.
double residentMb() { return statusMb("VmRSS:"); }

void resetPeak()
{
    malloc_trim(0); // freed memory back to the system first

    // On Linux, writing "5" to clear_refs resets the peak resident size VmHWM to the current size,
    // so peakMb then measures only what follows. malloc_trim runs first so the new baseline is as
    // low as possible.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The list is taken by value, so sorting does not touch the caller's list. For an even count it
// takes the upper middle: {1, 2, 3, 4} gives 3. An empty list gives 0.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Where each step of one run fell, in ms from its start.
struct RunTimes {
    // Milliseconds from the start of the run to the end of the key check.
    double check = 0;
    QList<std::pair<QString, double>> sheets; // label, ms writing the sheet
    QList<std::pair<QString, double>> saves;  // label, ms saving after it
    // Milliseconds from the start until runSummary returns, so it also covers work after the last
    // step.
    double total = 0;
    double peak = 0;
    QStringList log;
    // Empty when the run succeeded.
    QString error;
};

// Each step callback takes a lap since the previous event. If the events come at 40, 90 and 95 ms,
// the check gets 40, the first sheet 50 and its save 5. The peak is reset just before the clock
// starts.
RunTimes timedRun(const SummaryRequest &request)
{
    RunTimes times;
    QElapsedTimer clock;
    resetPeak();
    clock.start();
    qint64 last = 0;
    // Returns the milliseconds since the previous lap and moves the mark forward.
    const auto lap = [&] {
        const qint64 now = clock.nsecsElapsed();
        const double ms = double(now - last) / 1e6;
        last = now;
        return ms;
    };
    const SummaryOutcome outcome = runSummary(
        request, QStringLiteral("stadmo_schet.xlsx"), openSummaryWorkbook,
        [&](SummaryStep step, const QString &label) {
            switch (step) {
            case SummaryStep::KeysChecked:
                times.check = lap();
                break;
            case SummaryStep::SheetWritten:
                times.sheets.append({label, lap()});
                break;
            case SummaryStep::WorkbookSaved:
                times.saves.append({label, lap()});
                break;
            }
        });
    times.total = double(clock.nsecsElapsed()) / 1e6;
    times.peak = peakMb();
    times.log = outcome.log;
    times.error = outcome.error;
    return times;
}

// The nineteen links of every key by set-based SQL: a reference for the
// check phase, not a check. With `perKey` the statement gives what the check
// gives, every listed key (the key list's joins and order) with its names
// and which links it breaks, and every row is read; without, only the number
// of broken links. Returns the number of broken links.
int linksBySql(const SummaryChoice &choice, bool perKey)
{
    // Nineteen comparisons; each one becomes a 0 or 1 column in SQL, and 1 marks a broken link.
    const QStringList links{
        "k.t131<>t201", "k.t131<>t701", "k.t131<>s4", "k.t101-k.t111-k.t121-k.t131<>s6", "k.t111<>t1564",
        "t201-t203<>t301", "t701<>t201", "s5<>t202", "s4<>t201", "t301<>t4229", "t4a229>t4229", "t308<>t5229",
        "t5a229>t5229", "s4<>t701", "t1302+t1307+t1312>t1210", "t1318+t1323+t1328>t1216",
        "t1334+t1339+t1344>t1222", "t1350+t1355+t1360>t1228", "t15a64>t1564"};
    QStringList flags;
    for (const QString &link : links) {
        QString expression = link;
        // Every figure name, with or without the k. prefix, is wrapped in ifnull so a key with no
        // joined row counts as zero: "k.t131<>s4" becomes "ifnull(k.t131,0)<>ifnull(s4,0)".
        static const QRegularExpression figure(QStringLiteral("\\b((k\\.)?[ts][0-9a]+)\\b"));
        expression.replace(figure, QStringLiteral("ifnull(\\1,0)"));
        flags << QStringLiteral("(%1)").arg(expression);
    }
    const QString district = choice.district ? QStringLiteral(" AND krn=?") : QString();
    QString joins;
    // A left join on all seven key columns keeps keys that have no row in that table; their
    // figures then read as null and turn into 0.
    const auto join = [&](const QString &table, const QString &alias, const QString &columns) {
        joins += QStringLiteral(" LEFT JOIN (SELECT kobl, krn, kh, kkh, kpor, ktip, god, %1 FROM %2) AS %3 ON "
                                "%3.kobl=k.kobl AND %3.krn=k.krn AND %3.kh=k.kh AND %3.kkh=k.kkh AND "
                                "%3.kpor=k.kpor AND %3.ktip=k.ktip AND %3.god=k.god")
                     .arg(columns, table, alias);
    };
    join(QStringLiteral("tabl2"), QStringLiteral("a2"), QStringLiteral("t201, t202, t203"));
    join(QStringLiteral("tabl3"), QStringLiteral("a3"), QStringLiteral("t301, t308"));
    join(QStringLiteral("tabl4"), QStringLiteral("a4"), QStringLiteral("t4229"));
    join(QStringLiteral("tabl4a"), QStringLiteral("a4a"), QStringLiteral("t4a229"));
    join(QStringLiteral("tabl5"), QStringLiteral("a5"), QStringLiteral("t5229"));
    join(QStringLiteral("tabl5a"), QStringLiteral("a5a"), QStringLiteral("t5a229"));
    join(QStringLiteral("tabl7"), QStringLiteral("a7"), QStringLiteral("t701"));
    join(QStringLiteral("tabl12"), QStringLiteral("a12"), QStringLiteral("t1210, t1216, t1222, t1228"));
    join(QStringLiteral("tabl13"), QStringLiteral("a13"),
         QStringLiteral("t1302, t1307, t1312, t1318, t1323, t1328, t1334, t1339, t1344, t1350, t1355, t1360"));
    // tabl14 comes in through the CTE l, which sums t144 to t146 over all the rows of one key.
    join(QStringLiteral("l"), QStringLiteral("a14"), QStringLiteral("s4, s5, s6"));
    join(QStringLiteral("tabl15"), QStringLiteral("a15"), QStringLiteral("t1564"));
    join(QStringLiteral("tabl15a"), QStringLiteral("a15a"), QStringLiteral("t15a64"));
    // The CTE has its own region, year and optional district placeholders, and they come first in
    // the bound values.
    QString sql = QStringLiteral("WITH l AS (SELECT kobl, krn, kh, kkh, kpor, ktip, god, sum(t144) AS s4, "
                                 "sum(t145) AS s5, sum(t146) AS s6 FROM tabl14 WHERE kobl=? AND god=?%1 "
                                 "GROUP BY kobl, krn, kh, kkh, kpor, ktip, god) ")
                      .arg(district);
    // The per-key form selects five names and then the nineteen flags. Its inner joins with the
    // reference books drop any key that has no name entry.
    if (perKey)
        sql += QStringLiteral(
                   "SELECT kodra.im, kodxoz.im, kodkx.imy, sppor.im, sppor_1.im, %1 FROM tabl1 AS k "
                   "INNER JOIN spobl ON k.kobl = spobl.kod "
                   "INNER JOIN kodra ON k.krn = kodra.kodraj AND k.kobl = kodra.kodr "
                   "INNER JOIN kodxoz ON k.krn = kodxoz.kodraj AND k.kobl = kodxoz.kodr AND k.kh = kodxoz.kodx "
                   "INNER JOIN kodkx ON k.kkh = kodkx.kkx INNER JOIN sppor ON k.kpor = sppor.kod "
                   "INNER JOIN sppor AS sppor_1 ON k.ktip = sppor_1.kod")
                   .arg(flags.join(u','));
    else
        sql += QStringLiteral("SELECT sum(%1) FROM tabl1 AS k").arg(flags.join(u'+'));
    // The outer WHERE needs a second copy of the same placeholders.
    sql += joins + QStringLiteral(" WHERE k.kobl=? AND k.god=?") + (choice.district ? QStringLiteral(" AND k.krn=?") : QString());
    if (perKey)
        sql += QStringLiteral(" ORDER BY k.god, spobl.im, kodra.im, kodxoz.im, kodkx.imy, sppor.im, k.krn, k.kh, "
                              "k.kkh, k.kpor, k.ktip");
    QVariantList values{choice.region, choice.year};
    if (choice.district)
        values.append(*choice.district);
    // Doubles the list to match the two sets of placeholders: [region, year, district] becomes
    // [region, year, district, region, year, district].
    values += values;
    QSqlQuery query = dataMdl().run(sql, values);
    int broken = 0;
    while (query.next()) {
        // The count-only form returns its single sum from the first row; a null sum reads as 0.
        if (!perKey)
            return query.value(0).toInt();
        // Each row's five names and nineteen flags are fetched, so fetching is part of the timing.
        QStringList names;
        for (int i = 0; i < 5; ++i)
            names << query.value(i).toString();
        // The flags sit in columns 5 to 23, after the names.
        for (int i = 5; i < 5 + int(links.size()); ++i)
            broken += query.value(i).toInt();
    }
    return broken;
}

// The numbers of every block of the level scheme by plain SQL: one grouped
// statement per level, every value read. A reference for a sheet.
int sumsBySql(const SummaryTableDef &table, const SummaryChoice &choice)
{
    const QString pedigree = QStringLiteral("kkh IN (21, 22, 23, 24)");
    // groups lists the GROUP BY columns, condition is an extra filter, and farms marks the farm
    // level.
    struct Level {
        QString groups, condition;
        bool farms = false;
    };
    // Ten levels: the total, by breed, and by breed and type where the type differs from the
    // breed; the same three limited to categories 21 to 24; the same three by category, leaving
    // out 11; and the farm level.
    const QList<Level> levels{
        {{}, {}},
        {QStringLiteral("kpor"), {}},
        {QStringLiteral("kpor, ktip"), QStringLiteral("ktip<>kpor")},
        {{}, pedigree},
        {QStringLiteral("kpor"), pedigree},
        {QStringLiteral("kpor, ktip"), pedigree + QStringLiteral(" AND ktip<>kpor")},
        {QStringLiteral("kkh"), QStringLiteral("kkh<>11")},
        {QStringLiteral("kkh, kpor"), QStringLiteral("kkh<>11")},
        {QStringLiteral("kkh, kpor, ktip"), QStringLiteral("kkh<>11 AND ktip<>kpor")},
        {QStringLiteral("kh, kkh, kpor, ktip"), {}, true},
    };
    int values = 0;
    for (const Level &level : levels) {
        // The farm level runs only when a district is chosen and the table has farmLevel set.
        if (level.farms && !(choice.district && table.farmLevel))
            continue;
        // The filter and its bound values are rebuilt for each level, so a level's condition never
        // carries over to the next.
        QString where = QStringLiteral("kobl=? AND god=?");
        QVariantList bound{choice.region, choice.year};
        if (choice.district) {
            where += QStringLiteral(" AND krn=?");
            bound.append(*choice.district);
        }
        if (!level.condition.isEmpty())
            where += QStringLiteral(" AND ") + level.condition;
        QString sql = QStringLiteral("SELECT ") + table.aggregates.join(u',') + QStringLiteral(" FROM ")
                      + table.dataTable + QStringLiteral(" WHERE ") + where;
        if (!level.groups.isEmpty())
            sql += QStringLiteral(" GROUP BY ") + level.groups + QStringLiteral(" ORDER BY ") + level.groups;
        QSqlQuery query = dataMdl().run(sql, bound);
        const int width = int(table.aggregates.size());
        while (query.next())
            for (int i = 0; i < width; ++i)
                values += query.value(i).isNull() ? 0 : 1;
    }
    return values;
}

// Does nothing when a summary template already exists. Otherwise it writes one into scratch and
// points STADEX_TEMPLATES there, so scratch must outlive every run.
void ensureTemplate(QTemporaryDir &scratch)
{
    if (QFileInfo::exists(templatePath(QStringLiteral("stadmo_schet.xlsx"))))
        return;
    writeWorkbook(scratch.filePath(QStringLiteral("stadmo_schet.xlsx")), summaryWorkbookLayout());
    qputenv("STADEX_TEMPLATES", QFile::encodeName(scratch.path()));
}

// One decimal below 10 ms, none above: 3.14 gives "3.1 ms" and 123.4 gives "123 ms".
QString ms(double value) { return QString::number(value, 'f', value < 10 ? 1 : 0) + QStringLiteral(" ms"); }

// The request drives runSummary by names, and the choice drives the SQL references by codes; both
// describe the same region or district.
struct Scope {
    QString title;
    SummaryRequest request;
    SummaryChoice choice;
};

// Each run times the summary and then both SQL references. The first failing run throws. It then
// prints one markdown row for the scope, one row per sheet and one row of log text.
void benchScope(const Scope &scope, int runs)
{
    QList<double> check, total, peak, linkRef, linkCount, sumRef;
    std::map<QString, QList<double>> sheets, saves, sheetRefs;
    // Sheet labels in the order they were first written, so the per-sheet rows follow the
    // workbook's order.
    QStringList order;
    // Only the last run's log is printed.
    RunTimes last;
    for (int run = 0; run < runs; ++run) {
        last = timedRun(scope.request);
        if (!last.error.isEmpty())
            throw Error(last.error);
        check.append(last.check);
        total.append(last.total);
        peak.append(last.peak);
        for (const auto &[label, time] : last.sheets) {
            if (!order.contains(label))
                order.append(label);
            sheets[label].append(time);
        }
        for (const auto &[label, time] : last.saves)
            saves[label].append(time);

        QElapsedTimer clock;
        clock.start();
        const int broken = linksBySql(scope.choice, true);
        linkRef.append(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        // A mismatch between the two references goes to stderr and the run continues.
        if (linksBySql(scope.choice, false) != broken)
            err << "the references disagree\n";
        linkCount.append(double(clock.nsecsElapsed()) / 1e6);
        // A nonzero count is reported on stderr and does not stop the run.
        if (broken != 0)
            err << "the reference finds " << broken << " broken links\n";
        double sums = 0;
        for (const SummaryTableDef &table : summaryTables()) {
            clock.restart();
            sumsBySql(table, scope.choice);
            const double time = double(clock.nsecsElapsed()) / 1e6;
            sheetRefs[table.label].append(time);
            sums += time;
        }
        sumRef.append(sums);
    }
    out << "| " << scope.title << " | " << ms(median(check)) << " | " << ms(median(linkRef)) << " ("
        << ms(median(linkCount)) << ")";
    // The sheet and save columns add up the per-sheet medians, which can differ from the median of
    // the per-run sums.
    double sheetTotal = 0, saveTotal = 0;
    for (const QString &label : order) {
        sheetTotal += median(sheets[label]);
        saveTotal += median(saves[label]);
    }
    out << " | " << ms(sheetTotal) << " | " << ms(median(sumRef)) << " | " << ms(saveTotal) << " | "
        << ms(median(total)) << " | " << QString::number(median(peak), 'f', 0) << " MB |\n";
    for (const QString &label : order)
        out << "|   sheet " << label << " | | | " << ms(median(sheets[label])) << " | "
            << ms(median(sheetRefs[label])) << " | " << ms(median(saves[label])) << " | | |\n";
    // Prints the last run's log lines containing that word; if there are none, it prints the last
    // log line, and an empty log gives an empty cell.
    const QString counted = last.log.filter(QStringLiteral("добавлено")).join(QStringLiteral("; "));
    out << "|   " << (counted.isEmpty() ? last.log.value(last.log.size() - 1) : counted) << " | | | | | | | |\n";
    out.flush();
}

// Table 1's recipe written into each of the eighteen sheets in turn, the
// workbook saved after each: what eighteen sheets of its size cost.
void projection(const SummaryChoice &choice, const QString &title)
{
    // The template is copied into the program's doc folder, and the peak is reset after the copy,
    // so only the work on the sheets counts.
    const QString copy = appState().docDir + QStringLiteral("/stadmo_schet.xlsx");
    copyTemplate(QStringLiteral("stadmo_schet.xlsx"), copy);
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    auto book = openSummaryWorkbook(copy);
    const SummaryRunNames books(choice);
    const QStringList names{"табл1", "табл2", "табл3", "табл4", "табл4а", "табл5", "табл5а", "табл6", "табл7",
                            "табл8", "табл9", "табл10", "табл11", "табл12", "табл13", "табл14", "табл15",
                            "табл15а"};
    QStringList sheetTimes, saveTimes;
    int blocks = 0;
    for (const QString &name : names) {
        // Each sheet gets a fresh copy of table 1's definition with only its sheet name changed.
        SummaryTableDef table = summaryTables().first();
        table.sheet = name;
        QElapsedTimer step;
        step.start();
        // Adds up the count returned by each engine run for the "blocks" figure.
        blocks += SummaryEngine(table, choice, book->sheet(name)).run();
        sheetTimes << QString::number(double(step.nsecsElapsed()) / 1e6, 'f', 0);
        step.restart();
        book->save();
        saveTimes << QString::number(double(step.nsecsElapsed()) / 1e6, 'f', 0);
    }
    const double total = double(clock.nsecsElapsed()) / 1e6;
    out << "\n" << title << ": eighteen sheets of table 1's size, " << blocks << " blocks, " << ms(total)
        << ", peak " << QString::number(peakMb(), 'f', 0) << " MB, workbook "
        << QFileInfo(copy).size() / 1024 << " KB\n"
        << "  sheet ms: " << sheetTimes.join(u' ') << "\n"
        << "  save ms:  " << saveTimes.join(u' ') << "\n";
    out.flush();
}

// Writes `cells` numbers into one sheet as the block writers do (font size
// 8 each), then saves.
void cellRate(int cells)
{
    // Writes into the summary template's sheet табл2, measuring writing and saving apart.
    const QString copy = appState().docDir + QStringLiteral("/cells.xlsx");
    copyTemplate(QStringLiteral("stadmo_schet.xlsx"), copy);
    auto book = openSummaryWorkbook(copy);
    SummarySheet &sheet = book->sheet(QStringLiteral("табл2"));
    resetPeak();
    const double before = residentMb();
    QElapsedTimer clock;
    clock.start();
    const int width = 10;
    for (int i = 0; i < cells; ++i)
        sheet.setCell(20 + i / width, 5 + i % width, qlonglong(1 + i % 997), true);
    const double writing = double(clock.nsecsElapsed()) / 1e6;
    // The resident growth is divided by the cell count for the bytes held per cell: 100 MB over
    // 1,000,000 cells is about 105 bytes.
    const double grown = residentMb() - before;
    clock.restart();
    book->save();
    const double saving = double(clock.nsecsElapsed()) / 1e6;
    out << "\n" << cells << " cells: written in " << ms(writing) << " ("
        << QString::number(cells / writing * 1000, 'f', 0) << " cells/s), saved in " << ms(saving) << " ("
        << QString::number(cells / saving * 1000, 'f', 0) << " cells/s), peak "
        << QString::number(peakMb(), 'f', 0) << " MB, " << QString::number(grown * 1024 * 1024 / cells, 'f', 0)
        << " bytes a cell held, file "
        << QFileInfo(copy).size() / 1024 << " KB\n";
    out.flush();
}

// Takes the number after name and removes both from args, so later parsing never sees them. If the
// name is absent or has no value, the fallback is returned; text that is not a number gives 0.
int option(QStringList &args, const QString &name, int fallback)
{
    const int at = int(args.indexOf(name));
    if (at < 0 || at + 1 >= args.size())
        return fallback;
    const int value = args.at(at + 1).toInt();
    args.remove(at, 2);
    return value;
}

int onProgramFolder(QStringList args)
{
    // Returns the text after the given option, or an empty string when it is absent.
    const auto text = [&args](const QString &name) {
        const int at = int(args.indexOf(name));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    const QString home = programFolder({QStringLiteral("--home"), text(QStringLiteral("--home"))}, {});
    startWorkstation(home);
    QTemporaryDir scratch;
    ensureTemplate(scratch);
    const int region = text(QStringLiteral("--region")).toInt();
    const int district = text(QStringLiteral("--district")).toInt();
    SummaryRequest request;
    // The request works by names, so the region and district names are looked up from their codes;
    // district 0 leaves the district name empty, which means the whole region.
    request.regionName = dataMdl().scalar(QStringLiteral("select im from spobl where kod=?"), {region}).toString();
    if (district != 0)
        request.districtName =
            dataMdl().scalar(QStringLiteral("select im from kodra where kodr=? and kodraj=?"), {region, district}).toString();
    request.year = text(QStringLiteral("--year"));
    const RunTimes times = timedRun(request);
    for (const QString &line : times.log)
        out << line << "\n";
    out.flush();
    if (!times.error.isEmpty())
        err << "error: " << times.error << "\n";
    err << "check phase " << ms(times.check) << "\n";
    // If there are fewer saves than sheets, value(i) yields an empty pair, which prints as "0.0
    // ms".
    for (int i = 0; i < times.sheets.size(); ++i)
        err << "sheet " << times.sheets.at(i).first << " " << ms(times.sheets.at(i).second) << ", save "
            << ms(times.saves.value(i).second) << "\n";
    err << "whole run " << ms(times.total) << ", peak " << QString::number(times.peak, 'f', 0) << " MB\n";
    // Shows the key and names that the run left in the shared state.
    const AppState &state = appState();
    err << "current key after the run: " << QStringList{state.key.kobl, state.key.krn, state.key.kh, state.key.kkh,
                                                        state.key.kpor, state.key.ktip, state.key.god}.join(u',')
        << "; " << QStringList{state.curOblName, state.districtPick, state.curXozName, state.curKatXozName,
                               state.curPorName, state.curTypName}.join(QStringLiteral(" | "))
        << "\n";
    return times.error.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        // --home switches to the program-folder mode, and the synthetic options are not read.
        if (args.contains(QStringLiteral("--home")))
            return onProgramFolder(args);

        // --keys replaces the default sizes: "--keys 500,1000" runs 500 and then 1000.
        QList<int> sizes{2000, 8000};
        if (const int at = int(args.indexOf(QStringLiteral("--keys"))); at >= 0 && at + 1 < args.size()) {
            sizes.clear();
            for (const QString &n : args.at(at + 1).split(u','))
                sizes.append(n.toInt());
            args.remove(at, 2);
        }
        const int perDistrict = option(args, QStringLiteral("--district-keys"), 800);
        // runs is at least 1, so each median has a value to take.
        const int runs = std::max(1, option(args, QStringLiteral("--runs"), 3));
        // --cells 0 or a negative count skips the cell-rate test.
        const int cells = option(args, QStringLiteral("--cells"), 1000000);

        out << "| Region | Check phase | Same links as set-based SQL: per key (count only) | Sheets | Same sums as "
               "plain SQL | Saves | Whole run | Peak memory |\n|---|---|---|---|---|---|---|---|\n";
        // Lives for the whole loop, so the template written into it stays available to every size.
        QTemporaryDir scratch;
        ensureTemplate(scratch);
        for (int keys : sizes) {
            // Each size gets a fresh temporary program folder, removed at the end of the
            // iteration.
            QTemporaryDir dir;
            const QString home = programFolder({QStringLiteral("--home"), dir.path()}, {});
            startWorkstation(home);
            seedReferenceBooks(true);
            // The cell rate is measured once, on the first size's folder, before the synthetic
            // keys fill it.
            if (cells > 0 && keys == sizes.first())
                cellRate(cells);
            SyntheticRegion spec;
            spec.region = demo::kRegion;
            spec.year = demo::kYear;
            spec.keys = keys;
            spec.keysPerDistrict = perDistrict;
            fillSyntheticRegion(spec);
            const QString region = QStringLiteral("Воронежская область");
            // For the title only: 500 keys with 800 a district gives 500.
            const int inDistrict = std::min(keys, perDistrict);
            // Whole region: no district code and an empty district name.
            benchScope({QStringLiteral("%1 keys, whole region").arg(keys),
                        {region, {}, QString::number(demo::kYear)},
                        {demo::kRegion, std::nullopt, demo::kYear, region, {}}},
                       runs);
            // District code 1 in the choice and its name in the request.
            benchScope({QStringLiteral("%1 keys, one district (%2 keys)").arg(keys).arg(inDistrict),
                        {region, QStringLiteral("Район 1"), QString::number(demo::kYear)},
                        {demo::kRegion, 1, demo::kYear, region, QStringLiteral("Район 1")}},
                       runs);
            // The projection runs only after the last listed size.
            if (keys == sizes.last()) {
                projection({demo::kRegion, 1, demo::kYear, region, QStringLiteral("Район 1")},
                           QStringLiteral("%1 keys, one district (%2 keys)").arg(keys).arg(inDistrict));
            }
            // The database is closed before dir's destructor removes the folder at the end of this
            // iteration.
            dataMdl().close();
        }
    } catch (const Error &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
