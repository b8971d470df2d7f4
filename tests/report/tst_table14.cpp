// Table 14: the line structure list, many rows per key.
#include "datarows.h"
#include "entry/formtable.h"
#include "export/export.h"
#include "export/exportmaps.h"
#include "fontfamily.h"
#include "workbook/templatefile.h"
#include "keyfixture.h"
#include "summary/summaryengine.h"
#include "summary/summaryrun.h"
#include "summary/summaryworkbook.h"
#include "report/table14.h"
#include "workplace.h"

#include <QComboBox>
#include <functional>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QItemSelectionModel>
#include <QHeaderView>
#include <QToolButton>
#include <QtTest>

using namespace stadex;
// Registers CellTexts so the data functions can add it as a column and QFETCH can read it back.
Q_DECLARE_METATYPE(stadex::CellTexts)

namespace {

// The ordinal of table 14 as checkTable, saveTable, linkCheckTable, exportTable and reportTable
// take it. The entry form's page index is one less.
constexpr int kTable14 = 16;

const QString kNoLine = "Не выбрана ЛИНИЯ.";
const QString kDuplicate = "Такая запись уже есть.Добавление дубликата недопустимо!";
// Checked on cells 3, 4 and 6: cell 3 must equal cell 4 + cell 6.
const QString kSum = "Общее количество должно быть равно сумме 4-ой и 6-ой ячеек.";
// Checked on cells 4 and 5: cell 4 may not be less than cell 5.
const QString kFirstCalving = "Не может быть меньше значения 5-ой ячейки.";
const QString kPassed = "НЕТ ошибок межтабличной увязки.Продолжайте ввод!";
const QString kFailed = "ИСПРАВЬТЕ ОШИБКИ!";

// Each link compares a cell of another table with a sum over all stored rows of the key. The row
// on the page takes no part in it.
const QString kLink1 = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно "
                       "Значению ячейки(4) Коровы\\Всех возрастов из Табл.14.";
const QString kLink2 = "Значение ячейки(5) Коровы\\Из них первого отела из Табл.14 не равно "
                       "Значению ячейки(2) 1 отел всего из Табл.2.";
const QString kLink3 = "Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно "
                       "Значению ячейки(1) Количество коров из Табл.2.";
const QString kLink4 = "Разность значений ячеек(1-11-21-31) из Табл.1 не равно "
                       "Значению ячейки(6) Телки\\Всех возрастов из Табл.14.";
// This line ends without a full stop; the test row for link 5 expects it exactly so.
const QString kLink5 = "Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно "
                       "Значению ячейки(1) Коровы\\Всего в стаде из Табл.7";

// The entry row: line, sire number and the four counts.
CellTexts entryRow(const QString &line, const QString &sire, const QStringList &counts)
{
    // counts.value returns an empty text for a missing index, so entryRow("", "", {}) leaves cells
    // 3 to 6 empty.
    CellTexts texts{{"cbTM1401", line}, {"meTM1402", sire}};
    for (int n = 3; n <= 6; ++n)
        texts.insert(cellName("14", n), counts.value(n - 3));
    return texts;
}

// T141 takes the line and T142 the sire as text, so leading zeros stay; T143 to T146 take the four
// counts. The key defaults to the demo key.
void storeLineRow(const QString &line, const QString &sire, int c3, int c4, int c5, int c6,
                  const RecordKey &key = testkey::demoKey())
{
    testkey::store("tabl14", {{"T141", line}, {"T142", sire}, {"T143", c3}, {"T144", c4}, {"T145", c5}, {"T146", c6}},
                   key);
}

// ---- Summary fixture ----------------------------------------------------------

struct StoredLine {
    // Passed to demoKey in this order by storeSummaryFixture.
    int district, farm, category, breed, type;
    QString line, sire;
    QList<int> counts;
};

// Region 36, 2025. District 1: farm 1 (category 11, the breed itself) by
// two sires of one line and a type-12 row of zeros; farm 2 (category 31,
// Воронежский тип) by one sire. District 2: a pedigree farm (category 21) of
// a line the book does not hold.
const QList<StoredLine> kLines{
    {1, 1, 11, 1, 1, "Вис Айдиал 933122", "10", {10, 6, 3, 4}},
    {1, 1, 11, 1, 1, "Вис Айдиал 933122", "9", {5, 3, 1, 2}},
    {1, 2, 31, 1, 11, "Редад 6501", "0012", {8, 5, 2, 3}},
    {1, 2, 31, 1, 12, "Вис Айдиал 933122", "1", {0, 0, 0, 0}},
    {2, 1, 21, 1, 1, "Неизвестная", "7", {4, 4, 1, 0}},
};

void storeSummaryFixture()
{
    // Only kLines rows enter the expected sums. The two extra rows below would add 100, 60, 30 and
    // 40 to any block that counted them.
    for (const StoredLine &l : kLines)
        storeLine(demoKey(l.district, l.farm, l.category, l.breed, l.type),
                  {l.line, l.sire, l.counts[0], l.counts[1], l.counts[2], l.counts[3]});
    // Another year and another region do not count.
    RecordKey other = demoKey(1, 1, 11, 1, 1);
    // This row differs from the first kLines row only in god; the next one only in kobl.
    other.god = "2024";
    storeLine(other, {"Вис Айдиал 933122", "10", 100, 60, 30, 40});
    other = demoKey(1, 1, 11, 1, 1);
    other.kobl = "31";
    storeLine(other, {"Вис Айдиал 933122", "10", 100, 60, 30, 40});
}

using Pick = std::function<bool(const StoredLine &)>;

// The four sums over the fixture rows picked.
QList<int> sumsOf(const Pick &pick)
{
    // The sums follow cells 3 to 6. Over all kLines they are 27, 18, 7 and 9, which the workbook
    // test reads back in E13 and H13.
    QList<int> sums{0, 0, 0, 0};
    for (const StoredLine &l : kLines)
        if (pick(l))
            for (int k = 0; k < 4; ++k)
                sums[k] += l.counts[k];
    return sums;
}

// One expected block: texts in columns B, C, D of a row, the sums in E to H
// of `valueRow` (the same row but for pedigree and category blocks).
struct Block {
    int row;
    QStringList texts; // B, C (the line's code, a number), D; empty strings are nothing
    QList<int> sums;
    QString second;    // column B of the row below (with the sums)
};

using Cells = QMap<QPair<int, int>, QVariant>;

// Builds the exact cell map a summary should write from row 12 on. Block {37, {"ПЛЕМЕННЫЕ
// ХОЗЯЙСТВА"}, sums, kDairy14} gives B37 the heading, B38 kDairy14 and E38 to H38 the non-zero
// sums.
Cells cellsOf(const QList<Block> &blocks)
{
    Cells cells;
    for (const Block &b : blocks) {
        for (int i = 0; i < b.texts.size(); ++i)
            if (!b.texts.at(i).isEmpty())
                cells[{b.row, 2 + i}] = i == 1 ? QVariant(b.texts.at(i).toLongLong()) : QVariant(b.texts.at(i));
        const int valueRow = b.second.isEmpty() ? b.row : b.row + 1;
        if (!b.second.isEmpty())
            cells[{valueRow, 2}] = b.second;
        for (int k = 0; k < 4; ++k)
            if (b.sums.at(k) != 0)
                cells[{valueRow, 5 + k}] = qlonglong(b.sums.at(k));
    }
    return cells;
}

// Non-text values are turned into qlonglong so they compare equal to cellsOf's numbers, whatever
// numeric type the sheet holds. Rows above firstRow (the head) are skipped.
Cells writtenFrom(const MemorySheet &sheet, int firstRow)
{
    Cells cells;
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it)
        if (it.key().first >= firstRow)
            cells[it.key()] = it.value().typeId() == QMetaType::QString ? it.value() : QVariant(it.value().toLongLong());
    return cells;
}

