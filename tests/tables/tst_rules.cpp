// The rule evaluator on a small table of its own: comparisons over integer
// and decimal cells, governing cells, steps before the rules, joined steps,
// and the two modes.
#include "platform/errors.h"
#include "tables/def_build.h"
#include "tables/rules.h"

#include <QtTest>

using namespace stadex;
using namespace stadex::tabledefs;

// Each slot builds its rules on sample() and checks the Finding that runRules returns.
class RulesTest : public QObject {
    Q_OBJECT
private slots:
    void comparisons_data();
    void comparisons();
    void decimalCellsCompareExactly();
    void governingCellSkipsAndZeroes();
    void stepBeforeTheRules();
    void firstFailingStepStops();
    void joinedStepShowsBothMessages();
    void allRulesModeFocusesTheLast();
    void emptyCellsBecomeZero();
    void textThatIsNoNumberIsAConversionError();
};

namespace {

// Cells 1 to 3 whole numbers, cell 4 a two-decimal cell.
const ReportTable &sample()
{
    // Built once, on the first call. The table's label is "9", so its cells are meTM901 to
    // meTM904.
    static const ReportTable t = [] {
        ReportTable table = makeTable({1, QStringLiteral("9"), QStringLiteral("Таблица 9"), QStringLiteral("p"),
                                       QString(), false, false, AfterSave::NextPage});
        for (int n = 1; n <= 3; ++n)
            addInteger(table, n, 6, 0, n - 1);
        addDecimal(table, 4, 2, 0, 3);
        return table;
    }();
    return t;
}

// Cell texts use a comma as the decimal separator. Cell 4 defaults to "0,00" for rules that never
// read it.
CellTexts cells(const QString &a, const QString &b, const QString &c, const QString &d = QStringLiteral("0,00"))
{
    return {{"meTM901", a}, {"meTM902", b}, {"meTM903", c}, {"meTM904", d}};
}

// texts is taken by value, so any rewriting by runRules is lost. Tests that check rewritten cells
// call runRules on their own map.
Finding run(const QList<Rule> &rules, CellTexts texts, RuleMode mode = RuleMode::FirstFailingStep)
{
    RuleSet set;
    set.rules = rules;
    set.mode = mode;
    return runRules(set, sample(), texts);
}

} // namespace

void RulesTest::comparisons_data()
{
    QTest::addColumn<int>("compare");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("passes");
    const auto row = [](const char *name, Compare c, const char *l, const char *r, bool p) {
        QTest::newRow(name) << int(c) << QString::fromLatin1(l) << QString::fromLatin1(r) << p;
    };
    row("= equal", Compare::Equal, "5", "5", true);
    row("= differs", Compare::Equal, "5", "6", false);
    row("≠ differs", Compare::NotEqual, "5", "6", true);
    row("≠ equal", Compare::NotEqual, "5", "5", false);
    row("≥ equal", Compare::NotLess, "5", "5", true);
    row("≥ below", Compare::NotLess, "4", "5", false);
    row("≤ equal", Compare::NotMore, "5", "5", true);
    row("≤ above", Compare::NotMore, "6", "5", false);
    row("> equal", Compare::Greater, "5", "5", false);
    row("> above", Compare::Greater, "6", "5", true);
    row("< equal", Compare::Less, "5", "5", false);
    row("< below", Compare::Less, "4", "5", true);
}

void RulesTest::comparisons()
{
    QFETCH(int, compare);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, passes);
    // Cell 1 is compared with cell 2. On failure the Finding carries the message and the rule's
    // last number as its focus cell, here 2 → meTM902.
    const Finding f = run({{1, {1}, Compare(compare), {2}, QStringLiteral("нет"), 2}}, cells(left, right, "0"));
    QCOMPARE(f.passed(), passes);
    if (!passes) {
        QCOMPARE(f.message, QStringLiteral("нет"));
        QCOMPARE(f.cell, QStringLiteral("meTM902"));
    }
}

void RulesTest::decimalCellsCompareExactly()
{
    // Between includes both ends: 3,50 and 1,00 pass, while 3,51 and 0,99 fall just outside.
    Rule r{1, {4}, Compare::Between, value("1,0"), QStringLiteral("диапазон"), 4};
    r.high = value("3,5");
    QVERIFY(run({r}, cells("0", "0", "0", "3,50")).passed());
    QVERIFY(run({r}, cells("0", "0", "0", "1,00")).passed());
    QVERIFY(!run({r}, cells("0", "0", "0", "3,51")).passed());
    QVERIFY(!run({r}, cells("0", "0", "0", "0,99")).passed());
    // A sum of whole cells against a decimal constant.
    QVERIFY(run({{1, Sum{1, 2}, Compare::NotMore, value("2,5"), QStringLiteral("x"), 1}}, cells("1", "1", "0")).passed());
    QVERIFY(!run({{1, Sum{1, 2}, Compare::NotMore, value("2,5"), QStringLiteral("x"), 1}}, cells("2", "1", "0")).passed());
    // A difference.
    QVERIFY(run({{1, Sum{1}.withMinus({2}), Compare::Equal, {3}, QStringLiteral("x"), 1}}, cells("7", "2", "5")).passed());
}

