/*
 * Checks that each window opened from the main window appears centred on the screen where the main
 * window stands. main() first describes two side-by-side virtual screens to Qt's offscreen
 * platform. Each data row pairs an Opener, which triggers one window and returns a Seen record of
 * it, with that window's expected objectName. The test function builds a Workplace and a TFormMain
 * and moves the main window onto the second screen. It then runs the opener, checks the name,
 * optionally writes a snapshot, and compares the window's frame centre with the centre of the
 * second screen's available area.
 */
#include "app/mainwindow.h"
#include "entry/formcorrect.h"
#include "entry/formtable.h"
#include "entry/keytables.h"
#include "platform/state.h"
#include "platform/windows.h"
#include "refbooks/editors.h"
#include "refbooks/sprav.h"
#include "datarows.h"
#include "modalcloser.h"
#include "workplace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace stadex;

namespace {

// Where a window stood when it was shown, and which window it was.
struct Seen {
    // Stays empty until a window is noted, so seenModal uses it as its "nothing seen yet" mark; a
    // record left default-constructed also fails the name check in the test.
    QString name;
    // Outer frame, decoration included; this is what the test centres, while geometry below only
    // places the grabbed contents in a snapshot.
    QRect frame;
    QRect geometry;
    QPixmap picture;
};

Seen seenNow(QWidget *window)
{
    return {window->objectName(), window->frameGeometry(), window->geometry(), window->grab()};
}

// Runs a command that shows a window modally and notes the first window shown.
Seen seenModal(const std::function<void()> &open)
{
    Seen seen;
    // seen is captured by reference, and only the first call fills it, so any later window handed
    // to the callback during the same command is ignored.
    ModalCloser closer([&seen](QWidget *window) {
        if (seen.name.isEmpty())
            seen = seenNow(window);
    });
    open();
    // Whatever the callback recorded while open() ran is returned; if it never ran, the name is
    // empty and the row's QCOMPARE on the name fails.
    return seen;
}

Seen seenShown(QWidget *window)
{
    // A null window yields a default Seen with an empty name, so the row fails on its name check
    // instead of dereferencing null.
    if (!window)
        return {};
    // Runs queued events first, so geometry read below reflects any placement still pending when
    // the window was shown.
    QCoreApplication::processEvents();
    return seenNow(window);
}

using Opener = std::function<Seen(TFormMain &)>;

// value(1) gives null when there are fewer than two screens; initTestCase requires exactly two.
QScreen *secondScreen() { return QGuiApplication::screens().value(1); }

// Writes a picture of the screen, the main window and the window opened on
// it, when STADEX_SNAPSHOTS names a folder.
void snapshot(const QRect &screen, QWidget *main, const Seen &seen)
{
    const QString folder = qEnvironmentVariable("STADEX_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QPixmap picture(screen.size());
    picture.fill(Qt::darkCyan);
    QPainter painter(&picture);
    // Screen coordinates are shifted by the screen's top-left to become picture pixels: a main
    // window at (1320, 30) on a screen starting at x 1280 is drawn at (40, 30).
    painter.drawPixmap(main->geometry().topLeft() - screen.topLeft(), main->grab());
    painter.setPen(Qt::black);
    // The rectangle is shrunk by one pixel at the right and bottom so the one-pixel outline falls
    // on the frame's own pixels rather than one past them.
    painter.drawRect(seen.frame.translated(-screen.topLeft()).adjusted(0, 0, -1, -1));
    painter.drawPixmap(seen.geometry.topLeft() - screen.topLeft(), seen.picture);
    painter.end();
    picture.save(QDir(folder).filePath(QStringLiteral("placed-%1.png").arg(seen.name)));
}

} // namespace

class WindowPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void opensCentredOnTheMainWindowsScreen_data();
    void opensCentredOnTheMainWindowsScreen();
};

