#pragma once

// The row editor of table 14: corrects one stored row of a key (its line,
// sire number and four head counts). A row has no identifier of its own; it
// is found by its six old values.

#include "platform/state.h"
#include "tables/heads.h"
#include "tables/rules.h"

#include <QString>
#include <QVariantList>

namespace stadex {

struct Table14Correction {
    Finding refusal;      // a failed check: nothing was written
    CellTexts cells;      // the editor's texts after the check (empty edits became "0")
    int rows = 0;         // stored rows changed
    QString notice;       // "Запись изменена." or "Ошибка при изменении записи."
    QVariantList newRow;  // the six values written; the old row of the next save
};

// The six stored values T141 … T146 of the editor's texts (cbTM1401,
// meTM1402 … meTM1406), trimmed: texts stay texts, an empty count is NULL.
QVariantList table14RowOf(const CellTexts &cells);

// The editor's check of the corrected row of `key` that replaces the rows
// equal to `oldRow`: a line is chosen; the empty edits become "0"; cell 3 is
// cells 4 + 6, then cell 4 ≥ cell 5 (the first failure only); the row does
// not equal another stored row of the key.
Finding CheckCorrectTable14(const RecordKey &key, const QVariantList &oldRow, CellTexts &cells);

// Checks and writes the corrected row: every stored row of `key` equal to
// `oldRow` in all six values gets the new values, in one statement.
Table14Correction correctTable14Row(const RecordKey &key, const QVariantList &oldRow, const CellTexts &cells);

// The column head the row editor draws above its inputs.
HeadImage table14EditorHead();

} // namespace stadex