const QString kDairy14 = QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ");
// A line heading is indented by six spaces, then the name, two spaces and the herd-book mark found
// in the book.
const QString kVis = QStringLiteral("      Вис Айдиал 933122  ГКПЖ-1 933122");
const QString kRedad = QStringLiteral("      Редад 6501  ГКПЖ-2 6501");
// A line the book does not hold keeps the two spaces but gets no mark.
const QString kUnknown = QStringLiteral("      Неизвестная  ");

} // namespace

// Registers this Cells type so summary_data can wrap it in a QVariant.
Q_DECLARE_METATYPE(Cells)

class Table14Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rowChecks_data();
    void rowChecks();
    void links_data();
    void links();
    void missingTablesCountAsZero();
    void saveInsertsRowsOfOneKey();
    void duplicateTestReadsTheSavedKey();
    void pageAddsRowsAndDeletes();
    void pageDeletesTheRowShownAsCurrent();
    void pageListShowsEveryColumn();
    void rowEditorChecks_data();
    void rowEditorChecks();
    void rowEditorUpdatesTheRowsFound();
    void exportWritesEveryRow();
    void summary_data();
    void summary();
    void summarySiresByNumberValue();
    void summaryLinesByRussianName();
    void summaryWorkbook();
};

void Table14Test::initTestCase()
{
    // A non-empty text means fonts differ from what the layout checks assume, so the whole test
    // case is skipped with that reason.
    if (const QString why = arialFamilyMismatch(); !why.isEmpty())
        QSKIP(qPrintable(why));
}

void Table14Test::rowChecks_data()
{
    QTest::addColumn<CellTexts>("row");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("cell5After");
    // A stored row of the key: "Лин", sire "007", 10 = 6 + 4, 3 first calving.
    const QStringList sound{"10", "6", "3", "4"};
    // The stored row has sire "7", and "007" is compared as text, so this row is no duplicate.
    // Cell 5 is kept as typed.
    QTest::newRow("sound row") << entryRow("Лин", "007", sound) << QStringList() << QString() << "3";
    // With no line, only rule 1 reports; the empty counts are not turned into "0".
    QTest::newRow("1: no line, cells untouched") << entryRow("", "", {"", "", "", ""}) << QStringList{kNoLine}
                                                  << QString() << "";
    // A line of blanks passes rule 1 here, and the empty counts become "0".
    QTest::newRow("1: a line of blanks passes") << entryRow("  ", "", {"", "", "", ""}) << QStringList()
                                                 << QString() << "0";
    // All six values equal the stored "7" row of the chosen key.
    QTest::newRow("3: equal to a stored row") << entryRow("Лин", "7", {"10", "6", "3", "4"})
                                              << QStringList{kDuplicate} << QString() << "3";
    // Differing only in cell 5 is enough to avoid the duplicate.
    QTest::newRow("3: same line and sire, other counts") << entryRow("Лин", "7", {"10", "6", "2", "4"})
                                                          << QStringList() << QString() << "2";
    QTest::newRow("3: the sire's leading zeros count") << entryRow("Лин", "07", {"10", "6", "3", "4"})
                                                        << QStringList() << QString() << "3";
    // 10 ≠ 6 + 5 = 11, so the sum fails and the focus goes to cell 3.
    QTest::newRow("4: cell 3 is not 4 + 6") << entryRow("Лин", "8", {"10", "6", "3", "5"}) << QStringList{kSum}
                                            << "meTM1403" << "3";
    // This row equals the stored "9" row, and 11 ≠ 6 + 4. Both messages are reported, and the cell
    // 4 against cell 5 test (6 < 7) is not reached.
    QTest::newRow("3 and 4: both messages, 6 not run") << entryRow("Лин", "9", {"11", "6", "7", "4"})
                                                       << QStringList{kDuplicate, kSum} << "meTM1403" << "7";
    // 10 = 6 + 4 holds, but cell 4 (6) is below cell 5 (7).
    QTest::newRow("6: cell 4 below cell 5") << entryRow("Лин", "8", {"10", "6", "7", "4"})
                                            << QStringList{kFirstCalving} << "meTM1404" << "7";
    // Equal values pass, so the bound is inclusive.
    QTest::newRow("6: cell 4 equal to cell 5") << entryRow("Лин", "8", {"10", "6", "6", "4"}) << QStringList()
                                               << QString() << "6";
}

void Table14Test::rowChecks()
{
    QFETCH(CellTexts, row);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    QFETCH(QString, cell5After);
    Workplace place;
    testkey::choose();
    storeLineRow("Лин", "7", 10, 6, 3, 4);
    storeLineRow("Лин", "9", 11, 6, 7, 4);
    // The same row under another key does not count.
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    // A row equal to the "8" case rows but under kh 2; cases using sire "8" pass only if it is
    // ignored.
    storeLineRow("Лин", "8", 10, 6, 3, 4, other);
    // row is passed by reference, so the cell 5 text compared below is the one left by the check.
    const Finding finding = checkTable(kTable14, row);
    QCOMPARE(finding.messages(), messages);
    QCOMPARE(finding.cell, focus);
    QCOMPARE(row.value("meTM1405"), cell5After);
}

void Table14Test::links_data()
{
    QTest::addColumn<int>("t131");
    QTest::addColumn<int>("t202");
    QTest::addColumn<int>("t201");
    QTest::addColumn<int>("t101");
    QTest::addColumn<int>("t701");
    QTest::addColumn<QStringList>("lines");
    // Stored rows sum to cows 9, first calving 5, heifers 6.
    QTest::newRow("all hold") << 9 << 5 << 9 << 15 << 9 << QStringList{kPassed};
    // t101 = 14 and t131 = 8 keep link 4 true (14 − 8 = 6), so only link 1 fails.
    QTest::newRow("1") << 8 << 5 << 9 << 14 << 9 << QStringList{kLink1, kFailed};
    QTest::newRow("2") << 9 << 4 << 9 << 15 << 9 << QStringList{kLink2, kFailed};
    QTest::newRow("3") << 9 << 5 << 10 << 15 << 9 << QStringList{kLink3, kFailed};
    // 16 − 9 = 7 differs from the heifers' 6.
    QTest::newRow("4") << 9 << 5 << 9 << 16 << 9 << QStringList{kLink4, kFailed};
    QTest::newRow("5: no full stop") << 9 << 5 << 9 << 15 << 8 << QStringList{kLink5, kFailed};
}

