#include "maintenance/upkeep.h"

#include "maintenance/exchange.h"

#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "tables/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace stadex {

namespace upkeeptext {
QString archiveDone(const QString &file)
{
    return QStringLiteral("Создана копия БД   ") + QDir::toNativeSeparators(file);
}
const char archiveFailed[] =
    "Не удалось создать копию БД, возможно БД занята, освободите и попробуйте еще раз!";
QString restoreQuestion(const QString &file)
{
    return QStringLiteral("Вы действительно хотите восстановиться из ") + QDir::toNativeSeparators(file)
           + u'?';
}
const char restoreDone[] = "БД успешно восстановлена из копии.";
const char restoreFailed[] =
    "Не удалось восстановить БД, возможно БД занята, освободите и попробуйте еще раз!";
QString notStadex(const QString &file) { return notStadexText(file); }
QString sourceDamaged(const QString &file, const QString &why)
{
    return QStringLiteral("Не удалось восстановить БД из %1: %2. Выберите другую копию.")
        .arg(QDir::toNativeSeparators(file), asClause(why));
}
QString databaseNotFound(const QString &file)
{
    return QStringLiteral("Файл базы данных \"") + QDir::toNativeSeparators(file)
           + QStringLiteral("\" не найден!!!");
}
const char engineFailed[] = "База не может быть сжата.Выйдите из программы и попробуйте еще раз.";
const char compactFailed[] = "Не удалось сжать БД. Выйдите из программы и попробуйте еще раз.";

namespace {
// A cause the operator can act on, as opposed to a busy database or a
// failure the engine does not name.
bool named(EngineFault fault)
{
    return fault != EngineFault::None && fault != EngineFault::Other && fault != EngineFault::Busy;
}
} // namespace

QString archiveFailure(EngineFault fault, const QString &detail)
{
    if (!named(fault))
        return QString::fromUtf8(archiveFailed);
    return QStringLiteral("Не удалось создать копию БД: ") + asClause(detail) + u'.';
}

QString compactFailure(EngineFault fault, const QString &detail, const char *usualText)
{
    if (!named(fault))
        return QString::fromUtf8(usualText);
    return QStringLiteral("Не удалось сжать БД: ") + asClause(detail) + u'.';
}

QString restoreFailure(EngineFault fault, const QString &detail)
{
    if (!named(fault))
        return QString::fromUtf8(restoreFailed);
    return QStringLiteral("Не удалось восстановить БД: ") + asClause(detail) + u'.';
}

QString movedToArchive(const QString &file)
{
    return QStringLiteral("Файл базы данных ДО УПАКОВКИ был помещен в архив:  ")
           + QDir::toNativeSeparators(file);
}
QString compacted(const QString &databaseFileName)
{
    return QStringLiteral("Файл базы данных ") + databaseFileName + QStringLiteral(" был успешно сжат.");
}
const char clearQuestion[] = "Удалить все записи из 18 таблиц?";
QString reopenFailed(const QString &why)
{
    return QStringLiteral("После операции база данных не открылась.\n") + why
           + QStringLiteral("\nВыйдите из программы и запустите ее снова. Если база данных не откроется, "
                            "восстановите ее из архива.");
}

namespace {
// Where to turn when the database is damaged.
QString restoreAdvice(const QString &archDir)
{
    const QString copy = newestWholeArchive(archDir);
    if (copy.isEmpty())
        return QStringLiteral("Целой копии БД в папке %1 нет.").arg(QDir::toNativeSeparators(archDir));
    return QStringLiteral("Восстановите БД из архива: самая новая целая копия — %1.")
        .arg(QDir::toNativeSeparators(copy));
}

// What to do when the start cannot open the database.
QString restoreAtStartAdvice(const QString &archDir)
{
    const QString copy = newestWholeArchive(archDir);
    if (copy.isEmpty())
        return QStringLiteral("Целой копии БД в папке %1 нет.").arg(QDir::toNativeSeparators(archDir));
    return QStringLiteral("Восстановите БД из архива (меню \"Системные работы\", \"Восстановить БД из "
                          "архива\"): самая новая целая копия — %1.")
        .arg(QDir::toNativeSeparators(copy));
}
} // namespace

QString unopenableAtStart(const QString &database, const QString &engineText, const QString &archDir)
{
    return QStringLiteral("База данных %1 повреждена и не открывается (%2). ")
               .arg(QDir::toNativeSeparators(database), engineText)
           + restoreAtStartAdvice(archDir);
}

QString missingAtStart(const QString &database, const QString &archDir)
{
    return QStringLiteral("Файл базы данных %1 не найден, база данных не открыта. ")
               .arg(QDir::toNativeSeparators(database))
           + restoreAtStartAdvice(archDir);
}

QString unreadableAtStart(const QString &database, const QString &archDir)
{
    return QStringLiteral("Нет права чтения файла базы данных %1, база данных не открыта. ")
               .arg(QDir::toNativeSeparators(database))
           + restoreAtStartAdvice(archDir);
}

QString damagedAtStart(const QString &database, const QString &archDir)
{
    return QStringLiteral("База данных %1 повреждена. Она открыта только для чтения: данные можно смотреть, "
                          "но изменения не сохранятся. ")
               .arg(QDir::toNativeSeparators(database))
           + restoreAdvice(archDir);
}

QString archiveDamaged(const QString &database, const QString &archDir)
{
    return QStringLiteral("Не удалось создать копию БД: база данных %1 повреждена. ")
               .arg(QDir::toNativeSeparators(database))
           + restoreAdvice(archDir);
}

QString compactDamaged(const QString &database, const QString &archDir)
{
    return QStringLiteral("Не удалось сжать БД: база данных %1 повреждена. ")
               .arg(QDir::toNativeSeparators(database))
           + restoreAdvice(archDir);
}
} // namespace upkeeptext

