#include "platform/datamodule.h"
#include "platform/windows.h"
#include "maintenance/upkeep.h"
#include "tables/registry.h"
#include "upkeepfixture.h"
#include "workplace.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QtTest>

using namespace stadex;
using namespace stadex::fixture;

namespace {
using Kind = ScriptedDialogs::Kind;

void putKey(const QString &table, int krn)
{
    dataMdl().run(QStringLiteral("insert into %1 (kobl,krn,kh,kkh,kpor,ktip,god) values (36,?,1,11,1,11,2025)")
                      .arg(table),
                  {krn});
}

int count(const QString &table)
{
    return dataMdl().scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

QStringList allTables()
{
    QStringList tables{"spobl", "kokr", "kodra", "kodxoz", "kodkx", "sppor", "sklin",
                       "kodup", "kodst", "kodkb", "k1obl", "sprsost"};
    for (const ReportTable &table : reportTables())
        tables.append(table.dataTable);
    return tables;
}

// A main window stand-in holding the memo the clearing writes into.
struct MainStandIn {
    QWidget window;
    QPlainTextEdit *memo = new QPlainTextEdit(&window);
    MainStandIn() { memo->setObjectName("MemoInform"); }
};
} // namespace

class TestUpkeep : public QObject {
    Q_OBJECT
private slots:
    void archiveIsAByteCopy();
    void archiveFailureSaysSo();
    void restoreAsksFirst();
    void restoreGivesBackTheArchivedData();
    void restoreRefusesAForeignFile_data();
    void restoreRefusesAForeignFile();
    void compactionKeepsTheRowsAndArchivesTheOldFile();
    void compactionWithoutDatabaseFile();
    void compactionWhoseArchiveFails();
    void compactionWhoseLastRenameFailsKeepsTheOldFile();
    void clearingEmptiesTheDataTablesOnly();
    void clearingAnEmptyDatabaseWritesNothing();
    void clearingAnsweredNoChangesNothing();
};

void TestUpkeep::archiveIsAByteCopy()
{
    Workplace place;
    place.clock.time = QDateTime(QDate(2010, 3, 5), QTime(17, 30, 12));
    putKey("tabl1", 1);
    archiveDatabase(nullptr);
    const QString copy = place.path("arch/stadex0503101730.db");
    QCOMPARE(place.dialogs.texts(), QStringList{"Создана копия БД   " + copy});
    QCOMPARE(place.dialogs.shown().first().kind, Kind::Information);
    QCOMPARE(fileBytes(copy), fileBytes(place.path("stadex.db")));

    // The connection is back, and a second copy in the same minute replaces the first.
    putKey("tabl1", 2);
    place.clock.time = place.clock.time.addSecs(40);
    archiveDatabase(nullptr);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), QStringList{"stadex0503101730.db"});
    QCOMPARE(rowsOf(copy, "tabl1").size(), 2);
}

void TestUpkeep::archiveFailureSaysSo()
{
    Workplace place;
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
    const QString copy = place.path("arch/stadex0311251405.db");
    putKey("tabl1", 1);
    const QByteArray changed = fileBytes(place.path("stadex.db"));
    QVERIFY(changed != before);
    place.dialogs.clear();

    restoreDatabase(nullptr); // cancelled: the open-file dialog gives no name
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, Kind::OpenFile);

    place.dialogs.queueFile(copy);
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

    place.dialogs.clear();
    place.dialogs.queueFile(copy);
    place.dialogs.queueAnswer(true);
    restoreDatabase(nullptr);
    QCOMPARE(place.dialogs.lastText(), QString("БД успешно восстановлена из копии."));
    QCOMPARE(fileBytes(place.path("stadex.db")), archived);
    // The connection works on the restored file.
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(count("tabl1"), 1);
    QCOMPARE(count("tabl7"), 0);
    putKey("tabl7", 3);
    QCOMPARE(rowsOf(place.path("stadex.db"), "tabl7").size(), 1);
}

void TestUpkeep::restoreRefusesAForeignFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("empty") << "empty";
    QTest::newRow("other sqlite") << "sqlite";
    QTest::newRow("missing") << "missing";
}