void RulesTest::governingCellSkipsAndZeroes()
{
    Rule r{1, {2}, Compare::Between, value("500"), QStringLiteral("диапазон"), 2};
    r.high = value("1500");
    // Cell 1 governs. When it is 0 the rule is skipped and cells 2 and 3 are set to "0". When it
    // is 1 the rule runs: 7 lies outside 500…1500, so it fails and the texts stay as they were.
    r.when = 1;
    r.zeroOtherwise = {2, 3};
    CellTexts texts = cells("0", "7", "9");
    RuleSet set;
    set.rules = {r};
    QVERIFY(runRules(set, sample(), texts).passed());
    QCOMPARE(texts.value("meTM902"), QStringLiteral("0"));
    QCOMPARE(texts.value("meTM903"), QStringLiteral("0"));
    texts = cells("1", "7", "9");
    const Finding f = runRules(set, sample(), texts);
    QCOMPARE(f.message, QStringLiteral("диапазон"));
    QCOMPARE(texts.value("meTM902"), QStringLiteral("7"));
}

void RulesTest::stepBeforeTheRules()
{
    RuleSet set;
    // Step 1 before the rules clears cells 2 and 3.
    set.before = {{1, {2, 3}}};
    // The cleared cells stay cleared though the rule then fails.
    set.rules = {{1, {1}, Compare::Greater, value("0"), QStringLiteral("пусто"), 1}};
    CellTexts texts = cells("0", "5", "6");
    QVERIFY(!runRules(set, sample(), texts).passed());
    QCOMPARE(texts.value("meTM902"), QStringLiteral("0"));
    QCOMPARE(texts.value("meTM903"), QStringLiteral("0"));
}

void RulesTest::firstFailingStepStops()
{
    const Finding f = run({{1, {1}, Compare::Equal, {2}, QStringLiteral("первое"), 1},
                           {2, {1}, Compare::Equal, {3}, QStringLiteral("второе"), 3}},
                          cells("1", "2", "3"));
    QCOMPARE(f.messages(), QStringList{"первое"});
    QCOMPARE(f.cell, QStringLiteral("meTM901"));
}

void RulesTest::joinedStepShowsBothMessages()
{
    Rule a{1, {1}, Compare::Equal, {2}, QStringLiteral("первое"), 1};
    Rule b{2, {1}, Compare::Equal, {3}, QStringLiteral("второе"), 3};
    Rule c{3, {2}, Compare::Equal, {3}, QStringLiteral("третье"), 2};
    // a and b share step 1, so both messages appear. c (2 ≠ 3) would also fail but is never
    // reached, and the focus is a's cell.
    a.step = b.step = 1;
    const Finding f = run({a, b, c}, cells("1", "2", "3"));
    QCOMPARE(f.messages(), (QStringList{"первое", "второе"}));
    QCOMPARE(f.cell, QStringLiteral("meTM901"));
}

void RulesTest::allRulesModeFocusesTheLast()
{
    const Finding f = run({{1, {1}, Compare::Equal, {2}, QStringLiteral("первое"), 1},
                           {2, {1}, Compare::Equal, {1}, QStringLiteral("проходит"), 2},
                           {3, {1}, Compare::Equal, {3}, QStringLiteral("третье"), 3}},
                          cells("1", "2", "3"), RuleMode::AllRules);
    QCOMPARE(f.messages(), (QStringList{"первое", "третье"}));
    QCOMPARE(f.cell, QStringLiteral("meTM903"));
}

void RulesTest::emptyCellsBecomeZero()
{
    // Cell 4 is absent from the map and comes back as "0"; an empty text is also filled with "0".
    CellTexts texts{{"meTM901", ""}, {"meTM902", " "}};
    RuleSet set;
    QVERIFY(runRules(set, sample(), texts).passed());
    QCOMPARE(texts.value("meTM901"), QStringLiteral("0"));
    QCOMPARE(texts.value("meTM902"), QStringLiteral(" ")); // blanks are not empty
    QCOMPARE(texts.value("meTM904"), QStringLiteral("0"));
}

void RulesTest::textThatIsNoNumberIsAConversionError()
{
    // "1 2" is not a number, so the run throws ConversionError instead of returning a Finding.
    QVERIFY_THROWS_EXCEPTION(ConversionError, run({{1, {1}, Compare::Equal, {2}, QStringLiteral("x"), 1}}, cells("1 2", "0", "0")));
}

QTEST_GUILESS_MAIN(RulesTest)
#include "tst_rules.moc"