bool syncFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ::fsync(file.handle()) == 0;
}

void removeWithJournals(const QString &file)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

namespace {
// The disk of `folder` has less room left than `bytes`.
bool noRoomFor(const QString &folder, qint64 bytes)
{
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.bytesAvailable() < bytes;
}

// Tried rather than asked, so that it is this program's right that counts.
bool readable(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

// A whole copy of `source` under `target`, made beside it first and renamed
// into place, so that `target` is never a part of a copy. A source that
// cannot be read gets `target` as a second name instead, as it is.
bool copyWhole(const QString &source, const QString &target)
{
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part) || !syncFile(part) || !replaceFile(part, target, nullptr)) {
        QFile::remove(part);
        return !readable(source)
               && ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
    }
    return true;
}

bool writable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// A database in WAL mode keeps its last commits in the -wal file beside it
// until they are written back into the file itself.
bool commitsInWal(const QString &database)
{
    QFile file(database);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && header.at(18) == 2
           && QFileInfo(database + QStringLiteral("-wal")).size() > 0;
}

// A consistent copy of the database, WAL included, read through SQLite
// without writing it; empty on success, else the database's text.
QString copyThroughEngine(const QString &source, const QString &target)
{
    const QString name = QStringLiteral("stadex-source-") + QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=ro"));
        if (!db.open()) {
            failure = errorText(db.lastError());
        } else {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("vacuum into ?"));
            query.addBindValue(QFileInfo(target).absoluteFilePath());
            if (!query.exec())
                failure = errorText(query.lastError());
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (failure.isEmpty() && !syncFile(target))
        failure = QStringLiteral("не удалось записать %1").arg(QDir::toNativeSeparators(target));
    return failure;
}

// The journals SQLite may keep beside a database, by their suffixes.
const char *const kJournals[] = {"-journal", "-wal", "-shm"};

