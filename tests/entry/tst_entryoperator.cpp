// The entry window as an operator meets it: a click into a cell, the memo
// after a check, the confirmation boxes in Russian.
#include "entry/formtable.h"
#include "platform/guiservices.h"
#include "tables/registry.h"
#include "datarows.h"
#include "workplace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace stadex;

namespace {

// Opens the entry window on the page with the given 1-based ordinal (tab index ordinal - 1). It
// then runs pending events so the page switch is handled before the test looks at it. Returns
// nullptr when createEntryWindow gives none, which callers check with QVERIFY.
TFormTable *openOn(int ordinal)
{
    TFormTable *form = createEntryWindow(nullptr);
    if (!form)
        return nullptr;
    form->show();
    form->pageControl()->setCurrentIndex(ordinal - 1);
    QCoreApplication::processEvents();
    return form;
}

// Finds the tool button anywhere in the form by object name and clicks it. On a missing button
// QVERIFY2 records the failure with the name and returns from this helper only, not from the
// calling test.
void press(TFormTable *form, const QString &button)
{
    auto *found = form->findChild<QToolButton *>(button);
    QVERIFY2(found, qPrintable(button));
    found->click();
}

} // namespace

class EntryOperatorTest : public QObject {
    Q_OBJECT
private slots:
    // The whole run fails here if the Qt translations cannot be installed.
    void initTestCase() { QVERIFY(installQtTranslations()); }
    // Each test gets a fresh Workplace and the same demo names. The category "Племенные заводы"
    // picks the key whose pages the window opens on.
    void init()
    {
        m_place = std::make_unique<Workplace>();
        chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"), QStringLiteral("Племенные заводы"),
                        QStringLiteral("Черно-пестрая"), QStringLiteral("Воронежский тип"));
    }
    // Restores the default save routine so a scripted one does not carry into the next test. Then
    // it deletes the window singleton, a no-op when none was made, before dropping the Workplace
    // it was opened in.
    void cleanup()
    {
        setSaveRoutine({});
        delete TFormTable::instance();
        m_place.reset();
    }

    void clickIntoACellSelectsItsText_data();
    void clickIntoACellSelectsItsText();
    void memoShowsItsFirstLineAfterACheck_data();
    void memoShowsItsFirstLineAfterACheck();
    void confirmationBoxSaysDaAndNet();

private:
    std::unique_ptr<Workplace> m_place;
};

// One row per click position. "typed" is what the keys enter and "shown" is the display text once
// the mask blanks are removed, so a decimal cell given "4" reads "4,00" and an unmasked one given
// "3" reads "3".
void EntryOperatorTest::clickIntoACellSelectsItsText_data()
{
    QTest::addColumn<int>("ordinal");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("where"); // "end", "middle" or "start" of the cell
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("integer cell, click behind the 0") << 1 << "meTM101" << "end" << "7" << "7";
    QTest::newRow("integer cell, click into its middle") << 1 << "meTM155" << "middle" << "42" << "42";
    QTest::newRow("integer cell, click before the 0") << 2 << "meTM201" << "start" << "305" << "305";
    QTest::newRow("decimal cell") << 3 << "meTM303" << "end" << "4" << "4,00";
    QTest::newRow("unmasked decimal cell") << 2 << "meTM210" << "end" << "3" << "3";
}

void EntryOperatorTest::clickIntoACellSelectsItsText()
{
    QFETCH(int, ordinal);
    QFETCH(QString, cell);
    QFETCH(QString, where);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TFormTable *form = openOn(ordinal);
    QVERIFY(form);
    auto *edit = form->findChild<QLineEdit *>(cell);
    QVERIFY(edit);
    // The cell must not have focus yet, or the click below would count as a second click, which
    // only places the caret.
    QVERIFY(!edit->hasFocus());
    // Click x in pixels: 3 from the left for "start", half the width for "middle", 4 from the
    // right for "end". For an 80-pixel-wide cell that is 3, 40 or 76.
    const int x = where == QLatin1String("start") ? 3 : where == QLatin1String("middle") ? edit->width() / 2
                                                                                       : edit->width() - 4;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    QVERIFY(edit->hasFocus());
    // Wherever the first click lands, the whole text is selected, so the keys typed next replace
    // the cell's 0 instead of being inserted beside it.
    QCOMPARE(edit->selectedText(), edit->displayText());
    QTest::keyClicks(edit, typed);
    // The input mask fills empty positions with '_', so these are stripped and the rest trimmed
    // before comparing; "7_____" becomes "7".
    QCOMPARE(edit->displayText().remove(u'_').trimmed(), shown);
    // A second click into the focused cell places the caret as usual.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
    QVERIFY(!edit->hasSelectedText());
}

