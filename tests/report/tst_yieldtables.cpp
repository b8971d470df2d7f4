// The yield-class tables 4, 4a, 5 and 5a: their page, in-table rules, links,
// save, export sheet and summary sheet.

#include "datarows.h"
#include "entry/formtable.h"
#include "entry/pagebuilder.h"
#include "export/export.h"
#include "export/exportmaps.h"
#include "fontfamily.h"
#include "keyfixture.h"
#include "platform/errors.h"
#include "summary/summaryengine.h"
#include "summary/summaryrun.h"
#include "summary/summarytables.h"
#include "workbook/templatefile.h"
#include "workplace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <map>

using namespace stadex;
using Cells = QMap<int, QString>;

namespace {

// The four table labels in ordinal order; the loops below run each check over all four, and
// pageShowsTheWholeGridAtOnce_data makes one data row per label.
const QStringList kLabels{"4", "4a", "5", "5a"};

// The ordinal is what checkTable, linkCheckTable, saveTable, exportTable and EntryPage lookups
// take; less one, it is also the tab index of the entry window.
int ordinalOf(const QString &label) { return tableByLabel(label).ordinal; }

// A grid that adds up: class c of row r holds r + c for r in 1 … 19 and c in
// 2 … 12; rows 3 and 10 are empty; the totals follow.
Cells soundGrid()
{
    // Cell n of row r and column c is 12 * (r - 1) + c, so row r spans cells 12r - 11 to 12r and
    // column 1 holds the row's total. Example: row 1 holds 3 … 13 in cells 2 … 12 and 88 in cell
    // 1.
    Cells cells;
    // Index 0 stays unused so that columnTotals[c] lines up with column c and lands in cell 228 +
    // c.
    int columnTotals[13] = {};
    for (int r = 1; r <= 19; ++r) {
        int rowTotal = 0;
        for (int c = 2; c <= 12; ++c) {
            // Rows 3 and 10 are zero, their total cells included, so a sound grid also has rows
            // that add up to nothing.
            const int v = (r == 3 || r == 10) ? 0 : r + c;
            cells[12 * (r - 1) + c] = QString::number(v);
            rowTotal += v;
            columnTotals[c] += v;
        }
        cells[12 * (r - 1) + 1] = QString::number(rowTotal);
        // Column 1 sums the row totals and so ends as the grand total in cell 229: the 17
        // non-empty rows, each 11r + 77, give 11 * 177 + 77 * 17 = 3256.
        columnTotals[1] += rowTotal;
    }
    // Row 20 is cells 229 … 240; the total of column c is 177 + 17c, so cell 230 holds 211.
    for (int c = 1; c <= 12; ++c)
        cells[228 + c] = QString::number(columnTotals[c]);
    return cells;
}

// The sound grid's cell 229, 3256; saveInSingleTableMode expects the reloaded page to show it.
int grandTotal() { return soundGrid().value(229).toInt(); }

// The grid is taken by value, so the caller's copy stays sound; each pair adds its delta to cell
// n.
Cells changed(Cells cells, const QList<std::pair<int, int>> &deltas)
{
    for (const auto &[n, delta] : deltas)
        cells[n] = QString::number(cells.value(n, "0").toInt() + delta);
    return cells;
}

// checkTable takes the texts by non-const reference; the tests below expect it to write "0" into
// empty and missing cells, so callers inspect their copy afterwards.
Finding check(const QString &label, CellTexts &texts) { return checkTable(ordinalOf(label), texts); }

} // namespace

class YieldTablesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pageHasTheGridUnderItsHead_data();
    void pageHasTheGridUnderItsHead();
    void pageShowsTheWholeGridAtOnce_data();
    void pageShowsTheWholeGridAtOnce();
    void soundAndEmptyGridsPass();
    void brokenRuleNamesItsTotal_data();
    void brokenRuleNamesItsTotal();
    void emptyCellsBecomeZeroAlsoWhenARuleFails();
    void links_data();
    void links();
    void saveInsertsThenUpdatesOneRow();
    void saveInSingleTableMode_data();
    void saveInSingleTableMode();
    void exportWritesTheGridAtItsRows();
    void summaryOfARegionAndADistrict_data();
    void summaryOfARegionAndADistrict();
    void summaryBreaksThePageBeforeALongBlock();
    void summaryRunLogsTheTables();
};

