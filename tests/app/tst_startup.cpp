/*
 * Tests the workstation start on a scratch program folder. The first start builds the subfolders,
 * the database and stadex.ini, and a repeat start must leave them untouched. Every test but
 * programFolderFromArgumentsAndEnvironment builds a Workplace, whose scripted dialogs collect the
 * messages shown. Most tests then start through startWorkstation or by showing TFormMain, and
 * check the dialogs, whether dataMdl() is open and what lies on disk. Other tests cover the folder
 * and database locks held through ProgramFolderLock and FileLock, unwritable and unreadable files,
 * leftovers of killed jobs removed at start, and the restore from an arch copy after the working
 * database fails to open. When the tests run as root, AsAnotherUser and giveToAnotherUser make
 * permission checks bite by working as another user for one block.
 */
#include "platform/datamodule.h"
#include "platform/errors.h"
#include "app/formoption.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "maintenance/upkeep.h"
#include "platform/state.h"
#include "refbooks/keychoice.h"
#include "unwritable.h"
#include "workplace.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace stadex;

namespace {
// Builds the text a refused second ProgramFolderLock must give; cleanPath drops a trailing slash,
// so a home of "/tmp/w/" appears in the text as "/tmp/w".
QString lockRefusal(const QString &home)
{
    return "Программа Stadex уже работает с папкой " + QDir::cleanPath(home)
           + ". Второй запуск с той же папкой невозможен: работайте в уже открытой программе.";
}

// Makes the parent folders first, so a path such as "arch/x.db.part" can be written into a fresh
// folder; a file that does not open is left unwritten without a word, and the default content
// makes the file non-empty.
void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Works as another user for the life of the object, when the tests run as
// root (to whom no permission is closed); else as the user it is.
class AsAnotherUser {
public:
    // The uid and gid taken on while an AsAnotherUser lives, and the owner that giveToAnotherUser
    // and the mode-000 lock file are given.
    static constexpr uid_t kNobody = 65534;
    // The group is changed before the user, since once the effective uid is no longer 0 the group
    // could not be changed. m_switched is true only when a switch was wanted, the process is root
    // and both calls succeeded; otherwise nothing changes.
    explicit AsAnotherUser(bool wanted = true)
        : m_switched(wanted && geteuid() == 0 && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0)
    {
    }
    // Restores in the reverse order, the uid first, because only with effective uid 0 can the
    // group be set back to 0; nothing is done when no switch happened.
    ~AsAnotherUser()
    {
        if (m_switched) {
            [[maybe_unused]] const int user = ::seteuid(0);
            [[maybe_unused]] const int group = ::setegid(0);
        }
    }
    // Copying is closed so that exactly one object restores the ids of one switch.
    AsAnotherUser(const AsAnotherUser &) = delete;
    AsAnotherUser &operator=(const AsAnotherUser &) = delete;

private:
    bool m_switched;
};

// Gives the folder and all it holds to the other user, when the tests run as
// root, so that the other user works in it as in a folder of their own.
void giveToAnotherUser(const QString &folder)
{
    // Only root can give files away; for any other user the folder is already their own.
    if (geteuid() != 0)
        return;
    // The folder itself and, through the iterator, every entry below it, hidden and system ones
    // included.
    QStringList paths{folder};
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths.append(entries.next());
    for (const QString &path : std::as_const(paths))
        QCOMPARE(::lchown(QFile::encodeName(path).constData(), AsAnotherUser::kNobody, AsAnotherUser::kNobody), 0);
}

// The whole content of the file, or an empty array when it does not open, as for a missing file.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites the file with the bytes; no folders are made, and a failed open writes nothing.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The years of the settings rows of the file, read apart from the working
// connection.
QStringList storedYears(const QString &path)
{
    QStringList years;
    {
        // A connection of its own name leaves the working connection of dataMdl() untouched. The
        // inner scope ends the QSqlDatabase handle before removeDatabase, which Qt expects to find
        // no handle of that connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "apart");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // A file that opens but lacks the table yields no rows, and so an empty list.
            query.exec("select god from k1obl");
            while (query.next())
                years.append(query.value(0).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("apart");
    return years;
}
} // namespace

// Each private slot is a test; a slot ending in _data fills the rows that the slot of the same
// name without the suffix runs once for.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartPreparesTheFolder();
    void secondStartChangesNothing();
    void programFolderFromArgumentsAndEnvironment();
    void damagedOrMissingDatabaseIsReported_data();
    void damagedOrMissingDatabaseIsReported();
    void readOnlyFolderIsReported();
    void onlyTheFirstLineOfTheIniCounts();
    void secondProgramOnTheFolderIsRefused();
    void unwritableFolderIsNotTakenForASecondProgram_data();
    void unwritableFolderIsNotTakenForASecondProgram();
    void unwritableDatabaseOpensForReading_data();
    void unwritableDatabaseOpensForReading();
    void lockThatCannotBeTakenRefusesTheStart_data();
    void lockThatCannotBeTakenRefusesTheStart();
    void leftoversOfKilledJobsGoAtStart_data();
    void leftoversOfKilledJobsGoAtStart();
    void leftoversBesideAWorkingDatabaseElsewhere_data();
    void leftoversBesideAWorkingDatabaseElsewhere();
    void workingDatabaseNamedLikeACompactionFileStays();
    void databaseThatDoesNotOpenIsRestoredAndWorkedOn_data();
    void databaseThatDoesNotOpenIsRestoredAndWorkedOn();
};

// The first start on an empty folder runs through the main window's show: it makes the subfolders,
// the database and stadex.ini, asks once for the first settings, and leaves the database open.
void StartupTest::firstStartPreparesTheFolder()
{
    Workplace place(Workplace::Seed::None);
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString db = place.path("stadex.db");
    // The database inside the folder is named relative to it.
    QCOMPARE(readIniPath(place.home()), QString("stadex.db"));
    // Each missing subfolder is named in the failure message through QVERIFY2.
    for (const char *folder : {"in", "out", "arch", "doc"})
        QVERIFY2(QFileInfo(place.path(folder)).isDir(), folder);
    QVERIFY(QFileInfo(db).isFile());
    QCOMPARE(dataMdl().path(), db);
    QCOMPARE(place.dialogs.texts(),
             QStringList{"Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку."});
    QCOMPARE(window.prompt(), QString("Выбирайте нужный пункт меню."));
    QCOMPARE(window.databasePanel(), QString("Рабочая БД  ") + db);

    // Every reference and settings table the new database must hold exactly once; the count comes
    // from sqlite_master, so a missing table gives 0.
    for (const char *table : {"spobl", "kokr", "kodra", "kodxoz", "kodkx", "sppor", "sklin", "kodup",
                              "kodst", "kodkb", "k1obl", "sprsost"}) {
        QVERIFY2(dataMdl().scalar("select count(*) from sqlite_master where type='table' and name=?",
                                  {QString(table)}).toInt() == 1, table);
    }
}

void StartupTest::secondStartChangesNothing()
{
    // Seeded with books and settings, so the start finds a prepared folder and needs no first
    // settings.
    Workplace place(Workplace::Seed::BooksAndSettings);
    QFile marker(place.path("doc/keep.txt"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write("x");
    marker.close();
    // Closed so that startWorkstation opens the database afresh, as a second program start would.
    dataMdl().close();
    // The modification time and the ini bytes are taken before the start; equal values afterwards
    // show that neither file was rewritten.
    const QDateTime dbTime = QFileInfo(place.path("stadex.db")).lastModified();
    const QByteArray ini = [&] { QFile f(place.path("stadex.ini")); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    const StartupReport report = startWorkstation(place.home());
    QVERIFY(!report.firstSettingsNeeded);
    QVERIFY(QFileInfo::exists(place.path("doc/keep.txt")));
    QCOMPARE(QFileInfo(place.path("stadex.db")).lastModified(), dbTime);
    QFile f(place.path("stadex.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), ini);
    // The settings row of the seed is still there after the start.
    QCOMPARE(dataMdl().scalar("select cobl from k1obl").toInt(), 36);
}

void StartupTest::programFolderFromArgumentsAndEnvironment()
{
    // The --home argument is used as given, already ending in a slash.
    QCOMPARE(programFolder({"stadex", "--home", "/tmp/x/"}, "/opt/stadex"), QString("/tmp/x/"));
    // Without --home, STADEX_HOME comes next; a missing trailing slash is added, so "/tmp/y" gives
    // "/tmp/y/".
    qputenv("STADEX_HOME", "/tmp/y");
    QCOMPARE(programFolder({"stadex"}, "/opt/stadex"), QString("/tmp/y/"));
    // Unset so that later tests see no STADEX_HOME; with neither source, the given default with a
    // slash added is the folder.
    qunsetenv("STADEX_HOME");
    QCOMPARE(programFolder({"stadex"}, "/opt/stadex"), QString("/opt/stadex/"));
}

void StartupTest::damagedOrMissingDatabaseIsReported_data()
{
    // content is what the named file holds, exists tells whether it is on disk, and named is the
    // file name stadex.ini points to, relative to the folder.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("named");
    QTest::newRow("damaged") << QByteArray("this is not a database at all, just text") << true << "other.db";
    QTest::newRow("missing") << QByteArray() << false << "other.db";
    // An empty name leaves the first line of stadex.ini empty.
    QTest::newRow("empty first line") << QByteArray() << false << "";
    // SQLite files, but not Stadex databases.
    QTest::newRow("only k1obl and tabl1") << QByteArray("k1obl tabl1") << true << "other.db";
    // The two SQLite rows carry marker contents only; the test builds the real files from them.
    QTest::newRow("a column missing") << QByteArray("column") << true << "other.db";
}

void StartupTest::damagedOrMissingDatabaseIsReported()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, named);
    Workplace place(Workplace::Seed::None);
    // With an empty name the path stays empty, and the ini names no file.
    const QString other = named.isEmpty() ? QString() : place.path(named);
    // For the last two rows content is a marker; the real SQLite file is built below and its bytes
    // replace the marker.
    const bool sqlite = content == "k1obl tabl1" || content == "column";
    if (content == "k1obl tabl1") {
        {
            // A foreign SQLite file with only two tables.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            db.setDatabaseName(other);
            QVERIFY(db.open());
            QSqlQuery(db).exec("create table k1obl (cobl INTEGER, god TEXT)");
            QSqlQuery(db).exec("insert into k1obl values (36, '2025')");
            QSqlQuery(db).exec("create table tabl1 (kobl INTEGER)");
            db.close();
        }
        QSqlDatabase::removeDatabase("foreign");
    } else if (content == "column") {
        // A complete Stadex database from which one column is dropped, so only a check of the
        // columns can reject it.
        TDataMdl::createDatabase(other);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            db.setDatabaseName(other);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec("alter table kodxoz drop column im"));
            db.close();
        }
        QSqlDatabase::removeDatabase("foreign");
    } else if (exists) {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The built file's bytes become the expected content, so the end of the test checks that it
    // stays byte for byte as it was.
    if (sqlite) {
        QFile f(other);
        QVERIFY(f.open(QIODevice::ReadOnly));
        content = f.readAll();
    }
    writeIniPath(place.home(), other);

    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Exactly one message, an error that names the file; for SQLite files that are not Stadex
    // databases it starts with the fixed wording and the path.
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    QVERIFY(place.dialogs.lastText().contains(other));
    if (sqlite)
        QVERIFY2(place.dialogs.lastText().startsWith("Файл не является базой данных Stadex: " + other),
                 qPrintable(place.dialogs.lastText()));
    // The rejected file is not left open.
    QVERIFY(!dataMdl().isOpen());
    // The status bar still names the database the settings file holds.
    QCOMPARE(window.databasePanel(), QString("Рабочая БД  ") + other);
    // The file named in stadex.ini is left as it was, and no new one appears.
    QCOMPARE(QFileInfo::exists(other), exists);
    if (exists) {
        QFile f(other);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }
}

void StartupTest::readOnlyFolderIsReported()
{
    Workplace place(Workplace::Seed::None);
    // Root writes into read-only folders; a folder below a plain file cannot
    // be written by anyone.
    const bool root = geteuid() == 0;
    QString home = place.home();
    // As root, home lies below the plain file blocker, so neither home nor its stadex.ini can be
    // made; for other users the folder loses its write permission instead.
    if (root) {
        QFile blocker(place.path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        home = place.path("blocker/home/");
    } else {
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Points the program folder at home, so the start works there.
    appState().exeDir = home;
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Write permission is given back once the start is done, so the folder can be written again
    // when the test ends.
    if (!root)
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    // The error names stadex.ini, the file that could not be written.
    QVERIFY(place.dialogs.lastText().contains("stadex.ini"));
    QVERIFY(!dataMdl().isOpen());
}

void StartupTest::onlyTheFirstLineOfTheIniCounts()
{
    Workplace place(Workplace::Seed::None);
    QFile ini(place.path("stadex.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // A second line is added to stadex.ini; only the first line names the database.
    ini.write((place.path("stadex.db") + "\nsecond line\n").toUtf8());
    ini.close();
    startWorkstation(place.home());
    QCOMPARE(appState().dbPathFromIni, place.path("stadex.db"));
    QCOMPARE(dataMdl().path(), place.path("stadex.db"));
}

void StartupTest::secondProgramOnTheFolderIsRefused()
{
    Workplace place(Workplace::Seed::None);
    QTemporaryDir otherDir;
    // A second, distinct folder, in the form programFolder gives.
    const QString other = programFolder({"--home", otherDir.path()}, {});
    {
        // Both locks live in one scope: while first holds the folder, second on the same folder is
        // refused with the lockRefusal text.
        const ProgramFolderLock first(place.home());
        QVERIFY(!first.refused());
        const ProgramFolderLock second(place.home());
        QVERIFY(second.refused());
        QCOMPARE(second.refusal(), lockRefusal(place.home()));
        // Another folder is another program's.
        QVERIFY(!ProgramFolderLock(other).refused());
    }
    // The first one ended; the folder is free again.
    QVERIFY(!ProgramFolderLock(place.home()).refused());
}

void StartupTest::unwritableFolderIsNotTakenForASecondProgram_data()
{
    // lockFileThere tells whether stadex.lock lies in the folder before the folder is made
    // unwritable.
    QTest::addColumn<bool>("lockFileThere");
    QTest::newRow("no lock file") << false;
    QTest::newRow("a lock file copied with the folder") << true;
}

void StartupTest::unwritableFolderIsNotTakenForASecondProgram()
{
    QFETCH(bool, lockFileThere);
    Workplace place(Workplace::Seed::None);
    if (lockFileThere)
        ProgramFolderLock(place.home());
    QCOMPARE(QFileInfo::exists(place.path("stadex.lock")), lockFileThere);
    // Unwritable keeps the folder read-only for its life; done() is false where the file system
    // cannot do that, and the test is then skipped.
    const Unwritable readOnly(place.home());
    if (!readOnly.done())
        QSKIP("this file system cannot make a folder unwritable");
    // Without a lock file none can be made, yet the start is not refused and no lock is held; with
    // one, the existing file is opened and locked, so a second lock is refused.
    const ProgramFolderLock first(place.home());
    QVERIFY(!first.refused());
    // Where the lock file could be opened, the lock still holds.
    QCOMPARE(ProgramFolderLock(place.home()).refused(), lockFileThere);
}

void StartupTest::unwritableDatabaseOpensForReading_data()
{
    // unwritable is a path below the folder, empty for the folder itself; databaseElsewhere moves
    // the database to another folder; notice is the expected message, with %db, %dbdir and %home
    // to fill in.
    QTest::addColumn<QString>("unwritable");
    QTest::addColumn<bool>("databaseElsewhere");
    QTest::addColumn<QString>("notice");
    QTest::newRow("database file") << "stadex.db" << false
                                   << "Нет права записи в файл базы данных %db. База данных открыта только для "
                                      "чтения: данные можно смотреть, но изменения не сохранятся.";
    QTest::newRow("program folder holding the database")
        << "" << false
        << "Нет права записи в папку базы данных %dbdir. База данных открыта только для чтения: данные можно "
           "смотреть, но изменения не сохранятся.";
    QTest::newRow("program folder, database elsewhere")
        << "" << true
        << "Нет права записи в папку программы %home. Архив, обмен и выгрузка в Excel не будут работать.";
}

void StartupTest::unwritableDatabaseOpensForReading()
{
    QFETCH(QString, unwritable);
    QFETCH(bool, databaseElsewhere);
    QFETCH(QString, notice);
    Workplace place(Workplace::Seed::BooksAndSettings);
    dataMdl().close();
    QTemporaryDir elsewhere;
    QString db = place.path("stadex.db");
    // The database is copied out to a temporary folder and stadex.ini is pointed at the copy, so
    // only the program folder is unwritable.
    if (databaseElsewhere) {
        const QString moved = elsewhere.path() + "/stadex.db";
        QVERIFY(QFile::copy(db, moved));
        db = moved;
        writeIniPath(place.home(), db);
    }
    const Unwritable readOnly(unwritable.isEmpty() ? place.home() : place.path(unwritable));
    if (!readOnly.done())
        QSKIP("this file system cannot make a file unwritable");
    // Clears the messages of the seeding, so only the start's notice is compared.
    place.dialogs.clear();

    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString folder = place.home();
    // home() ends in a slash, and chop drops it: "/tmp/w/" gives "/tmp/w", the form the notices
    // use for folders.
    folder.chop(1);
    // %dbdir is replaced before %db because "%db" is the start of "%dbdir"; replacing it first
    // would leave the database path followed by "dir". %dbdir and %home both stand for the program
    // folder.
    notice.replace("%dbdir", folder).replace("%db", db).replace("%home", folder);
    QCOMPARE(place.dialogs.texts(), QStringList{notice});
    // The notice is information, not an error: the start goes on with the database open for
    // reading.
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Information);
    // Open for reading.
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(dataMdl().scalar("select cobl from k1obl").toInt(), 36);
    QCOMPARE(window.prompt(), QString("Выбирайте нужный пункт меню."));
    // Closed while the file is still unwritable, before Unwritable ends at the scope's close.
    dataMdl().close();
}

void StartupTest::lockThatCannotBeTakenRefusesTheStart_data()
{
    // database chooses the database lock, stadex.db.lock, over the folder lock, stadex.lock; fault
    // is a mode-000 file or a dangling link, which gives four rows.
    QTest::addColumn<bool>("database");
    QTest::addColumn<QString>("fault");
    for (const bool database : {false, true}) {
        const char *lock = database ? "database lock" : "folder lock";
        QTest::addRow("%s: another owner's, mode 000", lock) << database << "mode 000";
        QTest::addRow("%s: a link to a missing folder", lock) << database << "link";
    }
}

void StartupTest::lockThatCannotBeTakenRefusesTheStart()
{
    QFETCH(bool, database);
    QFETCH(QString, fault);
    Workplace place(Workplace::Seed::Books);
    // Closed so the lock below is met by a fresh open.
    dataMdl().close();
    const QString db = place.path("stadex.db");
    const QString lockFile = database ? db + ".lock" : place.path("stadex.lock");
    // Removed first, because QFile::link does not replace an existing file.
    QFile::remove(lockFile);
    if (fault == "link") {
        // A symbolic link into a folder that does not exist, so the lock file can neither be
        // opened nor created through it.
        QVERIFY(QFile::link(place.path("missing/stadex.lock"), lockFile));
    } else {
        // An empty file with no permissions at all.
        writeFile(lockFile, {});
        QVERIFY(QFile::setPermissions(lockFile, {}));
        // As root, the file goes to the other user the block below runs as, and mode 000 still
        // closes it to that user. Without root no switch happens, and the file, the user's own, is
        // closed to them by its mode.
        if (geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(lockFile).constData(), AsAnotherUser::kNobody,
                             AsAnotherUser::kNobody),
                     0);
    }
    // The other user reaches the folder, as a colleague on the same machine would.
    QVERIFY(QFile::setPermissions(place.home(), QFile::permissions(place.home()) | QFileDevice::ReadOther
                                                    | QFileDevice::ExeOther));
    // The expected refusal names the database by its full path and the folder by its cleaned path.
    const QString guarded = database ? "базой данных " + db : "папкой " + QDir::cleanPath(place.home());
    const QString refusal = "Файл блокировки " + lockFile
                            + " нельзя открыть или занять, поэтому нельзя проверить, не работает ли с " + guarded
                            + " другая программа Stadex. Запуск невозможен: проверьте права на этот файл.";
    QString told;
    bool refused = false;
    {
        // Where the tests run as root, the lock is tried as the other user, since root opens files
        // whatever their mode.
        const AsAnotherUser other;
        if (database) {
            try {
                // Opening the database takes its lock; a refusal comes as an Error, whose message
                // is kept.
                dataMdl().open(db);
            } catch (const Error &e) {
                refused = true;
                told = e.message();
            }
        } else {
            // The folder lock reports a refusal through its state rather than by throwing.
            const ProgramFolderLock lock(place.home());
            refused = lock.refused();
            told = lock.refusal();
        }
    }
    QVERIFY(refused);
    QCOMPARE(told, refusal);
    // A refused database open leaves nothing open.
    QVERIFY(!dataMdl().isOpen());
}

void StartupTest::leftoversOfKilledJobsGoAtStart_data()
{
    // file is a path below the program folder; removed tells whether the start must delete it.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("removed");
    // What a killed first start, restore, compaction, archive or send leaves.
    for (const char *file : {"stadex.db.part", "stadex.db.part-journal", "tempstadex.db", "tempstadex.db-journal",
                             "arch/stadex0311251405.db.part", "arch/stadex0311251405.db.part-journal",
                             "arch/stadex031125140509_2.db.part", "out/36stadex0311251405.db.part",
                             "out/36stadex0311251405.db.part-journal"})
        QTest::newRow(file) << QString(file) << true;
    // Everything else stays.
    for (const char *file : {"arch/stadex0311251405.db", "arch/notes.txt", "arch/stadex.part", "arch/old/x.db.part",
                             "out/36stadex0311251405.db", "in/36stadex0311251405.db.part", "doc/x.db.part",
                             "other.db.part", "tempstadex.db.bak", "stadex.ini.part"})
        QTest::newRow(file) << QString(file) << false;
}

void StartupTest::leftoversOfKilledJobsGoAtStart()
{
    QFETCH(QString, file);
    QFETCH(bool, removed);
    // Only books are seeded; the file is written after the seed and before the start.
    Workplace place(Workplace::Seed::Books);
    dataMdl().close();
    writeFile(place.path(file));
    startWorkstation(place.home());
    QCOMPARE(QFileInfo::exists(place.path(file)), !removed);
    // The start succeeds either way.
    QVERIFY(dataMdl().isOpen());
    if (!removed)
        return;

    // A part beside the folder's database belongs to the program that holds
    // that database, when another one does (its stadex.ini names it).
    if (!file.startsWith("arch/") && !file.startsWith("out/")) {
        // The database is closed and the part file written again, so the second start meets it as
        // the first did.
        dataMdl().close();
        writeFile(place.path(file));
        {
            // other holds stadex.db.lock as another program would; the start then throws, and the
            // part file must survive it.
            const FileLock other(place.path("stadex.db.lock"));
            QCOMPARE(other.state(), FileLock::State::Held);
            QVERIFY_THROWS_EXCEPTION(Error, startWorkstation(place.home()));
        }
        QVERIFY(QFileInfo::exists(place.path(file)));
    }
}

void StartupTest::leftoversBesideAWorkingDatabaseElsewhere_data()
{
    // The file names lie beside the working database w1.db, in a folder of its own.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("removed");
    // What a killed compaction of the working database leaves beside it.
    for (const char *file : {"tempw1.db", "tempw1.db-journal"})
        QTest::newRow(file) << QString(file) << true;
    // Another database's compaction file, and everything else, stays.
    for (const char *file : {"tempw2.db", "tempstadex.db", "w1.db.bak"})
        QTest::newRow(file) << QString(file) << false;
}

void StartupTest::leftoversBesideAWorkingDatabaseElsewhere()
{
    QFETCH(QString, file);
    QFETCH(bool, removed);
    Workplace place(Workplace::Seed::Books);
    dataMdl().close();
    // The program's stadex.ini names a database in a folder of databases.
    QTemporaryDir dataDir;
    // The temporary folder's canonical path, free of symbolic links, so it compares equal with the
    // path dataMdl() reports.
    const QString data = QDir(dataDir.path()).canonicalPath() + "/";
    const QString working = data + "w1.db";
    QVERIFY(QFile::copy(place.path("stadex.db"), working));
    writeIniPath(place.home(), working);
    // The leftover is written beside w1.db before the start.
    writeFile(data + file);
    startWorkstation(place.home());
    QCOMPARE(dataMdl().path(), working);
    QCOMPARE(QFileInfo::exists(data + file), !removed);
    if (!removed)
        return;

    // While another program holds the database, what lies beside it is that
    // program's; so is a file another program works on as its database.
    for (const QString &held : {working, data + "tempw1.db"}) {
        // For each held file the leftover is written again and the lock file that lockFileOf gives
        // for it is held; whether the start is refused or goes on, the leftover must stay.
        dataMdl().close();
        writeFile(data + file);
        {
            const FileLock other(TDataMdl::lockFileOf(held));
            QCOMPARE(other.state(), FileLock::State::Held);
            try {
                startWorkstation(place.home());
            } catch (const Error &) {
                // Refused: the other program works on this database.
            }
        }
        QVERIFY2(QFileInfo::exists(data + file), qPrintable(held));
    }
}

void StartupTest::workingDatabaseNamedLikeACompactionFileStays()
{
    Workplace place(Workplace::Seed::Books);
    dataMdl().close();
    // stadex.ini may name a database that bears the compaction file name of
    // the folder's own stadex.db.
    const QString working = place.path("tempstadex.db");
    QVERIFY(QFile::copy(place.path("stadex.db"), working));
    // stadex.ini names the file relative to the folder, as the first start writes it.
    writeIniPath(place.home(), "tempstadex.db");
    startWorkstation(place.home());
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(dataMdl().path(), working);
    // The copy's books are read, so the open file is the copied working database and not an empty
    // one.
    QVERIFY(dataMdl().scalar("select count(*) from spobl").toInt() > 0);
}

void StartupTest::databaseThatDoesNotOpenIsRestoredAndWorkedOn_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("working"); // the database stadex.ini names
    // copyInArch makes an arch copy before the fault; settingsInCopy decides whether that copy
    // holds the settings row; notice holds %db, %copy and %arch to fill in.
    QTest::addColumn<bool>("copyInArch");
    QTest::addColumn<bool>("settingsInCopy");
    QTest::addColumn<QString>("notice");
    const QString advice = "Восстановите БД из архива (меню \"Системные работы\", \"Восстановить БД из "
                           "архива\"): самая новая целая копия — %copy.";
    const QString damaged = "База данных %db повреждена и не открывается (database disk image is malformed). ";
    QTest::newRow("damaged schema") << "damaged" << "stadex.db" << true << true << damaged + advice;
    QTest::newRow("damaged schema, a copy without settings")
        << "damaged" << "stadex.db" << true << false << damaged + advice;
    QTest::newRow("damaged schema, no whole copy in arch")
        << "damaged" << "stadex.db" << false << true << damaged + "Целой копии БД в папке %arch нет.";
    const QString missing = "Файл базы данных %db не найден, база данных не открыта. ";
    QTest::newRow("missing") << "missing" << "stadex.db" << true << true << missing + advice;
    QTest::newRow("missing, another file named in stadex.ini")
        << "missing" << "data/w1.db" << true << true << missing + advice;
    QTest::newRow("unreadable") << "unreadable" << "stadex.db" << true << true
                                << "Нет права чтения файла базы данных %db, база данных не открыта. " + advice;
}

// The operator's road when the working database does not open: the start
// says why and names the copy, the restore opens the copy at once, and the
// work goes on in it.
void StartupTest::databaseThatDoesNotOpenIsRestoredAndWorkedOn()
{
    QFETCH(QString, fault);
    QFETCH(QString, working);
    QFETCH(bool, copyInArch);
    QFETCH(bool, settingsInCopy);
    QFETCH(QString, notice);
    // With settingsInCopy false only the books are seeded, and the settings row is stored after
    // the copy, so the copy lacks it.
    Workplace place(settingsInCopy ? Workplace::Seed::BooksAndSettings : Workplace::Seed::Books);
    const QString arch = place.path("arch");
    const QString db = place.path(working);
    // For a database other than the folder's stadex.db, the seeded file is copied into data/ and
    // the start run on it, so the copy below is taken of that working file.
    if (working != "stadex.db") {
        QVERIFY(QDir().mkpath(place.path("data")));
        QVERIFY(QFile::copy(place.path("stadex.db"), db));
        writeIniPath(place.home(), working);
        startWorkstation(place.home());
        QCOMPARE(dataMdl().path(), db);
    }
    // The arch copy is made before the settings row and before the fault; copy is its path, empty
    // when no copy is made.
    const QString copy = copyInArch ? archiveCopy(db, arch, place.clock.now()).copy : QString();
    if (!settingsInCopy)
        QCOMPARE(storeSettingsRow("Воронежская область", "2025"), SettingsOutcome::Saved);
    dataMdl().close();
    // before keeps the intact bytes.
    const QByteArray before = bytesOf(db);
    if (fault == "damaged") {
        QByteArray bytes = before;
        // Twelve bytes from offset 100 are overwritten, just past the 100-byte header SQLite keeps
        // at the start of the file. The file still reads as SQLite while its first page no longer
        // reads, which the expected notice reports as malformed.
        bytes.replace(100, 12, QByteArray(12, '\xff'));
        writeBytes(db, bytes);
    } else if (fault == "missing") {
        QVERIFY(QFile::remove(db));
    } else {
        // As root, the whole folder goes to the other user, who is then stopped only by the
        // database's mode 000.
        giveToAnotherUser(place.home());
        QVERIFY(QFile::setPermissions(db, {}));
    }
    // faulty is what arch should keep: the original bytes for the unreadable file, whose content
    // is unchanged, otherwise what now lies on disk, which is empty for a missing file.
    const QByteArray faulty = fault == "unreadable" ? before : bytesOf(db);
    notice.replace("%db", db).replace("%copy", copy).replace("%arch", arch);
    place.dialogs.clear();

    TFormMain window;
    // Switches only for the unreadable row, and only as root, before the show that runs the start.
    const AsAnotherUser other(fault == "unreadable");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(place.dialogs.texts(), QStringList{notice});
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    QVERIFY(!dataMdl().isOpen());
    // The status bar still names the file stadex.ini points to.
    QCOMPARE(window.databasePanel(), "Рабочая БД  " + db);
    // The lost file is not given anew as an empty database.
    QCOMPARE(QFileInfo::exists(db), fault != "missing");
    if (!copyInArch)
        return;

    // The open-file dialog is answered with the arch copy and the confirmation with yes, then the
    // action named Action16 is triggered, which the expected texts show to be the restore.
    place.dialogs.clear();
    place.dialogs.queueFile(copy);
    place.dialogs.queueAnswer(true);
    window.findChild<QAction *>("Action16")->trigger();
    QStringList told = place.dialogs.texts();
    QCOMPARE(told.takeFirst(), QString()); // the open-file dialog
    QCOMPARE(told.takeFirst(), "Вы действительно хотите восстановиться из " + copy + "?");
    // A copy without the settings row asks again for the first settings after the restore.
    QStringList after{"БД успешно восстановлена из копии."};
    if (!settingsInCopy)
        after.append("Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку.");
    QCOMPARE(told, after);
    // Open for writing on the database stadex.ini names, as after a start.
    QVERIFY(dataMdl().isOpen());
    // The restored database is open for writing, not read-only.
    QVERIFY(!dataMdl().readOnly());
    QCOMPARE(dataMdl().path(), db);
    QCOMPARE(window.databasePanel(), "Рабочая БД  " + db);
    QCOMPARE(window.prompt(), QString("Выбирайте нужный пункт меню."));
    // The settings come from the copy: its year when it held the row, otherwise none.
    QCOMPARE(readSettingsRow().year, settingsInCopy ? QString("2025") : QString());

    // A new settings row is written, then read back both through dataMdl() and through
    // storedYears, whose separate connection shows that the file on disk holds exactly one row,
    // with the new year.
    QCOMPARE(storeSettingsRow("Воронежская область", "2024"), SettingsOutcome::Saved);
    QCOMPARE(readSettingsRow().year, QString("2024"));
    QCOMPARE(storedYears(db), QStringList{"2024"});
    // The file that did not open is kept in arch as it lay.
    if (fault != "missing") {
        // The file that failed to open lies in arch under this name; its size must equal the
        // faulty file's size, and for the damaged row its bytes must match too.
        const QString kept = arch + "/stadex031125140509.db";
        QCOMPARE(QFileInfo(kept).size(), qint64(faulty.size()));
        if (fault == "damaged")
            QCOMPARE(bytesOf(kept), faulty);
    }
}

// QTEST_MAIN builds the application and runs every private slot of StartupTest as a test.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
