// A workbook written for the operator that the desktop cannot open: the
// operator is told which file was written.
#include "app/demodata.h"
#include "entry/formtable.h"
#include "export/export.h"
#include "platform/guard.h"
#include "platform/state.h"
#include "refbooks/sprav.h"
#include "refbooks/statusreport.h"
#include "summary/formlogtest.h"
#include "datarows.h"
#include "workplace.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace stadex;

namespace {

// A launcher double that records every path it is asked to open and reports failure each time, so
// the code under test takes its not-opened branch.
class FailingLauncher : public Launcher {
public:
    bool open(const QString &path) override
    {
        tried.append(path);
        return false;
    }
    QStringList tried;
};

// The key each case stores its tabl1 row under; the table export job also reads it through
// appState().
const RecordKey kKey = demoKey(demo::kDistrictA, 2, 21, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn);

using Job = std::function<void()>;
// Does what the operator does in a window and gives back the window's line
// naming the written workbook.
using WindowJob = std::function<QString()>;

} // namespace

class WorkbookNoticeTest : public QObject {
    Q_OBJECT
private slots:
    void writtenButNotOpened_data();
    void writtenButNotOpened();
    void openedWithoutANotice();
    void windowNamesTheWrittenFile_data();
    void windowNamesTheWrittenFile();
};

void WorkbookNoticeTest::writtenButNotOpened_data()
{
    QTest::addColumn<Job>("job");
    QTest::addColumn<QString>("file");
    // Each row pairs a job that writes one workbook with the path, relative to the workplace,
    // where that workbook must appear.
    QTest::newRow("table export") << Job([] {
        appState().key = kKey;
        exportTable(1);
    }) << "doc/outstadex.xlsx";
    QTest::newRow("status report") << Job([] {
        TFormSprSost form;
        form.prepareShowing();
        form.findChild<QComboBox *>(QStringLiteral("cbRegion"))->setEditText(QStringLiteral("Все регионы"));
        form.findChild<QComboBox *>(QStringLiteral("cbYear"))->setEditText(QString::number(demo::kYear));
        // If either step threw, guarded would show an Error box, and the check for exactly one
        // Information box would fail.
        guarded([&form] {
            form.btnSelectClick();
            form.sbToExcelSprClick();
        });
    }) << "doc/spravka.xlsx";
    QTest::newRow("summary") << Job([] {
        TFormLogTest form;
        form.formShow();
        form.findChild<QPushButton *>(QStringLiteral("btnSelect"))->click();
    }) << "doc/stadmo_schet.xlsx";
}

void WorkbookNoticeTest::writtenButNotOpened()
{
    QFETCH(Job, job);
    QFETCH(QString, file);
    Workplace place;
    // A row whose links hold without other tables (its link cells are 0).
    storeRow(QStringLiteral("tabl1"), kKey, {{QStringLiteral("T102"), 5}});
    FailingLauncher failing;
    // Only the launcher member is set here; the boxes are still read back through place.dialogs.
    ServicesScope scope(Services{nullptr, &failing, nullptr, nullptr});

    job();

    const QString written = place.path(file);
    QVERIFY(QFileInfo::exists(written));
    // The job tried to open exactly the file it wrote, and only once.
    QCOMPARE(failing.tried, QStringList{written});
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Information);
    // The single box is an Information box whose text comes from workbookNotOpenedNotice for that
    // path and holds the path with native separators.
    QCOMPARE(place.dialogs.lastText(), workbookNotOpenedNotice(written));
    QVERIFY(place.dialogs.lastText().contains(QDir::toNativeSeparators(written)));
}

void WorkbookNoticeTest::openedWithoutANotice()
{
    Workplace place;
    // With the workplace's own launcher, opening succeeds: openWrittenWorkbook returns true, the
    // launcher records the path and no box appears.
    QVERIFY(openWrittenWorkbook(place.path("doc/book.xlsx")));
    QCOMPARE(place.launcher.opened, QStringList{place.path("doc/book.xlsx")});
    QVERIFY(place.dialogs.shown().isEmpty());
}

void WorkbookNoticeTest::windowNamesTheWrittenFile_data()
{
    QTest::addColumn<WindowJob>("job");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    // Each WindowJob drives a window the way the operator would and returns that window's
    // writtenLine about the workbook.
    const WindowJob entryExport([] {
        chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"),
                        QStringLiteral("Племенные заводы"), QStringLiteral("Черно-пестрая"),
                        QStringLiteral("Воронежский тип"));
        std::unique_ptr<TFormTable> form(createEntryWindow(nullptr));
        form->show();
        form->findChild<QToolButton *>(QStringLiteral("sbToExcel1"))->click();
        return form->writtenLine();
    });
    const WindowJob bookList([] {
        TFormSprav::openBook(nullptr, 5);
        std::unique_ptr<TFormSprav> books(TFormSprav::existing());
        books->findChild<QToolButton *>(QStringLiteral("SpdBtnPrint"))->click();
        return books->writtenLine();
    });
    const WindowJob statusReport([] {
        TFormSprSost form;
        form.prepareShowing();
        form.findChild<QComboBox *>(QStringLiteral("cbRegion"))->setEditText(QStringLiteral("Все регионы"));
        form.findChild<QComboBox *>(QStringLiteral("cbYear"))->setEditText(QString::number(demo::kYear));
        form.btnSelectClick();
        form.findChild<QToolButton *>(QStringLiteral("sbToExcelSpr"))->click();
        return form.writtenLine();
    });
    // Every window runs twice: once with a launcher that opens the file and once with
    // FailingLauncher.
    for (bool opens : {true, false}) {
        const char *how = opens ? "opened" : "not opened";
        QTest::addRow("table export, %s", how) << entryExport << "doc/outstadex.xlsx" << opens;
        QTest::addRow("book list, %s", how) << bookList << "doc/sprav5.xlsx" << opens;
        QTest::addRow("status report, %s", how) << statusReport << "doc/spravka.xlsx" << opens;
    }
}

// The window names the workbook it wrote, whether the desktop opens it or not
// (a desktop may report success and still show nothing).
void WorkbookNoticeTest::windowNamesTheWrittenFile()
{
    QFETCH(WindowJob, job);
    QFETCH(QString, file);
    QFETCH(bool, opens);
    Workplace place;
    storeRow(QStringLiteral("tabl1"), kKey, {{QStringLiteral("T102"), 5}});
    FailingLauncher failing;
    // When opens is true the launcher member stays null, and the workplace launcher is the one
    // that records the path checked below.
    ServicesScope scope(Services{nullptr, opens ? nullptr : &failing, nullptr, nullptr});

    const QString line = job();

    const QString written = place.path(file);
    QVERIFY(QFileInfo::exists(written));
    // In both rows the line names the file, so the window's text does not depend on whether
    // opening succeeded.
    QCOMPARE(line, workbookWrittenLine(written));
    QVERIFY(line.contains(QDir::toNativeSeparators(written)));
    if (opens) {
        QCOMPARE(place.launcher.opened, QStringList{written});
        QVERIFY(place.dialogs.shown().isEmpty());
    } else {
        // In the failing row the one box shown also names the written file.
        QCOMPARE(failing.tried, QStringList{written});
        QCOMPARE(place.dialogs.shown().size(), 1);
        QVERIFY(place.dialogs.lastText().contains(QDir::toNativeSeparators(written)));
    }
}

QTEST_MAIN(WorkbookNoticeTest)
#include "tst_workbooknotice.moc"
