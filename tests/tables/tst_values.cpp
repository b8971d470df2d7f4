/*
 * Pins the text conversions: readInt32 for 32-bit integers, and FixedPoint for comma decimals
 * stored as whole units of 0,0001, with RoundHalfUp and percentOf working on them. Bad text must
 * throw ConversionError, whose message quotes the input after trimming. writesDecimals also
 * requires that parse reads toGeneralText's output back to an equal value.
 */
#include "platform/errors.h"
#include "tables/values.h"

#include <QtTest>

using namespace stadex;

class ValuesTest : public QObject {
    Q_OBJECT
private slots:
    void readsIntegers_data();
    void readsIntegers();
    void refusesWhatIsNoInteger_data();
    void refusesWhatIsNoInteger();
    void readsCommaDecimals_data();
    void readsCommaDecimals();
    void refusesWhatIsNoDecimal_data();
    void refusesWhatIsNoDecimal();
    void writesDecimals_data();
    void writesDecimals();
    void roundsHalfUpExactly_data();
    void roundsHalfUpExactly();
    void computesKilogramsFromPercent_data();
    void computesKilogramsFromPercent();
    void comparesBounds();
};

void ValuesTest::readsIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    QTest::newRow("plain") << "123456" << 123456;
    // Blanks around the digits are trimmed, and a sign or leading zeros are accepted.
    QTest::newRow("blanks around") << "  35 " << 35;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("negative") << "-12" << -12;
    QTest::newRow("plus") << "+12" << 12;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // The smallest qint32 is written as -2147483647 - 1 because the literal 2147483648 does not
    // fit int before it is negated.
    QTest::newRow("smallest") << "-2147483648" << qint32(-2147483647 - 1);
}

void ValuesTest::readsIntegers()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QCOMPARE(readInt32(text), value);
}

void ValuesTest::refusesWhatIsNoInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The quoted text is the trimmed input: blanks alone quote '' and " 12a " quotes '12a'.
    QTest::newRow("empty") << "" << "'' is not a valid integer value";
    QTest::newRow("blanks") << "   " << "'' is not a valid integer value";
    QTest::newRow("gap") << "1 2" << "'1 2' is not a valid integer value";
    QTest::newRow("letters") << " 12a " << "'12a' is not a valid integer value";
    QTest::newRow("decimal") << "2,5" << "'2,5' is not a valid integer value";
    QTest::newRow("sign only") << "-" << "'-' is not a valid integer value";
    // One past the qint32 maximum is refused, not wrapped.
    QTest::newRow("beyond 32 bits") << "2147483648" << "'2147483648' is not a valid integer value";
    QTest::newRow("far beyond") << "99999999999999999999" << "'99999999999999999999' is not a valid integer value";
    // Only ASCII digits count, so a U+0663 digit is refused.
    QTest::newRow("arabic-indic digit") << "\u0663" << "'\u0663' is not a valid integer value";
}

void ValuesTest::refusesWhatIsNoInteger()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        readInt32(text);
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), message);
    }
}

void ValuesTest::readsCommaDecimals_data()
{
    QTest::addColumn<QString>("text");
    // scaled is the value times 10000: "3,70" gives 37000 and "154" gives 1540000.
    QTest::addColumn<qint64>("scaled");
    QTest::newRow("two places") << "3,70" << qint64(37000);
    QTest::newRow("one place") << "2,5" << qint64(25000);
    QTest::newRow("whole") << "154" << qint64(1540000);
    QTest::newRow("blanks") << " 1048,5 " << qint64(10485000);
    QTest::newRow("zeros of a blank mask") << "0,00" << qint64(0);
    QTest::newRow("no whole part") << ",5" << qint64(5000);
    QTest::newRow("no places") << "3," << qint64(30000);
    QTest::newRow("four places") << "1,2345" << qint64(12345);
    // A fifth place rounds the fourth half up: 1,23455 gives 12346, while 1,23454 gives 12345.
    QTest::newRow("fifth place rounds up") << "1,23455" << qint64(12346);
    QTest::newRow("fifth place cut") << "1,23454" << qint64(12345);
    QTest::newRow("negative") << "-1,26" << qint64(-12600);
}

void ValuesTest::readsCommaDecimals()
{
    QFETCH(QString, text);
    QFETCH(qint64, scaled);
    QCOMPARE(FixedPoint::parse(text).scaled(), scaled);
}

void ValuesTest::refusesWhatIsNoDecimal_data()
{
    // Only a comma separates decimals; a point, a second comma, a lone comma, a blank before the
    // comma or a quote is refused.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "'' is not a valid floating point value";
    QTest::newRow("two commas") << "1,2,3" << "'1,2,3' is not a valid floating point value";
    QTest::newRow("point") << "2.5" << "'2.5' is not a valid floating point value";
    QTest::newRow("comma only") << "," << "',' is not a valid floating point value";
    QTest::newRow("gap") << "1 ,5" << "'1 ,5' is not a valid floating point value";
    QTest::newRow("quote") << "1'5" << "'1'5' is not a valid floating point value";
}

