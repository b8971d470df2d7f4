// stadex.ini names a database inside the program folder relative to it, so a
// copied or moved folder works on its own database.
#include "app/formoption.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/datamodule.h"
#include "platform/state.h"
#include "seconddb.h"
#include "workplace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace stadex;

namespace {

// Copies every file under from to the same relative place under to, creating folders as needed.
// Empty folders are not copied, and a failed copy fails the test with the file's path as the
// message.
void copyFolder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY2(QFile::copy(file, target), qPrintable(file));
    }
}

// The settings row of a database file, read through a connection of its own.
QString settingsRowOf(const QString &file)
{
    // A unique connection name keeps this read apart from the application's connection and from
    // earlier calls.
    const QString name = QUuid::createUuid().toString();
    QString row;
    {
        // The database object lives in an inner scope so it is destroyed before removeDatabase is
        // called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("select cobl, god from k1obl"), db);
            // Only the first row is read, as cobl and god joined by a blank; a file that does not
            // open, or an empty table, gives an empty string.
            if (query.next())
                row = query.value(0).toString() + u' ' + query.value(1).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return row;
}

} // namespace

// Checks how the ini line maps to and from a database path relative to the program folder.
class IniPathTest : public QObject {
    Q_OBJECT
private slots:
    void lineOfADatabase_data();
    void lineOfADatabase();
    void copiedFolderOpensItsOwnDatabase();
    void oldAbsoluteLineOfTheOwnDatabaseIsMadeRelative();
    void absoluteLineElsewhereStaysAndOpens();
    void relativePathsAreReadAgainstTheProgramFolder();
};

void IniPathTest::lineOfADatabase_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("line");
    QTest::newRow("the folder's own file") << "/srv/stadex/stadex.db" << "stadex.db";
    QTest::newRow("below the folder") << "/srv/stadex/second/stadex.db" << "second/stadex.db";
    QTest::newRow("elsewhere") << "/data/stadex.db" << "/data/stadex.db";
    QTest::newRow("a folder named alike") << "/srv/stadex2/stadex.db" << "/srv/stadex2/stadex.db";
    QTest::newRow("the parent folder") << "/srv/stadex.db" << "/srv/stadex.db";
    QTest::newRow("a roundabout way in") << "/srv/other/../stadex/stadex.db" << "stadex.db";
}

void IniPathTest::lineOfADatabase()
{
    QFETCH(QString, database);
    QFETCH(QString, line);
    // The trailing slash of home is part of the input given to both functions.
    const QString home = QStringLiteral("/srv/stadex/");
    QCOMPARE(iniLineOfDatabase(home, database), line);
    // Reading the line back gives the cleaned database path, so the mapping round-trips. Blanks
    // around the line are ignored, and an empty line maps to an empty path.
    QCOMPARE(databaseOfIniLine(home, line), QDir::cleanPath(database));
    QCOMPARE(databaseOfIniLine(home, QStringLiteral("  ") + line + QStringLiteral(" ")), QDir::cleanPath(database));
    QCOMPARE(databaseOfIniLine(home, QString()), QString());
}

void IniPathTest::copiedFolderOpensItsOwnDatabase()
{
    Workplace original;
    const QString originalDb = original.path("stadex.db");
    QCOMPARE(readIniPath(original.home()), QString("stadex.db"));
    // Closed before the copy, so the database file is copied with no connection open on it.
    dataMdl().close();

    QTemporaryDir copyDir;
    copyFolder(original.home(), copyDir.path());
    // programFolder reads the --home argument. Its result has stadex.db appended directly below,
    // so it ends with a separator.
    const QString copyHome = programFolder({QStringLiteral("--home"), copyDir.path()}, {});
    // Pointing exeDir at the copy is what makes the main window resolve the copy's relative ini
    // line inside the copy.
    appState().exeDir = copyHome;
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString copyDb = copyHome + QStringLiteral("stadex.db");
    QCOMPARE(dataMdl().path(), copyDb);
    QCOMPARE(window.databasePanel(), QString("Рабочая БД  ") + copyDb);
    // No dialog means the copy's database opened without any message.
    QVERIFY(original.dialogs.shown().isEmpty());

    // A save in the copy stays in the copy.
    QCOMPARE(storeSettingsRow(QStringLiteral("Белгородская область"), QStringLiteral("2024")),
             SettingsOutcome::Saved);
    // Closed so that settingsRowOf reads the saved row from the file through its own connection.
    dataMdl().close();
    QCOMPARE(settingsRowOf(copyDb), QString("31 2024"));
    // The original still holds the seeded 36 2025, so each folder kept its own database.
    QCOMPARE(settingsRowOf(originalDb), QString("36 2025"));
}

void IniPathTest::oldAbsoluteLineOfTheOwnDatabaseIsMadeRelative()
{
    Workplace place;
    dataMdl().close();
    // Writes the absolute path of the folder's own database into the ini; start-up rewrites it as
    // the relative stadex.db and opens the same file.
    writeIniPath(place.home(), place.path("stadex.db"));
    startWorkstation(place.home());
    QCOMPARE(readIniPath(place.home()), QString("stadex.db"));
    QCOMPARE(appState().dbPathFromIni, place.path("stadex.db"));
    QCOMPARE(dataMdl().path(), place.path("stadex.db"));
}

void IniPathTest::absoluteLineElsewhereStaysAndOpens()
{
    Workplace place;
    QTemporaryDir elsewhere;
    const QString other = QDir(elsewhere.path()).filePath(QStringLiteral("stadex.db"));
    makeSecondDatabase(other);
    dataMdl().close();
    // An absolute line that points outside the program folder is kept as written and opened as it
    // is.
    writeIniPath(place.home(), other);
    startWorkstation(place.home());
    QCOMPARE(readIniPath(place.home()), other);
    QCOMPARE(appState().dbPathFromIni, other);
    QCOMPARE(dataMdl().path(), other);
}

void IniPathTest::relativePathsAreReadAgainstTheProgramFolder()
{
    Workplace place;
    QVERIFY(QDir().mkpath(place.path("second")));
    makeSecondDatabase(place.path("second/stadex.db"));
    // The working directory is not the program folder.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // With the working directory elsewhere, a relative path resolved against it would name a
    // different file.
    QDir::setCurrent(elsewhere.path());

    // The settings window takes a path relative to the program folder ...
    switchDatabase(QStringLiteral("second/stadex.db"));
    QCOMPARE(dataMdl().path(), place.path("second/stadex.db"));
    // The ini keeps the line relative, as it was given.
    QCOMPARE(readIniPath(place.home()), QString("second/stadex.db"));
    // ... and the next start opens what the relative line names.
    dataMdl().close();
    startWorkstation(place.home());
    QCOMPARE(dataMdl().path(), place.path("second/stadex.db"));
    QCOMPARE(appState().dbPathFromIni, place.path("second/stadex.db"));
    // Restores the working directory saved at the start.
    QDir::setCurrent(before);
}

QTEST_MAIN(IniPathTest)
#include "tst_inipath.moc"