// Gives a copy the rollback journal the program works with: a file another
// program left in WAL mode would otherwise keep -wal and -shm files beside
// it from its first open on. The copy is not yet anybody's, so the switch
// has it alone. Empty on success, else the database's text.
QString toRollbackJournal(const QString &path)
{
    const QString name = QStringLiteral("stadex-journal-") + QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        if (!db.open()) {
            failure = errorText(db.lastError());
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("pragma journal_mode = delete")))
                failure = errorText(query.lastError());
            else if (!query.next() || query.value(0).toString().toLower() != u"delete")
                failure = query.lastError().isValid() ? errorText(query.lastError())
                                                      : QStringLiteral("журнал базы данных не переключен");
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    for (const char *suffix : {"-wal", "-shm"})
        if (failure.isEmpty() && QFileInfo::exists(path + QLatin1String(suffix)))
            failure = QStringLiteral("рядом с копией остался файл %1")
                          .arg(QDir::toNativeSeparators(path + QLatin1String(suffix)));
    return failure;
}

// Deletes all rows of a data table; a line when there were any.
void CleanTable(const QString &table, QStringList &lines)
{
    QSqlQuery query = dataMdl().run(QStringLiteral("delete from \"%1\"").arg(table));
    if (query.numRowsAffected() > 0)
        lines.append(QStringLiteral("Таблица %1 очищена.").arg(table));
}
} // namespace

// Whoever opens `to` finds the old file or the new one, never a part or
// nothing: a POSIX rename replaces the name in one step.
bool replaceFile(const QString &from, const QString &to, QString *why)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QString workingDatabasePath()
{
    if (dataMdl().isOpen())
        return dataMdl().path();
    const QString fromIni = appState().dbPathFromIni.trimmed();
    if (!fromIni.isEmpty())
        return QFileInfo(fromIni).absoluteFilePath();
    return appState().exeDir + QStringLiteral("stadex.db");
}

QString readOnlyNotice(const QString &database)
{
    const QFileInfo file(database);
    if (!file.isFile() || !readable(database))
        return {};
    QString denied;
    if (!writable(database))
        denied = QStringLiteral("файл базы данных ") + QDir::toNativeSeparators(database);
    else if (!writable(file.absolutePath()))
        denied = QStringLiteral("папку базы данных ") + QDir::toNativeSeparators(file.absolutePath());
    if (denied.isEmpty())
        return {};
    return QStringLiteral("Нет права записи в %1. База данных открыта только для чтения: "
                          "данные можно смотреть, но изменения не сохранятся.")
        .arg(denied);
}

QString newestWholeArchive(const QString &archDir)
{
    const QFileInfoList copies =
        QDir(archDir).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Time);
    for (const QFileInfo &copy : copies)
        if (TDataMdl::isStadexDatabase(copy.absoluteFilePath()))
            return copy.absoluteFilePath();
    return {};
}

QString compactionFileOf(const QString &database)
{
    // The folder as the system resolves it, so that the file's lock is the
    // one a program naming the file by any road would take.
    const QFileInfo file(database);
    QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = file.absolutePath();
    return folder + QStringLiteral("/temp") + file.fileName();
}

