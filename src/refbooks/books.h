#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace stadex {

// The nine reference books the window shows, as data: each book's menu item,
// caption, statement, columns, search prompt and search list.

// One column of a book: the field (qualified by its table where two tables of
// a join share the column name), its width in characters and its label.
struct BookColumn {
    QString field;
    int width;
    QString label;
};

enum class SearchListKind {
    EveryRow,            // the search column of every row
    ChangedFromPrevious, // a name only when it differs from the previous row's
    EachOnce             // every name once
};

enum class SearchAction {
    Locate,     // move to the first row whose search column equals the choice
    FarmFilter, // list only the farms of the chosen district
    LocateBreed // find the breed's code by name, then the first row of that code
};

struct ReferenceBook {
    int number = 0;
    QString menuItem;
    QString caption;
    QString sql;          // book 2 and 3: one bound value, the region code
    bool byRegion = false;
    bool editable = false; // Add, Edit and Delete are offered
    QList<BookColumn> columns;
    QString searchPrompt;
    QString searchField;
    SearchListKind searchList = SearchListKind::EveryRow;
    SearchAction search = SearchAction::Locate;
    QString locateField;   // the field Locate compares (book 7: kodr)

    int column(const QString &field) const; // -1 when the book has no such field
};

constexpr int kFirstBook = 1;
constexpr int kLastBook = 9;
constexpr int kDistrictBook = 2;
constexpr int kFarmBook = 3;

// Throws stadex::Error for a number outside 1 … 9.
const ReferenceBook &referenceBook(int number);

// The rows of a book's list, each a row of values in column order.
using BookRows = QList<QVariantList>;

// Runs the book's statement; books 2 and 3 list the given region.
QSqlQuery queryBook(const ReferenceBook &book, int region);

// The farms of the region whose district bears the name (letter case aside),
// with the six columns of book 3, by district code and farm code.
QSqlQuery queryFarmsOfDistrict(int region, const QString &districtName);

// The search list's entries, sorted as a Russian reader expects.
QStringList searchEntries(const ReferenceBook &book, const BookRows &rows);

// The first row whose value in column equals the name, letter case aside.
std::optional<int> locateName(const BookRows &rows, int column, const QString &name);
// The first row whose value in column is the code.
std::optional<int> locateCode(const BookRows &rows, int column, int code);

// The region of this workstation (k1obl), or nothing before the first settings.
std::optional<int> workstationRegion();

} // namespace stadex
