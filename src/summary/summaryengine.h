#pragma once

#include "summary/summarysheet.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace stadex {

// Cell position on a sheet.
struct SheetCell {
    int row = 0;
    int col = 0;
};

struct SummaryTableDef;
struct SummaryChoice;

// What one table's summary writes and how: the aggregates of its group
// queries, the block of rows they fill and the layout of its sheet. Each
// table's recipe is written in its own file (report/).
struct SummaryTableDef {
    QString label;          // "1", "4a" (Latin a) as in the log lines
    QString dataTable;      // "tabl1"
    QString sheet;          // "табл1" (Cyrillic а in 4а, 5а, 15а)
    QStringList aggregates; // SQL expressions in field order: "sum(t101)", …
    // Turns the aggregates' values of a group into the block's values in
    // field order (averages and quotients formed exactly, see
    // summary/aggregates.h); null: the aggregates are the values.
    QVariantList (*finish)(const QVariantList &aggregates) = nullptr;
    QStringList rowLabels;  // labels of the block rows; one row when empty
    int rowWidth = 0;       // fields per block row, also the value columns
    int startRow = 0;
    int labelCol = 0;
    int firstValueCol = 0;
    int pageLength = 66;
    int headerRows = 0;
    int headerCols = 0;
    int breakAdvance = 0;
    // A page breaks before a block when its rows with data + breakMargin
    // reach the rows left on the page.
    int breakMargin = 3;
    // Above 0: a page breaks before a block when this many rows or fewer are
    // left on it, whatever the block's size (breakMargin is then not used).
    int breakRowsLeft = 0;
    // The heading of a breed or type stands in the block's value row, and
    // the two heading lines of the pedigree farms and of a category end on
    // it (a one-row table whose headings are its labels).
    bool headingOnValueRow = false;
    // With headingOnValueRow: an empty row before a breed's or type's heading.
    bool emptyRowBeforeValueRowHeading = false;
    // Number format of each value column ("0.00"); empty or missing: the
    // template cell's own.
    QStringList valueFormats;
    SheetCell yearCell, regionCell, pageCell;
    bool farmLevel = false; // per-farm blocks when a district is chosen
    // A level scheme of the table's own, built from the engine's pieces;
    // null: the common scheme of SummaryEngine. Returns the group count.
    int (*run)(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet) = nullptr;
};

// The region (or district) and year a summary runs for.
struct SummaryChoice {
    int region = 0;
    std::optional<int> district; // none: the whole region
    int year = 0;
    QString regionName;
    QString districtName;
};

// Runs a statement whose rows are read once, first to last: the rows read
// are not kept, as a large grouped result would otherwise be twice in memory.
QSqlQuery forwardQuery(const QString &sql, const QVariantList &values);

// The rows of the choice's region (and district) and year, as conditions
// with their values, to which a statement adds its own.
struct SummaryScope {
    QStringList where;
    QVariantList values;
};
SummaryScope summaryScope(const SummaryChoice &choice);

// The head cells of a summary sheet: the year, the region line (the
// region's name, eight blanks, the district choice) and "Лист1".
void writeSummaryHead(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet);

// A page break: the header block copied to `firstRow`, the first row of the
// next page, labelled "Лист" and `pageNo`; gives the row the blocks go on from.
int summaryPageBreak(const SummaryTableDef &table, SummarySheet &sheet, int firstRow, int pageNo);

// The names of the reference books a summary writes in its headings: read
// once, each book with one statement, and looked up by code afterwards. A
// code without a row gives an empty name, as a look-up of it would.
class SummaryNames {
public:
    // Breeds and categories; the farms of the district when one is given.
    SummaryNames(int region, std::optional<int> district);

    QString breed(const QVariant &code) const;    // sppor.im (breeds and breed types)
    QString category(const QVariant &code) const; // kodkx.imy
    QString farm(const QVariant &code) const;     // kodxoz.im of the district

private:
    QHash<qint64, QString> m_breeds, m_categories, m_farms;
};

