/*
 * Tests the workstation's database upkeep: archive copies, restore from a copy, compaction and
 * clearing of data tables. It goes both through the dialog-driven entry points called with a null
 * parent and through the lower-level functions they rest on. Each test builds a Workplace, whose
 * scripted dialogs record every text shown and whose clock fixes the time stamps in archive names.
 * File names and answers are queued before the call that asks for them. Results are judged on
 * disk: integrity, digests over allTables, raw bytes and the arch folder listing. WalWriter and
 * FileLock play the part of another program holding a file.
 */
#include "platform/datamodule.h"
#include "platform/errors.h"
#include "app/startup.h"
#include "platform/windows.h"
#include "maintenance/upkeep.h"
#include "tables/registry.h"
#include "unwritable.h"
#include "upkeepfixture.h"
#include "workplace.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QtTest>

using namespace stadex;
using namespace stadex::fixture;

namespace {
using Kind = ScriptedDialogs::Kind;

// One row with the given krn and fixed other key fields, written through the data module's open
// connection. The table name goes in by arg since SQL cannot bind it.
void putKey(const QString &table, int krn)
{
    dataMdl().run(QStringLiteral("insert into %1 (kobl,krn,kh,kkh,kpor,ktip,god) values (36,?,1,11,1,11,2025)")
                      .arg(table),
                  {krn});
}

// Many rows in one transaction, so that the file is large enough to spoil
// in the middle.
void putKeys(const QString &table, int rows)
{
    // The transaction makes all rows one commit instead of one per row.
    Transaction transaction(dataMdl().database());
    for (int krn = 1; krn <= rows; ++krn)
        putKey(table, krn);
    transaction.commit();
}

// Row count of a table in the open database.
int count(const QString &table)
{
    return dataMdl().scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// Twelve book tables and every report data table; digests over this list compare whole database
// contents.
QStringList allTables()
{
    QStringList tables{"spobl", "kokr", "kodra", "kodxoz", "kodkx", "sppor", "sklin",
                       "kodup", "kodst", "kodkb", "k1obl", "sprsost"};
    for (const ReportTable &table : reportTables())
        tables.append(table.dataTable);
    return tables;
}

// Another program writing in a database in WAL mode with its checkpoints
// held back, so that its commits stay in the -wal file while it is open.
class WalWriter {
public:
    // A fresh UUID in the connection name lets several writers exist beside the data module's
    // connection. open's result is not kept here; write reports a closed connection as false.
    explicit WalWriter(const QString &path) : m_name("wal-writer-" + QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~WalWriter() { close(); }
    WalWriter(const WalWriter &) = delete;
    WalWriter &operator=(const WalWriter &) = delete;

    // Keys 1 to rows of the table in one commit.
    bool write(int rows, const QString &table = "tabl4")
    {
        // database(name, false) does not reopen, so after close() the isOpen check makes write
        // return false.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        QSqlQuery query(db);
        // WAL mode and wal_autocheckpoint 0 are set on every write. With no automatic checkpoint,
        // commits stay in the -wal file until the connection closes, when SQLite checkpoints and
        // removes it.
        if (!db.isOpen() || !query.exec("pragma journal_mode = wal") || !query.exec("pragma wal_autocheckpoint = 0")
            || !db.transaction())
            return false;
        query.prepare("insert into " + table + " (kobl,krn,kh,kkh,kpor,ktip,god) values (36,?,1,11,1,11,2025)");
        for (int krn = 1; krn <= rows; ++krn) {
            query.addBindValue(krn);
            if (!query.exec())
                return false;
        }
        return db.commit();
    }
    void close()
    {
        // contains() makes a second close, such as the destructor's after an explicit one, do
        // nothing.
        if (QSqlDatabase::contains(m_name)) {
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
        }
    }

private:
    const QString m_name;
};

// The journal files SQLite left in a folder.
QStringList journalsIn(const QString &folder)
{
    // Hidden and System flags so the listing also holds files QDir skips by default.
    return QDir(folder).entryList({"*-wal", "*-shm", "*-journal"}, QDir::Files | QDir::Hidden | QDir::System);
}

// A main window stand-in holding the memo the clearing writes into.
struct MainStandIn {
    QWidget window;
    // Owned by window through its parent, so it is deleted with the window.
    QPlainTextEdit *memo = new QPlainTextEdit(&window);
    MainStandIn() { memo->setObjectName("MemoInform"); }
};
} // namespace

class TestUpkeep : public QObject {
    Q_OBJECT
private slots:
    void archiveIsAWholeCopy();
    void upkeepHoldsTheDatabaseExclusively();
    void archiveNamesAreNeverReused();
    void archiveFailureSaysSo();
    void restoreAsksFirst();
    void restoreGivesBackTheArchivedData();
    void restoreRefusesAForeignFile_data();
    void restoreRefusesAForeignFile();
    void restoreOverADamagedDatabaseKeepsIt();
    void restoreWhereTheDatabaseWasGoneLeavesItsWalOut();
    void restoreOfAReadOnlyArchiveGivesAWritableDatabase();
    void restoreIntoADatabaseAnotherProgramHoldsIsRefused();
    void compactionKeepsTheRowsAndArchivesTheOldFile();
    void compactionWithoutDatabaseFile();
    void compactionWhoseArchiveFails();
    void compactionWhoseLastRenameFailsKeepsTheOldFile();
    void compactionLeavesAnotherProgramsDatabaseAlone_data();
    void compactionLeavesAnotherProgramsDatabaseAlone();
    void failedReopenIsReported();
    void damagedDatabaseIsSaidToBeDamaged_data();
    void damagedDatabaseIsSaidToBeDamaged();
    void readOnlyDatabaseIsNotReplaced_data();
    void readOnlyDatabaseIsNotReplaced();
    void restoreTakesTheCommitsOfTheCopysWal_data();
    void restoreTakesTheCommitsOfTheCopysWal();
    void restoreFromAWalCopyLeavesTheRollbackJournal_data();
    void restoreFromAWalCopyLeavesTheRollbackJournal();
    void clearingEmptiesTheDataTablesOnly();
    void clearingAnEmptyDatabaseWritesNothing();
    void clearingAnsweredNoChangesNothing();
};

// The archive name takes the clock's day, month, two-digit year, hour and minute and drops the
// seconds, so 17:30:12 gives stadex0503101730.
void TestUpkeep::archiveIsAWholeCopy()
{
    Workplace place;
    place.clock.time = QDateTime(QDate(2010, 3, 5), QTime(17, 30, 12));
    putKey("tabl1", 1);
    // A null parent window; the scripted dialogs record what would be shown.
    archiveDatabase(nullptr);
    const QString copy = place.path("arch/stadex0503101730.db");
    QCOMPARE(place.dialogs.texts(), QStringList{"Создана копия БД   " + copy});
    QCOMPARE(place.dialogs.shown().first().kind, Kind::Information);
    // A snapshot of the database, not its bytes: the same rows, whole.
    QCOMPARE(integrity(copy), QString("ok"));
    QCOMPARE(digest(copy, allTables()), digest(place.path("stadex.db"), allTables()));
    // The copy must also pass the program's own check for a Stadex database.
    QVERIFY(TDataMdl::isStadexDatabase(copy));

    // The connection is back, and a second copy in the same minute replaces the first.
    putKey("tabl1", 2);
    // 40 s later the clock still reads 17:30, so the name is the same. The second copy replaces
    // the first and now holds both tabl1 rows.
    place.clock.time = place.clock.time.addSecs(40);
    archiveDatabase(nullptr);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), QStringList{"stadex0503101730.db"});
    QCOMPARE(rowsOf(copy, "tabl1").size(), 2);
}

