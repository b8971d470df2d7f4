/*
 * Tests how database engine failures reach the user. errorText turns an SQL error into a message
 * chosen by its native code or its words. Saving a table, deleting a key, receiving and sending
 * exchange files, archiving, compacting and restoring must each report a full disk or a locked,
 * moved, deleted or damaged database with that message. A FullDisk fixture mounts a small file
 * system that the tests fill, and those tests are skipped where mounting needs root; Writer holds
 * a write lock through a second connection. After each failure the tests check that rows, file
 * bytes or output folders are left as they were.
 */
#include "app/startup.h"
#include "entry/keytables.h"
#include "maintenance/exchange.h"
#include "maintenance/upkeep.h"
#include "platform/datamodule.h"
#include "platform/errors.h"
#include "platform/windows.h"
#include "tables/saveengine.h"
#include "fulldisk.h"
#include "keyfixture.h"
#include "upkeepfixture.h"
#include "workplace.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QtTest>

#include <memory>

using namespace stadex;
using namespace stadex::fixture;

namespace {
using Kind = ScriptedDialogs::Kind;

// Messages shared by several rows, each keeping the engine's own English words in parentheses.
const QString kFull = "Диск заполнен, данные не записаны (database or disk is full). Освободите место на диске и "
                      "повторите.";
const QString kBusy = "База данных занята другой программой (database is locked). Дождитесь, пока она закончит "
                      "работу, и повторите.";
// %db stands for the database path. writesNameTheCause puts in the real path, while
// errorTextNamesTheCause drops the placeholder with its trailing space because that call is given
// no path.
const QString kMoved = "Файл базы данных %db перемещен или удален во время работы программы, данные не записаны. "
                       "Верните файл на место или выйдите из программы и запустите ее снова.";

// The working database moved onto a disk of its own, which is then filled.
void workOnFullDisk(FullDisk &disk)
{
    // The path is read before closing. After the copy the connection is reopened on the disk's
    // copy, so later writes go to the file system that gets filled.
    const QString db = dataMdl().path();
    dataMdl().close();
    QVERIFY(QFile::copy(db, disk.path("stadex.db")));
    dataMdl().open(disk.path("stadex.db"));
}

// Another program in the middle of a write: it holds the database's write
// lock, readers still read.
class Writer {
public:
    explicit Writer(const QString &db)
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", kName);
        other.setDatabaseName(db);
        QVERIFY(other.open());
        QSqlQuery query(other);
        // begin immediate takes the write lock at once, and the uncommitted insert into tabl9
        // keeps a pending write for as long as the Writer lives.
        QVERIFY(query.exec("begin immediate"));
        QVERIFY(query.exec("insert into tabl9 (kobl,krn,kh,kkh,kpor,ktip,god) values (46,9,9,9,9,9,2025)"));
    }
    ~Writer()
    {
        {
            // The handle lives in an inner scope because removeDatabase should run only once every
            // QSqlDatabase copy for the connection is gone. The rollback leaves tabl9 with its
            // single stored row.
            QSqlDatabase other = QSqlDatabase::database(kName, false);
            QSqlQuery(other).exec("rollback");
            other.close();
        }
        QSqlDatabase::removeDatabase(kName);
    }

private:
    // A connection name of its own, distinct from the program's connection.
    static constexpr const char *kName = "other-writer";
};