// While it lives, the engines of its region and district share one reading
// of the books' names: a summary run reads them once for all its tables.
class SummaryRunNames {
public:
    explicit SummaryRunNames(const SummaryChoice &choice);
    ~SummaryRunNames();
    SummaryRunNames(const SummaryRunNames &) = delete;
    SummaryRunNames &operator=(const SummaryRunNames &) = delete;

    // The names for the choice: the run's when one lives for it, else read now.
    static std::shared_ptr<const SummaryNames> of(const SummaryChoice &choice);

private:
    int m_region;
    std::optional<int> m_district;
    std::shared_ptr<const SummaryNames> m_names;
    SummaryRunNames *m_outer;
};

enum class SummaryHeading { None, Pedigree, Breed, Type, Category, Farm };

// Sums one data table level by level (total, breeds with their types,
// pedigree farms with their breeds and types, farm categories with their
// breeds and types, and each farm record when a district is chosen) and
// writes a block per group that has data. Each level is one grouped
// statement over the region's rows: the groups of a level nested in another
// (the breeds of a category, the types of a breed) are read for all its
// parents at once, when first needed, and found among them by their codes.
class SummaryEngine {
public:
    SummaryEngine(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet);

    // Writes the head cells and every block; returns the number of counted
    // groups.
    int run();

    // The log lines of the table after a run with that count.
    static QStringList logLines(const SummaryTableDef &table, int count);

protected:
    // The pieces a table's own level scheme is built from (see `run` of
    // SummaryTableDef).
    struct Names {
        QString porName, typName, katXozName, xozName;
    };
    using Visit = std::function<void(const QVariantList &values, const QVariantList &groupColumns)>;

    // Visits the groups of the region's rows that meet the conditions (SQL
    // over the table's columns; "column=?" takes the next binding), in the
    // order of their codes.
    void forEachGroup(const QStringList &groupColumns, const QStringList &conditions,
                      const QVariantList &bindings, const Visit &visit);
    bool hasData(const QVariantList &values, QList<bool> &rowHasData) const;
    bool writeIfData(const QVariantList &values, SummaryHeading heading);
    void writeBlock(const QVariantList &values, const QList<bool> &rowHasData, SummaryHeading heading);
    void breedsAndTypes(const QStringList &conditions, const QVariantList &bindings, bool counted);
    void typesOf(int breed, const QStringList &conditions, const QVariantList &bindings);
    // Resets the count and the page, writes the head cells.
    void beginSheet();
    // One stored key of the district (group: kh, kkh, kpor, ktip): counted
    // and written under its farm's heading when it has data.
    void farmRecord(const QVariantList &values, const QVariantList &group);
    static QStringList farmColumns();
    static const QString &pedigreeFarms();
    // The books' names of the run.
    const SummaryNames &names() const;

    const SummaryTableDef &m_table;
    const SummaryChoice &m_choice;
    SummarySheet &m_sheet;
    Names m_names;
    int m_count = 0;
    int m_pageNo = 1;
    int m_curRow = 0;

private:
    // One row of a grouped statement: its codes and the block's values.
    struct Group {
        QVariantList codes;
        QVariantList values;
    };
    // A level read for all its parents: its groups and, by the codes of the
    // parent columns, where each parent's groups stand.
    struct Level {
        QList<Group> groups;
        QHash<QString, QList<int>> byParent;
    };
    // Conditions split into equalities on columns (with their values) and
    // the rest; `split` false when a condition binds a value otherwise.
    struct Filter {
        QStringList columns;
        QVariantList values;
        QStringList fixed;
        bool split = true;
    };
    static Filter filterOf(const QStringList &conditions, const QVariantList &bindings);
    QList<Group> groups(const QStringList &groupColumns, const QStringList &conditions,
                        const QVariantList &bindings) const;
    // The level grouped by parentColumns + groupColumns under `fixed`, read
    // once for the engine.
    const Level &level(const QStringList &parentColumns, const QStringList &groupColumns, const QStringList &fixed);

    mutable std::shared_ptr<const SummaryNames> m_books;
    std::map<QString, std::unique_ptr<Level>> m_levels;
};

} // namespace stadex
