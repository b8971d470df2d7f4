/*
 * Builds the printable list of a reference book and writes it to a workbook file. layoutOf gives
 * each of the nine books a title, its head ranges and a mapping from field names to sheet columns.
 * referenceList walks the given rows, finds each field's position through the book's definition
 * and makes one cell per non-null value, splitting long category names of book 4 over several
 * rows. writeReferenceList saves the list through saveReferenceList at the book's path and then
 * asks the launcher to open the file.
 */
#include "refbooks/reflist.h"

#include "platform/state.h"
#include "platform/errors.h"
#include "platform/guard.h"
#include "platform/services.h"

#include <QDir>

namespace stadex {

namespace {

// One field of a book's row and the sheet column its value is written into.
struct DataColumn {
    QString field;
    int column;
};

// firstDataRow is 5 for every book but 6, whose heads span rows 4 and 5 and whose data therefore
// starts in row 6.
struct Layout {
    QString title;
    int titleColumn;
    QList<ListHead> heads;
    QList<DataColumn> data;
    int firstDataRow = 5;
    QString splitField; // a long name in this field continues on further rows

    Layout(const QString &title, int titleColumn, const QList<ListHead> &heads,
           const QList<DataColumn> &data, int firstDataRow = 5, const QString &splitField = {})
        : title(title), titleColumn(titleColumn), heads(heads), data(data),
          firstDataRow(firstDataRow), splitField(splitField)
    {
    }
};

// Columns by letter: A = 1 … L = 12.
enum Column { A = 1, B, C, D, E, F, G, H, I, J, K, L };

// A head in row 4 from the left to the right column; bottom stays 4 for a one-row head, and book 6
// passes 5 for heads two rows tall.
ListHead head(int left, int right, const char *text, int bottom = 4)
{
    return ListHead{4, left, bottom, right, QString::fromUtf8(text)};
}

// A book number outside 1 to 9 throws Error, so nothing is built or written for it.
Layout layoutOf(int book)
{
    switch (book) {
    case 1:
        return {QStringLiteral("СПИСОК КОДИФИКАТОРОВ РЕГИОНОВ"), C,
                {head(A, B, "Код региона"), head(C, D, "Букв.код марки ГКПЖ"),
                 head(E, H, "Регион (Республика, Край, Область)"),
                 head(I, L, "Федеральный округ")},
                {{"kod", A}, {"kodb", C}, {"spobl.im", E}, {"kokr.im", I}}};
    case 2:
        return {QStringLiteral("СПИСОК КОДИФИКАТОРОВ РАЙОНОВ"), D,
                {head(A, B, "Код региона"), head(C, E, "Регион(Республика,Край,Обл.)"),
                 head(F, F, "Код рай."), head(G, I, "Наименование района")},
                {{"kod", A}, {"spobl.im", C}, {"kodraj", F}, {"kodra.im", G}}};
    case 3:
        return {QStringLiteral("СПИСОК КОДИФИКАТОРОВ ОРГАНИЗАЦИЙ"), D,
                {head(A, C, "Регион(Республика,Край,Обл.)"), head(D, F, "Наименование района"),
                 head(G, G, "Код орг-ии"), head(H, J, "Наименование организации")},
                {{"spobl.im", A}, {"kodra.im", D}, {"kodx", G}, {"kodxoz.im", H}}};
    // Only book 4 names a split field, "imy", so only its category names can run onto the
    // following rows.
    case 4:
        return {QStringLiteral("СПИСОК КОДИФИКАТОРОВ ВИДОВ ДЕЯТЕЛЬНОСТИ"), B,
                {head(A, A, "Код"), head(B, F, "Категория ВИДА ДЕЯТЕЛЬНОСТИ")},
                {{"kkx", A}, {"imy", B}}, 5, QStringLiteral("imy")};
    case 5:
        return {QStringLiteral("СПИСОК КОДИФИКАТОРОВ ПОРОД КРС"), A,
                {head(A, B, "Код"), head(C, E, "Порода КРС")},
                {{"kod", A}, {"im", C}}};
    // The code head of book 6 is built directly: padded with 22 blanks after its text and
    // justified vertically, but not wrapped like the other three.
    case 6: {
        ListHead group = head(A, A, "Гр.родст. пород", 5);
        group.wrap = true;
        ListHead code{4, B, 5, B, QStringLiteral("Код") + QString(22, QLatin1Char(' '))};
        code.justifyVertically = true;
        ListHead name = head(C, E, "Кличка и ном. родоначальника линии", 5);
        name.wrap = true;
        ListHead mark = head(F, G, "Марка и ном.ГКПЖ род. линии", 5);
        mark.wrap = true;
        return {QStringLiteral("СПИСОК КОДИФИКАТОРОВ ЛИНИЙ КРС"), B,
                {group, code, name, mark},
                {{"gr", A}, {"kod", B}, {"im", C}, {"gkp", F}}, 6};
    }
    // Book 7 shows two breed names taken from the same breed book under two field names, one
    // beside each code column.
    case 7: {
        ListHead improving = head(B, C, "Улучшающая порода");
        improving.justifyVertically = true;
        return {QStringLiteral("СПИСОК КОДИФИКАТОРОВ Улучшающих пород"), B,
                {head(A, A, "Код"), improving, head(D, D, "Код"),
                 head(E, F, "Улучшаемая порода")},
                {{"kodr", A}, {"sppor.IM", B}, {"kodu", D}, {"sppor_1.IM", E}}};
    }
    case 8:
        return {QStringLiteral("СПИСОК КОДИФИКАТОРОВ СТРАН"), B,
                {head(A, B, "Код"), head(C, E, "Страна")},
                {{"kodr", A}, {"im", C}}};
    case 9:
        return {QStringLiteral("СПИСОК КОДИФИКАТОРОВ БЫКОВ"), B,
                {head(A, B, "Код"), head(C, E, "Категория быка")},
                {{"kodr", A}, {"im", C}}};
    default:
        throw Error(QStringLiteral("Нет справочника с номером %1").arg(book));
    }
}

// Numbers are written as numbers, every other value as its text.
QVariant cellValue(const QVariant &value)
{
    // All integer types become a qlonglong and doubles stay double, so saveReferenceList's type
    // test writes them as numbers; for example an unsigned 42 is written as the number 42, while a
    // date or anything else becomes text.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    default:
        return value.toString();
    }
}

} // namespace

