/*
 * Tests table 13's breed rule, its checks on leaving a cell, its saving and its link check against
 * table 12. The page helper spreads 75 typed cells over five groups of fifteen. Each group is
 * three five-cell rows of head count, yield, fat, protein and mass, and gaps are filled with "0"
 * or "0,00" by measure. Tests pass such pages to checkTable, the table's leave handler, saveTable
 * or linkCheckTable. The database tests open a Workplace and pick the demo key first.
 */
#include "keyfixture.h"
#include "platform/errors.h"
#include "workplace.h"

#include <QtTest>

using namespace stadex;
using Cells = QMap<int, QString>;

// Table 13's cells are named by their columns (meTM1318); the messages and
// these tests count the typed cells 1 … 75 group by group.
class Table13Test : public QObject {
    Q_OBJECT
private slots:
    void rule1NeedsABreed_data();
    void rule1NeedsABreed();
    void savedRowHasFlagsDecimalsAndCodes();
    void leaveChecks_data();
    void leaveChecks();
    void leaveWithAnEmptyCountIsAConversionError();
    void links_data();
    void links();
};

namespace {

const QString kList = "cbKodPorTbl13";

// Fifteen typed cells per group over sixteen columns, starting at 2: n = 1 gives column 2, n = 15
// gives 16, n = 16 gives 18 and n = 64 gives 69. Columns 1, 17, 33, 49 and 65 are skipped; they
// are the group flags the save test reads.
int column(int n) { return 16 * ((n - 1) / 15) + 2 + (n - 1) % 15; }
QString name(int n) { return QStringLiteral("meTM13%1").arg(column(n), 2, 10, QChar('0')); }

CellTexts page(const Cells &cells, const QString &breed = "Голштинская")
{
    CellTexts texts;
    for (int n = 1; n <= 75; ++n) {
        const int measure = (n - 1) % 5 + 1;
        // Measures 3 and 4 of each five-cell row (fat and protein) default to "0,00" and the
        // others to "0"; for n = 8, (8 - 1) % 5 + 1 = 3.
        texts.insert(name(n), cells.value(n, measure == 3 || measure == 4 ? "0,00" : "0"));
    }
    texts.insert(kList, breed);
    texts.insert("lblTM1381", "11");
    // The code label starts empty, so saving must find the breed code from the list's name alone.
    texts.insert("lblTM1382", "");
    return texts;
}

int ordinal() { return tableByLabel("13").ordinal; }

} // namespace

void Table13Test::rule1NeedsABreed_data()
{
    QTest::addColumn<QString>("breed");
    QTest::addColumn<QString>("message");
    const QString message = "Нужно выбрать улучшающую породу..";
    // Rule 1 fails both for an empty list and for a name the breed list lacks, and the focus then
    // goes to the list.
    QTest::newRow("1: no breed") << QString() << message;
    QTest::newRow("1: a name the book does not know") << "Джерсейская" << message;
    QTest::newRow("1: a breed picked") << "Голштинская" << QString();
    // The lookup ignores letter case and accepts breed types as well as breeds.
    QTest::newRow("1: a breed type, other letter case") << "воронежский ТИП" << QString();
}

void Table13Test::rule1NeedsABreed()
{
    QFETCH(QString, breed);
    QFETCH(QString, message);
    Workplace place;
    // Any cell values whatever: no sum or range is tested here.
    CellTexts texts = page({{1, "5"}, {2, "99"}, {3, "9,99"}}, breed);
    // The emptied protein cell is rewritten by the check as "0", not as the page's default "0,00".
    texts[name(4)] = "";
    const Finding finding = checkTable(ordinal(), texts);
    QCOMPARE(finding.message, message);
    QCOMPARE(finding.cell, message.isEmpty() ? QString() : kList);
    QCOMPARE(texts.value(name(4)), QString("0"));
}