// An exclusive hold must keep another connection from reading while it lasts, and let it read
// again once the hold ends.
void TestUpkeep::upkeepHoldsTheDatabaseExclusively()
{
    Workplace place;
    putKey("tabl1", 1);
    const QString db = place.path("stadex.db");
    // Another connection, one that does not wait for locks.
    const QString other = "other-reader";
    {
        // The local handle leaves scope at the closing brace, so removeDatabase at the end finds
        // no handle still in use.
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", other);
        // A zero busy timeout makes a locked read fail at once instead of waiting, so readable()
        // returns false promptly under the hold.
        reader.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        reader.setDatabaseName(db);
        QVERIFY(reader.open());
    }
    const auto readable = [&] {
        QSqlQuery query(QSqlDatabase::database(other, false));
        const bool ok = query.exec("select count(*) from tabl1") && query.next();
        // finish() ends the statement so the reader keeps no read open between calls.
        query.finish();
        return ok;
    };
    QVERIFY(readable());
    {
        // Held for this block only; failure() gives the reason when it is not held.
        ExclusiveHold hold(db);
        QVERIFY2(hold.held(), qPrintable(hold.failure()));
        QVERIFY(!readable());
    }
    QVERIFY(readable());
    QSqlDatabase::database(other, false).close();
    QSqlDatabase::removeDatabase(other);
}

void TestUpkeep::archiveNamesAreNeverReused()
{
    Workplace place;
    const QString arch = place.path("arch");
    // A name already taken is skipped, and so is one whose .part exists. Stamp 031125140509 gives
    // the plain name, then _2, then _3 once _2.db.part lies in the folder.
    QCOMPARE(freeArchiveName(arch, "031125140509"), arch + "/stadex031125140509.db");
    writeBytes(arch + "/stadex031125140509.db", "taken");
    QCOMPARE(freeArchiveName(arch, "031125140509"), arch + "/stadex031125140509_2.db");
    writeBytes(arch + "/stadex031125140509_2.db.part", "being written");
    QCOMPARE(freeArchiveName(arch, "031125140509"), arch + "/stadex031125140509_3.db");
}

void TestUpkeep::archiveFailureSaysSo()
{
    Workplace place;
    // A plain file where arch should be, so the copy cannot be written. The message must be shown
    // and the connection must stay open.
    QDir(place.path("arch")).removeRecursively();
    writeBytes(place.path("arch"), "a file where the folder should be");
    archiveDatabase(nullptr);
    QCOMPARE(place.dialogs.texts(),
             QStringList{"Не удалось создать копию БД, возможно БД занята, освободите и попробуйте еще раз!"});
    QVERIFY(dataMdl().isOpen());
}

void TestUpkeep::restoreAsksFirst()
{
    Workplace place;
    const QByteArray before = fileBytes(place.path("stadex.db"));
    archiveDatabase(nullptr);
    // The workplace clock names this archive stadex0311251405.
    const QString copy = place.path("arch/stadex0311251405.db");
    putKey("tabl1", 1);
    const QByteArray changed = fileBytes(place.path("stadex.db"));
    QVERIFY(changed != before);
    place.dialogs.clear();

    restoreDatabase(nullptr); // cancelled: the open-file dialog gives no name
    QCOMPARE(place.dialogs.shown().size(), 1);
    // With no file queued the open-file dialog gives no name, and restore stops after that single
    // dialog.
    QCOMPARE(place.dialogs.shown().first().kind, Kind::OpenFile);

    place.dialogs.queueFile(copy);
    // A No answer must leave the database as it was after putKey.
    place.dialogs.queueAnswer(false);
    restoreDatabase(nullptr);
    QCOMPARE(place.dialogs.lastText(), "Вы действительно хотите восстановиться из " + copy + "?");
    QCOMPARE(place.dialogs.shown().last().kind, Kind::YesNo);
    QCOMPARE(fileBytes(place.path("stadex.db")), changed);
}

