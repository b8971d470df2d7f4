// Times the entry window: opening it on a key with a stored row in every
// table and showing each of its eighteen pages once. Run with
// QT_QPA_PLATFORM=offscreen for a figure without a display.

#include "platform/datamodule.h"
#include "app/demodata.h"
#include "app/startup.h"
#include "platform/state.h"
#include "entry/formtable.h"
#include "platform/services.h"
#include "tables/registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

using namespace stadex;

namespace {

// Nothing may wait for an answer during a measurement: every box is
// printed and answered at once.
class PrintedDialogs : public Dialogs {
public:
    // Each override prints its text and returns at once; both confirmations answer true, so no
    // flow stops at a question.
    void information(const QString &text) override { tell(text); }
    void finding(const QString &text) override { tell(text); }
    bool confirmYesNo(const QString &, const QString &text) override { return tell(text), true; }
    bool confirmOkCancel(const QString &, const QString &text) override { return tell(text), true; }
    void message(const QString &text) override { tell(text); }
    void error(const QString &text) override { tell(text); }
    // Returns an empty path, as if no file had been chosen.
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }

private:
    // The dialog text goes to stderr, so the timing report on stdout stays apart from it.
    static void tell(const QString &text) { QTextStream(stderr) << "dialog: " << text << "\n"; }
};

// Only the region and year codes of the key are set here, along with the displayed names; the
// other key parts keep what startWorkstation left.
void chooseKey()
{
    AppState &state = appState();
    state.key.kobl = QString::number(demo::kRegion);
    state.key.god = QString::number(demo::kYear);
    state.curOblName = QStringLiteral("Воронежская область");
    state.curRajName = QStringLiteral("Аннинский");
    state.curXozName = QStringLiteral("ПЗ Дружба");
    state.curKatXozName = QStringLiteral("Племенные заводы");
    state.curPorName = QStringLiteral("Черно-пестрая");
    state.curTypName = QStringLiteral("Воронежский тип");
}

// A row in every table of the key, every column holding a small value.
void storeRows()
{
    // Each column gets a fixed value by its kind: 3.5 for decimals, one fixed string for text, and
    // 1 for the rest. One transaction covers the inserts into every table.
    const RecordKey &key = appState().key;
    Transaction transaction(dataMdl().database());
    for (const ReportTable &table : reportTables()) {
        QStringList columns;
        QVariantList values;
        for (const ColumnSpec &column : table.columns) {
            columns << column.name;
            if (column.kind == ValueKind::Decimal)
                values << 3.5;
            else if (column.kind == ValueKind::Text)
                values << QStringLiteral("Вис Айдиал 933122");
            else
                values << 1;
        }
        columns += keyColumns();
        // The seven codes follow the order of keyColumns() and are turned to numbers; an empty
        // code gives 0 through toInt.
        for (const QString &code : {key.kobl, key.krn, key.kh, key.kkh, key.kpor, key.ktip, key.god})
            values << code.toInt();
        QStringList marks(columns.size(), QStringLiteral("?"));
        dataMdl().run(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(table.dataTable, columns.join(u','), marks.join(u',')),
                      values);
    }
    transaction.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    PrintedDialogs dialogs;
    // The printing dialogs are installed before the workstation starts, so any box raised during
    // startup is printed too; the other three services stay null.
    installServices(Services{&dialogs, nullptr, nullptr, nullptr});
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/demo/");
    createDemoFolder(home);
    startWorkstation(home);
    chooseKey();
    // If this fails, the tool exits with 1 before any rows are stored.
    if (!CreateUpperForTables())
        return 1;
    storeRows();

    // With seven sorted runs the median is element 7 / 2 = 3, the fourth, and the worst is the
    // last.
    const int runs = 7;
    QList<qint64> opening, total;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Each run builds a new window, so every opening includes building the form.
        TFormTable *form = createEntryWindow(nullptr);
        form->show();
        QCoreApplication::processEvents();
        opening << timer.elapsed();
        // The loop starts at page 1 because page 0 is already shown when the window opens.
        for (int page = 1; page < form->pageControl()->count(); ++page) {
            form->pageControl()->setCurrentIndex(page);
            QCoreApplication::processEvents();
        }
        total << timer.elapsed();
        form->close();
        // This runs the deletions that closing the window posted, so they happen between runs and
        // not inside the next measurement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(opening.begin(), opening.end());
    std::sort(total.begin(), total.end());
    out << "entry window, " << runs << " runs (median / worst):\n"
        << "  open on a key and show page 1: " << opening.at(runs / 2) << " / " << opening.last()
        << " ms\n"
        << "  open and show all 18 pages:    " << total.at(runs / 2) << " / " << total.last()
        << " ms\n";
    return 0;
}
