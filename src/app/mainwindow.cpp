/*
 * Builds and drives the main window: a menu bar and a tool bar whose items forward to one set of
 * actions, a key area, an information text area and a two-panel status bar. A key is chosen in
 * steps. Ввод reads the settings row and fills the district, category and breed lists. Picking a
 * district fills the farms, and picking a breed fills its types. The entry button resolves all
 * five names into the shared key before opening the entry window. Other commands run their
 * handlers inside guarded, and the settings and About dialogs are created once and reused.
 */
#include "app/mainwindow.h"

#include "app/aboutbox.h"
#include "app/formoption.h"
#include "refbooks/keychoice.h"
#include "app/startup.h"
#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/windows.h"
#include "platform/guard.h"
#include "platform/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace stadex {

namespace {
// This reminder is shown whenever no settings are found: at start when the report asks for it,
// after a restore leaves k1obl empty, on Ввод with an empty row, and when a key is chosen without
// a region code.
const QString kFirstSettings =
    QStringLiteral("Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку.");

// One correction item: its object name, its menu caption, the prompt shown while it runs, and the
// table number stored in appState().correctTableNo.
struct CorrectionItem {
    const char *name;
    const char *caption;
    const char *status;
    int tableNo;
};

// The correction menu. The letter a of 4a, 5a and 15a is Latin everywhere but
// in the caption of the last item.
const CorrectionItem kCorrectionItems[] = {
    {"N28", "Корректировка заголовка всех таблиц", "Корректировка заголовка всех таблиц.", 0},
    {"N110", "Таблица 1", "Корректировка Таблицы 1.", 1},
    {"N22", "Таблица 2", "Корректировка Таблицы 2.", 2},
    {"N32", "Таблица 3", "Корректировка Таблицы 3.", 3},
    {"N42", "Таблица 4", "Корректировка Таблицы 4.", 4},
    {"N52", "Таблица 4a", "Корректировка Таблицы 4a.", 5},
    {"N62", "Таблица 5", "Корректировка Таблицы 5.", 6},
    {"N92", "Таблица 5a", "Корректировка Таблицы 5a.", 7},
    {"N61", "Таблица 6", "Корректировка Таблицы 6.", 8},
    {"N71", "Таблица 7", "Корректировка Таблицы 7.", 9},
    {"N81", "Таблица 8", "Корректировка Таблицы 8.", 10},
    {"N91", "Таблица 9", "Корректировка Таблицы 9.", 11},
    {"N101", "Таблица 10", "Корректировка Таблицы 10.", 12},
    {"N111", "Таблица 11", "Корректировка Таблицы 11.", 13},
    {"N121", "Таблица 12", "Корректировка Таблицы 12.", 14},
    {"N131", "Таблица 13", "Корректировка Таблицы 13.", 15},
    {"N141", "Таблица 14", "Корректировка Таблицы 14.", 16},
    {"N151", "Таблица 15", "Корректировка Таблицы 15.", 17},
    {"N152", "Таблица 15\u0430", "Корректировка Таблицы 15a.", 18},
};

// One reference-book item: its object name, its caption and the book number passed to
// openReferenceBook.
struct BookItem {
    const char *name;
    const char *caption;
    int book;
};

// Book numbers run from 1 to 9 in menu order.
const BookItem kBookItems[] = {
    {"N5", "Регионы", 1},
    {"N6", "Районы", 2},
    {"N7", "Хозяйства", 3},
    {"N8", "Категории хозяйств", 4},
    {"N9", "Породы КРС", 5},
    {"N10", "Линии КРС", 6},
    {"N11", "Улучшающие породы", 7},
    {"N12", "Страны (место рождения быка)", 8},
    {"N13", "Категории быков", 9},
};

QString text(const char *utf8) { return QString::fromUtf8(utf8); }

const QString kEntryPrompt = QStringLiteral(
    " Режим ввода. Выбирайте сначала РАЙОН, а потом ХОЗЯЙСТВО, КОД КАТЕГОРИИ ХОЗЯЙСТВА и КОД ПОРОДЫ.");

// Every key list is editable and at least 140 pixels wide.
QComboBox *makeList(const char *name, QWidget *parent)
{
    QComboBox *list = editableList(parent, text(name));
    list->setMinimumWidth(140);
    return list;
}
} // namespace

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Stadex"));
    // The flags offer minimize and close but no maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    // A plain QObject only groups the actions under one named parent; since the window owns it,
    // the actions live as long as the window.
    auto *actionList = new QObject(this);
    actionList->setObjectName(QStringLiteral("ActionList1"));
    // makeAction creates each action on the window and connects it to its handler, and the action
    // is then re-parented under the group.
    auto action = [&](const char *name, const char *caption, void (TFormMain::*handler)()) {
        QAction *result = makeAction(name, text(caption), handler);
        result->setParent(actionList);
        return result;
    };
    m_action1 = action("Action1", "Ввод", &TFormMain::Action1Execute);
    m_action13 = action("Action13", "Принять данные", &TFormMain::Action13Execute);
    m_action12 = action("Action12", "Отправить данные", &TFormMain::Action12Execute);
    m_action20 = action("Action20", "Настройка", &TFormMain::Action20Execute);
    m_action14 = action("Action14", "Справка о состоянии БД", &TFormMain::Action14Execute);
    m_action15 = action("Action15", "Создать архив БД", &TFormMain::Action15Execute);
    m_action16 = action("Action16", "Восстановить БД из архива ", &TFormMain::Action16Execute);
    m_action17 = action("Action17", "Сжать БД", &TFormMain::Action17Execute);
    m_action18 = action("Action18", "Счет по области, району", &TFormMain::Action18Execute);
    m_action19 = action("Action19", "Выход", &TFormMain::Action19Execute);

    // The menu and tool bar are built only after every m_action pointer is set, because both
    // dereference them.
    buildMenu();
    buildToolBar();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(buildKeyArea());
    layout->addWidget(buildInformationArea(), 1);
    setCentralWidget(central);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // The prompt panel is 300 pixels wide; the database path takes the rest.
    m_panel0 = new ElidedLabel(bar, Qt::ElideRight);
    m_panel0->setObjectName(QStringLiteral("StatusPanel0"));
    m_panel0->setFixedWidth(300);
    // Middle elision keeps both the start of a long database path and its file name visible.
    m_panel1 = new ElidedLabel(bar, Qt::ElideMiddle);
    m_panel1->setObjectName(QStringLiteral("StatusPanel1"));
    bar->addWidget(m_panel0);
    bar->addWidget(m_panel1, 1);
    setStatusBar(bar);

    // The designed size, wider where the texts need it.
    resize(812, 506);
}

