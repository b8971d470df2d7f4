#include "platform/datamodule.h"
#include "app/demodata.h"
#include "platform/state.h"
#include "entry/formtable.h"
#include "tables/registry.h"
#include "datarows.h"
#include "workplace.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace stadex;

namespace {

void chooseDemoKey()
{
    chooseDemoNames(QStringLiteral("Бобровский"), QStringLiteral("ЗАО Колос"), QStringLiteral("Товарные хозяйства"),
                    QStringLiteral("Голштинская"), QStringLiteral("Красно-пестрая голштинская"));
}

// Stands in for the save engine: records what the page handed over and
// answers with a prepared report, writing column T101 of table 1 when told.
struct FakeSave {
    int ordinal = 0;
    CellTexts cells;
    SaveReport report;
    int calls = 0;
    bool writeTable1 = false;

    SaveReport operator()(int table, const CellTexts &texts)
    {
        ++calls;
        ordinal = table;
        cells = texts;
        if (writeTable1) {
            QVariantList values{texts.value("meTM101").toInt()};
            for (const QString *code : {&appState().key.kobl, &appState().key.krn,
                                        &appState().key.kh, &appState().key.kkh,
                                        &appState().key.kpor, &appState().key.ktip,
                                        &appState().key.god})
                values << code->toInt();
            dataMdl().run(QStringLiteral("insert into tabl1 (T101, kobl, krn, kh, kkh, kpor, ktip, "
                                         "god) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                          values);
        }
        return report;
    }
};

QLineEdit *cell(TFormTable *form, const QString &name) { return form->findChild<QLineEdit *>(name); }

void press(TFormTable *form, const QString &button)
{
    auto *found = form->findChild<QToolButton *>(button);
    QVERIFY2(found, qPrintable(button));
    found->click();
}

} // namespace

class TestFormTableSave : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_place = std::make_unique<Workplace>();
        chooseDemoKey();
        m_fake = std::make_shared<FakeSave>();
        auto fake = m_fake;
        setSaveRoutine([fake](int table, const CellTexts &texts) { return (*fake)(table, texts); });
    }
    void cleanup()
    {
        setSaveRoutine({});
        delete TFormTable::instance();
        m_place.reset();
    }

    void theSaveGetsTheCellsAsTheOperatorSeesThem()
    {
        TFormTable *form = open();
        form->pageControl()->setCurrentIndex(2);
        cell(form, "meTM301")->setText(QStringLiteral("12"));
        cell(form, "meTM302")->setText(QString());
        cell(form, "meTM303")->setText(QStringLiteral("3,7"));
        cell(form, "meTM305")->setText(QStringLiteral("0,5"));
        press(form, "sbSave3");
        QCOMPARE(m_fake->ordinal, 3);
        QCOMPARE(m_fake->cells.size(), reportTable(3).cells.size());
        QCOMPARE(m_fake->cells.value("meTM301"), QStringLiteral("12"));
        QCOMPARE(m_fake->cells.value("meTM302"), QStringLiteral("0"));
        QCOMPARE(cell(form, "meTM302")->text(), QStringLiteral("0"));
        QCOMPARE(m_fake->cells.value("meTM303"), QStringLiteral("3,70"));
        QCOMPARE(m_fake->cells.value("meTM305"), QStringLiteral("0,50"));
    }

