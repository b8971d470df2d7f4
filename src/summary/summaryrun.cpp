/*
 * Runs a summary for a region (or district) and year. It resolves the typed names to codes and
 * records the selection in the application state. It then checks every stored key of tabl1 against
 * all cross-table links, and only when each key passes does it copy the template and write each
 * report table into its sheet, saving after every table. Keys are checked in an order built from
 * Russian collation of their names, then the names' UTF-8 bytes, then their codes. Lines go to the
 * outcome's log in order, and an Error not caught on the way ends the run in runSummary as the
 * outcome's error.
 */
#include "summary/summaryrun.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "summary/regionfigures.h"
#include "summary/summarytables.h"
#include "tables/linkcheckall.h"
#include "workbook/templatefile.h"

#include <QCollator>
#include <QDir>
#include <QSqlQuery>

#include <array>
#include <functional>
#include <vector>

namespace stadex {

namespace {

struct Resolved {
    SummaryChoice choice;
    // Empty when the region and the district (if one was named) have codes.
    QString failure; // a log line when the choice cannot be resolved
    // Set by the year's conversion, which gives 0 on text that is not an integer; resolving does
    // not stop on it, so a missing code is reported before a bad year.
    bool yearIsNumber = false;
};

Resolved resolve(const SummaryRequest &request)
{
    Resolved r;
    r.choice.regionName = request.regionName;
    r.choice.districtName = request.districtName;
    r.choice.year = request.year.trimmed().toInt(&r.yearIsNumber);
    const auto region = regionCode(request.regionName);
    if (!region) {
        r.failure = QStringLiteral("Не найден код для: ") + request.regionName;
        return r;
    }
    r.choice.region = *region;
    // An empty district name leaves choice.district unset, meaning the whole region.
    if (!request.districtName.isEmpty()) {
        const auto district = districtCode(*region, request.districtName);
        if (!district) {
            r.failure = QStringLiteral("Не найден код для: ") + request.districtName;
            return r;
        }
        r.choice.district = *district;
    }
    return r;
}

// Writes the resolved choice to the state; a whole-region choice stores the district code as "0".
void setSelection(const SummaryRequest &request, const SummaryChoice &choice)
{
    AppState &state = appState();
    state.curOblName = request.regionName;
    state.districtPick = request.districtName;
    state.key.god = request.year;
    state.key.kobl = QString::number(choice.region);
    state.key.krn = choice.district ? QString::number(*choice.district) : QStringLiteral("0");
}

// A stored key with the names its joins give; the names rank the keys and label a failing key in
// the log.
struct KeyRow {
    RecordKey key;
    QString district, farm, category, breed, type;
};

// Ranks of names: equal ranks for names the order holds equal.
QHash<QString, int> ranks(QStringList names, const std::function<int(const QString &, const QString &)> &compare)
{
    // Duplicates go first so each distinct name is sorted once; std::sort may swap names the order
    // holds equal, but they still get one rank.
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return compare(a, b) < 0; });
    QHash<QString, int> rank;
    // The rank only steps up where neighbours differ, e.g. a case-insensitive order over "б", "А",
    // "а" gives "А" and "а" rank 0 and "б" rank 1.
    for (int i = 0, r = 0; i < names.size(); ++i) {
        if (i > 0 && compare(names.at(i - 1), names.at(i)) != 0)
            ++r;
        rank.insert(names.at(i), r);
    }
    return rank;
}