// The tool tip repeats the caption, and triggering the action calls the handler on this window.
QAction *TFormMain::makeAction(const char *name, const QString &caption, void (TFormMain::*handler)())
{
    auto *action = new QAction(caption, this);
    action->setObjectName(text(name));
    action->setToolTip(caption);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

QAction *TFormMain::menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(text(name));
    return item;
}

// The menu item is its own QAction that only forwards its trigger to the shared action, so the
// handler runs once per click whether the menu, the bar or a tool button was used.
QAction *TFormMain::menuItem(QMenu *menu, const char *name, QAction *action)
{
    QAction *item = menuItem(menu, name, action->text());
    connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

void TFormMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The style sheet sets the menu bar's font and padding apart from the Arial 12-pixel font of
    // the window.
    bar->setStyleSheet(QStringLiteral(
        "QMenuBar { font-family: Arial; font-size: 11px; } QMenuBar::item { padding: 2px 4px; }"));
    auto submenu = [&](QMenu *parent, const char *name, const char *caption) {
        // A null parent adds a top-level menu to the bar, and any other parent gets a submenu.
        // Both the menu and its menu action take the name, so either can be found by it.
        QMenu *menu = parent ? parent->addMenu(text(caption)) : bar->addMenu(text(caption));
        menu->setObjectName(text(name));
        menu->menuAction()->setObjectName(text(name));
        return menu;
    };
    // Top items are actions placed straight on the bar, with no drop-down.
    auto topItem = [&](const char *name, const QString &caption) {
        QAction *item = bar->addAction(caption);
        item->setObjectName(text(name));
        return item;
    };

    QMenu *entry = submenu(nullptr, "N1", "Ввод и корректировка");
    menuItem(entry, "N19", m_action1);
    QMenu *correction = submenu(entry, "N20", "Корректировка");
    for (const CorrectionItem &item : kCorrectionItems) {
        // The table number and prompt are captured by value, so each item opens its own table; for
        // example "Таблица 4a" sets table number 5.
        const int tableNo = item.tableNo;
        const QString status = text(item.status);
        connect(menuItem(correction, item.name, text(item.caption)), &QAction::triggered, this,
                [this, tableNo, status] { correctionItemClick(tableNo, status); });
    }

    QMenu *sums = submenu(nullptr, "N2", "Счет");
    menuItem(sums, "N3", m_action18);

    QMenu *information = submenu(nullptr, "N14", "Информация");
    menuItem(information, "N15", m_action13);
    menuItem(information, "N21", m_action12);

    QMenu *books = submenu(nullptr, "N4", "Справочники");
    for (const BookItem &item : kBookItems) {
        const int book = item.book;
        // book is captured by value, so each item opens its own number; for example "Хозяйства"
        // opens book 3.
        connect(menuItem(books, item.name, text(item.caption)), &QAction::triggered, this,
                [this, book] { guarded([this, book] { openReferenceBook(this, book); }); });
    }

    // Настройка sits on the bar itself and forwards to m_action20, as the submenu items forward to
    // theirs.
    QAction *settings = topItem("N18", m_action20->text());
    connect(settings, &QAction::triggered, m_action20, &QAction::trigger);

    QMenu *system = submenu(nullptr, "N16", "Системные работы");
    menuItem(system, "N23", m_action14);
    menuItem(system, "N24", m_action15);
    menuItem(system, "N25", m_action16);
    menuItem(system, "N26", m_action17);
    // Clearing the database has no shared action and no tool button; its item calls N27Click
    // directly.
    connect(menuItem(system, "N27", text("Очистить БД")), &QAction::triggered, this, &TFormMain::N27Click);

    connect(topItem("N29", text("Справка")), &QAction::triggered, this, &TFormMain::N29Click);
    connect(topItem("N30", text("О программе")), &QAction::triggered, this, &TFormMain::N30Click);
    QAction *exit = topItem("N17", m_action19->text());
    connect(exit, &QAction::triggered, m_action19, &QAction::trigger);
}