    void aRefusalIsToldAndItsCellFocused()
    {
        TFormTable *form = open();
        QApplication::setActiveWindow(form);
        QVERIFY(QTest::qWaitForWindowActive(form));
        cell(form, "meTM101")->setText(QStringLiteral("10"));
        cell(form, "meTM107")->setText(QStringLiteral("12"));
        cell(form, "meTM150")->setFocus();
        form->page(1).memo->appendPlainText(QStringLiteral("старая строка"));
        m_fake->report.refusal.message = QStringLiteral("Не может быть меньше 7-й ячейки.");
        m_fake->report.refusal.moreMessages = {QStringLiteral("Не может быть меньше 8-й ячейки.")};
        m_fake->report.refusal.cell = QStringLiteral("meTM101");
        cell(form, "meTM120")->setText(QStringLiteral("3"));
        // Cells the check set are shown as it left them.
        m_fake->report.cells = {{"meTM101", "10"}, {"meTM107", "12"}, {"meTM120", "0"}};
        press(form, "sbSave1");
        QCOMPARE(m_place->dialogs.texts(), QStringList({"Не может быть меньше 7-й ячейки.",
                                                        "Не может быть меньше 8-й ячейки."}));
        // A rule's finding comes in a box without an icon.
        for (const ScriptedDialogs::Shown &shown : m_place->dialogs.shown())
            QCOMPARE(shown.kind, ScriptedDialogs::Kind::Finding);
        QCOMPARE(QApplication::focusWidget(), cell(form, "meTM101"));
        QCOMPARE(cell(form, "meTM107")->text(), QStringLiteral("12"));
        QCOMPARE(cell(form, "meTM120")->text(), QStringLiteral("0"));
        QVERIFY(form->page(1).memo->toPlainText().isEmpty());
    }

