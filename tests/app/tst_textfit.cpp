// Every window at the default font: no label, button, tab, column title,
// grid cell, list item or status panel shows a text wider than its room, and
// no text is drawn below 9 pixels. On a 1024 × 768 screen no window is larger
// than the screen, none is squeezed below the room its layout needs, every
// child lies inside its window, and a grid whose columns are wider than it
// scrolls to its last column. The windows with a designed size keep it unless
// their texts need more room.
// With STADEX_SNAPSHOTS=DIR each window and page is also written there as a
// picture, for a look by eye.
#include "app/aboutbox.h"
#include "app/demodata.h"
#include "app/formoption.h"
#include "app/mainwindow.h"
#include "entry/formcorrect.h"
#include "entry/formcorrecttable14.h"
#include "entry/formedittitle.h"
#include "entry/formtable.h"
#include "platform/guard.h"
#include "platform/guiservices.h"
#include "platform/state.h"
#include "refbooks/editors.h"
#include "refbooks/sprav.h"
#include "refbooks/statusreport.h"
#include "summary/formlogtest.h"
#include "tables/registry.h"
#include "datarows.h"
#include "fontfamily.h"
#include "workplace.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace stadex;

namespace {

// Where a widget sits, by object names (class names where it has none).
QString pathOf(const QWidget *widget)
{
    // Walks up from the widget, prepending each name, and stops after the window: a button "ok" in
    // an unnamed QWidget of a window "Main" gives "Main/QWidget/ok".
    QStringList names;
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        names.prepend(at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                 : at->objectName());
        if (at->isWindow())
            break;
    }
    return names.join(u'/');
}

// The part of the widget (its own coordinates) not cut off by its parents.
// Inside a scroll area the contents may be scrolled into view, so the
// parents from the scroll area's viewport on do not cut.
QRect unclipped(const QWidget *widget)
{
    // visible starts as the whole widget; offset adds up the widget's position in each parent in
    // turn, so each parent's rect translated by -offset is in the widget's own coordinates.
    QRect visible = widget->rect();
    QPoint offset(0, 0);
    for (const QWidget *at = widget; !at->isWindow(); at = at->parentWidget()) {
        offset += at->pos();
        const QWidget *parent = at->parentWidget();
        // The walk stops once the parent is a scroll area's viewport, since the area may scroll
        // the widget into view and nothing above it cuts.
        if (qobject_cast<const QAbstractScrollArea *>(parent ? parent->parentWidget() : nullptr)
            && parent == static_cast<const QAbstractScrollArea *>(parent->parentWidget())->viewport())
            break;
        // A widget at x 10, 100 wide, in a parent 80 wide: the parent translated by -10 spans -10
        // to 69, which leaves 0 to 69, or 70 pixels, visible. For a widget that is itself a window
        // the loop does not run and its whole rect is returned.
        visible &= parent->rect().translated(-offset);
    }
    return visible;
}

// The smallest letter a text may be drawn in, in pixels.
constexpr int kSmallestLetter = 9;

// Collects, for one window, every text that needs more room than it has; check() may be called on
// the window or on one part of it, and findings add up across calls.
class FitCheck {
public:
    explicit FitCheck(QWidget *window) : m_window(window) {}

    // Checks every visible widget of the window (or of one part of it).
    void check(QWidget *root)
    {
        // root is prepended so it is checked along with its descendants.
        QList<QWidget *> widgets = root->findChildren<QWidget *>();
        widgets.prepend(root);
        for (QWidget *widget : std::as_const(widgets)) {
            // Hidden widgets, and widgets of another window such as a popup or a dialog parented
            // to this one, are left out.
            if (!widget->isVisibleTo(m_window) || widget->window() != m_window)
                continue;
            // Each widget is checked as the first of these kinds it is; widgets of no listed kind
            // are not checked.
            if (auto *label = qobject_cast<QLabel *>(widget))
                checkLabel(label);
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                checkButton(button);
            else if (auto *tabs = qobject_cast<QTabBar *>(widget))
                checkTabs(tabs);
            else if (auto *grid = qobject_cast<QTableView *>(widget))
                checkGrid(grid);
            else if (auto *list = qobject_cast<QComboBox *>(widget))
                checkList(list);
            else if (auto *box = qobject_cast<QGroupBox *>(widget))
                checkGroupBox(box);
            else if (auto *menu = qobject_cast<QMenuBar *>(widget))
                checkMenuBar(menu);
        }
    }

