/*
 * Holds the nine reference books as one table of data, and the queries and row searches the
 * reference-book window runs on them. makeBooks fills each book's statement, columns and search
 * settings. referenceBook hands the books out by number 1 … 9 from a function-local static, so the
 * table is built on the first call. queryBook and queryFarmsOfDistrict produce a book's rows.
 * searchEntries, locateName and locateCode work on rows held as BookRows by column index, which
 * ReferenceBook::column finds from a field name. workstationRegion reads this workstation's region
 * code from k1obl.
 */
#include "refbooks/books.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/errors.h"

#include <QSet>
#include <array>

namespace stadex {

namespace {

// Each book sits at index number − 1, which referenceBook relies on. The strings in searchField
// and locateField must match a columns entry character for character, because
// ReferenceBook::column compares them exactly.
std::array<ReferenceBook, 9> makeBooks()
{
    std::array<ReferenceBook, 9> books;

    ReferenceBook &regions = books[0];
    regions.number = 1;
    regions.menuItem = QStringLiteral("Регионы");
    regions.caption = QStringLiteral(
        "Работа со справочниками. Кодификатор РЕГИОНОВ (РЕСПУБЛИКА, КРАЙ, ОБЛАСТЬ)");
    regions.sql = QStringLiteral(
        "SELECT spobl.kod, spobl.kodb, spobl.im, kokr.im FROM spobl INNER JOIN kokr "
        "ON spobl.okrug = kokr.kod ORDER BY spobl.im");
    // The two im columns carry their table (spobl.im, kokr.im) because both joined tables have im;
    // searchField repeats the qualified form so that column() finds it.
    regions.columns = {{QStringLiteral("kod"), 7, QStringLiteral("Код региона")},
                       {QStringLiteral("kodb"), 24, QStringLiteral("Буквенный код марки ГКПЖ")},
                       {QStringLiteral("spobl.im"), 64,
                        QStringLiteral("Регион (Республика, Край, Область)")},
                       {QStringLiteral("kokr.im"), 40, QStringLiteral("Федеральный округ")}};
    regions.searchPrompt = QStringLiteral("Укажите нужный Вам РЕГИОН");
    regions.searchField = QStringLiteral("spobl.im");

    ReferenceBook &districts = books[1];
    districts.number = 2;
    districts.menuItem = QStringLiteral("Районы");
    districts.caption = QStringLiteral("Работа со справочниками. Кодификатор РАЙОНОВ");
    // The one ? takes the region code, which queryBook binds because byRegion is set. The LEFT
    // JOIN keeps the region's row, with null district fields, when the region has no districts.
    districts.sql = QStringLiteral(
        "SELECT spobl.kod, spobl.im, kodra.kodraj, kodra.im FROM spobl LEFT JOIN kodra "
        "ON spobl.kod = kodra.kodr WHERE kod=? ORDER BY kodr,kodraj");
    districts.byRegion = true;
    districts.editable = true;
    districts.columns = {{QStringLiteral("kod"), 7, QStringLiteral("Код региона")},
                         {QStringLiteral("spobl.im"), 38,
                          QStringLiteral("Регион (Республика, Край, Область)")},
                         {QStringLiteral("kodraj"), 7, QStringLiteral("Код района")},
                         {QStringLiteral("kodra.im"), 38, QStringLiteral("Наименование района")}};
    districts.searchPrompt = QStringLiteral("Укажите нужный Вам РАЙОН");
    districts.searchField = QStringLiteral("kodra.im");

    ReferenceBook &farms = books[2];
    farms.number = 3;
    farms.menuItem = QStringLiteral("Хозяйства");
    farms.caption = QStringLiteral("Работа со справочниками. Кодификатор ОРГАНИЗАЦИЙ");
    // Both joins are LEFT JOINs. A district without farms still gives a row whose farm columns are
    // null, and a region without districts gives one row whose district and farm columns are null.
    farms.sql = QStringLiteral(
        "SELECT spobl.kod, spobl.im, kodra.kodraj, kodra.im, kodxoz.kodx, kodxoz.im FROM "
        "(spobl LEFT JOIN kodra ON spobl.kod = kodra.kodr) LEFT JOIN kodxoz ON "
        "(kodra.kodr = kodxoz.kodr) AND (kodra.kodraj = kodxoz.kodraj) WHERE spobl.kod=? "
        "ORDER BY spobl.kod, kodra.kodraj,kodxoz.kodx");
    farms.byRegion = true;
    farms.editable = true;
    farms.columns = {{QStringLiteral("kod"), 7, QStringLiteral("Код региона")},
                     {QStringLiteral("spobl.im"), 25,
                      QStringLiteral("Регион (Республика, Край, Область)")},
                     {QStringLiteral("kodraj"), 7, QStringLiteral("Код района")},
                     {QStringLiteral("kodra.im"), 25, QStringLiteral("Наименование района")},
                     {QStringLiteral("kodx"), 7, QStringLiteral("Код организации")},
                     {QStringLiteral("kodxoz.im"), 25, QStringLiteral("Наименование организации")}};
    // The search works on district names although the book lists farms. ChangedFromPrevious lists
    // each run of one district's rows once, since the rows come ordered by district code, and
    // FarmFilter then narrows the list to that district.
    farms.searchPrompt = QStringLiteral("Укажите нужный Вам РАЙОН");
    farms.searchField = QStringLiteral("kodra.im");
    farms.searchList = SearchListKind::ChangedFromPrevious;
    farms.search = SearchAction::FarmFilter;

    ReferenceBook &categories = books[3];
    categories.number = 4;
    categories.menuItem = QStringLiteral("Категории хозяйств");
    categories.caption = QStringLiteral("Работа со справочниками. Кодификатор Категорий хозяйств.");
    // Books 4 to 9 bind no value; each statement lists its whole table.
    categories.sql = QStringLiteral("select kkx, imy from kodkx order by kkx");
    categories.columns = {{QStringLiteral("kkx"), 7, QStringLiteral("Код категории")},
                          {QStringLiteral("imy"), 64, QStringLiteral("Категория хозяйства")}};
    categories.searchPrompt = QStringLiteral("Укажите нужную Вам КАТЕГОРИЮ");
    categories.searchField = QStringLiteral("imy");

    ReferenceBook &breeds = books[4];
    breeds.number = 5;
    breeds.menuItem = QStringLiteral("Породы КРС");
    breeds.caption = QStringLiteral("Работа со справочниками. Кодификатор Породы КРС.");
    breeds.sql = QStringLiteral("select kod,im from sppor order by kod");
    breeds.columns = {{QStringLiteral("kod"), 7, QStringLiteral("Код породы")},
                      {QStringLiteral("im"), 64, QStringLiteral("Порода КРС")}};
    breeds.searchPrompt = QStringLiteral("Укажите нужную Вам ПОРОДУ");
    breeds.searchField = QStringLiteral("im");

    ReferenceBook &lines = books[5];
    lines.number = 6;
    lines.menuItem = QStringLiteral("Линии КРС");
    lines.caption = QStringLiteral("Работа со справочниками. Кодификатор Линий КРС.");
    lines.sql = QStringLiteral("select gr, kod, im, gkp from sklin order by gr,kod");
    lines.columns = {{QStringLiteral("gr"), 10, QStringLiteral("Гр.родст.пород")},
                     {QStringLiteral("kod"), 4, QStringLiteral("Код")},
                     {QStringLiteral("im"), 34, QStringLiteral("Кличка и ном.родоначальника линии")},
                     {QStringLiteral("gkp"), 10, QStringLiteral("Марка и ном.ГКПЖ род.линии")}};
    lines.searchPrompt = QStringLiteral("Укажите нужную Вам КЛИЧКУ");
    lines.searchField = QStringLiteral("im");

    ReferenceBook &improving = books[6];
    improving.number = 7;
    improving.menuItem = QStringLiteral("Улучшающие породы");
    improving.caption = QStringLiteral("Работа со справочниками. Кодификатор Улучшающих пород.");
    // sppor is joined twice, the second time as sppor_1, to name the breed of KODR and the breed
    // of KODU. The inner joins drop any kodup row whose code is absent from sppor.
    improving.sql = QStringLiteral(
        "SELECT kodup.KODR, sppor.IM, kodup.KODU, sppor_1.IM FROM (kodup INNER JOIN sppor "
        "ON kodup.KODR = sppor.KOD) INNER JOIN sppor AS sppor_1 ON kodup.KODU = sppor_1.KOD "
        "order by kodr,kodu");
    improving.columns = {{QStringLiteral("kodr"), 10, QStringLiteral("Код улучшающей породы")},
                         {QStringLiteral("sppor.IM"), 24, QStringLiteral("Улучшающая порода")},
                         {QStringLiteral("kodu"), 10, QStringLiteral("Код улучшаемой породы")},
                         {QStringLiteral("sppor_1.IM"), 24, QStringLiteral("Улучшаемая порода")}};
    improving.searchPrompt = QStringLiteral("Укажите нужную Вам УЛУЧШАЮЩУЮ ПОРОДУ");
    improving.searchField = QStringLiteral("sppor.IM");
    // EachOnce is used because one KODR breed appears on as many rows as it has KODU partners.
    // LocateBreed then compares codes in kodr, so locateField is set here rather than left to the
    // loop below.
    improving.searchList = SearchListKind::EachOnce;
    improving.search = SearchAction::LocateBreed;
    improving.locateField = QStringLiteral("kodr");

    ReferenceBook &countries = books[7];
    countries.number = 8;
    countries.menuItem = QStringLiteral("Страны (место рождения быка)");
    countries.caption = QStringLiteral("Работа со справочниками. Кодификатор СТРАН");
    countries.sql = QStringLiteral("select kodr, im from kodst order by kodr");
    countries.columns = {{QStringLiteral("kodr"), 7, QStringLiteral("Код")},
                         {QStringLiteral("im"), 64, QStringLiteral("Страна")}};
    countries.searchPrompt = QStringLiteral("Укажите нужную Вам СТРАНУ");
    countries.searchField = QStringLiteral("im");

    ReferenceBook &bulls = books[8];
    bulls.number = 9;
    bulls.menuItem = QStringLiteral("Категории быков");
    bulls.caption = QStringLiteral("Работа со справочниками. Кодификатор КАТЕГОРИЙ БЫКОВ");
    bulls.sql = QStringLiteral("select kodr,im from kodkb order by kodr");
    bulls.columns = {{QStringLiteral("kodr"), 7, QStringLiteral("Код")},
                     {QStringLiteral("im"), 64, QStringLiteral("Категория быка")}};
    bulls.searchPrompt = QStringLiteral("Укажите нужную Вам КАТЕГОРИЮ");
    bulls.searchField = QStringLiteral("im");

    // Every book but 7 leaves locateField empty, so its Locate compares the search column itself.
    for (ReferenceBook &book : books)
        if (book.locateField.isEmpty())
            book.locateField = book.searchField;
    return books;
}

} // namespace

// Linear search with exact string comparison; the first match wins. For book 2, column("kodra.im")
// gives 3, while column("im") gives -1.
int ReferenceBook::column(const QString &field) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field == field)
            return i;
    return -1;
}