void TestUpkeep::restoreGivesBackTheArchivedData()
{
    Workplace place;
    putKey("tabl1", 1);
    archiveDatabase(nullptr);
    const QString copy = place.path("arch/stadex0311251405.db");
    const QByteArray archived = fileBytes(copy);
    putKey("tabl1", 2);
    putKey("tabl7", 2);
    const QByteArray replaced = digest(place.path("stadex.db"), allTables());

    place.dialogs.clear();
    place.dialogs.queueFile(copy);
    place.dialogs.queueAnswer(true);
    restoreDatabase(nullptr);
    QCOMPARE(place.dialogs.lastText(), QString("БД успешно восстановлена из копии."));
    // The restored database equals the archive byte for byte. The file it replaced is kept in arch
    // under a name with seconds, while the minute archive stays untouched.
    QCOMPARE(fileBytes(place.path("stadex.db")), archived);
    // The database it replaced is kept, beside the archive of the same
    // minute, which stays as it was.
    const QString kept = place.path("arch/stadex031125140509.db");
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files),
             (QStringList{"stadex0311251405.db", "stadex031125140509.db"}));
    QCOMPARE(fileBytes(copy), archived);
    QCOMPARE(integrity(kept), QString("ok"));
    QCOMPARE(digest(kept, allTables()), replaced);
    // The connection works on the restored file.
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(count("tabl1"), 1);
    QCOMPARE(count("tabl7"), 0);
    putKey("tabl7", 3);
    QCOMPARE(rowsOf(place.path("stadex.db"), "tabl7").size(), 1);

    // Restored again within the same second: the second kept file takes a
    // name of its own.
    place.dialogs.queueFile(copy);
    // Restored again at the same clock second, so the kept name gets _2. kept still holds the two
    // tabl1 rows of the first replaced file, and _2 holds the restored row plus tabl7 key 3.
    place.dialogs.queueAnswer(true);
    restoreDatabase(nullptr);
    QCOMPARE(place.dialogs.lastText(), QString("БД успешно восстановлена из копии."));
    QCOMPARE(rowsOf(kept, "tabl1").size(), 2);
    QCOMPARE(rowsOf(place.path("arch/stadex031125140509_2.db"), "tabl1").size(), 1);
    QCOMPARE(rowsOf(place.path("arch/stadex031125140509_2.db"), "tabl7").size(), 1);
}

void TestUpkeep::restoreRefusesAForeignFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("empty") << "empty";
    QTest::newRow("other sqlite") << "sqlite";
    QTest::newRow("only k1obl and tabl1") << "two tables";
    QTest::newRow("a column missing") << "column";
    QTest::newRow("missing") << "missing";
    QTest::newRow("64 KB zeroed in the middle") << "zeroed";
    QTest::newRow("4 KB flipped in the middle") << "flipped";
    QTest::newRow("truncated") << "truncated";
}

// Nine kinds of bad file, each to be refused with the database, the archive folder and the open
// connection left as they were, and no .part in the home folder. Copies SQLite finds damaged
// (zeroed, flipped, truncated) get the damaged message; the rest, a missing file included, get the
// not-Stadex message.
void TestUpkeep::restoreRefusesAForeignFile()
{
    QFETCH(QString, kind);
    Workplace place;
    // 1500 rows make the file larger than 256 KB, so damage in the middle falls well inside it.
    putKeys("tabl4", 1500);
    const QString file = place.path("arch/other.db");
    // A good archive to spoil.
    const auto goodCopy = [&] {
        // Closed so the file copied is whole on disk; startWorkstation reopens it so the test goes
        // on with an open connection.
        dataMdl().close();
        QVERIFY(QFile::copy(place.path("stadex.db"), file));
        QVERIFY(fileBytes(file).size() > 256 * 1024);
        startWorkstation(place.home());
    };
    if (kind == "text") {
        // Starts like the SQLite header text but is plain text.
        writeBytes(file, "SQLite format 3 but not really");
    } else if (kind == "empty") {
        writeBytes(file, {});
    } else if (kind == "sqlite") {
        withFile(file, [](QSqlDatabase &db) { QSqlQuery(db).exec("create table tabl1 (x)"); });
    } else if (kind == "two tables") {
        withFile(file, [](QSqlDatabase &db) {
            QSqlQuery(db).exec("create table k1obl (cobl INTEGER, god TEXT)");
            QSqlQuery(db).exec("create table tabl1 (x)");
        });
    } else if (kind == "column") {
        goodCopy();
        // tabl4 keeps its rows; only its schema lacks T4229.
        withFile(file, [](QSqlDatabase &db) { QSqlQuery(db).exec("alter table tabl4 drop column T4229"); });
        QVERIFY(!rowsOf(file, "tabl4").isEmpty());
    } else if (kind != "missing") {
        goodCopy();
        QByteArray bytes = fileBytes(file);
        // Each spoiling starts at the middle: 64 KB set to zero, 4096 bytes inverted, or
        // everything from there on cut off.
        const qsizetype middle = bytes.size() / 2;
        if (kind == "zeroed")
            bytes.replace(middle, 64 * 1024, QByteArray(64 * 1024, '\0'));
        else if (kind == "flipped")
            for (qsizetype i = middle; i < middle + 4096; ++i)
                bytes[i] = char(~bytes[i]);
        else
            bytes.truncate(middle);
        writeBytes(file, bytes);
    }
    const QByteArray before = fileBytes(place.path("stadex.db"));
    const QStringList archived = QDir(place.path("arch")).entryList(QDir::Files);

    place.dialogs.queueFile(file);
    place.dialogs.queueAnswer(true);
    restoreDatabase(nullptr);
    if (kind == "zeroed" || kind == "flipped" || kind == "truncated") {
        // A copy of the database that SQLite finds damaged is said to be so.
        const QString said = place.dialogs.lastText();
        QVERIFY2(said.startsWith("Не удалось восстановить БД из " + file + ": файл базы данных поврежден ("),
                 qPrintable(said));
        QVERIFY2(said.endsWith("). Выберите другую копию."), qPrintable(said));
    } else {
        QCOMPARE(place.dialogs.lastText(), "Файл не является базой данных Stadex: " + file);
    }
    // Whatever the refusal, the database bytes, the arch listing and the 1500 tabl4 rows must stay
    // as they were.
    QCOMPARE(fileBytes(place.path("stadex.db")), before);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), archived);
    QCOMPARE(QDir(place.home()).entryList({"*.part"}, QDir::Files), QStringList());
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(count("tabl4"), 1500);
}