void Table14Test::links()
{
    QFETCH(int, t131);
    QFETCH(int, t202);
    QFETCH(int, t201);
    QFETCH(int, t101);
    QFETCH(int, t701);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    // The two rows sum to cows 4 + 5 = 9, first calving 2 + 3 = 5 and heifers 3 + 3 = 6; cell 3
    // sums to 15.
    storeLineRow("Лин", "1", 7, 4, 2, 3);
    storeLineRow("Лин", "2", 8, 5, 3, 3);
    // Table 1: heifers are cell 1 less cells 11, 21 and 31.
    testkey::store("tabl1", {{"T101", t101}, {"T111", 0}, {"T121", 0}, {"T131", t131}});
    testkey::store("tabl2", {{"T201", t201}, {"T202", t202}});
    testkey::store("tabl7", {{"T701", t701}});
    // The entry row on the page does not count: the stored rows do.
    QCOMPARE(linkCheckTable(kTable14, entryRow("Лин", "3", {"99", "99", "0", "0"})), lines);
}

void Table14Test::missingTablesCountAsZero()
{
    Workplace place;
    testkey::choose();
    // No rows and no other tables: every side is zero, so all links hold.
    QCOMPARE(linkCheckTable(kTable14, entryRow("", "", {})), QStringList{kPassed});
    // One row with cows 4, first calving 2 and heifers 3 against tables that read 0, so all five
    // links fail.
    storeLineRow("Лин", "1", 7, 4, 2, 3);
    QCOMPARE(linkCheckTable(kTable14, entryRow("", "", {})),
             (QStringList{kLink1, kLink2, kLink3, kLink4, kLink5, kFailed}));
}

void Table14Test::saveInsertsRowsOfOneKey()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    // Each save of a new combination adds a row. The link lines end in failure because tables 1, 2
    // and 7 are empty.
    const SaveReport first = saveTable(testkey::demoKey(), kTable14, entryRow("Лин", "0012", {"10", "6", "3", "4"}), exists);
    QCOMPARE(first.notice, QStringLiteral("Добавлена новая запись."));
    QVERIFY(first.linkLines.endsWith(kFailed));
    // Differs from the first row in cell 5 only, so it is added as a second row.
    const SaveReport second = saveTable(testkey::demoKey(), kTable14, entryRow("Лин", "0012", {"10", "6", "2", "4"}), exists);
    QCOMPARE(second.notice, QStringLiteral("Добавлена новая запись."));
    // Equal to the second row in all six values, so it is refused and the count stays at 2.
    const SaveReport refused = saveTable(testkey::demoKey(), kTable14, entryRow("Лин", "0012", {"10", "6", "2", "4"}), exists);
    QCOMPARE(refused.refusal.messages(), QStringList{kDuplicate});
    QCOMPARE(testkey::rowCount("tabl14"), 2);
    // Ordering by T145 puts the row with 2 first. The sire comes back as the text "0012", and the
    // count as an integer.
    QSqlQuery row = dataMdl().run("SELECT T141, T142, T143, T145 FROM tabl14 ORDER BY T145");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("Лин"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("0012"));
    QCOMPARE(row.value(2).typeId(), QMetaType::LongLong);
    QCOMPARE(row.value(3).toInt(), 2);
}

// The duplicate test looks at the rows of the key the row is saved for, not
// at the key chosen in the program.
void Table14Test::duplicateTestReadsTheSavedKey()
{
    Workplace place;
    RecordKey chosen = testkey::demoKey();
    testkey::choose(chosen);
    RecordKey saved = testkey::demoKey();
    saved.kh = "2";
    storeLineRow("Лин", "5", 10, 6, 3, 4, chosen);
    storeLineRow("Лин", "6", 10, 6, 3, 4, saved);

    CellTexts onlyChosen = entryRow("Лин", "5", {"10", "6", "3", "4"});
    // The "5" row exists only under the chosen key, so a check for the saved key passes.
    QVERIFY(checkTable(saved, kTable14, onlyChosen).passed());
    CellTexts onlySaved = entryRow("Лин", "6", {"10", "6", "3", "4"});
    QCOMPARE(checkTable(saved, kTable14, onlySaved).messages(), QStringList{kDuplicate});

    bool exists = false;
    const SaveReport refused = saveTable(saved, kTable14, entryRow("Лин", "6", {"10", "6", "3", "4"}), exists);
    QCOMPARE(refused.refusal.messages(), QStringList{kDuplicate});
    // Saved under the saved key, the "5" row is added next to that key's "6" row, giving two rows
    // with kh 2 and one with kh 1.
    const SaveReport stored = saveTable(saved, kTable14, entryRow("Лин", "5", {"10", "6", "3", "4"}), exists);
    QCOMPARE(stored.notice, QStringLiteral("Добавлена новая запись."));
    QCOMPARE(dataMdl().scalar("SELECT count(*) FROM tabl14 WHERE kh=2").toInt(), 2);
    QCOMPARE(dataMdl().scalar("SELECT count(*) FROM tabl14 WHERE kh=1").toInt(), 1);
}

void Table14Test::pageAddsRowsAndDeletes()
{
    Workplace place;
    chooseDemoNames(QStringLiteral("Бобровский"), QStringLiteral("ЗАО Колос"), QStringLiteral("Товарные хозяйства"),
                    QStringLiteral("Голштинская"), QStringLiteral("Красно-пестрая голштинская"));
    // No parent is given; the form is deleted at the end of the test.
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    form->show();
    // Opens table 14's page, whose index is its ordinal less one.
    form->pageControl()->setCurrentIndex(kTable14 - 1);
    QWidget *image = form->findChild<QWidget *>("imgTopTbl14");
    QVERIFY(image);
    auto *line = form->findChild<QComboBox *>("cbTM1401");
    QVERIFY(line);
    QCOMPARE(line->x(), 0);
    QCOMPARE(form->findChild<QLineEdit *>("meTM1406")->geometry().topLeft(), QPoint(712, 186));
    // The note over the entry row, and the caption of the totals row at the
    // height of the totals, left of them.
    QLabel *note = nullptr;
    QLabel *totalsCaption = nullptr;
    // Labels inside a table view are skipped, so the "Всего" found is the caption beside the
    // totals, not a list header.
    for (QLabel *label : form->page(kTable14).widget->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("Для добавления новой записи - заполняйте ячейки, затем  сохраняйте . "
                                            "Новая запись появится в таблице ниже."))
            note = label;
        else if (label->text() == QStringLiteral("Всего") && !label->parent()->inherits("QTableView"))
            totalsCaption = label;
    }
    QVERIFY(note);
    QVERIFY(totalsCaption);
    QVERIFY(note->geometry().bottom() < line->y());
    // The note sits below the top image; a two-pixel overlap is allowed.
    QVERIFY(note->geometry().top() >= image->geometry().bottom() - 2);
    QLabel *total3 = form->findChild<QLabel *>("lblT143");
    // The caption stands at the height of the cell 3 total and to its left.
    QCOMPARE(totalsCaption->y(), total3->y());
    QVERIFY(totalsCaption->geometry().right() < total3->x());
    QPlainTextEdit *memo = form->findChild<QPlainTextEdit *>("MemoErrorTbl14");
    QVERIFY(memo);
    QToolButton *save = form->findChild<QToolButton *>("sbSave14");
    QVERIFY(save);

    // No line: only its message, the typed cells stay.
    form->findChild<QLineEdit *>("meTM1403")->setText("10");
    form->findChild<QLineEdit *>("meTM1404")->clear();
    save->click();
    QCOMPARE(place.dialogs.texts(), QStringList{kNoLine});
    // A refused save writes no "0" into the emptied cell and stores nothing.
    QCOMPARE(form->findChild<QLineEdit *>("meTM1404")->text(), QString());
    QCOMPARE(testkey::rowCount("tabl14"), 0);

    line->setEditText("Лин");
    const QStringList values{"0012", "10", "6", "3", "4"};
    for (int n = 2; n <= 6; ++n)
        form->findChild<QLineEdit *>(cellName("14", n))->setText(values.at(n - 2));
    save->click();
    // After a successful save, cells 2 to 6 are reset to "0" while the line stays, ready for the
    // next row of the same line.
    QCOMPARE(place.dialogs.texts().last(), QStringLiteral("Добавлена новая запись."));
    QCOMPARE(testkey::rowCount("tabl14"), 1);
    for (int n = 2; n <= 6; ++n)
        QCOMPARE(form->findChild<QLineEdit *>(cellName("14", n))->text(), QStringLiteral("0"));
    QCOMPARE(line->currentText(), QStringLiteral("Лин"));
    // The memo's last line is the link check run after the save. It fails because the other tables
    // are empty.
    QCOMPARE(memo->toPlainText().split('\n').last(), kFailed);

    // A page image is saved only when this variable names a directory.
    const QString dir = qEnvironmentVariable("STADEX_PAGE_SHOTS");
    if (!dir.isEmpty())
        form->pageControl()->currentWidget()->grab().save(dir + "/table14.png");

    // Deleting, then declining: the list and the check come back.
    memo->setPlainText("старая строка");
    place.dialogs.queueAnswer(false);
    // Navigator button 4 asks before deleting. The queued false declines it: the row stays and the
    // memo again ends in the link failure.
    form->DBNavigatorTbl14Click(4);
    QCOMPARE(testkey::rowCount("tabl14"), 1);
    QCOMPARE(memo->toPlainText().split('\n').last(), kFailed);
    place.dialogs.queueAnswer(true);
    form->DBNavigatorTbl14Click(4);
    // Confirmed, the row goes, and with no rows left the links pass.
    QCOMPARE(testkey::rowCount("tabl14"), 0);
    QCOMPARE(memo->toPlainText(), kPassed);
    delete form;
}