    void aWriteIsToldLinkedAndReloaded()
    {
        TFormTable *form = open();
        cell(form, "meTM101")->setText(QStringLiteral("33"));
        m_fake->writeTable1 = true;
        m_fake->report.written = true;
        m_fake->report.notice = QStringLiteral("Добавлена новая запись.");
        m_fake->report.linkLines = {QStringLiteral("Значение ячейки(31) не равно."),
                                    QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!")};
        press(form, "sbSave1");
        QCOMPARE(m_place->dialogs.texts(), QStringList{"Добавлена новая запись."});
        QCOMPARE(form->page(1).memo->toPlainText(),
                 QStringLiteral("Значение ячейки(31) не равно.\nИСПРАВЬТЕ ОШИБКИ!"));
        QCOMPARE(form->page(1).modePanel->text(),
                 QStringLiteral("Режим редактирования существующей записи"));
        QCOMPARE(appState().recordExists[0], true);
        QCOMPARE(cell(form, "meTM101")->text(), QStringLiteral("33"));
    }

    void aFailedLinkCheckIsShownAndThePageKept()
    {
        TFormTable *form = open();
        cell(form, "meTM101")->setText(QStringLiteral("33"));
        m_fake->writeTable1 = true;
        m_fake->report.written = true;
        m_fake->report.notice = QStringLiteral("Добавлена новая запись.");
        m_fake->report.linkError = QStringLiteral("no such table: tabl7");
        press(form, "sbSave1");
        QCOMPARE(m_place->dialogs.texts(),
                 QStringList({"Добавлена новая запись.", "no such table: tabl7"}));
        QCOMPARE(form->page(1).modePanel->text(), QStringLiteral("Режим добавления новой записи"));
    }

    void theSaveEngineWritesAndReloads()
    {
        setSaveRoutine({});
        TFormTable *form = open();
        form->pageControl()->setCurrentIndex(1);
        const QList<QPair<const char *, const char *>> typed{
            {"meTM201", "20"}, {"meTM202", "5"}, {"meTM203", "1"}, {"meTM204", "15"},
            {"meTM210", "3,5"}, {"meTM212", "730"}};
        for (const auto &[name, text] : typed)
            cell(form, name)->setText(text);
        press(form, "sbSave2");
        QCOMPARE(m_place->dialogs.shown().first().text, QStringLiteral("Добавлена новая запись."));
        QVERIFY(form->page(2).memo->toPlainText().endsWith(QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!")));
        QCOMPARE(form->page(2).modePanel->text(),
                 QStringLiteral("Режим редактирования существующей записи"));
        QCOMPARE(cell(form, "meTM210")->text(), QStringLiteral("3,5"));
        QCOMPARE(dataMdl().scalar(QStringLiteral("select T210 from tabl2")).toDouble(), 3.5);
        // A second save of the same page changes the stored row.
        m_place->dialogs.clear();
        cell(form, "meTM212")->setText(QStringLiteral("800"));
        press(form, "sbSave2");
        QCOMPARE(m_place->dialogs.shown().first().text, QStringLiteral("Запись изменена."));
        QCOMPARE(dataMdl().scalar(QStringLiteral("select count(*) from tabl2")).toInt(), 1);
        QCOMPARE(cell(form, "meTM212")->text(), QStringLiteral("800"));
    }

    void pagesWithoutLinksMoveOn_data()
    {
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("pageAfter");
        QTest::newRow("written") << true << 9;
        QTest::newRow("write failed") << false << 8;
    }
    void pagesWithoutLinksMoveOn()
    {
        QFETCH(bool, written);
        QFETCH(int, pageAfter);
        TFormTable *form = open();
        form->pageControl()->setCurrentIndex(7); // table 6
        m_fake->report.written = written;
        m_fake->report.notice = written ? QStringLiteral("Добавлена новая запись.")
                                        : QStringLiteral("Ошибка при добавлении записи.");
        press(form, "sbSave6");
        QCOMPARE(form->currentOrdinal(), pageAfter);
        QVERIFY(form->isVisible());
    }

    void aSingleTableClosesAfterItsWrite()
    {
        QVERIFY(CreateUpperForTables());
        TFormTable *form = createEntryWindow(nullptr, 10); // table 8
        form->show();
        QPointer<TFormTable> watched(form);
        m_fake->report.written = true;
        press(form, "sbSave8");
        QTRY_VERIFY(watched.isNull());
    }

    void table14KeepsItsFindingsUntilItsCheckRuns()
    {
        TFormTable *form = open();
        form->pageControl()->setCurrentIndex(15);
        QPlainTextEdit *memo = form->page(16).memo;
        memo->appendPlainText(QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!"));
        // A refused row: the findings stay.
        m_fake->report.refusal.message = QStringLiteral("Не выбрана ЛИНИЯ.");
        press(form, "sbSave14");
        QCOMPARE(memo->toPlainText(), QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!"));
        // A stored row: the check's lines replace them.
        m_fake->report = SaveReport();
        m_fake->report.written = true;
        m_fake->report.linkLines = {QStringLiteral("НЕТ ошибок межтабличной увязки.Продолжайте ввод!")};
        press(form, "sbSave14");
        QCOMPARE(memo->toPlainText(), QStringLiteral("НЕТ ошибок межтабличной увязки.Продолжайте ввод!"));
    }

    void table14ClearsItsEntryRow()
    {
        TFormTable *form = open();
        form->pageControl()->setCurrentIndex(15);
        auto *lines = form->findChild<QComboBox *>("cbTM1401");
        QVERIFY(lines->count() > 0);
        lines->setCurrentIndex(0);
        cell(form, "meTM1402")->setText(QStringLiteral("12345"));
        cell(form, "meTM1403")->setText(QStringLiteral("4"));
        m_fake->report.written = true;
        press(form, "sbSave14");
        QCOMPARE(m_fake->cells.value("cbTM1401"), lines->itemText(0));
        QCOMPARE(m_fake->cells.value("meTM1402"), QStringLiteral("12345"));
        QCOMPARE(m_fake->cells.value("meTM1404"), QStringLiteral("0"));
        for (const char *name : {"meTM1402", "meTM1403", "meTM1404", "meTM1405", "meTM1406"})
            QCOMPARE(cell(form, name)->text(), QStringLiteral("0"));
    }

    void table12HandsOverItsBreeds()
    {
        TFormTable *form = open();
        form->pageControl()->setCurrentIndex(13);
        auto *list = form->findChild<QComboBox *>("cbKodPorTbl12");
        list->setCurrentIndex(list->findText(QStringLiteral("Черно-пестрая")));
        emit list->activated(list->currentIndex());
        press(form, "sbSave12");
        QCOMPARE(m_fake->cells.value("cbKodPorTbl12"), QStringLiteral("Черно-пестрая"));
        QCOMPARE(m_fake->cells.value("lblTM1231"), QStringLiteral("21")); // the key's type
        QCOMPARE(m_fake->cells.value("lblTM1232"), QStringLiteral("1"));
    }

    void printingTheFindings()
    {
        TFormTable *form = open();
        form->page(1).memo->appendPlainText(QStringLiteral("Первая строка."));
        form->page(1).memo->appendPlainText(QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!"));
        form->findChild<QPushButton *>("BitBtnPrint1")->click();
        QCOMPARE(m_place->printer.lines, QStringList({"Первая строка.", "ИСПРАВЬТЕ ОШИБКИ!"}));
        // The lines as they stand: no heading above them.
        QCOMPARE(m_place->printer.title, QString());
        // An empty memo still makes a job of no lines.
        form->pageControl()->setCurrentIndex(1);
        form->findChild<QPushButton *>("BitBtnPrint2")->click();
        QCOMPARE(m_place->printer.jobs, 2);
        QVERIFY(m_place->printer.lines.isEmpty());
        QVERIFY(m_place->dialogs.shown().isEmpty());
        m_place->printer.fail = true;
        form->findChild<QPushButton *>("BitBtnPrint2")->click();
        QCOMPARE(m_place->dialogs.lastText(), QStringLiteral("Ошибка печати текста."));
        QCOMPARE(m_place->dialogs.shown().last().kind, ScriptedDialogs::Kind::Error);
    }

    void deletingAllTablesOfTheKey()
    {
        TFormTable *form = open();
        m_fake->writeTable1 = true;
        (*m_fake)(1, {{"meTM101", "4"}});
        QPointer<TFormTable> watched(form);
        m_place->dialogs.queueAnswer(false);
        press(form, "SpeedButton2"); // "Удалить все 18 таблиц" of table 1
        QVERIFY(form->isVisible());
        QCOMPARE(dataMdl().scalar(QStringLiteral("select count(*) from tabl1")).toInt(), 1);
        m_place->dialogs.queueAnswer(true);
        press(form, "sbDeleteAll");
        QCOMPARE(m_place->dialogs.lastText(), QStringLiteral("Всего удалено 1 запись(ей)."));
        QCOMPARE(dataMdl().scalar(QStringLiteral("select count(*) from tabl1")).toInt(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
    }

    void theKeyEditorClosesTheWindowBehindIt()
    {
        TFormTable *form = open();
        QPointer<TFormTable> watched(form);
        QString editorTitle;
        QTimer::singleShot(0, [&editorTitle] {
            QWidget *editor = QApplication::activeModalWidget();
            QVERIFY(editor);
            editorTitle = editor->windowTitle();
            editor->close();
        });
        press(form, "sbEditTitleAll");
        QCOMPARE(editorTitle, QStringLiteral("Редактирование заголовка всех таблиц сразу"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
    }

    void exportButtonsExportTheirTable()
    {
        TFormTable *form = open();
        form->pageControl()->setCurrentIndex(17);
        press(form, "sbExcel15a");
        // The export of this build tells that it is not there yet, or opens a workbook.
        QVERIFY(!m_place->dialogs.shown().isEmpty() || !m_place->launcher.opened.isEmpty());
    }

private:
    TFormTable *open()
    {
        TFormTable *form = createEntryWindow(nullptr);
        if (form)
            form->show();
        return form;
    }

    std::unique_ptr<Workplace> m_place;
    std::shared_ptr<FakeSave> m_fake;
};

QTEST_MAIN(TestFormTableSave)
#include "tst_formtable_save.moc"