void TestUpkeep::restoreOverADamagedDatabaseKeepsIt()
{
    Workplace place;
    putKey("tabl1", 1);
    archiveDatabase(nullptr);
    const QString copy = place.path("arch/stadex0311251405.db");
    putKeys("tabl4", 1500);
    const QString db = place.path("stadex.db");
    dataMdl().close();
    QByteArray damaged = fileBytes(db);
    // 64 KB zeroed at the middle makes the integrity check fail. The restore must still go ahead,
    // and these exact bytes become the kept file.
    damaged.replace(damaged.size() / 2, 64 * 1024, QByteArray(64 * 1024, '\0'));
    writeBytes(db, damaged);
    QVERIFY(integrity(db) != "ok");

    const RestoreResult result = restoreCopy(copy, db, place.path("arch"), place.clock.now());
    QCOMPARE(result.outcome, RestoreOutcome::Restored);
    QCOMPARE(fileBytes(db), fileBytes(copy));
    // The damaged file is kept as it lay, for whoever wants to rescue rows from it.
    QCOMPARE(result.kept, place.path("arch/stadex031125140509.db"));
    QCOMPARE(fileBytes(result.kept), damaged);
}

void TestUpkeep::restoreWhereTheDatabaseWasGoneLeavesItsWalOut()
{
    // The database file is gone, but the WAL it had in another program's
    // hands still lies beside its name: it must never meet the restored file.
    Workplace place;
    putKey("tabl1", 1);
    archiveDatabase(nullptr);
    const QString copy = place.path("arch/stadex0311251405.db");
    const QString db = place.path("stadex.db");
    dataMdl().close();
    QByteArray wal;
    {
        WalWriter writer(db);
        QVERIFY(writer.write(300, "tabl7"));
        // Read while the writer is still open, since closing checkpoints the -wal into the file
        // and removes it.
        wal = fileBytes(db + "-wal");
    }
    QVERIFY(!wal.isEmpty());
    // Removing the database and writing the -wal back leaves a WAL with 300 tabl7 rows beside a
    // name with no file.
    QVERIFY(QFile::remove(db));
    writeBytes(db + "-wal", wal);

    const RestoreResult result = restoreCopy(copy, db, place.path("arch"), place.clock.now());
    QCOMPARE(result.outcome, RestoreOutcome::Restored);
    // place.path("") is the home folder. No -wal, -shm or -journal may remain there, and the
    // restored file has no tabl7 rows, so the stray WAL was not played into it.
    QCOMPARE(journalsIn(place.path("")), QStringList());
    dataMdl().open(db);
    QCOMPARE(count("tabl7"), 0);
    QCOMPARE(count("tabl1"), 1);
    putKey("tabl1", 2);
    dataMdl().close();
    QCOMPARE(integrity(db), QString("ok"));
    QCOMPARE(rowsOf(db, "tabl1").size(), 2);
}

void TestUpkeep::restoreOfAReadOnlyArchiveGivesAWritableDatabase()
{
    Workplace place;
    putKey("tabl1", 1);
    archiveDatabase(nullptr);
    const QString copy = place.path("arch/stadex0311251405.db");
    // The archive is made read-only for owner and group. The restored database must still be
    // writable by its owner and take a new row.
    QVERIFY(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    place.dialogs.clear();
    place.dialogs.queueFile(copy);
    place.dialogs.queueAnswer(true);
    restoreDatabase(nullptr);
    QCOMPARE(place.dialogs.texts().last(), QString("БД успешно восстановлена из копии."));
    QVERIFY(QFile::permissions(place.path("stadex.db")) & QFileDevice::WriteOwner);
    putKey("tabl1", 2);
    QCOMPARE(count("tabl1"), 2);
}

void TestUpkeep::restoreIntoADatabaseAnotherProgramHoldsIsRefused()
{
    Workplace place;
    putKey("tabl1", 1);
    archiveDatabase(nullptr);
    const QString copy = place.path("arch/stadex0311251405.db");
    putKey("tabl1", 2);
    const QString db = place.path("stadex.db");
    // This program's start did not open it: another program works on it.
    dataMdl().close();
    // The lock another program's start would take on this database, taken while this connection is
    // closed. Restore must refuse with the busy message, change nothing and leave the connection
    // closed.
    const FileLock other(TDataMdl::lockFileOf(db));
    QCOMPARE(other.state(), FileLock::State::Held);
    const QByteArray before = fileBytes(db);
    const QStringList archived = QDir(place.path("arch")).entryList(QDir::Files);
    place.dialogs.clear();
    place.dialogs.queueFile(copy);
    place.dialogs.queueAnswer(true);
    restoreDatabase(nullptr);
    QCOMPARE(place.dialogs.texts().last(),
             QString("Не удалось восстановить БД, возможно БД занята, освободите и попробуйте еще раз!"));
    QCOMPARE(fileBytes(db), before);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), archived);
    QVERIFY(!dataMdl().isOpen());
}