void WindowPlaceTest::initTestCase()
{
    // Confirms that the offscreen screen configuration written in main() took effect.
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

void WindowPlaceTest::cleanup()
{
    // Windows reached through instance() and existing() are deleted after every row, so the next
    // row does not find one already open.
    if (TFormTable *form = TFormTable::instance())
        delete form;
    if (TFormSprav *books = TFormSprav::existing())
        delete books;
}

void WindowPlaceTest::opensCentredOnTheMainWindowsScreen_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("window");

    QTest::newRow("settings") << Opener([](TFormMain &main) {
        return seenModal([&] { main.Action20Execute(); });
    }) << "FormOption";
    QTest::newRow("about") << Opener([](TFormMain &main) {
        return seenModal([&] { main.N30Click(); });
    }) << "AboutBox";
    QTest::newRow("reference book") << Opener([](TFormMain &main) {
        openReferenceBook(&main, 1);
        return seenShown(TFormSprav::existing());
    }) << "FormSprav";
    QTest::newRow("district editor") << Opener([](TFormMain &main) {
        openReferenceBook(&main, 2);
        // The row's editor is reached only through the reference book opened just above, after its
        // add action.
        TFormSprav::existing()->SpdBtnAddClick();
        return seenShown(TFormSprav::existing()->districtEditor());
    }) << "FormAddNewRajon";
    QTest::newRow("farm editor") << Opener([](TFormMain &main) {
        openReferenceBook(&main, 3);
        TFormSprav::existing()->SpdBtnAddClick();
        return seenShown(TFormSprav::existing()->farmEditor());
    }) << "FormAddNewOrg";
    QTest::newRow("status report") << Opener([](TFormMain &main) {
        return seenModal([&] { openStatusReport(&main); });
    }) << "FormSprSost";
    QTest::newRow("entry window") << Opener([](TFormMain &main) {
        chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"),
                        QStringLiteral("Крестьянские (фермерские) хозяйства"), QStringLiteral("Черно-пестрая"),
                        QStringLiteral("Воронежский тип"));
        return seenModal([&] { openEntryWindow(&main); });
    }) << "FormTable";
    QTest::newRow("correction browser") << Opener([](TFormMain &main) {
        appState().correctTableNo = 1;
        return seenModal([&] { openCorrectionBrowser(&main); });
    }) << "FormCorrect";
    QTest::newRow("key editor") << Opener([](TFormMain &) {
        chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"),
                        QStringLiteral("Крестьянские (фермерские) хозяйства"), QStringLiteral("Черно-пестрая"),
                        QStringLiteral("Воронежский тип"));
        // No parent is passed here, yet the row expects the same placement as the others.
        return seenModal([] { openKeyEditorForAllTables(nullptr); });
    }) << "FormEditTitleTable";
    QTest::newRow("summary") << Opener([](TFormMain &main) {
        return seenModal([&] { openSummaryWindow(&main); });
    }) << "FormLogTest";
}

// The screens stand side by side, the main window on the second: a window
// opens in the middle of that screen, wherever the main window stands on it.
void WindowPlaceTest::opensCentredOnTheMainWindowsScreen()
{
    QFETCH(Opener, open);
    QFETCH(QString, window);
    Workplace place;
    TFormMain main;
    main.show();
    // Waits until the main window is exposed before moving it, so the move applies to a shown
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The start puts the main window in the first screen's corner; the
    // operator has moved it to the second screen.
    const QRect screen = secondScreen()->availableGeometry();
    main.move(screen.topLeft() + QPoint(40, 30));
    // Polls until the frame's centre lies on the second screen, since the move may settle
    // asynchronously.
    QTRY_COMPARE(QGuiApplication::screenAt(main.frameGeometry().center()), secondScreen());

    const Seen seen = open(main);
    QCOMPARE(seen.name, window);
    snapshot(screen, &main, seen);
    // If the available area is the whole second screen (1280, 0, 1600 × 1200), its centre is
    // (2079, 599); a 400 × 300 frame at (1880, 450) has centre (2079, 599), offset (0, 0). The
    // 3-pixel tolerance absorbs rounding of odd sizes.
    const QPoint offset = seen.frame.center() - screen.center();
    QVERIFY2(qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3,
             qPrintable(QStringLiteral("%1 stands at %2,%3 %4 × %5; the screen's middle is %6,%7")
                            .arg(window)
                            .arg(seen.frame.x())
                            .arg(seen.frame.y())
                            .arg(seen.frame.width())
                            .arg(seen.frame.height())
                            .arg(screen.center().x())
                            .arg(screen.center().y())));
}

// Two screens, 1280 × 1024 and 1600 × 1200 to its right.
int main(int argc, char **argv)
{
    // The temporary folder and its config file last until main() returns, which is after every
    // test has run.
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "first", "x": 0, "y": 0, "width": 1280, "height": 1024},
        {"name": "second", "x": 1280, "y": 0, "width": 1600, "height": 1200}]})");
    file.close();
    // Must be set before QApplication is constructed, because the platform plugin and its screens
    // are chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    // Fixes the DPI so window sizes do not depend on the machine running the test.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    WindowPlaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplace.moc"
