/*
 * Drives the table 2 page (cow counts by calving, average age in calvings, age at first calving in
 * days) through CheckTable2 and LinkCheckTable2. Data-driven rows build a 12-cell page from a
 * sound table with a cell or two changed. They then compare the single finding's message and focus
 * cell, or the ages left after zero counts are cleared. The link tests set up a Workplace, choose
 * the demo key and store rows of tables 1, 3, 7 and 14. LinkCheckTable2 compares their values with
 * the page and gives one line per broken link, then a closing line.
 */
#include "keyfixture.h"
#include "platform/errors.h"
#include "workplace.h"

#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

class Table2Test : public QObject {
    Q_OBJECT
private slots:
    void allZerosPass();
    void rulesInOrder_data();
    void rulesInOrder();
    void zeroCountsClearTheirAges_data();
    void zeroCountsClearTheirAges();
    void ageThatIsNoDecimalIsAConversionError();
    void linksAgreeingWithStoredTables();
    void linkMismatchesLineByLine_data();
    void linkMismatchesLineByLine();
    void missingTablesCountAsZero();
};

namespace {

// 40 cows: 10 first-calvers (3 of them in an unfinished lactation) and 30
// older; average age 3,5 calvings, 800 days at first calving.
Cells soundTable()
{
    // Cell 1 equals cells 2 and 4 to 9 (10+8+7+6+5+3+1 = 40), cell 3 stays under cell 2, age 3,5
    // lies in 1,0 to 10,0 and 800 days in 500 to 1500, so every rule passes.
    return {{1, "40"}, {2, "10"}, {3, "3"},   {4, "8"},   {5, "7"},   {6, "6"},
            {7, "5"},  {8, "3"},  {9, "1"},   {10, "3,5"}, {11, "12"}, {12, "800"}};
}

} // namespace

void Table2Test::allZerosPass()
{
    // A page given no cells must pass, and comparing it with a fresh page shows CheckTable2
    // rewrote none of its texts.
    CellTexts texts = testkey::page("2", 12);
    QVERIFY(CheckTable2(texts).passed());
    QCOMPARE(texts, testkey::page("2", 12));
}

void Table2Test::rulesInOrder_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Messages are compared as whole strings, so any change of wording in CheckTable2 breaks these
    // rows.
    const QString sum = "Должно быть равно сумме 2,4,5,6,7,8,9 ячеек.";
    const QString age = "Должно быть от 1,0 до 10,0.";
    const QString days = "Неправильная средний возраст. Должно быть от 500 до 1500.";
    QTest::newRow("sound") << soundTable() << QString() << QString();
    // Focus names are the page cell names, meTM2 and a two-digit cell number; cell 1 of 41 against
    // the sum 40 fails the first rule.
    QTest::newRow("1: cows above their calvings") << with(soundTable(), {{1, "41"}}) << sum << "meTM201";
    // Cell 9 of 2 raises the sum to 41 against 40 cows.
    QTest::newRow("1: cows below their calvings") << with(soundTable(), {{9, "2"}}) << sum << "meTM201";
    // Both the sum rule and the days rule are broken; only the first one found is reported.
    QTest::newRow("1 before 4") << with(soundTable(), {{1, "41"}, {12, "20"}}) << sum << "meTM201";
    // Cell 3 of 11 exceeds cell 2 of 10: unfinished lactations may not outnumber first-calvers.
    QTest::newRow("2: unfinished above first calving")
        << with(soundTable(), {{3, "11"}}) << "Не может быть меньше 3-ей ячейки." << "meTM202";
    // Both ends of the age range pass, as do both ends of the days range below, so the ranges are
    // inclusive.
    QTest::newRow("3: age 1,0 passes") << with(soundTable(), {{10, "1,0"}}) << QString() << QString();
    QTest::newRow("3: age 10,0 passes") << with(soundTable(), {{10, "10,0"}}) << QString() << QString();
    QTest::newRow("3: age 0,9") << with(soundTable(), {{10, "0,9"}}) << age << "meTM210";
    QTest::newRow("3: age 10,1") << with(soundTable(), {{10, "10,1"}}) << age << "meTM210";
    // With 40 cows an age of 0 is range-checked like any other value; only a zero count clears it,
    // as the next test shows.
    QTest::newRow("3: age left 0") << with(soundTable(), {{10, "0"}}) << age << "meTM210";
    // Spaces and underscores in the typed text are dropped before conversion, so " 2,_5 " reads as
    // 2,5.
    QTest::newRow("3: underscores dropped") << with(soundTable(), {{10, " 2,_5 "}}) << QString() << QString();
    QTest::newRow("4: 500 days passes") << with(soundTable(), {{12, "500"}}) << QString() << QString();
    QTest::newRow("4: 1500 days passes") << with(soundTable(), {{12, "1500"}}) << QString() << QString();
    QTest::newRow("4: 499 days") << with(soundTable(), {{12, "499"}}) << days << "meTM212";
    QTest::newRow("4: 1501 days") << with(soundTable(), {{12, "1501"}}) << days << "meTM212";
    // 11,0 and 1501 both fail; the age rule is checked first.
    QTest::newRow("3 before 4") << with(soundTable(), {{10, "11,0"}, {12, "1501"}}) << age << "meTM210";
}