// Example: a 60-character name with its first blank at or past index 44 at index 47 gives a first
// piece of 48 characters, trailing blank included, then one piece of the remaining 12 characters.
// A name of exactly 45 characters stays whole.
QStringList splitCategoryName(const QString &name)
{
    constexpr int kFirstWidth = 45;
    constexpr int kPieceWidth = 50;
    if (name.size() <= kFirstWidth)
        return {name};
    // The search starts at index 44, the 45th character, so a blank there already ends the first
    // piece.
    const int blank = name.indexOf(QLatin1Char(' '), kFirstWidth - 1);
    if (blank < 0)
        return {name};
    QStringList pieces{name.left(blank + 1)};
    for (int from = blank + 1; from < name.size(); from += kPieceWidth)
        pieces.append(name.mid(from, kPieceWidth));
    return pieces;
}

ReferenceList referenceList(int book, const BookRows &rows)
{
    const Layout layout = layoutOf(book);
    const ReferenceBook &definition = referenceBook(book);
    ReferenceList list;
    list.title = layout.title;
    list.titleColumn = layout.titleColumn;
    list.heads = layout.heads;
    list.firstDataRow = layout.firstDataRow;

    // Sheet row of the current book row; it moves down by the rows the previous book row used.
    int row = layout.firstDataRow;
    for (const QVariantList &values : rows) {
        // Starts at 1 so each book row takes at least one sheet row, even when all its values are
        // null.
        int used = 1;
        for (const DataColumn &data : layout.data) {
            // A field the definition cannot place gives an index past the row, and QList::value
            // then returns a null QVariant, which is skipped like a null value.
            const QVariant value = values.value(definition.column(data.field));
            if (value.isNull())
                continue;
            if (data.field == layout.splitField) {
                const QStringList pieces = splitCategoryName(value.toString());
                for (int i = 0; i < pieces.size(); ++i)
                    list.cells.append({row + i, data.column, pieces[i]});
                // A category split into three pieces makes the next book row start three sheet
                // rows lower.
                used = std::max(used, int(pieces.size()));
            } else {
                list.cells.append({row, data.column, cellValue(value)});
            }
        }
        row += used;
    }
    return list;
}

QString referenceListPath(int book)
{
    // The file is named sprav plus the book number with .xlsx, inside the folder held in
    // appState().docDir.
    return QDir(appState().docDir).filePath(QStringLiteral("sprav%1.xlsx").arg(book));
}

QString writeReferenceList(int book, const BookRows &rows)
{
    const QString path = referenceListPath(book);
    {
        // The wait cursor lasts only while the list is built and saved; the block ends before the
        // spreadsheet is opened or a message is shown.
        WaitCursor wait;
        saveReferenceList(referenceList(book, rows), path);
    }
    // When the launcher cannot open the file, the message names the path, and the path is still
    // returned so the caller can report where it was written.
    if (!launcher().open(path))
        dialogs().message(QStringLiteral("Не могу открыть Excel!\n") + workbookNotOpenedNotice(path));
    return path;
}

} // namespace stadex