void TFormMain::buildToolBar()
{
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setFixedHeight(45);
    toolBar->setIconSize(QSize(28, 28));
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, toolBar);

    // One tool button: its object name, the action it takes over, the standard style icon given to
    // that action, and whether a separator follows it.
    struct Button {
        const char *name;
        QAction *action;
        QStyle::StandardPixmap picture;
        bool groupEnd;
    };
    const Button buttons[] = {
        {"SpeedButton1", m_action1, QStyle::SP_FileDialogContentsView, true},
        {"SpeedButton2", m_action13, QStyle::SP_ArrowDown, false},
        {"SpeedButton3", m_action12, QStyle::SP_ArrowUp, true},
        {"SpeedButton4", m_action20, QStyle::SP_FileDialogDetailedView, true},
        {"SpeedButton5", m_action14, QStyle::SP_FileDialogInfoView, true},
        {"SpeedButton6", m_action15, QStyle::SP_DriveHDIcon, false},
        {"SpeedButton7", m_action16, QStyle::SP_BrowserReload, false},
        {"SpeedButton8", m_action17, QStyle::SP_DialogSaveButton, false},
    };
    for (const Button &button : buttons) {
        // The icon is set on the shared action, and the button takes it over through
        // setDefaultAction.
        button.action->setIcon(style()->standardIcon(button.picture));
        auto *tool = new QToolButton(toolBar);
        tool->setObjectName(text(button.name));
        tool->setDefaultAction(button.action);
        tool->setToolTip(button.action->text());
        tool->setFixedSize(35, 35);
        // Buttons take no focus, so a click leaves keyboard focus where it was.
        tool->setFocusPolicy(Qt::NoFocus);
        toolBar->addWidget(tool);
        // Separators after buttons 1, 3, 4 and 5 split the eight buttons into five groups: 1, 2–3,
        // 4, 5 and 6–8.
        if (button.groupEnd)
            toolBar->addSeparator();
    }
}

