#pragma once

#include "platform/state.h"
#include "tables/rules.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace stadex {

struct SaveReport {
    Finding refusal;       // a failed in-table check: nothing was written
    bool written = false;  // the row was inserted or updated
    QString notice;        // "Запись изменена.", "Добавлена новая запись." or a failure text
    QStringList linkLines; // lines for the page's error memo after the cross-table check
    // The page's cell texts after the in-table check: empty cells became "0",
    // and some rules set cells to "0". The page shows them also when the
    // check refused the save.
    CellTexts cells;
    // Set when the cross-table check could not run after the write (a
    // database error): shown in the error box after the notice; the page is
    // then not reloaded.
    QString linkError;
};

// Checks and writes the page of report table `ordinal` (1 … 18) for the
// current key, choosing UPDATE or INSERT by the table's record-exists flag.
// A cell text that is not a number raises ConversionError, and a database
// failure of the write raises Error whose text starts with the failure
// notice ("Ошибка при добавлении записи.", "Ошибка при изменении записи.");
// in both cases nothing is written and what was stored stays as it was.
// The table's record-exists flag follows what the reload will find: set after
// an INSERT, cleared after an UPDATE that found no row (table 14, whose rows
// are only inserted, leaves it alone).
SaveReport saveTable(const RecordKey &key, int ordinal, const CellTexts &cells, bool &recordExists);
// The same for the current key and its flag.
SaveReport saveTable(int ordinal, const CellTexts &cells);

// The in-table check of table `ordinal` alone: empty cells become "0", then
// the table's rules; a table without rules passes.
Finding checkTable(int ordinal, CellTexts &cells);

// The cross-table check of table `ordinal` for `key`: one memo line per
// failed link and the closing line; no lines for a table without links. The
// table's own figures come from the page's cells.
QStringList linkCheckTable(const RecordKey &key, int ordinal, const CellTexts &cells);
// The same for the current key.
QStringList linkCheckTable(int ordinal, const CellTexts &cells);

// Thin named entries of the tables' checks.
Finding CheckTable1(CellTexts &cells);
QStringList LinkCheckTable1(const CellTexts &cells);
Finding CheckTable2(CellTexts &cells);
QStringList LinkCheckTable2(const CellTexts &cells);

} // namespace stadex