QList<KeyRow> storedKeys(const SummaryChoice &choice)
{
    // Inner joins drop any key whose district, farm, category, breed or type has no row in its
    // book, so such a key is neither returned nor checked.
    QString sql = QStringLiteral(
        "SELECT kodra.im AS rajim, kodxoz.im AS xozim, kodkx.imy AS katim, sppor.im AS porim, "
        "sppor_1.im AS typim, tabl1.krn, tabl1.kh, tabl1.kkh, tabl1.kpor, tabl1.ktip, spobl.im "
        "FROM tabl1 "
        "INNER JOIN spobl ON tabl1.kobl = spobl.kod "
        "INNER JOIN kodra ON tabl1.krn = kodra.kodraj AND tabl1.kobl = kodra.kodr "
        "INNER JOIN kodxoz ON tabl1.krn = kodxoz.kodraj AND tabl1.kobl = kodxoz.kodr AND tabl1.kh = kodxoz.kodx "
        "INNER JOIN kodkx ON tabl1.kkh = kodkx.kkx "
        "INNER JOIN sppor ON tabl1.kpor = sppor.kod "
        "INNER JOIN sppor AS sppor_1 ON tabl1.ktip = sppor_1.kod "
        "WHERE tabl1.kobl=? AND tabl1.god=?");
    QVariantList values{choice.region, choice.year};
    if (choice.district) {
        sql += QStringLiteral(" AND tabl1.krn=?");
        values.append(*choice.district);
    }
    QList<KeyRow> rows;
    QStringList regions;
    QList<std::array<QVariant, 5>> codes;
    QSqlQuery query = forwardQuery(sql, values);
    while (query.next()) {
        KeyRow row;
        row.district = query.value(0).toString();
        row.farm = query.value(1).toString();
        row.category = query.value(2).toString();
        row.breed = query.value(3).toString();
        row.type = query.value(4).toString();
        row.key.kobl = QString::number(choice.region);
        row.key.krn = query.value(5).toString();
        row.key.kh = query.value(6).toString();
        row.key.kkh = query.value(7).toString();
        row.key.kpor = query.value(8).toString();
        row.key.ktip = query.value(9).toString();
        row.key.god = QString::number(choice.year);
        rows.append(row);
        regions.append(query.value(10).toString());
        // The raw codes are kept for the numeric tie-break after the name ranks.
        codes.append({query.value(5), query.value(6), query.value(7), query.value(8), query.value(9)});
    }

    // Names in the order a Russian reader expects. Equal names keep the order
    // of the names' bytes and then of the codes, the order of the stored
    // keys. Each distinct name is placed once: a region repeats a few hundred
    // names over thousands of keys.
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Region names are ranked too, only by bytes, as the region is one level of the byte ordering.
    QStringList names = regions;
    for (const KeyRow &row : rows)
        names << row.district << row.farm << row.category << row.breed;
    const QHash<QString, int> russian =
        ranks(names, [&](const QString &a, const QString &b) { return collator.compare(a, b); });
    QHash<QString, QByteArray> utf8;
    for (const QString &name : names)
        utf8.insert(name, name.toUtf8());
    // UTF-8 bytes are made once per name, so the comparator does not convert on every call;
    // QByteArray order compares them byte by byte.
    const QHash<QString, int> bytes = ranks(names, [&utf8](const QString &a, const QString &b) {
        const QByteArray &x = utf8[a], &y = utf8[b];
        return x < y ? -1 : y < x ? 1 : 0;
    });
    struct Ranked {
        std::array<qint64, 14> order;
        qsizetype row;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const KeyRow &row = rows.at(i);
        // Positions 0–3 hold Russian ranks of district, farm, category and breed, and 4–8 the byte
        // ranks of region and the same four. The type name is not ranked; its code is last.
        Ranked r{{russian.value(row.district), russian.value(row.farm), russian.value(row.category),
                  russian.value(row.breed), bytes.value(regions.at(i)), bytes.value(row.district),
                  bytes.value(row.farm), bytes.value(row.category), bytes.value(row.breed)},
                 i};
        // Positions 9–13 take krn, kh, kkh, kpor and ktip as numbers.
        for (size_t c = 0; c < 5; ++c)
            r.order[9 + c] = codes.at(i)[c].toLongLong();
        ranked.push_back(r);
    }
    // Arrays compare element by element; stable_sort leaves fully equal keys in the query's order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked &a, const Ranked &b) { return a.order < b.order; });
    QList<KeyRow> sorted;
    sorted.reserve(rows.size());
    for (const Ranked &r : ranked)
        sorted.append(std::move(rows[r.row]));
    return sorted;
}

QString noData(const SummaryRequest &request)
{
    return QStringLiteral("Для ") + request.regionName + u' ' + request.districtName
           + QStringLiteral("  НЕТ ДАННЫХ.");
}