namespace {
// Holds the lock of a database for the life of the object, unless the
// working connection holds it already; refused when another program has it.
class DatabaseLockProbe {
public:
    explicit DatabaseLockProbe(const QString &database)
    {
        if (!dataMdl().holdsLockOf(database))
            m_lock = std::make_unique<FileLock>(TDataMdl::lockFileOf(database));
    }
    bool refused() const { return m_lock && m_lock->refused(); }

private:
    std::unique_ptr<FileLock> m_lock;
};

bool sameFile(const QString &a, const QString &b) { return TDataMdl::lockFileOf(a) == TDataMdl::lockFileOf(b); }

// Removes what a killed compaction of the database left, when nobody works
// on the database and its compaction file is no program's database: not this
// one's (a stadex.ini may name any file) and not another's (it holds the
// file's lock). heldHere: this program holds the database already (a job's
// pause of the connection), so the database's lock is not asked again.
void removeCompactionLeftover(const QString &database, bool heldHere = false)
{
    const QString temp = compactionFileOf(database);
    bool left = false;
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        left = left || QFileInfo::exists(temp + QLatin1String(suffix));
    if (!left || sameFile(temp, workingDatabasePath()))
        return;
    if (!heldHere) {
        const DatabaseLockProbe owner(database);
        if (owner.refused())
            return;
    }
    const DatabaseLockProbe other(temp);
    if (!other.refused())
        removeWithJournals(temp);
}
} // namespace
QString unopenedNotice(const QString &database, const QString &archDir)
{
    const QFileInfo file(database);
    if (!file.exists())
        return upkeeptext::missingAtStart(database, archDir);
    if (!file.isFile())
        return {};
    if (!readable(database))
        return upkeeptext::unreadableAtStart(database, archDir);
    // The database's own word on the file, read without writing it.
    const QString name = QStringLiteral("stadex-unopened-") + QUuid::createUuid().toString();
    QString damage;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=ro"));
        QSqlError error;
        if (!db.open()) {
            error = db.lastError();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("select count(*) from sqlite_master"))) {
                error = query.lastError();
            } else {
                query.finish();
                if (!query.exec(QStringLiteral("pragma quick_check(1)"))) {
                    error = query.lastError();
                } else if (query.next() && query.value(0).toString() != u"ok") {
                    damage = query.value(0).toString().section(u'\n', 0, 0);
                }
            }
            query.finish();
            db.close();
        }
        // SQLITE_CORRUPT and SQLITE_NOTADB.
        const int code = error.nativeErrorCode().toInt() & 0xff;
        if (code == 11 || code == 26)
            damage = error.databaseText();
    }
    QSqlDatabase::removeDatabase(name);
    if (damage.isEmpty())
        return {};
    return upkeeptext::unopenableAtStart(database, damage, archDir);
}

void removeLeftovers(const QString &exeDir)
{
    // The folder's own database may be another program's working one (its
    // stadex.ini names it); what lies beside it is then that program's.
    const QString database = exeDir + QStringLiteral("stadex.db");
    {
        const DatabaseLockProbe probe(database);
        if (!probe.refused())
            removeWithJournals(database + QStringLiteral(".part"));
    }
    removeCompactionLeftover(database);
    // A working database elsewhere has a compaction file of its own beside it.
    const QString working = workingDatabasePath();
    if (!sameFile(working, database))
        removeCompactionLeftover(working);
    const QDir arch(exeDir + QStringLiteral("arch"));
    for (const QString &part : arch.entryList({QStringLiteral("*.db.part")}, QDir::Files))
        removeWithJournals(arch.absoluteFilePath(part));
    // Journals whose part is gone already.
    for (const QString &journal :
         arch.entryList({QStringLiteral("*.db.part-journal"), QStringLiteral("*.db.part-wal"),
                         QStringLiteral("*.db.part-shm")},
                        QDir::Files))
        QFile::remove(arch.absoluteFilePath(journal));
    removeUnfinishedSends(exeDir);
}

QString freeArchiveName(const QString &archDir, const QString &stamp)
{
    const QString base = archDir + QStringLiteral("/stadex") + stamp;
    QString name = base + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral(".part")); ++n)
        name = base + u'_' + QString::number(n) + QStringLiteral(".db");
    return name;
}

ConnectionPause::ConnectionPause(const QString &path)
    : m_path(path), m_wasOpen(dataMdl().isOpen()), m_readOnly(dataMdl().readOnly())
{
    dataMdl().close(true);
    if (!dataMdl().holdsLockOf(path))
        m_lock = std::make_unique<FileLock>(TDataMdl::lockFileOf(path));
}