QWidget *TFormMain::buildKeyArea()
{
    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);

    m_title = new QLabel(bevel);
    m_title->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignCenter);

    m_region = new QLabel(bevel);
    m_region->setObjectName(QStringLiteral("lblRegion"));
    m_region->setFont(bold);
    m_region->setMinimumWidth(260);
    m_year = new QLabel(bevel);
    m_year->setObjectName(QStringLiteral("lblYear"));
    m_year->setFont(bold);
    m_year->setMinimumWidth(60);

    auto *regionYear = new QHBoxLayout;
    regionYear->addWidget(new QLabel(QStringLiteral("Регион:"), bevel));
    regionYear->addWidget(m_region);
    regionYear->addSpacing(30);
    regionYear->addWidget(new QLabel(QStringLiteral("Год:"), bevel));
    regionYear->addWidget(m_year);
    regionYear->addStretch();

    m_rajon = makeList("cbRajon", bevel);
    m_xoz = makeList("cbXoz", bevel);
    m_katXoz = makeList("cbKatXoz", bevel);
    m_kodPor = makeList("cbKodPor", bevel);
    m_typ = makeList("cbTyp", bevel);
    auto *lists = new QGridLayout;
    // Each caption heads its list in the same column, and all five columns stretch equally.
    const std::pair<const char *, QComboBox *> columns[] = {
        {"Выбор района:", m_rajon},
        {"Выбор хозяйства", m_xoz},
        {"Выбор категории хозяйства", m_katXoz},
        {"Выбор кода породы", m_kodPor},
        {"Тип породы", m_typ},
    };
    int column = 0;
    for (const auto &[caption, list] : columns) {
        lists->addWidget(new QLabel(text(caption), bevel), 0, column);
        lists->addWidget(list, 1, column);
        lists->setColumnStretch(column, 1);
        ++column;
    }

    m_choose = new QPushButton(QStringLiteral("Ввод"), bevel);
    m_choose->setObjectName(QStringLiteral("btnChoose"));
    // The button stays disabled until Ввод has read the settings row and filled the lists.
    m_choose->setEnabled(false);

    auto *layout = new QVBoxLayout(bevel);
    layout->addWidget(m_title);
    layout->addLayout(regionYear);
    layout->addLayout(lists);
    layout->addWidget(m_choose, 0, Qt::AlignHCenter);

    // activated fires only on a user's pick, not when fillList changes the contents, so refilling
    // one list never triggers another refill.
    connect(m_rajon, &QComboBox::activated, this, &TFormMain::cbRajonSelect);
    connect(m_kodPor, &QComboBox::activated, this, &TFormMain::cbKodPorSelect);
    connect(m_choose, &QPushButton::clicked, this, &TFormMain::btnChooseClick);
    return bevel;
}

QWidget *TFormMain::buildInformationArea()
{
    auto *area = new QWidget(this);
    auto *caption = new QLabel(QStringLiteral("Информация"), area);
    auto *bevel = new QFrame(area);
    bevel->setObjectName(QStringLiteral("Bevel2"));
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);
    m_memo = new QPlainTextEdit(bevel);
    m_memo->setObjectName(QStringLiteral("MemoInform"));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *inside = new QVBoxLayout(bevel);
    inside->addWidget(m_memo);

    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption, 0, 0);
    layout->addWidget(bevel, 1, 0);
    // The caption and the frame sit in column 0, which takes three fifths of the width; column 1
    // stays empty and takes the other two fifths.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    return area;
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // formShow runs only on the first show; later shows, such as after un-minimising, skip the
    // start-up.
    if (!m_shown) {
        m_shown = true;
        formShow();
    }
}

void TFormMain::formShow()
{
    guarded([this] {
        // The status bar names the database of stadex.ini as soon as the file
        // is read, also when that database then fails to open.
        const auto showDatabase = [this] {
            // The panel is updated only when stadex.ini exists in the program folder; otherwise it
            // keeps its previous text.
            if (QFileInfo::exists(appState().exeDir + QStringLiteral("stadex.ini")))
                m_panel1->setWholeText(QStringLiteral("Рабочая БД  ") + appState().dbPathFromIni);
        };
        move(0, 0);
        StartupReport report;
        try {
            report = startWorkstation(appState().exeDir);
        } catch (...) {
            showDatabase();
            throw;
        }
        showDatabase();
        // Each notice of the report is shown as its own message, in order, before the
        // first-settings reminder.
        for (const QString &notice : std::as_const(report.notices))
            dialogs().information(notice);
        if (report.firstSettingsNeeded)
            dialogs().information(kFirstSettings);
        m_choose->setEnabled(false);
        setPrompt(QStringLiteral("Выбирайте нужный пункт меню."));
    });
}