// A non-empty reason from arialFamilyMismatch skips every test in this class.
void YieldTablesTest::initTestCase()
{
    if (const QString why = arialFamilyMismatch(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

void YieldTablesTest::pageHasTheGridUnderItsHead_data()
{
    // Each row ties a label to its tab caption, page name, the two head image names and the
    // content heading expected among their texts: fat for 4 and 5, protein for 4a and 5a.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QString>("contentHead");
    QTest::newRow("4") << "4" << "Таблица 4" << "TabSheet4" << QStringList{"Image7", "Image8"}
                       << "В том числе количество коров с содержанием жира (%) в молоке";
    // The caption of 4a ends in a Cyrillic letter given by escape, while the caption of 5a uses a
    // Latin a.
    QTest::newRow("4a") << "4a" << "Таблица 4\u0430" << "TabSheet5" << QStringList{"Image4", "Image9"}
                        << "В том числе количество коров с содержанием белка (%) в молоке";
    QTest::newRow("5") << "5" << "Таблица 5" << "TabSheet7" << QStringList{"Image12", "Image13"}
                       << "В том числе количество коров с содержанием жира (%) в молоке";
    QTest::newRow("5a") << "5a" << "Таблица 5a" << "TabSheet6" << QStringList{"Image10", "Image11"}
                        << "В том числе количество коров с содержанием белка (%) в молоке";
}

void YieldTablesTest::pageHasTheGridUnderItsHead()
{
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, pageName);
    QFETCH(QStringList, images);
    QFETCH(QString, contentHead);
    const ReportTable &table = tableByLabel(label);
    QCOMPARE(table.tabCaption, caption);
    QCOMPARE(table.pageName, pageName);
    QCOMPARE(table.cells.size(), 240);
    // Data and key columns together come to 247, the field count the stored row shows in
    // saveInsertsThenUpdatesOneRow.
    QCOMPARE(table.columns.size() + keyColumns().size(), 247);
    // Cell names carry the unpadded number, so index 99 is cell 100, while column names pad to two
    // digits, giving T<label>09 for column 9.
    QCOMPARE(table.cells.at(99).name, "meTM" + label + "100");
    QCOMPARE(table.column(9), "T" + label + "09");
    QVERIFY(table.statusBarName.isEmpty());
    QCOMPARE(table.memoName, "MemoErrorTbl" + label);
    QVERIFY(table.memoToTop);

    const PageHead head = table.head();
    QCOMPARE(head.images.size(), 2);
    QCOMPARE(head.images[0].name, images[0]);
    QCOMPARE(head.images[1].name, images[1]);
    QStringList texts;
    // Texts of both images are pooled, so each expected caption may sit in either image.
    for (const HeadImage &image : head.images)
        for (const HeadText &text : image.texts)
            texts << text.text;
    QVERIFY(texts.contains(contentHead));
    QVERIFY(texts.contains("Группы  коров"));
    QVERIFY(texts.contains("До 1500 включительно"));
    QVERIFY(texts.contains("9501-10000"));
    // No head text may mention first-calving cows, in any letter case.
    QVERIFY(!texts.join(' ').contains("первотел", Qt::CaseInsensitive));
    // Every cell inside the drawn frame: columns under their captions,
    // rows beside their labels, 24 pixels apart.
    QCOMPARE(head.cellLefts.size(), 12);
    QCOMPARE(head.cellTops.size(), 20);
    // Twenty row tops 24 pixels apart span 19 * 24 = 456 pixels from the first class row to the
    // total row.
    QCOMPARE(head.cellTops[19] - head.cellTops[0], 19 * 24);
    QCOMPARE(head.cellTops[0], head.images[1].place.top());

    // The page is built on its own, outside a window, so the test deletes its widget at the end.
    EntryPage page = buildEntryPage(table, 0);
    QWidget *last = page.cellByName.value("meTM" + label + "240");
    QVERIFY(last);
    // The last cell, column 12 of the total row, must end within the first image, and its top must
    // sit on the twentieth row line.
    QVERIFY(head.images[0].place.right() >= last->geometry().right());
    QCOMPARE(last->y(), head.cellTops[19]);
    // The memo has no heading, only the print button beside it.
    QVERIFY(page.memo);
    QVERIFY(page.print);
    // Any label on the page that mentions links fails with its text shown.
    for (const QLabel *text : page.widget->findChildren<QLabel *>())
        QVERIFY2(!text->text().contains("увязок"), qPrintable(text->text()));
    delete page.widget;
}

void YieldTablesTest::pageShowsTheWholeGridAtOnce_data()
{
    QTest::addColumn<QString>("label");
    for (const QString &label : kLabels)
        QTest::newRow(qPrintable(label)) << label;
}

// All twenty rows and twelve columns, the total row included, and the memo
// are in view without scrolling, in a window that a 1024 x 768 screen holds.
void YieldTablesTest::pageShowsTheWholeGridAtOnce()
{
    QFETCH(QString, label);
    Workplace place;
    chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"), QStringLiteral("Племенные заводы"),
                    QStringLiteral("Черно-пестрая"), QStringLiteral("Воронежский тип"));
    // The window holds every table page; the tab index is the ordinal less one.
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->pageControl()->setCurrentIndex(ordinalOf(label) - 1);
    // Events are processed so that the tab switch is laid out before geometry is read.
    QCoreApplication::processEvents();
    // The frame geometry includes the window decoration; the failure message prints the inner
    // size.
    QVERIFY2(form->frameGeometry().width() <= 1024 && form->frameGeometry().height() <= 768,
             qPrintable(QStringLiteral("%1 x %2").arg(form->width()).arg(form->height())));
    const EntryPage &page = form->page(ordinalOf(label));
    const QRect window = form->rect();
    // A widget counts as in view when its rectangle, mapped to form coordinates, lies within every
    // ancestor up to the form and within the window, so a scroll viewport that has moved it away
    // makes it fail.
    auto inView = [&](const QWidget *widget) {
        // Inside the window, and not scrolled out of a viewport on the way.
        QRect shown(widget->mapTo(form, QPoint(0, 0)), widget->size());
        for (const QWidget *at = widget->parentWidget(); at && at != form; at = at->parentWidget())
            if (!QRect(at->mapTo(form, QPoint(0, 0)), at->size()).contains(shown))
                return false;
        return window.contains(shown);
    };
    // Cells are looked up by cellName, 1 … 240, each of which must exist and be in view.
    for (int n = 1; n <= 240; ++n) {
        QWidget *cell = page.cellByName.value(cellName(label, n));
        QVERIFY(cell);
        QVERIFY2(inView(cell), qPrintable(cellName(label, n)));
    }
    // The head drawings are found as the two children whose object name begins with Image.
    const QList<QWidget *> drawings = page.widget->findChildren<QWidget *>(QRegularExpression("^Image"));
    QCOMPARE(drawings.size(), 2);
    for (const QWidget *drawing : drawings)
        QVERIFY2(inView(drawing), qPrintable(drawing->objectName()));
    QVERIFY(inView(page.memo));
    QVERIFY(inView(page.print));
    QVERIFY(inView(page.close));
    delete form;
}

void YieldTablesTest::soundAndEmptyGridsPass()
{
    // Per label, the sound grid must pass, and an empty text map must pass too and come back
    // filled to all 240 cells, the grand total as "0".
    for (const QString &label : kLabels) {
        CellTexts sound = testkey::page(label, 240, soundGrid());
        // check runs a second time only to put its message into the failure text.
        QVERIFY2(check(label, sound).passed(), qPrintable(label + ": " + check(label, sound).message));
        CellTexts empty;
        const Finding finding = check(label, empty);
        QVERIFY(finding.passed());
        QCOMPARE(empty.size(), 240);
        QCOMPARE(empty.value(cellName(label, 229)), QString("0"));
    }
}

void YieldTablesTest::brokenRuleNamesItsTotal_data()
{
    // Each row breaks the sound grid and gives the one message expected and the cell number that
    // takes focus; the row names number the rules, 1 … 20 for rows and 21 … 32 for columns, and
    // only the first broken one is reported.
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    const Cells g = soundGrid();
    // Cell 1 becomes 87 against classes summing to 88; focus goes to that total cell.
    QTest::newRow("1: row 1 total one short") << changed(g, {{1, -1}}) << "Сумма по первой строке неверна." << 1;
    QTest::newRow("2: row 2 total above its classes")
        << changed(g, {{13, 1}}) << "Сумма по второй строке неверна." << 13;
    // Cell 26 is class 2 of row 3, so row 3's total, cell 25, takes focus; the changes also break
    // rows 5 and 7 and column 2, yet only row 3 is reported, so row rules come before column rules
    // and the first failure ends the check.
    QTest::newRow("3: rows 3, 5 and 7 wrong, only row 3 told")
        << changed(g, {{26, 4}, {50, 1}, {74, 1}}) << "Сумма по третьей строке неверна." << 25;
    // Cell 228 is class 12 of row 19, whose total is cell 217.
    QTest::newRow("19: last yield class") << changed(g, {{228, 2}}) << "Сумма по девятнадцатой строке неверна."
                                          << 217;
    // Cell 229 alone breaks row 20, where it is the total of cells 230 … 240, and that row rule
    // comes before column 1.
    QTest::newRow("20: the grand total alone wrong")
        << changed(g, {{229, 1}}) << "Сумма по двадцатой строке неверна." << 229;
    // Cells 1 and 2 both rise by 1, so row 1 still adds up, but the row totals no longer sum to
    // cell 229, which takes focus.
    QTest::newRow("21: column 1 against the grand total")
        << changed(g, {{1, 1}, {2, 1}}) << "Сумма по первой колонке неверна." << 229;
    // Cell 4 up and cell 5 down keep row 1 sound and break columns 4 and 5; only column 4 is
    // reported, with focus on its total 228 + 4 = 232.
    QTest::newRow("24: column 4, columns 5 on not reached")
        << changed(g, {{4, 1}, {5, -1}}) << "Сумма по четвертой колонке неверна." << 232;
    // Cells 239 and 240 offset each other within row 20 but break columns 11 and 12; column 11
    // comes first.
    QTest::newRow("31: column 11 of the total row")
        << changed(g, {{239, -1}, {240, 1}}) << "Сумма по одиннадцатой колонке неверна." << 239;
    QTest::newRow("22: a total row above its column")
        << changed(g, {{230, 1}, {231, -1}}) << "Сумма по второй колонке неверна." << 230;
}

void YieldTablesTest::brokenRuleNamesItsTotal()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(int, focus);
    // The same grid gives the same finding in all four tables.
    for (const QString &label : kLabels) {
        CellTexts texts = testkey::page(label, 240, cells);
        const Finding finding = check(label, texts);
        QCOMPARE(finding.messages(), QStringList{message});
        QCOMPARE(finding.cell, cellName(label, focus));
    }
}

