// A job killed at any moment leaves a whole database: the next start finds
// either the state before the job or the state after it.
#include "platform/datamodule.h"
#include "platform/errors.h"
#include "app/startup.h"
#include "maintenance/exchange.h"
#include "tables/registry.h"
#include "upkeepfixture.h"
#include "workplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace stadex;
using namespace stadex::fixture;

namespace {
// Delays after the job reports ready, from an immediate kill up to 400 ms. They lie closer
// together at the low end, so kills land at many points early in the work. Every test below runs
// one kill per delay, eleven in all.
const QList<int> kDelaysMs{0, 1, 3, 6, 10, 15, 25, 40, 60, 90, 400};

// Twelve book tables plus the data table of every report table. A digest over this list is how
// these tests compare whole database contents.
QStringList allTables()
{
    QStringList tables{"spobl", "kokr", "kodra", "kodxoz", "kodkx", "sppor", "sklin",
                       "kodup", "kodst", "kodkb", "k1obl", "sprsost"};
    for (const ReportTable &table : reportTables())
        tables.append(table.dataTable);
    return tables;
}

// Starts the job, lets it work for the delay once it is ready, and kills it.
// What it prints meanwhile is read, so that it never waits on a full pipe.
bool runAndKill(const QStringList &arguments, int delayMs)
{
    QProcess job;
    // If the job cannot be started the result is false, so the caller's QVERIFY fails rather than
    // passing with no kill at all.
    if (!startJob(job, arguments))
        return false;
    // waitForFinished works as a bounded sleep here: it returns after delayMs, or earlier if the
    // job ends. A zero delay kills as soon as startJob returns.
    if (delayMs > 0)
        job.waitForFinished(delayMs);
    // Read before the kill, so it is true only if the job was still running after the delay. The
    // callers pass a large repeat count and require true, so a job that finished by itself fails
    // the test instead of passing untouched.
    const bool stillWorking = job.state() == QProcess::Running;
    job.kill();
    // Up to 10 s for the process to be gone, so the caller never opens the files while the killed
    // job still holds them.
    job.waitForFinished(10000);
    return stillWorking;
}

// Inserts one row keyed by krn into the named table of a file other than the open database,
// through a connection of its own. The other key fields are fixed, so rows put by this helper
// differ only in krn.
void putKey(const QString &path, const QString &table, int krn)
{
    withFile(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // The table name goes in by arg because SQL cannot bind it; krn is bound.
        query.prepare(QStringLiteral("insert into %1 (kobl,krn,kh,kkh,kpor,ktip,god) values (36,?,1,11,1,11,2025)")
                          .arg(table));
        query.addBindValue(krn);
        query.exec();
    });
}
} // namespace

class TestKillSafety : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void receiveKilled();
    void restoreKilled();
    void compactionKilled();
    void archiveKilled();
    void sendKilled();
    void firstStartKilled();
};

// Every test launches jobProgram(), so a missing or non-executable program fails here once, with
// its path as the message.
void TestKillSafety::initTestCase()
{
    QVERIFY2(QFileInfo(jobProgram()).isExecutable(), qPrintable(jobProgram()));
}

// Each round kills a receive of a.db and b.db. Whatever the delay, the restarted database must
// pass integrity, and its received books must match one of three digests: as before, as held in
// a.db, or as held in b.db.
void TestKillSafety::receiveKilled()
{
    Workplace place;
    makeExchangeFile(place.path("in/a.db"), "A", 36, false);
    makeExchangeFile(place.path("in/b.db"), "B", 36, false);
    const QString db = place.path("stadex.db");
    const QByteArray before = digest(db, receivedBooks());
    const QByteArray afterA = digest(place.path("in/a.db"), receivedBooks());
    const QByteArray afterB = digest(place.path("in/b.db"), receivedBooks());
    bool changed = false;
    for (int delay : kDelaysMs) {
        // The connection is closed so the job has the database to itself. startWorkstation reopens
        // it after the kill, and the checks run on what that start leaves.
        dataMdl().close();
        // The large repeat count keeps the job running until the kill, which runAndKill's result
        // confirms.
        QVERIFY(runAndKill({"receive", place.home(), "--repeat", "100000"}, delay));
        startWorkstation(place.home());
        QCOMPARE(integrity(db), QString("ok"));
        const QByteArray now = digest(db, receivedBooks());
        QVERIFY2(now == before || now == afterA || now == afterB, qPrintable(QString::number(delay)));
        // At least one round must end off the before state. Otherwise every kill could have come
        // before any receive finished, and the test would prove nothing.
        changed = changed || now != before;
    }
    QVERIFY(changed);
}

