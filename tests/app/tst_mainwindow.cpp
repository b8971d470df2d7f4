/*
 * Tests the main window: the menu bar, submenus and toolbar by caption and object name, which
 * command each control runs, and how the help, about, settings, exit, prompt and restore commands
 * behave. Each test builds a Workplace before the window and reads results back through it:
 * place.dialogs records the messages shown and takes queued files and answers, and place.launcher
 * records the files handed out to be opened. Modal windows are met by a ModalCloser, whose
 * callback inspects each one before the test goes on, and whose seen list holds the widgets it
 * met. Shared program state is set and read through appState().
 */
#include "app/aboutbox.h"
#include "platform/datamodule.h"
#include "app/formoption.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "entry/formcorrecttable14.h"
#include "maintenance/upkeep.h"
#include "app/demodata.h"
#include "datarows.h"
#include "platform/state.h"
#include "modalcloser.h"
#include "seconddb.h"
#include "workplace.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace stadex;

namespace {
// Separators are skipped, so a separator added or removed between items does not shift the
// captions being compared.
QStringList captions(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions)
        if (!action->isSeparator())
            result.append(action->text());
    return result;
}

// Lists the object names of the same non-separator actions, in the same order as captions(), so a
// caption list and a name list line up index by index.
QStringList names(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions)
        if (!action->isSeparator())
            result.append(action->objectName());
    return result;
}

// An unknown menu name yields an empty list, so the comparison fails with a readable diff instead
// of dereferencing null.
QList<QAction *> itemsOf(TFormMain &window, const char *menu)
{
    auto *found = window.findChild<QMenu *>(QString::fromLatin1(menu));
    return found ? found->actions() : QList<QAction *>();
}
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void menuBarInOrder();
    void subMenusInOrder();
    void noItemHasAShortcut();
    void toolBarButtonsAndHints();
    void menuItemAndButtonRunTheSameCommand_data();
    void menuItemAndButtonRunTheSameCommand();
    void correctionItemsSetTheTable_data();
    void correctionItemsSetTheTable();
    void correctionItemTwiceKeepsTheLatestTable();
    void helpOpensTheGuideThroughTheLauncher();
    void missingHelpFileIsReported();
    void helpWithoutAViewerIsReported();
    void aboutBoxIsOneInstance();
    void settingsShowTheCurrentPath();
    void exitClosesWithoutAsking();
    void promptPanelElidesALongPrompt_data();
    void promptPanelElidesALongPrompt();
    void informationMemoWrapsLongLines();
    void longNameShowsItsStart_data();
    void longNameShowsItsStart();
    void restoreStartsTheWindowOver();
};

void MainWindowTest::menuBarInOrder()
{
    Workplace place;
    TFormMain window;
    const QList<QAction *> top = window.menuBar()->actions();
    QCOMPARE(captions(top),
             (QStringList{"Ввод и корректировка", "Счет", "Информация", "Справочники", "Настройка",
                          "Системные работы", "Справка", "О программе", "Выход"}));
    // Object names are checked alongside captions because the other tests find submenus and
    // actions by these names.
    QCOMPARE(names(top), (QStringList{"N1", "N2", "N14", "N4", "N18", "N16", "N29", "N30", "N17"}));
}