void YieldTablesTest::emptyCellsBecomeZeroAlsoWhenARuleFails()
{
    // Row 1's total is 5 too high; cells 40 and 200, which held 8 and 25 in rows 4 and 17, are
    // blanked and cell 240 is dropped, yet row 1 is reported first and all three must still read
    // "0" afterwards.
    Cells cells = changed(soundGrid(), {{1, 5}});
    cells[40] = "";
    cells[200] = "";
    CellTexts texts = testkey::page("4a", 240, cells);
    texts.remove("meTM4a240");
    const Finding finding = check("4a", texts);
    QCOMPARE(finding.message, QString("Сумма по первой строке неверна."));
    QCOMPARE(texts.value("meTM4a40"), QString("0"));
    QCOMPARE(texts.value("meTM4a200"), QString("0"));
    QCOMPARE(texts.value("meTM4a240"), QString("0"));
}

namespace {

// The link lines the tests expect: table 4's cell 229 against table 3's cell 1, table 5's against
// table 3's cell 8, and tables 4a and 5a against tables 4 and 5 at cell 229.
const QString kLine4 = "Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Значению ячейки(229) "
                       "Всего коров\\Всего коров в группе из Табл.4.";
const QString kLine4a = "Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.4a не должно быть больше "
                        "Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.4.";
const QString kLine5 = "Значение ячейки(8) 1 лактация\\Всего из Табл.3 не равно Значению ячейки(229) "
                       "Всего коров\\Всего коров в группе из Табл.5.";
const QString kLine5a = "Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.5a не должно быть больше "
                        "Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.5.";
// One line alone when every link holds; the failure line closes the list after the failed links.
const QString kPassed = "НЕТ ошибок межтабличной увязки.Продолжайте ввод!";
const QString kFailed = "ИСПРАВЬТЕ ОШИБКИ!";

} // namespace

