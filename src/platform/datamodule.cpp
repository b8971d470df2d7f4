#include "platform/datamodule.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

namespace stadex {

namespace {
const char kConnection[] = "stadex";

// Opens a connection that refuses to create a file that is not there; with
// "ro" it never writes the file either.
QSqlDatabase openExisting(const QString &connection, const QString &path, const char *mode = "rw")
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())
                           .toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=") + QLatin1String(mode));
    return db;
}

// The report tables' statements, given by start-up; the reference books
// come from the schema file.
QStringList &dataTables()
{
    static QStringList statements;
    return statements;
}

using TableColumns = QMap<QString, QStringList>; // table -> column names, in lower case

// The expected tables and columns, worked out once per schema given.
TableColumns &expectedCache()
{
    static TableColumns tables;
    return tables;
}

QStringList schemaStatements()
{
    if (dataTables().isEmpty())
        throw Error(QStringLiteral("Схема базы данных недоступна."));
    QFile file(QStringLiteral(":/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Схема базы данных недоступна."));
    QStringList statements;
    for (const QString &piece : QString::fromUtf8(file.readAll()).split(u';')) {
        QStringList lines;
        for (const QString &line : piece.split(u'\n'))
            if (!line.trimmed().startsWith(QStringLiteral("--")))
                lines.append(line);
        const QString statement = lines.join(u'\n').trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
    }
    statements += dataTables();
    return statements;
}

void checkReadable(QSqlDatabase &db)
{
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")))
        throw Error(errorText(probe.lastError()));
}

// The tables and columns of the database the program writes: the schema
// applied once to a database in memory.
const TableColumns &expectedTables()
{
    TableColumns &tables = expectedCache();
    if (tables.isEmpty() && !dataTables().isEmpty()) {
        TableColumns result;
        const QString name = QStringLiteral("stadex-schema-") + QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (db.open()) {
                QSqlQuery query(db);
                for (const QString &statement : schemaStatements())
                    query.exec(statement);
                query.exec(QStringLiteral(
                    "select m.name, lower(p.name) from sqlite_master m, pragma_table_info(m.name) p "
                    "where m.type = 'table' order by m.name, p.cid"));
                while (query.next())
                    result[query.value(0).toString()].append(query.value(1).toString());
                query.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
        tables = result;
    }
    return tables;
}

// The first table or column of the program that the database lacks; empty
// when it holds them all.
QString missingSchema(QSqlDatabase &db)
{
    const TableColumns &expected = expectedTables();
    if (expected.isEmpty())
        return QStringLiteral("схема базы данных недоступна");
    QSqlQuery query(db);
    for (auto table = expected.cbegin(); table != expected.cend(); ++table) {
        query.prepare(QStringLiteral("select lower(name) from pragma_table_info(?)"));
        query.addBindValue(table.key());
        if (!query.exec())
            return errorText(query.lastError());
        QStringList present;
        while (query.next())
            present.append(query.value(0).toString());
        if (present.isEmpty())
            return QStringLiteral("нет таблицы %1").arg(table.key());
        for (const QString &column : table.value())
            if (!present.contains(column))
                return QStringLiteral("в таблице %1 нет столбца %2").arg(table.key(), column);
    }
    return {};
}

// The first line of one of SQLite's checks: empty when it finds nothing wrong.
QString verdict(QSqlDatabase &db, const QString &check)
{
    QSqlQuery query(db);
    if (!query.exec(check))
        return errorText(query.lastError());
    const QString verdict = query.next() ? query.value(0).toString() : QStringLiteral("нет ответа");
    return verdict == QStringLiteral("ok") ? QString() : verdict;
}

// SQLite's own check of every page: empty when it finds nothing wrong.
QString damage(QSqlDatabase &db)
{
    return verdict(db, QStringLiteral("pragma integrity_check(1)"));
}
} // namespace

QString quickCheck(QSqlDatabase db)
{
    return verdict(db, QStringLiteral("pragma quick_check(1)"));
}

QString notStadexText(const QString &path)
{
    return QStringLiteral("Файл не является базой данных Stadex: ") + QDir::toNativeSeparators(path);
}

