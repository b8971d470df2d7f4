#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace stadex {

// Reads a cell's text as a signed 32-bit whole number: blanks around it are
// ignored, an optional sign and decimal digits only. Anything else (an empty
// text, "1 2", a number beyond the 32-bit range) raises
// ConversionError::integer with the trimmed text.
qint32 readInt32(const QString &text);
std::optional<qint32> tryReadInt32(const QString &text);

// An exact decimal with four places, held as an integer scaled by 10000, the
// form in which the workstation reads every decimal cell ("3,70", "2,5").
class FixedPoint {
public:
    static constexpr qint64 kScale = 10000;
    static constexpr int kPlaces = 4;

    constexpr FixedPoint() = default;
    static constexpr FixedPoint fromScaled(qint64 scaled) { return FixedPoint(scaled); }
    static constexpr FixedPoint fromInteger(qint64 whole) { return FixedPoint(whole * kScale); }

    // Reads a text with a decimal comma: blanks around it ignored, an optional
    // sign, digits, at most one comma ("3,70", "2,5", "154", ",5", "3,").
    // Places beyond the fourth are rounded half up. Anything else raises
    // ConversionError::floating with the trimmed text.
    static FixedPoint parse(const QString &text);
    static std::optional<FixedPoint> tryParse(const QString &text);

    constexpr qint64 scaled() const { return m_scaled; }
    double toDouble() const { return double(m_scaled) / double(kScale); }
    constexpr bool isZero() const { return m_scaled == 0; }

    // The value rounded half up to `decimals` places and written with exactly
    // that many places after a comma: 3.5 with 2 gives "3,50", with 0 "4".
    QString toText(int decimals) const;
    // The shortest text: no trailing zeros, no comma for a whole number
    // ("159,9", "154", "0").
    QString toGeneralText() const;

    friend constexpr auto operator<=>(FixedPoint, FixedPoint) = default;
    friend constexpr bool operator==(FixedPoint, FixedPoint) = default;
    friend constexpr FixedPoint operator+(FixedPoint a, FixedPoint b) { return FixedPoint(a.m_scaled + b.m_scaled); }
    friend constexpr FixedPoint operator-(FixedPoint a, FixedPoint b) { return FixedPoint(a.m_scaled - b.m_scaled); }

private:
    constexpr explicit FixedPoint(qint64 scaled) : m_scaled(scaled) {}
    qint64 m_scaled = 0;
};

// `percent` per cent of `amount`, exact to four places (further places cut
// toward zero): 4650 and 3,30 give 153,45.
FixedPoint percentOf(qint64 amount, FixedPoint percent);

// Cuts the value one place beyond `decimals` (toward zero) and rounds that
// last digit half up, on the exact decimal value: (1, 153,45) gives 153,5,
// (1, 1,15) gives 1,2, (0, 2,5) gives 3. A negative value is never rounded
// up, its cut digit being 0 or negative: (1, -1,26) gives -1,2.
FixedPoint RoundHalfUp(int decimals, FixedPoint value);

} // namespace stadex