void YieldTablesTest::links_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("total");      // cell 229 on the page
    QTest::addColumn<QVariantMap>("stored"); // "tabl3.T301" -> value
    QTest::addColumn<QStringList>("lines");
    using M = QVariantMap;
    // Keys of stored read "table.column", so tabl3.T301 is column T301 of that table's row under
    // the demo key.
    QTest::newRow("4: 1, 2 hold") << "4" << 40 << M{{"tabl3.T301", 40}, {"tabl4a.T4a229", 39}} << QStringList{kPassed};
    QTest::newRow("4: 2, table 4a equal holds")
        << "4" << 40 << M{{"tabl3.T301", 40}, {"tabl4a.T4a229", 40}} << QStringList{kPassed};
    // With nothing stored, a page total of 0 passes, so a missing table 3 row compares as 0.
    QTest::newRow("4: nothing stored, total 0") << "4" << 0 << M{} << QStringList{kPassed};
    QTest::newRow("4: 1, no table 3") << "4" << 40 << M{} << QStringList{kLine4, kFailed};
    QTest::newRow("4: 1, table 3 one more") << "4" << 40 << M{{"tabl3.T301", 41}} << QStringList{kLine4, kFailed};
    QTest::newRow("4: 2, table 4a over") << "4" << 40 << M{{"tabl3.T301", 40}, {"tabl4a.T4a229", 41}}
                                         << QStringList{kLine4a, kFailed};
    // Table 4 compares with T301, so T308 holding 7 changes nothing.
    QTest::newRow("4: 1 reads cell 1, not cell 8")
        << "4" << 40 << M{{"tabl3.T301", 40}, {"tabl3.T308", 7}} << QStringList{kPassed};
    // Table 4 is not stored yet, so a total of 5 already exceeds it.
    QTest::newRow("4a: 1, stored before table 4") << "4a" << 5 << M{} << QStringList{kLine4a, kFailed};
    QTest::newRow("4a: 1, equal to table 4") << "4a" << 40 << M{{"tabl4.T4229", 40}} << QStringList{kPassed};
    QTest::newRow("4a: 1, one over table 4") << "4a" << 41 << M{{"tabl4.T4229", 40}} << QStringList{kLine4a, kFailed};
    // Table 5 compares with T308, 12, and not with T301, 40.
    QTest::newRow("5: 1, 2 hold") << "5" << 12 << M{{"tabl3.T308", 12}, {"tabl3.T301", 40}, {"tabl5a.T5a229", 12}}
                                  << QStringList{kPassed};
    // Both links fail, reported in link order before the failure line.
    QTest::newRow("5: 1 and 2 fail") << "5" << 12 << M{{"tabl3.T308", 11}, {"tabl5a.T5a229", 13}}
                                     << QStringList{kLine5, kLine5a, kFailed};
    QTest::newRow("5a: 1, over table 5") << "5a" << 13 << M{{"tabl5.T5229", 12}} << QStringList{kLine5a, kFailed};
    QTest::newRow("5a: 1, below table 5") << "5a" << 11 << M{{"tabl5.T5229", 12}} << QStringList{kPassed};
}

void YieldTablesTest::links()
{
    QFETCH(QString, label);
    QFETCH(int, total);
    QFETCH(QVariantMap, stored);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    QMap<QString, QVariantMap> rows;
    // Keys are grouped by table so each table is stored once with all its columns.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        rows[it.key().section('.', 0, 0)].insert(it.key().section('.', 1), it.value());
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        testkey::store(it.key(), it.value());
    // A row of another farm never counts.
    RecordKey other = testkey::demoKey();
    // The other farm's key differs from the demo key in kh alone.
    other.kh = "2";
    testkey::store("tabl3", {{"T301", 999}, {"T308", 999}}, other);
    testkey::store("tabl4", {{"T4229", 999}}, other);
    testkey::store("tabl5", {{"T5229", 999}}, other);

    // The page holds only cell 229; everything else the check needs comes from the stored rows of
    // the demo key.
    const CellTexts page = testkey::page(label, 240, {{229, QString::number(total)}});
    QCOMPARE(linkCheckTable(testkey::demoKey(), ordinalOf(label), page), lines);
}