// x gets 200 rows of tabl4 and y one row of tabl1, so the database and both archives all have
// different bytes. A restore puts a whole file in place, so after each kill the database must
// equal one of the three byte for byte.
void TestKillSafety::restoreKilled()
{
    Workplace place;
    const QString db = place.path("stadex.db");
    // Closed so the copies are taken of the file as last committed, and putKey's own connections
    // write in x and y with the data module out of the way.
    dataMdl().close();
    const QString x = place.path("arch/x.db");
    const QString y = place.path("arch/y.db");
    QVERIFY(QFile::copy(db, x));
    QVERIFY(QFile::copy(db, y));
    for (int krn = 1; krn <= 200; ++krn)
        putKey(x, "tabl4", krn);
    putKey(y, "tabl1", 1);
    const QByteArray before = fileBytes(db);
    const QList<QByteArray> whole{before, fileBytes(x), fileBytes(y)};
    bool changed = false;
    for (int delay : kDelaysMs) {
        dataMdl().close();
        QVERIFY(runAndKill({"restore", place.home(), x, y, "--repeat", "100000"}, delay));
        // The bytes are read before startWorkstation opens the file again, so the comparison sees
        // exactly what the killed restore left.
        const QByteArray now = fileBytes(db);
        QVERIFY2(whole.contains(now), qPrintable(QString::number(delay)));
        changed = changed || now != before;
        startWorkstation(place.home());
        QCOMPARE(integrity(db), QString("ok"));
    }
    QVERIFY(changed);
}

// Inserting 300 rows and deleting 280 leaves free room in tabl5 for compaction to give back. After
// every kill the rows digest must stay the same and the database file must still exist.
void TestKillSafety::compactionKilled()
{
    Workplace place;
    const QString db = place.path("stadex.db");
    for (int krn = 1; krn <= 300; ++krn)
        dataMdl().run("insert into tabl5 (kobl,krn,kh,kkh,kpor,ktip,god) values (36,?,1,11,1,11,2025)", {krn});
    dataMdl().run("delete from tabl5 where krn > 20");
    const QByteArray rows = digest(db, allTables());
    for (int delay : kDelaysMs) {
        dataMdl().close();
        QVERIFY(runAndKill({"compact", place.home(), "--repeat", "100000"}, delay));
        // Checked before the start: as firstStartKilled shows, a start in a folder without
        // stadex.db still ends on a whole database, so a lost file would otherwise go unseen.
        QVERIFY(QFileInfo::exists(db));
        startWorkstation(place.home());
        QCOMPARE(integrity(db), QString("ok"));
        QCOMPARE(digest(db, allTables()), rows);
    }
    // At least one kill came after a compaction had put the old file into the archive.
    QVERIFY(!QDir(place.path("arch")).entryList(QDir::Files).isEmpty());
}

// 3000 rows in one transaction make the file large enough that a copy takes time, so a kill can
// fall inside it. The job never changes the rows, so the database and every archive must digest to
// rows.
void TestKillSafety::archiveKilled()
{
    Workplace place;
    {
        Transaction transaction(dataMdl().database());
        for (int krn = 1; krn <= 3000; ++krn)
            dataMdl().run("insert into tabl4 (kobl,krn,kh,kkh,kpor,ktip,god) values (36,?,1,11,1,11,2025)", {krn});
        transaction.commit();
    }
    const QString db = place.path("stadex.db");
    const QByteArray rows = digest(db, allTables());
    for (int delay : kDelaysMs) {
        dataMdl().close();
        QVERIFY(runAndKill({"archive", place.home(), "--repeat", "100000"}, delay));
        startWorkstation(place.home());
        QCOMPARE(integrity(db), QString("ok"));
        QCOMPARE(digest(db, allTables()), rows);
        // Whatever name the job reached, each archive is whole; a part left
        // by the kill has a name of its own.
        for (const QString &name : QDir(place.path("arch")).entryList({"*.db"}, QDir::Files)) {
            const QString copy = place.path("arch/" + name);
            QVERIFY2(integrity(copy) == "ok", qPrintable(name + " " + QString::number(delay)));
            QCOMPARE(digest(copy, allTables()), rows);
        }
    }
    QVERIFY(!QDir(place.path("arch")).entryList({"*.db"}, QDir::Files).isEmpty());
}