void MainWindowTest::subMenusInOrder()
{
    Workplace place;
    TFormMain window;
    QCOMPARE(captions(itemsOf(window, "N1")), (QStringList{"Ввод", "Корректировка"}));
    QCOMPARE(names(itemsOf(window, "N1")), (QStringList{"N19", "N20"}));
    QCOMPARE(captions(itemsOf(window, "N2")), QStringList{"Счет по области, району"});
    QCOMPARE(names(itemsOf(window, "N2")), QStringList{"N3"});
    QCOMPARE(captions(itemsOf(window, "N14")), (QStringList{"Принять данные", "Отправить данные"}));
    QCOMPARE(names(itemsOf(window, "N14")), (QStringList{"N15", "N21"}));
    QCOMPARE(captions(itemsOf(window, "N4")),
             (QStringList{"Регионы", "Районы", "Хозяйства", "Категории хозяйств", "Породы КРС", "Линии КРС",
                          "Улучшающие породы", "Страны (место рождения быка)", "Категории быков"}));
    QCOMPARE(names(itemsOf(window, "N4")),
             (QStringList{"N5", "N6", "N7", "N8", "N9", "N10", "N11", "N12", "N13"}));
    QCOMPARE(captions(itemsOf(window, "N16")),
             (QStringList{"Справка о состоянии БД", "Создать архив БД", "Восстановить БД из архива ",
                          "Сжать БД", "Очистить БД"}));
    QCOMPARE(names(itemsOf(window, "N16")), (QStringList{"N23", "N24", "N25", "N26", "N27"}));

    // Each item's position in this submenu is the table number it selects: N28 at 0 sets 0, N52 at
    // 5 sets 5, N152 at 18 sets 18 (see correctionItemsSetTheTable_data).
    const QList<QAction *> correction = itemsOf(window, "N20");
    QCOMPARE(names(correction),
             (QStringList{"N28", "N110", "N22", "N32", "N42", "N52", "N62", "N92", "N61", "N71", "N81",
                          "N91", "N101", "N111", "N121", "N131", "N141", "N151", "N152"}));
    QCOMPARE(correction.first()->text(), QString("Корректировка заголовка всех таблиц"));
    // The two letters look alike, so only a text comparison tells them apart.
    QCOMPARE(correction.at(5)->text(), QString("Таблица 4a"));   // Latin a
    QCOMPARE(correction.last()->text(), QString("Таблица 15\u0430")); // Cyrillic а
}

void MainWindowTest::noItemHasAShortcut()
{
    Workplace place;
    TFormMain window;
    // Checks every QAction under the window, including those not in any menu; the object name
    // identifies the failing one.
    for (const QAction *action : window.findChildren<QAction *>())
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
    // An ampersand in a top-level caption would become a keyboard mnemonic.
    for (const QAction *action : window.menuBar()->actions())
        QVERIFY2(!action->text().contains(u'&'), qPrintable(action->text()));
}

void MainWindowTest::toolBarButtonsAndHints()
{
    Workplace place;
    TFormMain window;
    // Pairs each toolbar button with the action it must carry; hints is parallel by index, so
    // SpeedButton4 must show the fourth hint and run Action20.
    const QList<std::pair<const char *, const char *>> buttons{
        {"SpeedButton1", "Action1"}, {"SpeedButton2", "Action13"}, {"SpeedButton3", "Action12"},
        {"SpeedButton4", "Action20"}, {"SpeedButton5", "Action14"}, {"SpeedButton6", "Action15"},
        {"SpeedButton7", "Action16"}, {"SpeedButton8", "Action17"}};
    const QStringList hints{"Ввод", "Принять данные", "Отправить данные", "Настройка",
                            "Справка о состоянии БД", "Создать архив БД", "Восстановить БД из архива ",
                            "Сжать БД"};
    for (int i = 0; i < buttons.size(); ++i) {
        auto *button = window.findChild<QToolButton *>(QString::fromLatin1(buttons[i].first));
        QVERIFY2(button, buttons[i].first);
        QCOMPARE(button->toolTip(), hints[i]);
        QCOMPARE(button->defaultAction()->objectName(), QString::fromLatin1(buttons[i].second));
    }
    auto *choose = window.findChild<QWidget *>("btnChoose");
    QVERIFY(choose);
    // The choose button starts disabled; menuItemAndButtonRunTheSameCommand shows that the input
    // command enables it.
    QVERIFY(!choose->isEnabled());
    QCOMPARE(window.windowTitle(), QString("Stadex"));
    for (const char *name : {"Label1", "lblRegion", "lblYear", "cbRajon", "cbXoz", "cbKatXoz", "cbKodPor",
                             "cbTyp", "MemoInform", "StatusBar1", "ToolBar1"})
        QVERIFY2(window.findChild<QWidget *>(QString::fromLatin1(name)), name);
}