    const QStringList &findings() const { return m_findings; }

private:
    // Records a finding only when needed exceeds room; equal counts as a fit.
    void misfit(const QWidget *widget, const QString &what, const QString &text, int needed, int room)
    {
        if (needed > room)
            m_findings << QStringLiteral("%1 %2 \"%3\": needs %4, has %5")
                              .arg(pathOf(widget), what, text)
                              .arg(needed)
                              .arg(room);
    }

    void checkLabel(QLabel *label)
    {
        const QString text = label->text();
        // Empty labels and labels showing a picture have no text to fit.
        if (text.isEmpty() || label->pixmap().toImage().width() > 0)
            return;
        // The room is the contents rect cut to what the parents leave visible, less the label's
        // margin on each side.
        const QRect room = label->contentsRect().intersected(unclipped(label))
                               .adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        // The letter check passes the smallest size as needed and the font's pixel size as room,
        // so a font of 8 pixels is reported and one of 9 is not.
        const QFontMetrics metrics = label->fontMetrics();
        // No text is drawn in a letter too small to read.
        misfit(label, QStringLiteral("letter size"), text, kSmallestLetter,
               QFontInfo(label->font()).pixelSize());
        // A wrapped label is judged only by height: the text is laid out at the room's width in a
        // tall box, and its wrapped height must fit.
        if (label->wordWrap()) {
            misfit(label, QStringLiteral("wrapped label"), text,
                   metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).height(),
                   room.height());
            return;
        }
        // An unwrapped label's one-line size, with tabs expanded, must fit in both width and
        // height.
        const QSize needed = metrics.size(Qt::TextExpandTabs, text);
        misfit(label, QStringLiteral("label"), text, needed.width(), room.width());
        misfit(label, QStringLiteral("label height"), text, needed.height(), room.height());
    }

    void checkButton(QAbstractButton *button)
    {
        const QString text = button->text();
        if (text.isEmpty())
            return;
        const int visible = unclipped(button).width();
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            // The style's contents rect depends on the option, so the button's auto-default state
            // is set as it is when drawn.
            QStyleOptionButton option;
            option.initFrom(push);
            option.features = push->autoDefault() ? QStyleOptionButton::AutoDefaultButton
                                                  : QStyleOptionButton::None;
            const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
            // TextShowMnemonic leaves a mnemonic ampersand out of the width; an icon adds its
            // width and a gap of 4 pixels.
            int needed = push->fontMetrics().size(Qt::TextShowMnemonic, text).width();
            if (!push->icon().isNull())
                needed += push->iconSize().width() + 4;
            // The room is the smaller of the contents width and what stays visible once the
            // button's frame part is taken off: a button 100 wide with contents 84, of which 90
            // are visible, has min(84, 90 − 16) = 74.
            misfit(push, QStringLiteral("button"), text, needed,
                   qMin(contents.width(), visible - (push->width() - contents.width())));
            return;
        }
        if (auto *tool = qobject_cast<QToolButton *>(button)) {
            // An icon-only tool button shows no text, so its text is not checked.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
        }
        // Other buttons need their size-hint width, against their width cut to what is visible.
        misfit(button, QStringLiteral("button"), text, button->sizeHint().width(), qMin(button->width(), visible));
    }

    void checkTabs(QTabBar *tabs)
    {
        // The style's horizontal space around a tab's text is added to the text width.
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            const QString text = tabs->tabText(i);
            // right() is the last pixel, one less than x plus width, so a tab ending exactly at
            // the bar's edge passes the reach check.
            const QRect place = tabs->tabRect(i);
            const int needed = tabs->fontMetrics().size(Qt::TextShowMnemonic, text).width() + space;
            misfit(tabs, QStringLiteral("tab"), text, needed, place.width());
            // A tab must be reachable: inside the bar or behind its scroll buttons.
            if (!tabs->usesScrollButtons())
                misfit(tabs, QStringLiteral("tab end"), text, place.right(), tabs->width());
        }
    }

    void checkGrid(QTableView *grid)
    {
        QAbstractItemModel *model = grid->model();
        if (!model)
            return;
        QHeaderView *header = grid->horizontalHeader();
        // When the grid is drawn, one pixel of each column's width goes to the grid line, so cells
        // get the width less one.
        const int gridLine = grid->showGrid() ? 1 : 0;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                continue;
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            if (header->isVisible()) {
                QStyleOptionHeader option;
                option.initFrom(header);
                option.section = column;
                option.text = title;
                option.fontMetrics = header->fontMetrics();
                // The size the style gives a header section for this title, margins included.
                const QSize needed =
                    header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
                if (header->defaultAlignment() & Qt::TextWordWrap) {
                    // A title that wraps must fit the section's width and the
                    // header's height once wrapped.
                    const QSize margins = needed - QSize(option.fontMetrics.horizontalAdvance(title),
                                                         option.fontMetrics.height());
                    // The margins are what the section needs beyond one line of the title; the
                    // title is wrapped in the section width less the margins, and the wrapped size
                    // plus margins must fit the section width and the header height.
                    const QRect wrapped = option.fontMetrics.boundingRect(
                        QRect(0, 0, header->sectionSize(column) - margins.width(), 10000),
                        Qt::TextWordWrap | Qt::AlignCenter, title);
                    misfit(grid, QStringLiteral("column title"), title, wrapped.width() + margins.width(),
                           header->sectionSize(column));
                    misfit(grid, QStringLiteral("column title height"), title,
                           wrapped.height() + margins.height(), header->height());
                } else {
                    misfit(grid, QStringLiteral("column title"), title, needed.width(),
                           header->sectionSize(column));
                }
            }
            // Every row of every visible column is measured: the view's size hint for the cell
            // against the column's width.
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, column);
                misfit(grid, QStringLiteral("cell of column %1").arg(column), index.data().toString(),
                       grid->sizeHintForIndex(index).width(), grid->columnWidth(column) - gridLine);
            }
        }
    }

    void checkList(QComboBox *list)
    {
        if (list->count() == 0)
            return;
        // The popup is shown so the list view has its real width, and hidden again afterwards.
        list->showPopup();
        QAbstractItemView *items = list->view();
        const int room = items->viewport()->width();
        for (int row = 0; row < list->count(); ++row) {
            const QModelIndex index = list->model()->index(row, list->modelColumn());
            misfit(list, QStringLiteral("list item"), list->itemText(row),
                   items->sizeHintForIndex(index).width(), room);
        }
        list->hidePopup();
    }

    void checkGroupBox(QGroupBox *box)
    {
        if (box->title().isEmpty())
            return;
        // A group box's minimum size hint covers its title, so a box narrower than that cuts the
        // title.
        misfit(box, QStringLiteral("group title"), box->title(), box->minimumSizeHint().width(), box->width());
    }

    void checkMenuBar(QMenuBar *bar)
    {
        for (QAction *action : bar->actions()) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            // An empty geometry gives needed 1 against room 0 and is reported; any other gives 0
            // and is not.
            const QRect place = bar->actionGeometry(action);
            // An item that does not fit goes behind the bar's extension button.
            misfit(bar, QStringLiteral("menu item"), action->text(), place.isEmpty() ? 1 : 0, 0);
            // The end check uses right(), one less than the end, so an item ending at the bar's
            // edge passes.
            misfit(bar, QStringLiteral("menu item end"), action->text(), place.right(), bar->width());
        }
    }

    QWidget *m_window;
    QStringList m_findings;
};

