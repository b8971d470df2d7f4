#include "maintenance/upkeep.h"

#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "tables/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
QString notStadex(const QString &file)
{
    return QStringLiteral("Файл не является базой данных Stadex: ") + QDir::toNativeSeparators(file);
}
QString databaseNotFound(const QString &file)
{
    return QStringLiteral("Файл базы данных \"") + QDir::toNativeSeparators(file)
           + QStringLiteral("\" не найден!!!");
}
const char engineFailed[] = "База не может быть сжата.Выйдите из программы и попробуйте еще раз.";
const char compactFailed[] = "Не удалось сжать БД. Выйдите из программы и попробуйте еще раз.";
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
} // namespace upkeeptext

namespace {
// Writes the file's data through to the disk.
bool syncFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ::fsync(file.handle()) == 0;
}

// A whole copy of `source` under `target`, made beside it first and renamed
// into place, so that `target` is never a part of a copy.
bool copyWhole(const QString &source, const QString &target)
{
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part) || !syncFile(part) || !replaceFile(part, target, nullptr)) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// Deletes all rows of a data table; a line when there were any.
void CleanTable(const QString &table, QStringList &lines)
{
    QSqlQuery query = dataMdl().run(QStringLiteral("delete from \"%1\"").arg(table));
    if (query.numRowsAffected() > 0)
        lines.append(QStringLiteral("Таблица %1 очищена.").arg(table));
}

// Writes a compacted copy of the database into target; empty on success,
// else the database's text.
QString CompressBD(const QString &database, const QString &target)
{
    const QString name = QStringLiteral("stadex-compact-") + QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(database).absoluteFilePath())
                               .toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.prepare(QStringLiteral("vacuum into ?"))) {
                failure = query.lastError().text();
            } else {
                query.addBindValue(QFileInfo(target).absoluteFilePath());
                if (!query.exec())
                    failure = query.lastError().text();
            }
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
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

ConnectionPause::ConnectionPause(const QString &path)
    : m_path(path), m_wasOpen(dataMdl().isOpen())
{
    dataMdl().close();
}

ConnectionPause::~ConnectionPause()
{
    if (!m_wasOpen || !QFileInfo(m_path).isFile())
        return;
    try {
        dataMdl().open(m_path);
    } catch (const Error &) {
        // The next database action reports that the connection is closed.
    }
}

QString archiveCopy(const QString &database, const QString &archDir, const QDateTime &time)
{
    const QString target =
        archDir + QStringLiteral("/stadex") + time.toString(QStringLiteral("ddMMyyHHmm")) + QStringLiteral(".db");
    ConnectionPause pause(database);
    if (!QFileInfo(database).isFile() || !QDir().mkpath(archDir) || !copyWhole(database, target))
        throw Error(QString::fromUtf8(upkeeptext::archiveFailed));
    return target;
}

RestoreOutcome restoreCopy(const QString &source, const QString &database)
{
    if (!TDataMdl::isStadexDatabase(source))
        return RestoreOutcome::NotStadex;
    ConnectionPause pause(database);
    return copyWhole(source, database) ? RestoreOutcome::Restored : RestoreOutcome::Failed;
}

CompactResult compactFile(const QString &database, const QString &archDir, const QDateTime &time,
                          FileReplacer replace)
{
    if (!replace)
        replace = replaceFile;
    CompactResult result;
    ConnectionPause pause(database);
    const QString temp = QFileInfo(database).absolutePath() + QStringLiteral("/tempstadex.db");
    QFile::remove(temp);
    if (!QFileInfo(database).isFile()) {
        result.outcome = CompactOutcome::NotFound;
        return result;
    }

    result.detail = CompressBD(database, temp);
    if (result.detail.isEmpty() && !syncFile(temp))
        result.detail = QStringLiteral("Не удалось записать %1").arg(QDir::toNativeSeparators(temp));
    if (!result.detail.isEmpty()) {
        QFile::remove(temp);
        result.outcome = CompactOutcome::EngineFailed;
        return result;
    }

    result.archiveName = archDir + QStringLiteral("/stadex")
                         + time.toString(QStringLiteral("ddMMyyHHmmss")) + QStringLiteral(".db");
    if (!QDir().mkpath(archDir) || !copyWhole(database, result.archiveName)) {
        QFile::remove(temp);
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
    result.outcome = CompactOutcome::Compacted;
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