// Splits the memo into its non-empty lines.
QStringList memoLines(const QPlainTextEdit &memo)
{
    return memo.toPlainText().split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

class TestEngineFaults : public QObject {
    Q_OBJECT
private slots:
    void errorTextNamesTheCause_data();
    void errorTextNamesTheCause();
    void writesNameTheCause_data();
    void writesNameTheCause();
    void sendNamesTheCause_data();
    void sendNamesTheCause();
    void archiveAndCompactionOnAFullDisk_data();
    void archiveAndCompactionOnAFullDisk();
    void restoreOnAFullDisk_data();
    void restoreOnAFullDisk();
};

void TestEngineFaults::errorTextNamesTheCause_data()
{
    // Each row gives a native error code, the engine's words and the message errorText must
    // produce.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("said");
    QTest::newRow("full") << "13" << "database or disk is full" << kFull;
    // Rows with an empty code show that the words alone select the full-disk and I/O messages.
    QTest::newRow("full, no code") << "" << "database or disk is full" << kFull;
    QTest::newRow("damaged") << "11" << "database disk image is malformed"
                             << "Файл базы данных поврежден (database disk image is malformed).";
    QTest::newRow("no database") << "26" << "file is not a database"
                                 << "Файл поврежден или не является базой данных (file is not a database).";
    const QString io = "Ошибка чтения или записи файла на диске (disk I/O error). Проверьте диск и повторите.";
    QTest::newRow("i/o") << "10" << "disk I/O error" << io;
    // Two codes of the same family, 10 and 522, give the same I/O text.
    QTest::newRow("i/o, short read") << "522" << "disk I/O error" << io;
    QTest::newRow("i/o, no code") << "" << "disk I/O error" << io;
    QTest::newRow("busy") << "5" << "database is locked" << kBusy;
    QTest::newRow("locked table") << "6" << "database table is locked"
                                  << "База данных занята другой программой (database table is locked). Дождитесь, "
                                     "пока она закончит работу, и повторите.";
    QTest::newRow("read only") << "8" << "attempt to write a readonly database"
                               << "База данных открыта только для чтения: изменения не сохранятся.";
    // These are the same words as the read-only row with another code, so the code alone decides
    // between a read-only database and a moved file.
    QTest::newRow("moved") << "1032" << "attempt to write a readonly database"
                           << QString(kMoved).replace("%db ", QString());
    QTest::newRow("cannot open") << "14" << "unable to open database file"
                                 << "Файл базы данных не открывается: его нет или к нему нет доступа (unable to "
                                    "open database file).";
    QTest::newRow("permission") << "3" << "access permission denied"
                                << "Нет доступа к файлу базы данных (access permission denied).";
    QTest::newRow("statement") << "1" << "no such table: tabl99"
                               << "База данных не выполнила запрос (no such table: tabl99).";
    // Words raised with this code come back unchanged, with no wrapping text.
    QTest::newRow("a trigger's own words") << "1811" << "сбой записи" << "сбой записи";
}

void TestEngineFaults::errorTextNamesTheCause()
{
    QFETCH(QString, code);
    QFETCH(QString, words);
    QFETCH(QString, said);
    // The driver text is the same for every row, so only the words and the code make a difference.
    QCOMPARE(errorText(QSqlError("Unable to fetch row", words, QSqlError::StatementError, code)), said);
}

void TestEngineFaults::writesNameTheCause_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    // A failed save puts a line of its own before the shared message. A refused exchange file
    // names the file and starts the shared message in lower case.
    const QString insertFailed = "Ошибка при добавлении записи.\n";
    const QString refused = "Файл a.db не принят, данные не изменены: ";
    QTest::newRow("save, full disk") << "save" << "full" << insertFailed + kFull;
    QTest::newRow("save, busy") << "save" << "busy" << insertFailed + kBusy;
    QTest::newRow("save, file moved") << "save" << "moved" << insertFailed + kMoved;
    QTest::newRow("save, file deleted") << "save" << "deleted" << insertFailed + kMoved;
    QTest::newRow("delete a key, full disk") << "delete" << "full" << kFull;
    QTest::newRow("delete a key, file moved") << "delete" << "moved" << kMoved;
    QTest::newRow("receive, full disk") << "receive" << "full"
                                        << refused + "диск заполнен, данные не записаны (database or disk is "
                                                     "full). Освободите место на диске и повторите.";
    QTest::newRow("receive, busy") << "receive" << "busy"
                                   << refused + "база данных занята другой программой (database is locked). "
                                                "Дождитесь, пока она закончит работу, и повторите.";
}

