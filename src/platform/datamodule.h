#pragma once

#include "platform/filelock.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

namespace stadex {

// What stopped the database engine, as far as the operator can act on it.
enum class EngineFault {
    None,        // no error
    Other,       // a failure the operator cannot name (a statement the engine refused)
    DiskFull,    // no room left on the disk for the file being written
    Damaged,     // the file is damaged or is no database at all
    InputOutput, // the disk failed to read or write
    Busy,        // another program holds the database
    ReadOnly,    // the database is open for reading only
    Moved,       // the file was moved or deleted while it was open
    CannotOpen,  // the file is not there or cannot be reached
};
// Told by SQLite's result code; by the engine's English words when Qt gives
// no code.
EngineFault engineFault(const QSqlError &error);

// The operator's text of an engine error: a Russian sentence naming the
// cause, the engine's own words in parentheses after it, and what to do when
// the operator can do something.
QString errorText(const QSqlError &error);

// The operator's text of a disk that is full; the engine's or the system's
// words in parentheses when given.
QString diskFullText(const QString &engineWords = {});

// "Файл базы данных поврежден" with the engine's or SQLite's check's words in
// parentheses; saysDamaged() tells a text that begins so.
QString damagedText(const QString &engineWords);
bool saysDamaged(const QString &text);

// An operator's sentence made to follow a colon: the first letter in lower
// case (an abbreviation stays as it is) and no closing full stop.
QString asClause(const QString &sentence);

// "Файл не является базой данных Stadex: " + the file's name.
QString notStadexText(const QString &path);

// SQLite's quick check of the file behind the connection: empty when it
// finds nothing wrong, else the operator's text of what it found.
QString quickCheck(QSqlDatabase db);

// The data module: owns the one connection to the working database. Every
// statement is prepared and its values bound.
class TDataMdl {
public:
    static TDataMdl &instance();

    enum class Access { ReadWrite, ReadOnly };
    // Opens an existing database file; a missing or damaged file, or one
    // without the program's tables, is an error (stadex::Error) and leaves
    // the previous connection in place. One program per database: the
    // module holds a lock on the file's name + ".lock" while it works on it,
    // and a database another program holds is refused.
    void open(const QString &path, Access access = Access::ReadWrite);
    // Closes the connection; with keepLock the database stays held, for a
    // job that replaces the file and opens it again.
    void close(bool keepLock = false);
    bool isOpen() const;
    // Opened with Access::ReadOnly.
    bool readOnly() const { return m_readOnly; }
    // The module holds the database's lock (also while the connection is
    // paused).
    bool holdsLockOf(const QString &path) const;
    // The lock file guarding a database: beside it, the same under every
    // name the file is reached by.
    static QString lockFileOf(const QString &path);
    QString path() const { return m_path; }
    QSqlDatabase database() const;

    // Prepares a statement on the connection; throws with the database's text
    // when the statement does not compile.
    QSqlQuery prepare(const QString &sql) const;
    // Runs a prepared statement; throws on failure.
    static void exec(QSqlQuery &query);
    // Prepares, binds the values in order and runs.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const;
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;

    // The statements that create the report tables, given once by start-up
    // before any database is created or checked; the reference books'
    // tables are the module's own.
    static void setDataTables(const QStringList &statements);

    // Writes a new database file holding the whole schema with empty tables.
    static void createDatabase(const QString &path);

    enum class Check {
        Schema, // every table of the program with its columns
        Whole,  // that, and SQLite's own check of every page
    };
    // Why the file is not a Stadex database, read without changing it; empty
    // when it is one.
    static QString stadexProblem(const QString &path, Check check = Check::Whole);
    static bool isStadexDatabase(const QString &path) { return stadexProblem(path).isEmpty(); }

private:
    TDataMdl() = default;
    QString m_path;
    bool m_readOnly = false;
    std::unique_ptr<FileLock> m_lock;
};

// All or nothing: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

// Short-hand for the module's single instance.
inline TDataMdl &dataMdl() { return TDataMdl::instance(); }

} // namespace stadex
