#pragma once

// Small helpers of the check and save tests: the record key they work on,
// rows stored for it, and the pages' cell texts.

#include "platform/datamodule.h"
#include "platform/state.h"
#include "tables/saveengine.h"
#include "tables/registry.h"
#include "tables/rules.h"

#include <QStringList>
#include <QVariantMap>

namespace stadex::testkey {

inline RecordKey demoKey()
{
    return RecordKey{"36", "1", "1", "1", "1", "11", "2025"};
}

// Makes `key` the current key.
inline void choose(const RecordKey &key = demoKey())
{
    appState().key = key;
}

inline QVariantList codes(const RecordKey &key)
{
    QVariantList values;
    for (const QString *code : {&key.kobl, &key.krn, &key.kh, &key.kkh, &key.kpor, &key.ktip, &key.god})
        values.append(code->toLongLong());
    return values;
}

// Stores a row of `table` for `key` with the given columns; the others stay NULL.
inline void store(const QString &table, const QVariantMap &columns, const RecordKey &key = demoKey())
{
    QStringList names = columns.keys();
    QVariantList values = columns.values();
    names += keyColumns();
    values += codes(key);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks.append("?");
    dataMdl().run("INSERT INTO " + table + " (" + names.join(',') + ") VALUES(" + marks.join(',') + ")",
                  values);
}

// Cells of the table with the given label, all "0" but those given by
// number.
inline CellTexts page(const QString &label, int count, const QMap<int, QString> &cells = {})
{
    CellTexts texts;
    for (int n = 1; n <= count; ++n)
        texts.insert(cellName(label, n), cells.value(n, "0"));
    return texts;
}

inline int rowCount(const QString &table)
{
    return dataMdl().scalar("SELECT count(*) FROM " + table).toInt();
}

} // namespace stadex::testkey

namespace stadex {

// `cells` with `changes` written over them, by cell number.
inline QMap<int, QString> with(QMap<int, QString> cells, const QMap<int, QString> &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        cells[it.key()] = it.value();
    return cells;
}

} // namespace stadex
