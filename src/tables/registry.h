#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace stadex {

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
    QString name;           // objectName of the edit: "meTM101"
    QString column;         // data-table column: "T101"
    ValueKind kind = ValueKind::Integer;
    int decimals = 0;
    QString mask;           // Qt input mask, empty when none
    CellEditor editor = CellEditor::Masked;
    int row = 0;            // place in the body of the page's grid
    int col = 0;
};

// What the page does after a successful write.
enum class AfterSave {
    LinksThenReload,     // cross-table check, then reload the page
    NextPage,            // move to the next page (close in single-table mode)
    CloseThenLinks,      // 4a, 5a: in single-table mode close first, then check and reload
    Table14List,         // reload the list and totals, clear the entry cells
    AllLinks,            // 15a: reload, all-links check, reload
};

struct ReportTable {
    int ordinal = 0;        // 1 … 18 in the order 1, 2, 3, 4, 4a, 5, 5a, 6 … 15, 15a
    QString label;          // "1", "4a", "15a" (Latin a), as in message texts
    QString tabCaption;     // "Таблица 1" … "Таблица 15а" as on the tab
    QString pageName;       // objectName of the page
    QString title;          // title above the head
    QString dataTable;      // "tabl1" … "tabl15a"
    QList<CellSpec> cells;  // in cell-number order
    QList<ColumnSpec> columns; // own columns in database order; keyColumns() follow
    QString memoName;       // objectName of the error memo; empty when none
    QString statusBarName;  // objectName of the page's status bar
    AfterSave afterSave = AfterSave::LinksThenReload;

    const CellSpec *cell(const QString &name) const;
};

// The eighteen report tables in table order.
const QList<ReportTable> &reportTables();
// By ordinal 1 … 18.
const ReportTable &reportTable(int ordinal);
// By label "1" … "15a"; null when there is none.
const ReportTable *reportTableByLabel(const QString &label);

// Key columns of every data table, after the table's own columns.
const QStringList &keyColumns();

// CREATE TABLE and CREATE INDEX statements of the eighteen data tables.
QStringList dataTablesDdl();

} // namespace stadex