void TestUpkeep::compactionKeepsTheRowsAndArchivesTheOldFile()
{
    Workplace place;
    place.clock.time = QDateTime(QDate(2010, 3, 5), QTime(17, 30, 12));
    for (int krn = 1; krn <= 30; ++krn)
        putKey("tabl4", krn);
    // 30 rows with 27 deleted leave free room, so the compacted file is smaller than before.
    dataMdl().run("delete from tabl4 where krn > 3");
    const QString db = place.path("stadex.db");
    const QByteArray before = fileBytes(db);
    const QByteArray rows = digest(db, allTables());

    compactDatabase(nullptr);
    // The old file is archived under a name with seconds, day to second of the clock:
    // stadex050310173012.
    const QString archived = place.path("arch/stadex050310173012.db");
    QCOMPARE(place.dialogs.texts(),
             (QStringList{"Файл базы данных ДО УПАКОВКИ был помещен в архив:  " + archived,
                          "Файл базы данных stadex.db был успешно сжат."}));
    QCOMPARE(place.dialogs.shown().first().kind, Kind::Message);
    QCOMPARE(integrity(archived), QString("ok"));
    QCOMPARE(digest(archived, allTables()), rows);
    QVERIFY(!QFileInfo::exists(place.path("tempstadex.db")));
    QVERIFY(fileBytes(db).size() < before.size());
    QCOMPARE(digest(db, allTables()), rows);
    QCOMPARE(integrity(db), QString("ok"));
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(count("tabl4"), 3);

    // Once more: the old file goes to the archive again under a new name.
    place.clock.time = place.clock.time.addSecs(1);
    // One second later the archive name differs, so arch holds two files and the rows are still
    // the same.
    compactDatabase(nullptr);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files).size(), 2);
    QCOMPARE(digest(db, allTables()), rows);
}

void TestUpkeep::compactionWithoutDatabaseFile()
{
    Workplace place;
    const QString db = place.path("stadex.db");
    dataMdl().close();
    QVERIFY(QFile::remove(db));
    writeBytes(place.path("tempstadex.db"), "left from before");
    // With the database gone, compaction only says it is not found. It makes no archive, yet still
    // removes a tempstadex.db left from before.
    compactDatabase(nullptr);
    QCOMPARE(place.dialogs.texts(), QStringList{"Файл базы данных \"" + db + "\" не найден!!!"});
    QCOMPARE(place.dialogs.shown().first().kind, Kind::Message);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), QStringList());
    QVERIFY(!QFileInfo::exists(place.path("tempstadex.db")));
}

void TestUpkeep::compactionWhoseArchiveFails()
{
    Workplace place;
    putKey("tabl1", 1);
    const QByteArray before = fileBytes(place.path("stadex.db"));
    QDir(place.path("arch")).removeRecursively();
    writeBytes(place.path("arch"), "a file where the folder should be");
    // The archive cannot be made, so compaction stops with its message. The database, its rows and
    // the open connection stay as they were, and no temporary file is left.
    compactDatabase(nullptr);
    QCOMPARE(place.dialogs.texts(),
             QStringList{"Не удалось сжать БД. Выйдите из программы и попробуйте еще раз."});
    QCOMPARE(fileBytes(place.path("stadex.db")), before);
    QVERIFY(!QFileInfo::exists(place.path("tempstadex.db")));
    QCOMPARE(count("tabl1"), 1);
}

void TestUpkeep::compactionWhoseLastRenameFailsKeepsTheOldFile()
{
    Workplace place;
    putKey("tabl1", 1);
    const QString db = place.path("stadex.db");
    const QByteArray before = fileBytes(db);
    // A replacer that always fails, giving its reason through why.
    const FileReplacer refuse = [](const QString &, const QString &, QString *why) {
        *why = QStringLiteral("refused");
        return false;
    };
    const CompactResult result = compactFile(db, place.path("arch"), place.clock.now(), refuse);
    // When the last step fails, no archive stays behind, the old file is unchanged and the
    // connection still works.
    QCOMPARE(result.outcome, CompactOutcome::ReplaceFailed);
    QCOMPARE(fileBytes(db), before);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), QStringList());
    QVERIFY(!QFileInfo::exists(place.path("tempstadex.db")));
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(count("tabl1"), 1);
}

void TestUpkeep::compactionLeavesAnotherProgramsDatabaseAlone_data()
{
    QTest::addColumn<bool>("databaseThere");
    QTest::newRow("database there") << true;
    QTest::newRow("database gone") << false;
}