ConnectionPause::~ConnectionPause()
{
    if (!m_wasOpen || !QFileInfo(m_path).isFile())
        return;
    try {
        reopen();
    } catch (const Error &) {
        // The next database action reports that the connection is closed.
    }
}

void ConnectionPause::reopen()
{
    // The data module takes the hold over.
    m_lock.reset();
    dataMdl().open(m_path, m_readOnly ? TDataMdl::Access::ReadOnly : TDataMdl::Access::ReadWrite);
}

QString ConnectionPause::resume()
{
    if (!m_wasOpen)
        return {};
    m_wasOpen = false;
    try {
        reopen();
    } catch (const Error &e) {
        return upkeeptext::reopenFailed(e.message());
    }
    return {};
}

ExclusiveHold::ExclusiveHold(const QString &database)
    : m_connection(QStringLiteral("stadex-hold-") + QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(database).absoluteFilePath())
                           .toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=rw"));
    if (!db.open()) {
        m_failure = errorText(db.lastError());
        m_fault = engineFault(db.lastError());
        return;
    }
    QSqlQuery query(db);
    QString answer; // first value of the last statement
    const auto run = [&](const char *sql) {
        if (query.exec(QString::fromLatin1(sql))) {
            answer = query.next() ? query.value(0).toString().toLower() : QString();
            query.finish();
            return true;
        }
        const QSqlError error = query.lastError();
        m_failure = errorText(error);
        m_fault = engineFault(error);
        m_busy = m_fault == EngineFault::Busy;
        m_damaged = m_fault == EngineFault::Damaged;
        return false;
    };
    // The first read plays back and deletes a journal left in mid-commit. A
    // file another program left in WAL mode goes back to the rollback
    // journal. The lock is taken in the normal mode, which lets go between
    // its tries so that a writer in mid-transaction can finish; then the
    // exclusive mode keeps it past the commit.
    if (!run("select count(*) from sqlite_master") || !run("pragma journal_mode"))
        return;
    if (answer == u"wal" && !run("pragma journal_mode = delete"))
        return;
    if (!run("begin exclusive"))
        return;
    if (!run("pragma locking_mode = exclusive") || !run("commit"))
        run("rollback");
}

ExclusiveHold::~ExclusiveHold() { release(); }

QString ExclusiveHold::damage()
{
    if (!held())
        return m_damaged ? m_failure : QString();
    return quickCheck(QSqlDatabase::database(m_connection, false));
}