void TestUpkeep::restoreRefusesAForeignFile()
{
    QFETCH(QString, kind);
    Workplace place;
    putKey("tabl1", 1);
    const QString file = place.path("arch/other.db");
    if (kind == "text")
        writeBytes(file, "SQLite format 3 but not really");
    else if (kind == "empty")
        writeBytes(file, {});
    else if (kind == "sqlite")
        withFile(file, [](QSqlDatabase &db) { QSqlQuery(db).exec("create table tabl1 (x)"); });
    const QByteArray before = fileBytes(place.path("stadex.db"));

    place.dialogs.queueFile(file);
    place.dialogs.queueAnswer(true);
    restoreDatabase(nullptr);
    QCOMPARE(place.dialogs.lastText(), "Файл не является базой данных Stadex: " + file);
    QCOMPARE(fileBytes(place.path("stadex.db")), before);
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(count("tabl1"), 1);
}

void TestUpkeep::compactionKeepsTheRowsAndArchivesTheOldFile()
{
    Workplace place;
    place.clock.time = QDateTime(QDate(2010, 3, 5), QTime(17, 30, 12));
    for (int krn = 1; krn <= 30; ++krn)
        putKey("tabl4", krn);
    dataMdl().run("delete from tabl4 where krn > 3");
    const QString db = place.path("stadex.db");
    const QByteArray before = fileBytes(db);
    const QByteArray rows = digest(db, allTables());

    compactDatabase(nullptr);
    const QString archived = place.path("arch/stadex050310173012.db");
    QCOMPARE(place.dialogs.texts(),
             (QStringList{"Файл базы данных ДО УПАКОВКИ был помещен в архив:  " + archived,
                          "Файл базы данных stadex.db был успешно сжат."}));
    QCOMPARE(place.dialogs.shown().first().kind, Kind::Message);
    QCOMPARE(fileBytes(archived), before);
    QVERIFY(!QFileInfo::exists(place.path("tempstadex.db")));
    QVERIFY(fileBytes(db).size() < before.size());
    QCOMPARE(digest(db, allTables()), rows);
    QCOMPARE(integrity(db), QString("ok"));
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(count("tabl4"), 3);

    // Once more: the old file goes to the archive again under a new name.
    place.clock.time = place.clock.time.addSecs(1);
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
    const FileReplacer refuse = [](const QString &, const QString &, QString *why) {
        *why = QStringLiteral("refused");
        return false;
    };
    const CompactResult result = compactFile(db, place.path("arch"), place.clock.now(), refuse);
    QCOMPARE(result.outcome, CompactOutcome::ReplaceFailed);
    QCOMPARE(fileBytes(db), before);
    QCOMPARE(QDir(place.path("arch")).entryList(QDir::Files), QStringList());
    QVERIFY(!QFileInfo::exists(place.path("tempstadex.db")));
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(count("tabl1"), 1);
}

void TestUpkeep::clearingEmptiesTheDataTablesOnly()
{
    Workplace place;
    putKey("tabl1", 1);
    putKey("tabl1", 2);
    putKey("tabl14", 1);
    dataMdl().run("insert into sprsost (num, kobl, tabl1) values (1, 36, '  +')");
    const QStringList kept{"spobl", "kodra", "kodxoz", "sppor", "k1obl", "sprsost"};
    const QByteArray books = digest(dataMdl().path(), kept);

    MainStandIn main;
    main.memo->appendPlainText("прежняя строка");
    clearDatabase(&main.window);
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, Kind::YesNo);
    QCOMPARE(place.dialogs.lastText(), QString("Удалить все записи из 18 таблиц?"));
    QCOMPARE(main.memo->toPlainText(),
             QString("прежняя строка\nТаблица tabl1 очищена.\nТаблица tabl14 очищена."));
    for (const ReportTable &table : reportTables())
        QCOMPARE(count(table.dataTable), 0);
    QCOMPARE(digest(dataMdl().path(), kept), books);
}

void TestUpkeep::clearingAnEmptyDatabaseWritesNothing()
{
    Workplace place;
    MainStandIn main;
    clearDatabase(&main.window);
    QCOMPARE(main.memo->toPlainText(), QString());
}

void TestUpkeep::clearingAnsweredNoChangesNothing()
{
    Workplace place;
    putKey("tabl1", 1);
    MainStandIn main;
    place.dialogs.queueAnswer(false);
    clearDatabase(&main.window);
    QCOMPARE(count("tabl1"), 1);
    QCOMPARE(main.memo->toPlainText(), QString());
}

QTEST_MAIN(TestUpkeep)
#include "tst_upkeep.moc"