// The list always shows which row the navigator's delete button removes.
void Table14Test::pageDeletesTheRowShownAsCurrent()
{
    Workplace place;
    chooseDemoNames(QStringLiteral("Бобровский"), QStringLiteral("ЗАО Колос"), QStringLiteral("Товарные хозяйства"),
                    QStringLiteral("Голштинская"), QStringLiteral("Красно-пестрая голштинская"));
    const RecordKey key = demoKey(2, 1, 31, 2, 21);
    // The three rows are stored under the key of the names chosen above, so the page lists them.
    storeLineRow("Первая", "1", 1, 1, 0, 0, key);
    storeLineRow("Вторая", "2", 2, 2, 0, 0, key);
    storeLineRow("Третья", "3", 3, 3, 0, 0, key);
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    form->show();
    form->pageControl()->setCurrentIndex(kTable14 - 1);
    const EntryPage &page = form->page(kTable14);
    // The first-column texts of the rows the list shows as selected.
    const auto selectedLines = [&page] {
        QStringList lines;
        for (const QModelIndex &index : page.rowList->selectionModel()->selectedRows())
            lines << index.data().toString();
        return lines;
    };
    // The stored lines in insertion order (rowid), to see which row a delete removed.
    const auto storedLines = [] {
        QStringList lines;
        QSqlQuery query = dataMdl().run("SELECT T141 FROM tabl14 ORDER BY rowid");
        while (query.next())
            lines << query.value(0).toString();
        return lines;
    };

    // Shown: the first row is current.
    QCOMPARE(page.rowList->currentIndex().row(), 0);
    QCOMPARE(selectedLines(), QStringList{"Первая"});

    // The operator picks the last row and deletes it.
    page.rowMoves.at(3)->click();
    QCOMPARE(selectedLines(), QStringList{"Третья"});
    page.rowDelete->click();
    QCOMPARE(storedLines(), QStringList({"Первая", "Вторая"}));
    // The reloaded list shows its first row as current again.
    QCOMPARE(selectedLines(), QStringList{"Первая"});

    // After a new row is saved, too.
    qobject_cast<QComboBox *>(page.cells.at(0))->setEditText("Четвертая");
    const QStringList values{"4", "4", "4", "0", "0"};
    for (int n = 2; n <= 6; ++n)
        form->findChild<QLineEdit *>(cellName("14", n))->setText(values.at(n - 2));
    page.save->click();
    QCOMPARE(place.dialogs.texts().last(), QStringLiteral("Добавлена новая запись."));
    // After a save the list is reloaded with its first row current, so this delete removes
    // "Первая".
    QCOMPARE(selectedLines(), QStringList{"Первая"});
    page.rowDelete->click();
    QCOMPARE(storedLines(), QStringList({"Вторая", "Четвертая"}));

    // A long list: the last row is the key's last one, however many there are.
    for (int i = 1; i <= 300; ++i)
        storeLineRow(QStringLiteral("Линия %1").arg(i), QString::number(i), 1, 1, 0, 0, key);
    form->showTable14List();
    QCOMPARE(page.rowList->model()->rowCount(), 302);
    page.rowMoves.at(3)->click();
    QCOMPARE(selectedLines(), QStringList{"Линия 300"});
    page.rowDelete->click();
    QCOMPARE(testkey::rowCount("tabl14"), 301);
    QVERIFY(!storedLines().contains("Линия 300"));
    // After the delete, cell 3 totals 2 (Вторая) + 4 (Четвертая) + 299 (Линия 1 … 299) = 305.
    QCOMPARE(page.rowTotals.at(0)->text(), QStringLiteral("305"));
    delete form;
}

