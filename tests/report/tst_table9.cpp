/*
 * Tests report table 9, cows culled by cause with their first-calvers, across checks, leave
 * checks, stored-value formatting, storage, the entry window, export and summaries. Pages are
 * 23-cell CellTexts built from cell-number maps that vary soundTable: cells 1 to 11 count cows, 12
 * is their average age and 13 to 23 count first-calvers. Storage and export tests create a
 * Workplace and choose the demo key before saving; the window test drives a real TFormTable
 * through a save, a page change and a failing write. Summary tests store three records and compare
 * MemorySheet rows with hand-worked values.
 */
#include "datarows.h"
#include "entry/formtable.h"
#include "entry/show.h"
#include "export/export.h"
#include "keyfixture.h"
#include "sheetreader.h"
#include "platform/errors.h"
#include "summary/summaryengine.h"
#include "workplace.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

class Table9Test : public QObject {
    Q_OBJECT
private slots:
    void rulesInOrder_data();
    void rulesInOrder();
    void emptyCellsBecomeZero();
    void countThatIsNoNumberIsAConversionError();
    void leavingTheAverageAge_data();
    void leavingTheAverageAge();
    void storedAgeLoadsWithOneDecimal_data();
    void storedAgeLoadsWithOneDecimal();
    void insertsThenUpdatesOneRow();
    void pageMovesOnAndStaysWhenTheWriteFails();
    void exportWritesTheStoredRow();
    void summaryOfTheRegion();
    void summaryOfOneDistrictEndsWithItsFarms();
    void summaryPageBreak_data();
    void summaryPageBreak();
};

namespace {

// Table 9 is ordinal 11; in the entry window its tab is index kOrdinal - 1 and the following tab
// index kOrdinal.
constexpr int kOrdinal = 11;

// 10 cows culled: 1 for low productivity, 1 for each of the diseases of
// columns 3 to 5, 1 injured, 4 infectious (2 tuberculosis, 2 brucellosis),
// 1 leukosis and 0 other causes; average age 4,5; 3 first-calvers among
// them, 2 for low productivity and 1 for other causes.
Cells soundTable()
{
    // Rule 1 holds: 1 + 1 + 1 + 1 + 1 + 4 + 1 + 0 = 10, cells 8 and 9 being left out as parts of
    // cell 7, whose 4 they match; the 3 first-calvers are 2 (cell 14) + 1 (cell 23).
    return {{1, "10"}, {2, "1"},   {3, "1"},  {4, "1"},  {5, "1"},  {6, "1"},  {7, "4"}, {8, "2"},
            {9, "2"},  {10, "1"},  {11, "0"}, {12, "4,5"}, {13, "3"}, {14, "2"}, {23, "1"}};
}

CellTexts page(const Cells &cells) { return testkey::page("9", 23, cells); }

} // namespace

