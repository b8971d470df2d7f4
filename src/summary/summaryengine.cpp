/*
 * Writes one summary table into a sheet. SQL groups the data of a region and year, optionally a
 * district, by breed, type, farm category and farm, and each group that has data becomes a block
 * of rows with a heading, broken into pages. SummaryNames loads the code-to-name books, and
 * SummaryRunNames is a scoped cache chained through g_runNames so that nested engines for the same
 * choice share one set of books. forEachGroup either runs one statement per call or, when
 * conditions bind equalities, reads a whole level once, caches it in m_levels and picks a parent's
 * groups through byParent. run() fixes the order of the levels and counts the blocks it writes,
 * keeping appState's key and names current for each group.
 */
#include "summary/summaryengine.h"

#include "summary/aggregates.h"
#include "platform/datamodule.h"
#include "platform/state.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace stadex {

namespace {
// Farm categories 21 to 24 count as pedigree farms.
const QString kPedigree = QStringLiteral("kkh in (21, 22, 23, 24)");

// Code -> name of a book, the first row of each code in the order they are
// stored, as a look-up by the code finds it.
QHash<qint64, QString> book(const QString &sql, const QVariantList &values = {})
{
    QHash<qint64, QString> names;
    QSqlQuery query = forwardQuery(sql, values);
    while (query.next()) {
        bool ok = false;
        const qint64 code = query.value(0).toLongLong(&ok);
        // The first row of a code wins, and rows whose code is not a whole number are skipped.
        if (ok && !names.contains(code))
            names.insert(code, query.value(1).toString());
    }
    return names;
}

QString nameOf(const QHash<qint64, QString> &names, const QVariant &code)
{
    bool ok = false;
    const qint64 c = code.toLongLong(&ok);
    // A non-numeric or unknown code gives an empty name.
    return ok ? names.value(c) : QString();
}

// The first `count` codes as one text, to find a parent's groups by.
QString codesKey(const QVariantList &codes, qsizetype count)
{
    QString key;
    for (qsizetype i = 0; i < count; ++i) {
        key += codes.at(i).toString();
        // A separator follows each code. For example, codes {3, 12} with count 1 give "3" plus the
        // separator; an int 3 and a text "3" give the same key.
        key += QChar(0x1f);
    }
    return key;
}

SummaryRunNames *g_runNames = nullptr;

} // namespace

SummaryScope summaryScope(const SummaryChoice &choice)
{
    // Region and year are always the first two bound values, with the district appended, in the
    // order of their "?" marks.
    SummaryScope scope{{QStringLiteral("kobl=?"), QStringLiteral("god=?")}, {choice.region, choice.year}};
    if (choice.district) {
        scope.where.append(QStringLiteral("krn=?"));
        scope.values.append(*choice.district);
    }
    return scope;
}

