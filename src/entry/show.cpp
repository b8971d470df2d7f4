/*
 * Turns what the database holds for the current key into what the entry pages show: cell texts of
 * a table's stored row, the key's name line, the breed-book names and table 14's line names, rows
 * and totals. showTable is the shared path. It clears the table's record-exists flag, loads the
 * row through loadStoredRow (readStoredRow, then storedValueText per cell), records whether a row
 * was found, and hands the row to the entry window when one exists. table14LineNames also sets
 * appState().curBreedGroup as a side effect.
 */
#include "entry/show.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/state.h"
#include "entry/formtable.h"
#include "tables/storedrow.h"
#include "tables/values.h"

#include <QSqlQuery>
#include <cmath>

namespace stadex {

namespace {

// Stored decimals carry four places.
FixedPoint storedDecimal(const QVariant &value)
{
    // The value is scaled by FixedPoint::kScale and rounded to the nearest whole, not truncated,
    // so a double stored as 3.6999999… still gives the scaled value of 3.7.
    return FixedPoint::fromScaled(std::llround(value.toDouble() * FixedPoint::kScale));
}

QString integerText(const QVariant &value)
{
    // A value that converts straight to a whole number prints as such; failing that, a double with
    // no fraction such as 12.0 prints as "12", and anything else falls back to its own text.
    bool whole = false;
    const qlonglong number = value.toLongLong(&whole);
    if (whole)
        return QString::number(number);
    const double real = value.toDouble(&whole);
    if (whole && real == std::floor(real))
        return QString::number(static_cast<qlonglong>(real));
    return value.toString();
}

} // namespace

QString storedValueText(const CellSpec &cell, const QVariant &value)
{
    // A NULL column shows an empty cell, unlike a missing row, whose cells all show "0".
    if (value.isNull())
        return QString();
    // Kinds other than Decimal and Text, integers included, go through integerText.
    switch (cell.kind) {
    case ValueKind::Decimal:
        if (cell.editor == CellEditor::Masked)
            return storedDecimal(value).toText(cell.decimals);
        return storedDecimal(value).toGeneralText();
    case ValueKind::Text:
        return value.toString();
    default:
        return integerText(value);
    }
}

StoredRow loadStoredRow(int ordinal)
{
    const ReportTable &table = reportTable(ordinal);
    StoredRow row;
    // A table with a row list returns at once with found false and no texts at all, not even the
    // "0" texts.
    if (table.rowList)
        return row;
    const std::optional<QVariantMap> stored = readStoredRow(table, appState().key);
    row.found = stored.has_value();
    if (row.found)
        row.values = *stored;
    // A column absent from the stored map reads as an invalid QVariant, which storedValueText
    // treats as NULL and shows empty.
    for (const CellSpec &cell : table.cells)
        row.texts.insert(cell.name, row.found ? storedValueText(cell, stored->value(cell.column))
                                              : QStringLiteral("0"));
    return row;
}

QString keyNamesLine()
{
    const AppState &state = appState();
    return QStringList{state.curOblName, state.curRajName, state.curXozName,
                       state.curKatXozName, state.curPorName, state.curTypName}
        .join(QStringLiteral("  "));
}

QStringList breedBookNames()
{
    // Ordered by rowid and without distinct, so duplicates stay and list positions follow the
    // stored rows.
    QSqlQuery query = dataMdl().run(QStringLiteral("select im from sppor order by rowid"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QString breedNameOfCode(const QVariant &code)
{
    // Ordered by rowid so that, where a code repeats, the earliest stored row comes first.
    return dataMdl()
        .scalar(QStringLiteral("select im from sppor where kod=? order by rowid"), {code})
        .toString();
}

QStringList table14LineNames()
{
    AppState &state = appState();
    // Cleared first, so a breed that is not found, or found with a NULL group, leaves it empty and
    // the query below offers every line name.
    state.curBreedGroup.clear();
    QSqlQuery breeds = dataMdl().run(QStringLiteral("select im, gr from sppor order by rowid"));
    while (breeds.next()) {
        // The first breed matching the current one by sameName decides; the loop stops there even
        // when its group is NULL.
        if (sameName(breeds.value(0).toString(), state.curPorName)) {
            if (!breeds.value(1).isNull())
                state.curBreedGroup = breeds.value(1).toString();
            break;
        }
    }
    // The group is kept as text in the state but bound as an integer to the gr filter.
    QSqlQuery lines = state.curBreedGroup.isEmpty()
        ? dataMdl().run(QStringLiteral("select distinct im from sklin"))
        : dataMdl().run(QStringLiteral("select distinct im from sklin where gr=?"),
                        {state.curBreedGroup.toLongLong()});
    QStringList names;
    while (lines.next())
        names << lines.value(0).toString();
    return sortedRussian(names);
}

QSqlQuery table14Rows()
{
    // keyCondition gives the WHERE part and keyValues its bound values; rowid order returns rows
    // in the order they were stored.
    return dataMdl().run(QStringLiteral("select T141, T142, T143, T144, T145, T146 from tabl14")
                             + keyCondition() + QStringLiteral(" order by rowid"),
                         keyValues(appState().key));
}

QStringList table14Totals()
{
    QSqlQuery query = dataMdl().run(
        QStringLiteral("select sum(T143), sum(T144), sum(T145), sum(T146) from tabl14") + keyCondition(),
        keyValues(appState().key));
    // Four empty texts by default, so a key with no rows, where each SUM is NULL, shows blank
    // totals rather than zeros.
    QStringList totals{QString(), QString(), QString(), QString()};
    if (query.next())
        for (int i = 0; i < 4; ++i)
            if (!query.value(i).isNull())
                totals[i] = QString::number(query.value(i).toLongLong());
    return totals;
}

void ShowTable14List()
{
    // Does nothing when the entry window has not been made.
    if (TFormTable *form = TFormTable::instance())
        form->showTable14List();
}

void showTable(int ordinal)
{
    const ReportTable &table = reportTable(ordinal);
    // Cleared before the read and set from its result after, so a read that throws leaves the flag
    // false, and a row-list table always ends with it false.
    appState().recordExists[ordinal - 1] = false;
    StoredRow row = loadStoredRow(ordinal);
    appState().recordExists[ordinal - 1] = row.found;
    if (TFormTable *form = TFormTable::instance())
        form->showStoredRow(table, row);
}

// Each routine passes its page's position in table order: the "a" pages take their own numbers, so
// ShowTable4a is 5 and ShowTable15a is 18.
void ShowTable1() { showTable(1); }
void ShowTable2() { showTable(2); }
void ShowTable3() { showTable(3); }
void ShowTable4() { showTable(4); }
void ShowTable4a() { showTable(5); }
void ShowTable5() { showTable(6); }
void ShowTable5a() { showTable(7); }
void ShowTable6() { showTable(8); }
void ShowTable7() { showTable(9); }
void ShowTable8() { showTable(10); }
void ShowTable9() { showTable(11); }
void ShowTable10() { showTable(12); }
void ShowTable11() { showTable(13); }
void ShowTable12() { showTable(14); }
void ShowTable13() { showTable(15); }
void ShowTable14() { showTable(16); }
void ShowTable15() { showTable(17); }
void ShowTable15a() { showTable(18); }

} // namespace stadex
