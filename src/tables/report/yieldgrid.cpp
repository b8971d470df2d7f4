/*
 * Builds the definition of one of four yield-class report tables from its ordinal. A switch picks
 * the page identity (ordinal, label, caption, sheet name, title and after-save order), makeTable
 * turns it into a table, and the same 240-cell integer grid is added to each, so the four differ
 * only in their page identity.
 */
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

// Yield-class tables 4, 4a, 5 and 5a: 20 rows (19 yield classes and the
// total) of 12 columns; cell n sits at row (n-1)/12, column (n-1)%12.
ReportTable defineYieldTable(int ordinal)
{
    // Function-local statics: each title is built once, on the first call, and reused by later
    // calls.
    static const QString cowsFat = QStringLiteral(
        "ХАРАКТЕРИСТИКА КОРОВ ПО УДОЮ И СОДЕРЖАНИЮ ЖИРА В МОЛОКЕ ЗА ПОСЛЕДНЮЮ ЗАКОНЧЕННУЮ "
        "ЛАКТАЦИЮ ПО ВСЕМУ ПОГОЛОВЬЮ В   ");
    static const QString cowsProtein = QStringLiteral(
        "ХАРАКТЕРИСТИКА КОРОВ ПО УДОЮ И СОДЕРЖАНИЮ БЕЛКА В МОЛОКЕ ЗА ПОСЛЕДНЮЮ ЗАКОНЧЕННУЮ "
        "ЛАКТАЦИЮ ПО ВСЕМУ ПОГОЛОВЬЮ В   ");
    static const QString firstFat = QStringLiteral(
        "ХАРАКТЕРИСТИКА КОРОВ-ПЕРВОТЕЛОК С ЗАКОНЧЕННОЙ ЛАКТАЦИЕЙ ПО УДОЮ И СОДЕРЖАНИЮ ЖИРА В "
        "МОЛОКЕ  В   ");
    static const QString firstProtein = QStringLiteral(
        "ХАРАКТЕРИСТИКА КОРОВ-ПЕРВОТЕЛОК С ЗАКОНЧЕННОЙ ЛАКТАЦИЕЙ ПО УДОЮ И СОДЕРЖАНИЮ БЕЛКА В "
        "МОЛОКЕ  В   ");

    PageIdentity page;
    switch (ordinal) {
    case 4:
        page = {4, QStringLiteral("4"), QStringLiteral("Таблица 4"), QStringLiteral("TabSheet4"),
                cowsFat, true, false, AfterSave::LinksThenReload};
        break;
    case 5: // caption with a Cyrillic а
        page = {5, QStringLiteral("4a"), QStringLiteral("Таблица 4а"), QStringLiteral("TabSheet5"),
                cowsProtein, true, false, AfterSave::CloseThenLinks};
        break;
    case 6:
        page = {6, QStringLiteral("5"), QStringLiteral("Таблица 5"), QStringLiteral("TabSheet7"),
                firstFat, true, false, AfterSave::LinksThenReload};
        break;
    // Any ordinal other than 4, 5 or 6 lands here and yields table 5a.
    default: // 7; caption with a Latin a
        page = {7, QStringLiteral("5a"), QStringLiteral("Таблица 5a"), QStringLiteral("TabSheet6"),
                firstProtein, true, false, AfterSave::CloseThenLinks};
        break;
    }
    ReportTable t = makeTable(page);
    // Cells are numbered row by row: cell 13 is row 1, column 0, and cell 240 is row 19, column
    // 11.
    for (int n = 1; n <= 240; ++n)
        addInteger(t, n, 6, (n - 1) / 12, (n - 1) % 12);
    return t;
}

} // namespace stadex::tabledefs
