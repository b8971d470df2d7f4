// The operator's road through the entry window with the real save engine:
// type table 1, save, change a cell, save again; an empty table is refused.
#include "platform/datamodule.h"
#include "app/demodata.h"
#include "platform/state.h"
#include "entry/formtable.h"
#include "export/exportmaps.h"
#include "tables/rules.h"
#include "workbook/workbook.h"
#include "datarows.h"
#include "workplace.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace stadex;

namespace {

// A table 1 that every rule accepts: cell number -> text.
const QMap<int, QString> kSoundTable{
    {1, "100"}, {2, "70"},  {3, "20"}, {4, "5"},  {5, "30"}, {6, "40"}, {7, "60"}, {8, "20"},
    {9, "80"},  {10, "30"}, {11, "4"}, {12, "4"}, {14, "2"}, {15, "2"}, {17, "4"}, {19, "4"},
    {21, "6"},  {22, "3"},  {23, "3"}, {31, "50"}, {32, "40"}, {33, "10"}, {34, "3"},
    {35, "20"}, {36, "25"}, {37, "50"}, {38, "20"}, {39, "50"}, {40, "30"}, {41, "10"},
    {51, "10"}, {61, "10"}, {71, "10"}, {79, "6"}};

// Two-digit zero-padded name of a table 1 cell: 1 gives "meTM101", 79 gives "meTM179".
QString cellName(int n) { return QStringLiteral("meTM1%1").arg(n, 2, 10, QLatin1Char('0')); }

// The category here is "Товарные хозяйства", whose code 31 the stored key is checked for below.
void chooseDemoKey()
{
    chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"), QStringLiteral("Товарные хозяйства"),
                    QStringLiteral("Черно-пестрая"), QStringLiteral("Воронежский тип"));
}

// Selects the whole cell first so the typed text replaces its content (the opening "0" or a loaded
// value) instead of being inserted into it.
void type(TFormTable *form, int n, const QString &text)
{
    QLineEdit *edit = form->findChild<QLineEdit *>(cellName(n));
    QVERIFY2(edit, qPrintable(cellName(n)));
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void press(TFormTable *form, const QString &button)
{
    auto *found = form->findChild<QToolButton *>(button);
    QVERIFY2(found, qPrintable(button));
    found->click();
}

// Row count of tabl1, read through the data module.
int storedRows() { return dataMdl().scalar("select count(*) from tabl1").toInt(); }

} // namespace

class EntryRoadTest : public QObject {
    Q_OBJECT
private slots:
    void typeSaveChangeSaveAgain();
    void emptyTableOneIsRefused();
    void brokenRuleFocusesItsCellAndWritesNothing();
    void exportOfTheSavedTable();
};

// The first save inserts and reports "Добавлена новая запись.". The second save, on the same key,
// updates and reports "Запись изменена.", so the row count stays 1 throughout.
void EntryRoadTest::typeSaveChangeSaveAgain()
{
    Workplace place;
    chooseDemoKey();
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    form->show();
    for (auto it = kSoundTable.begin(); it != kSoundTable.end(); ++it)
        type(form, it.key(), it.value());
    press(form, "sbSave1");
    QVERIFY2(place.dialogs.texts().contains("Добавлена новая запись."), qPrintable(place.dialogs.texts().join('|')));
    QCOMPARE(storedRows(), 1);
    // Columns 2 to 8 are the seven key columns, compared in order with the list below.
    QSqlQuery row = dataMdl().run("select T101, T179, kobl, krn, kh, kkh, kpor, ktip, god from tabl1");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 100);
    QCOMPARE(row.value(1).toInt(), 6);
    const QList<int> key{demo::kRegion, demo::kDistrictA, 2, 31, demo::kBreedBlackPied, demo::kTypeBlackPiedVrn,
                         demo::kYear};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(row.value(2 + i).toInt(), key.at(i));
    // recordExists is indexed by ordinal - 1, so [0] is table 1's flag, raised once its row is
    // stored.
    QVERIFY(appState().recordExists[0]);

    // The page was reloaded from the stored row; change a cell and save again.
    place.dialogs.clear();
    type(form, 79, "5");
    press(form, "sbSave1");
    QVERIFY2(place.dialogs.texts().contains("Запись изменена."), qPrintable(place.dialogs.texts().join('|')));
    QCOMPARE(storedRows(), 1);
    QCOMPARE(dataMdl().scalar("select T179 from tabl1").toInt(), 5);
    delete TFormTable::instance();
}

// Saving an all-zero table 1 shows exactly one "Информация" message and writes no row.
void EntryRoadTest::emptyTableOneIsRefused()
{
    Workplace place;
    chooseDemoKey();
    TFormTable *form = createEntryWindow(nullptr);
    form->show();
    press(form, "sbSave1");
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().caption, QString("Информация"));
    QCOMPARE(storedRows(), 0);
    delete TFormTable::instance();
}

// Cell 1 holds 100, less than 60 + 50 = 110 in cells 2 and 3, so the save stops with that rule's
// message. The window is activated first so QApplication::focusWidget can report the offending
// cell, and QTRY_COMPARE waits for the focus to arrive.
void EntryRoadTest::brokenRuleFocusesItsCellAndWritesNothing()
{
    Workplace place;
    chooseDemoKey();
    TFormTable *form = createEntryWindow(nullptr);
    form->show();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    type(form, 1, "100");
    type(form, 2, "60");
    type(form, 3, "50");
    press(form, "sbSave1");
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().caption, QString("Информация"));
    QCOMPARE(place.dialogs.lastText(), QString("Не может быть меньше суммы 2-й и 3-й ячеек."));
    QTRY_COMPARE(QApplication::focusWidget(), form->findChild<QWidget *>("meTM101"));
    QCOMPARE(storedRows(), 0);
    delete TFormTable::instance();
}

// The export writes doc/outstadex.xlsx and hands it to the launcher without any message. T179
// reads 6 from the stored row, not the unsaved 5.
void EntryRoadTest::exportOfTheSavedTable()
{
    Workplace place;
    chooseDemoKey();
    TFormTable *form = createEntryWindow(nullptr);
    form->show();
    for (auto it = kSoundTable.begin(); it != kSoundTable.end(); ++it)
        type(form, it.key(), it.value());
    press(form, "sbSave1");
    place.dialogs.clear();
    // Typed but not saved: the export shows what is stored.
    type(form, 79, "5");
    press(form, "sbToExcel1");
    QCOMPARE(place.dialogs.texts(), QStringList());
    QCOMPARE(place.launcher.opened, QStringList{place.path("doc/outstadex.xlsx")});
    Workbook book = Workbook::open(place.path("doc/outstadex.xlsx"));
    Sheet sheet = book.sheet("Табл1");
    // Finds where exportSheet(1) places a column and reads that sheet cell's number. It returns
    // -1.0 for an unmapped column, which fails both comparisons.
    const auto valueOf = [&](const QString &column) {
        for (const ExportCell &cell : exportSheet(1).cells)
            if (cell.column == column)
                return sheet.value(cell.row, cell.col).number;
        return -1.0;
    };
    QCOMPARE(valueOf("T101"), 100.0);
    QCOMPARE(valueOf("T179"), 6.0);
    delete TFormTable::instance();
}

QTEST_MAIN(EntryRoadTest)
#include "tst_entryroad.moc"
