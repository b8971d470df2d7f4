// Every window of the program on a 1024 × 768 screen: none is larger than
// the screen, none is squeezed below the room its layout needs (which would
// cut its contents), every child lies inside the window, and a grid whose
// columns are wider than it scrolls to its last column. The windows with a
// designed size keep it unless their texts need more room.
// With STADEX_SNAPSHOTS=DIR each window is also written there as a picture.
#include "app/aboutbox.h"
#include "app/demodata.h"
#include "app/formoption.h"
#include "app/mainwindow.h"
#include "entry/formcorrect.h"
#include "entry/formcorrecttable14.h"
#include "entry/formedittitle.h"
#include "entry/formtable.h"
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

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using namespace stadex;

namespace {

// Screen size that every window's frame, layout minimum and children are measured against.
const QSize kScreen(1024, 768);

// Builds a readable path from the widget up to its window, using the class name where no object
// name is set; e.g. an unnamed QWidget holding a grid named G in a window named F gives
// "F/QWidget/G".
QString pathOf(const QWidget *widget)
{
    QStringList names;
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        names.prepend(at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                 : at->objectName());
        if (at->isWindow())
            break;
    }
    return names.join(u'/');
}

// True when the widget is the viewport of a scroll area or lies in one: its
// contents may be scrolled into view.
bool scrolls(const QWidget *widget)
{
    // Each ancestor up to, not including, the window is tested, so a widget deep inside a viewport
    // counts too; a scroll bar of the area is not its viewport and does not count.
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(at->parentWidget());
        if (area && area->viewport() == at)
            return true;
    }
    return false;
}

