/*
 * Runs the program's single named SQLite connection, checks database files against the program's
 * schema, and turns engine errors into the operator's Russian sentences. open() takes the file's
 * lock, tries the file on a throwaway connection for readability and for every expected table and
 * column, and only then closes the old connection and opens the named one. The expected schema is
 * built by applying schema.sql and the report tables to an in-memory database, and it is cached
 * until setDataTables() is called again. setDataTables() must run first: until then
 * schemaStatements() throws and missingSchema() reports the schema as unavailable. errorText()
 * first sorts an error with engineFault(), then uses the raw code to tell cases apart within a
 * fault.
 */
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
// The name of the one working connection; database(), isOpen() and close() all reach it through
// this name.
const char kConnection[] = "stadex";

// Opens a connection that refuses to create a file that is not there; with
// "ro" it never writes the file either.
QSqlDatabase openExisting(const QString &connection, const QString &path, const char *mode = "rw")
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // QSQLITE_OPEN_URI makes the driver read the name as a URI, so the mode parameter takes
    // effect; with mode=rw SQLite opens only a file that already exists.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    // The absolute path becomes a fully encoded file: URL, so characters such as spaces or '?' in
    // the path cannot leak into the query part.
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())
                           .toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=") + QLatin1String(mode));
    return db;
}