void Table2Test::rulesInOrder()
{
    QFETCH(Cells, cells);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CellTexts texts = testkey::page("2", 12, cells);
    const Finding finding = CheckTable2(texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, focus);
    // Each rule failure is one finding with no further messages.
    QVERIFY(finding.moreMessages.isEmpty());
}

void Table2Test::zeroCountsClearTheirAges_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("days");
    // An empty cell 1 means no cows: the sum holds at 0, the age is set to "0" instead of failing
    // its range, and the days too since cell 2 is 0.
    QTest::newRow("no cows: any age becomes 0")
        << Cells{{10, "5,5"}, {12, "99"}} << true << "0" << "0";
    // 5 cows, all in cell 4, keep the sum; cell 2 is 0, so only the days are cleared.
    QTest::newRow("no first-calvers: any days become 0")
        << Cells{{1, "5"}, {4, "5"}, {10, "2,0"}, {12, "99"}} << true << "2,0" << "0";
    // 5 cows against an empty breakdown fail the sum rule, and the days stay 99 although cell 2 is
    // 0, so no clearing follows a failed rule 1.
    QTest::newRow("rule 1 fails: both kept")
        << Cells{{1, "5"}, {10, "5,5"}, {12, "99"}} << false << "5,5" << "99";
    // Age 0,5 fails its range and the days, again without first-calvers, are not cleared either.
    QTest::newRow("rule 3 fails: days kept")
        << Cells{{1, "5"}, {4, "5"}, {10, "0,5"}, {12, "99"}} << false << "0,5" << "99";
    // Cell 2 of 5 keeps the days, which then fail at 99.
    QTest::newRow("rule 4 fails: both kept")
        << Cells{{1, "5"}, {2, "5"}, {10, "2,0"}, {12, "99"}} << false << "2,0" << "99";
}

void Table2Test::zeroCountsClearTheirAges()
{
    QFETCH(Cells, cells);
    QFETCH(bool, passes);
    QFETCH(QString, age);
    QFETCH(QString, days);
    CellTexts texts = testkey::page("2", 12, cells);
    QCOMPARE(CheckTable2(texts).passed(), passes);
    // CheckTable2 changes the page in place, so the texts are read back after the call.
    QCOMPARE(texts.value("meTM210"), age);
    QCOMPARE(texts.value("meTM212"), days);
}

void Table2Test::ageThatIsNoDecimalIsAConversionError()
{
    // Two commas make "2,5,1" no decimal: CheckTable2 throws instead of returning a finding.
    CellTexts texts = testkey::page("2", 12, with(soundTable(), {{10, "2,5,1"}}));
    try {
        CheckTable2(texts);
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), QString("'2,5,1' is not a valid floating point value"));
    }
}

