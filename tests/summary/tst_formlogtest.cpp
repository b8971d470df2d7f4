/*
 * Tests the form that runs the region and district summary: it fills its region, district and year
 * lists, writes a log and prints that log. Each test builds a Workplace before the form, and then
 * checks the Workplace's printer, dialogs and launcher to see what the form did. The tests call
 * formShow before reading the lists, because that call fills them. Clicking btnSelect starts a
 * run, and clicking BitBtnPrintLog prints the log lines.
 */
#include "platform/datamodule.h"
#include "datarows.h"
#include "summary/formlogtest.h"
#include "workplace.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace stadex;

class FormLogTestTest : public QObject {
    Q_OBJECT
private slots:
    void showPreselectsTheWorkstationsChoice();
    void showWithoutSettingsLeavesTheRegionEmpty();
    void pickingARegionRefillsItsDistricts();
    void runWritesTheLogAndPrintsIt();
    void printingAnEmptyLogPrintsNothing();
    void failedPrintIsReported();
    void databaseErrorKeepsTheLogSoFar();
};

void FormLogTestTest::showPreselectsTheWorkstationsChoice()
{
    Workplace place;
    TFormLogTest form;
    form.formShow();
    auto *region = form.findChild<QComboBox *>("cbChsReg");
    auto *year = form.findChild<QComboBox *>("cbChsYear");
    auto *district = form.findChild<QComboBox *>("cbChsRaj");
    QCOMPARE(region->currentText(), QString("Воронежская область"));
    QCOMPARE(year->currentText(), QString("2025"));
    QCOMPARE(region->count(), 3);
    QCOMPARE(region->itemText(0), QString("Белгородская область"));
    QCOMPARE(district->count(), 2);
    // The chosen region's two districts are listed, but none is preselected.
    QCOMPARE(district->currentText(), QString());
    QCOMPARE(year->itemText(0), QString("2006"));
    QCOMPARE(year->itemText(year->count() - 1), QString("2025"));
    QCOMPARE(form.windowTitle(), QString("Stadex. Счет по области,району."));
    QCOMPARE(form.size(), QSize(402, 446));
}

void FormLogTestTest::showWithoutSettingsLeavesTheRegionEmpty()
{
    // This Workplace is seeded with the reference books only, so the region list is filled but
    // nothing is chosen. No districts load, and a run stops at the choice check.
    Workplace place(Workplace::Seed::Books);
    TFormLogTest form;
    form.formShow();
    auto *region = form.findChild<QComboBox *>("cbChsReg");
    QCOMPARE(region->count(), 3);
    QCOMPARE(region->currentText(), QString());
    QCOMPARE(form.findChild<QComboBox *>("cbChsRaj")->count(), 0);
    form.findChild<QPushButton *>("btnSelect")->click();
    QCOMPARE(form.logLines(), QStringList{"Нужно обязательно выбрать Регион и год."});
}

void FormLogTestTest::pickingARegionRefillsItsDistricts()
{
    Workplace place;
    TFormLogTest form;
    form.formShow();
    auto *region = form.findChild<QComboBox *>("cbChsReg");
    region->setCurrentText("Белгородская область");
    // Setting the text alone does not refill the districts, so the test calls the selection
    // handler itself.
    form.cbChsRegSelect();
    auto *district = form.findChild<QComboBox *>("cbChsRaj");
    QCOMPARE(district->count(), 1);
    QCOMPARE(district->itemText(0), QString("Алексеевский"));
}

void FormLogTestTest::runWritesTheLogAndPrintsIt()
{
    Workplace place;
    TFormLogTest form;
    form.formShow();
    // Year 2024 holds no rows, so the run logs only the wait line and the no-data line.
    form.findChild<QComboBox *>("cbChsYear")->setCurrentText("2024");
    form.findChild<QPushButton *>("btnSelect")->click();
    const QStringList log{"Проверка на межтабличные увязки. Подождите...", "Для Воронежская область   НЕТ ДАННЫХ."};
    QCOMPARE(form.logLines(), log);
    // The launcher's list of opened files stays empty after a run that finds no data.
    QVERIFY(place.launcher.opened.isEmpty());
    form.findChild<QPushButton *>("BitBtnPrintLog")->click();
    QCOMPARE(place.printer.jobs, 1);
    // One printed line per log line, nothing above them.
    QCOMPARE(place.printer.lines, log);
    QCOMPARE(place.printer.title, QString());
}

void FormLogTestTest::printingAnEmptyLogPrintsNothing()
{
    Workplace place;
    TFormLogTest form;
    // Without formShow or a run the log is empty, and printing it starts no print job.
    form.findChild<QPushButton *>("BitBtnPrintLog")->click();
    QCOMPARE(place.printer.jobs, 0);
}

void FormLogTestTest::failedPrintIsReported()
{
    Workplace place;
    // The printer is set to fail before the form is built. The run then goes ahead at the
    // preselected 2025, and printing its log shows exactly one error dialog.
    place.printer.fail = true;
    TFormLogTest form;
    form.formShow();
    form.findChild<QPushButton *>("btnSelect")->click();
    form.findChild<QPushButton *>("BitBtnPrintLog")->click();
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(place.dialogs.lastText(), QString("Ошибка печати текста."));
}

void FormLogTestTest::databaseErrorKeepsTheLogSoFar()
{
    Workplace place;
    // The stored row gives the check something to read. Dropping tabl7 then makes a query fail
    // partway through the run.
    storeRow("tabl1", demoKey(1, 1, 21, 1, 11), {});
    dataMdl().run("drop table tabl7");
    TFormLogTest form;
    form.formShow();
    form.findChild<QPushButton *>("btnSelect")->click();
    // Only the line written before the failure stays in the log.
    QCOMPARE(form.logLines(), QStringList{"Проверка на межтабличные увязки. Подождите..."});
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    QVERIFY(place.launcher.opened.isEmpty());
}

// QTEST_MAIN creates a full application object, which the form's widgets need.
QTEST_MAIN(FormLogTestTest)
#include "tst_formlogtest.moc"
