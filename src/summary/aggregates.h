#pragma once

#include "tables/values.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The named aggregates of the summaries. The SQL gives exact sums (whole
// numbers; decimal columns summed in ten-thousandths), and every quotient
// and average is formed here in FixedPoint and rounded half up once.
namespace stadex::aggregates {

// "sum(t101)": a whole-number column summed.
QString sumOf(const QString &column);
// A decimal column summed exactly, in ten-thousandths (an integer).
QString scaledSumOf(const QString &column);
// Σ(weight × value) with value a decimal column, in ten-thousandths.
QString weightedScaledSumOf(const QString &weight, const QString &value);
// Σ(weight × value) of two whole-number columns.
QString weightedSumOf(const QString &weight, const QString &value);
// Σ weight over the rows whose `value` is above 0.
QString weightWherePositive(const QString &weight, const QString &value);
// The number of rows whose `value` is above 0.
QString countWherePositive(const QString &value);

// A whole number read from an aggregate; NULL gives 0.
qint64 whole(const QVariant &v);
// numerator / denominator rounded half up to `decimals` places; 0 when the
// denominator is 0. A numerator given in ten-thousandths passes scaled=true.
FixedPoint quotient(qint64 numerator, qint64 denominator, int decimals, bool scaled = false);
// The value to write: a double of the fixed-point value, or 0 as a whole number.
QVariant cellValue(FixedPoint value);

} // namespace stadex::aggregates