namespace {

// Each link line names the other table's cell and the table 2 cells it must equal;
// missingTablesCountAsZero shows they come in the order a to e.
const QString kLineA = "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(1) "
                       "Количество коров из Табл.2.";
const QString kLineB = "Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Разности значений ячеек(1 и 3) "
                       "из Табл.2.";
const QString kLineC = "Значение ячейки(1) Коровы\\Всего в стаде из Табл.7 не равно Значению ячейки(1) "
                       "Количество коров из Табл.2.";
const QString kLineD = "Значение ячейки(5) Коровы\\Из них первого отела из Табл.14 не равно Значению ячейки(2) "
                       "1 отел всего из Табл.2.";
const QString kLineE = "Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) "
                       "Количество коров из Табл.2.";

// Agrees with soundTable(): 40 cows, 37 without an unfinished lactation,
// 10 first-calvers.
void storeLinkedTables(const QVariantMap &changes = {})
{
    // Values in changes override the fallbacks, so a data row breaks one link by moving one stored
    // value.
    auto value = [&](const QString &column, int fallback) { return changes.value(column, fallback); };
    testkey::store("tabl1", {{"T131", value("T131", 40)}});
    testkey::store("tabl3", {{"T301", value("T301", 37)}});
    testkey::store("tabl7", {{"T701", value("T701", 40)}});
    // Table 14 is stored as two lines whose cells are summed: 30+10 = 40 cows of all ages and 6+4
    // = 10 first-calvers.
    testkey::store("tabl14", {{"T141", "Линия А"}, {"T144", value("T144", 30)}, {"T145", 6}});
    testkey::store("tabl14", {{"T141", "Линия Б"}, {"T144", 10}, {"T145", value("T145", 4)}});
    // Rows under a key with another kh: had they been counted, links d and e would see 11 and 41,
    // so the sound test shows only the chosen key is read.
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    testkey::store("tabl3", {{"T301", 1}}, other);
    testkey::store("tabl14", {{"T141", "Линия А"}, {"T144", 1}, {"T145", 1}}, other);
}

} // namespace

void Table2Test::linksAgreeingWithStoredTables()
{
    // The link check reads stored tables, so a Workplace is set up and the demo key chosen before
    // anything is stored.
    Workplace place;
    testkey::choose();
    storeLinkedTables();
    QCOMPARE(LinkCheckTable2(testkey::page("2", 12, soundTable())),
             QStringList{"НЕТ ошибок межтабличной увязки.Продолжайте ввод!"});
}

void Table2Test::linkMismatchesLineByLine_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QStringList>("lines");
    // Each row moves one stored value by one, so exactly its own line appears, followed by the
    // closing line.
    QTest::newRow("a: table 1 cows") << QVariantMap{{"T131", 41}} << QStringList{kLineA, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("b: table 3 herd") << QVariantMap{{"T301", 40}} << QStringList{kLineB, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("c: table 7 cows") << QVariantMap{{"T701", 39}} << QStringList{kLineC, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("d: table 14 first-calvers") << QVariantMap{{"T145", 5}} << QStringList{kLineD, "ИСПРАВЬТЕ ОШИБКИ!"};
    QTest::newRow("e: table 14 cows") << QVariantMap{{"T144", 29}} << QStringList{kLineE, "ИСПРАВЬТЕ ОШИБКИ!"};
}

void Table2Test::linkMismatchesLineByLine()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    storeLinkedTables(changes);
    QCOMPARE(LinkCheckTable2(testkey::page("2", 12, soundTable())), lines);
}

void Table2Test::missingTablesCountAsZero()
{
    Workplace place;
    testkey::choose();
    // With nothing stored every linked value is 0, against 40, 40-3 = 37 and 10, so all five links
    // fail.
    QCOMPARE(LinkCheckTable2(testkey::page("2", 12, soundTable())),
             (QStringList{kLineA, kLineB, kLineC, kLineD, kLineE, "ИСПРАВЬТЕ ОШИБКИ!"}));
    // Rule b holds when all cows are first-calvers of an unfinished lactation.
    QCOMPARE(LinkCheckTable2(testkey::page("2", 12, {{1, "5"}, {2, "5"}, {3, "5"}})),
             (QStringList{kLineA, kLineC, kLineD, kLineE, "ИСПРАВЬТЕ ОШИБКИ!"}));
}

QTEST_GUILESS_MAIN(Table2Test)
#include "tst_table2.moc"
