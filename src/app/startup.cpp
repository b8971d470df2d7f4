/*
 * Prepares a program folder for work and opens its working database. startWorkstation sets the
 * order: schema first, then stadex.ini (made naming stadex.db when absent), then the in, out, arch
 * and doc folders, then leftovers, then the folder's default database, and last the database the
 * ini names. The ini helpers keep a database inside the folder as a relative line and one
 * elsewhere as an absolute path, so readIniDatabase may rewrite an absolute line on the way. Paths
 * go into the shared AppState, notices into the returned StartupReport, and failures are thrown as
 * stadex::Error.
 */
#include "app/startup.h"

#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "tables/registry.h"
#include "maintenance/upkeep.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <unistd.h>

namespace stadex {

namespace {
QString withSlash(QString path)
{
    // A relative path is resolved against the current directory and its "." and ".." parts are
    // dropped. For example, "home/../data" with the current directory /opt gives "/opt/data/".
    path = QDir::cleanPath(QDir(path).absolutePath());
    // cleanPath keeps a trailing slash only for the root "/", so this check keeps the root from
    // becoming "//".
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

void ensureFolder(const QString &path)
{
    // mkpath also succeeds when the folder is already there, so only a folder that cannot be made
    // throws.
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(path)));
}

bool writable(const QString &path)
{
    // The path is passed to access() in the local file-name encoding, and W_OK checks write
    // permission for the process's real user.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// Notices for a working database or program folder that cannot be written.
QStringList writeNotices(const QString &exeDir, const QString &database)
{
    // A read-only database notice comes first, and the folder is checked only when the database
    // can be written, so at most one notice is returned.
    const QString readOnly = readOnlyNotice(database);
    if (!readOnly.isEmpty())
        return {readOnly};
    if (!writable(exeDir))
        return {QStringLiteral("Нет права записи в папку программы %1. Архив, обмен и выгрузка в Excel "
                               "не будут работать.")
                    .arg(QDir::toNativeSeparators(QDir::cleanPath(exeDir)))};
    return {};
}

// The first database of a folder: written beside its place and renamed into
// it once its schema is whole, so that the name holds a whole database or
// nothing, whenever the start is cut short.
void createFirstDatabase(const QString &path)
{
    // A part file and journals left by a start that was cut short are removed first, so the new
    // database is not built on top of them.
    const QString part = path + QStringLiteral(".part");
    removeWithJournals(part);
    TDataMdl::createDatabase(part);
    QString why;
    // The part file is flushed to disk before replaceFile moves it onto the name; either failure
    // leaves its reason in why.
    if (!syncFile(part))
        why = QStringLiteral("файл не записан на диск");
    else
        replaceFile(part, path, &why);
    if (!why.isEmpty()) {
        // On failure the part file is removed, and the error names the intended path with the
        // reason.
        QFile::remove(part);
        throw Error(QStringLiteral("Не удалось создать базу данных %1: %2").arg(path, why));
    }
}
} // namespace

ProgramFolderLock::ProgramFolderLock(const QString &exeDir)
    : m_folder(exeDir), m_lock(QDir(exeDir).absoluteFilePath(QStringLiteral("stadex.lock")))
{
}

QString ProgramFolderLock::refusal() const
{
    const QString folder = QDir::toNativeSeparators(QDir::cleanPath(m_folder));
    // A lock file that is there but cannot be taken gets its own text; otherwise the refusal means
    // another program holds the folder.
    if (m_lock.state() == FileLock::State::Unusable)
        return unusableLockText(m_lock.lockFile(), QStringLiteral("папкой ") + folder);
    return QStringLiteral("Программа Stadex уже работает с папкой %1. Второй запуск с той же папкой "
                          "невозможен: работайте в уже открытой программе.")
        .arg(folder);
}

QString programFolder(const QStringList &arguments, const QString &executableDir)
{
    // "--home" takes the argument after it. A "--home" with nothing after it is ignored and the
    // search goes on to the environment. For example, {"stadex", "--home", "/srv/st"} gives
    // "/srv/st/".
    const int at = arguments.indexOf(QStringLiteral("--home"));
    if (at >= 0 && at + 1 < arguments.size())
        return withSlash(arguments.at(at + 1));
    const QString fromEnvironment = qEnvironmentVariable("STADEX_HOME");
    if (!fromEnvironment.isEmpty())
        return withSlash(fromEnvironment);
    return withSlash(executableDir);
}

QString readIniPath(const QString &exeDir)
{
    QFile ini(exeDir + QStringLiteral("stadex.ini"));
    // A missing stadex.ini throws here; startWorkstation writes one before it reads.
    if (!ini.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Не удалось прочитать файл настроек %1: %2")
                        .arg(QDir::toNativeSeparators(ini.fileName()), ini.errorString()));
    QTextStream in(&ini);
    in.setEncoding(QStringConverter::Utf8);
    // Only the first line counts. An empty file gives an empty string, which startWorkstation then
    // refuses.
    return in.readLine();
}

void writeIniPath(const QString &exeDir, const QString &databasePath)
{
    // QSaveFile replaces stadex.ini only on commit, so a write that fails leaves the old file
    // whole.
    QSaveFile ini(exeDir + QStringLiteral("stadex.ini"));
    if (ini.open(QIODevice::WriteOnly | QIODevice::Text)) {
        ini.write(databasePath.toUtf8());
        ini.write("\n");
        if (ini.commit())
            return;
    }
    // This is reached when either open or commit fails; errorString tells which.
    throw Error(QStringLiteral("Не удалось записать файл настроек %1: %2")
                    .arg(QDir::toNativeSeparators(ini.fileName()), ini.errorString()));
}

QString databaseOfIniLine(const QString &exeDir, const QString &line)
{
    const QString path = line.trimmed();
    if (path.isEmpty())
        return QString();
    // Example: with exeDir "/opt/st/", the line "data/x.db" gives "/opt/st/data/x.db", while
    // "/var/x.db" stays as it is.
    return QDir::isAbsolutePath(path) ? path : QDir::cleanPath(QDir(exeDir).absoluteFilePath(path));
}

QString iniLineOfDatabase(const QString &exeDir, const QString &databasePath)
{
    const QString path = QDir::cleanPath(QDir(exeDir).absoluteFilePath(databasePath.trimmed()));
    const QString relative = QDir(exeDir).relativeFilePath(path);
    // A path that leaves the folder, or that relativeFilePath cannot make relative, keeps its
    // absolute form. With exeDir "/opt/st/", "/opt/st/db/a.db" gives "db/a.db", but "/var/a.db"
    // gives "../../var/a.db", which falls back to "/var/a.db".
    if (relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative) || relative == QStringLiteral(".."))
        return path;
    return relative;
}