void TestEngineFaults::writesNameTheCause()
{
    QFETCH(QString, work);
    QFETCH(QString, fault);
    QFETCH(QString, said);
    Workplace place;
    // A key is chosen and one row stored in tabl9, and an exchange file from A waits in in/ for
    // the receive case.
    testkey::choose();
    testkey::store("tabl9", {});
    makeExchangeFile(place.path("in/a.db"), "A");

    std::unique_ptr<FullDisk> disk;
    std::unique_ptr<Writer> writer;
    if (fault == "full") {
        // The full disk is mounted and the database moved onto it before db is read, so the digest
        // and the later checks use the moved path.
        disk = std::make_unique<FullDisk>(place.path("full"), 8192);
        if (!disk->mounted())
            QSKIP("a file system cannot be mounted here (it needs root)");
        workOnFullDisk(*disk);
    }
    const QString db = dataMdl().path();
    // Received books are hashed before the fault, so a receive that changed them would show up as
    // a different digest.
    const QByteArray books = digest(db, receivedBooks());
    if (fault == "full") {
        // The filling comes after all setup writes, so only the operation under test meets the
        // full disk.
        disk->fill();
    } else if (fault == "busy") {
        // The 100 ms busy timeout makes the wait for Writer's lock give up quickly.
        dataMdl().run("pragma busy_timeout = 100");
        writer = std::make_unique<Writer>(db);
    } else if (fault == "moved") {
        // Renaming and removing the open file both expect the moved message.
        QVERIFY(QFile::rename(db, db + ".moved"));
    } else {
        QVERIFY(QFile::remove(db));
    }
    // The path put into the message is the database's current one, which is the copy on the full
    // disk in that case.
    said.replace("%db", db);

    QString shown;
    try {
        if (work == "save") {
            saveTable(1, testkey::page("1", 80, {{1, "40"}, {2, "30"}, {11, "4"}, {12, "4"}, {21, "6"},
                                                 {22, "6"}, {31, "25"}, {32, "20"}, {51, "5"}}));
        } else if (work == "delete") {
            deleteAllTablesOfKey(testkey::demoKey());
        } else {
            QPlainTextEdit memo;
            receiveData(nullptr, &memo);
            // Receiving reports its refusal in the memo. The first line containing не принят is
            // taken, or an empty string if no line does.
            shown = memoLines(memo).filter("не принят").value(0);
        }
    } catch (const Error &e) {
        // Save and delete failures arrive as stadex::Error, and their message is compared as it
        // is.
        shown = e.message();
    }
    QCOMPARE(shown, said);
    // The writer is rolled back first, so the row counts below read a database with no pending
    // write.
    writer.reset();
    // Checked only where the file is still in place: nothing of the save reached tabl1, the tabl9
    // row is intact and the received books are unchanged.
    if (fault == "full" || fault == "busy") {
        QCOMPARE(testkey::rowCount("tabl1"), 0);
        QCOMPARE(testkey::rowCount("tabl9"), 1);
        QCOMPARE(digest(db, receivedBooks()), books);
    }
    dataMdl().close();
}

void TestEngineFaults::sendNamesTheCause_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("damaged database") << "damaged" << "Файл базы данных поврежден (database disk image is malformed).";
    QTest::newRow("out/ on a full disk") << "full" << kFull;
    QTest::newRow("out/ without room for the template")
        << "no room" << "Не удалось скопировать шаблон stadexblank.db: диск заполнен, данные не записаны. Освободите "
                        "место на диске и повторите.";
}

void TestEngineFaults::sendNamesTheCause()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);
    Workplace place;
    const QString db = place.path("stadex.db");
    {
        // 1500 tabl4 rows are written in one transaction so the database is larger than an empty
        // one.
        Transaction transaction(dataMdl().database());
        for (int krn = 1; krn <= 1500; ++krn)
            dataMdl().run("insert into tabl4 (kobl,krn,kh,kkh,kpor,ktip,god) values (36,?,1,11,1,11,2025)", {krn});
        transaction.commit();
    }

    std::unique_ptr<FullDisk> disk;
    QPlainTextEdit memo;
    if (fault == "damaged") {
        dataMdl().close();
        QByteArray bytes = fileBytes(db);
        // 4096 bytes from the middle of the file are bit-inverted, and then the workstation is
        // started again on the damaged file.
        for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 4096; ++i)
            bytes[i] = char(~bytes[i]);
        writeBytes(db, bytes);
        startWorkstation(place.home());
    } else {
        // The first send writes the template; the next one meets a full disk.
        sendData(nullptr, &memo);
        QVERIFY(place.dialogs.shown().isEmpty());
        // FullDisk is mounted over out/ only after the first send has succeeded with no dialog.
        disk = std::make_unique<FullDisk>(place.path("out"), 1024);
        if (!disk->mounted())
            QSKIP("a file system cannot be mounted here (it needs root)");
        const qint64 blank = QFileInfo(place.path("stadexblank.db")).size();
        // For the full case the argument is the template's size rounded up to the next 4096-byte
        // boundary, for example 10000 gives 10000 + 4096 - 1808 = 12288. The no-room row passes 0.
        disk->fill(fault == "full" ? blank + 4096 - blank % 4096 : 0);
        place.clock.time = place.clock.time.addSecs(60);
    }
    place.dialogs.clear();
    sendData(nullptr, &memo);
    // The second send must show exactly the expected text once, as an error, and leave no .db or
    // .part file in out/.
    QCOMPARE(place.dialogs.texts(), QStringList{said});
    QCOMPARE(place.dialogs.shown().first().kind, Kind::Error);
    QCOMPARE(QDir(place.path("out")).entryList({"*.db", "*.part"}, QDir::Files), QStringList());
}

