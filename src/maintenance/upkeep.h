#pragma once

#include "platform/datamodule.h"
#include "platform/filelock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace stadex {

// The database file the archive, restore and compaction act on: the one the
// connection is open on, else the one stadex.ini names, else stadex.db in the
// program folder.
QString workingDatabasePath();

// The notice of a database that cannot be written (the file or its folder),
// which the start opens for reading only; empty when it can be written, is
// not there, or cannot be read either (the start does not open it then).
QString readOnlyNotice(const QString &database);

// The newest archive copy in archDir that is a whole Stadex database; empty
// when there is none.
QString newestWholeArchive(const QString &archDir);

// The file a compaction of the database writes beside it: "temp" and the
// database's file name (tempstadex.db for stadex.db, tempw1.db for w1.db),
// so that databases sharing a folder never share it. The name may be another
// database's; compactFile and removeLeftovers then leave the file alone
// while a program works on it.
QString compactionFileOf(const QString &database);
// Why the working database does not open, in the operator's words, with the
// newest whole copy in archDir to restore from: the file is not there,
// cannot be read, or is damaged (the database's own text in parentheses).
// Empty for any other cause, such as a file that is no Stadex database.
QString unopenedNotice(const QString &database, const QString &archDir);

// Removes what the program's own jobs leave when they are killed before
// their last rename, and nothing else: in the program folder stadex.db.part
// and tempstadex.db (unless another program holds stadex.db), beside a
// working database elsewhere its own compaction file (unless another program
// holds that database), in arch/ and out/ the *.db.part files; each with its
// journals. A compaction file that is this program's database or one another
// program holds stays.
void removeLeftovers(const QString &exeDir);

// Closes the connection for the life of the object, keeping the database
// held (a database the connection was not open on is held from here on);
// resume() opens it again on the same file, as it was opened, when it was
// open before.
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
    // The file was replaced by a whole one: it opens for writing, also when
    // the connection was not open before (the old file was missing or did
    // not open).
    void replaced()
    {
        m_readOnly = false;
        m_wasOpen = true;
    }
    // Another program holds the database.
    bool refused() const { return m_lock && m_lock->refused(); }

private:
    void reopen();

    QString m_path;
    bool m_wasOpen = false;
    bool m_readOnly = false;
    // The hold on a database the connection was not open on.
    std::unique_ptr<FileLock> m_lock;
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
    // SQLite's quick check of the held file: empty when it finds nothing
    // wrong.
    QString damage();
    // Another connection kept the file past the wait.
    bool busy() const { return m_busy; }
    QString failure() const { return m_failure; }
    // What stopped the engine in the last step that failed.
    EngineFault fault() const { return m_fault; }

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
    bool m_damaged = false;
    EngineFault m_fault = EngineFault::None;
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
// of that name. Throws stadex::Error with the operator's text when the copy
// could not be made (a damaged database, a full disk and the like say so).
ArchiveResult archiveCopy(const QString &database, const QString &archDir, const QDateTime &time);

enum class RestoreOutcome {
    Restored,
    NotStadex,
    Failed,
    ReadOnly, // the database cannot be written; detail holds the notice
};
struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::Failed;
    QString kept;           // where the replaced database went, in archDir
    QString detail;         // why the file was refused or the restore failed
    EngineFault fault = EngineFault::None; // a failure's cause, when it is known (a full disk)
    QString reopenFailure;  // the operator's text when the connection did not come back
};
// Puts a byte copy of source in place of the database; a source in WAL mode
// whose WAL holds commits is copied through SQLite, so that they come along.
// The copy is made beside the database and must pass SQLite's own check and
// hold every table of the program with its columns; anything else is refused
// before the database is touched, as is a database that cannot be written. The database it replaces goes to archDir first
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
    ReadOnly,       // the database cannot be written; detail holds the notice
    Damaged,        // SQLite's quick check failed; detail holds the notice
};
struct CompactResult {
    CompactOutcome outcome = CompactOutcome::Compacted;
    QString archiveName;    // archDir + stadex + ddMMyyHHmmss + .db
    QString detail;         // the failure's own text
    EngineFault fault = EngineFault::None; // what stopped the engine, when it failed
    QString reopenFailure;  // the operator's text when the connection did not come back
};
// Puts the file `from` in the place of `to` in one step; false (and the
// reason in why) when it could not.
using FileReplacer = bool (*)(const QString &from, const QString &to, QString *why);
bool replaceFile(const QString &from, const QString &to, QString *why);
// Writes the file's data through to the disk; false when it could not.
bool syncFile(const QString &path);
// Removes a file with the journals SQLite may have left beside it.
void removeWithJournals(const QString &file);

// Refuses a database that cannot be written or is damaged. Else, holding
// the database exclusively, writes a compacted copy beside it (its
// compactionFileOf, whose lock is held meanwhile; refused as EngineFailed
// when a program works on that file) and a snapshot of the old one into
// archDir, then puts the copy in its place with `replace` (replaceFile when
// null). The database file is the old one or the new one at every moment.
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
// A restore source SQLite finds damaged; why holds its words.
QString sourceDamaged(const QString &file, const QString &why);
QString databaseNotFound(const QString &file);
extern const char engineFailed[];
extern const char compactFailed[];
// A failed archive copy or compaction: a cause the operator can act on (a
// full disk, a failing disk…) is named after "Не удалось создать копию БД"
// or "Не удалось сжать БД"; a busy database and an engine failure keep the
// texts above (usualText).
QString archiveFailure(EngineFault fault, const QString &detail);
QString compactFailure(EngineFault fault, const QString &detail, const char *usualText);
QString restoreFailure(EngineFault fault, const QString &detail);
QString movedToArchive(const QString &file);
QString compacted(const QString &databaseFileName);
extern const char clearQuestion[];
QString reopenFailed(const QString &why);
QString damagedAtStart(const QString &database, const QString &archDir);
QString unopenableAtStart(const QString &database, const QString &engineText, const QString &archDir);
QString missingAtStart(const QString &database, const QString &archDir);
QString unreadableAtStart(const QString &database, const QString &archDir);
QString archiveDamaged(const QString &database, const QString &archDir);
QString compactDamaged(const QString &database, const QString &archDir);
} // namespace upkeeptext

} // namespace stadex
