#pragma once

#include "platform/filelock.h"

#include <QString>
#include <QStringList>

namespace stadex {

// The program folder: --home DIR, else $STADEX_HOME, else the folder of the
// executable. Always ends in '/'.
QString programFolder(const QStringList &arguments, const QString &executableDir);

// One program per program folder: the object holds a lock that the operating
// system keeps on stadex.lock in the folder while the process lives, so a
// program that ends in any way leaves none behind and a copied folder carries
// none. A folder in which the file cannot be made is not held, and then not
// refused either: nothing can be written there. A lock file that is there but
// cannot be taken refuses the start.
class ProgramFolderLock {
public:
    explicit ProgramFolderLock(const QString &exeDir);

    // Another program holds the folder, or its lock file cannot be taken.
    bool refused() const { return m_lock.refused(); }
    // The notice for the operator when refused.
    QString refusal() const;

private:
    QString m_folder;
    FileLock m_lock;
};

struct StartupReport {
    bool firstSettingsNeeded = false; // k1obl holds no row
    // Notices for the operator: a database or folder that cannot be written.
    QStringList notices;
};

// The start of the workstation in the given program folder: the settings file,
// the folders in, out, arch and doc, the first empty database, the connection
// to the database the settings file names. A file that is not a Stadex
// database is not opened. Throws stadex::Error; whatever existed before is
// left as it was. A database that is missing, cannot be read or is too
// damaged to open is told as such, with the archive copy to restore from;
// the folder's own database, once gone, is made anew only when arch holds no
// whole copy of it. A database that opens but cannot be written is open for
// reading, with a notice.
StartupReport startWorkstation(const QString &exeDir);

// Gives the data module the report tables of the catalog, so that the
// databases it creates and checks hold them; start-up does it first.
void provideSchema();

// Reads the first line of stadex.ini in the program folder.
QString readIniPath(const QString &exeDir);
// Rewrites stadex.ini with the one line given.
void writeIniPath(const QString &exeDir, const QString &databasePath);

// stadex.ini names a database inside the program folder relative to it, so a
// copied or moved folder opens its own database; one elsewhere by its
// absolute path.
// The database a line of stadex.ini names: a relative line is read against
// the program folder, an absolute one stands as it is; an empty line names
// none.
QString databaseOfIniLine(const QString &exeDir, const QString &line);
// The line stadex.ini holds for the database.
QString iniLineOfDatabase(const QString &exeDir, const QString &databasePath);
// The working database stadex.ini names. An absolute line naming a file
// inside the program folder is rewritten as a relative one on the way.
QString readIniDatabase(const QString &exeDir);


} // namespace stadex
