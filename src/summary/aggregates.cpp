/*
 * Builds the SQL aggregate texts for the summaries and turns their exact integer sums into rounded
 * averages and cell values. The SQL side only ever sums, with decimal columns scaled to
 * ten-thousandths. quotient and average divide in 128-bit integers and round half up once.
 * writtenValue and hasData then decide what a cell shows and whether a row counts as having data.
 */
#include "summary/aggregates.h"

namespace stadex::aggregates {

namespace {
// 128 bits so a 64-bit numerator times 10000 cannot overflow before the division.
__extension__ typedef __int128 Wide;
}

QString sumOf(const QString &column) { return QStringLiteral("sum(%1)").arg(column); }

QString scaledSumOf(const QString &column)
{
    return QStringLiteral("sum(CAST(round(%1*10000) AS INTEGER))").arg(column);
}

QString weightedScaledSumOf(const QString &weight, const QString &value)
{
    return QStringLiteral("sum(%1*CAST(round(%2*10000) AS INTEGER))").arg(weight, value);
}

QString weightedSumOf(const QString &weight, const QString &value)
{
    return QStringLiteral("sum(%1*%2)").arg(weight, value);
}

QString weightWherePositive(const QString &weight, const QString &value)
{
    return QStringLiteral("sum(CASE WHEN %2>0 THEN %1 ELSE 0 END)").arg(weight, value);
}

QString countWherePositive(const QString &value)
{
    return QStringLiteral("sum(CASE WHEN %1>0 THEN 1 ELSE 0 END)").arg(value);
}

qint64 whole(const QVariant &v) { return v.isNull() ? 0 : v.toLongLong(); }

FixedPoint quotient(qint64 numerator, qint64 denominator, int decimals, bool scaled)
{
    if (denominator == 0)
        return FixedPoint();
    // Exact to four places (cut toward zero), then rounded half up once.
    const Wide n = Wide(numerator) * (scaled ? 1 : FixedPoint::kScale);
    // Integer division cuts toward zero. For example, 7 / 3 unscaled at 1 place gives 70000 / 3 =
    // 23333, which is 2.3333 and rounds to 2.3.
    const Wide q = n / denominator;
    return RoundHalfUp(decimals, FixedPoint::fromScaled(qint64(q)));
}

QVariant average(qint64 numerator, qint64 denominator, int decimals, bool scaled)
{
    // A zero numerator gives a plain 0.0, which writtenValue leaves blank.
    if (numerator == 0 || denominator == 0)
        return 0.0;
    const FixedPoint rounded = quotient(numerator, denominator, decimals, scaled);
    // For example, 1 / 300 at 2 places gives 0.0033, which rounds to 0.00 and is marked rather
    // than left blank.
    if (rounded.isZero())
        return QVariant::fromValue(RoundedToZero{});
    return rounded.toDouble();
}

QVariant writtenValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Checked before any numeric conversion so the marker becomes a written 0.
    if (value.metaType() == QMetaType::fromType<RoundedToZero>())
        return 0.0;
    if (value.typeId() == QMetaType::Double)
        return value.toDouble() == 0.0 ? QVariant() : value;
    bool ok = false;
    const qlonglong whole = value.toLongLong(&ok);
    if (ok)
        return whole == 0 ? QVariant() : QVariant(whole);
    return value;
}

bool hasData(const QVariant &value)
{
    if (value.isNull() || value.metaType() == QMetaType::fromType<RoundedToZero>())
        return true;
    if (value.typeId() == QMetaType::Double)
        return value.toDouble() != 0.0;
    // Only the exact text "0" is a plain zero for non-double values.
    return value.toString().trimmed() != QStringLiteral("0");
}

} // namespace stadex::aggregates
