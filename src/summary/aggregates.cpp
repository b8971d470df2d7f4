#include "summary/aggregates.h"

namespace stadex::aggregates {

namespace {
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
    const Wide q = n / denominator;
    return RoundHalfUp(decimals, FixedPoint::fromScaled(qint64(q)));
}

QVariant cellValue(FixedPoint value) { return value.toDouble(); }

} // namespace stadex::aggregates