void TestUpkeep::compactionLeavesAnotherProgramsDatabaseAlone()
{
    QFETCH(bool, databaseThere);
    Workplace place;
    putKey("tabl1", 1);
    const QString db = place.path("stadex.db");
    // Another program, whose stadex.ini names tempstadex.db of this folder,
    // works on that file.
    const QString other = place.path("tempstadex.db");
    // The other program's file is a copy with tabl2 key 7 added, so its bytes differ from the
    // database's.
    QVERIFY(QFile::copy(db, other));
    withFile(other, [](QSqlDatabase &file) {
        QSqlQuery(file).exec("insert into tabl2 (kobl,krn,kh,kkh,kpor,ktip,god) values (36,7,1,11,1,11,2025)");
    });
    const QByteArray otherBytes = fileBytes(other);
    const FileLock otherProgram(TDataMdl::lockFileOf(other));
    QCOMPARE(otherProgram.state(), FileLock::State::Held);
    if (!databaseThere) {
        dataMdl().close();
        QVERIFY(QFile::remove(db));
    }
    const QByteArray before = fileBytes(db);

    // Compaction must leave the held tempstadex.db alone. It says it cannot compact when the
    // database is there, and that the file is not found when it is gone.
    compactDatabase(nullptr);
    QCOMPARE(place.dialogs.texts(),
             QStringList{databaseThere ? QString("База не может быть сжата.Выйдите из программы и попробуйте еще раз.")
                                       : "Файл базы данных \"" + db + "\" не найден!!!"});
    QCOMPARE(fileBytes(other), otherBytes);
    QCOMPARE(fileBytes(db), before);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), QStringList());
    if (databaseThere) {
        QVERIFY(dataMdl().isOpen());
        QCOMPARE(count("tabl1"), 1);
    }
}

void TestUpkeep::failedReopenIsReported()
{
    Workplace place;
    putKey("tabl1", 1);
    const QString db = place.path("stadex.db");
    // The compacted file is lost on its way, and a stranger takes its place.
    const FileReplacer stranger = [](const QString &from, const QString &to, QString *) {
        QFile::remove(from);
        QFile file(to);
        return file.open(QIODevice::WriteOnly) && file.write("not a database at all") > 0;
    };
    const CompactResult result = compactFile(db, place.path("arch"), place.clock.now(), stranger);
    QCOMPARE(result.outcome, CompactOutcome::Compacted);
    QVERIFY2(result.reopenFailure.startsWith("После операции база данных не открылась.\n"),
             qPrintable(result.reopenFailure));
    QVERIFY(result.reopenFailure.contains(db));
    QVERIFY(result.reopenFailure.endsWith("Выйдите из программы и запустите ее снова. Если база данных не "
                                          "откроется, восстановите ее из архива."));
    QVERIFY(!dataMdl().isOpen());
    // The rows are in the archive.
    QCOMPARE(rowsOf(result.archiveName, "tabl1").size(), 1);
}

void TestUpkeep::damagedDatabaseIsSaidToBeDamaged_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<QString>("said");
    // %db, %copy and %arch are filled in by the test once the paths are known.
    const QString damaged = "база данных %db повреждена. ";
    const QString advice = "Восстановите БД из архива: самая новая целая копия — %copy.";
    QTest::newRow("start") << "start" << true
                           << "База данных %db повреждена. Она открыта только для чтения: данные можно смотреть, "
                              "но изменения не сохранятся. " + advice;
    QTest::newRow("start, no whole copy in arch")
        << "start" << false
        << "База данных %db повреждена. Она открыта только для чтения: данные можно смотреть, но изменения не "
           "сохранятся. Целой копии БД в папке %arch нет.";
    QTest::newRow("archive") << "archive" << true << "Не удалось создать копию БД: " + damaged + advice;
    QTest::newRow("compaction") << "compaction" << true << "Не удалось сжать БД: " + damaged + advice;
}

