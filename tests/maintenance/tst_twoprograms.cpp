// Upkeep beside another program: a second program on the same folder is
// refused, copies taken while another connection commits hold one
// transaction's state, a writer that died in mid-commit leaves nothing
// that a restore or compaction could play into the wrong file, and two
// databases of one folder compact side by side without meeting.
#include "platform/datamodule.h"
#include "platform/errors.h"
#include "app/startup.h"
#include "maintenance/upkeep.h"
#include "tables/registry.h"
#include "upkeepfixture.h"
#include "workplace.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

using namespace stadex;
using namespace stadex::fixture;

namespace {
QStringList allTables()
{
    QStringList tables{"spobl", "kokr", "kodra", "kodxoz", "kodkx", "sppor", "sklin",
                       "kodup", "kodst", "kodkb", "k1obl", "sprsost"};
    for (const ReportTable &table : reportTables())
        tables.append(table.dataTable);
    return tables;
}

// Rows of tables 1 and 2 that the write job rewrites, round after round, in
// one transaction each.
void putWrittenRows(int rows)
{
    Transaction transaction(dataMdl().database());
    for (int krn = 1; krn <= rows; ++krn) {
        for (const char *table : {"tabl1", "tabl2"})
            dataMdl().run(QStringLiteral("insert into %1 (kobl,krn,kh,kkh,kpor,ktip,god) "
                                         "values (36,?,1,11,1,11,2025)")
                              .arg(QLatin1String(table)),
                          {krn});
    }
    transaction.commit();
}

// The round whose state the file holds: every T101 and T201 the same
// number; "torn" when the file mixes two transactions.
QString roundIn(const QString &path)
{
    QString round;
    withFile(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec("select (select count(distinct coalesce(T101, -1)) from tabl1),"
                        "       (select count(distinct coalesce(T201, -1)) from tabl2),"
                        "       (select min(coalesce(T101, -1)) from tabl1),"
                        "       (select min(coalesce(T201, -1)) from tabl2)")
            || !query.next()) {
            round = "unreadable";
        } else if (query.value(0).toInt() != 1 || query.value(1).toInt() != 1
                   || query.value(2) != query.value(3)) {
            round = "torn";
        } else {
            round = query.value(2).toString();
        }
    });
    return round;
}

void stop(QProcess &job)
{
    job.kill();
    job.waitForFinished(10000);
}
} // namespace

class TestTwoPrograms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondProgramOnTheFolderIsRefused();
    void secondProgramOnTheDatabaseIsRefused_data();
    void secondProgramOnTheDatabaseIsRefused();
    void theLockGoesWithItsProgram();
    void copiesWhileAnotherProgramCommitsAreWhole();
    void restoreAfterAWriterDiedInMidCommit();
    void compactionAfterAWriterDiedInMidCommit();
    void twoDatabasesOfOneFolderCompactAtOnce();
};

void TestTwoPrograms::initTestCase()
{
    QVERIFY2(QFileInfo(jobProgram()).isExecutable(), qPrintable(jobProgram()));
}

void TestTwoPrograms::secondProgramOnTheFolderIsRefused()
{
    Workplace place;
    putWrittenRows(10);
    dataMdl().close();
    QProcess first;
    QVERIFY(startJob(first, {"write", place.home(), "--repeat", "100000000"}));

    QProcess second;
    second.start(jobProgram(), {"archive", place.home()});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 3);
    QCOMPARE(QString::fromUtf8(second.readAllStandardError()).trimmed(),
             "Программа Stadex уже работает с папкой " + QDir::cleanPath(place.home())
                 + ". Второй запуск с той же папкой невозможен: работайте в уже открытой программе.");
    QVERIFY(!second.readAllStandardOutput().contains("ready"));
    // The first goes on undisturbed; the second touched nothing.
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), QStringList());
    // The program itself is refused the same way.
    const ProgramFolderLock mine(place.home());
    QVERIFY(mine.refused());
    stop(first);
    QCOMPARE(integrity(place.path("stadex.db")), QString("ok"));
    QVERIFY(roundIn(place.path("stadex.db")) != "torn");
}

void TestTwoPrograms::secondProgramOnTheDatabaseIsRefused_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<bool>("compactedFirst");
    QTest::newRow("named by its path") << false << false;
    QTest::newRow("named through a linked folder") << true << false;
    QTest::newRow("after the first program compacted it") << false << true;
}

