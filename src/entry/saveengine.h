#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace stadex {

// What a check found: a message for the operator and the cell to focus.
// An empty message means the check passed.
struct Finding {
    QString message;
    QString cell; // objectName of the cell to focus; may be empty
    bool passed() const { return message.isEmpty(); }
};

// The texts of a page's cells as the operator sees them: objectName -> text
// (text() of integer cells, displayText() of masked decimal cells).
using CellTexts = QHash<QString, QString>;

struct SaveReport {
    Finding refusal;       // a failed in-table check: nothing was written
    bool written = false;  // the row was inserted or updated
    QString notice;        // "Запись изменена.", "Добавлена новая запись." or a failure text
    QStringList linkLines; // lines for the page's error memo after the cross-table check
};

// Checks and writes the page of report table `ordinal` (1 … 18) for the
// current key, choosing UPDATE or INSERT by the table's record-exists flag.
SaveReport saveTable(int ordinal, const CellTexts &cells);

} // namespace stadex