// Shows the window and flushes posted and pending events, so layouts and deferred resizes are
// applied before anything is measured.
void settle(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void snapshot(QWidget *window, const QString &name)
{
    // Pictures are written only when STADEX_SNAPSHOTS names a folder; otherwise nothing is saved.
    const QString folder = qEnvironmentVariable("STADEX_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QString file = name;
    // Each run of non-word characters becomes one dash, e.g. "reference book 3" is saved as
    // screen-reference-book-3.png.
    file.replace(QRegularExpression(QStringLiteral("[^\\w]+")), QStringLiteral("-"));
    window->grab().save(QDir(folder).filePath(QStringLiteral("screen-") + file + QStringLiteral(".png")));
}

// What does not fit on the screen or is cut in the window as it is shown.
QStringList faultsOf(QWidget *window, const QString &name)
{
    // Flushes events again because the caller may have changed the window after settle(), as the
    // status report row does by selecting.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    snapshot(window, name);
    QStringList faults;
    // Takes the larger of the frame size and the client size in each direction, so title bar and
    // borders count once the frame is known.
    const QSize outer = window->frameGeometry().size().expandedTo(window->size());
    if (outer.width() > kScreen.width() || outer.height() > kScreen.height())
        faults << QStringLiteral("%1 is %2 × %3, larger than the screen")
                      .arg(name)
                      .arg(outer.width())
                      .arg(outer.height());
    if (QLayout *layout = window->layout()) {
        // totalMinimumSize includes the layout's margins, so a window below it cuts part of its
        // contents.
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
        // Skips widgets of other top-level windows, hidden ones, and ones inside a scroll area
        // viewport, whose contents may lie outside by design.
        if (child->window() != window || !child->isVisibleTo(window) || scrolls(child))
            continue;
        // The child's rectangle in window coordinates, from its origin mapped up through all
        // parents.
        const QRect place(child->mapTo(window, QPoint(0, 0)), child->size());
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
            while (last >= 0 && grid->isColumnHidden(last))
                --last;
            if (last < 0)
                continue;
            QScrollBar *bar = grid->horizontalScrollBar();
            const int start = bar->value();
            // Scrolls to the far right unless horizontal scrolling is off, measures the right edge
            // of the last column there, then restores the old position.
            if (grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                bar->setValue(bar->maximum());
            const int end = grid->columnViewportPosition(last) + grid->columnWidth(last);
            bar->setValue(start);
            // E.g. a 600-pixel viewport whose last column starts at 520 and is 100 wide ends at
            // 620, so the grid cannot show that column whole.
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
    // The designed size grows only where the minimum size hint needs more; e.g. designed 692 × 380
    // with a hint of 700 × 300 expects exactly 700 × 380.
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

// Stored rows for the lists: keys in tables 1 and 6 with the longest names
// of the demo books, and table-14 lines.
void storeSomeRows()
{
    // Stores keys in two districts and a table-6 key, so the lists hold long names, and table-14
    // lines under two categories for the row editor and browsers.
    storeRow(QStringLiteral("tabl1"), demoKey(demo::kDistrictA, 2, 21, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn), {});
    storeRow(QStringLiteral("tabl1"), demoKey(demo::kDistrictB, 1, 41, demo::kBreedHolstein, demo::kTypeHolsteinRed), {});
    storeRow(QStringLiteral("tabl6"), demoKey(demo::kDistrictA, 2, 21, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn), {});
    for (int category : {21, 41})
        storeLine(demoKey(demo::kDistrictA, 2, category, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn),
                  {QStringLiteral("Рефлекшн Соверинг 198998"), 1234567, 120, 100, 20, 35});
}

using Opener = std::function<QStringList()>;

} // namespace

class ScreenFitTest : public QObject {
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
    // Created fresh in init() for every row and released in cleanup() after any forms that outlive
    // the row are deleted.
    std::unique_ptr<Workplace> m_place;
};

void ScreenFitTest::initTestCase()
{
    // Sizes are measured in pixels of rendered text, so the whole test is skipped, with the
    // reason, when the expected font family is not the one in use.
    if (const QString why = arialFamilyMismatch(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(installQtTranslations());
}

void ScreenFitTest::init()
{
    // Every row starts on a new workplace holding the same stored rows.
    m_place = std::make_unique<Workplace>();
    storeSomeRows();
}

void ScreenFitTest::cleanup()
{
    // The entry window and the reference book window are reached through instance() and existing()
    // and outlive the Opener that opened them; they are deleted before the workplace they use goes
    // away.
    if (TFormTable *form = TFormTable::instance())
        delete form;
    if (TFormSprav *books = TFormSprav::existing())
        delete books;
    m_place.reset();
}

void ScreenFitTest::windowFits_data()
{
    QTest::addColumn<Opener>("open");

    QTest::newRow("main window after Ввод") << Opener([] {
        TFormMain window;
        settle(&window);
        window.Action1Execute();
        // Selects the first district and calls the select handler directly, so the farm and other
        // lists are filled before measuring.
        window.findChild<QComboBox *>(QStringLiteral("cbRajon"))->setCurrentIndex(0);
        window.cbRajonSelect();
        return faultsOf(&window, QStringLiteral("main window"))
               + keepsDesignedSize(&window, QStringLiteral("main window"), QSize(812, 506));
    });
    QTest::newRow("settings") << Opener([] {
        TFormOption form;
        form.setPath(appState().dbPathFromIni);
        settle(&form);
        return faultsOf(&form, QStringLiteral("settings"));
    });
    QTest::newRow("about") << Opener([] {
        TAboutBox box;
        settle(&box);
        return faultsOf(&box, QStringLiteral("about"));
    });
    // All nine books open in the one window returned by existing(), each checked against the
    // designed 692 × 380.
    for (int book = 1; book <= 9; ++book) {
        QTest::addRow("reference book %d", book) << Opener([book] {
            TFormSprav::openBook(nullptr, book);
            TFormSprav *window = TFormSprav::existing();
            settle(window);
            const QString name = QStringLiteral("reference book %1").arg(book);
            return faultsOf(window, name) + keepsDesignedSize(window, name, QSize(692, 380));
        });
    }
    QTest::newRow("district editor") << Opener([] {
        // The district editor is reached through book 2's window, the farm editor below through
        // book 3's.
        TFormSprav::openBook(nullptr, 2);
        TFormAddNewRajon *editor = TFormSprav::existing()->districtEditor();
        editor->startEdit(demo::kRegion, QStringLiteral("Воронежская область"), demo::kDistrictA,
                          QStringLiteral("Аннинский"));
        settle(editor);
        return faultsOf(editor, QStringLiteral("district editor"));
    });
    QTest::newRow("farm editor") << Opener([] {
        TFormSprav::openBook(nullptr, 3);
        TFormAddNewOrg *editor = TFormSprav::existing()->farmEditor();
        editor->startAdd(demo::kRegion, QStringLiteral("Воронежская область"), demo::kDistrictA,
                         QStringLiteral("Аннинский"));
        settle(editor);
        return faultsOf(editor, QStringLiteral("farm editor"));
    });
    QTest::newRow("status report after Выбрать") << Opener([] {
        TFormSprSost form;
        form.prepareShowing();
        settle(&form);
        // Fills the region and year and presses select, so the grid holds rows when the window is
        // measured.
        form.findChild<QComboBox *>(QStringLiteral("cbRegion"))->setEditText(QStringLiteral("Все регионы"));
        form.findChild<QComboBox *>(QStringLiteral("cbYear"))->setEditText(QString::number(demo::kYear));
        form.btnSelectClick();
        return faultsOf(&form, QStringLiteral("status report"))
               + keepsDesignedSize(&form, QStringLiteral("status report"), QSize(777, 616));
    });
    // Browsers are checked for every correctTableNo from 0 to 18, read by FormShow() when each
    // form opens.
    for (int selector = 0; selector <= 18; ++selector) {
        QTest::addRow("correction browser %d", selector) << Opener([selector] {
            appState().correctTableNo = selector;
            TFormCorrect form;
            form.FormShow();
            settle(&form);
            const QString name = QStringLiteral("correction browser %1").arg(selector);
            return faultsOf(&form, name) + keepsDesignedSize(&form, name, QSize(823, 452));
        });
    }
    QTest::newRow("table-14 row editor") << Opener([] {
        TFormCorrectTable14 form;
        form.openOn(demoKey(demo::kDistrictA, 2, 21, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn),
                    {QStringLiteral("Рефлекшн Соверинг 198998"), 1234567, 120, 100, 20, 35});
        settle(&form);
        return faultsOf(&form, QStringLiteral("table-14 row editor"));
    });
    QTest::newRow("key editor") << Opener([] {
        TFormEditTitleTable form;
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
        return faultsOf(&form, QStringLiteral("key editor"));
    });
    QTest::newRow("summary") << Opener([] {
        TFormLogTest form;
        form.formShow();
        settle(&form);
        return faultsOf(&form, QStringLiteral("summary"));
    });
}

void ScreenFitTest::windowFits()
{
    QFETCH(Opener, open);
    const QStringList faults = open();
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));
}

void ScreenFitTest::entryPageFits_data()
{
    QTest::addColumn<int>("ordinal");
    // One row per report table, named by its tab caption and carrying its ordinal.
    for (const ReportTable &table : reportTables())
        QTest::addRow("%s", qPrintable(table.tabCaption)) << table.ordinal;
}

void ScreenFitTest::entryPageFits()
{
    QFETCH(int, ordinal);
    // Chooses the names the entry window opens on, before it is created.
    chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"),
                    QStringLiteral("Крестьянские (фермерские) хозяйства"), QStringLiteral("Черно-пестрая"),
                    QStringLiteral("Воронежский тип"));
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    settle(form);
    // Ordinals count from 1 and tab pages from 0, so ordinal 1 shows the first page.
    form->pageControl()->setCurrentIndex(ordinal - 1);
    const QStringList faults = faultsOf(form, QStringLiteral("entry ") + reportTable(ordinal).label);
    QVERIFY2(faults.isEmpty(), qPrintable(u'\n' + faults.join(u'\n')));
}

// "Выбрать" fills the grid; the window keeps its size, the columns scroll.
void ScreenFitTest::statusReportKeepsItsSizeAfterSelect()
{
    TFormSprSost form;
    form.prepareShowing();
    settle(&form);
    // Size is taken after settling and before select, so any growth caused by filling the grid
    // fails the comparison.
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
    // Hidden trailing columns are skipped to reach the last one shown.
    while (grid->isColumnHidden(last))
        --last;
    QCOMPARE(grid->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("Таб 15"));
    // Scrolls row 0 to the last column, then requires its right edge within the viewport width.
    grid->scrollTo(grid->model()->index(0, last));
    QCoreApplication::processEvents();
    const int right = grid->columnViewportPosition(last) + grid->columnWidth(last);
    QVERIFY2(right <= grid->viewport()->width(),
             qPrintable(QStringLiteral("ends at %1 of %2").arg(right).arg(grid->viewport()->width())));
}

QTEST_MAIN(ScreenFitTest)
#include "tst_screenfit.moc"