// The six columns of the list fit its width, with their whole titles, also
// for the longest line of the book and a sire number of 20 digits.
void Table14Test::pageListShowsEveryColumn()
{
    Workplace place;
    chooseDemoNames(QStringLiteral("Бобровский"), QStringLiteral("ЗАО Колос"), QStringLiteral("Товарные хозяйства"),
                    QStringLiteral("Голштинская"), QStringLiteral("Красно-пестрая голштинская"));
    // The longest values a column must show: a long line name, a 20-digit sire and five-digit
    // counts.
    storeLineRow("Рефлекшн Соверинг 198998", "99999999999999999999", 99999, 99999, 99999, 0,
                 demoKey(2, 1, 31, 2, 21));
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    form->show();
    form->pageControl()->setCurrentIndex(kTable14 - 1);
    QTableView *list = form->page(kTable14).rowList;
    QHeaderView *header = list->horizontalHeader();
    const QAbstractItemView *view = list;
    for (int column = 0; column < 6; ++column) {
        const QString title = list->model()->headerData(column, Qt::Horizontal).toString();
        // Each column must end inside the viewport, so no column is cut off or needs scrolling.
        QVERIFY2(list->columnViewportPosition(column) + list->columnWidth(column) <= list->viewport()->width(),
                 qPrintable(title));
        // A column may not be narrower than its widest content.
        QVERIFY2(list->columnWidth(column) >= view->sizeHintForColumn(column), qPrintable(title));
        // The title, wrapped to the column width less 8 pixels, must fit both that width and the
        // header's height.
        const QRect needed = header->fontMetrics().boundingRect(QRect(0, 0, list->columnWidth(column) - 8, 1000),
                                                                Qt::TextWordWrap, title);
        QVERIFY2(needed.width() <= list->columnWidth(column) && needed.height() <= header->height(),
                 qPrintable(title));
    }
    // The totals stand under the list, each under its column, the caption
    // "Всего" at their height left of them.
    QLabel *caption = form->page(kTable14).rowTotalsCaption;
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Всего"));
    const QStringList sums{"99999", "99999", "99999", "0"};
    for (int column = 2; column < 6; ++column) {
        // The totals are named lblT143 to lblT146 after cells 3 to 6, which stand in list columns
        // 2 to 5.
        QLabel *total = form->findChild<QLabel *>(QStringLiteral("lblT14%1").arg(column + 1));
        QVERIFY(total);
        QCOMPARE(total->text(), sums.at(column - 2));
        // The column's left edge is mapped from viewport to list-parent coordinates, the frame the
        // total labels are placed in.
        const int left = list->viewport()->mapTo(list->parentWidget(), QPoint(list->columnViewportPosition(column), 0)).x();
        QCOMPARE(total->x(), left);
        QCOMPARE(total->width(), list->columnWidth(column));
        QVERIFY(total->y() > list->geometry().bottom());
        QCOMPARE(total->y(), caption->y());
    }
    QVERIFY(caption->geometry().right() < form->findChild<QLabel *>("lblT143")->x());
    // The navigator stands below the totals row.
    QVERIFY(form->page(kTable14).rowNavigator->geometry().top() > caption->geometry().bottom());
    delete form;
}

void Table14Test::rowEditorChecks_data()
{
    QTest::addColumn<CellTexts>("row");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("cell5After");
    // The row corrected is "Лин", "7", 10, 6, 3, 4; the key also stores
    // "Лин", "9", 10, 6, 3, 4, and another key "Лин", "8", 10, 6, 3, 4.
    QTest::newRow("a sound change") << entryRow("Лин", "7", {"10", "6", "2", "4"}) << QStringList() << QString()
                                    << "2";
    // The old row unchanged is not reported as a duplicate of itself.
    QTest::newRow("the row left as it was") << entryRow("Лин", "7", {"10", "6", "3", "4"}) << QStringList()
                                            << QString() << "3";
    // A different line with empty sire and counts passes, and the empty counts become "0".
    QTest::newRow("1: empty edits become 0") << entryRow("Другая", "", {"", "", "", ""}) << QStringList()
                                             << QString() << "0";
    // 10 ≠ 6 + 3 = 9; in this editor the sum check is rule 3.
    QTest::newRow("3: cell 3 is not 4 + 6") << entryRow("Лин", "7", {"10", "6", "3", "3"}) << QStringList{kSum}
                                            << "meTM1403" << "3";
    // Once the sum fails, cell 4 against cell 5 (6 < 7) is not tried.
    QTest::newRow("3 fails first: 4 not tried") << entryRow("Лин", "7", {"10", "6", "7", "3"})
                                                << QStringList{kSum} << "meTM1403" << "7";
    QTest::newRow("4: cell 4 below cell 5") << entryRow("Лин", "7", {"10", "6", "7", "4"})
                                            << QStringList{kFirstCalving} << "meTM1404" << "7";
    QTest::newRow("4: cell 4 equal to cell 5") << entryRow("Лин", "7", {"10", "6", "6", "4"}) << QStringList()
                                               << QString() << "6";
    // Here a missing line sets the focus on the line list. Cell 5 stays empty, so nothing is
    // turned into "0".
    QTest::newRow("mend: no line") << entryRow("", "7", {"10", "6", "", "4"}) << QStringList{kNoLine}
                                   << "cbTM1401" << "";
    // A line of blanks is refused here, though the page check lets it pass.
    QTest::newRow("mend: a line of blanks") << entryRow("   ", "7", {"10", "6", "3", "4"}) << QStringList{kNoLine}
                                            << "cbTM1401" << "3";
    // Equal to the stored "9" row of the same key, so it is a duplicate.
    QTest::newRow("mend: equal to another row of the key") << entryRow("Лин", "9", {"10", "6", "3", "4"})
                                                          << QStringList{kDuplicate} << QString() << "3";
    // The "8" row lies under another key, so this row passes.
    QTest::newRow("a row of another key does not count") << entryRow("Лин", "8", {"10", "6", "3", "4"})
                                                         << QStringList() << QString() << "3";
}

void Table14Test::rowEditorChecks()
{
    QFETCH(CellTexts, row);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    QFETCH(QString, cell5After);
    Workplace place;
    // The current key is another one: the editor works on the key it is given.
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    // The chosen key differs from the one the editor is given. Passing cases prove the editor
    // reads the rows of its own key.
    testkey::choose(other);
    storeLineRow("Лин", "7", 10, 6, 3, 4);
    storeLineRow("Лин", "9", 10, 6, 3, 4);
    storeLineRow("Лин", "8", 10, 6, 3, 4, other);
    // The old row as the list holds it: line, sire and the four counts.
    const QVariantList old{"Лин", "7", 10, 6, 3, 4};
    const Finding finding = CheckCorrectTable14(testkey::demoKey(), old, row);
    QCOMPARE(finding.messages(), messages);
    QCOMPARE(finding.cell, focus);
    QCOMPARE(row.value("meTM1405"), cell5After);

    // A refused row changes nothing; a sound one is written.
    const Table14Correction result = correctTable14Row(testkey::demoKey(), old, row);
    QCOMPARE(result.refusal.messages(), messages);
    QCOMPARE(result.rows, messages.isEmpty() ? 1 : 0);
    QCOMPARE(testkey::rowCount("tabl14"), 3);
    if (messages.isEmpty())
        QCOMPARE(result.notice, QStringLiteral("Запись изменена."));
    else
        QVERIFY(result.notice.isEmpty());
}