void YieldTablesTest::saveInsertsThenUpdatesOneRow()
{
    Workplace place;
    const RecordKey key = testkey::demoKey();
    Cells cells = soundGrid();
    // A large count; the totals above it stay within the cells' six digits.
    cells[2] = "99999";
    // Cell 2 held 3, so row 1's total, column 2's total and the grand total each rise by 99996;
    // cell 229 becomes 3256 + 99996 = 103252.
    cells[1] = QString::number(cells[1].toInt() + 99999 - 3);
    cells[230] = QString::number(cells[230].toInt() + 99999 - 3);
    cells[229] = QString::number(cells[229].toInt() + 99999 - 3);
    CellTexts texts = testkey::page("5a", 240, cells);
    texts["meTM5a117"] = ""; // an empty cell is stored as 0
    // Cells 117 and 30 lie in rows 10 and 3, which are zero anyway, so blanking them keeps the
    // grid sound.
    texts["meTM5a30"] = "";
    bool exists = false;
    // exists goes in false, so the first save inserts and sets it, and the second save with it
    // true updates.
    const SaveReport first = saveTable(key, ordinalOf("5a"), texts, exists);
    QVERIFY2(first.refusal.passed(), qPrintable(first.refusal.message));
    QCOMPARE(first.notice, QString("Добавлена новая запись."));
    QVERIFY(exists);
    // With no table 5 stored, the 5a total exceeds it, yet the record is still added, so failed
    // links are reported without refusing the save.
    QCOMPARE(first.linkLines, (QStringList{kLine5a, kFailed}));

    // One cow goes into class 10 of row 10 (cell 118) along with row 10's total 109, column 10's
    // total 238 and the grand total 229, so the grid stays sound.
    cells = changed(cells, {{118, 1}, {109, 1}, {238, 1}, {229, 1}});
    texts = testkey::page("5a", 240, cells);
    const SaveReport second = saveTable(key, ordinalOf("5a"), texts, exists);
    QVERIFY2(second.refusal.passed(), qPrintable(second.refusal.message));
    QCOMPARE(second.notice, QString("Запись изменена."));
    QCOMPARE(testkey::rowCount("tabl5a"), 1);
    QSqlQuery row = dataMdl().run("SELECT * FROM tabl5a");
    QVERIFY(row.next());
    // The first 240 fields are the cells in order, each stored as a 64-bit integer; blanked cells
    // read back as 0.
    QCOMPARE(row.record().count(), 247);
    for (int n = 1; n <= 240; ++n) {
        QCOMPARE(row.value(n - 1).typeId(), QMetaType::LongLong);
        QCOMPARE(row.value(n - 1).toInt(), cells.value(n, "0").toInt());
    }
    // Column names pad the cell number to two digits.
    QCOMPARE(row.value("T5a02").toInt(), 99999);
    QCOMPARE(row.value("T5a118").toInt(), cells[118].toInt());

    // A broken rule writes nothing.
    texts = testkey::page("5a", 240, changed(cells, {{13, 1}}));
    const SaveReport refused = saveTable(key, ordinalOf("5a"), texts, exists);
    QCOMPARE(refused.refusal.message, QString("Сумма по второй строке неверна."));
    // The refused save leaves the earlier value of T5a13 in place.
    QCOMPARE(dataMdl().scalar("SELECT T5a13 FROM tabl5a").toInt(), cells[13].toInt());
}

void YieldTablesTest::saveInSingleTableMode_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("closes");
    // Saving closes the window for 4a and 5a and leaves it open for 4 and 5.
    QTest::newRow("4 stays") << "4" << false;
    QTest::newRow("4a closes") << "4a" << true;
    QTest::newRow("5 stays") << "5" << false;
    QTest::newRow("5a closes") << "5a" << true;
}

