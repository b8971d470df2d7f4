#pragma once

#include "tables/heads.h"
#include "tables/links.h"
#include "tables/rules.h"

#include "platform/state.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The catalog of the eighteen report tables. Each table is written whole in
// its own file under report/ (page, head, rules, links, computed
// columns, leave checks, export map, summary recipe); the engines and
// windows read it here and never branch on a table's number.
namespace stadex {

struct ExportSheet;
struct SummaryTableDef;
struct SheetLayout;

// What a data-table column holds.
enum class ValueKind {
    Integer,  // whole number typed into a masked cell
    Decimal,  // fixed point, typed with a decimal comma
    Text,     // kept as typed (line name, sire number of table 14)
    Presence, // 0/1 flag computed at save
    Code,     // reference-book code computed at save
};

// How a cell is typed on its page.
enum class CellEditor {
    Masked,   // QLineEdit with an input mask
    Plain,    // no mask, max length 5, key filter (meTM210, meTM603)
    ReadOnly, // shown, computed by the program (table 3 kilograms)
    LineList, // the line combo box of table 14 (cbTM1401)
};

struct ColumnSpec {
    QString name;           // "T101", "T4a229", "T61"
    ValueKind kind = ValueKind::Integer;
    int decimals = 0;       // 1 or 2 for decimals
    bool computed = false;  // no typed cell; filled by the save
};

struct CellSpec {
    int number = 0;         // cell number n of "meTM" + label + n
    QString name;           // objectName of the edit: "meTM101"
    QString column;         // data-table column: "T101"
    ValueKind kind = ValueKind::Integer;
    int decimals = 0;
    QString mask;           // Qt input mask, empty when none
    CellEditor editor = CellEditor::Masked;
    int row = 0;            // place in the body of the page's grid
    int col = 0;
    // Leaving a masked whole-number cell closes up the digits typed ("1_2__"
    // keeps 12). False for a cell with a check of its own or with none at
    // all: it keeps what it shows.
    bool closesUp = true;
};

// What the page does after a successful write.
enum class AfterSave {
    LinksThenReload,     // cross-table check, then reload the page
    NextPage,            // move to the next page (close in single-table mode)
    CloseThenLinks,      // 4a, 5a: in single-table mode close first, then check and reload
    Table14List,         // reload the list and totals, clear the entry cells
    AllLinks,            // 15a: reload, all-links check, reload
};

// What leaving a cell found: a message (the focus then goes back to the
// cell) and the cells it gives new texts (objectName -> text).
struct LeaveFinding {
    QString message;
    CellTexts changes;
    bool passed() const { return message.isEmpty(); }
};

// The improving-breed pick of tables 12 and 13, above their cells.
struct BreedPick {
    QString list;             // objectName of the list of breeds
    QString improved;         // label of the improved breed's code
    QString improving;        // label of the improving breed's code
    QString improvedCaption;
    QString improvingStart;   // text of the improving label before a pick
    int improvedLeft = 0, improvingLeft = 0, listLeft = 0;
    bool clearImprovingWithoutRow = false;
};

struct ReportTable {
    int ordinal = 0;        // 1 … 18 in the order 1, 2, 3, 4, 4a, 5, 5a, 6 … 15, 15a
    QString label;          // "1", "4a", "15a" (Latin a), as in message texts
    QString tabCaption;     // "Таблица 1" … "Таблица 15а" as on the tab
    QString pageName;       // objectName of the page
    QString title;          // title above the head
    QString dataTable;      // "tabl1" … "tabl15a"
    bool shortColumnNumbers = false; // "T61", not "T601" (tables 6 and 14)
    QList<CellSpec> cells;  // in cell-number order
    QList<ColumnSpec> columns; // own columns in database order; keyColumns() follow
    QString memoName;       // objectName of the error memo; empty when none
    QString statusBarName;  // objectName of the page's status bar
    AfterSave afterSave = AfterSave::LinksThenReload;

    // Page details.
    QString keySuffix;        // suffix of the header labels ("lblObl2"); none on page 1
    QString yearWord;         // after the year of the title line: "ГОДУ" or "Г."
    QStringList memoHeadings; // lines left of the error memo
    bool memoToTop = false;   // the memo shows its first line after the cross-table check
    int memoLines = 0;        // lines the memo shows at once; 0 for its usual height
    // The memo's place on the page when it stands beside the cells, its
    // headings above it and "Печать" below it; empty: across the page's foot.
    QRect memoPlace;
    QString exportButton;     // objectName of the export button
    bool ownEditButtonNames = false; // "sbEditTitleAll"/"sbDeleteAll" instead of numbered ones
    BreedPick breedPick;      // empty list name: none
    bool rowList = false;     // many rows per key, listed under the entry row (table 14)
    PageHead (*head)() = nullptr; // the printed head drawn on the page
    QList<int> tabOrder;      // cell numbers in tab order; empty: cell-number order

    // Saving.
    bool refuseAllZero = false;   // a page of zeros is not saved
    bool insertOnly = false;      // rows are only ever inserted, never updated
    RuleSet rules;                // the in-table rules
    // A check before the empty cells become "0"; when it fails, nothing else
    // runs and the cells stay as typed.
    Finding (*precheck)(const ReportTable &table, const CellTexts &cells) = nullptr;
    // An in-table check that the rules cannot say; runs after them when they
    // pass. `key` is the key the row is checked (and saved) for.
    Finding (*check)(const ReportTable &table, const RecordKey &key, CellTexts &cells) = nullptr;
    QList<Link> links;            // the cross-table rules of the table's own check
    bool checksLinksAfterSave = true; // false: the links serve only the all-links check so far
    // Values of the computed columns (column name -> value); a computed
    // column it does not give is written as 0.
    QVariantMap (*computed)(const ReportTable &table, const CellTexts &cells) = nullptr;
    // The check of a cell when the operator leaves it; null: none.
    LeaveFinding (*leave)(const ReportTable &table, int cell, const CellTexts &cells) = nullptr;

    // Workbooks.
    ExportSheet (*exportSheet)() = nullptr;
    SheetLayout (*exportLayout)(const ExportSheet &sheet) = nullptr;
    SummaryTableDef (*summary)() = nullptr;
    SheetLayout (*summaryLayout)(const SummaryTableDef &recipe) = nullptr;

    const CellSpec *cell(const QString &name) const;
    const CellSpec *cellNumber(int n) const;
    // Column of cell number n ("T61" of table 6, "T4a229").
    QString column(int n) const;
};

// The eighteen report tables in table order. Defined with the tables' own
// files (report/catalog.cpp), above the engines that read it here.
const QList<ReportTable> &reportTables();
// By ordinal 1 … 18.
const ReportTable &reportTable(int ordinal);
// By label "1" … "15a"; null when there is none.
const ReportTable *reportTableByLabel(const QString &label);
// By label; throws stadex::Error when there is none.
const ReportTable &tableByLabel(const QString &label);

// Key columns of every data table, after the table's own columns.
const QStringList &keyColumns();

// CREATE TABLE and CREATE INDEX statements of the eighteen data tables.
QStringList dataTablesDdl();

} // namespace stadex