// The corrected row replaces every stored row of the key equal to the old
// one in all six values.
void Table14Test::rowEditorUpdatesTheRowsFound()
{
    Workplace place;
    testkey::choose();
    const RecordKey key = testkey::demoKey();
    RecordKey other = key;
    other.kh = "2";
    storeLineRow("Лин", "0012", 10, 6, 3, 4);
    storeLineRow("Лин", "0012", 10, 6, 3, 4);
    storeLineRow("Лин", "0012", 10, 6, 3, 4, other);
    storeLineRow("Лин", "0013", 10, 6, 3, 4);
    // SQLite's IS matches NULL as well as equal values, so a stored NULL count is found too. kh is
    // compared as an integer.
    const auto rowsLike = [](const QVariantList &six, const RecordKey &k) {
        return dataMdl()
            .scalar("SELECT count(*) FROM tabl14 WHERE T141 IS ? AND T142 IS ? AND T143 IS ? AND T144 IS ? "
                    "AND T145 IS ? AND T146 IS ? AND kh=?",
                    six + QVariantList{k.kh.toInt()})
            .toInt();
    };

    // Two identical rows change together; the sire keeps its leading zeros.
    Table14Correction first =
        correctTable14Row(key, {"Лин", "0012", 10, 6, 3, 4}, entryRow("Лин2", "00120", {"9", "5", "2", "4"}));
    QCOMPARE(first.notice, QStringLiteral("Запись изменена."));
    QCOMPARE(first.rows, 2);
    QCOMPARE(rowsLike({"Лин2", "00120", 9, 5, 2, 4}, key), 2);
    QCOMPARE(rowsLike({"Лин", "0012", 10, 6, 3, 4}, other), 1);
    QCOMPARE(rowsLike({"Лин", "0013", 10, 6, 3, 4}, key), 1);
    // The sire is written as text and the counts as integers.
    QCOMPARE(dataMdl().scalar("SELECT typeof(T142) || typeof(T143) FROM tabl14 WHERE T141='Лин2'").toString(),
             QStringLiteral("textinteger"));

    // The values written are the old row of the next save.
    const Table14Correction second = correctTable14Row(key, first.newRow, entryRow("Лин3", "00120", {"9", "5", "1", "4"}));
    QCOMPARE(second.rows, 2);
    QCOMPARE(rowsLike({"Лин3", "00120", 9, 5, 1, 4}, key), 2);

    // A row changed elsewhere meanwhile is not found.
    const Table14Correction stale = correctTable14Row(key, first.newRow, entryRow("Лин4", "1", {"9", "5", "1", "4"}));
    QCOMPARE(stale.rows, 0);
    QCOMPARE(stale.notice, QStringLiteral("Ошибка при изменении записи."));
    QCOMPARE(testkey::rowCount("tabl14"), 4);

    // A stored row with an empty count is found too.
    storeLineRow("Пустая", "1", 1, 1, 0, 0);
    // Cell 5 of this row is made NULL to test an old row built from an empty cell.
    dataMdl().run("UPDATE tabl14 SET T145=NULL WHERE T141='Пустая'");
    // table14RowOf turns the entry row with an empty cell 5 into an old row that finds the stored
    // NULL.
    const Table14Correction withNull =
        correctTable14Row(key, table14RowOf(entryRow("Пустая", "1", {"1", "1", "", "0"})),
                          entryRow("Пустая", "1", {"1", "1", "0", "0"}));
    QCOMPARE(withNull.rows, 1);
    QCOMPARE(rowsLike({"Пустая", "1", 1, 1, 0, 0}, key), 1);
}

void Table14Test::exportWritesEveryRow()
{
    Workplace place;
    testkey::choose();
    for (int i = 1; i <= 12; ++i)
        storeLineRow(QStringLiteral("Линия %1").arg(i % 3), QStringLiteral("00%1").arg(i), 10 * i, 6 * i, i, 4 * i);
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    // A row under another key; the count of changed cells shows it is not exported.
    storeLineRow("Чужая", "1", 1, 1, 1, 0, other);
    exportTable(kTable14);
    QVERIFY2(place.dialogs.texts().isEmpty(), qPrintable(place.dialogs.texts().join('|')));
    const QString written = place.path(QStringLiteral("doc/outstadex.xlsx"));

    // Compares every cell of the sheet with the template and collects the cells that differ. It
    // also lists any other sheet that changed, and reads the head texts and row 9's column
    // numbers.
    const char *script = R"(
import json, sys, openpyxl
out = openpyxl.load_workbook(sys.argv[1])
tpl = openpyxl.load_workbook(sys.argv[2])
name = sys.argv[3]
ws, ts = out[name], tpl[name]
changed = {}
for row in range(1, max(ws.max_row, ts.max_row) + 1):
    for col in range(1, max(ws.max_column, ts.max_column) + 1):
        a, b = ws.cell(row, col), ts.cell(row, col)
        if a.value != b.value:
            changed[a.coordinate] = a.value
others = [s for s in tpl.sheetnames if s != name and
          [[c.value for c in r] for r in out[s].iter_rows()] != [[c.value for c in r] for r in tpl[s].iter_rows()]]
head = [ws.cell(r, c).value for r, c in ((5, 2), (5, 3), (5, 4), (5, 5), (6, 5), (7, 5), (7, 6), (6, 7))]
numbers = [ws.cell(9, c).value for c in range(2, 8)]
print(json.dumps({"active": out.active.title, "changed": changed, "others": others, "head": head,
                  "numbers": numbers}, ensure_ascii=False))
)";
    QProcess process;
    // Needs /usr/bin/python3 with openpyxl. It is given the written workbook, the export template
    // and the sheet name.
    process.start("/usr/bin/python3", {"-c", QString::fromUtf8(script), written, templatePath(kExportWorkbook), "Табл14"});
    QVERIFY(process.waitForFinished(60000));
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QCOMPARE(result["active"].toString(), QStringLiteral("Табл14"));
    QCOMPARE(result["others"].toVariant().toList().size(), 0);
    // The head above the list, from the template.
    QCOMPARE(result["head"].toVariant().toStringList(),
             QStringList({"Код линии", "Инвентарный номер быка-отца", "Всего маточного поголовья, гол.",
                          "В том числе, гол.", "коровы", "всех возрастов", "из них первого отела",
                          "телки всех возрастов"}));
    QCOMPARE(result["numbers"].toVariant().toStringList(), QStringList({"А", "Б", "1", "2", "3", "4"}));
    const QJsonObject changed = result["changed"].toObject();
    // Two head cells plus six columns for each of the twelve rows: 2 + 72 = 74.
    QCOMPARE(changed.size(), 2 + 12 * 6); // B1, D3 and the rows
    QCOMPARE(changed["B1"].toString(),
             QStringLiteral("Область 36  Район 1  Хозяйство 1  Кат.хозяйства 1  Порода 1  Тип породы 11"));
    QCOMPARE(changed["D3"].toDouble(), 2025.0);
    // Row i is sheet row 9 + i. For i = 5 that is row 14 with "Линия 2", "005", 50, 30, 5 and 20.
    for (int i = 1; i <= 12; ++i) {
        const QString row = QString::number(9 + i);
        QCOMPARE(changed["B" + row].toString(), QStringLiteral("Линия %1").arg(i % 3));
        // The sire number stays text with its leading zeros.
        QCOMPARE(changed["C" + row].toString(), QStringLiteral("00%1").arg(i));
        const int counts[4] = {10 * i, 6 * i, i, 4 * i};
        for (int c = 0; c < 4; ++c) {
            // The four counts go to columns D to G.
            const QString cell = QString(QChar(u'D' + c)) + row;
            QVERIFY2(changed[cell].isDouble(), qPrintable(cell));
            QCOMPARE(changed[cell].toDouble(), double(counts[c]));
        }
    }
}