void MainWindowTest::menuItemAndButtonRunTheSameCommand_data()
{
    QTest::addColumn<QString>("control");
    // The three rows reach the same input command through the menu item, the toolbar button and
    // the action itself, so all must leave the window in the same state.
    QTest::newRow("menu item") << "N19";
    QTest::newRow("toolbar button") << "SpeedButton1";
    QTest::newRow("action") << "Action1";
}

void MainWindowTest::menuItemAndButtonRunTheSameCommand()
{
    QFETCH(QString, control);
    Workplace place;
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Only the toolbar button is a QToolButton; the menu item and the action names find no button
    // and fall through to triggering the action.
    if (auto *button = window.findChild<QToolButton *>(control))
        button->click();
    else
        window.findChild<QAction *>(control)->trigger();
    // Running the input command fills the region label and enables the choose button.
    QCOMPARE(window.findChild<QLabel *>("lblRegion")->text(), QString("Воронежская область"));
    QVERIFY(window.findChild<QWidget *>("btnChoose")->isEnabled());
}

void MainWindowTest::correctionItemsSetTheTable_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("tableNo");
    // The tableNo column matches the item's position in the correction submenu, e.g. N92 is eighth
    // (index 7) and table 5a.
    QTest::newRow("headers") << "N28" << "Корректировка заголовка всех таблиц." << 0;
    QTest::newRow("1") << "N110" << "Корректировка Таблицы 1." << 1;
    QTest::newRow("4a") << "N52" << "Корректировка Таблицы 4a." << 5;
    QTest::newRow("5a") << "N92" << "Корректировка Таблицы 5a." << 7;
    QTest::newRow("6") << "N61" << "Корректировка Таблицы 6." << 8;
    QTest::newRow("14") << "N141" << "Корректировка Таблицы 14." << 16;
    QTest::newRow("15a") << "N152" << "Корректировка Таблицы 15a." << 18;
}

void MainWindowTest::correctionItemsSetTheTable()
{
    QFETCH(QString, item);
    QFETCH(QString, status);
    QFETCH(int, tableNo);
    Workplace place;
    TFormMain window;
    // Both -1 and -2 differ from every expected number, so a stale value or a callback that never
    // ran cannot pass by accident.
    appState().correctTableNo = -1;
    int seenTableNo = -2;
    // The callback runs while the modal window is up, so it records the table number the dialog
    // saw, not only the final one.
    ModalCloser closer([&](QWidget *) { seenTableNo = appState().correctTableNo; });
    window.findChild<QAction *>(item)->trigger();
    QCOMPARE(window.prompt(), status);
    QCOMPARE(appState().correctTableNo, tableNo);
    // Some items may open no modal window; the number seen inside one is compared only when the
    // closer actually met one.
    if (!closer.seen.isEmpty())
        QCOMPARE(seenTableNo, tableNo);
    // Any error message shown during the command fails the row and names its text.
    for (const auto &shown : place.dialogs.shown())
        QVERIFY2(shown.kind != ScriptedDialogs::Kind::Error, qPrintable(shown.text));
}

void MainWindowTest::correctionItemTwiceKeepsTheLatestTable()
{
    Workplace place;
    TFormMain window;
    ModalCloser closer;
    // N52 selects table 4a (5), then N152 selects 15a (18); the second must replace the first, not
    // be ignored.
    window.findChild<QAction *>("N52")->trigger();
    window.findChild<QAction *>("N152")->trigger();
    QCOMPARE(appState().correctTableNo, 18);
    QCOMPARE(window.prompt(), QString("Корректировка Таблицы 15a."));
}