void TestEngineFaults::archiveAndCompactionOnAFullDisk_data()
{
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("full"); // the folder on the full disk
    QTest::addColumn<QString>("said");
    const QString full = "диск заполнен, данные не записаны (database or disk is full). Освободите место на диске и "
                         "повторите.";
    QTest::newRow("archive") << "archive" << "arch" << "Не удалось создать копию БД: " + full;
    QTest::newRow("compaction, the database's folder") << "compaction" << "database" << "Не удалось сжать БД: " + full;
    QTest::newRow("compaction, arch") << "compaction" << "arch" << "Не удалось сжать БД: " + full;
}

void TestEngineFaults::archiveAndCompactionOnAFullDisk()
{
    QFETCH(QString, work);
    QFETCH(QString, full);
    QFETCH(QString, said);
    Workplace place;
    testkey::choose();
    testkey::store("tabl9", {});
    // For arch the disk is mounted at the archive folder; for database the working database is
    // moved onto a disk mounted at full.
    const auto disk = std::make_unique<FullDisk>(full == "arch" ? place.path("arch") : place.path("full"), 8192);
    if (!disk->mounted())
        QSKIP("a file system cannot be mounted here (it needs root)");
    if (full == "database")
        workOnFullDisk(*disk);
    const QString db = dataMdl().path();
    // Bytes are taken before filling, so the comparison shows that the failed operation left the
    // file alone.
    const QByteArray before = fileBytes(db);
    disk->fill();

    if (work == "archive")
        archiveDatabase(nullptr);
    else
        compactDatabase(nullptr);
    // Exactly one dialog is expected. After it the database bytes are unchanged, arch holds no
    // copy or partial file, the connection is still open and the tabl9 row is still readable.
    QCOMPARE(place.dialogs.texts(), QStringList{said});
    QCOMPARE(fileBytes(db), before);
    QCOMPARE(QDir(place.path("arch")).entryList({"*.db", "*.part"}, QDir::Files), QStringList());
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(testkey::rowCount("tabl9"), 1);
    dataMdl().close();
}

void TestEngineFaults::restoreOnAFullDisk_data()
{
    QTest::addColumn<QString>("full"); // the folder on the full disk
    QTest::newRow("the database's folder") << "database";
    QTest::newRow("arch, where the replaced database goes") << "arch";
}

void TestEngineFaults::restoreOnAFullDisk()
{
    QFETCH(QString, full);
    Workplace place;
    testkey::choose();
    testkey::store("tabl9", {});
    // The copy to restore lies on a disk with room.
    QTemporaryDir apart;
    // The archive copy is made into a temporary folder before any disk is filled, so the file to
    // restore is complete.
    const QString copy = archiveCopy(dataMdl().path(), apart.path(), place.clock.now()).copy;
    QVERIFY(QFileInfo(copy).isFile());
    const auto disk = std::make_unique<FullDisk>(full == "arch" ? place.path("arch") : place.path("full"), 8192);
    if (!disk->mounted())
        QSKIP("a file system cannot be mounted here (it needs root)");
    if (full == "database")
        workOnFullDisk(*disk);
    const QString db = dataMdl().path();
    const QByteArray before = fileBytes(db);
    disk->fill();

    place.dialogs.clear();
    // Scripted answers: the copy for the file dialog, then yes to the question.
    place.dialogs.queueFile(copy);
    place.dialogs.queueAnswer(true);
    restoreDatabase(nullptr);
    // The file chosen, the question, then the failure.
    QCOMPARE(place.dialogs.texts().size(), 3);
    QCOMPARE(place.dialogs.texts().last(),
             QString("Не удалось восстановить БД: диск заполнен, данные не записаны. Освободите место на диске и "
                     "повторите."));
    // The working file is untouched, and no .part file is left beside it or in arch.
    QCOMPARE(fileBytes(db), before);
    QCOMPARE(QDir(QFileInfo(db).absolutePath()).entryList({"*.part"}, QDir::Files), QStringList());
    QCOMPARE(QDir(place.path("arch")).entryList({"*.db", "*.part"}, QDir::Files), QStringList());
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(testkey::rowCount("tabl9"), 1);
    dataMdl().close();
}

// QTEST_MAIN builds a QApplication here, which the QPlainTextEdit memos need.
QTEST_MAIN(TestEngineFaults)
#include "tst_enginefaults.moc"