void YieldTablesTest::saveInSingleTableMode()
{
    QFETCH(QString, label);
    QFETCH(bool, closes);
    Workplace place;
    chooseDemoNames(QStringLiteral("Аннинский"), QStringLiteral("СХА Рассвет"), QStringLiteral("Племенные заводы"),
                    QStringLiteral("Черно-пестрая"), QStringLiteral("Воронежский тип"));
    QVERIFY(CreateUpperForTables());
    const int ordinal = ordinalOf(label);
    // Table 3 is not stored and the protein table counts more: every link
    // of the four fails.
    if (!label.endsWith('a'))
        storeRow("tabl" + label + "a", appState().key, {{"T" + label + "a229", 999999}});
    // QPointer turns null if the window deletes itself when it closes, which the closing branch
    // below accepts.
    QPointer<TFormTable> form = createEntryWindow(nullptr, ordinal);
    QVERIFY(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const Cells grid = soundGrid();
    for (auto it = grid.cbegin(); it != grid.cend(); ++it)
        form->findChild<QLineEdit *>(cellName(label, it.key()))->setText(it.value());
    // The save button is found by name sbSave<label>; the only dialog expected is the notice of an
    // added record.
    form->findChild<QToolButton *>("sbSave" + label)->click();
    QCOMPARE(place.dialogs.texts(), QStringList{"Добавлена новая запись."});
    QCOMPARE(rowsOf("tabl" + label, appState().key), 1);
    QPlainTextEdit *memo = form->page(ordinal).memo;
    QVERIFY(memo->toPlainText().endsWith(kFailed));
    // Tables 4 and 5 fail two links, tables 4a and 5a one, each list ending with the failure line.
    QCOMPARE(memo->toPlainText().split('\n').size(), label.endsWith('a') ? 2 : 3);
    // The first line of the findings is in view.
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    // The reloaded page shows what was stored.
    QCOMPARE(form->findChild<QLineEdit *>(cellName(label, 229))->text(), QString::number(grandTotal()));
    if (closes) {
        // QTRY_VERIFY polls until the window is gone or hidden.
        QTRY_VERIFY(form.isNull() || !form->isVisible());
    } else {
        // A short wait gives a pending close time to happen before the window is checked as still
        // shown.
        QTest::qWait(20);
        QVERIFY(form && form->isVisible());
    }
    // Deleting the window TFormTable::instance() returns lets the next data row start without it.
    delete TFormTable::instance();
}

void YieldTablesTest::exportWritesTheGridAtItsRows()
{
    Workplace place;
    // The seven key fields appear in B1 as region 36, district 1, farm 5, farm category 2, breed 1
    // and breed type 11, with the year 2025 in F4.
    RecordKey key{"36", "1", "5", "2", "1", "11", "2025"};
    appState().key = key;
    QMap<QString, QVariant> values;
    for (int n = 1; n <= 240; ++n)
        values.insert(QString("T4a%1").arg(n, 2, 10, QChar('0')), n == 100 ? 0 : n * 10);
    storeRow("tabl4a", key, values);
    RecordKey other = key;
    other.kh = "6";
    // A row of another farm, kh "6", must not reach the sheet.
    storeRow("tabl4a", other, {{"T4a01", 77}});
    exportTable(ordinalOf("4a"));
    QCOMPARE(place.dialogs.texts(), QStringList());

    // Read back with openpyxl: the written cells and every other cell of the
    // sheet beside the template's.
    const char *script = R"(
import json, sys, openpyxl
out = openpyxl.load_workbook(sys.argv[1])
tpl = openpyxl.load_workbook(sys.argv[2])
ws, wt = out["Табл4а"], tpl["Табл4а"]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            cells[c.coordinate] = c.value
changed = []
for row in wt.iter_rows(min_row=1, max_row=max(ws.max_row, wt.max_row), max_col=max(ws.max_column, wt.max_column)):
    for c in row:
        o = ws[c.coordinate]
        sides = lambda x: (x.border.left.style, x.border.right.style, x.border.top.style, x.border.bottom.style)
        if o.value != c.value or o.number_format != c.number_format or sides(o) != sides(c):
            changed.append(c.coordinate)
print(json.dumps({"cells": cells, "changed": changed, "active": out.active.title,
                  "types": {k: type(v).__name__ for k, v in cells.items()}}, ensure_ascii=False))
)";
    QProcess process;
    // The script gets the written workbook and the template as its two arguments and prints JSON
    // with the non-empty cells, the cells whose value, number format or border sides differ from
    // the template, the active sheet title and each value's Python type.
    process.start("/usr/bin/python3", {"-c", QString::fromUtf8(script), place.path("doc/outstadex.xlsx"),
                                       templatePath(kExportWorkbook)});
    QVERIFY(process.waitForFinished(60000));
    // A failing script shows its standard error output.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QCOMPARE(result["active"].toString(), QString("Табл4а"));
    const QJsonObject cells = result["cells"].toObject();
    const QJsonObject types = result["types"].toObject();

    QSet<QString> written{"B1", "F4"};
    for (int n = 1; n <= 240; ++n) {
        const int line = (n - 1) / 12 + 1;
        const int row = line == 1 ? 9 : 9 + line;
        const QString at = cellName(row, (n - 1) % 12 + 3);
        written << at;
        QCOMPARE(cells[at].toDouble(), n == 100 ? 0.0 : n * 10.0);
        // Every value, the 0 of cell 100 included, is written as an integer.
        QCOMPARE(types[at].toString(), QString("int"));
    }
    QCOMPARE(cells["C9"].toInt(), 10);
    QCOMPARE(cells["N9"].toInt(), 120);
    QCOMPARE(cells["C11"].toInt(), 130);
    QCOMPARE(cells["F18"].toInt(), 0);
    QCOMPARE(cells["N29"].toInt(), 2400);
    QCOMPARE(cells["F4"].toInt(), 2025);
    QCOMPARE(cells["B1"].toString(),
             QString("Область 36  Район 1  Хозяйство 5  Кат.хозяйства 2  Порода 1  Тип породы 11"));
    // Row 10 and everything else is the template's.
    for (int col = 3; col <= 14; ++col)
        QVERIFY(!cells.contains(cellName(10, col)));
    QCOMPARE(cells["A9"].toString(), QString("До 1500 включительно"));
    QCOMPARE(cells["A29"].toString(), QString("Всего коров"));
    QCOMPARE(cells["D5"].toString(), QString("В том числе количество коров с содержанием белка (%) в молоке"));
    // Any cell that differs from the template must be one this test wrote.
    for (const QJsonValue &at : result["changed"].toArray())
        QVERIFY2(written.contains(at.toString()), qPrintable(at.toString()));
}