// The report tables' statements, given by start-up; the reference books
// come from the schema file.
QStringList &dataTables()
{
    // A function-local static, built on first use and shared by schemaStatements(),
    // expectedTables() and setDataTables().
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

// The resource's statements come first and the report tables after them. For example, "--
// books\ncreate table a(x);\n" yields the single statement "create table a(x)".
QStringList schemaStatements()
{
    if (dataTables().isEmpty())
        throw Error(QStringLiteral("Схема базы данных недоступна."));
    QFile file(QStringLiteral(":/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Схема базы данных недоступна."));
    QStringList statements;
    // Splits on every ';', drops each line whose trimmed text starts with "--", and skips pieces
    // that are empty after that.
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
    // Counting sqlite_master makes SQLite read the file's header and schema, so a file that is no
    // database fails here rather than at a later query.
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")))
        throw Error(errorText(probe.lastError()));
}

// The tables and columns of the database the program writes: the schema
// applied once to a database in memory.
const TableColumns &expectedTables()
{
    TableColumns &tables = expectedCache();
    // The map is filled only while it is empty and report tables have been given. An in-memory
    // database that fails to open leaves it empty, so the next call tries again.
    if (tables.isEmpty() && !dataTables().isEmpty()) {
        TableColumns result;
        // A fresh UUID in the connection name keeps this build from colliding with any other
        // connection.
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
                // The query is finished and the handle's scope is closed before removeDatabase(),
                // so that no handle still refers to the connection when it is removed.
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
    // QMap walks its keys in sorted order, so the missing table reported is the first one
    // alphabetically.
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
        // Extra tables or columns in the file are allowed; only missing ones count against it.
        for (const QString &column : table.value())
            if (!present.contains(column))
                return QStringLiteral("в таблице %1 нет столбца %2").arg(table.key(), column);
    }
    return {};
}

// One of SQLite's checks: empty when it finds nothing wrong, else the
// operator's text with the first thing it found.
QString verdict(QSqlDatabase &db, const QString &check)
{
    QSqlQuery query(db);
    if (!query.exec(check))
        return errorText(query.lastError());
    // When no row comes back, the text comes from lastError(); if that holds no error, errorText()
    // gives the general "Ошибка базы данных.".
    if (!query.next())
        return errorText(query.lastError());
    const QString verdict = query.value(0).toString();
    if (verdict == QStringLiteral("ok"))
        return {};
    // Whitespace is collapsed and the text is cut to 200 characters, so a long report stays one
    // line in the operator's text.
    return damagedText(verdict.simplified().left(200));
}

// SQLite's own check of every page: empty when it finds nothing wrong.
QString damage(QSqlDatabase &db)
{
    // integrity_check also compares every index with its table, which quick_check below skips; it
    // is therefore the slower and fuller of the two.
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

namespace {
// SQLite's primary result codes (the low byte of an extended one) and the
// one extended code told apart.
enum SqliteCode {
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kNoMemory = 7,
    kReadOnly = 8,
    kCorrupt = 11,
    kFull = 13,
    kCannotOpen = 14,
    kProtocol = 15,
    kIoError = 10,
    kNotADatabase = 26,
    kReadOnlyDbMoved = 8 | (4 << 8),
    kConstraintTrigger = 19 | (7 << 8),
};

QString engineWords(const QSqlError &error)
{
    // The engine's own text is preferred; the driver's text is used only when the engine gave
    // none.
    return (error.databaseText().isEmpty() ? error.driverText() : error.databaseText()).trimmed();
}

// The engine's English words when Qt gives no result code.
EngineFault faultOfWords(const QString &words)
{
    // Case-insensitive substring tests, tried in this order. For example, "database disk image is
    // malformed" yields Damaged.
    const auto has = [&words](const char *text) { return words.contains(QLatin1String(text), Qt::CaseInsensitive); };
    if (has("disk is full"))
        return EngineFault::DiskFull;
    if (has("malformed") || has("not a database"))
        return EngineFault::Damaged;
    if (has("I/O error"))
        return EngineFault::InputOutput;
    if (has("is locked") || has("is busy"))
        return EngineFault::Busy;
    if (has("readonly database"))
        return EngineFault::ReadOnly;
    if (has("unable to open"))
        return EngineFault::CannotOpen;
    return EngineFault::Other;
}

// The file the working connection is open on, for the operator's text.
QString workingFileName()
{
    const QString path = TDataMdl::instance().path();
    // The trailing space lets the name sit directly before "перемещен" in the Moved text; with no
    // open file that text reads without a name.
    return path.isEmpty() ? QString() : QDir::toNativeSeparators(path) + u' ';
}

// "Cause (engine's words)." and the advice after it.
QString sentence(const QString &cause, const QString &words, const QString &advice = {})
{
    // For example, sentence("X", "disk I/O error", "Y") gives "X (disk I/O error). Y"; with empty
    // words it gives "X. Y".
    QString text = cause;
    if (!words.isEmpty())
        text += QStringLiteral(" (") + words + u')';
    text += u'.';
    if (!advice.isEmpty())
        text += u' ' + advice;
    return text;
}
} // namespace

EngineFault engineFault(const QSqlError &error)
{
    // The result is None only when there is no error type, no code and no words at all.
    if (error.type() == QSqlError::NoError && error.nativeErrorCode().isEmpty()
        && engineWords(error).isEmpty())
        return EngineFault::None;
    bool coded = false;
    // nativeErrorCode() is a string; when it is empty or not a number, the words decide instead.
    const int code = error.nativeErrorCode().toInt(&coded);
    if (!coded)
        return faultOfWords(engineWords(error));
    // This extended code is compared whole before the low-byte switch, because its low byte alone
    // would read as plain ReadOnly.
    if (code == kReadOnlyDbMoved)
        return EngineFault::Moved;
    // Only the primary code counts here. For example, the extended code 266 (10 | 1 << 8) masks to
    // 10 and yields InputOutput.
    switch (code & 0xff) {
    case kFull:
        return EngineFault::DiskFull;
    case kCorrupt:
    case kNotADatabase:
        return EngineFault::Damaged;
    case kIoError:
        return EngineFault::InputOutput;
    case kBusy:
    case kLocked:
    case kProtocol:
        return EngineFault::Busy;
    case kReadOnly:
        return EngineFault::ReadOnly;
    case kCannotOpen:
    case kPerm:
        return EngineFault::CannotOpen;
    default:
        return EngineFault::Other;
    }
}

QString diskFullText(const QString &engineWords)
{
    return sentence(QStringLiteral("Диск заполнен, данные не записаны"), engineWords,
                    QStringLiteral("Освободите место на диске и повторите."));
}

namespace {
// One constant serves both damagedText() and saysDamaged(), so the prefix test matches exactly
// what damagedText() writes.
const QString kDamaged = QStringLiteral("Файл базы данных поврежден");
} // namespace

QString damagedText(const QString &engineWords) { return sentence(kDamaged, engineWords); }

bool saysDamaged(const QString &text) { return text.startsWith(kDamaged); }

QString errorText(const QSqlError &error)
{
    const QString words = engineWords(error);
    bool coded = false;
    // The code is parsed again here to tell cases apart within one fault: NotADatabase within
    // Damaged, and Perm within CannotOpen.
    const int code = error.nativeErrorCode().toInt(&coded);
    switch (engineFault(error)) {
    case EngineFault::None:
        return QStringLiteral("Ошибка базы данных.");
    case EngineFault::DiskFull:
        return diskFullText(words);
    case EngineFault::Damaged:
        if (coded && (code & 0xff) == kNotADatabase)
            return sentence(QStringLiteral("Файл поврежден или не является базой данных"), words);
        return damagedText(words);
    case EngineFault::InputOutput:
        return sentence(QStringLiteral("Ошибка чтения или записи файла на диске"), words,
                        QStringLiteral("Проверьте диск и повторите."));
    case EngineFault::Busy:
        return sentence(QStringLiteral("База данных занята другой программой"), words,
                        QStringLiteral("Дождитесь, пока она закончит работу, и повторите."));
    case EngineFault::ReadOnly:
        // The words the operator was told at start.
        return QStringLiteral("База данных открыта только для чтения: изменения не сохранятся.");
    case EngineFault::Moved:
        // The engine's words speak of a database open for reading only,
        // which would mislead.
        return QStringLiteral("Файл базы данных %1перемещен или удален во время работы программы, "
                              "данные не записаны. Верните файл на место или выйдите из программы "
                              "и запустите ее снова.")
            .arg(workingFileName());
    case EngineFault::CannotOpen:
        if (coded && (code & 0xff) == kPerm)
            return sentence(QStringLiteral("Нет доступа к файлу базы данных"), words);
        return sentence(QStringLiteral("Файл базы данных не открывается: его нет или к нему нет доступа"), words);
    case EngineFault::Other:
        break;
    }
    // A trigger's RAISE speaks in the words its author gave it.
    if (coded && code == kConstraintTrigger && !words.isEmpty())
        return words;
    if (coded && (code & 0xff) == kNoMemory)
        return sentence(QStringLiteral("Не хватает памяти для работы с базой данных"), words);
    // Only an error without a numeric code that Qt marks as a connection error is worded as a lost
    // connection.
    if (!coded && error.type() == QSqlError::ConnectionError)
        return sentence(QStringLiteral("Нет связи с базой данных"), words);
    return sentence(QStringLiteral("База данных не выполнила запрос"), words);
}

// For example, "Диск заполнен, данные не записаны." becomes "диск заполнен, данные не записаны".
// "БД ..." keeps its capital because its second letter is upper case, and an ending ".." or "..."
// stays as it is.
QString asClause(const QString &sentence)
{
    QString clause = sentence.trimmed();
    if (clause.endsWith(u'.') && !clause.endsWith(QStringLiteral("..")))
        clause.chop(1);
    if (clause.size() > 1 && clause.at(0).isUpper() && !clause.at(1).isUpper())
        clause[0] = clause.at(0).toLower();
    return clause;
}

TDataMdl &TDataMdl::instance()
{
    // A function-local static: created on the first call and the same object on every later one.
    static TDataMdl module;
    return module;
}

QString TDataMdl::lockFileOf(const QString &path)
{
    const QFileInfo file(path);
    // The canonical path resolves links, so two names of one file share a single lock. It is empty
    // for a missing file, and the absolute path is used then.
    const QString canonical = file.canonicalFilePath();
    return (canonical.isEmpty() ? file.absoluteFilePath() : canonical) + QStringLiteral(".lock");
}

bool TDataMdl::holdsLockOf(const QString &path) const
{
    return m_lock && m_lock->lockFile() == lockFileOf(path);
}

// Passing false returns the connection without trying to open it; the handle is invalid when no
// connection of that name exists.
QSqlDatabase TDataMdl::database() const { return QSqlDatabase::database(kConnection, false); }

bool TDataMdl::isOpen() const
{
    // False when the connection was never added, or was removed by close().
    return QSqlDatabase::contains(kConnection) && database().isOpen();
}

void TDataMdl::open(const QString &path, Access access)
{
    // Missing paths and directories are refused before any lock is taken.
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Файл базы данных не найден: %1").arg(path));
    std::unique_ptr<FileLock> lock;
    // When the module already holds this path's lock (for example after close(true)), no second
    // lock is taken. A new lock stays local until the file is accepted, so a refused open simply
    // drops it.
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
    // The file is tried on a separate connection, so the working connection stays as it is when
    // the file turns out unreadable or foreign.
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
            // A missing table or column is reported only when the file was read without error; a
            // read failure takes precedence.
            if (failure.isEmpty() && !notStadex.isEmpty()) {
                // The handle is reset before removeDatabase() because the throw leaves the block,
                // and the handle would otherwise still exist when the connection is removed.
                probe = QSqlDatabase();
                QSqlDatabase::removeDatabase(probeName);
                throw Error(notStadexText(path) + QStringLiteral(" (") + notStadex + QStringLiteral(")."));
            }
        }
        if (!failure.isEmpty()) {
            probe = QSqlDatabase();
            QSqlDatabase::removeDatabase(probeName);
            throw Error(QStringLiteral("Не удалось открыть базу данных %1: %2.").arg(path, asClause(failure)));
        }
    }
    QSqlDatabase::removeDatabase(probeName);

    // close(true) keeps the old lock. When a new lock was taken, the assignment below releases the
    // old one; when the path was already held, that lock simply stays.
    close(true);
    if (lock)
        m_lock = std::move(lock);
    const bool readOnly = access == Access::ReadOnly;
    QSqlDatabase db = openExisting(kConnection, path, readOnly ? "ro" : "rw");
    // close() above has already cleared m_path, so path() is empty if this open throws.
    if (!db.open())
        throw Error(QStringLiteral("Не удалось открыть базу данных %1: %2.")
                        .arg(path, asClause(errorText(db.lastError()))));
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // The stored path is absolute, and holdsLockOf() and workingFileName() build on it.
    m_path = QFileInfo(path).absoluteFilePath();
    m_readOnly = readOnly;
}