void writeSummaryHead(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
{
    sheet.setCell(table.yearCell.row, table.yearCell.col, choice.year, false);
    // Region name, eight blanks, then the district name.
    sheet.setCell(table.regionCell.row, table.regionCell.col,
                  choice.regionName + QString(8, u' ') + choice.districtName, false);
    sheet.setCell(table.pageCell.row, table.pageCell.col, QStringLiteral("Лист1"), false);
}

int summaryPageBreak(const SummaryTableDef &table, SummarySheet &sheet, int firstRow, int pageNo)
{
    sheet.copyHeader(table.headerRows, table.headerCols, firstRow);
    // The page label goes on the row after firstRow, in the last header column; the next row to
    // write is firstRow plus breakAdvance.
    sheet.setCell(firstRow + 1, table.headerCols, QStringLiteral("Лист%1").arg(pageNo), false);
    return firstRow + table.breakAdvance;
}

QSqlQuery forwardQuery(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = dataMdl().prepare(sql);
    query.setForwardOnly(true);
    // Values bind by position, so their order must match the "?" marks in sql.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    TDataMdl::exec(query);
    return query;
}

SummaryNames::SummaryNames(int region, std::optional<int> district)
    : m_breeds(book(QStringLiteral("select kod, im from sppor order by rowid"))),
      m_categories(book(QStringLiteral("select kkx, imy from kodkx order by rowid")))
{
    // Farm names are loaded only for a district; without one, farm() gives empty text.
    if (district)
        m_farms = book(QStringLiteral("select kodx, im from kodxoz where kodr=? and kodraj=? order by rowid"),
                       {region, *district});
}

QString SummaryNames::breed(const QVariant &code) const { return nameOf(m_breeds, code); }
QString SummaryNames::category(const QVariant &code) const { return nameOf(m_categories, code); }
QString SummaryNames::farm(const QVariant &code) const { return nameOf(m_farms, code); }

SummaryRunNames::SummaryRunNames(const SummaryChoice &choice)
    : m_region(choice.region), m_district(choice.district), m_outer(g_runNames)
{
    // Pushes this run onto the chain and the destructor pops it, so runs must end in the reverse
    // order they began.
    g_runNames = this;
}

SummaryRunNames::~SummaryRunNames() { g_runNames = m_outer; }

std::shared_ptr<const SummaryNames> SummaryRunNames::of(const SummaryChoice &choice)
{
    SummaryRunNames *run = g_runNames;
    // Outside a run, or for another region or district, books are built fresh and not cached;
    // otherwise they are built once per run and shared.
    if (!run || run->m_region != choice.region || run->m_district != choice.district)
        return std::make_shared<const SummaryNames>(choice.region, choice.district);
    if (!run->m_names)
        run->m_names = std::make_shared<const SummaryNames>(choice.region, choice.district);
    return run->m_names;
}

SummaryEngine::SummaryEngine(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
    : m_table(table), m_choice(choice), m_sheet(sheet)
{
}

QStringList SummaryEngine::logLines(const SummaryTableDef &table, int count)
{
    if (count > 0)
        return {QStringLiteral("В итоговую таблицу %1 добавлено %2 записей.").arg(table.label).arg(count),
                QStringLiteral("Таблица %1 экспортирована в Excel.").arg(table.label)};
    return {QStringLiteral("В итоговую таблицу %1 не добавлено записей.").arg(table.label)};
}

const SummaryNames &SummaryEngine::names() const
{
    // Books are loaded on first use only.
    if (!m_books)
        m_books = SummaryRunNames::of(m_choice);
    return *m_books;
}

SummaryEngine::Filter SummaryEngine::filterOf(const QStringList &conditions, const QVariantList &bindings)
{
    // Only "column=?" splits. For example, conditions {"kkh=?"} with bindings {5} give columns
    // {kkh} and values {5}, while "kkh<>?" has a "?" but no match, so split becomes false.
    static const QRegularExpression equality(QStringLiteral("^\\s*(\\w+)\\s*=\\s*\\?\\s*$"));
    Filter filter;
    int bound = 0;
    for (const QString &condition : conditions) {
        if (!condition.contains(u'?')) {
            filter.fixed.append(condition);
            continue;
        }
        const QRegularExpressionMatch match = equality.match(condition);
        if (!match.hasMatch() || bound >= bindings.size()) {
            filter.split = false;
            return filter;
        }
        filter.columns.append(match.captured(1));
        filter.values.append(bindings.at(bound++));
    }
    // Split only if every binding was consumed by an equality.
    filter.split = bound == bindings.size();
    return filter;
}

QList<SummaryEngine::Group> SummaryEngine::groups(const QStringList &groupColumns, const QStringList &conditions,
                                                  const QVariantList &bindings) const
{
    // Scope conditions come first, then the caller's, keeping conditions and values in the same
    // order.
    auto [where, values] = summaryScope(m_choice);
    where += conditions;
    values += bindings;
    QStringList groupBy{QStringLiteral("kobl"), QStringLiteral("god")};
    if (m_choice.district)
        groupBy.append(QStringLiteral("krn"));
    groupBy += groupColumns;
    QString select = m_table.aggregates.join(u',');
    // Aggregates come first and group columns after, so result columns below the aggregate count
    // are values and the rest are codes.
    if (!groupColumns.isEmpty())
        select += u',' + groupColumns.join(u',');
    // Groups come in the order of their codes, so a run is repeatable.
    const QString sql = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + m_table.dataTable
                        + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))
                        + QStringLiteral(" GROUP BY ") + groupBy.join(u',')
                        + QStringLiteral(" ORDER BY ") + groupBy.join(u',');
    QList<Group> rows;
    QSqlQuery query = forwardQuery(sql, values);
    const int aggregates = int(m_table.aggregates.size());
    while (query.next()) {
        Group group;
        group.values.reserve(aggregates);
        for (int i = 0; i < aggregates; ++i)
            group.values.append(query.value(i));
        if (m_table.finish)
            group.values = m_table.finish(group.values);
        for (int i = 0; i < groupColumns.size(); ++i)
            group.codes.append(query.value(aggregates + i));
        rows.append(std::move(group));
    }
    return rows;
}