void ExclusiveHold::release()
{
    if (m_connection.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    if (m_failure.isEmpty())
        m_failure = QStringLiteral("released");
}

QString ExclusiveHold::vacuumInto(const QString &target)
{
    if (!held())
        return m_failure;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    QString failure;
    if (!query.prepare(QStringLiteral("vacuum into ?"))) {
        failure = errorText(query.lastError());
        m_fault = engineFault(query.lastError());
    } else {
        query.addBindValue(QFileInfo(target).absoluteFilePath());
        if (!query.exec()) {
            failure = errorText(query.lastError());
            m_fault = engineFault(query.lastError());
        }
    }
    query.finish();
    if (failure.isEmpty() && !syncFile(target)) {
        failure = QStringLiteral("Не удалось записать %1").arg(QDir::toNativeSeparators(target));
        m_fault = EngineFault::Other;
    }
    return failure;
}

QString ExclusiveHold::snapshotInto(const QString &target)
{
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    QString failure = vacuumInto(part);
    if (failure.isEmpty())
        replaceFile(part, target, &failure);
    if (!failure.isEmpty())
        QFile::remove(part);
    return failure;
}

ArchiveResult archiveCopy(const QString &database, const QString &archDir, const QDateTime &time)
{
    ArchiveResult result;
    result.copy =
        archDir + QStringLiteral("/stadex") + time.toString(QStringLiteral("ddMMyyHHmm")) + QStringLiteral(".db");
    ConnectionPause pause(database);
    if (!QFileInfo(database).isFile() || !QDir().mkpath(archDir))
        throw Error(QString::fromUtf8(upkeeptext::archiveFailed));
    {
        ExclusiveHold hold(database);
        if (!hold.damage().isEmpty())
            throw Error(upkeeptext::archiveDamaged(database, archDir));
        const QString failure = hold.snapshotInto(result.copy);
        if (!failure.isEmpty())
            throw Error(upkeeptext::archiveFailure(hold.fault(), failure));
    }
    result.reopenFailure = pause.resume();
    return result;
}

RestoreResult restoreCopy(const QString &source, const QString &database, const QString &archDir,
                          const QDateTime &time)
{
    RestoreResult result;
    // A database the start opened for reading only stays as it is.
    result.detail = readOnlyNotice(database);
    if (!result.detail.isEmpty()) {
        result.outcome = RestoreOutcome::ReadOnly;
        return result;
    }
    // The copy that will take the database's place is the one checked.
    const QString incoming = database + QStringLiteral(".part");
    // Journals an earlier part left must never meet the new copy.
    removeWithJournals(incoming);
    if (!QFileInfo(source).isFile()) {
        result.outcome = RestoreOutcome::NotStadex;
        result.detail = QStringLiteral("файл не найден");
        return result;
    }
    // A copy that did not fit names the full disk as its cause.
    const auto noRoom = [&](const QString &folder, const QString &file) {
        if (!noRoomFor(folder, QFileInfo(file).size()))
            return false;
        result.fault = EngineFault::DiskFull;
        result.detail = diskFullText();
        return true;
    };
    const QString databaseFolder = QFileInfo(database).absolutePath();
    if (commitsInWal(source)) {
        result.detail = copyThroughEngine(source, incoming);
        if (!result.detail.isEmpty()) {
            removeWithJournals(incoming);
            noRoom(databaseFolder, source);
            result.outcome = RestoreOutcome::Failed;
            return result;
        }
    } else if (!QFile::copy(source, incoming) || !syncFile(incoming)) {
        removeWithJournals(incoming);
        result.outcome = RestoreOutcome::Failed;
        if (!noRoom(databaseFolder, source))
            result.detail = QStringLiteral("не удалось скопировать файл");
        return result;
    }
    // An archive kept read-only still gives a database that can be written.
    QFile::setPermissions(incoming, QFile::permissions(incoming) | QFileDevice::ReadOwner
                                        | QFileDevice::WriteOwner);
    // Switched before the check, which then reads the copy without leaving
    // a -wal or -shm beside it; a file that is no database is told by the
    // check rather than by the switch.
    const QString rollbackFailure = toRollbackJournal(incoming);
    result.detail = TDataMdl::stadexProblem(incoming, TDataMdl::Check::Whole);
    if (!result.detail.isEmpty()) {
        removeWithJournals(incoming);
        result.outcome = RestoreOutcome::NotStadex;
        return result;
    }
    if (!rollbackFailure.isEmpty()) {
        removeWithJournals(incoming);
        result.outcome = RestoreOutcome::Failed;
        result.detail = rollbackFailure;
        return result;
    }

    const auto fail = [&](const QString &why) {
        removeWithJournals(incoming);
        if (!result.kept.isEmpty())
            QFile::remove(result.kept);
        result.kept.clear();
        result.outcome = RestoreOutcome::Failed;
        result.detail = why;
        return result;
    };
    ConnectionPause pause(database);
    if (pause.refused())
        return fail(QStringLiteral("база данных занята другой программой"));
    if (QFileInfo(database).isFile()) {
        ExclusiveHold hold(database);
        if (hold.busy())
            return fail(hold.failure());
        if (!QDir().mkpath(archDir))
            return fail(QStringLiteral("не удалось создать папку %1").arg(QDir::toNativeSeparators(archDir)));
        result.kept = freeArchiveName(archDir, time.toString(QStringLiteral("ddMMyyHHmmss")));
        if (!hold.held() || !hold.snapshotInto(result.kept).isEmpty()) {
            // A database too damaged to be read whole is kept as it lies.
            hold.release();
            if (!copyWhole(database, result.kept)) {
                fail(QStringLiteral("не удалось сохранить прежнюю базу данных"));
                noRoom(archDir, database);
                return result;
            }
        }
        QString why;
        if (!replaceFile(incoming, database, &why))
            return fail(why);
    } else {
        // A journal without its database must not meet the restored file.
        for (const char *suffix : kJournals)
            QFile::remove(database + QLatin1String(suffix));
        QString why;
        if (!replaceFile(incoming, database, &why))
            return fail(why);
    }
    result.outcome = RestoreOutcome::Restored;
    result.detail.clear();
    pause.replaced();
    result.reopenFailure = pause.resume();
    return result;
}

CompactResult compactFile(const QString &database, const QString &archDir, const QDateTime &time,
                          FileReplacer replace)
{
    if (!replace)
        replace = replaceFile;
    CompactResult result;
    ConnectionPause pause(database);
    // Each database has a compaction file of its own; only the one who holds
    // the database builds or removes it.
    const QString temp = compactionFileOf(database);
    if (!QFileInfo(database).isFile()) {
        removeCompactionLeftover(database, !pause.refused());
        result.outcome = CompactOutcome::NotFound;
        return result;
    }
    // A database the start opened for reading only stays as it is.
    result.detail = readOnlyNotice(database);
    if (!result.detail.isEmpty()) {
        result.outcome = CompactOutcome::ReadOnly;
        return result;
    }

    {
        ExclusiveHold hold(database);
        if (!hold.damage().isEmpty()) {
            result.detail = upkeeptext::compactDamaged(database, archDir);
            result.outcome = CompactOutcome::Damaged;
            return result;
        }
        if (!hold.held()) {
            result.detail = hold.failure();
            result.outcome = CompactOutcome::EngineFailed;
            return result;
        }
        // The name may be another program's database (its stadex.ini names
        // it), or this program's own: such a file is never touched.
        const DatabaseLockProbe tempLock(temp);
        if (tempLock.refused() || sameFile(temp, workingDatabasePath())) {
            result.detail = QStringLiteral("файл %1 — база данных, с которой работает программа Stadex")
                                .arg(QDir::toNativeSeparators(temp));
            result.outcome = CompactOutcome::EngineFailed;
            return result;
        }
        // What a killed compaction of this database left.
        removeWithJournals(temp);
        result.detail = hold.vacuumInto(temp);
        if (!result.detail.isEmpty()) {
            QFile::remove(temp);
            result.fault = hold.fault();
            result.outcome = CompactOutcome::EngineFailed;
            return result;
        }
        if (QDir().mkpath(archDir)) {
            result.archiveName =
                freeArchiveName(archDir, time.toString(QStringLiteral("ddMMyyHHmmss")));
            result.detail = hold.snapshotInto(result.archiveName);
        } else {
            result.detail = QStringLiteral("не удалось создать папку %1").arg(QDir::toNativeSeparators(archDir));
        }
        if (!result.detail.isEmpty()) {
            QFile::remove(temp);
            result.fault = hold.fault();
            result.outcome = CompactOutcome::ArchiveFailed;
            return result;
        }
        if (!replace(temp, database, &result.detail)) {
            // The old file never left its place; the archive copy goes again.
            QFile::remove(result.archiveName);
            QFile::remove(temp);
            result.outcome = CompactOutcome::ReplaceFailed;
            return result;
        }
    }
    result.outcome = CompactOutcome::Compacted;
    result.reopenFailure = pause.resume();
    return result;
}

QStringList clearDataTables()
{
    QStringList lines;
    Transaction transaction(dataMdl().database());
    for (const ReportTable &table : reportTables())
        CleanTable(table.dataTable, lines);
    transaction.commit();
    return lines;
}

} // namespace stadex
