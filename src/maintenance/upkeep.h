#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace stadex {

// The database file the archive, restore and compaction act on: the one the
// connection is open on, else the one stadex.ini names, else stadex.db in the
// program folder.
QString workingDatabasePath();

// Closes the connection for the life of the object and opens it again on
// the same file afterwards, when that file is there.
class ConnectionPause {
public:
    explicit ConnectionPause(const QString &path);
    ~ConnectionPause();
    ConnectionPause(const ConnectionPause &) = delete;
    ConnectionPause &operator=(const ConnectionPause &) = delete;

private:
    QString m_path;
    bool m_wasOpen = false;
};

// Byte copy of the closed database into archDir as stadex + ddMMyyHHmm + .db,
// replacing a copy of that name. Returns the copy's path; throws
// stadex::Error when the copy could not be made.
QString archiveCopy(const QString &database, const QString &archDir, const QDateTime &time);

enum class RestoreOutcome { Restored, NotStadex, Failed };
// Puts a byte copy of source in place of the database. A file that is not a
// Stadex database is refused before anything is touched; the replacement is
// one rename, so the database is whole at every moment.
RestoreOutcome restoreCopy(const QString &source, const QString &database);

enum class CompactOutcome {
    Compacted,      // the compacted file took the name; the old one is in archDir
    NotFound,       // no database file
    EngineFailed,   // the compacted copy could not be written
    ArchiveFailed,  // the old file could not be put into archDir
    ReplaceFailed,  // the compacted file could not take the name; the old one stays
};
struct CompactResult {
    CompactOutcome outcome = CompactOutcome::Compacted;
    QString archiveName; // archDir + stadex + ddMMyyHHmmss + .db
    QString detail;      // the failure's own text
};
// Puts the file `from` in the place of `to` in one step; false (and the
// reason in why) when it could not.
using FileReplacer = bool (*)(const QString &from, const QString &to, QString *why);
bool replaceFile(const QString &from, const QString &to, QString *why);

// Writes a compacted copy beside the database (tempstadex.db), keeps the old
// file in archDir and puts the copy in its place with `replace` (replaceFile
// when null). The database file is the old one or the new one at every moment.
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
} // namespace upkeeptext

} // namespace stadex
