#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace stadex {

// The database's own text of an error, else Qt's.
QString errorText(const QSqlError &error);

// "Файл не является базой данных Stadex: " + the file's name.
QString notStadexText(const QString &path);

// The data module: owns the one connection to the working database. Every
// statement is prepared and its values bound.
class TDataMdl {
public:
    static TDataMdl &instance();

    // Opens an existing database file; a missing or damaged file, or one
    // without the program's tables, is an error (stadex::Error) and leaves
    // the previous connection in place.
    void open(const QString &path);
    void close();
    bool isOpen() const;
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