void Table9Test::rulesInOrder_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Rules 1 and 2 share one message text; only the focus, meTM901 or meTM913, tells them apart.
    const QString sum = "Должно быть равно сумме 2,3,4,5,6,7,10,11 ячеек.";
    const QString parts = "Не может быть меньше суммы 8,9 ячеек.";
    QTest::newRow("sound") << soundTable() << QString() << QString();
    // Unlike table 8, an all-zero page passes.
    QTest::newRow("all zeros") << Cells{} << QString() << QString();
    QTest::newRow("1: causes sum to the total") << Cells{{1, "10"}, {2, "6"}, {7, "4"}, {8, "2"}, {9, "2"}}
                                                << QString() << QString();
    // Counting cells 8 and 9 again gives 14, but the rule sums only 6 + 4.
    QTest::newRow("1: tuberculosis and brucellosis counted again")
        << Cells{{1, "14"}, {2, "6"}, {7, "4"}, {8, "2"}, {9, "2"}} << sum << "meTM901";
    QTest::newRow("1: total one short") << with(soundTable(), {{1, "9"}}) << sum << "meTM901";
    // Cell 11 is part of the sum: raising it to 1 gives 11 against a total of 10.
    QTest::newRow("1: other causes count") << with(soundTable(), {{11, "1"}}) << sum << "meTM901";
    // Both rules fail; rule 1 is reported.
    QTest::newRow("1 before 2") << with(soundTable(), {{1, "9"}, {13, "4"}}) << sum << "meTM901";
    // 4 against 2 + 1 breaks rule 2 only.
    QTest::newRow("2: first-calvers total one over") << with(soundTable(), {{13, "4"}}) << sum << "meTM913";
    // Cell 22 at 1 brings the first-calvers' sum to 2 + 1 + 1 = 4, so cell 22 belongs to that sum.
    QTest::newRow("2: first-calvers' leukosis counts")
        << with(soundTable(), {{13, "4"}, {22, "1"}}) << QString() << QString();
    QTest::newRow("3: parts equal to infectious") << soundTable() << QString() << QString();
    // 3 + 2 = 5 exceeds the 4 infectious cows; the focus is cell 7, not the part.
    QTest::newRow("3: tuberculosis one over")
        << with(soundTable(), {{8, "3"}}) << parts << "meTM907";
    QTest::newRow("3: brucellosis one over")
        << with(soundTable(), {{9, "3"}}) << parts << "meTM907";
    // Rule 2 still holds here, so cell 20 is outside its sum, and 1 against 0 in cell 19 fails
    // rule 4 alone.
    QTest::newRow("4: first-calvers' parts over")
        << with(soundTable(), {{20, "1"}}) << parts << "meTM919";
    // Cell 13 = 2 + 1 + 1 from cells 14, 19 and 23, and cell 19 equals cell 20.
    QTest::newRow("4: first-calvers' parts equal")
        << with(soundTable(), {{13, "4"}, {19, "1"}, {20, "1"}}) << QString() << QString();
    // The age holds text that is no number, yet the page passes, so no rule parses cell 12.
    QTest::newRow("no rule reads the age") << with(soundTable(), {{12, "x"}}) << QString() << QString();
}

void Table9Test::rulesInOrder()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CellTexts texts = page(cells);
    const Finding finding = checkTable(kOrdinal, texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, focus);
    // checkTable reports a single finding, so no row may carry further messages.
    QVERIFY(finding.moreMessages.isEmpty());
}

void Table9Test::emptyCellsBecomeZero()
{
    CellTexts texts = page(soundTable());
    // Blanking cell 23 drops one first-calver, so cell 13 is lowered to 2 to keep rule 2.
    texts["meTM912"] = "";
    texts["meTM923"] = "";
    texts["meTM913"] = "2";
    // checkTable writes 0 back into the blank cells of the texts it was given.
    QVERIFY(checkTable(kOrdinal, texts).passed());
    QCOMPARE(texts.value("meTM912"), QString("0"));
    QCOMPARE(texts.value("meTM923"), QString("0"));
}

void Table9Test::countThatIsNoNumberIsAConversionError()
{
    // A space inside a count makes it no integer; checkTable throws ConversionError instead of
    // returning a finding, and QFAIL catches a run that returns.
    CellTexts texts = page(with(soundTable(), {{5, "1 1"}}));
    try {
        checkTable(kOrdinal, texts);
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), QString("'1 1' is not a valid integer value"));
    }
}

void Table9Test::leavingTheAverageAge_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString age = "Неправильный средний возраст. Должно быть от 1,0 до 9,0.";
    // The range 1,0 to 9,0 is inclusive at both ends, with a comma as the decimal separator.
    QTest::newRow("1,0") << 12 << "1,0" << QString();
    QTest::newRow("9,0") << 12 << "9,0" << QString();
    QTest::newRow("9,1") << 12 << "9,1" << age;
    QTest::newRow("0,9") << 12 << "0,9" << age;
    // No governing count: no cows culled still compares.
    QTest::newRow("0,0") << 12 << "0,0" << age;
    // Only cell 12 is range-checked on leaving.
    QTest::newRow("a count has no range") << 1 << "999999" << QString();
}