void Table13Test::savedRowHasFlagsDecimalsAndCodes()
{
    Workplace place;
    testkey::choose();
    bool exists = false;
    // Group 1 has cows in its third lactation only; group 5 in its first.
    Cells cells{{11, "4"}, {12, "6100"}, {13, "3,85"}, {14, "3,20"}, {15, "560"}, {61, "7"}, {64, "3,05"}};
    SaveReport report = saveTable(testkey::demoKey(), ordinal(), page(cells), exists);
    QVERIFY(report.refusal.passed());
    QCOMPARE(report.notice, QString("Добавлена новая запись."));
    QSqlQuery row = dataMdl().run(
        "SELECT T1301, T1317, T1333, T1349, T1365, T1381, T1382, T1312, T1313, T1314, T1315, T1369 FROM tabl13", {});
    QVERIFY(row.next());
    // Flags come first: groups 1 and 5 hold heads, so T1301 and T1365 are 1 and the middle three
    // are 0. Then come label 11, breed code 2, group 1's count, yield, fat and protein (T1312 to
    // T1315), and cell 64's protein in T1369.
    const QVariantList expected{1, 0, 0, 0, 1, 11, 2, 4, 6100, 3.85, 3.2, 3.05};
    for (int i = 0; i < expected.size(); ++i) {
        // Decimals must come back as doubles and counts as integers; only then is the value itself
        // compared.
        QCOMPARE(row.value(i).typeId() == QMetaType::Double ? QMetaType::Double : QMetaType::LongLong,
                 expected.at(i).typeId() == QMetaType::Double ? QMetaType::Double : QMetaType::LongLong);
        QCOMPARE(row.value(i).toDouble(), expected.at(i).toDouble());
    }
    row.finish();
    // Changing only the fat and saving again updates the one row instead of adding a second.
    cells[13] = "4,10";
    report = saveTable(testkey::demoKey(), ordinal(), page(cells), exists);
    QCOMPARE(report.notice, QString("Запись изменена."));
    QCOMPARE(testkey::rowCount("tabl13"), 1);
    QCOMPARE(dataMdl().scalar("SELECT T1314 FROM tabl13").toDouble(), 4.1);
}

void Table13Test::leaveChecks_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<int>("left"); // the cell being left, as the messages number it
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("changed"); // its new text; empty: unchanged
    const QString yield = "Неправильный удой. Должно быть от 1500 до 15000.";
    const QString fat = "Неправильный % жира. Должно быть от 2,0 до 6,0.";
    const QString protein = "Неправильный % белка. Должно быть от 2,0 до 6,0.";
    const QString mass = "Неправильная масса. Должно быть от 300 до 900.";
    // Ranges are inclusive at both ends. Each value cell is judged by the head count in the first
    // cell of its own five-cell row.
    QTest::newRow("yield 1500 passes") << Cells{{1, "3"}, {2, "1500"}} << 2 << QString() << QString();
    QTest::newRow("yield 15000 passes") << Cells{{1, "3"}, {2, "15000"}} << 2 << QString() << QString();
    QTest::newRow("yield 1499") << Cells{{1, "3"}, {2, "1499"}} << 2 << yield << QString();
    QTest::newRow("yield 15001") << Cells{{1, "3"}, {2, "15001"}} << 2 << yield << QString();
    // With a zero count in that row the value is not range-checked but replaced by "0", returned
    // as the only change.
    QTest::newRow("yield without cows becomes 0") << Cells{{2, "4500"}} << 2 << QString() << "0";
    QTest::newRow("fat 2,00 passes") << Cells{{6, "2"}, {8, "2,00"}} << 8 << QString() << QString();
    QTest::newRow("fat 6,00 passes") << Cells{{6, "2"}, {8, "6,00"}} << 8 << QString() << QString();
    QTest::newRow("fat 1,99") << Cells{{6, "2"}, {8, "1,99"}} << 8 << fat << QString();
    QTest::newRow("fat 6,01") << Cells{{6, "2"}, {8, "6,01"}} << 8 << fat << QString();
    // A fat of 0,00 fails, while a protein of 0,00 passes further down, so zero is out of range
    // for fat only.
    QTest::newRow("fat 0,00") << Cells{{6, "2"}} << 8 << fat << QString();
    QTest::newRow("fat 7,00 fails here") << Cells{{6, "2"}, {8, "7,00"}} << 8 << fat << QString();
    QTest::newRow("protein 0,00 passes") << Cells{{26, "1"}} << 29 << QString() << QString();
    QTest::newRow("protein 1,50") << Cells{{26, "1"}, {29, "1,50"}} << 29 << protein << QString();
    QTest::newRow("protein 6,01") << Cells{{26, "1"}, {29, "6,01"}} << 29 << protein << QString();
    // Cell 21 has a head, but cell 29 belongs to the row starting at cell 26, whose count is 0, so
    // it is cleared.
    QTest::newRow("protein without cows becomes 0") << Cells{{21, "1"}, {29, "3,20"}} << 29 << QString() << "0";
    QTest::newRow("mass 300 passes") << Cells{{71, "8"}, {75, "300"}} << 75 << QString() << QString();
    QTest::newRow("mass 901") << Cells{{71, "8"}, {75, "901"}} << 75 << mass << QString();
    QTest::newRow("mass 299 of herd mates") << Cells{{61, "8"}, {65, "299"}} << 65 << mass << QString();
    QTest::newRow("mass without cows becomes 0") << Cells{{66, "8"}, {65, "299"}} << 65 << QString() << "0";
    // The head count cell itself has no range.
    QTest::newRow("head count: no check") << Cells{{1, "999999"}} << 1 << QString() << QString();
}