void Table14Test::summary_data()
{
    QTest::addColumn<int>("district");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVariant>("cells");
    // District 0 picks every fixture row; any other value picks that district's rows.
    const auto inDistrict = [](int d) { return [d](const StoredLine &l) { return d == 0 || l.district == d; }; };
    {
        const Pick all = inDistrict(0);
        // Sums the rows picked by both the district and the given condition.
        const auto with = [all](Pick more) { return sumsOf([all, more](const StoredLine &l) { return all(l) && more(l); }); };
        const auto line = [](const QString &name) { return [name](const StoredLine &l) { return l.line == name; }; };
        const auto sire = [](const QString &no) { return [no](const StoredLine &l) { return l.sire == no; }; };
        const auto both = [](Pick a, Pick b) { return [a, b](const StoredLine &l) { return a(l) && b(l); }; };
        // Categories 21 to 24 are counted as pedigree farms.
        const Pick pedigree = [](const StoredLine &l) { return l.category >= 21 && l.category <= 24; };
        const Pick cat21 = [](const StoredLine &l) { return l.category == 21; };
        const Pick cat31 = [](const StoredLine &l) { return l.category == 31; };
        const Pick type11 = [](const StoredLine &l) { return l.type == 11; };
        const Pick any = [](const StoredLine &) { return true; };
        QList<Block> blocks{
            {13, {}, with(any), {}},
            {15, {"Черно-пестрая"}, with(any), {}},
            // Lines by name; the sires of a line by their numbers' values
            // (sire 1 of the line is all zeros: no block).
            {17, {kVis, "1"}, with(line("Вис Айдиал 933122")), {}},
            {19, {"", "", "9"}, with(sire("9")), {}},
            {21, {"", "", "10"}, with(sire("10")), {}},
            {23, {kUnknown}, with(line("Неизвестная")), {}},
            {25, {"", "", "7"}, with(sire("7")), {}},
            {27, {kRedad, "1"}, with(line("Редад 6501")), {}},
            {29, {"", "", "0012"}, with(sire("0012")), {}},
            // Type 11; type 12 has only zeros.
            {31, {"   Воронежский тип"}, with(type11), {}},
            {33, {kRedad, "1"}, with(both(type11, line("Редад 6501"))), {}},
            {35, {"", "", "0012"}, with(both(type11, sire("0012"))), {}},
            {37, {"ПЛЕМЕННЫЕ ХОЗЯЙСТВА"}, with(pedigree), kDairy14},
            {40, {"Черно-пестрая"}, with(pedigree), {}},
            {42, {kUnknown}, with(pedigree), {}},
            {44, {"", "", "7"}, with(pedigree), {}},
            {46, {"ПЛЕМЕННЫЕ ЗАВОДЫ"}, with(cat21), kDairy14},
            {49, {"Черно-пестрая"}, with(cat21), {}},
            {51, {kUnknown}, with(cat21), {}},
            {53, {"", "", "7"}, with(cat21), {}},
            {55, {"ТОВАРНЫЕ ХОЗЯЙСТВА"}, with(cat31), kDairy14},
            {58, {"Черно-пестрая"}, with(cat31), {}},
            {60, {kRedad, "1"}, with(both(cat31, line("Редад 6501"))), {}},
            // Row 61 leaves 3 rows on the page: the header block is copied
            // to row 65, "Лист2" stands in H66, the block in row 75.
            {75, {"", "", "0012"}, with(both(cat31, sire("0012"))), {}},
            {77, {"   Воронежский тип"}, with(both(cat31, type11)), {}},
            {79, {kRedad, "1"}, with(both(cat31, type11)), {}},
            {81, {"", "", "0012"}, with(both(cat31, type11)), {}},
        };
        Cells cells = cellsOf(blocks);
        // The copied header block: its page label and year.
        cells[{66, 8}] = QStringLiteral("Лист2");
        // The copied header block carries the year at row 68, column 6 (F68 in the workbook test).
        cells[{68, 6}] = qlonglong(2025);
        // Total 1, pedigree total 1, breeds and types with data 2 each (the
        // breed, its type 11, the pedigree breed, the two category breeds,
        // the commercial farms' type 11), the commercial farms' type 12
        // without data 1.
        QTest::newRow("region") << 0 << 1 + 1 + 2 * 6 + 1 << QVariant::fromValue(cells);
    }
    {
        const Pick d1 = inDistrict(1);
        const auto with = [d1](Pick more) { return sumsOf([d1, more](const StoredLine &l) { return d1(l) && more(l); }); };
        const auto line = [](const QString &name) { return [name](const StoredLine &l) { return l.line == name; }; };
        const auto sire = [](const QString &no) { return [no](const StoredLine &l) { return l.sire == no; }; };
        const Pick any = [](const StoredLine &) { return true; };
        const Pick type11 = [](const StoredLine &l) { return l.type == 11; };
        const Pick cat31 = [](const StoredLine &l) { return l.category == 31; };
        QList<Block> blocks{
            {13, {}, with(any), {}},
            {15, {"Черно-пестрая"}, with(any), {}},
            {17, {kVis, "1"}, with(line("Вис Айдиал 933122")), {}},
            {19, {"", "", "9"}, with(sire("9")), {}},
            {21, {"", "", "10"}, with(sire("10")), {}},
            {23, {kRedad, "1"}, with(line("Редад 6501")), {}},
            {25, {"", "", "0012"}, with(sire("0012")), {}},
            {27, {"   Воронежский тип"}, with(type11), {}},
            {29, {kRedad, "1"}, with(type11), {}},
            {31, {"", "", "0012"}, with(type11), {}},
            // No pedigree farm in the district.
            {33, {"ТОВАРНЫЕ ХОЗЯЙСТВА"}, with(cat31), kDairy14},
            {36, {"Черно-пестрая"}, with(cat31), {}},
            {38, {kRedad, "1"}, with(cat31), {}},
            {40, {"", "", "0012"}, with(cat31), {}},
            {42, {"   Воронежский тип"}, with(cat31), {}},
            {44, {kRedad, "1"}, with(cat31), {}},
            {46, {"", "", "0012"}, with(cat31), {}},
        };
        // Counted as in the region row: the total 1, four breed or type blocks with data at 2
        // each, and one type without data at 1.
        QTest::newRow("district 1") << 1 << 1 + 2 * 4 + 1 << QVariant::fromValue(cellsOf(blocks));
    }
}