const SummaryEngine::Level &SummaryEngine::level(const QStringList &parentColumns, const QStringList &groupColumns,
                                                 const QStringList &fixed)
{
    // The key covers parent columns, group columns and fixed conditions, so each distinct filter
    // gets its own cached level.
    const QString key = parentColumns.join(u',') + u'|' + groupColumns.join(u',') + u'|' + fixed.join(u'&');
    std::unique_ptr<Level> &held = m_levels[key];
    if (!held) {
        held = std::make_unique<Level>();
        // The parent columns lead the grouping, and the level is read without bindings; byParent
        // keeps each parent's groups in the query's code order.
        held->groups = groups(parentColumns + groupColumns, fixed, {});
        for (int i = 0; i < held->groups.size(); ++i)
            held->byParent[codesKey(held->groups.at(i).codes, parentColumns.size())].append(i);
    }
    return *held;
}

void SummaryEngine::forEachGroup(const QStringList &groupColumns, const QStringList &conditions,
                                 const QVariantList &bindings, const Visit &visit)
{
    // Without values a level is its own statement; with them it is a part
    // of the level read for every value at once.
    if (bindings.isEmpty()) {
        for (const Group &group : groups(groupColumns, conditions, {}))
            visit(group.values, group.codes);
        return;
    }
    const Filter filter = filterOf(conditions, bindings);
    if (!filter.split) {
        for (const Group &group : groups(groupColumns, conditions, bindings))
            visit(group.values, group.codes);
        return;
    }
    const Level &l = level(filter.columns, groupColumns, filter.fixed);
    const qsizetype parents = filter.columns.size();
    // For example, filter kkh=5 looks up the key "5" plus separator, and group codes {5, 12} reach
    // visit as {12}.
    for (int i : l.byParent.value(codesKey(filter.values, parents))) {
        const Group &group = l.groups.at(i);
        visit(group.values, group.codes.mid(parents));
    }
}

bool SummaryEngine::hasData(const QVariantList &values, QList<bool> &rowHasData) const
{
    // A table without row labels is one row; value (r, c) sits at index r × rowWidth + c.
    const int blockRows = qMax(1, m_table.rowLabels.size());
    rowHasData.fill(false, blockRows);
    bool any = false;
    for (int r = 0; r < blockRows; ++r) {
        for (int c = 0; c < m_table.rowWidth; ++c) {
            if (aggregates::hasData(values.value(r * m_table.rowWidth + c))) {
                rowHasData[r] = true;
                any = true;
                break;
            }
        }
    }
    return any;
}

bool SummaryEngine::writeIfData(const QVariantList &values, SummaryHeading heading)
{
    QList<bool> rowHasData;
    if (!hasData(values, rowHasData))
        return false;
    writeBlock(values, rowHasData, heading);
    return true;
}