void TestTwoPrograms::secondProgramOnTheDatabaseIsRefused()
{
    QFETCH(bool, throughLink);
    QFETCH(bool, compactedFirst);
    Workplace place;
    putWrittenRows(10);
    const QString db = place.path("stadex.db");
    QTemporaryDir linkDir;
    QString named = db;
    if (throughLink) {
        const QString link = linkDir.path() + "/link";
        QVERIFY(QFile::link(QDir::cleanPath(place.home()), link));
        named = link + "/stadex.db";
    }
    // Another program folder whose stadex.ini names the same database.
    QTemporaryDir otherDir;
    const QString other = programFolder({"--home", otherDir.path()}, {});
    writeIniPath(other, named);

    // The first program: a job on the folder, or this process, which has
    // just put a compacted file in the database's place.
    QProcess first;
    if (compactedFirst) {
        QCOMPARE(compactFile(db, place.path("arch"), place.clock.now()).outcome, CompactOutcome::Compacted);
        QVERIFY(dataMdl().isOpen());
    } else {
        dataMdl().close();
        QVERIFY(startJob(first, {"write", place.home(), "--repeat", "100000000"}));
    }
    const QString refusal = "Программа Stadex уже работает с базой данных " + named
                            + ". Второй запуск с той же базой данных невозможен: работайте в уже открытой программе.";
    QProcess second;
    second.start(jobProgram(), {"archive", other});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(QString::fromUtf8(second.readAllStandardError()).trimmed(), refusal);
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(!second.readAllStandardOutput().contains("ready"));
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files).size(), compactedFirst ? 1 : 0);

    if (!compactedFirst) {
        // The program itself is refused the same way, and opens nothing.
        QString told;
        try {
            startWorkstation(other);
        } catch (const Error &e) {
            told = e.message();
        }
        QCOMPARE(told, refusal);
        QVERIFY(!dataMdl().isOpen());
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
    }
    QCOMPARE(integrity(db), QString("ok"));
}

void TestTwoPrograms::theLockGoesWithItsProgram()
{
    Workplace place;
    dataMdl().close();
    QProcess killed;
    QVERIFY(startJob(killed, {"write", place.home(), "--repeat", "100000000"}));
    stop(killed);
    // A program that ended in any way leaves the folder free.
    auto lock = std::make_unique<ProgramFolderLock>(place.home());
    QVERIFY(!lock->refused());
    QProcess refused;
    refused.start(jobProgram(), {"archive", place.home()});
    QVERIFY(refused.waitForFinished(20000));
    QCOMPARE(refused.exitCode(), 3);

    // A copy of the folder, lock file and all, is a folder of its own.
    QTemporaryDir copyDir;
    const QString copy = programFolder({"--home", copyDir.path()}, {});
    for (const QString &name : QDir(place.home()).entryList(QDir::Files))
        QVERIFY(QFile::copy(place.path(name), copy + name));
    QVERIFY(QFileInfo::exists(copy + "stadex.lock"));
    QVERIFY(!ProgramFolderLock(copy).refused());

    lock.reset();
    QProcess next;
    QVERIFY(startJob(next, {"archive", place.home()}));
    QVERIFY(next.waitForFinished(20000));
    QCOMPARE(next.exitCode(), 0);
}

void TestTwoPrograms::copiesWhileAnotherProgramCommitsAreWhole()
{
    Workplace place;
    putWrittenRows(3000);
    const QString db = place.path("stadex.db");
    // The writer holds the database; the copies are taken from beside it.
    dataMdl().close();
    QProcess writer;
    QVERIFY(startJob(writer, {"write", place.home(), "--repeat", "100000000"}));

    QStringList rounds;
    for (int i = 0; i < 40; ++i) {
        const ArchiveResult result =
            archiveCopy(db, place.path("arch"), place.clock.now().addSecs(60 * i));
        QVERIFY(result.reopenFailure.isEmpty());
        rounds.append(roundIn(result.copy));
        // Copies back to back could keep the writer out; it gets its turn.
        for (int wait = 0; wait < 100 && roundIn(db) == rounds.last(); ++wait)
            QThread::msleep(5);
    }
    // The old file's copy of a compaction, taken the same way; the file is
    // then left as the writer last committed it.
    const CompactResult compacted = compactFile(db, place.path("arch"), place.clock.now());
    QCOMPARE(compacted.outcome, CompactOutcome::Compacted);
    rounds.append(roundIn(compacted.archiveName));
    rounds.append(roundIn(db));
    QCOMPARE(writer.state(), QProcess::Running);
    stop(writer);

    QVERIFY2(!rounds.contains("torn") && !rounds.contains("unreadable"), qPrintable(rounds.join(' ')));
    // The writer went on committing between the copies.
    rounds.removeDuplicates();
    QVERIFY2(rounds.size() > 2, qPrintable(rounds.join(' ')));
}

