// A new, empty installation takes its first reference books from the
// central office's file before it has settings: the settings need a region
// from the book.
#include "app/demodata.h"
#include "app/formoption.h"
#include "app/startup.h"
#include "maintenance/exchange.h"
#include "platform/datamodule.h"
#include "platform/windows.h"
#include "upkeepfixture.h"
#include "workplace.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace stadex;
using fixture::makeExchangeFile;

namespace {
QStringList memoLines(const QPlainTextEdit &memo)
{
    return memo.toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

// The table name is appended to the query as it is; the name is only ever a fixed literal here.
int count(const char *table)
{
    return dataMdl().scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt();
}
} // namespace

class FirstBooksTest : public QObject {
    Q_OBJECT
private slots:
    void emptyInstallationTakesTheBooksOfNoRegion();
    void settingsThenTheDistrictsAndFarms();
    void sendStillNeedsTheSettings();
    void theDemoDatabaseServesAsTheBooksFile();
};

void FirstBooksTest::emptyInstallationTakesTheBooksOfNoRegion()
{
    // Seed::None starts a working database with neither settings nor books.
    Workplace place(Workplace::Seed::None);
    startWorkstation(place.home());
    QVERIFY(awaitingFirstBooks());
    makeExchangeFile(place.path("in/center.db"), "C");

    QPlainTextEdit memo;
    receiveData(nullptr, &memo);

    QVERIFY(place.dialogs.shown().isEmpty());
    QCOMPARE(count("spobl"), 2);
    QCOMPARE(count("sppor"), 1);
    QCOMPARE(count("kodkx"), 1);
    // Without a region in the settings, districts and farms are not taken.
    QCOMPARE(count("kodra"), 0);
    QCOMPARE(count("kodxoz"), 0);
    const QStringList lines = memoLines(memo);
    QVERIFY(lines.contains("В таблицу spobl добавлено/изменено 2 записей."));
    QVERIFY(lines.contains("Таблица kodra будет принята после настройки."));
    QVERIFY(lines.contains("Таблица kodxoz будет принята после настройки."));
    // The last line adds to the settings notice a request to receive the file again.
    QCOMPARE(lines.last(), QString::fromUtf8(kFirstSettingsNotice)
                               + " Затем примите файл еще раз: районы и хозяйства принимаются для региона "
                                 "настройки.");
    QVERIFY(!awaitingFirstBooks());
}

void FirstBooksTest::settingsThenTheDistrictsAndFarms()
{
    Workplace place(Workplace::Seed::None);
    startWorkstation(place.home());
    makeExchangeFile(place.path("in/center.db"), "C");
    QPlainTextEdit memo;
    receiveData(nullptr, &memo);

    // The region now stands in the book, so the settings take it.
    QCOMPARE(storeSettingsRow("Воронежская область C", "2025"), SettingsOutcome::Saved);
    // The same memo is used again; its last line is now the normal end of a receive.
    receiveData(nullptr, &memo);
    QVERIFY(place.dialogs.shown().isEmpty());
    // Both districts of region 36 in the file are now taken.
    QCOMPARE(dataMdl().scalar("select count(*) from kodra where kodr=36").toInt(), 2);
    QCOMPARE(count("kodra"), 2);
    QCOMPARE(count("kodxoz"), 1);
    QCOMPARE(memoLines(memo).last(), QString("Прием закончен! Не забудьте сжать базу!"));
}

void FirstBooksTest::sendStillNeedsTheSettings()
{
    Workplace place(Workplace::Seed::None);
    startWorkstation(place.home());
    QPlainTextEdit memo;
    sendData(nullptr, &memo);
    // Send shows the notice once and writes nothing to the memo.
    QCOMPARE(place.dialogs.texts(), QStringList{QString::fromUtf8(kFirstSettingsNotice)});
    QVERIFY(memo.toPlainText().isEmpty());
}

// Someone trying the program has no file from the central office: the demo
// folder's database serves as one, for the books and then for the districts
// and farms of the region chosen.
void FirstBooksTest::theDemoDatabaseServesAsTheBooksFile()
{
    QTemporaryDir demoParent;
    const QString demo = demoParent.path() + "/demo";
    QVERIFY(createDemoFolder(demo));

    Workplace place(Workplace::Seed::None);
    startWorkstation(place.home());
    // The demo database is copied into the in folder under its own name.
    QVERIFY(QFile::copy(demo + "/stadex.db", place.path("in/stadex.db")));
    QPlainTextEdit memo;
    receiveData(nullptr, &memo);
    QVERIFY(place.dialogs.shown().isEmpty());
    // No file was refused.
    QVERIFY2(!memo.toPlainText().contains("не принят"), qPrintable(memo.toPlainText()));
    // The demo book lists three regions, while districts still wait for the settings.
    QCOMPARE(count("spobl"), 3);
    QVERIFY(count("sppor") > 0);
    QCOMPARE(count("kodra"), 0);

    QCOMPARE(storeSettingsRow("Воронежская область", "2025"), SettingsOutcome::Saved);
    receiveData(nullptr, &memo);
    QVERIFY(place.dialogs.shown().isEmpty());
    // After the settings are saved, the second receive takes region 36's districts and farms.
    QCOMPARE(dataMdl().scalar("select count(*) from kodra where kodr=36").toInt(), 2);
    QVERIFY(dataMdl().scalar("select count(*) from kodxoz where kodr=36").toInt() > 0);
}

QTEST_MAIN(FirstBooksTest)
#include "tst_firstbooks.moc"
