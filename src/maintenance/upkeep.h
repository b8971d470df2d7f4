#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace stadex {

// The database file the archive, restore and compaction act on: the one the
// connection is open on, else the one stadex.ini names, else stadex.db in the
// program folder.
QString workingDatabasePath();

// Closes the connection for the life of the object; resume() opens it again
// on the same file when it was open before.
class ConnectionPause {
public:
    explicit ConnectionPause(const QString &path);
    // Opens the connection again when resume() has not; a failure then shows
    // at the next database action.
    ~ConnectionPause();
    ConnectionPause(const ConnectionPause &) = delete;
    ConnectionPause &operator=(const ConnectionPause &) = delete;

    // Opens the connection again; the operator's text of the failure, empty
    // when it opened or was not open before.
    QString resume();

private:
    QString m_path;
    bool m_wasOpen = false;
};

// Holds a database file exclusively for the life of the object: no other
// connection reads or writes it meanwhile. Taking the hold first resolves a
// journal left by a writer that died in mid-commit, so a file renamed into
// the database's place never meets another file's journal.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const QString &database);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold &) = delete;
    ExclusiveHold &operator=(const ExclusiveHold &) = delete;

    bool held() const { return m_failure.isEmpty(); }
    // Another connection kept the file past the wait.
    bool busy() const { return m_busy; }
    QString failure() const { return m_failure; }

    // Writes a consistent copy of the held database to target (which must
    // not exist); empty on success, else the database's text.
    QString vacuumInto(const QString &target);
    // The same, written beside target first and renamed into place, so that
    // target is never part of a copy; an older target is replaced.
    QString snapshotInto(const QString &target);
    // Lets the file go; the destructor does the same.
    void release();

private:
    QString m_connection;
    QString m_failure;
    bool m_busy = false;
};

// archDir + "/stadex" + stamp + ".db", or with "_2", "_3" … before ".db"
// when that name is taken: never the name of a file already there.
QString freeArchiveName(const QString &archDir, const QString &stamp);

struct ArchiveResult {
    QString copy;           // archDir + stadex + ddMMyyHHmm + .db
    QString reopenFailure;  // the operator's text when the connection did not come back
};
// A consistent snapshot of the database, taken while it is held
// exclusively, into archDir as stadex + ddMMyyHHmm + .db, replacing a copy
// of that name. Throws stadex::Error when the copy could not be made.
ArchiveResult archiveCopy(const QString &database, const QString &archDir, const QDateTime &time);

enum class RestoreOutcome { Restored, NotStadex, Failed };
struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Failed;
    QString kept;           // where the replaced database went, in archDir
    QString detail;         // why the file was refused or the restore failed
    QString reopenFailure;  // the operator's text when the connection did not come back
};
// Puts a byte copy of source in place of the database. The copy is made
// beside the database and must pass SQLite's own check and hold every table
// of the program with its columns; anything else is refused before the
// database is touched. The database it replaces goes to archDir first
// (stadex + ddMMyyHHmmss, never over another file), then one rename puts the
// copy in its place, so the database is whole at every moment.
RestoreResult restoreCopy(const QString &source, const QString &database, const QString &archDir,
                          const QDateTime &time);

enum class CompactOutcome {
    Compacted,      // the compacted file took the name; the old one is in archDir
    NotFound,       // no database file
    EngineFailed,   // the compacted copy could not be written
    ArchiveFailed,  // the old file could not be put into archDir
    ReplaceFailed,  // the compacted file could not take the name; the old one stays
};
struct CompactResult {
    CompactOutcome outcome = CompactOutcome::Compacted;
    QString archiveName;    // archDir + stadex + ddMMyyHHmmss + .db
    QString detail;         // the failure's own text
    QString reopenFailure;  // the operator's text when the connection did not come back
};
// Puts the file `from` in the place of `to` in one step; false (and the
// reason in why) when it could not.
using FileReplacer = bool (*)(const QString &from, const QString &to, QString *why);
bool replaceFile(const QString &from, const QString &to, QString *why);

// Holding the database exclusively, writes a compacted copy beside it
// (tempstadex.db) and a snapshot of the old one into archDir, then puts the
// copy in its place with `replace` (replaceFile when null). The database
// file is the old one or the new one at every moment.
CompactResult compactFile(const QString &database, const QString &archDir, const QDateTime &time,
                          FileReplacer replace = nullptr);

// Empties the eighteen data tables in one transaction; one line per table
// that held rows.
QStringList clearDataTables();

// The operator's texts.
namespace upkeeptext {
QString archiveDone(const QString &file);
extern const char archiveFailed[];
QString restoreQuestion(const QString &file);
extern const char restoreDone[];
extern const char restoreFailed[];
QString notStadex(const QString &file);
QString databaseNotFound(const QString &file);
extern const char engineFailed[];
extern const char compactFailed[];
QString movedToArchive(const QString &file);
QString compacted(const QString &databaseFileName);
extern const char clearQuestion[];
QString reopenFailed(const QString &why);
} // namespace upkeeptext

} // namespace stadex