void Table14Test::summary()
{
    QFETCH(int, district);
    QFETCH(int, count);
    QFETCH(QVariant, cells);
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    // A region run has no district and an empty district name; a district run names Аннинский.
    const SummaryChoice choice{36, district ? std::optional<int>(district) : std::nullopt, 2025,
                               "Воронежская область", district ? "Аннинский" : ""};
    const SummaryTableDef recipe = reportTable(kTable14).summary();
    QVERIFY(recipe.run);
    // The summary writes to the sheet named табл14.
    QCOMPARE(recipe.sheet, QStringLiteral("табл14"));
    QCOMPARE(recipe.run(recipe, choice, sheet), count);
    // The head: the year at row 4, column 6; the page label at row 2, column 8; and the region's
    // name, eight spaces and the district's name at row 11, column 2.
    QCOMPARE(sheet.value(4, 6).toInt(), 2025);
    QCOMPARE(sheet.value(2, 8).toString(), QStringLiteral("Лист1"));
    QCOMPARE(sheet.value(11, 2).toString(),
             QStringLiteral("Воронежская область") + QString(8, u' ') + (district ? "Аннинский" : ""));
    const Cells expected = cells.value<Cells>();
    // Only rows from 12 on are compared, so the head checked above is left out.
    const Cells written = writtenFrom(sheet, 12);
    // Each expected cell must be written with its value, and the next loop allows no written cell
    // beyond them.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(written.value(it.key()) == it.value(),
                 qPrintable(QString("row %1 col %2: %3 instead of %4")
                                .arg(it.key().first).arg(it.key().second)
                                .arg(written.value(it.key()).toString(), it.value().toString())));
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        QVERIFY2(expected.contains(it.key()), qPrintable(QString("row %1 col %2: %3 not expected")
                                                             .arg(it.key().first).arg(it.key().second)
                                                             .arg(it.value().toString())));
    // The region run breaks its page and copies the header block at row 65; the district run stays
    // on one page.
    QCOMPARE(sheet.headerCopiesAt, district ? QList<int>() : QList<int>{65});
    // Every value cell written is small; the sire numbers are texts, the
    // lines' codes numbers.
    QVERIFY(sheet.isSmall(13, 5));
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        // Column D holds sire numbers as text, so "0012" keeps its zeros; column C holds the line
        // codes as non-text values.
        if (it.key().second == 4)
            QCOMPARE(it.value().typeId(), QMetaType::QString);
        if (it.key().second == 3)
            QVERIFY(sheet.value(it.key().first, 3).typeId() != QMetaType::QString);
    }
}

// Lines come in the order of their names as a Russian reader expects (Ё
// after Е, small and capital letters alike), and a line finds its code and
// herd-book mark in the book whatever the case of its letters.
void Table14Test::summaryLinesByRussianName()
{
    Workplace place;
    const RecordKey key = demoKey(1, 1, 11, 1, 1);
    storeLine(key, {"Жемчуг 3", "1", 1, 1, 0, 0});
    storeLine(key, {"вис айдиал 933122", "2", 2, 2, 0, 0});
    storeLine(key, {"Ёлочка 1", "3", 3, 3, 0, 0});
    storeLine(key, {"Алмаз 2", "4", 4, 4, 0, 0});
    MemorySheet sheet;
    const SummaryTableDef recipe = reportTable(kTable14).summary();
    // The total, the breed and its type count as 3 blocks, however many lines and sires they hold.
    QCOMPARE(recipe.run(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, sheet), 3);
    // Each line block (rows 17, 21, 25, 29) is followed by its one sire.
    QStringList order;
    QList<QVariant> codes;
    for (int row = 17; row <= 29; row += 4) {
        order << sheet.value(row, 2).toString();
        codes << sheet.value(row, 3);
    }
    // Lines sort as in Russian: the lower-case "вис" falls among the В names, and Ё comes after Е.
    // A book line finds its mark whatever its letter case.
    QCOMPARE(order, QStringList({"      Алмаз 2  ", "      вис айдиал 933122  ГКПЖ-1 933122", "      Ёлочка 1  ",
                                 "      Жемчуг 3  "}));
    // A line missing from the book gets no code, so its column C cell is left unwritten.
    QVERIFY(codes.at(0).isNull());
    QCOMPARE(codes.at(1).typeId() == QMetaType::QString, false);
    QCOMPARE(codes.at(1).toInt(), 1);
    // Each line block is followed by one sire row, here Алмаз's sire 4.
    QCOMPARE(sheet.value(19, 4).toString(), QStringLiteral("4"));
    // The row of вис's sire sums cell 3 to 2.
    QCOMPARE(sheet.value(23, 5).toInt(), 2);
}

// Sires 9 and 10 come in that order. A line name with an apostrophe (not in
// the book) is summed like any other.
void Table14Test::summarySiresByNumberValue()
{
    Workplace place;
    const RecordKey key = demoKey(1, 1, 11, 1, 1);
    // Stored out of order to show the sires are sorted by numeric value, not by text.
    for (const char *sire : {"10", "9", "007", "100", "8"})
        storeLine(key, {"Д'Артаньян 1", sire, 1, 1, 0, 0});
    MemorySheet sheet;
    const SummaryTableDef recipe = reportTable(kTable14).summary();
    QCOMPARE(recipe.run(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, sheet), 3);
    QStringList order;
    for (int row = 19; row <= 27; row += 2)
        order << sheet.value(row, 4).toString();
    // "007" sorts as 7 and keeps its zeros.
    QCOMPARE(order, QStringList({"007", "8", "9", "10", "100"}));
    QCOMPARE(sheet.value(17, 2).toString(), QStringLiteral("      Д'Артаньян 1  "));
    // The line block sums its five rows: 5 in cell 3.
    QCOMPARE(sheet.value(17, 5).toInt(), 5);
}

// The sheet written into a copy of the summary workbook: an independent
// reader sees numbers as numbers and the sire numbers as texts.
void Table14Test::summaryWorkbook()
{
    Workplace place;
    storeSummaryFixture();
    const QString path = place.path("doc/stadmo_schet.xlsx");
    // The summary workbook template is copied into the workplace before it is opened.
    copyTemplate("stadmo_schet.xlsx", path);
    {
        // The workbook is saved and destroyed in this scope, before Python opens the file.
        std::unique_ptr<SummaryWorkbook> book = openSummaryWorkbook(path);
        const SummaryTableDef recipe = reportTable(kTable14).summary();
        // The same 15 blocks as the region row of summary_data.
        QCOMPARE(recipe.run(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, book->sheet("табл14")), 15);
        book->save();
    }
    const char *script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["табл14"]
print(json.dumps({"E13": ws["E13"].value, "H13": ws["H13"].value, "B15": ws["B15"].value,
                  "D29": ws["D29"].value, "H38": ws["H38"].value, "B38": ws["B38"].value,
                  "H66": ws["H66"].value, "B70": ws["B70"].value, "F68": ws["F68"].value,
                  "C17": ws["C17"].value,
                  "size": ws["E13"].font.sz}, ensure_ascii=False))
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromUtf8(script), path});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QVERIFY(read["E13"].isDouble());
    // E13 = 10 + 5 + 8 + 0 + 4 = 27 and H13 = 4 + 2 + 3 + 0 + 0 = 9, the sums over every fixture
    // row.
    QCOMPARE(read["E13"].toInt(), 27);
    QCOMPARE(read["H13"].toInt(), 9);
    QCOMPARE(read["B15"].toString(), QStringLiteral("Черно-пестрая"));
    QVERIFY(read["D29"].isString());
    QCOMPARE(read["D29"].toString(), QStringLiteral("0012"));
    // The pedigree farms have no heifers, so H38 stays empty, while B38 carries the dairy heading.
    QVERIFY(read["H38"].isNull());
    QCOMPARE(read["B38"].toString(), kDairy14);
    QCOMPARE(read["H66"].toString(), QStringLiteral("Лист2"));
    // B70 lies in the header block copied at row 65 and holds the template's column title.
    QCOMPARE(read["B70"].toString(), QStringLiteral("Порода, тип, линия"));
    QCOMPARE(read["F68"].toInt(), 2025);
    QVERIFY(read["C17"].isDouble());
    QCOMPARE(read["C17"].toInt(), 1);
    // The value cells keep a font size of 8.
    QCOMPARE(read["size"].toDouble(), 8.0);
}

QTEST_MAIN(Table14Test)
#include "tst_table14.moc"