void MainWindowTest::helpOpensTheGuideThroughTheLauncher()
{
    Workplace place;
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Writes a small guide into the workplace so the help command finds a real file.
    const QString guide = place.path("StadexReg.html");
    QFile file(guide);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Stadex</body></html>");
    file.close();
    // The help path goes through installedFile(), and the launcher is expected to receive exactly
    // the file just written.
    appState().helpFilePath = installedFile(place.home(), "StadexReg.html");
    // Clears messages recorded while the window was built, so the check below sees only those from
    // the help command.
    place.dialogs.clear();

    window.findChild<QAction *>("N29")->trigger();
    QCOMPARE(place.launcher.opened, QStringList{guide});
    QVERIFY(place.dialogs.shown().isEmpty());
}

void MainWindowTest::missingHelpFileIsReported()
{
    Workplace place;
    TFormMain window;
    // The path is set but no file is written, so the command must report the missing file rather
    // than launch anything.
    appState().helpFilePath = place.path("StadexReg.html");
    window.findChild<QAction *>("N29")->trigger();
    QVERIFY(place.launcher.opened.isEmpty());
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    // The error text must name the file so the operator knows what is missing.
    QVERIFY(place.dialogs.lastText().contains("StadexReg.html"));
}

// The guide is there, but the desktop has no program to show it.
void MainWindowTest::helpWithoutAViewerIsReported()
{
    // A launcher whose open always fails, as when the desktop has no program for the file type.
    class NoViewer : public Launcher {
    public:
        bool open(const QString &) override { return false; }
    } noViewer;
    Workplace place;
    // The window is built while the scope is in force, so its help command opens files through
    // noViewer.
    ServicesScope scope(Services{nullptr, &noViewer, nullptr, nullptr});
    TFormMain window;
    QFile file(place.path("StadexReg.html"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Stadex</body></html>");
    file.close();
    appState().helpFilePath = place.path("StadexReg.html");
    window.findChild<QAction *>("N29")->trigger();
    // Exactly one error dialog naming the guide is expected when the launcher refuses the file.
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    QVERIFY(place.dialogs.lastText().contains("StadexReg.html"));
}

void MainWindowTest::aboutBoxIsOneInstance()
{
    Workplace place;
    TFormMain window;
    QStringList texts;
    // Collects the texts of every label of each box met, across both showings.
    ModalCloser closer([&](QWidget *box) {
        QCOMPARE(box->windowTitle(), QString("About"));
        for (const QLabel *label : box->findChildren<QLabel *>())
            texts.append(label->text());
    });
    window.findChild<QAction *>("N30")->trigger();
    window.findChild<QAction *>("N30")->trigger();
    // Two triggers give two modal showings, both of the same TAboutBox widget, so the box is kept
    // and reused rather than built again.
    QCOMPARE(closer.seen.size(), 2);
    QVERIFY(qobject_cast<TAboutBox *>(closer.seen.at(0)));
    QCOMPARE(closer.seen.at(0), closer.seen.at(1));
    // Each fixed text must appear as a whole label text, not as part of a longer one.
    for (const char *text : {"Product Name", "АРМ", "\"Stadex\"", "Version 1.1.1", "Comments: ", "2009-2011"})
        QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
}

void MainWindowTest::settingsShowTheCurrentPath()
{
    Workplace place;
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString other = place.path("other.db");
    // Creates a second database and makes it current, so the settings form must show the new path,
    // not the one the window started with.
    makeSecondDatabase(other);
    switchDatabase(other);

    QString shownPath;
    QString shownRegion = "unset";
    // The callback reads the path field and the region list while the settings form is still open.
    ModalCloser closer([&](QWidget *form) {
        shownPath = form->findChild<QLineEdit *>("edtPATH")->text();
        shownRegion = form->findChild<QComboBox *>("cbChsReg")->currentText();
    });
    window.findChild<QAction *>("Action20")->trigger();
    QCOMPARE(closer.seen.size(), 1);
    QVERIFY(qobject_cast<TFormOption *>(closer.seen.first()));
    QCOMPARE(shownPath, other);
    // An empty region text shows the form read the new database's missing settings row, rather
    // than keeping a region from the first database.
    QCOMPARE(shownRegion, QString()); // the new database holds no settings row
}

void MainWindowTest::exitClosesWithoutAsking()
{
    Workplace place;
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Clears messages from start-up so the check below sees only what exit shows.
    place.dialogs.clear();
    window.findChild<QAction *>("N17")->trigger();
    // Exit hides the window with no confirmation dialog.
    QVERIFY(!window.isVisible());
    QVERIFY(place.dialogs.shown().isEmpty());
}

void MainWindowTest::promptPanelElidesALongPrompt_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("whole");
    // The short prompt must appear whole; the long one must be cut.
    QTest::newRow("short") << "Выбирайте нужный пункт меню." << true;
    QTest::newRow("longer than the panel")
        << " Режим ввода. Выбирайте сначала РАЙОН, а потом ХОЗЯЙСТВО, КОД КАТЕГОРИИ ХОЗЯЙСТВА и КОД ПОРОДЫ."
        << false;
}

// The prompt panel is 300 pixels; a longer prompt is cut with an ellipsis
// and never drawn over the database panel.
void MainWindowTest::promptPanelElidesALongPrompt()
{
    QFETCH(QString, prompt);
    QFETCH(bool, whole);
    Workplace place;
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // processEvents lets the panel lay out and elide the new text before it is measured.
    window.setPrompt(prompt);
    QCoreApplication::processEvents();

    auto *panel0 = window.findChild<QLabel *>("StatusPanel0");
    auto *panel1 = window.findChild<QLabel *>("StatusPanel1");
    QCOMPARE(panel0->width(), 300);
    // The window keeps the full prompt even when the panel shows a shortened one.
    QCOMPARE(window.prompt(), prompt);
    QCOMPARE(panel0->text() == prompt, whole);
    if (!whole)
        QVERIFY(panel0->text().endsWith(QChar(0x2026)));
    // Whatever is drawn fits inside the panel's contents rectangle.
    QVERIFY(panel0->fontMetrics().horizontalAdvance(panel0->text()) <= panel0->contentsRect().width());
    // The prompt panel ends before the database panel begins, so the two never overlap.
    QVERIFY(panel0->geometry().right() < panel1->geometry().left());
    QVERIFY(panel1->text().startsWith("Рабочая БД"));
}

// A line wider than the memo continues on the next line, none is cut.
void MainWindowTest::informationMemoWrapsLongLines()
{
    Workplace place;
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *memo = window.findChild<QPlainTextEdit *>("MemoInform");
    const QString line = "Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку. Затем примите "
                         "файл еще раз: районы и хозяйства принимаются для региона настройки.";
    // Checks first that the line is wider than the memo, so the wrap checks below are not passed
    // by a short line.
    QVERIFY(memo->fontMetrics().horizontalAdvance(line) > memo->viewport()->width());
    memo->appendPlainText(line);
    QCoreApplication::processEvents();
    // A horizontal scroll bar range of zero means no line extends past the viewport.
    QCOMPARE(memo->horizontalScrollBar()->maximum(), 0);
    // Reads the first block, so it relies on the memo being empty before the append; more than one
    // layout line means the text wrapped.
    QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);
}