void TestTwoPrograms::restoreAfterAWriterDiedInMidCommit()
{
    Workplace place;
    putWrittenRows(3000);
    const QString db = place.path("stadex.db");
    const QString copy = archiveCopy(db, place.path("arch"), place.clock.now()).copy;
    dataMdl().run("update tabl1 set T101 = 5");
    dataMdl().run("update tabl2 set T201 = 5");
    const QByteArray committed = digest(db, allTables());
    dataMdl().close();

    QProcess writer;
    QVERIFY(startJob(writer, {"stall", place.home()}, "stalled"));
    stop(writer);
    const QString journal = db + "-journal";
    QVERIFY(QFileInfo(journal).size() > 0);

    const RestoreResult result = restoreCopy(copy, db, place.path("arch"), place.clock.now());
    QCOMPARE(result.outcome, RestoreOutcome::Restored);
    // The dead writer's journal went back into the file it belongs to,
    // which is kept; the restored file meets none.
    QVERIFY(!QFileInfo::exists(journal));
    QCOMPARE(fileBytes(db), fileBytes(copy));
    QCOMPARE(integrity(db), QString("ok"));
    QCOMPARE(roundIn(db), QString("-1"));
    QCOMPARE(integrity(result.kept), QString("ok"));
    QCOMPARE(digest(result.kept, allTables()), committed);
}

void TestTwoPrograms::compactionAfterAWriterDiedInMidCommit()
{
    Workplace place;
    putWrittenRows(3000);
    const QString db = place.path("stadex.db");
    dataMdl().run("update tabl1 set T101 = 5");
    dataMdl().run("update tabl2 set T201 = 5");
    const QByteArray committed = digest(db, allTables());
    dataMdl().close();

    QProcess writer;
    QVERIFY(startJob(writer, {"stall", place.home()}, "stalled"));
    stop(writer);
    QVERIFY(QFileInfo(db + "-journal").size() > 0);

    const CompactResult result = compactFile(db, place.path("arch"), place.clock.now());
    QCOMPARE(result.outcome, CompactOutcome::Compacted);
    QVERIFY(!QFileInfo::exists(db + "-journal"));
    QCOMPARE(integrity(db), QString("ok"));
    QCOMPARE(digest(db, allTables()), committed);
    QCOMPARE(digest(result.archiveName, allTables()), committed);
}

void TestTwoPrograms::twoDatabasesOfOneFolderCompactAtOnce()
{
    Workplace place;
    const QString blank = place.path("stadex.db");
    dataMdl().close();
    // Two program folders whose stadex.ini name databases lying side by side.
    QTemporaryDir dataDir, firstDir, secondDir;
    const QString data = QDir(dataDir.path()).canonicalPath();
    const QStringList homes{programFolder({"--home", firstDir.path()}, {}),
                            programFolder({"--home", secondDir.path()}, {})};
    const QStringList databases{data + "/w1.db", data + "/w2.db"};
    QList<QByteArray> rows;
    for (int i = 0; i < 2; ++i) {
        QVERIFY(QFile::copy(blank, databases[i]));
        // Rows of its own, and room that a compaction gives back.
        withFile(databases[i], [&](QSqlDatabase &db) {
            db.transaction();
            QSqlQuery query(db);
            query.prepare(QStringLiteral("insert into %1 (kobl,krn,kh,kkh,kpor,ktip,god) values (36,?,1,11,1,11,2025)")
                              .arg(i == 0 ? "tabl4" : "tabl5"));
            for (int krn = 1; krn <= 2000; ++krn) {
                query.addBindValue(krn);
                query.exec();
            }
            query.exec(QStringLiteral("delete from %1 where krn > 500").arg(i == 0 ? "tabl4" : "tabl5"));
            db.commit();
        });
        rows.append(digest(databases[i], allTables()));
        writeIniPath(homes[i], databases[i]);
    }
    QVERIFY(rows[0] != rows[1]);

    const int rounds = 15;
    QProcess jobs[2];
    for (int i = 0; i < 2; ++i)
        QVERIFY(startJob(jobs[i], {"compact", homes[i], "--repeat", QString::number(rounds), "--on-go"}));
    // Both set to work at once: a write reaches the job only once it is flushed.
    for (QProcess &job : jobs) {
        job.write("go\n");
        QVERIFY(job.waitForBytesWritten(10000));
    }
    for (QProcess &job : jobs)
        QVERIFY(job.waitForFinished(60000));
    for (int i = 0; i < 2; ++i) {
        // The database and every copy of it hold its own rows, and every
        // round said it compacted.
        const QString at = QFileInfo(databases[i]).fileName();
        QCOMPARE(integrity(databases[i]), QString("ok"));
        QVERIFY2(digest(databases[i], allTables()) == rows[i], qPrintable(at));
        const QDir arch(homes[i] + "arch");
        const QStringList copies = arch.entryList({"*.db"}, QDir::Files);
        for (const QString &copy : copies)
            QVERIFY2(digest(arch.filePath(copy), allTables()) == rows[i], qPrintable(at + " " + copy));
        QVERIFY2(jobs[i].exitCode() == 0, jobs[i].readAllStandardError().constData());
        QCOMPARE(copies.size(), rounds);
    }
    // Each compaction file went with its last round.
    QCOMPARE(QDir(data).entryList({"*.db"}, QDir::Files), (QStringList{"w1.db", "w2.db"}));
}

QTEST_MAIN(TestTwoPrograms)
#include "tst_twoprograms.moc"