void settle(QWidget *window)
{
    // Shows the window, waits for it to be exposed, then delivers the posted events before
    // processing the rest, so sizes are settled before they are measured.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Writes a picture of the window when STADEX_SNAPSHOTS names a folder.
void snapshot(QWidget *window, const QString &name)
{
    // An unset or empty variable means no pictures are written.
    const QString folder = qEnvironmentVariable("STADEX_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QString file = name;
    // Runs of characters other than letters, digits and underscore become one dash: "reference
    // book 3" gives "reference-book-3".
    file.replace(QRegularExpression(QStringLiteral("[^\\w]+")), QStringLiteral("-"));
    window->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
}

const QSize kScreen(1024, 768);

// True when the widget is the viewport of a scroll area or lies in one: its
// contents may be scrolled into view.
bool scrolls(const QWidget *widget)
{
    // From the widget up to its window, true as soon as one of them is the viewport of its parent
    // scroll area.
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(at->parentWidget());
        if (area && area->viewport() == at)
            return true;
    }
    return false;
}

// What does not fit on the screen or is cut in the window as it is shown.
QStringList screenFaultsOf(QWidget *window, const QString &name)
{
    // Posted events are delivered first so the geometry is settled.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QStringList faults;
    // frameGeometry includes the window frame; expandedTo keeps at least the client size where no
    // frame is known.
    const QSize outer = window->frameGeometry().size().expandedTo(window->size());
    if (outer.width() > kScreen.width() || outer.height() > kScreen.height())
        faults << QStringLiteral("%1 is %2 × %3, larger than the screen")
                      .arg(name)
                      .arg(outer.width())
                      .arg(outer.height());
    // The window must be at least the total minimum size its layout needs.
    if (QLayout *layout = window->layout()) {
        const QSize needed = layout->totalMinimumSize();
        if (window->width() < needed.width() || window->height() < needed.height())
            faults << QStringLiteral("%1 is %2 × %3, its contents need %4 × %5")
                          .arg(name)
                          .arg(window->width())
                          .arg(window->height())
                          .arg(needed.width())
                          .arg(needed.height());
    }
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // Widgets of other windows, hidden widgets and widgets in scrolled contents are skipped,
        // since scrolled contents may lie outside the window.
        if (child->window() != window || !child->isVisibleTo(window) || scrolls(child))
            continue;
        const QRect place(child->mapTo(window, QPoint(0, 0)), child->size());
        // Each child's rect is mapped into window coordinates and must lie wholly inside the
        // window.
        if (!window->rect().contains(place))
            faults << QStringLiteral("%1 lies at %2,%3 %4 × %5, outside the window")
                          .arg(pathOf(child))
                          .arg(place.x())
                          .arg(place.y())
                          .arg(place.width())
                          .arg(place.height());
        if (auto *grid = qobject_cast<QTableView *>(child)) {
            // Scrolled to its end, the grid shows its last column whole.
            int last = grid->model() ? grid->model()->columnCount() - 1 : -1;
            // Steps back to the last column that is not hidden; a grid with no model, or with only
            // hidden columns, is skipped.
            while (last >= 0 && grid->isColumnHidden(last))
                --last;
            if (last < 0)
                continue;
            QScrollBar *bar = grid->horizontalScrollBar();
            const int start = bar->value();
            // The bar is moved to its end, the last column's right edge is measured in viewport
            // coordinates, and the bar is put back, so the check leaves the grid as it was shown.
            // With the bar always off the grid cannot scroll, and the edge is measured where it
            // lies.
            if (grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                bar->setValue(bar->maximum());
            const int end = grid->columnViewportPosition(last) + grid->columnWidth(last);
            bar->setValue(start);
            if (end > grid->viewport()->width())
                faults << QStringLiteral("%1 shows its last column up to %2 of its %3 pixels")
                              .arg(pathOf(grid))
                              .arg(grid->viewport()->width())
                              .arg(end);
        }
    }
    return faults;
}

// A window with a designed size keeps it, wider or taller only where its
// contents need more room.
QStringList keepsDesignedSize(QWidget *window, const QString &name, QSize designed)
{
    // The expected size is the designed one grown to the window's minimum size hint: designed 812
    // × 506 with a hint of 830 × 400 gives 830 × 506. Any other size, smaller or larger, is a
    // finding.
    const QSize expected = designed.expandedTo(window->minimumSizeHint());
    if (window->size() == expected)
        return {};
    return {QStringLiteral("%1 is %2 × %3, designed %4 × %5 (contents need %6 × %7)")
                .arg(name)
                .arg(window->width())
                .arg(window->height())
                .arg(designed.width())
                .arg(designed.height())
                .arg(window->minimumSizeHint().width())
                .arg(window->minimumSizeHint().height())};
}

// What of the window's texts does not fit, and what of the window does not
// fit on the screen.
QStringList misfitsOf(QWidget *window, const QString &name)
{
    // settle runs again here, after any changes the opener made, so the picture and the checks see
    // the final layout.
    settle(window);
    snapshot(window, name);
    FitCheck check(window);
    check.check(window);
    // Text findings come first, then screen faults.
    return check.findings() + screenFaultsOf(window, name);
}

// Stored rows for the grids: tables 1 and 6, and a line of table 14 for the
// key the entry window opens on.
void storeSomeRows()
{
    // Rows are stored under demo keys, so the grids of the windows below have content to measure.
    storeRow(QStringLiteral("tabl1"), demoKey(demo::kDistrictA, 2, 21, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn), {});
    storeRow(QStringLiteral("tabl1"), demoKey(demo::kDistrictB, 1, 41, demo::kBreedHolstein, demo::kTypeHolsteinRed), {});
    storeRow(QStringLiteral("tabl6"), demoKey(demo::kDistrictA, 2, 21, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn), {});
    // The same table-14 line is stored under two keys that differ only in their third field.
    for (int category : {21, 41})
        storeLine(demoKey(demo::kDistrictA, 2, category, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn),
                  {QStringLiteral("Рефлекшн Соверинг 198998"), 1234567, 120, 100, 20, 35});
}

void chooseLongestNames()
{
    // Picks the given names among the demo names, so the entry pages are laid out with these
    // texts.
    chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"),
                    QStringLiteral("Крестьянские (фермерские) хозяйства"), QStringLiteral("Черно-пестрая"),
                    QStringLiteral("Воронежский тип"));
}

