#pragma once

#include "summary/summarysheet.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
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
// table's recipe is written in its own file (tables/report/).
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

enum class SummaryHeading { None, Pedigree, Breed, Type, Category, Farm };

// Sums one data table level by level (total, breeds with their types,
// pedigree farms with their breeds and types, farm categories with their
// breeds and types, and each farm record when a district is chosen) and
// writes a block per group that has data.
class SummaryEngine {
public:
    SummaryEngine(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet);

    // Writes the head cells and every block; returns the number of counted
    // groups.
    int run();

    // The log lines of the table after a run with that count.
    static QStringList logLines(const SummaryTableDef &table, int count);

private:
    struct Names {
        QString porName, typName, katXozName, xozName;
    };
    using Visit = std::function<void(const QVariantList &values, const QVariantList &groupColumns)>;

    void forEachGroup(const QStringList &groupColumns, const QStringList &conditions,
                      const QVariantList &bindings, const Visit &visit);
    bool hasData(const QVariantList &values, QList<bool> &rowHasData) const;
    bool writeIfData(const QVariantList &values, SummaryHeading heading);
    void writeBlock(const QVariantList &values, const QList<bool> &rowHasData, SummaryHeading heading);
    void breedsAndTypes(const QStringList &conditions, const QVariantList &bindings, bool counted);
    void typesOf(int breed, const QStringList &conditions, const QVariantList &bindings);

    const SummaryTableDef &m_table;
    const SummaryChoice &m_choice;
    SummarySheet &m_sheet;
    Names m_names;
    int m_count = 0;
    int m_pageNo = 1;
    int m_curRow = 0;
};

} // namespace stadex