void ValuesTest::refusesWhatIsNoDecimal()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        FixedPoint::parse(text);
        QFAIL("no conversion error");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), message);
    }
}

void ValuesTest::writesDecimals_data()
{
    QTest::addColumn<qint64>("scaled");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("general");
    // toText rounds or pads to the given places. toGeneralText shows every stored place without
    // trailing zeros, so 37000 gives "3,70" with 2 places and "3,7" in general form.
    QTest::newRow("two places") << qint64(37000) << 2 << "3,70" << "3,7";
    QTest::newRow("one place") << qint64(35000) << 1 << "3,5" << "3,5";
    QTest::newRow("whole") << qint64(1540000) << 1 << "154,0" << "154";
    QTest::newRow("zero") << qint64(0) << 2 << "0,00" << "0";
    // 15345 is 1,5345, which gives 1,53 at two places; 15350, which is 1,535, gives 1,54.
    QTest::newRow("rounded for show") << qint64(15345) << 2 << "1,53" << "1,5345";
    QTest::newRow("half up for show") << qint64(15350) << 2 << "1,54" << "1,535";
    QTest::newRow("no places") << qint64(25000) << 0 << "3" << "2,5";
    // -12600 is -1,26, which shows as -1,3 at one place.
    QTest::newRow("negative") << qint64(-12600) << 1 << "-1,3" << "-1,26";
}

void ValuesTest::writesDecimals()
{
    QFETCH(qint64, scaled);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QFETCH(QString, general);
    const FixedPoint value = FixedPoint::fromScaled(scaled);
    QCOMPARE(value.toText(decimals), text);
    QCOMPARE(value.toGeneralText(), general);
    // The general text must parse back to the same value, so no stored place may be lost.
    QCOMPARE(FixedPoint::parse(value.toGeneralText()), value);
}

void ValuesTest::roundsHalfUpExactly_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rounded");
    // Values such as 1,15 and 1,005 have binary double forms just below the half. These rows
    // expect them rounded up, so the rounding has to work on the exact decimal.
    QTest::newRow("half of 153,45") << 1 << "153,45" << "153,5";
    QTest::newRow("2,25") << 1 << "2,25" << "2,3";
    QTest::newRow("2,35") << 1 << "2,35" << "2,4";
    QTest::newRow("1,15 exactly") << 1 << "1,15" << "1,2";
    QTest::newRow("below half") << 1 << "1,149" << "1,1";
    // Here -1,26 at one place is expected as -1,2, whereas writesDecimals expects toText(1) to
    // show -1,3 for the same value.
    QTest::newRow("negative cut toward zero") << 1 << "-1,26" << "-1,2";
    QTest::newRow("no places") << 0 << "2,5" << "3";
    QTest::newRow("1,005 exactly") << 2 << "1,005" << "1,01";
    QTest::newRow("beyond the fourth place") << 4 << "1,2345" << "1,2345";
    QTest::newRow("whole") << 1 << "154" << "154";
}

void ValuesTest::roundsHalfUpExactly()
{
    QFETCH(int, decimals);
    QFETCH(QString, value);
    QFETCH(QString, rounded);
    QCOMPARE(RoundHalfUp(decimals, FixedPoint::parse(value)).toGeneralText(), rounded);
}

void ValuesTest::computesKilogramsFromPercent_data()
{
    // percentOf gives yield times percent over 100, rounded here to one place: 4321 × 3,70 / 100 =
    // 159,877 → 159,9, and 4650 × 3,30 / 100 = 153,45 → 153,5 by half up.
    QTest::addColumn<int>("yield");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("kilograms");
    QTest::newRow("4321 at 3,70") << 4321 << "3,70" << "159,9";
    QTest::newRow("4000 at 3,85") << 4000 << "3,85" << "154";
    QTest::newRow("4650 at 3,30") << 4650 << "3,30" << "153,5";
    QTest::newRow("15000 at 6,99") << 15000 << "6,99" << "1048,5";
    QTest::newRow("protein 0,00") << 5000 << "0,00" << "0";
}

void ValuesTest::computesKilogramsFromPercent()
{
    QFETCH(int, yield);
    QFETCH(QString, percent);
    QFETCH(QString, kilograms);
    QCOMPARE(RoundHalfUp(1, percentOf(yield, FixedPoint::parse(percent))).toGeneralText(), kilograms);
}

// Comparison goes by value, not text: 2,00 equals 2,0, and parse("10,0") equals fromInteger(10).
void ValuesTest::comparesBounds()
{
    const FixedPoint low = FixedPoint::parse("2,0");
    QVERIFY(FixedPoint::parse("2,00") >= low);
    QVERIFY(FixedPoint::parse("1,99") < low);
    QCOMPARE(FixedPoint::parse("10,0"), FixedPoint::fromInteger(10));
    QCOMPARE(FixedPoint::parse("2,5").toDouble(), 2.5);
}

QTEST_GUILESS_MAIN(ValuesTest)
#include "tst_values.moc"