void TFormMain::startOver()
{
    // No key is chosen and the lists stay empty until "Ввод" reads the
    // restored settings row.
    AppState &state = appState();
    state.key = RecordKey{};
    for (QString *name : {&state.curOblName, &state.curRajName, &state.curXozName, &state.curKatXozName,
                          &state.curPorName, &state.curTypName, &state.districtPick})
        name->clear();
    m_keyRegion.clear();
    m_keyRegionName.clear();
    m_keyYear.clear();
    m_title->clear();
    m_region->clear();
    m_year->clear();
    for (QComboBox *list : {m_rajon, m_xoz, m_katXoz, m_kodPor, m_typ})
        fillList(list, {});
    m_choose->setEnabled(false);
    // This panel shows dataMdl().path(), the file open after the restore, whereas formShow shows
    // dbPathFromIni.
    m_panel1->setWholeText(QStringLiteral("Рабочая БД  ") + dataMdl().path());
    setPrompt(QStringLiteral("Выбирайте нужный пункт меню."));
    // The reminder comes when k1obl has no rows, for example when the restored database holds no
    // settings.
    if (dataMdl().scalar(QStringLiteral("select count(*) from k1obl")).toInt() == 0)
        dialogs().information(kFirstSettings);
}

void TFormMain::setPrompt(const QString &text) { m_panel0->setWholeText(text); }
QString TFormMain::prompt() const { return m_panel0->wholeText(); }
QString TFormMain::databasePanel() const { return m_panel1->wholeText(); }

// Index -1 and a cleared edit text leave the list showing nothing, so nothing counts as chosen
// until the user picks; chooseKey takes that empty text as missing.
void TFormMain::fillList(QComboBox *list, const QStringList &items)
{
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(-1);
    list->clearEditText();
}

// ----- Key choice -----

void TFormMain::Action1Execute()
{
    guarded([this] {
        setPrompt(kEntryPrompt);
        m_title->setText(QStringLiteral("СВОД БОНИТИРОВКИ КРУПНОГО РОГАТОГО СКОТА МОЛОЧНОГО НАПРАВЛЕНИЯ"));

        // The settings row fills the labels, the m_key fields that chooseKey uses later, and the
        // region and year of the shared key.
        const SettingsRow row = readSettingsRow();
        m_region->setText(row.regionName);
        m_year->setText(row.year);
        m_keyRegion = row.regionCode;
        m_keyRegionName = row.regionName;
        m_keyYear = row.year;
        AppState &state = appState();
        state.key.kobl = row.regionCode;
        state.key.god = row.year;
        state.curOblName = row.regionName;

        // Districts depend on the region code, so with no settings row the district list keeps its
        // old contents; categories and breeds are always refilled.
        if (!row.isEmpty())
            fillList(m_rajon, districtNames(row.regionCode.toInt()));
        fillList(m_katXoz, categoryNames());
        fillList(m_kodPor, breedNames());
        // The button is enabled even with no settings row; chooseKey then stops on the empty
        // region code.
        m_choose->setEnabled(true);
        if (row.isEmpty())
            dialogs().information(kFirstSettings);
    });
}

void TFormMain::cbRajonSelect()
{
    guarded([this] {
        AppState &state = appState();
        // The region name is taken from the label set by Ввод.
        state.curOblName = m_region->text();
        state.districtPick = m_rajon->currentText();
        // An empty pick leaves the farm list as it was.
        if (state.districtPick.isEmpty())
            return;
        // Farms are looked up by region code and district name, and with no region code the farm
        // list is emptied.
        fillList(m_xoz, m_keyRegion.isEmpty() ? QStringList()
                                              : farmNames(m_keyRegion.toInt(), state.districtPick));
    });
}

void TFormMain::cbKodPorSelect()
{
    guarded([this] {
        const QString breed = m_kodPor->currentText();
        // An empty pick keeps the current types; otherwise the types are looked up by breed name.
        if (breed.isEmpty())
            return;
        appState().curPorName = breed;
        fillList(m_typ, breedTypeNames(breed));
    });
}

