#include "platform/datamodule.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/state.h"
#include "workplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>
#include <unistd.h>

using namespace stadex;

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
};

void StartupTest::firstStartPreparesTheFolder()
{
    Workplace place(Workplace::Seed::None);
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString db = place.path("stadex.db");
    // The database inside the folder is named relative to it.
    QCOMPARE(readIniPath(place.home()), QString("stadex.db"));
    for (const char *folder : {"in", "out", "arch", "doc"})
        QVERIFY2(QFileInfo(place.path(folder)).isDir(), folder);
    QVERIFY(QFileInfo(db).isFile());
    QCOMPARE(dataMdl().path(), db);
    QCOMPARE(place.dialogs.texts(),
             QStringList{"Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку."});
    QCOMPARE(window.prompt(), QString("Выбирайте нужный пункт меню."));
    QCOMPARE(window.databasePanel(), QString("Рабочая БД  ") + db);

    for (const char *table : {"spobl", "kokr", "kodra", "kodxoz", "kodkx", "sppor", "sklin", "kodup",
                              "kodst", "kodkb", "k1obl", "sprsost"}) {
        QVERIFY2(dataMdl().scalar("select count(*) from sqlite_master where type='table' and name=?",
                                  {QString(table)}).toInt() == 1, table);
    }
}

void StartupTest::secondStartChangesNothing()
{
    Workplace place(Workplace::Seed::BooksAndSettings);
    QFile marker(place.path("doc/keep.txt"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write("x");
    marker.close();
    dataMdl().close();
    const QDateTime dbTime = QFileInfo(place.path("stadex.db")).lastModified();
    const QByteArray ini = [&] { QFile f(place.path("stadex.ini")); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    const StartupReport report = startWorkstation(place.home());
    QVERIFY(!report.firstSettingsNeeded);
    QVERIFY(QFileInfo::exists(place.path("doc/keep.txt")));
    QCOMPARE(QFileInfo(place.path("stadex.db")).lastModified(), dbTime);
    QFile f(place.path("stadex.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), ini);
    QCOMPARE(dataMdl().scalar("select cobl from k1obl").toInt(), 36);
}

void StartupTest::programFolderFromArgumentsAndEnvironment()
{
    QCOMPARE(programFolder({"stadex", "--home", "/tmp/x/"}, "/opt/stadex"), QString("/tmp/x/"));
    qputenv("STADEX_HOME", "/tmp/y");
    QCOMPARE(programFolder({"stadex"}, "/opt/stadex"), QString("/tmp/y/"));
    qunsetenv("STADEX_HOME");
    QCOMPARE(programFolder({"stadex"}, "/opt/stadex"), QString("/opt/stadex/"));
}

void StartupTest::damagedOrMissingDatabaseIsReported_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("named");
    QTest::newRow("damaged") << QByteArray("this is not a database at all, just text") << true << "other.db";
    QTest::newRow("missing") << QByteArray() << false << "other.db";
    QTest::newRow("empty first line") << QByteArray() << false << "";
}

void StartupTest::damagedOrMissingDatabaseIsReported()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, named);
    Workplace place(Workplace::Seed::None);
    const QString other = named.isEmpty() ? QString() : place.path(named);
    if (exists) {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    writeIniPath(place.home(), other);

    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    QVERIFY(place.dialogs.lastText().contains(other));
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
    if (root) {
        QFile blocker(place.path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        home = place.path("blocker/home/");
    } else {
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    appState().exeDir = home;
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!root)
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    QVERIFY(place.dialogs.lastText().contains("stadex.ini"));
    QVERIFY(!dataMdl().isOpen());
}

void StartupTest::onlyTheFirstLineOfTheIniCounts()
{
    Workplace place(Workplace::Seed::None);
    QFile ini(place.path("stadex.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write((place.path("stadex.db") + "\nsecond line\n").toUtf8());
    ini.close();
    startWorkstation(place.home());
    QCOMPARE(appState().dbPathFromIni, place.path("stadex.db"));
    QCOMPARE(dataMdl().path(), place.path("stadex.db"));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
