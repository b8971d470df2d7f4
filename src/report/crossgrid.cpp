/*
 * Writes one summary table as a crossing of groups. A total block comes first, then blocks per
 * breed and per type, each split by improving breed. This sequence runs for all farms, then for
 * categories 21 to 24 together, then for each other category with data. Scheme::run drives it:
 * each block comes from one grouped query over the table's data table within summaryScope and
 * passes through the table's finish step. write then skips rows without data and starts a new page
 * when a block would not fit. Scheme keeps the row cursor, the page number and the count of
 * blocks, which run returns.
 */
#include "report/crossgrid.h"

#include "summary/aggregates.h"
#include "platform/datamodule.h"
#include "platform/state.h"

#include <QLocale>
#include <QSqlQuery>

namespace stadex::tabledefs::crossgrid {

// Counts farms as distinct krn-kh pairs, so the same kh in two districts counts twice, and the '-'
// keeps 1 with 15 apart from 11 with 5. Rows failing the condition give NULL and are skipped: rows
// (1,5), (1,5), (2,5) count 2.
QString farmCount(const QString &condition)
{
    return QStringLiteral("count(DISTINCT CASE WHEN %1 THEN krn || '-' || kh END)").arg(condition);
}

namespace {

// Filters both the joint block of these categories and the breeds and types listed under it.
const QString kPedigree = QStringLiteral("kkh in (21, 22, 23, 24)");
const QString kDairy = QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ");

struct Group {
    QVariantList values; // the block's values in field order
    QVariantList keys;   // the group columns
};

// A heading line above a block: the column it goes in and its text.
struct Line {
    int col = 0;
    QString text;
};


// One run's state. It holds references to the caller's scheme, table, choice and sheet, which must
// outlive it, plus the row cursor and page number that write advances.
class Scheme {
public:
    Scheme(const CrossScheme &scheme, const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
        : m_scheme(scheme), m_table(table), m_choice(choice), m_sheet(sheet), m_names(SummaryRunNames::of(choice))
    {
    }

    int run();

private:
    QList<Group> query(const QStringList &aggregates, const QStringList &groupColumns, const QStringList &conditions,
                       const QVariantList &bindings) const;
    QList<Group> groups(const QStringList &groupColumns, const QStringList &conditions,
                        const QVariantList &bindings) const;
    QVariantList list(const QString &column, const QStringList &conditions, const QVariantList &bindings) const;
    QList<bool> rowsWithData(const QVariantList &values) const;
    void write(const Group &group, const QList<bool> &rows, const HeadingPlace &place, const QList<Line> &lines);
    void byImprovingBreed(const QStringList &conditions, const QVariantList &bindings, bool isType,
                          const QString &heading);
    void breedsAndTypes(const QStringList &conditions, const QVariantList &bindings);

    const CrossScheme &m_scheme;
    const SummaryTableDef &m_table;
    const SummaryChoice &m_choice;
    SummarySheet &m_sheet;
    std::shared_ptr<const SummaryNames> m_names; // the books' names, read once
    int m_count = 0;
    int m_pageNo = 1;
    int m_curRow = 0;
};

QList<Group> Scheme::query(const QStringList &aggregates, const QStringList &groupColumns,
                           const QStringList &conditions, const QVariantList &bindings) const
{
    // The choice's scope conditions come first, then the caller's; the bound values are appended
    // in the same order, so the placeholders line up.
    auto [where, values] = summaryScope(m_choice);
    where += conditions;
    values += bindings;
    // kobl and god are always grouped and ordered on but not selected, so a scope covering several
    // regions or years yields one group per pair, while keys hold only the requested columns.
    const QStringList groupBy = QStringList{QStringLiteral("kobl"), QStringLiteral("god")} + groupColumns;
    QStringList select = aggregates + groupColumns;
    const QString sql = QStringLiteral("SELECT ") + select.join(u',') + QStringLiteral(" FROM ") + m_table.dataTable
                        + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) + QStringLiteral(" GROUP BY ")
                        + groupBy.join(u',') + QStringLiteral(" ORDER BY ") + groupBy.join(u',');
    QList<Group> rows;
    QSqlQuery q = dataMdl().run(sql, values);
    while (q.next()) {
        Group g;
        // Aggregates come first in the select list, so values are read by position before keys.
        for (int i = 0; i < aggregates.size(); ++i)
            g.values.append(q.value(i));
        for (int i = 0; i < groupColumns.size(); ++i)
            g.keys.append(q.value(aggregates.size() + i));
        rows.append(g);
    }
    return rows;
}

QList<Group> Scheme::groups(const QStringList &groupColumns, const QStringList &conditions,
                            const QVariantList &bindings) const
{
    QList<Group> rows = query(m_table.aggregates, groupColumns, conditions, bindings);
    // When set, finish replaces the raw aggregates with the block's values.
    if (m_table.finish)
        for (Group &g : rows)
            g.values = m_table.finish(g.values);
    return rows;
}

QVariantList Scheme::list(const QString &column, const QStringList &conditions, const QVariantList &bindings) const
{
    QVariantList codes;
    for (const Group &g : query({}, {column}, conditions, bindings))
        codes.append(g.keys.first());
    return codes;
}

// The rows with data; the farm count, each row's first field, is not tested.
QList<bool> Scheme::rowsWithData(const QVariantList &values) const
{
    // A table without row labels counts as one row. values hold rowWidth fields per row: with
    // rowWidth 5, row 2 tests indices 11 to 14, and index 10 is its farm count.
    const int blockRows = qMax(1, int(m_table.rowLabels.size()));
    QList<bool> rows(blockRows, false);
    for (int r = 0; r < blockRows; ++r)
        for (int c = 1; c < m_table.rowWidth && !rows[r]; ++c)
            rows[r] = aggregates::hasData(values.value(r * m_table.rowWidth + c));
    return rows;
}

void Scheme::write(const Group &group, const QList<bool> &rows, const HeadingPlace &place, const QList<Line> &lines)
{
    const int rowsWithData = int(std::count(rows.begin(), rows.end(), true));
    m_curRow += place.rowBefore;
    // What remains of the current page: with pageLength 50 and m_curRow 120, 50 - 20 = 30.
    const int rowsLeft = m_table.pageLength - m_curRow % m_table.pageLength;
    // A break happens when the data rows plus the margin reach the rows left. summaryPageBreak
    // gets a row past the page end and the next page number, and its result becomes the new
    // cursor.
    if (rowsWithData + m_table.breakMargin >= rowsLeft) {
        m_curRow = summaryPageBreak(m_table, m_sheet, m_curRow + rowsLeft + 1, ++m_pageNo);
    }
    if (!lines.isEmpty()) {
        // Heading lines follow blankInside blank rows, one row per line, and data rows start below
        // the last of them.
        m_curRow += place.blankInside;
        for (const Line &line : lines)
            m_sheet.setCell(++m_curRow, line.col, line.text, true);
    }
    // k counts only rows that are written, so rows without data leave no gap: with rows [true,
    // false, true] the labels land on m_curRow + 1 and + 2.
    int k = 0;
    for (int r = 0; r < rows.size(); ++r) {
        if (!rows[r])
            continue;
        ++k;
        m_sheet.setCell(m_curRow + k, m_table.labelCol, m_table.rowLabels.value(r), true);
        // Text format keeps labels that look like numbers as written.
        m_sheet.setNumberFormat(m_curRow + k, m_table.labelCol, QStringLiteral("@"));
        for (int c = 0; c < m_table.rowWidth; ++c) {
            const QVariant value = aggregates::writtenValue(group.values.value(r * m_table.rowWidth + c));
            m_sheet.setCell(m_curRow + k, m_table.firstValueCol + c, value, true);
            // A format is applied only to non-null values, so empty cells keep the sheet's
            // default.
            if (!value.isNull() && !m_table.valueFormats.value(c).isEmpty())
                m_sheet.setNumberFormat(m_curRow + k, m_table.firstValueCol + c, m_table.valueFormats.at(c));
        }
    }
    m_curRow += rowsWithData;
}

// One counted block per improving breed with data of the breed (or type)
// the conditions name.
void Scheme::byImprovingBreed(const QStringList &conditions, const QVariantList &bindings, bool isType,
                              const QString &heading)
{
    for (const Group &g : groups({m_scheme.improvingColumn}, conditions, bindings)) {
        const QList<bool> rows = rowsWithData(g.values);
        if (!rows.contains(true))
            continue;
        // An improving breed without a code or a book row heads its block
        // with an empty name.
        const QString improving = m_names->breed(g.keys.first());
        // Each block written here adds to the count that run returns.
        ++m_count;
        write(g, rows, isType ? m_scheme.type : m_scheme.breed, {{2, heading}, {3, improving}});
    }
}

void Scheme::breedsAndTypes(const QStringList &conditions, const QVariantList &bindings)
{
    for (const QVariant &breed : list(QStringLiteral("kpor"), conditions, bindings)) {
        const QString breedText = m_names->breed(breed);
        // The current breed, and further down the current type, are stored in appState before
        // their blocks are written.
        appState().key.kpor = breed.toString();
        appState().curPorName = breedText;
        const QStringList breedConditions = conditions + QStringList{QStringLiteral("kpor=?")};
        const QVariantList breedBindings = bindings + QVariantList{breed};
        byImprovingBreed(breedConditions, breedBindings, false, breedText);
        // A type equal to its breed adds to the breed's blocks only.
        const QStringList typeConditions = breedConditions + QStringList{QStringLiteral("ktip<>?")};
        // The breed is bound twice, once for kpor=? and once for ktip<>?, in the order the
        // conditions were added.
        const QVariantList typeBindings = breedBindings + QVariantList{breed};
        for (const QVariant &type : list(QStringLiteral("ktip"), typeConditions, typeBindings)) {
            const QString typeText = m_names->breed(type);
            appState().key.ktip = type.toString();
            appState().curTypName = typeText;
            byImprovingBreed(typeConditions + QStringList{QStringLiteral("ktip=?")}, typeBindings + QVariantList{type},
                             true, QString(6, u' ') + typeText);
        }
    }
}

int Scheme::run()
{
    m_count = 0;
    m_pageNo = 1;
    // The cursor starts at the table's startRow, and each block advances it from there.
    m_curRow = m_table.startRow;
    writeSummaryHead(m_table, m_choice, m_sheet);

    // The total.
    for (const Group &g : groups({}, {}, {})) {
        const QList<bool> rows = rowsWithData(g.values);
        if (rows.contains(true)) {
            write(g, rows, {}, {});
            ++m_count;
        }
    }
    breedsAndTypes({}, {});

    // The pedigree farms together, then their breeds and types.
    for (const Group &g : groups({}, {kPedigree}, {})) {
        const QList<bool> rows = rowsWithData(g.values);
        if (rows.contains(true)) {
            // The block is headed by the pedigree title and then the dairy line, placed once in
            // column 2 and once in column 3.
            write(g, rows, m_scheme.pedigree, {{2, QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА")}, {2, kDairy}, {3, kDairy}});
            ++m_count;
        }
    }
    breedsAndTypes({kPedigree}, {});

    // Every farm category but 11 with data, then its breeds and types; the
    // category's own block is not counted.
    for (const Group &g : groups({QStringLiteral("kkh")}, {QStringLiteral("kkh<>11")}, {})) {
        const QList<bool> rows = rowsWithData(g.values);
        if (!rows.contains(true))
            continue;
        const QVariant category = g.keys.first();
        const QString name = m_names->category(category);
        appState().key.kkh = category.toString();
        appState().curKatXozName = name;
        // The category name is upper-cased by Russian rules for its heading.
        write(g, rows, m_scheme.category, {{2, QLocale(QLocale::Russian).toUpper(name)}, {2, kDairy}, {3, kDairy}});
        breedsAndTypes({QStringLiteral("kkh=?")}, {category});
    }
    return m_count;
}

} // namespace

int run(const CrossScheme &scheme, const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
{
    // Each call gets a fresh Scheme, so the counters and the cursor never carry over between
    // tables.
    return Scheme(scheme, table, choice, sheet).run();
}

} // namespace stadex::tabledefs::crossgrid