void Table9Test::leavingTheAverageAge()
{
    QFETCH(int, cell);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const ReportTable &table = reportTable(kOrdinal);
    // leave is a callable member, and it must be set for this table before it is called.
    QVERIFY(table.leave);
    // Cell 1 is forced to 0 in every row, so the outcome cannot depend on the cows culled.
    const LeaveFinding finding = table.leave(table, cell, page(with(soundTable(), {{cell, text}, {1, "0"}})));
    QCOMPARE(finding.message, message);
    // For these rows no cell is reset.
    QVERIFY(finding.changes.isEmpty());
}

void Table9Test::storedAgeLoadsWithOneDecimal_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("text");
    // Stored doubles load with exactly one decimal and a comma: 4 gives 4,0 and 0 gives 0,0.
    QTest::newRow("4") << 4.0 << "4,0";
    QTest::newRow("4,5") << 4.5 << "4,5";
    QTest::newRow("0") << 0.0 << "0,0";
}

void Table9Test::storedAgeLoadsWithOneDecimal()
{
    QFETCH(double, stored);
    QFETCH(QString, text);
    QCOMPARE(storedValueText(*reportTable(kOrdinal).cellNumber(12), stored), text);
}

void Table9Test::insertsThenUpdatesOneRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    SaveReport report = saveTable(testkey::demoKey(), kOrdinal, page(soundTable()), exists);
    QCOMPARE(report.notice, QStringLiteral("Добавлена новая запись."));
    QVERIFY(report.written && exists);
    QVERIFY(report.linkLines.isEmpty());
    // typeof is SQLite's own function; the value real shows the age is stored as a floating value,
    // not as text.
    QSqlQuery row = dataMdl().run("SELECT T901, T907, T912, typeof(T912), T913, T923 FROM tabl9");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 10);
    QCOMPARE(row.value(1).toInt(), 4);
    QCOMPARE(row.value(2).toDouble(), 4.5);
    QCOMPARE(row.value(3).toString(), QString("real"));
    QCOMPARE(row.value(4).toInt(), 3);
    QCOMPARE(row.value(5).toInt(), 1);
    // finish ends the open query before the same table is written again.
    row.finish();

    // Same key with a new age: the single row is updated.
    report = saveTable(testkey::demoKey(), kOrdinal, page(with(soundTable(), {{12, "6,0"}})), exists);
    QCOMPARE(report.notice, QStringLiteral("Запись изменена."));
    QCOMPARE(testkey::rowCount("tabl9"), 1);
    QCOMPARE(dataMdl().scalar("SELECT T912 FROM tabl9").toDouble(), 6.0);

    // A broken rule writes nothing.
    report = saveTable(testkey::demoKey(), kOrdinal, page(with(soundTable(), {{1, "11"}, {12, "2,0"}})), exists);
    // 11 against the unchanged causes breaks rule 1, and the age keeps 6,0 from the previous save
    // rather than 2,0.
    QCOMPARE(report.refusal.message, QString("Должно быть равно сумме 2,3,4,5,6,7,10,11 ячеек."));
    QVERIFY(!report.written);
    QCOMPARE(dataMdl().scalar("SELECT T912 FROM tabl9").toDouble(), 6.0);
}

