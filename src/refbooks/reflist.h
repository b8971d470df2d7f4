#pragma once

#include "refbooks/books.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace stadex {

// The printable list of a reference book: a title, a row of bordered head
// ranges, and the book's rows below them, every cell in font size 9.

struct ListHead {
    int top, left, bottom, right; // a range of merged cells
    QString text;                 // written into the top left cell
    bool wrap = false;
    bool justifyVertically = false;
};

struct ListCell {
    int row, column;
    QVariant value; // numbers stay numbers, the rest is text
};

struct ReferenceList {
    static constexpr double kFontSize = 9;
    int titleRow = 2;
    int titleColumn = 1;
    QString title;
    QList<ListHead> heads;
    QList<ListCell> cells;
    int firstDataRow = 5;
};

// The layout of the list of book 1 … 9 for the rows given, in their order.
ReferenceList referenceList(int book, const BookRows &rows);

// Splits a long category name: up to 45 characters stay whole; a longer one
// is cut after its first blank at or past character 45 and continues in
// pieces of 50 characters. A name with no such blank stays whole.
QStringList splitCategoryName(const QString &name);

// doc/sprav + the book's number + .xlsx in the program folder.
QString referenceListPath(int book);

// Writes the list into a new workbook at the path (replacing the file).
void saveReferenceList(const ReferenceList &list, const QString &path);

// Writes the book's list to its file and opens it in the spreadsheet
// application; "Не могу открыть Excel!" when it cannot be opened.
QString writeReferenceList(int book, const BookRows &rows);

} // namespace stadex
