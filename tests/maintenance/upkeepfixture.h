#pragma once

// Small helpers the upkeep tests share: reading a database file apart from
// the working connection, and writing exchange files as the central office
// would send them.

#include "platform/datamodule.h"
#include "maintenance/exchange.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariantList>
#include <functional>

namespace stadex::fixture {

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Runs work on a connection of its own to the file.
inline void withFile(const QString &path, const std::function<void(QSqlDatabase &)> &work)
{
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open())
            work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// All rows of a table of the file, as text, in a fixed order; "-" when the
// table cannot be read.
inline QStringList rowsOf(const QString &path, const QString &table)
{
    QStringList rows;
    bool readable = false;
    withFile(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        readable = query.exec(QStringLiteral("select * from \"%1\"").arg(table));
        const int columns = query.record().count();
        while (readable && query.next()) {
            QStringList values;
            for (int i = 0; i < columns; ++i)
                values.append(query.value(i).isNull() ? QStringLiteral("∅") : query.value(i).toString());
            rows.append(values.join(u'|'));
        }
    });
    if (!readable)
        return {QStringLiteral("-")};
    rows.sort();
    return rows;
}

// One text standing for the rows of the given tables.
inline QByteArray digest(const QString &path, const QStringList &tables)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &table : tables) {
        hash.addData(table.toUtf8());
        for (const QString &row : rowsOf(path, table))
            hash.addData(row.toUtf8() + '\n');
    }
    return hash.result().toHex();
}

inline QString integrity(const QString &path)
{
    QString result;
    withFile(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("pragma integrity_check")) && query.next())
            result = query.value(0).toString();
    });
    return result;
}

// An exchange file holding the ten reference books; `variant` makes the
// names differ between files, `region` is the region of its districts; with
// otherRegion it also holds districts and farms of region 46.
inline void makeExchangeFile(const QString &path, const QString &variant, int region = 36,
                             bool otherRegion = true)
{
    TDataMdl::createDatabase(path);
    withFile(path, [&](QSqlDatabase &db) {
        db.transaction();
        QSqlQuery query(db);
        auto put = [&](const char *sql, const QVariantList &values) {
            query.prepare(QString::fromUtf8(sql));
            for (const QVariant &value : values)
                query.addBindValue(value);
            query.exec();
        };
        put("insert into spobl values (?, ?, ?, ?)", {36, "ВРЖ", "Воронежская область " + variant, 1});
        put("insert into spobl values (?, ?, ?, ?)", {46, "КУР", "Курская область " + variant, 1});
        put("insert into kodra values (?, ?, ?)", {region, 1, "Аннинский " + variant});
        put("insert into kodra values (?, ?, ?)", {region, 3, "Верхнехавский " + variant});
        if (otherRegion)
            put("insert into kodra values (?, ?, ?)", {46, 1, "Беловский " + variant});
        put("insert into kodxoz values (?, ?, ?, ?)", {region, 1, 1, "Заря " + variant});
        if (otherRegion)
            put("insert into kodxoz values (?, ?, ?, ?)", {46, 1, 1, "Луч " + variant});
        put("insert into sppor values (?, ?, ?, ?)", {1, "Черно-пестрая " + variant, 1, 1});
        put("insert into sklin values (?, ?, ?, ?)", {1, 1, "Вис Айдиал " + variant, "ГКПЖ"});
        put("insert into kodup values (?, ?)", {2, 1});
        put("insert into kodst values (?, ?)", {1, "Россия " + variant});
        put("insert into kodkx values (?, ?)", {11, "СХО " + variant});
        put("insert into kodkb values (?, ?)", {1, "Элита " + variant});
        put("insert into kokr values (?, ?)", {1, "Центральный " + variant});
        db.commit();
    });
}

// The upkeep job tool, built beside the tests.
inline QString jobProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../tools/upkeep_job"));
}

// Starts the job and waits until it prints `signal` ("ready" once the
// database is open); false when it ended or stayed silent instead.
inline bool startJob(QProcess &job, const QStringList &arguments, const QByteArray &signal = "ready")
{
    job.start(jobProgram(), arguments);
    if (!job.waitForStarted(10000))
        return false;
    QByteArray seen;
    while (!seen.contains(signal + '\n') && job.waitForReadyRead(20000))
        seen += job.readAllStandardOutput();
    return seen.contains(signal + '\n');
}

} // namespace stadex::fixture