void MainWindowTest::longNameShowsItsStart_data()
{
    using Open = std::function<QComboBox *(std::unique_ptr<QWidget> &)>;
    // Each row supplies a function that builds a window, hands it to the caller's unique_ptr so it
    // is destroyed after the test, and returns the combo box under test.
    QTest::addColumn<Open>("open");
    QTest::addColumn<QString>("name");
    QTest::newRow("farm category") << Open([](std::unique_ptr<QWidget> &window) {
        auto *main = new TFormMain;
        window.reset(main);
        main->show();
        // Runs the input command so the farm category list is filled before a name is picked.
        main->Action1Execute();
        auto *list = main->findChild<QComboBox *>("cbKatXoz");
        list->setCurrentIndex(list->findText("Сельскохозяйственные организации"));
        return list;
    }) << "Сельскохозяйственные организации";
    QTest::newRow("table-14 line") << Open([](std::unique_ptr<QWidget> &window) {
        auto *editor = new TFormCorrectTable14;
        window.reset(editor);
        // Opens the table-14 editor on one key and one line whose name fills the cbTM1401 list.
        editor->openOn(demoKey(demo::kDistrictA, 2, 21, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn),
                       {"Монтвик Чифтейн 95679", "0012", 5, 4, 1, 0});
        editor->show();
        return editor->findChild<QComboBox *>("cbTM1401");
    }) << "Монтвик Чифтейн 95679";
}