// Each stop logs its line and returns; errors of the copy, the opening and each table are caught
// here, other Errors reach runSummary.
void run(const SummaryRequest &request, const QString &templateName, const SummaryWorkbookOpener &open,
         const SummaryWatcher &watch, SummaryOutcome &outcome)
{
    // A watcher is optional; without one steps are not reported.
    const auto tell = [&watch](SummaryStep step, const QString &label) {
        if (watch)
            watch(step, label);
    };
    QStringList &log = outcome.log;
    // The state takes the request before it is checked, so even a rejected run leaves what was
    // asked in the state.
    AppState &state = appState();
    state.curOblName = request.regionName;
    state.districtPick = request.districtName;
    state.key.god = request.year;

    if (request.regionName.trimmed().isEmpty() || request.year.trimmed().isEmpty()) {
        log.append(QStringLiteral("Нужно обязательно выбрать Регион и год."));
        return;
    }
    const Resolved resolved = resolve(request);
    if (!resolved.failure.isEmpty()) {
        log.append(resolved.failure);
        return;
    }
    const SummaryChoice &choice = resolved.choice;
    setSelection(request, choice);

    log.append(QStringLiteral("Проверка на межтабличные увязки. Подождите..."));
    // Like a failed query: the run ends here, the error goes to the box.
    if (!resolved.yearIsNumber)
        throw ConversionError::integer(request.year.trimmed());
    const QList<KeyRow> keys = storedKeys(choice);
    if (keys.isEmpty()) {
        log.append(noData(request));
        return;
    }

    // The figures of every key first, one statement per linked table; then
    // the links of each key, as the check of one key runs them.
    const RegionFigures figures(figuresNeeded(allLinks()), choice.region, choice.district, choice.year);
    bool allPassed = true;
    for (const KeyRow &row : keys) {
        // Each key and its names go into the state in turn; setSelection below puts back the
        // request's own selection.
        state.key = row.key;
        state.districtPick = row.district;
        state.curXozName = row.farm;
        state.curKatXozName = row.category;
        state.curPorName = row.breed;
        state.curTypName = row.type;
        const AllLinksResult result = allLinksOf(figures.of(row.key));
        log += result.lines;
        // The loop does not stop at a failing key, so the log names every failing key in one run.
        if (!result.passed) {
            log.append(request.regionName + QStringLiteral("  ") + row.district + QStringLiteral("  ")
                       + row.farm + QStringLiteral("  ") + row.category + QStringLiteral("  ")
                       + row.breed + u' ' + row.type);
            log.append(QStringLiteral("Проверка на межтабличные увязки НЕ ПРОШЛА!"));
            allPassed = false;
        }
    }
    setSelection(request, choice);
    tell(SummaryStep::KeysChecked, {});
    // One failing key is enough to stop before the template is copied.
    if (!allPassed) {
        log.append(QStringLiteral("Необходимо исправить межтабличные увязки, а только затем запускать Счет!"));
        return;
    }
    log.append(QStringLiteral("Проверка на межтабличные увязки В ЦЕЛОМ  прошла успешно!"));

    // A fresh copy of the template; without it nothing is written.
    const QString copyPath = state.docDir + QStringLiteral("/stadmo_schet.xlsx");
    try {
        copyTemplate(templateName, copyPath);
    } catch (const Error &e) {
        log.append(e.message());
        return;
    }

    std::unique_ptr<SummaryWorkbook> workbook;
    try {
        workbook = open(copyPath);
    } catch (const Error &e) {
        // A failure to open the copy is logged under the first table's label.
        log.append(QStringLiteral("Ошибка при подсчете таблицы %1: %2")
                       .arg(summaryTables().first().label, e.message()));
        return;
    }

    int written = 0;
    bool failed = false;
    // Held for the whole table loop so the engines of every table share one reading of the books'
    // names.
    const SummaryRunNames names(choice);
    for (const SummaryTableDef &table : summaryTables()) {
        try {
            SummarySheet &sheet = workbook->sheet(table.sheet);
            // A table with its own level scheme runs it; the rest use the common engine. Both
            // return the count of groups written.
            const int count = table.run ? table.run(table, choice, sheet) : SummaryEngine(table, choice, sheet).run();
            tell(SummaryStep::SheetWritten, table.label);
            // Saving after each table keeps the sheets already written when a later table fails.
            workbook->save();
            tell(SummaryStep::WorkbookSaved, table.label);
            log += SummaryEngine::logLines(table, count);
            written += count;
        } catch (const Error &e) {
            log.append(QStringLiteral("Ошибка при подсчете таблицы %1: %2").arg(table.label, e.message()));
            failed = true;
        }
    }
    // written sums the groups of all tables; 0 with no failure means the choice had no data, while
    // 0 after a failure leaves only the error lines.
    if (written > 0) {
        outcome.written = true;
        outcome.workbookPath = copyPath;
        log.append(QStringLiteral("Для ") + request.regionName + u' ' + request.districtName
                   + QStringLiteral("  данные сохранены в файл ") + QDir::toNativeSeparators(copyPath));
    } else if (!failed) {
        log.append(noData(request));
    }
}

} // namespace

// An Error escaping run, such as the year's conversion error or a failed query, becomes
// outcome.error; the log keeps its earlier lines.
SummaryOutcome runSummary(const SummaryRequest &request, const QString &templateName,
                          const SummaryWorkbookOpener &open, const SummaryWatcher &watch)
{
    SummaryOutcome outcome;
    try {
        run(request, templateName, open, watch, outcome);
    } catch (const Error &e) {
        outcome.error = e.message();
    }
    return outcome;
}

} // namespace stadex