// The window: a saved page moves on to table 10; a write that finds no row
// shows its failure and leaves the operator on the page with the typing.
void Table9Test::pageMovesOnAndStaysWhenTheWriteFails()
{
    Workplace place;
    // The key is chosen by its names before the window is built.
    chooseDemoNames("Аннинский", "СХА Рассвет", "Племенные заводы", "Черно-пестрая", "Воронежский тип");
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    form->show();
    // Index 10 is table 9's tab.
    form->pageControl()->setCurrentIndex(kOrdinal - 1);
    auto cell = [form](int n) { return form->findChild<QLineEdit *>(cellName("9", n)); };
    // Before any typing the age shows one decimal.
    QCOMPARE(cell(12)->displayText(), QString("0,0"));
    const Cells typed = soundTable();
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        cell(it.key())->setText(it.value());
    QCOMPARE(cell(12)->displayText(), QString("4,5"));
    // Screenshots of the table 9, 10 and 11 pages go to the temporary directory; no check reads
    // them.
    form->grab().save(QDir::tempPath() + "/stadex-table9-page.png");
    form->save(kOrdinal);
    QCOMPARE(place.dialogs.lastText(), QString("Добавлена новая запись."));
    // A successful save moves the window to index 11, the next table.
    QCOMPARE(form->pageControl()->currentIndex(), kOrdinal);
    form->grab().save(QDir::tempPath() + "/stadex-table10-page.png");
    form->pageControl()->setCurrentIndex(kOrdinal + 1);
    form->grab().save(QDir::tempPath() + "/stadex-table11-page.png");

    // Returning to the tab keeps the typed age.
    form->pageControl()->setCurrentIndex(kOrdinal - 1);
    QCOMPARE(cell(12)->displayText(), QString("4,5"));
    // With the row deleted, the next save has no row to change.
    dataMdl().run("DELETE FROM tabl9");
    // Cells 2 and 1 rise together to 2 and 11, so rule 1 still holds and the failure comes from
    // the write alone.
    cell(2)->setText("2");
    cell(1)->setText("11");
    form->save(kOrdinal);
    QCOMPARE(place.dialogs.lastText(), QString("Ошибка при изменении записи."));
    // On failure the page stays and the typed total remains.
    QCOMPARE(form->pageControl()->currentIndex(), kOrdinal - 1);
    QCOMPARE(cell(1)->text(), QString("11"));
    // The window was created without a parent, so the test deletes it.
    delete form;
}

void Table9Test::exportWritesTheStoredRow()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    QVERIFY(saveTable(testkey::demoKey(), kOrdinal, page(soundTable()), exists).written);
    exportTable(kOrdinal);
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QJsonObject cells = readSheet(place.path("doc/outstadex.xlsx"), QStringLiteral("Табл9"));
    QCOMPARE(cells.value("H2").toDouble(), 2025.0);
    // Columns C to N hold cells 1 to 12 on row 11; indexing the string gives one column letter per
    // cell.
    const QString columns = "CDEFGHIJKLMN";
    const QList<double> cows{10, 1, 1, 1, 1, 1, 4, 2, 2, 1, 0, 4.5};
    for (int j = 0; j < 12; ++j) {
        const QJsonValue value = cells.value(columns[j] + QString("11"));
        QVERIFY2(value.isDouble(), qPrintable(columns[j]));
        QCOMPARE(value.toDouble(), cows[j]);
    }
    // Row 13 holds cells 13 to 23 in columns C to M.
    const QList<double> firstCalvers{3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int j = 0; j < 11; ++j) {
        const QJsonValue value = cells.value(columns[j] + QString("13"));
        QVERIFY2(value.isDouble(), qPrintable(columns[j]));
        QCOMPARE(value.toDouble(), firstCalvers[j]);
    }
    // Row 12 and the first-calvers' age keep the template's content.
    QCOMPARE(cells.value("A12").toString(), QString("в том числе"));
    QVERIFY(cells.value("C12").isUndefined());
    QVERIFY(cells.value("N13").isUndefined());
    QCOMPARE(cells.value("A11").toString(), QString("Коровы"));
    QCOMPARE(cells.value("N4").toString(), QString("Средний возраст выбывших коров в отелах"));
}

namespace {

// Two commercial farms of district 1 with the black-pied breed (one of them
// of the Voronezh type) and a pedigree farm of district 2 with only
// first-calvers culled.
void storeSummaryFixture()
{
    // Record 1: 10 = 6 + 4 with parts 2 + 2, age 3; record 2: 30 culled in cell 3, age 5, and 5
    // first-calvers in cells 13 and 14; record 3: no cows, 3 first-calvers in cells 13 and 23, age
    // 2,5.
    storeRow("tabl9", demoKey(1, 1, 31, 1, 1),
             {{"T901", 10}, {"T902", 6}, {"T907", 4}, {"T908", 2}, {"T909", 2}, {"T912", 3.0}});
    storeRow("tabl9", demoKey(1, 2, 31, 1, 11),
             {{"T901", 30}, {"T903", 30}, {"T912", 5.0}, {"T913", 5}, {"T914", 5}});
    storeRow("tabl9", demoKey(2, 1, 21, 2, 2), {{"T913", 3}, {"T923", 3}, {"T912", 2.5}});
}

// The twelve values of a sheet row, 0 for an empty cell.
QList<double> rowValues(const MemorySheet &sheet, int row)
{
    QList<double> values;
    // Columns 4 to 15 carry cells 1 to 12, so the age lands in column 15.
    for (int c = 4; c <= 15; ++c)
        values << sheet.value(row, c).toDouble();
    return values;
}

} // namespace