void TestKillSafety::sendKilled()
{
    Workplace place;
    {
        Transaction transaction(dataMdl().database());
        for (int krn = 1; krn <= 3000; ++krn)
            dataMdl().run("insert into tabl4 (kobl,krn,kh,kkh,kpor,ktip,god) values (36,?,1,11,1,11,2025)", {krn});
        transaction.commit();
    }
    // The tables a send file must hold: kodra, kodxoz and every report data table. They are sorted
    // so they compare with db.tables() sorted the same way.
    QStringList sentTables{"kodra", "kodxoz"};
    for (const ReportTable &table : reportTables())
        sentTables << table.dataTable;
    sentTables.sort();
    // Discards the send's log messages.
    const LogSink quiet = [](const QString &) {};
    // The reference send is made in this process at a fixed time; the closing send uses the next
    // day.
    const QString first = sendRegion(place.home(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)), quiet).file;
    const QByteArray sent = digest(first, sentTables);
    const QDir out(place.path("out"));
    bool partLeft = false;
    for (int delay : kDelaysMs) {
        dataMdl().close();
        QVERIFY(runAndKill({"send", place.home(), "--repeat", "100000"}, delay));
        // Under a name the office takes, only whole sends.
        QCOMPARE(out.entryList({"*.db-journal", "*.db-wal"}, QDir::Files), QStringList());
        const QStringList sends = out.entryList({"*.db"}, QDir::Files);
        QVERIFY(sends.size() >= 1);
        for (const QString &name : sends) {
            const QString file = out.filePath(name);
            const QString at = name + " " + QString::number(delay);
            QVERIFY2(integrity(file) == "ok", qPrintable(at));
            QStringList tables;
            withFile(file, [&](QSqlDatabase &db) { tables = db.tables(); });
            tables.sort();
            QVERIFY2(tables == sentTables, qPrintable(at + ": " + tables.join(',')));
            QVERIFY2(digest(file, sentTables) == sent, qPrintable(at));
        }
        // At least one kill must leave a .part, which shows kills fell while a send was still
        // being written.
        partLeft = partLeft || !out.entryList({"*.part"}, QDir::Files).isEmpty();
    }
    QVERIFY(partLeft);
    // The next send removes what the killed ones left.
    startWorkstation(place.home());
    sendRegion(place.home(), QDateTime(QDate(2020, 1, 2), QTime(0, 0)), quiet);
    // Hidden and System flags make the listing include leftovers QDir skips by default.
    QCOMPARE(out.entryList({"*.part*"}, QDir::Files | QDir::Hidden | QDir::System), QStringList());
    QCOMPARE(out.entryList({"*-journal"}, QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

// Each round makes a new program folder in a temporary dir and kills a first start there. Every
// folder that start made under "first" must then start on a whole database, with an empty k1obl
// and no stadex.db.part.
void TestKillSafety::firstStartKilled()
{
    int cutShort = 0;
    for (int delay : kDelaysMs) {
        QTemporaryDir dir;
        // The result ends with a separator, since folder names are appended to it directly.
        const QString home = programFolder({"--home", dir.path()}, {});
        dataMdl().close();
        QVERIFY(runAndKill({"first", home, "--repeat", "100000"}, delay));
        const QStringList folders = QDir(home + "first").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Wherever the kill came, each folder starts, on a whole database.
        for (const QString &name : folders) {
            const QString folder = home + "first/" + name + "/";
            const QString where = name + " after " + QString::number(delay) + " ms";
            // A folder without stadex.db counts as cut short. It must still start, and the checks
            // below require a whole database there afterwards.
            if (!QFileInfo::exists(folder + "stadex.db"))
                ++cutShort;
            try {
                startWorkstation(folder);
            } catch (const Error &e) {
                QFAIL(qPrintable(where + ": " + e.message()));
            }
            QVERIFY2(integrity(folder + "stadex.db") == "ok", qPrintable(where));
            QVERIFY2(dataMdl().scalar("select count(*) from k1obl").toInt() == 0, qPrintable(where));
            QVERIFY2(!QFileInfo::exists(folder + "stadex.db.part"), qPrintable(where));
        }
        // Closed before dir goes out of scope and removes the folder with the database in it.
        dataMdl().close();
    }
    // Some kills came before the database was in place.
    QVERIFY(cutShort > 0);
}

QTEST_MAIN(TestKillSafety)
#include "tst_killsafety.moc"