const ReferenceBook &referenceBook(int number)
{
    // A function-local static is built once, on the first call, with thread-safe initialisation,
    // and lives for the whole program, so the returned references stay valid.
    static const std::array<ReferenceBook, 9> books = makeBooks();
    if (number < kFirstBook || number > kLastBook)
        throw Error(QStringLiteral("Нет справочника с номером %1").arg(number));
    // The index is number − 1; for example, book 9 is books[8].
    return books[static_cast<size_t>(number - 1)];
}

QSqlQuery queryBook(const ReferenceBook &book, int region)
{
    // Only books 2 and 3 set byRegion, and their statements hold one ?; for every other book the
    // region argument is ignored.
    if (book.byRegion)
        return dataMdl().run(book.sql, {region});
    return dataMdl().run(book.sql);
}

QSqlQuery queryFarmsOfDistrict(int region, const QString &districtName)
{
    // The district codes are found by name here, letter case aside; the
    // statement then binds only numbers.
    QVariantList values{region};
    QStringList marks;
    QSqlQuery districts =
        dataMdl().run(QStringLiteral("select kodraj, im from kodra where kodr=? order by kodraj"),
                      {region});
    // Both names are trimmed before the comparison, so padding stored in kodra.im does not hide a
    // match. Several districts may match: codes 3 and 7 give values {region, 3, 7} and IN (?,?).
    while (districts.next()) {
        if (sameName(districts.value(1).toString().trimmed(), districtName.trimmed())) {
            values.append(districts.value(0).toInt());
            marks.append(QStringLiteral("?"));
        }
    }
    // These are inner joins, unlike book 3's statement: a district without farms gives no row, so
    // every row returned has a farm.
    return dataMdl().run(
        QStringLiteral("SELECT spobl.kod, spobl.im, kodra.kodraj, kodra.im, kodxoz.kodx, kodxoz.im "
                       "FROM (spobl INNER JOIN kodra ON spobl.kod = kodra.kodr) INNER JOIN kodxoz "
                       "ON (kodra.kodr = kodxoz.kodr) AND (kodra.kodraj = kodxoz.kodraj) "
                       "WHERE spobl.kod=? AND kodra.kodraj IN (%1) "
                       "ORDER BY kodra.kodraj, kodxoz.kodx")
            .arg(marks.join(QLatin1Char(','))),
        values);
}