bool TFormMain::chooseKey()
{
    KeyNames names;
    names.district = m_rajon->currentText();
    names.farm = m_xoz->currentText();
    names.category = m_katXoz->currentText();
    names.breed = m_kodPor->currentText();
    names.breedType = m_typ->currentText();
    // All five names are required, and the first empty one stops with a message before the region
    // code is checked.
    for (const QString &name : {names.district, names.farm, names.category, names.breed, names.breedType}) {
        if (name.isEmpty()) {
            dialogs().information(QStringLiteral("Нужно выбрать все параметры!"));
            return false;
        }
    }
    if (m_keyRegion.isEmpty()) {
        dialogs().information(kFirstSettings);
        return false;
    }
    // resolveKey turns the names back into codes. When one is not found, missingName says which,
    // and the shared key stays unchanged.
    const KeyResolution resolution = resolveKey(m_keyRegion, m_keyYear, names);
    if (!resolution.key) {
        dialogs().information(QStringLiteral("Не найден код для: ") + resolution.missingName);
        return false;
    }

    setPrompt(QStringLiteral("Работа с таблицами."));
    AppState &state = appState();
    // The shared key and all current names are replaced together only after a full resolution, and
    // singleTableMode is cleared.
    state.key = *resolution.key;
    state.curOblName = m_keyRegionName;
    state.curRajName = names.district;
    state.curXozName = names.farm;
    state.curKatXozName = names.category;
    state.curPorName = names.breed;
    state.curTypName = names.breedType;
    state.singleTableMode = false;
    return true;
}

void TFormMain::btnChooseClick()
{
    guarded([this] {
        if (chooseKey())
            openEntryWindow(this);
    });
}

// ----- Menu commands -----

void TFormMain::correctionItemClick(int tableNo, const QString &status)
{
    guarded([&] {
        setPrompt(status);
        // The table number is stored in the shared state before openCorrectionBrowser is called.
        appState().correctTableNo = tableNo;
        openCorrectionBrowser(this);
    });
}

void TFormMain::Action12Execute()
{
    // Sending and receiving get the information area m_memo as well as the window.
    guarded([this] { sendData(this, m_memo); });
}

void TFormMain::Action13Execute()
{
    guarded([this] { receiveData(this, m_memo); });
}

void TFormMain::Action14Execute()
{
    guarded([this] { openStatusReport(this); });
}

void TFormMain::Action15Execute()
{
    guarded([this] { archiveDatabase(this); });
}

void TFormMain::Action16Execute()
{
    guarded([this] {
        // Only a restore that returns true resets the window through startOver; otherwise the
        // chosen key and lists stay.
        if (restoreDatabase(this))
            startOver();
    });
}

void TFormMain::Action17Execute()
{
    guarded([this] { compactDatabase(this); });
}

void TFormMain::Action18Execute()
{
    guarded([this] { openSummaryWindow(this); });
}

void TFormMain::Action19Execute()
{
    guarded([this] { close(); });
}

void TFormMain::Action20Execute()
{
    guarded([this] {
        // The dialog is created on first use and kept, and its two signals are connected once
        // only, so reopening it adds no duplicate connections.
        if (!m_formOption) {
            m_formOption = new TFormOption(this);
            connect(m_formOption, &TFormOption::promptChanged, this, &TFormMain::setPrompt);
            connect(m_formOption, &TFormOption::databaseChanged, m_panel1, &ElidedLabel::setWholeText);
        }
        // The path field is refreshed from dbPathFromIni on each opening, replacing any text left
        // from the last time.
        m_formOption->setPath(appState().dbPathFromIni);
        centreOnScreen(m_formOption);
        m_formOption->exec();
    });
}

void TFormMain::N27Click()
{
    guarded([this] { clearDatabase(this); });
}

void TFormMain::N29Click()
{
    guarded([] {
        const QString help = appState().helpFilePath;
        // A missing help file and a failed launch end in the same error naming the path; the
        // launch is not tried for a file that does not exist.
        if (!QFileInfo::exists(help) || !launcher().open(help))
            throw Error(QStringLiteral("Не удалось открыть файл справки %1").arg(help));
    });
}

void TFormMain::N30Click()
{
    guarded([this] {
        // Like the settings dialog, the About box is created once and reused.
        if (!m_aboutBox)
            m_aboutBox = new TAboutBox(this);
        centreOnScreen(m_aboutBox);
        m_aboutBox->exec();
    });
}

} // namespace stadex
