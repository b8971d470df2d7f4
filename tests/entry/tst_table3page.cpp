/*
 * Drives the entry window's table 3 page as an operator would, through its line edits. Typed texts
 * are set and then cellLeft is called, the step that runs after leaving a cell. That step fills
 * the read-only kilograms from yield and percentage, rejects out-of-range percentages with a
 * finding, and zeroes yields of rows without cows. Saving writes tabl3 through the same engine as
 * the other tests and keeps the page open with the link-check memo. The window is deleted in
 * cleanup before the Workplace goes.
 */
#include "datarows.h"
#include "entry/formtable.h"
#include "platform/datamodule.h"
#include "platform/state.h"
#include "tables/registry.h"
#include "workplace.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace stadex;

// The page of table 3 as the operator types it: the kilograms filled as a
// percentage is left, the save with its cleared rows and the memo.
class Table3PageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_place = std::make_unique<Workplace>();
        chooseDemoNames("Аннинский", "СХА Рассвет", "Племенные заводы", "Черно-пестрая", "Воронежский тип");
    }
    void cleanup()
    {
        // The entry window is held by TFormTable::instance(), so it must be deleted before the
        // Workplace and its database go away.
        delete TFormTable::instance();
        m_place.reset();
    }
    void leavingAPercentageFillsItsKilograms();
    void saveStaysOnThePageWithTheMemo();

private:
    TFormTable *open()
    {
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        // Tab indexes count from 0 while report ordinals count from 1.
        form->pageControl()->setCurrentIndex(reportTable(3).ordinal - 1);
        return form;
    }
    QLineEdit *cell(TFormTable *form, int n) { return form->findChild<QLineEdit *>(cellName("3", n)); }
    // cellLeft takes a position in the table's cell list, not the cell number; -1 marks a number
    // not on the page.
    int indexOf(int n) const
    {
        const QList<CellSpec> &cells = reportTable(3).cells;
        for (int i = 0; i < cells.size(); ++i)
            if (cells.at(i).number == n)
                return i;
        return -1;
    }
    std::unique_ptr<Workplace> m_place;
};

void Table3PageTest::leavingAPercentageFillsItsKilograms()
{
    TFormTable *form = open();
    QVERIFY(cell(form, 4)->isReadOnly());
    cell(form, 1)->setText("25");
    cell(form, 2)->setText("4650");
    cell(form, 3)->setText("3,30");
    form->cellLeft(3, indexOf(3));
    // 4650 kg at 3,30 % is 4650 × 0,033 = 153,45, shown rounded to one decimal as 153,5.
    QCOMPARE(cell(form, 4)->text(), QString("153,5"));
    QVERIFY(m_place->dialogs.shown().isEmpty());

    // A percentage out of range: the message, the kilograms kept.
    cell(form, 3)->setText("7,10");
    form->cellLeft(3, indexOf(3));
    QCOMPARE(m_place->dialogs.lastText(), QString("Неправильный % . Должно быть от 2,0 до 7,0."));
    QCOMPARE(m_place->dialogs.shown().last().kind, ScriptedDialogs::Kind::Finding);
    QCOMPARE(cell(form, 4)->text(), QString("153,5"));
    QCOMPARE(cell(form, 3)->displayText(), QString("7,10"));

    // A row without cows: the yield becomes 0 without a message.
    m_place->dialogs.clear();
    // Cell 8, the cows of that row, was never typed, so the yield becomes 0.
    cell(form, 9)->setText("4500");
    form->cellLeft(3, indexOf(9));
    QCOMPARE(cell(form, 9)->text(), QString("0"));
    QVERIFY(m_place->dialogs.shown().isEmpty());

    form->grab().save(QDir::tempPath() + "/stadex-table3-page.png");
}

void Table3PageTest::saveStaysOnThePageWithTheMemo()
{
    TFormTable *form = open();
    const QMap<int, QString> typed{{1, "12"}, {2, "5200"}, {3, "3,80"}, {5, "3,20"}, {7, "560"},
                                   {8, "12"}, {9, "4800"}, {10, "3,70"}, {12, "3,10"}, {14, "520"},
                                   {16, "5000"}};
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        cell(form, it.key())->setText(it.value());
    for (int n : {3, 5, 10, 12})
        form->cellLeft(3, indexOf(n));
    // 5200 × 3,80 % gives 197,6 and 4800 × 3,10 % gives 148,8.
    QCOMPARE(cell(form, 4)->text(), QString("197,6"));
    QCOMPARE(cell(form, 13)->text(), QString("148,8"));
    form->save(3);
    QCOMPARE(m_place->dialogs.lastText(), QString("Добавлена новая запись."));
    // Saving keeps the window on the same tab.
    QCOMPARE(form->pageControl()->currentIndex(), reportTable(3).ordinal - 1);
    // The row of the second lactation had no cows: its yield went to 0.
    QCOMPARE(cell(form, 16)->text(), QString("0"));
    QCOMPARE(dataMdl().scalar("SELECT T316 FROM tabl3").toInt(), 0);
    QCOMPARE(dataMdl().scalar("SELECT T304 FROM tabl3").toDouble(), 197.6);
    QCOMPARE(dataMdl().scalar("SELECT count(*) FROM tabl3").toInt(), 1);
    const QString memo = form->findChild<QPlainTextEdit *>("MemoErrorTbl3")->toPlainText();
    QVERIFY(memo.contains("из Табл.4."));
    // tabl4 is not stored, so the memo lists link-check lines ending with the failure line.
    QVERIFY(memo.endsWith("ИСПРАВЬТЕ ОШИБКИ!"));
    // After the reload the kilograms show in their shortest form.
    QCOMPARE(cell(form, 4)->text(), QString("197,6"));
    QCOMPARE(cell(form, 3)->displayText(), QString("3,80"));
    form->grab().save(QDir::tempPath() + "/stadex-table3-saved.png");

    cell(form, 7)->setText("570");
    // The second save updates the same single row.
    form->save(3);
    QCOMPARE(m_place->dialogs.lastText(), QString("Запись изменена."));
    QCOMPARE(dataMdl().scalar("SELECT count(*) FROM tabl3").toInt(), 1);
    QCOMPARE(dataMdl().scalar("SELECT T307 FROM tabl3").toInt(), 570);
}

QTEST_MAIN(Table3PageTest)
#include "tst_table3page.moc"