namespace {

// The summary workbook held in memory.
struct MemoryBook : SummaryWorkbook {
    // The map belongs to the caller, so every book the opener hands out shares the same sheets and
    // the test reads them after the run.
    std::map<QString, MemorySheet> *sheets;
    SummarySheet &sheet(const QString &name) override
    {
        // A sheet name missing from the map throws Error instead of creating a sheet.
        if (!sheets->count(name))
            throw Error("no sheet " + name);
        return sheets->at(name);
    }
    void save() override {}
};

// Figures of a key's table: class c of row r holds seed * 1000 + r * 20 + c;
// rows 3 and 10 are empty, cell 5 of row 1 is 0, cell 229 is 0.
QMap<QString, QVariant> summaryValues(const QString &label, int seed)
{
    QMap<QString, QVariant> v;
    for (int n = 1; n <= 240; ++n) {
        // Row and class come from the cell number; class 1 is the total column, so these figures
        // do not add up. Example: seed 2, cell 14, row 2 class 2, holds 2042.
        const int r = (n - 1) / 12 + 1;
        const int c = (n - 1) % 12 + 1;
        const bool zero = r == 3 || r == 10 || n == 5 || n == 229;
        v.insert(QString("T%1%2").arg(label).arg(n, 2, 10, QChar('0')), zero ? 0 : seed * 1000 + r * 20 + c);
    }
    return v;
}

// The row labels of a summary block, one per grid row, the total last.
const QStringList kSummaryLabels{"До 1500 вкл.", "1501-2000", "2001-2500", "2501-3000", "3001-3500",
                                 "3501-4000", "4001-4500", "4501-5000", "5001-5500", "5501-6000",
                                 "6001-6500", "6501-7000", "7001-7500", "7501-8000", "8001-8500",
                                 "8501-9000", "9001-9500", "9501-10000", "10001 и выше", "Всего коров"};

struct Block {
    QString heading;
    QList<QPair<QString, QList<int>>> rows; // label, twelve values (0: blank)
    bool operator==(const Block &) const = default;
};

Block expectedBlock(const QString &heading, const QList<int> &seeds)
{
    // Rows 3 and 10 are zero for every seed and are left out; each cell sums the seeds. Example:
    // seeds 1, 2 and 3 give cell 1 1021 + 2021 + 3021 = 6063, while cells 5 and 229 stay 0,
    // meaning blank.
    Block b{heading, {}};
    for (int r = 1; r <= 20; ++r) {
        if (r == 3 || r == 10)
            continue;
        QList<int> values;
        for (int c = 1; c <= 12; ++c) {
            const int n = 12 * (r - 1) + c;
            int sum = 0;
            for (int seed : seeds)
                sum += (n == 5 || n == 229) ? 0 : seed * 1000 + r * 20 + c;
            values << sum;
        }
        b.rows.append({kSummaryLabels[r - 1], values});
    }
    return b;
}

// Blocks from row 14 on: headings in column 2, labels in 3, values in 4 … 15.
QList<Block> readBlocks(const MemorySheet &sheet, int lastRow)
{
    // Heading rows in column 2 pile up, joined by "|", until a labelled row opens a block and
    // takes them; a row without a label ends the block.
    QList<Block> blocks;
    QString heading;
    bool inBlock = false;
    for (int row = 14; row <= lastRow; ++row) {
        const QString head = sheet.value(row, 2).toString();
        const QString label = sheet.value(row, 3).toString();
        if (!head.isEmpty()) {
            heading = heading.isEmpty() ? head : heading + "|" + head;
            inBlock = false;
            continue;
        }
        if (label.isEmpty()) {
            inBlock = false;
            continue;
        }
        if (!inBlock) {
            blocks.append({heading, {}});
            heading.clear();
            inBlock = true;
        }
        QList<int> values;
        for (int c = 4; c <= 15; ++c) {
            const QVariant v = sheet.value(row, c);
            // A blank cell reads as 0 through toInt, while a written 0 becomes -1 and so never
            // matches an expected value.
            if (v.isValid() && v.toInt() == 0)
                values << -1; // a written 0 would be a fault: blanks stand for 0
            else
                values << v.toInt();
        }
        blocks.last().rows.append({label, values});
    }
    return blocks;
}

SummaryTableDef recipeOf(const QString &label)
{
    // An unknown label gives a default-constructed recipe.
    for (const SummaryTableDef &def : summaryTables())
        if (def.label == label)
            return def;
    return {};
}

} // namespace

void YieldTablesTest::summaryOfARegionAndADistrict_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("4") << "4" << "табл4";
    QTest::newRow("4a") << "4a" << "табл4\u0430";
    QTest::newRow("5") << "5" << "табл5";
    QTest::newRow("5a") << "5a" << "табл5\u0430";
}