void Table9Test::summaryOfTheRegion()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    const SummaryChoice choice{36, std::nullopt, 2025, "Воронежская область", ""};
    // Total, two breeds, the pedigree farms and their breed, two categories.
    QCOMPARE(SummaryEngine(reportTable(kOrdinal).summary(), choice, sheet).run(), 7);
    // The year goes to row 4 column 8, the first page label to row 2 column 15, and the region to
    // row 13.
    QCOMPARE(sheet.value(4, 8).toInt(), 2025);
    QCOMPARE(sheet.value(2, 15).toString(), QStringLiteral("Лист1"));
    QCOMPARE(sheet.value(13, 2).toString(), QStringLiteral("Воронежская область") + QString(8, u' '));

    // Total: cows 40, age (10 × 3 + 30 × 5) / 40 = 4,5; a record without
    // culled cows adds nothing to the age.
    QCOMPARE(sheet.value(16, 3).toString(), QStringLiteral("Коровы"));
    // Counts add up across records: 10 + 30 = 40 cows, 6 in cell 2 and 30 in cell 3; record 3's
    // age 2,5 is ignored for lack of cows.
    QCOMPARE(rowValues(sheet, 16), (QList<double>{40, 6, 30, 0, 0, 0, 4, 2, 2, 0, 0, 4.5}));
    // The age cell is formatted to one decimal.
    QCOMPARE(sheet.numberFormats.value({16, 15}), QStringLiteral("0.0"));
    QCOMPARE(sheet.value(17, 3).toString(), QStringLiteral("в т.ч. первотелки"));
    // First-calvers: 5 + 3 = 8, with record 2's 5 in column 5 and record 3's 3 in column 14; they
    // have no age, so column 15 stays blank.
    QCOMPARE(rowValues(sheet, 17), (QList<double>{8, 5, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0}));
    QVERIFY(!sheet.value(17, 15).isValid());
    QVERIFY(!sheet.value(16, 7).isValid()); // 0 stays blank
    QVERIFY(sheet.isSmall(16, 4));
    // The breed, then its type.
    QVERIFY(!sheet.value(18, 2).isValid());
    QCOMPARE(sheet.value(19, 2).toString(), QStringLiteral("Черно-пестрая"));
    // A breed's cows row comes one row below its name, its first-calvers row after it.
    QCOMPARE(rowValues(sheet, 20), (QList<double>{40, 6, 30, 0, 0, 0, 4, 2, 2, 0, 0, 4.5}));
    QCOMPARE(rowValues(sheet, 21), (QList<double>{5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(sheet.value(23, 2).toString(), QStringLiteral("      Воронежский тип"));
    // Type 11 holds only record 2: 30 cows with an age of 5.
    QCOMPARE(rowValues(sheet, 24), (QList<double>{30, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 5.0}));
    // Only first-calvers: one row with their label, the age blank.
    QCOMPARE(sheet.value(27, 2).toString(), QStringLiteral("Голштинская"));
    QCOMPARE(sheet.value(28, 3).toString(), QStringLiteral("в т.ч. первотелки"));
    QCOMPARE(rowValues(sheet, 28), (QList<double>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0}));
    // The block of first-calvers alone has no second line.
    QVERIFY(!sheet.value(29, 3).isValid());
    QCOMPARE(sheet.value(30, 2).toString(), QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА"));
    QCOMPARE(sheet.value(31, 2).toString(), QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ"));
    // The pedigree farms' first value is the 3 first-calvers of record 3.
    QCOMPARE(rowValues(sheet, 32).first(), 3.0);
    // logLines builds the log text from the recipe and a count, without the sheet.
    QCOMPARE(SummaryEngine::logLines(reportTable(kOrdinal).summary(), 7),
             (QStringList{"В итоговую таблицу 9 добавлено 7 записей.", "Таблица 9 экспортирована в Excel."}));
}

void Table9Test::summaryOfOneDistrictEndsWithItsFarms()
{
    Workplace place;
    storeSummaryFixture();
    MemorySheet sheet;
    const SummaryChoice choice{36, 1, 2025, "Воронежская область", "Аннинский"};
    // Total, the breed, the category and each farm.
    QCOMPARE(SummaryEngine(reportTable(kOrdinal).summary(), choice, sheet).run(), 5);
    QCOMPARE(rowValues(sheet, 16), (QList<double>{40, 6, 30, 0, 0, 0, 4, 2, 2, 0, 0, 4.5}));
    int farmRow = 0;
    // The farm heading is found by its label rather than assumed at a fixed row.
    for (int row = 15; row < 80; ++row)
        if (sheet.value(row, 2).toString() == QStringLiteral("      ООО \"Заря\"      Черно-пестрая"))
            farmRow = row;
    QVERIFY(farmRow > 0);
    QCOMPARE(sheet.value(farmRow + 1, 3).toString(), QStringLiteral("Коровы"));
    // A farm row keeps its own age, 3,0, not the district's 4,5.
    QCOMPARE(rowValues(sheet, farmRow + 1), (QList<double>{10, 6, 0, 0, 0, 0, 4, 2, 2, 0, 0, 3.0}));
    // The second farm's heading sits three rows below the first.
    QCOMPARE(sheet.value(farmRow + 3, 2).toString(), QStringLiteral("      СХА Рассвет      Черно-пестрая"));
}

void Table9Test::summaryPageBreak_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<bool>("firstCalversOnly");
    QTest::addColumn<int>("headerCopyAt");
    QTest::addColumn<int>("valuesRow");
    // From startRow 60 the values stay at 61; from 61 the block moves behind a header copy at 67,
    // its values at 78.
    QTest::newRow("six rows left: no break") << 60 << false << 0 << 61;
    QTest::newRow("five rows left: next page") << 61 << false << 67 << 78;
    // Whatever the block's size: a one-row block breaks as well.
    QTest::newRow("five rows left, one row: next page") << 61 << true << 67 << 78;
    QTest::newRow("six rows left, one row: no break") << 60 << true << 0 << 61;
}

void Table9Test::summaryPageBreak()
{
    QFETCH(int, startRow);
    QFETCH(bool, firstCalversOnly);
    QFETCH(int, headerCopyAt);
    QFETCH(int, valuesRow);
    Workplace place;
    // A category-11 record stores 7 either as culled cows (T901) or only as first-calvers (T913);
    // both land in column 4 of the values row.
    storeRow("tabl9", demoKey(1, 1, 11, 1, 1), {{firstCalversOnly ? "T913" : "T901", 7}});
    SummaryTableDef recipe = reportTable(kOrdinal).summary();
    recipe.startRow = startRow;
    MemorySheet sheet;
    SummaryEngine(recipe, {36, std::nullopt, 2025, "Воронежская область", ""}, sheet).run();
    QCOMPARE(sheet.value(valuesRow, 4).toInt(), 7);
    if (headerCopyAt == 0) {
        QVERIFY(sheet.headerCopiesAt.isEmpty() || sheet.headerCopiesAt.first() > valuesRow);
    } else {
        QCOMPARE(sheet.headerCopiesAt.first(), headerCopyAt);
        // The copied header carries the second page label one row below its start, in column 15.
        QCOMPARE(sheet.value(headerCopyAt + 1, 15).toString(), QStringLiteral("Лист2"));
    }
}

// QTEST_MAIN creates a full application, which the entry-window test needs for its widgets.
QTEST_MAIN(Table9Test)
#include "tst_table9.moc"