void TestUpkeep::damagedDatabaseIsSaidToBeDamaged()
{
    QFETCH(QString, work);
    QFETCH(bool, copies);
    QFETCH(QString, said);
    Workplace place;
    const QString db = place.path("stadex.db");
    const QString arch = place.path("arch");
    QString newest;
    if (copies) {
        // Two whole copies, the older one made later; a newer file that is
        // no database, and a part.
        putKey("tabl1", 1);
        // The older copy is made with a clock one day ahead, so its name sorts later. Its
        // modification time is then set two days back, and newest's one day back. The advice must
        // name newest, so the copy is chosen by file time, not by name, and neither
        // stadex9999999999.db nor the .part is taken.
        const QString older = archiveCopy(db, arch, place.clock.now().addDays(1)).copy;
        newest = archiveCopy(db, arch, place.clock.now()).copy;
        const QDateTime now = QDateTime::currentDateTime();
        QFile copy(older);
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(now.addDays(-2), QFileDevice::FileModificationTime));
        copy.close();
        QFile newer(newest);
        QVERIFY(newer.open(QIODevice::ReadWrite));
        QVERIFY(newer.setFileTime(now.addDays(-1), QFileDevice::FileModificationTime));
        newer.close();
        writeBytes(arch + "/stadex9999999999.db", "not a database");
        writeBytes(arch + "/stadex8888888888.db.part", "a part");
    } else {
        writeBytes(arch + "/stadex9999999999.db", "not a database");
    }
    putKeys("tabl4", 1500);
    dataMdl().close();
    QByteArray bytes = fileBytes(db);
    // 4096 bytes inverted at the middle make the integrity check fail.
    for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 4096; ++i)
        bytes[i] = char(~bytes[i]);
    writeBytes(db, bytes);
    QVERIFY(integrity(db) != "ok");
    // In the no-copies row newest stays empty, and that row's text has no %copy.
    said.replace("%db", db).replace("%copy", newest).replace("%arch", arch);

    const StartupReport report = startWorkstation(place.home());
    const QStringList archived = QDir(arch).entryList(QDir::Files);
    if (work == "start") {
        QCOMPARE(report.notices, QStringList{said});
        // Nothing typed goes into the damaged file, and a save says so.
        QString refused;
        try {
            putKey("tabl1", 2);
        } catch (const Error &e) {
            refused = e.message();
        }
        // The start opens the damaged file read-only, so a save throws this message and the bytes
        // stay as they were.
        QCOMPARE(refused, QString("База данных открыта только для чтения: изменения не сохранятся."));
        QCOMPARE(fileBytes(db), bytes);
        if (!copies)
            return;
        // Restored from the copy named, it is a database to work in again.
        const RestoreResult result = restoreCopy(newest, db, arch, place.clock.now());
        QCOMPARE(result.outcome, RestoreOutcome::Restored);
        QCOMPARE(result.reopenFailure, QString());
        putKey("tabl1", 2);
        QCOMPARE(count("tabl1"), 2);
        return;
    }
    place.dialogs.clear();
    if (work == "archive")
        archiveDatabase(nullptr);
    else
        compactDatabase(nullptr);
    // Archive and compaction refuse with the damaged message, shown as Information, and touch
    // neither the file nor arch.
    QCOMPARE(place.dialogs.texts(), QStringList{said});
    QCOMPARE(place.dialogs.shown().first().kind, Kind::Information);
    QCOMPARE(fileBytes(db), bytes);
    QCOMPARE(QDir(arch).entryList(QDir::Files), archived);
    QVERIFY(!QFileInfo::exists(place.path("tempstadex.db")));
}

void TestUpkeep::readOnlyDatabaseIsNotReplaced_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<bool>("folder");
    for (const char *work : {"restore", "compaction"}) {
        QTest::addRow("%s, database file", work) << QString(work) << false;
        QTest::addRow("%s, database folder", work) << QString(work) << true;
    }
}

void TestUpkeep::readOnlyDatabaseIsNotReplaced()
{
    QFETCH(QString, work);
    QFETCH(bool, folder);
    Workplace place;
    putKey("tabl1", 1);
    const QString db = place.path("stadex.db");
    const QString copy = archiveCopy(db, place.path("arch"), place.clock.now()).copy;
    putKey("tabl1", 2);
    dataMdl().close();
    const QByteArray before = fileBytes(db);
    const QStringList archived = QDir(place.path("arch")).entryList(QDir::Files);
    QString home = place.home();
    // The trailing separator is cut so the folder path matches the notice's form.
    home.chop(1);
    // Makes the database file or its folder read-only. Start, restore and compaction must then all
    // give the same no-write notice, leaving file, arch and connection as they were.
    const Unwritable readOnly(folder ? home : db);
    if (!readOnly.done())
        QSKIP("this file system cannot make a file unwritable");
    const QString notice = "Нет права записи в " + (folder ? "папку базы данных " + home : "файл базы данных " + db)
                           + ". База данных открыта только для чтения: данные можно смотреть, но изменения не "
                             "сохранятся.";
    // The start said so.
    QCOMPARE(startWorkstation(place.home()).notices, QStringList{notice});
    place.dialogs.clear();
    if (work == "restore") {
        place.dialogs.queueFile(copy);
        place.dialogs.queueAnswer(true);
        restoreDatabase(nullptr);
    } else {
        compactDatabase(nullptr);
    }
    QCOMPARE(place.dialogs.texts().last(), notice);
    QCOMPARE(place.dialogs.shown().last().kind, Kind::Information);
    QCOMPARE(fileBytes(db), before);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), archived);
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(count("tabl1"), 2);
}

void TestUpkeep::restoreTakesTheCommitsOfTheCopysWal_data()
{
    QTest::addColumn<bool>("writerOpen");
    QTest::newRow("commits still in the WAL") << true;
    QTest::newRow("WAL written back") << false;
}

void TestUpkeep::restoreTakesTheCommitsOfTheCopysWal()
{
    QFETCH(bool, writerOpen);
    Workplace place;
    putKey("tabl1", 1);
    const QString copy = archiveCopy(place.path("stadex.db"), place.path("arch"), place.clock.now()).copy;
    // Another program goes on writing in the copy, in WAL mode.
    WalWriter writer(copy);
    // The copy keeps being written in WAL mode. Whether its commits are still in -wal or already
    // written back, the restored database must hold them: 250 tabl4 rows beside the one tabl1 row.
    QVERIFY(writer.write(250));
    if (!writerOpen)
        writer.close();
    // The -wal has content only while the writer is open, since closing writes it back into the
    // copy.
    QCOMPARE(QFileInfo(copy + "-wal").size() > 0, writerOpen);

    const RestoreResult result = restoreCopy(copy, place.path("stadex.db"), place.path("arch"), place.clock.now());
    QCOMPARE(result.outcome, RestoreOutcome::Restored);
    QCOMPARE(count("tabl4"), 250);
    QCOMPARE(count("tabl1"), 1);
    QCOMPARE(integrity(place.path("stadex.db")), QString("ok"));
    if (!writerOpen) {
        // The copy's own pages; its header differs only where the journal
        // mode was switched back (the format bytes and the change counters).
        QByteArray restored = fileBytes(place.path("stadex.db"));
        QByteArray source = fileBytes(copy);
        QCOMPARE(restored.size(), source.size());
        for (const int at : {18, 19, 24, 25, 26, 27, 92, 93, 94, 95})
            restored[at] = source[at] = 0;
        QVERIFY(restored == source);
    }
}