QStringList searchEntries(const ReferenceBook &book, const BookRows &rows)
{
    // When the book has no such field, column is -1, and QList::value then yields an empty
    // QVariant, so every name reads as empty.
    const int column = book.column(book.searchField);
    QStringList entries;
    QSet<QString> seen;
    // previous starts empty, so under ChangedFromPrevious a leading empty name is never listed.
    QString previous;
    for (const QVariantList &row : rows) {
        const QString name = row.value(column).toString();
        switch (book.searchList) {
        case SearchListKind::EveryRow:
            entries.append(name);
            break;
        case SearchListKind::ChangedFromPrevious:
            // Only neighbouring repeats fold: names A, A, B, A give A, B, A before the sort.
            if (name != previous)
                entries.append(name);
            previous = name;
            break;
        case SearchListKind::EachOnce:
            // Equality here is exact, letter case included, unlike the sameName comparison used by
            // locateName.
            if (!seen.contains(name)) {
                seen.insert(name);
                entries.append(name);
            }
            break;
        }
    }
    return sortedRussian(entries);
}

// Returns the first match only. The stored value is compared untrimmed, unlike in
// queryFarmsOfDistrict.
std::optional<int> locateName(const BookRows &rows, int column, const QString &name)
{
    for (int i = 0; i < rows.size(); ++i)
        if (sameName(rows[i].value(column).toString(), name))
            return i;
    return std::nullopt;
}

std::optional<int> locateCode(const BookRows &rows, int column, int code)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QVariant value = rows[i].value(column);
        // Null values are skipped. The LEFT JOIN rows of books 2 and 3 carry nulls, which toInt
        // would read as 0 and so match code 0.
        if (!value.isNull() && value.toInt() == code)
            return i;
    }
    return std::nullopt;
}

std::optional<int> workstationRegion()
{
    const QVariant region = dataMdl().scalar(QStringLiteral("SELECT cobl FROM k1obl"));
    // A null result counts as no region set yet; a value that does not read as a number is treated
    // the same way.
    if (region.isNull())
        return std::nullopt;
    bool ok = false;
    const int code = region.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

} // namespace stadex