using Opener = std::function<QStringList()>;

} // namespace

// Each windowFits row holds an Opener that builds its window on its own stack, checks it and
// returns the findings, so the window goes when the row ends; windows the program keeps itself are
// deleted in cleanup.
class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowFits_data();
    void windowFits();
    void entryPageFits_data();
    void entryPageFits();
    void statusReportKeepsItsSizeAfterSelect();

private:
    // A fresh Workplace for each test function and row, made in init and dropped in cleanup.
    std::unique_ptr<Workplace> m_place;
};

void TextFitTest::initTestCase()
{
    // The tests measure texts in pixels against designed sizes, so they are skipped whenever
    // arialFamilyMismatch gives a reason.
    if (const QString why = arialFamilyMismatch(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // Qt's own translations are installed, so standard texts are measured as translated.
    QVERIFY(installQtTranslations());
}

void TextFitTest::init()
{
    m_place = std::make_unique<Workplace>();
    // Rows are stored after the workplace exists, so they go into its database.
    storeSomeRows();
}

void TextFitTest::cleanup()
{
    // The entry window and the reference book window are reached through static accessors of their
    // classes and outlive the openers; they are deleted here, before the workplace they work on
    // goes.
    if (TFormTable *form = TFormTable::instance())
        delete form;
    if (TFormSprav *books = TFormSprav::existing())
        delete books;
    m_place.reset();
}

void TextFitTest::windowFits_data()
{
    QTest::addColumn<Opener>("open");

    // The main window after Action1Execute, with the first district chosen; cbRajonSelect is
    // called directly once the index is set.
    QTest::newRow("main window after Ввод") << Opener([] {
        TFormMain window;
        settle(&window);
        window.Action1Execute();
        // The lists hold the names of the chosen district.
        window.findChild<QComboBox *>(QStringLiteral("cbRajon"))->setCurrentIndex(0);
        window.cbRajonSelect();
        return misfitsOf(&window, QStringLiteral("main window"))
               + keepsDesignedSize(&window, QStringLiteral("main window"), QSize(812, 506));
    });
    QTest::newRow("settings") << Opener([] {
        TFormOption form;
        // The settings form shows the database path from stadex.ini.
        form.setPath(appState().dbPathFromIni);
        settle(&form);
        return misfitsOf(&form, QStringLiteral("settings"))
               + keepsDesignedSize(&form, QStringLiteral("settings"), QSize(386, 327));
    });
    QTest::newRow("about") << Opener([] {
        TAboutBox box;
        settle(&box);
        return misfitsOf(&box, QStringLiteral("about"));
    });
    // One row for each reference book from 1 to 9, each opened through TFormSprav::openBook and
    // held to the designed 692 × 380.
    for (int book = 1; book <= 9; ++book) {
        QTest::addRow("reference book %d", book) << Opener([book] {
            TFormSprav::openBook(nullptr, book);
            TFormSprav *window = TFormSprav::existing();
            settle(window);
            const QString name = QStringLiteral("reference book %1").arg(book);
            return misfitsOf(window, name) + keepsDesignedSize(window, name, QSize(692, 380));
        });
    }
    QTest::newRow("district editor") << Opener([] {
        // The district editor is reached through book 2 and the farm editor through book 3, each
        // started with demo names.
        TFormSprav::openBook(nullptr, 2);
        TFormAddNewRajon *editor = TFormSprav::existing()->districtEditor();
        editor->startEdit(demo::kRegion, QStringLiteral("Воронежская область"), demo::kDistrictA,
                          QStringLiteral("Аннинский"));
        settle(editor);
        return misfitsOf(editor, QStringLiteral("district editor"));
    });
    QTest::newRow("farm editor") << Opener([] {
        TFormSprav::openBook(nullptr, 3);
        TFormAddNewOrg *editor = TFormSprav::existing()->farmEditor();
        editor->startAdd(demo::kRegion, QStringLiteral("Воронежская область"), demo::kDistrictA,
                         QStringLiteral("Аннинский"));
        settle(editor);
        return misfitsOf(editor, QStringLiteral("farm editor"));
    });
    QTest::newRow("status report after Выбрать") << Opener([] {
        TFormSprSost form;
        form.prepareShowing();
        settle(&form);
        // The region and year are typed into the combos before btnSelectClick fills the grid.
        form.findChild<QComboBox *>(QStringLiteral("cbRegion"))->setEditText(QStringLiteral("Все регионы"));
        form.findChild<QComboBox *>(QStringLiteral("cbYear"))->setEditText(QString::number(demo::kYear));
        form.btnSelectClick();
        return misfitsOf(&form, QStringLiteral("status report"))
               + keepsDesignedSize(&form, QStringLiteral("status report"), QSize(777, 616));
    });
    // One row for each value from 0 to 18 of appState().correctTableNo, set before the form is
    // built and shown.
    for (int selector = 0; selector <= 18; ++selector) {
        QTest::addRow("correction browser %d", selector) << Opener([selector] {
            appState().correctTableNo = selector;
            TFormCorrect form;
            form.FormShow();
            settle(&form);
            const QString name = QStringLiteral("correction browser %1").arg(selector);
            return misfitsOf(&form, name) + keepsDesignedSize(&form, name, QSize(823, 452));
        });
    }
    QTest::newRow("table-14 row editor") << Opener([] {
        TFormCorrectTable14 form;
        form.openOn(demoKey(demo::kDistrictA, 2, 21, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn),
                    {QStringLiteral("Рефлекшн Соверинг 198998"), 1234567, 120, 100, 20, 35});
        settle(&form);
        return misfitsOf(&form, QStringLiteral("table-14 row editor"));
    });
    QTest::newRow("key editor") << Opener([] {
        TFormEditTitleTable form;
        // A key with a long name in every field.
        OldHeader old;
        old.region = QStringLiteral("Воронежская область");
        old.district = QStringLiteral("Аннинский");
        old.farm = QStringLiteral("СХА Рассвет");
        old.category = QStringLiteral("Крестьянские (фермерские) хозяйства");
        old.breed = QStringLiteral("Голштинская");
        old.type = QStringLiteral("Красно-пестрая голштинская");
        old.year = QString::number(demo::kYear);
        form.openOn(old);
        settle(&form);
        return misfitsOf(&form, QStringLiteral("key editor"));
    });
    QTest::newRow("summary") << Opener([] {
        TFormLogTest form;
        form.formShow();
        settle(&form);
        return misfitsOf(&form, QStringLiteral("summary"));
    });
}

void TextFitTest::windowFits()
{
    QFETCH(Opener, open);
    const QStringList misfits = open();
    // A leading line break and one finding per line make the failure message list them one under
    // another.
    QVERIFY2(misfits.isEmpty(), qPrintable(u'\n' + misfits.join(u'\n')));
}

void TextFitTest::entryPageFits_data()
{
    QTest::addColumn<int>("ordinal");
    // One row per report table, named by its tab caption.
    for (const ReportTable &table : reportTables())
        QTest::addRow("%s", qPrintable(table.tabCaption)) << table.ordinal;
}

void TextFitTest::entryPageFits()
{
    QFETCH(int, ordinal);
    chooseLongestNames();
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    settle(form);
    // Ordinals start at 1 and page indexes at 0, so ordinal 3 shows page 2.
    form->pageControl()->setCurrentIndex(ordinal - 1);
    QCoreApplication::processEvents();
    snapshot(form, QStringLiteral("entry ") + reportTable(ordinal).label);
    // Checked here directly rather than through misfitsOf, since the window is already settled and
    // only the page changed afterwards.
    FitCheck check(form);
    check.check(form);
    const QStringList misfits =
        check.findings() + screenFaultsOf(form, QStringLiteral("entry ") + reportTable(ordinal).label);
    QVERIFY2(misfits.isEmpty(), qPrintable(u'\n' + misfits.join(u'\n')));
}

// "Выбрать" fills the grid; the window keeps its size, the columns scroll.
void TextFitTest::statusReportKeepsItsSizeAfterSelect()
{
    TFormSprSost form;
    form.prepareShowing();
    settle(&form);
    // The size before the select, compared with the size after it.
    const QSize before = form.size();
    form.findChild<QComboBox *>(QStringLiteral("cbRegion"))->setEditText(QStringLiteral("Все регионы"));
    form.findChild<QComboBox *>(QStringLiteral("cbYear"))->setEditText(QString::number(demo::kYear));
    form.btnSelectClick();
    QCoreApplication::processEvents();
    QCOMPARE(form.size(), before);
    auto *grid = form.findChild<QTableView *>(QStringLiteral("DBGridSpravka"));
    QVERIFY(grid->model()->rowCount() > 0);
    // The last mark column ("Таб 15") can be scrolled into view whole.
    int last = grid->model()->columnCount() - 1;
    // Steps back to the last visible column.
    while (grid->isColumnHidden(last))
        --last;
    QCOMPARE(grid->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("Таб 15"));
    // scrollTo brings that column's cell in the first row into view; its right edge must then lie
    // within the viewport.
    grid->scrollTo(grid->model()->index(0, last));
    QCoreApplication::processEvents();
    const int right = grid->columnViewportPosition(last) + grid->columnWidth(last);
    QVERIFY2(right <= grid->viewport()->width(),
             qPrintable(QStringLiteral("ends at %1 of %2").arg(right).arg(grid->viewport()->width())));
}

QTEST_MAIN(TextFitTest)
#include "tst_textfit.moc"