void YieldTablesTest::summaryOfARegionAndADistrict()
{
    QFETCH(QString, label);
    QFETCH(QString, sheet);
    Workplace place;
    const QString table = "tabl" + label;
    storeRow(table, demoKey(1, 1, 21, 1, 11), summaryValues(label, 1));
    storeRow(table, demoKey(1, 2, 11, 1, 1), summaryValues(label, 2));
    storeRow(table, demoKey(2, 1, 31, 2, 2), summaryValues(label, 3));
    const SummaryTableDef recipe = recipeOf(label);
    QCOMPARE(recipe.sheet, sheet);
    // One aggregate per cell, with the same two-digit padding as the column names.
    QCOMPARE(recipe.aggregates.size(), 240);
    QCOMPARE(recipe.aggregates.first(), "sum(t" + label + "01)");
    QCOMPARE(recipe.aggregates.last(), "sum(t" + label + "240)");

    MemorySheet region;
    // A region run passes no district.
    const int count = SummaryEngine(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, region).run();
    // The test expects run() to return 7 for these three rows.
    QCOMPARE(count, 7);
    QCOMPARE(region.value(5, 8).toInt(), 2025);
    // The title cell holds the region name and spacing, then the district name, empty for a region
    // run.
    QCOMPARE(region.value(11, 2).toString(), QString("Воронежская область        "));
    QCOMPARE(region.value(2, 15).toString(), QString("Лист1"));
    QCOMPARE(region.value(14, 3).toString(), QString("До 1500 вкл."));
    // Column 8 is class 5 of row 1; cell 5 sums to 0 and so stays blank.
    QVERIFY(!region.value(14, 8).isValid()); // cell 5 sums to 0: blank
    QVERIFY(region.isSmall(14, 4));
    // The blocks in sheet order, each with the seeds whose rows it sums; the first is the whole
    // region over all three rows.
    const QList<Block> want{
        expectedBlock("", {1, 2, 3}),
        expectedBlock("Черно-пестрая", {1, 2}),
        expectedBlock("      Воронежский тип", {1}),
        expectedBlock("Голштинская", {3}),
        expectedBlock("ПЛЕМЕННЫЕ ХОЗЯЙСТВА|ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", {1}),
        expectedBlock("Черно-пестрая", {1}),
        expectedBlock("      Воронежский тип", {1}),
        expectedBlock("ПЛЕМЕННЫЕ ЗАВОДЫ|ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", {1}),
        expectedBlock("Черно-пестрая", {1}),
        expectedBlock("      Воронежский тип", {1}),
        expectedBlock("ТОВАРНЫЕ ХОЗЯЙСТВА|ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", {3}),
        expectedBlock("Голштинская", {3}),
    };
    QCOMPARE(readBlocks(region, 400), want);
    // The breed heading stands one empty row below the total's 18 rows.
    QVERIFY(!region.value(32, 2).isValid());
    QCOMPARE(region.value(33, 2).toString(), QString("Черно-пестрая"));
    QCOMPARE(region.value(34, 3).toString(), QString("До 1500 вкл."));

    MemorySheet district;
    QCOMPARE(SummaryEngine(recipe, {36, 1, 2025, "Воронежская область", "Аннинский"}, district).run(), 7);
    const QList<Block> blocks = readBlocks(district, 600);
    // The district total sums seeds 1 and 2 only, and the sheet ends with one block per farm, each
    // holding a single seed.
    QCOMPARE(blocks.first(), expectedBlock("", {1, 2}));
    QCOMPARE(blocks.at(blocks.size() - 2), expectedBlock("      ООО \"Заря\"      Черно-пестрая", {1}));
    QCOMPARE(blocks.last(), expectedBlock("      СХА Рассвет      Черно-пестрая", {2}));
    QCOMPARE(district.value(11, 2).toString(), QString("Воронежская область        Аннинский"));
}

void YieldTablesTest::summaryBreaksThePageBeforeALongBlock()
{
    Workplace place;
    QMap<QString, QVariant> values;
    // Each cell holds its own number and none is zero, so all 20 rows are written: class 1 of row
    // 1 is 1, cell 240 is 240.
    for (int n = 1; n <= 240; ++n)
        values.insert(QString("T4%1").arg(n, 2, 10, QChar('0')), n);
    storeRow("tabl4", demoKey(1, 1, 11, 1, 1), values);
    SummaryTableDef recipe = recipeOf("4");
    // The total fills rows 36 to 55; the breed block enters at row 55 with
    // 18 rows left on the page of 73 and moves to the next page.
    recipe.startRow = 35;
    MemorySheet sheet;
    QCOMPARE(SummaryEngine(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, sheet).run(), 2);
    QCOMPARE(sheet.value(55, 3).toString(), QString("Всего коров"));
    // The header is copied once, at row 74, right after the 73-row page, and the second page's
    // label sits in column 15 of row 75.
    QCOMPARE(sheet.headerCopiesAt, QList<int>{74});
    QCOMPARE(sheet.value(75, 15).toString(), QString("Лист2"));
    QVERIFY(!sheet.value(83, 2).isValid());
    // The breed heading follows at row 84 after an empty row 83; its rows run 85 … 104, the total
    // row last, with cell 240 in column 15.
    QCOMPARE(sheet.value(84, 2).toString(), QString("Черно-пестрая"));
    QCOMPARE(sheet.value(85, 3).toString(), QString("До 1500 вкл."));
    QCOMPARE(sheet.value(85, 4).toInt(), 1);
    QCOMPARE(sheet.value(104, 3).toString(), QString("Всего коров"));
    QCOMPARE(sheet.value(104, 15).toInt(), 240);
}

void YieldTablesTest::summaryRunLogsTheTables()
{
    Workplace place;
    // The run takes its keys from table 1.
    storeRow("tabl1", demoKey(1, 1, 11, 1, 1), {});
    for (const QString &label : kLabels)
        storeRow("tabl" + label, demoKey(1, 1, 11, 1, 1), summaryValues(label, 1));
    // One empty sheet per summary table exists beforehand, so the book's sheet() never throws
    // during the run.
    std::map<QString, MemorySheet> sheets;
    for (const SummaryTableDef &table : summaryTables())
        sheets[table.sheet];
    // The opener ignores the path and hands out a fresh book over the shared map.
    const auto opener = [&sheets](const QString &) {
        auto book = std::make_unique<MemoryBook>();
        book->sheets = &sheets;
        return std::unique_ptr<SummaryWorkbook>(std::move(book));
    };
    const SummaryOutcome out = runSummary({"Воронежская область", "", "2025"}, "stadmo_schet.xlsx", opener);
    for (const char *label : {"4", "4a", "5", "5a"}) {
        // Each table must log its count of added records and its export line.
        QVERIFY2(out.log.contains(QString("В итоговую таблицу %1 добавлено 2 записей.").arg(label)),
                 qPrintable(out.log.join('\n')));
        QVERIFY(out.log.contains(QString("Таблица %1 экспортирована в Excel.").arg(label)));
    }
    // The 5a sheet, named with a Cyrillic letter, gets its first row label at row 14.
    QCOMPARE(sheets["табл5\u0430"].value(14, 3).toString(), QString("До 1500 вкл."));
}

QTEST_MAIN(YieldTablesTest)
#include "tst_yieldtables.moc"
