#pragma once

#include "tables/saveengine.h"
#include "tables/registry.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace stadex {

// The stored row of a report table for the current key, as the texts its
// cells show. Without a stored row every cell reads "0".
struct StoredRow {
    bool found = false;
    CellTexts texts;    // cell objectName -> text
    QVariantMap values; // every stored column, codes included; empty without a row
};

// Reads the row of report table `ordinal` (1 … 18) for appState().key.
// Table 14 keeps many rows per key and has no single row: it gives none.
StoredRow loadStoredRow(int ordinal);

// The text a cell shows for a stored value: integers in their plain form,
// masked decimals with the comma and the cell's decimals ("3,70"), unmasked
// and computed decimals in their shortest form ("3,5", "4"); NULL shows empty.
QString storedValueText(const CellSpec &cell, const QVariant &value);

// The six names of the current key joined by two blanks.
QString keyNamesLine();

// The names of the breed book in its own order, duplicates kept (the
// improving-breed lists of tables 12 and 13), and the name of a code.
QStringList breedBookNames();
QString breedNameOfCode(const QVariant &code);

// The distinct line names offered on the page of table 14: those of the
// current breed's group, or all of them when the breed has no group.
QStringList table14LineNames();

// Table 14: the key's stored rows (line, sire number and the four counts)
// and the totals of the counts as texts, empty when the key has none.
QSqlQuery table14Rows();
QStringList table14Totals();
// Puts the list and the totals of table 14 into its page when the entry
// window exists.
void ShowTable14List();

// The show routine shared by all tables: loads the stored row of the current
// key, sets the table's record-exists flag and, when the entry window exists,
// puts the row, the mode text and the key into its page.
void showTable(int ordinal);

void ShowTable1();
void ShowTable2();
void ShowTable3();
void ShowTable4();
void ShowTable4a();
void ShowTable5();
void ShowTable5a();
void ShowTable6();
void ShowTable7();
void ShowTable8();
void ShowTable9();
void ShowTable10();
void ShowTable11();
void ShowTable12();
void ShowTable13();
void ShowTable14();
void ShowTable15();
void ShowTable15a();

} // namespace stadex
