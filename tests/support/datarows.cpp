/*
 * Helpers that put rows into the data tables through dataMdl, build record keys for the demo
 * region and year, and set the application state's current names. They also check one stored key
 * across every report table: the cross-table links, then for each table the leave checks, the
 * table's own checks and its page's link lines. Key columns always come from a RecordKey and are
 * bound as integers, in the fixed order kobl, krn, kh, kkh, kpor, ktip, god.
 */
#include "datarows.h"

#include "platform/datamodule.h"
#include "app/demodata.h"
#include "tables/registry.h"
#include <QtTest>
#include "tables/values.h"
#include "tables/storedrow.h"
#include "tables/saveengine.h"
#include "tables/links.h"
#include "tables/linkcheckall.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace stadex {

// Binds every column the database reports for dataTable, so the insert never leaves a column out.
// Key columns, matched by lower-cased name, take the key's text as an integer. The rest take the
// value whose name matches regardless of case, or 0. A null QVariant in values is bound as it is,
// so a column can be stored NULL. Names in values that the table lacks are ignored.
void storeRow(const QString &dataTable, const RecordKey &key, const QMap<QString, QVariant> &values)
{
    QSqlRecord columns = dataMdl().database().record(dataTable);
    QStringList names, marks;
    QVariantList bound;
    const QMap<QString, QString> keyValues{{"kobl", key.kobl}, {"krn", key.krn}, {"kh", key.kh},
                                           {"kkh", key.kkh},   {"kpor", key.kpor}, {"ktip", key.ktip},
                                           {"god", key.god}};
    for (int i = 0; i < columns.count(); ++i) {
        const QString name = columns.fieldName(i);
        names.append(name);
        marks.append(QStringLiteral("?"));
        if (keyValues.contains(name.toLower()))
            bound.append(keyValues.value(name.toLower()).toLongLong());
        else {
            QVariant value = 0;
            // The whole map is scanned, so if two names differ only in case, the later one in map
            // order wins.
            for (auto it = values.begin(); it != values.end(); ++it)
                if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                    value = it.value();
            bound.append(value);
        }
    }
    dataMdl().run(QStringLiteral("insert into ") + dataTable + " (" + names.join(',') + ") values ("
                      + marks.join(',') + ")",
                  bound);
}

// This order matches the column lists of the inserts and the where clause below.
QVariantList keyBindings(const RecordKey &k)
{
    return {k.kobl.toInt(), k.krn.toInt(), k.kh.toInt(), k.kkh.toInt(),
            k.kpor.toInt(), k.ktip.toInt(), k.god.toInt()};
}

void storeKey(const QString &dataTable, const RecordKey &key)
{
    dataMdl().run(QStringLiteral("insert into ") + dataTable
                      + QStringLiteral(" (kobl,krn,kh,kkh,kpor,ktip,god) values (?,?,?,?,?,?,?)"),
                  keyBindings(key));
}

// Expects exactly six values, for T141 to T146, ahead of the seven key values, filling the
// thirteen placeholders.
void storeLine(const RecordKey &key, const QVariantList &six)
{
    dataMdl().run(QStringLiteral("insert into tabl14 (T141,T142,T143,T144,T145,T146,"
                                 "kobl,krn,kh,kkh,kpor,ktip,god) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  six + keyBindings(key));
}

int rowsOf(const QString &dataTable, const RecordKey &key)
{
    return dataMdl()
        .scalar(QStringLiteral("select count(*) from ") + dataTable
                    + QStringLiteral(" where kobl=? and krn=? and kh=? and kkh=? and kpor=? "
                                     "and ktip=? and god=?"),
                keyBindings(key))
        .toInt();
}

// Only the region and year parts of the key are set; the other key parts keep whatever they held.
void chooseDemoNames(const QString &district, const QString &farm, const QString &category,
                     const QString &breed, const QString &breedType)
{
    AppState &state = appState();
    state.key.kobl = QString::number(demo::kRegion);
    state.key.god = QString::number(demo::kYear);
    state.curOblName = QStringLiteral("Воронежская область");
    state.curRajName = district;
    state.curXozName = farm;
    state.curKatXozName = category;
    state.curPorName = breed;
    state.curTypName = breedType;
}

// For example, demoKey(1, 2, 11, 1, 1) gives district "1", farm "2", category "11", breed "1" and
// type "1", with the demo region and year.
RecordKey demoKey(int district, int farm, int category, int breed, int type)
{
    return RecordKey{QString::number(demo::kRegion), QString::number(district), QString::number(farm),
                     QString::number(category),      QString::number(breed),    QString::number(type),
                     QString::number(demo::kYear)};
}

// Every tabl1 key, ordered by district, farm, category, breed and type, with each part read back
// as text.
QList<RecordKey> storedKeys()
{
    QList<RecordKey> keys;
    QSqlQuery query = dataMdl().run(
        "select kobl, krn, kh, kkh, kpor, ktip, god from tabl1 order by krn, kh, kkh, kpor, ktip");
    while (query.next())
        keys.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                     query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
                     query.value(6).toString()});
    return keys;
}