// One row per table with an error memo, table "14" left out. Each row is named by its trimmed tab
// caption and carries the ordinal.
void EntryOperatorTest::memoShowsItsFirstLineAfterACheck_data()
{
    QTest::addColumn<int>("ordinal");
    for (const ReportTable &table : reportTables())
        if (!table.memoName.isEmpty() && table.label != QLatin1String("14"))
            QTest::addRow("%s", qPrintable(table.tabCaption.trimmed())) << table.ordinal;
}

void EntryOperatorTest::memoShowsItsFirstLineAfterACheck()
{
    QFETCH(int, ordinal);
    const ReportTable &table = reportTable(ordinal);
    QStringList lines;
    // Forty lines are more than the memo shows at once, which the scroll-bar checks below rely on.
    for (int n = 1; n <= 40; ++n)
        lines << QStringLiteral("Значение ячейки(%1) не равно …").arg(n);
    // The scripted save ignores the ordinal and the cell texts. It reports the forty lines as link
    // lines for the form to put into the page's memo.
    setSaveRoutine([lines](int, const CellTexts &) {
        SaveReport report;
        report.linkLines = lines;
        return report;
    });
    TFormTable *form = openOn(ordinal);
    QVERIFY(form);
    press(form, QStringLiteral("sbSave") + table.label);
    auto *memo = form->findChild<QPlainTextEdit *>(table.memoName);
    QVERIFY(memo);
    // Table 15a's save adds the lines of the all-links check after its own.
    const QStringList shown = memo->toPlainText().split(u'\n');
    // For AllLinks tables only the first forty lines must match, since more follow; other tables
    // must show exactly the forty.
    if (table.afterSave == AfterSave::AllLinks)
        QCOMPARE(shown.mid(0, lines.size()), lines);
    else
        QCOMPARE(shown, lines);
    // The text overflows, yet the memo sits at its top: the scroll bar has range but is at 0, and
    // the line under the top-left corner is the first one.
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QCOMPARE(memo->cursorForPosition(QPoint(4, 4)).block().text(), lines.first());
}

// Runs a real message box through GuiDialogs, with the other three services left null for this
// scope. Because the box blocks inside press, a 10 ms timer keeps looking for it as the active
// modal widget.
void EntryOperatorTest::confirmationBoxSaysDaAndNet()
{
    GuiDialogs gui;
    ServicesScope scope(Services{&gui, nullptr, nullptr, nullptr});
    TFormTable *form = openOn(1);
    QVERIFY(form);
    auto *cell = form->findChild<QLineEdit *>(QStringLiteral("meTM101"));
    cell->setText(QStringLiteral("12"));

    QStringList buttons;
    QString question;
    QTimer answer;
    // Ticks that come before the box is up return early. Once the box is found, the timer stops
    // and the question is kept, along with the button texts stripped of their '&' accelerator
    // markers. "Нет" is then clicked, which closes the box and lets press return.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        question = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text().remove(u'&');
        for (QAbstractButton *button : box->buttons())
            if (button->text().remove(u'&') == QStringLiteral("Нет"))
                button->click();
    });
    answer.start(10);
    press(form, QStringLiteral("sbCancel1"));

    QVERIFY(question.startsWith(QStringLiteral("Вы действительно хотите обнулить все ячейки в Таблице 1")));
    // Sorted so the comparison does not depend on the order the box lays out its buttons.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Да", "Нет"}));
    // "Нет" keeps the cells.
    QCOMPARE(cell->text(), QStringLiteral("12"));
}

QTEST_MAIN(EntryOperatorTest)
#include "tst_entryoperator.moc"