void TDataMdl::close(bool keepLock)
{
    if (QSqlDatabase::contains(kConnection)) {
        {
            // The inner block lets this handle go before removeDatabase().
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
    // Values bind by position: index i fills the i-th placeholder.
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
    // Clearing the cache makes expectedTables() rebuild the expected schema from the new
    // statements on its next call.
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
        // A plain path, unlike openExisting(), lets SQLite create the file.
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = errorText(db.lastError());
        } else {
            // Every statement runs in one transaction. A failure names the first 60 characters of
            // the statement and stops the loop.
            db.transaction();
            QSqlQuery query(db);
            for (const QString &statement : statements) {
                if (!query.exec(statement)) {
                    failure = asClause(errorText(query.lastError())) + QStringLiteral(" (") + statement.left(60)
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
        // On any failure the new file is removed, so no half-built database stays behind.
        QFile::remove(path);
        throw Error(QStringLiteral("Не удалось создать базу данных %1: %2.").arg(path, asClause(failure)));
    }
}

QString TDataMdl::stadexProblem(const QString &path, Check check)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("файл не найден");
    const QString name = QStringLiteral("stadex-check-") + QUuid::createUuid().toString();
    QString problem;
    {
        // Opened with "ro", so checking never writes to the file or creates it.
        QSqlDatabase db = openExisting(name, path, "ro");
        if (!db.open()) {
            problem = errorText(db.lastError());
        } else {
            try {
                checkReadable(db);
                // With Whole, damage is looked for before the schema, so a damaged file is
                // reported as damaged and not as lacking a table.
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
    // The constructor throws when the transaction cannot begin, so the destructor only ever rolls
    // back a transaction that started.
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
        // The text is taken before rollback() could replace lastError(); m_done then keeps the
        // destructor from rolling back a second time.
        const QString text = errorText(m_db.lastError());
        m_db.rollback();
        m_done = true;
        throw Error(text);
    }
    m_done = true;
}

} // namespace stadex