void Table13Test::leaveChecks()
{
    QFETCH(Cells, cells);
    QFETCH(int, left);
    QFETCH(QString, message);
    QFETCH(QString, changed);
    const ReportTable &table = tableByLabel("13");
    QVERIFY(table.leave);
    // The handler is given the cell's column, not its typed number, plus the whole page to read
    // the row's count from.
    const LeaveFinding finding = table.leave(table, column(left), page(cells));
    QCOMPARE(finding.message, message);
    if (changed.isEmpty())
        QVERIFY(finding.changes.isEmpty());
    else
        QCOMPARE(finding.changes, (CellTexts{{name(left), changed}}));
}

void Table13Test::leaveWithAnEmptyCountIsAConversionError()
{
    const ReportTable &table = tableByLabel("13");
    CellTexts texts = page({{2, "4500"}});
    texts[name(1)] = "";
    try {
        // Leaving the yield reads the row's count as an integer. An empty count throws
        // ConversionError here, whereas checkTable turns empty cells into zero.
        table.leave(table, column(2), texts);
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), QString("'' is not a valid integer value"));
    }
}

namespace {
const QString kClosingPassed = "НЕТ ошибок межтабличной увязки.Продолжайте ввод!";
const QString kClosingFailed = "ИСПРАВЬТЕ ОШИБКИ!";
const QString kLine1 = "Значение ячейки(8) Коровы\\50% из Табл.12 не должно быть меньше Суммы значений ячеек(1,6 и 11) из Табл.13.";
const QString kLine2 = "Значение ячейки(13) Коровы\\75% из Табл.12 не должно быть меньше Суммы значений ячеек(16,21 и 26) из Табл.13.";
const QString kLine3 = "Значение ячейки(18) Коровы\\87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(31,36 и 41) из Табл.13.";
const QString kLine4 = "Значение ячейки(23) Коровы\\более 87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(46,51 и 56) из Табл.13.";
} // namespace

void Table13Test::links_data()
{
    QTest::addColumn<bool>("table12");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QStringList>("lines");
    // Table 12's cows: 8, 6, 4, 2.
    QTest::newRow("1: equal sum passes") << true << Cells{{1, "3"}, {6, "3"}, {11, "2"}} << QStringList{kClosingPassed};
    QTest::newRow("1: one head more") << true << Cells{{1, "3"}, {6, "3"}, {11, "3"}}
                                      << QStringList{kLine1, kClosingFailed};
    QTest::newRow("2") << true << Cells{{26, "7"}} << QStringList{kLine2, kClosingFailed};
    QTest::newRow("3") << true << Cells{{36, "5"}} << QStringList{kLine3, kClosingFailed};
    QTest::newRow("4") << true << Cells{{46, "3"}} << QStringList{kLine4, kClosingFailed};
    // Without a table-12 row its cows count as zero, so any head in groups 1 to 4 fails the
    // matching line.
    QTest::newRow("no table 12: 3 heads of 50%") << false << Cells{{1, "3"}} << QStringList{kLine1, kClosingFailed};
    // Group 5 (cells 61 onward) takes part in no link line.
    QTest::newRow("no table 12: herd mates only") << false << Cells{{61, "3"}, {66, "2"}} << QStringList{kClosingPassed};
    // Cells 6, 16, 41 and 56 fall in groups 1, 2, 3 and 4, one head each.
    QTest::newRow("1 to 4") << false << Cells{{6, "1"}, {16, "1"}, {41, "1"}, {56, "1"}}
                            << QStringList{kLine1, kLine2, kLine3, kLine4, kClosingFailed};
}

void Table13Test::links()
{
    QFETCH(bool, table12);
    QFETCH(Cells, cells);
    QFETCH(QStringList, lines);
    Workplace place;
    testkey::choose();
    if (table12)
        testkey::store("tabl12", {{"T1210", 8}, {"T1216", 6}, {"T1222", 4}, {"T1228", 2}});
    RecordKey other = testkey::demoKey();
    other.kh = "2";
    // The 99 cows stored under another key (kh = "2") must not reach the check.
    testkey::store("tabl12", {{"T1210", 99}}, other);
    QCOMPARE(linkCheckTable(ordinal(), page(cells)), lines);
}

QTEST_GUILESS_MAIN(Table13Test)
#include "tst_table13.moc"