QString readIniDatabase(const QString &exeDir)
{
    const QString line = readIniPath(exeDir).trimmed();
    const QString database = databaseOfIniLine(exeDir, line);
    // Only an absolute line can be rewritten, and only when it names a file inside the folder; a
    // relative line is left untouched.
    if (QDir::isAbsolutePath(line)) {
        const QString relative = iniLineOfDatabase(exeDir, database);
        if (!QDir::isAbsolutePath(relative)) {
            // A folder that cannot be written keeps its line; it still opens.
            try {
                writeIniPath(exeDir, relative);
            } catch (const Error &) {
            }
        }
    }
    return database;
}

void provideSchema() { TDataMdl::setDataTables(dataTablesDdl()); }

StartupReport startWorkstation(const QString &exeDir)
{
    // The schema must be set before createFirstDatabase below creates tables from it.
    provideSchema();
    AppState &state = appState();
    state.exeDir = exeDir;

    // A folder with no settings file is set to use its own stadex.db, given relatively, so the
    // default database made below becomes the working one.
    if (!QFileInfo::exists(exeDir + QStringLiteral("stadex.ini")))
        writeIniPath(exeDir, QStringLiteral("stadex.db"));
    state.dbPathFromIni = readIniDatabase(exeDir);

    state.inDir = exeDir + QStringLiteral("in");
    state.outDir = exeDir + QStringLiteral("out");
    state.archDir = exeDir + QStringLiteral("arch");
    state.docDir = exeDir + QStringLiteral("doc");
    for (const QString &folder : {state.inDir, state.outDir, state.archDir, state.docDir})
        ensureFolder(folder);
    state.helpFilePath = installedFile(exeDir, QStringLiteral("StadexReg.html"));

    removeLeftovers(exeDir);
    const QString defaultDb = exeDir + QStringLiteral("stadex.db");
    const QString working = state.dbPathFromIni.trimmed();
    // Example: the ini names stadex.db, the file is gone and arch holds a whole copy. Then nothing
    // is made, the open below fails, and its notice names the copy. If the ini names another
    // database, the default one is made even when a copy exists.
    if (!QFileInfo::exists(defaultDb)) {
        // A folder that keeps whole copies of its working database has had
        // one: when that database is gone, the start names the copy to
        // restore from rather than giving an empty one.
        const bool lost = QDir::cleanPath(QFileInfo(working).absoluteFilePath()) == QDir::cleanPath(defaultDb)
                          && !newestWholeArchive(state.archDir).isEmpty();
        if (!lost)
            createFirstDatabase(defaultDb);
    }

    // This check comes after the default database is made, so a folder whose ini line is empty
    // still gets its stadex.db.
    if (working.isEmpty())
        throw Error(QStringLiteral("В файле stadex.ini не указана рабочая база данных."));
    try {
        dataMdl().open(working);
    } catch (const Error &) {
        // The program runs on without a database; a restore from the archive
        // opens one.
        const QString notice = unopenedNotice(working, state.archDir);
        // When unopenedNotice has nothing to add, the original error is thrown unchanged.
        if (notice.isEmpty())
            throw;
        throw Error(notice);
    }

    StartupReport report;
    // A damaged database is open for reading only: nothing the operator
    // types goes into it, and the notice says so.
    const bool damaged = !quickCheck(dataMdl().database()).isEmpty();
    if (damaged) {
        const QString database = dataMdl().path();
        // The same path is reopened read-only, replacing the connection just made.
        dataMdl().open(database, TDataMdl::Access::ReadOnly);
        report.notices = QStringList{upkeeptext::damagedAtStart(database, state.archDir)};
    } else {
        report.notices = writeNotices(exeDir, dataMdl().path());
    }
    // On a damaged database a failing count leaves firstSettingsNeeded false instead of stopping
    // the start; on a sound one the error goes on up.
    try {
        report.firstSettingsNeeded =
            dataMdl().scalar(QStringLiteral("select count(*) from k1obl")).toInt() == 0;
    } catch (const Error &) {
        if (!damaged)
            throw;
    }
    return report;
}

} // namespace stadex