// A name longer than its editable list shows its start, also after the
// operator has been in the list and left it.
void MainWindowTest::longNameShowsItsStart()
{
    using Open = std::function<QComboBox *(std::unique_ptr<QWidget> &)>;
    QFETCH(Open, open);
    QFETCH(QString, name);
    Workplace place;
    std::unique_ptr<QWidget> window;
    QComboBox *list = open(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(list->currentText(), name);
    QLineEdit *edit = list->lineEdit();
    // The name must be wider than the line edit, or showing its start would prove nothing.
    QVERIFY(edit->fontMetrics().horizontalAdvance(name) > edit->width());
    // The cursor at 0 means the text is scrolled to its start.
    QCOMPARE(edit->cursorPosition(), 0);

    // Activates the window so setFocus takes effect, then moves the cursor to the end as typing
    // would and leaves the list; the cursor must go back to 0 and the text stay unchanged.
    QApplication::setActiveWindow(window.get());
    list->setFocus();
    edit->end(false);
    list->clearFocus();
    QCOMPARE(edit->cursorPosition(), 0);
    QCOMPARE(list->currentText(), name);
}

// After a restore the window is as after a start on the restored database:
// the key chosen on the replaced one is gone, and a copy without settings
// asks for them.
void MainWindowTest::restoreStartsTheWindowOver()
{
    Workplace place(Workplace::Seed::Books);
    // The archive copy is made before the settings row is stored, so the copy holds no settings
    // and restoring it must ask for them.
    const QString copy = archiveCopy(place.path("stadex.db"), place.path("arch"), place.clock.now()).copy;
    QCOMPARE(storeSettingsRow("Воронежская область", "2025"), SettingsOutcome::Saved);
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Runs the input command so a key is chosen on the working database before it is replaced.
    window.findChild<QAction *>("Action1")->trigger();
    auto *region = window.findChild<QLabel *>("lblRegion");
    auto *year = window.findChild<QLabel *>("lblYear");
    auto *districts = window.findChild<QComboBox *>("cbRajon");
    QCOMPARE(region->text(), QString("Воронежская область"));
    QCOMPARE(year->text(), QString("2025"));
    QVERIFY(districts->count() > 0);
    // The chosen key holds a region code from the stored settings row; after the restore it must
    // be empty.
    QCOMPARE(appState().key.kobl, QString("36"));

    place.dialogs.clear();
    // Queues the archive file for the file dialog and a yes for the confirmation, so the restore
    // runs with no operator.
    place.dialogs.queueFile(copy);
    place.dialogs.queueAnswer(true);
    window.findChild<QAction *>("Action16")->trigger();
    // The first two recorded texts are skipped; the check covers the success message and the
    // request for settings that follows.
    QCOMPARE(place.dialogs.texts().mid(2),
             (QStringList{"БД успешно восстановлена из копии.",
                          "Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку."}));
    QCOMPARE(region->text(), QString());
    QCOMPARE(year->text(), QString());
    for (const char *list : {"cbRajon", "cbXoz", "cbKatXoz", "cbKodPor", "cbTyp"})
        QVERIFY2(window.findChild<QComboBox *>(list)->count() == 0, list);
    QVERIFY(!window.findChild<QWidget *>("btnChoose")->isEnabled());
    QCOMPARE(appState().key.kobl, QString());
    QCOMPARE(window.prompt(), QString("Выбирайте нужный пункт меню."));
    // The database panel still names the working database path, since the copy is restored into
    // it.
    QCOMPARE(window.databasePanel(), "Рабочая БД  " + place.path("stadex.db"));
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