// Decimal cells use a fixed count of decimals and a comma, so 3.5 with two decimals becomes
// "3,50". For tables with a breed pick, the improving breed's code is taken from column 32 in
// table 12 and from column 82 in the others, and looked up in sppor for its im text; the improved
// breed comes from column 31 or 81.
CellTexts pageTexts(const ReportTable &table, const QVariantMap &row)
{
    CellTexts texts;
    for (const CellSpec &cell : table.cells) {
        const QVariant value = row.value(cell.column);
        if (cell.kind == ValueKind::Decimal)
            texts.insert(cell.name, QString::number(value.toDouble(), 'f', cell.decimals).replace(u'.', u','));
        else
            texts.insert(cell.name, value.toString());
    }
    if (!table.breedPick.list.isEmpty()) {
        const QVariant improving = row.value(table.column(table.label == "12" ? 32 : 82));
        texts.insert(table.breedPick.list, dataMdl().scalar("select im from sppor where kod=?", {improving}).toString());
        texts.insert(table.breedPick.improved, row.value(table.column(table.label == "12" ? 31 : 81)).toString());
    }
    return texts;
}

void checkLeaving(const ReportTable &table, const CellTexts &texts)
{
    if (!table.leave)
        return;
    for (const CellSpec &cell : table.cells) {
        // Each proposed change must parse to the same FixedPoint as the text it replaces, so
        // leaving a cell may alter its spelling but never its number.
        const LeaveFinding finding = table.leave(table, cell.number, texts);
        QVERIFY2(finding.passed(), qPrintable(table.dataTable + " " + cell.name + ": " + finding.message));
        for (auto it = finding.changes.begin(); it != finding.changes.end(); ++it)
            QVERIFY2(FixedPoint::parse(it.value()) == FixedPoint::parse(texts.value(it.key())),
                     qPrintable(table.dataTable + " " + it.key() + ": " + texts.value(it.key()) + " -> " + it.value()));
    }
}

void checkStoredKey(const RecordKey &key)
{
    // Cross-table links are checked first, over the whole key, before any single table.
    const AllLinksResult links = LinkCheckAllTables(key);
    QVERIFY2(links.passed, qPrintable(links.lines.join('\n')));
    for (const ReportTable &table : reportTables()) {
        const auto row = readStoredRow(table, key);
        QVERIFY2(row, qPrintable(table.dataTable));
        CellTexts texts = pageTexts(table, *row);
        checkLeaving(table, texts);
        // A QVERIFY2 failing inside checkLeaving returns only from that helper, so this check
        // stops the loop after the first failure.
        if (QTest::currentTestFailed())
            return;
        const Finding finding = checkTable(table.ordinal, texts);
        QVERIFY2(finding.passed(), qPrintable(table.dataTable + ": " + finding.message));
        // The table's own links, as its page checks them after a save.
        for (const QString &line : linkCheckTable(key, table.ordinal, texts))
            QCOMPARE(line, kLinksPassed);
    }
}

} // namespace stadex