void SummaryEngine::writeBlock(const QVariantList &values, const QList<bool> &rowHasData,
                               SummaryHeading heading)
{
    const int rowsWithData = static_cast<int>(std::count(rowHasData.begin(), rowHasData.end(), true));

    int blockStart = m_curRow;
    // Rows left before the page end. For example, pageLength 60 and row 125 give 125 % 60 = 5, so
    // 55 rows are left.
    const int rowsLeft = m_table.pageLength - (m_curRow % m_table.pageLength);
    // With breakRowsLeft set, a break comes when that few rows remain. Otherwise it comes when the
    // block's data rows plus breakMargin do not fit: for example, 3 + 4 >= 6 breaks.
    const bool breaks = m_table.breakRowsLeft > 0 ? rowsLeft <= m_table.breakRowsLeft
                                                  : rowsWithData + m_table.breakMargin >= rowsLeft;
    if (breaks) {
        // The new page begins one row past the old page's end; the page number is raised first, so
        // the first break is labelled "Лист2".
        m_curRow = summaryPageBreak(m_table, m_sheet, m_curRow + rowsLeft + 1, ++m_pageNo);
        blockStart = m_curRow;
    }

    const int r = m_curRow;
    const auto heading2 = [&](const QString &first, const QString &second) {
        // Here the heading shares rows with the values. A single heading lands on the first value
        // row, after an optional blank row; a pair lands on rows r+2 and r+3, and the values start
        // on the second of them. Farm headings never do this.
        if (m_table.headingOnValueRow && heading != SummaryHeading::Farm) {
            if (second.isNull()) {
                const int skip = m_table.emptyRowBeforeValueRowHeading ? 1 : 0;
                m_sheet.setCell(r + 1 + skip, 2, first, true);
                blockStart += skip;
            } else {
                m_sheet.setCell(r + 2, 2, first, true);
                m_sheet.setCell(r + 3, 2, second, true);
                blockStart += 2;
            }
            return;
        }
        // Otherwise the headings take their own rows after a blank row r+1, and the values follow
        // below them.
        m_sheet.setCell(r + 2, 2, first, true);
        int advance = 2;
        if (!second.isNull()) {
            m_sheet.setCell(r + 3, 2, second, true);
            advance = 3;
        }
        m_curRow += advance;
        blockStart += advance;
    };
    const QString dairy = QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ");
    const QString sixBlanks(6, u' ');
    switch (heading) {
    case SummaryHeading::Pedigree:
        heading2(QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА"), dairy);
        break;
    case SummaryHeading::Breed:
        heading2(m_names.porName, {});
        break;
    case SummaryHeading::Type:
        heading2(sixBlanks + m_names.typName, {});
        break;
    case SummaryHeading::Category:
        // Category names are upper-cased using Russian casing rules.
        heading2(QLocale(QLocale::Russian).toUpper(m_names.katXozName), dairy);
        break;
    case SummaryHeading::Farm:
        heading2(sixBlanks + m_names.xozName + sixBlanks + m_names.porName, {});
        break;
    case SummaryHeading::None:
        break;
    }

    int k = 0;
    // k counts only the rows with data, so a row without data leaves no gap: rows 0 and 2 land on
    // blockStart+1 and blockStart+2.
    for (int row = 0; row < rowHasData.size(); ++row) {
        if (!rowHasData[row])
            continue;
        ++k;
        if (!m_table.rowLabels.isEmpty())
            m_sheet.setCell(blockStart + k, m_table.labelCol, m_table.rowLabels.at(row), true);
        for (int c = 0; c < m_table.rowWidth; ++c) {
            const QVariant value = aggregates::writtenValue(values.value(row * m_table.rowWidth + c));
            m_sheet.setCell(blockStart + k, m_table.firstValueCol + c, value, true);
            // A format is set only on a written value, taking the format of its column.
            if (!value.isNull() && !m_table.valueFormats.value(c).isEmpty())
                m_sheet.setNumberFormat(blockStart + k, m_table.firstValueCol + c, m_table.valueFormats.at(c));
        }
    }
    // The next block starts counting from the block's last written row.
    m_curRow = blockStart + rowsWithData;
}

void SummaryEngine::typesOf(int breed, const QStringList &conditions, const QVariantList &bindings)
{
    const auto visit = [&](const QVariantList &values, const QVariant &type) {
        appState().key.ktip = type.toString();
        // Type names are looked up in the breeds book.
        m_names.typName = names().breed(type.toInt());
        appState().curTypName = m_names.typName;
        writeIfData(values, SummaryHeading::Type);
    };
    const Filter filter = filterOf(conditions, bindings);
    if (!filter.split) {
        // Without a split, one statement per breed binds the breed twice: kpor equals it and ktip
        // differs from it.
        forEachGroup({QStringLiteral("kpor"), QStringLiteral("ktip")},
                     conditions + QStringList{QStringLiteral("kpor=?"), QStringLiteral("ktip<>?")},
                     bindings + QVariantList{breed, breed},
                     [&](const QVariantList &values, const QVariantList &group) { visit(values, group.at(1)); });
        return;
    }
    // The types of every breed under the same conditions, read once.
    const Level &types = level(filter.columns + QStringList{QStringLiteral("kpor")}, {QStringLiteral("ktip")},
                               filter.fixed + QStringList{QStringLiteral("ktip<>kpor")});
    for (int i : types.byParent.value(codesKey(filter.values + QVariantList{breed}, filter.columns.size() + 1))) {
        const Group &group = types.groups.at(i);
        visit(group.values, group.codes.last());
    }
}

void SummaryEngine::breedsAndTypes(const QStringList &conditions, const QVariantList &bindings, bool counted)
{
    // A breed without data is skipped together with its types; counted decides whether its block
    // adds to the count.
    forEachGroup({QStringLiteral("kpor")}, conditions, bindings,
                 [&](const QVariantList &values, const QVariantList &group) {
                     const int breed = group.at(0).toInt();
                     QList<bool> rows;
                     if (!hasData(values, rows))
                         return;
                     m_names.porName = names().breed(breed);
                     appState().key.kpor = QString::number(breed);
                     appState().curPorName = m_names.porName;
                     if (counted)
                         ++m_count;
                     writeBlock(values, rows, SummaryHeading::Breed);
                     // The breed's types are written straight after the breed's own block.
                     typesOf(breed, conditions, bindings);
                 });
}

void SummaryEngine::beginSheet()
{
    m_count = 0;
    m_pageNo = 1;
    // Must run before any block is written, since it resets the count, page number and row and
    // writes the head.
    m_curRow = m_table.startRow;
    writeSummaryHead(m_table, m_choice, m_sheet);
}

QStringList SummaryEngine::farmColumns()
{
    return {QStringLiteral("kh"), QStringLiteral("kkh"), QStringLiteral("kpor"), QStringLiteral("ktip")};
}

const QString &SummaryEngine::pedigreeFarms()
{
    return kPedigree;
}

void SummaryEngine::farmRecord(const QVariantList &values, const QVariantList &group)
{
    QList<bool> rows;
    if (!hasData(values, rows))
        return;
    // Codes arrive in farmColumns order, so index 0 is the farm and index 2 the breed.
    m_names.xozName = names().farm(group.at(0));
    m_names.porName = names().breed(group.at(2).toInt());
    appState().key.kh = group.at(0).toString();
    appState().key.kpor = group.at(2).toString();
    appState().curXozName = m_names.xozName;
    appState().curPorName = m_names.porName;
    ++m_count;
    writeBlock(values, rows, SummaryHeading::Farm);
}

int SummaryEngine::run()
{
    beginSheet();

    // Builds a visitor that counts a block only when it was actually written.
    const auto countIfWritten = [&](SummaryHeading heading) {
        return [this, heading](const QVariantList &values, const QVariantList &) {
            if (writeIfData(values, heading))
                ++m_count;
        };
    };

    // The total, then every breed with its types.
    forEachGroup({}, {}, {}, countIfWritten(SummaryHeading::None));
    breedsAndTypes({}, {}, true);

    // The pedigree farms together, then their breeds with their types.
    forEachGroup({}, {kPedigree}, {}, countIfWritten(SummaryHeading::Pedigree));
    breedsAndTypes({kPedigree}, {}, true);

    // Every farm category but 11, each with its breeds and their types.
    forEachGroup({QStringLiteral("kkh")}, {QStringLiteral("kkh<>11")}, {},
                 [&](const QVariantList &values, const QVariantList &group) {
                     const int category = group.at(0).toInt();
                     QList<bool> rows;
                     if (!hasData(values, rows))
                         return;
                     m_names.katXozName = names().category(category);
                     appState().key.kkh = QString::number(category);
                     appState().curKatXozName = m_names.katXozName;
                     ++m_count;
                     writeBlock(values, rows, SummaryHeading::Category);
                     // Under a category, breed blocks are not counted, only the category's own
                     // block is.
                     breedsAndTypes({QStringLiteral("kkh=?")}, {category}, false);
                 });

    // Each stored key of the district.
    if (m_choice.district && m_table.farmLevel)
        forEachGroup(farmColumns(), {}, {}, [&](const QVariantList &values, const QVariantList &group) {
            farmRecord(values, group);
        });
    // The count covers total, pedigree, category and farm blocks plus top-level breed blocks; type
    // blocks are never counted.
    return m_count;
}

} // namespace stadex