void TestUpkeep::restoreFromAWalCopyLeavesTheRollbackJournal_data()
{
    QTest::addColumn<bool>("writerOpen");
    QTest::addColumn<bool>("earlierPart"); // an earlier restore left its part's WAL
    QTest::newRow("commits still in the WAL") << true << false;
    QTest::newRow("WAL written back") << false << false;
    QTest::newRow("WAL written back, an earlier part's WAL left") << false << true;
}

void TestUpkeep::restoreFromAWalCopyLeavesTheRollbackJournal()
{
    QFETCH(bool, writerOpen);
    QFETCH(bool, earlierPart);
    Workplace place;
    putKey("tabl1", 1);
    const QString database = place.path("stadex.db");
    const QString copy = archiveCopy(database, place.path("arch"), place.clock.now()).copy;
    if (earlierPart) {
        // The commits of another file of the same origin, in WAL mode, lie
        // where the next part's WAL would be.
        const QString earlier = place.path("earlier.db");
        QVERIFY(QFile::copy(copy, earlier));
        WalWriter other(earlier);
        QVERIFY(other.write(40, "tabl7"));
        // The other file's WAL is copied to database.part-wal, the name SQLite gives the WAL of
        // the restore's part file. Its 40 tabl7 rows must never reach the result.
        QVERIFY(QFile::copy(earlier + "-wal", database + ".part-wal"));
        other.close();
        QVERIFY(QFile::remove(earlier));
    }
    WalWriter writer(copy);
    QVERIFY(writer.write(250));
    if (!writerOpen)
        writer.close();
    // Byte 18 of 2 marks the copy's header as WAL mode.
    QCOMPARE(fileBytes(copy).at(18), char(2));

    const RestoreResult result = restoreCopy(copy, database, place.path("arch"), place.clock.now());
    QCOMPARE(result.outcome, RestoreOutcome::Restored);
    QCOMPARE(result.reopenFailure, QString());
    // The file says rollback journal to whoever opens it, and the program
    // works with it so: nothing of WAL beside the database or its part.
    const QByteArray header = fileBytes(database).left(20);
    // Bytes 18 and 19 of 1 mark the restored file as rollback journal, for whoever opens it next.
    QCOMPARE(int(header.at(18)), 1);
    QCOMPARE(int(header.at(19)), 1);
    // The open connection runs in delete mode, and the write below must leave no journal files
    // behind.
    QCOMPARE(dataMdl().scalar("pragma journal_mode").toString(), QString("delete"));
    QCOMPARE(journalsIn(place.path("")), QStringList());
    QVERIFY(!QFileInfo::exists(database + ".part"));
    // The restored rows, and the database takes a write.
    QCOMPARE(count("tabl4"), 250);
    QCOMPARE(count("tabl1"), 1);
    QCOMPARE(count("tabl7"), 0);
    putKey("tabl1", 2);
    QCOMPARE(count("tabl1"), 2);
    QCOMPARE(journalsIn(place.path("")), QStringList());
    dataMdl().close();
    QCOMPARE(integrity(database), QString("ok"));
    QCOMPARE(rowsOf(database, "tabl1").size(), 2);
}

void TestUpkeep::clearingEmptiesTheDataTablesOnly()
{
    Workplace place;
    putKey("tabl1", 1);
    putKey("tabl1", 2);
    putKey("tabl14", 1);
    // A sprsost row, so the book digest also covers a row that clearing must keep.
    dataMdl().run("insert into sprsost (num, kobl, tabl1) values (1, 36, '  +')");
    const QStringList kept{"spobl", "kodra", "kodxoz", "sppor", "k1obl", "sprsost"};
    const QByteArray books = digest(dataMdl().path(), kept);

    MainStandIn main;
    main.memo->appendPlainText("прежняя строка");
    clearDatabase(&main.window);
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, Kind::YesNo);
    QCOMPARE(place.dialogs.lastText(), QString("Удалить все записи из 18 таблиц?"));
    // One memo line per table that had rows, tabl1 and tabl14 here, added after the line already
    // there.
    QCOMPARE(main.memo->toPlainText(),
             QString("прежняя строка\nТаблица tabl1 очищена.\nТаблица tabl14 очищена."));
    for (const ReportTable &table : reportTables())
        QCOMPARE(count(table.dataTable), 0);
    // Every book table, the sprsost row included, keeps its digest.
    QCOMPARE(digest(dataMdl().path(), kept), books);
}

void TestUpkeep::clearingAnEmptyDatabaseWritesNothing()
{
    Workplace place;
    MainStandIn main;
    clearDatabase(&main.window);
    // An empty database gets no memo lines.
    QCOMPARE(main.memo->toPlainText(), QString());
}

void TestUpkeep::clearingAnsweredNoChangesNothing()
{
    Workplace place;
    putKey("tabl1", 1);
    MainStandIn main;
    place.dialogs.queueAnswer(false);
    clearDatabase(&main.window);
    // A No answer leaves the row and writes nothing to the memo.
    QCOMPARE(count("tabl1"), 1);
    QCOMPARE(main.memo->toPlainText(), QString());
}

QTEST_MAIN(TestUpkeep)
#include "tst_upkeep.moc"
