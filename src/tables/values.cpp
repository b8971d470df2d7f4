/*
 * Converts operator texts to numbers and back: 32-bit integers and fixed-point decimals with four
 * places after a decimal comma, held scaled by 10000. Parsing trims the text, takes at most one
 * sign and accepts only ASCII digits, plus one comma for decimals; the try-forms return nullopt
 * and the others raise ConversionError. Output rounds half up on the magnitude, and RoundHalfUp
 * and percentOf work on the scaled value.
 */
#include "tables/values.h"

#include "platform/errors.h"

#include <limits>

namespace stadex {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Steps over a leading sign; true when it is a minus.
bool takeSign(const QString &text, int &pos)
{
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        return text[pos++] == u'-';
    return false;
}

constexpr qint64 kPowersOfTen[] = {1, 10, 100, 1000, 10000};

} // namespace

std::optional<qint32> tryReadInt32(const QString &text)
{
    const QString trimmed = text.trimmed();
    int pos = 0;
    const bool negative = takeSign(trimmed, pos);
    // A lone sign or an empty text is rejected.
    if (pos == trimmed.size())
        return std::nullopt;
    qint64 value = 0;
    for (; pos < trimmed.size(); ++pos) {
        if (!isAsciiDigit(trimmed[pos]))
            return std::nullopt;
        value = value * 10 + (trimmed[pos].unicode() - u'0');
        // The cap of max+1 lets "-2147483648" reach the negation and keeps the accumulator
        // bounded; an unsigned 2147483648 is rejected below.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

qint32 readInt32(const QString &text)
{
    if (const std::optional<qint32> value = tryReadInt32(text))
        return *value;
    throw ConversionError::integer(text.trimmed());
}

std::optional<FixedPoint> FixedPoint::tryParse(const QString &text)
{
    const QString trimmed = text.trimmed();
    int pos = 0;
    const bool negative = takeSign(trimmed, pos);
    // Whole part, then the places after the comma; one digit at least.
    constexpr qint64 kWholeLimit = std::numeric_limits<qint64>::max() / kScale / 10;
    qint64 whole = 0;
    qint64 fraction = 0; // in units of 1/10000
    int places = 0;
    bool roundUp = false;
    bool anyDigit = false;
    bool comma = false;
    for (; pos < trimmed.size(); ++pos) {
        const QChar c = trimmed[pos];
        if (c == u',') {
            if (comma)
                return std::nullopt;
            comma = true;
            continue;
        }
        if (!isAsciiDigit(c))
            return std::nullopt;
        anyDigit = true;
        const int digit = c.unicode() - u'0';
        if (!comma) {
            whole = whole * 10 + digit;
            if (whole > kWholeLimit)
                return std::nullopt;
        } else if (places < kPlaces) {
            fraction = fraction * 10 + digit;
            ++places;
        } else if (places == kPlaces) {
            roundUp = digit >= 5;
            ++places;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // "1,5" has fraction 5 in one place, scaled by 1000 to 5000, so 1,5 is held as 15000.
    if (places < kPlaces)
        fraction *= kPowersOfTen[kPlaces - places];
    // The round-up unit is added before the sign, so "-0,00005" becomes -0,0001.
    qint64 scaled = whole * kScale + fraction + (roundUp ? 1 : 0);
    if (negative)
        scaled = -scaled;
    return FixedPoint(scaled);
}

FixedPoint FixedPoint::parse(const QString &text)
{
    if (const std::optional<FixedPoint> value = tryParse(text))
        return *value;
    throw ConversionError::floating(text.trimmed());
}

QString FixedPoint::toText(int decimals) const
{
    decimals = qBound(0, decimals, kPlaces);
    const qint64 unit = kPowersOfTen[kPlaces - decimals];
    // Half up on the magnitude, as written figures are rounded.
    const bool negative = m_scaled < 0;
    qint64 magnitude = negative ? -m_scaled : m_scaled;
    // For 1,2345 (12345) with 2 decimals: unit 100, (12345 + 50) / 100 = 123, written "1,23";
    // -0,004 rounds to magnitude 0 and is written "0,00" without a minus.
    magnitude = (magnitude + unit / 2) / unit; // in units of 10^-decimals
    const qint64 places = kPowersOfTen[decimals];
    QString text = QString::number(magnitude / places);
    if (decimals > 0)
        text += u',' + QString::number(magnitude % places).rightJustified(decimals, u'0');
    if (negative && magnitude != 0)
        text.prepend(u'-');
    return text;
}

QString FixedPoint::toGeneralText() const
{
    QString text = toText(kPlaces);
    // "1,5000" becomes "1,5" and "2,0000" becomes "2".
    while (text.endsWith(u'0') && text.contains(u','))
        text.chop(1);
    if (text.endsWith(u','))
        text.chop(1);
    return text;
}

FixedPoint percentOf(qint64 amount, FixedPoint percent)
{
    // 12,5 percent of 200: 200 * 125000 / 100 = 250000, that is 25,0.
    return FixedPoint::fromScaled(amount * percent.scaled() / 100);
}

FixedPoint RoundHalfUp(int decimals, FixedPoint value)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals >= FixedPoint::kPlaces)
        return value; // nothing lies beyond the fourth place
    // v: the value in units of 10^-(decimals+1), cut toward zero.
    const qint64 cutUnit = kPowersOfTen[FixedPoint::kPlaces - decimals - 1];
    // For 2,35 with 1 decimal: cutUnit 100, v = 235, q = 23, d = 5, so q becomes 24 and the result
    // is 2,4.
    const qint64 v = value.scaled() / cutUnit;
    qint64 q = v / 10;
    const qint64 d = v - 10 * q;
    if (d >= 5)
        ++q;
    return FixedPoint::fromScaled(q * cutUnit * 10);
}

} // namespace stadex