QString errorText(const QSqlError &error)
{
    // A save into a database open for reading only is refused in words the
    // operator was told at start.
    constexpr int kReadOnly = 8;
    bool coded = false;
    const int code = error.nativeErrorCode().toInt(&coded);
    if (coded && (code & 0xff) == kReadOnly)
        return QStringLiteral("База данных открыта только для чтения: изменения не сохранятся.");
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

TDataMdl &TDataMdl::instance()
{
    static TDataMdl module;
    return module;
}

QString TDataMdl::lockFileOf(const QString &path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return (canonical.isEmpty() ? file.absoluteFilePath() : canonical) + QStringLiteral(".lock");
}

bool TDataMdl::holdsLockOf(const QString &path) const
{
    return m_lock && m_lock->lockFile() == lockFileOf(path);
}

QSqlDatabase TDataMdl::database() const { return QSqlDatabase::database(kConnection, false); }

bool TDataMdl::isOpen() const
{
    return QSqlDatabase::contains(kConnection) && database().isOpen();
}

void TDataMdl::open(const QString &path, Access access)
{
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Файл базы данных не найден: %1").arg(path));
    std::unique_ptr<FileLock> lock;
    if (!holdsLockOf(path)) {
        lock = std::make_unique<FileLock>(lockFileOf(path));
        const QString database = QStringLiteral("базой данных ") + QDir::toNativeSeparators(path);
        if (lock->state() == FileLock::State::Taken)
            throw Error(QStringLiteral("Программа Stadex уже работает с %1. Второй запуск с той же базой "
                                       "данных невозможен: работайте в уже открытой программе.")
                            .arg(database));
        if (lock->state() == FileLock::State::Unusable)
            throw Error(unusableLockText(lock->lockFile(), database));
    }
    const QString probeName = QStringLiteral("stadex-probe-") + QUuid::createUuid().toString();
    {
        QSqlDatabase probe = openExisting(probeName, path);
        QString failure;
        if (!probe.open()) {
            failure = errorText(probe.lastError());
        } else {
            QString notStadex;
            try {
                checkReadable(probe);
                notStadex = missingSchema(probe);
            } catch (const Error &e) {
                failure = e.message();
            }
            probe.close();
            if (failure.isEmpty() && !notStadex.isEmpty()) {
                probe = QSqlDatabase();
                QSqlDatabase::removeDatabase(probeName);
                throw Error(notStadexText(path) + QStringLiteral(" (") + notStadex + QStringLiteral(")."));
            }
        }
        if (!failure.isEmpty()) {
            probe = QSqlDatabase();
            QSqlDatabase::removeDatabase(probeName);
            throw Error(QStringLiteral("Не удалось открыть базу данных %1: %2").arg(path, failure));
        }
    }
    QSqlDatabase::removeDatabase(probeName);

    close(true);
    if (lock)
        m_lock = std::move(lock);
    const bool readOnly = access == Access::ReadOnly;
    QSqlDatabase db = openExisting(kConnection, path, readOnly ? "ro" : "rw");
    if (!db.open())
        throw Error(QStringLiteral("Не удалось открыть базу данных %1: %2")
                        .arg(path, errorText(db.lastError())));
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    m_path = QFileInfo(path).absoluteFilePath();
    m_readOnly = readOnly;
}

void TDataMdl::close(bool keepLock)
{
    if (QSqlDatabase::contains(kConnection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(kConnection);
    }
    m_path.clear();
    m_readOnly = false;
    if (!keepLock)
        m_lock.reset();
}

QSqlQuery TDataMdl::prepare(const QString &sql) const
{
    if (!isOpen())
        throw Error(QStringLiteral("База данных не открыта."));
    QSqlQuery query(database());
    if (!query.prepare(sql))
        throw Error(errorText(query.lastError()));
    return query;
}

void TDataMdl::exec(QSqlQuery &query)
{
    if (!query.exec())
        throw Error(errorText(query.lastError()));
}

QSqlQuery TDataMdl::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query = prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    exec(query);
    return query;
}

QVariant TDataMdl::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query = run(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

void TDataMdl::setDataTables(const QStringList &statements)
{
    dataTables() = statements;
    expectedCache().clear();
}

void TDataMdl::createDatabase(const QString &path)
{
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("Файл уже существует: %1").arg(path));
    const QStringList statements = schemaStatements();
    const QString name = QStringLiteral("stadex-create-") + QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = errorText(db.lastError());
        } else {
            db.transaction();
            QSqlQuery query(db);
            for (const QString &statement : statements) {
                if (!query.exec(statement)) {
                    failure = errorText(query.lastError()) + QStringLiteral(" (") + statement.left(60)
                              + QStringLiteral("…)");
                    break;
                }
            }
            if (failure.isEmpty() && !db.commit())
                failure = errorText(db.lastError());
            if (!failure.isEmpty())
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty()) {
        QFile::remove(path);
        throw Error(QStringLiteral("Не удалось создать базу данных %1: %2").arg(path, failure));
    }
}

QString TDataMdl::stadexProblem(const QString &path, Check check)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("файл не найден");
    const QString name = QStringLiteral("stadex-check-") + QUuid::createUuid().toString();
    QString problem;
    {
        QSqlDatabase db = openExisting(name, path, "ro");
        if (!db.open()) {
            problem = errorText(db.lastError());
        } else {
            try {
                checkReadable(db);
                if (check == Check::Whole)
                    problem = damage(db);
                if (problem.isEmpty())
                    problem = missingSchema(db);
            } catch (const Error &e) {
                problem = e.message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    if (!m_db.transaction())
        throw Error(errorText(m_db.lastError()));
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        const QString text = errorText(m_db.lastError());
        m_db.rollback();
        m_done = true;
        throw Error(text);
    }
    m_done = true;
}

} // namespace stadex
