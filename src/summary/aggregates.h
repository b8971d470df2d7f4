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
// An average whose exact value is not 0 but which rounds to 0: its cell
// shows 0 rather than staying blank.
struct RoundedToZero {
};

// numerator / denominator as the summary writes it: 0 (a blank cell) when the
// exact quotient is 0 or there is no denominator, otherwise rounded half up to
// `decimals` places, a value that rounds to 0 kept as RoundedToZero.
QVariant average(qint64 numerator, qint64 denominator, int decimals, bool scaled = false);

// A summary value as its cell gets it: 0 (and NULL) leave the cell empty, a
// rounded-to-zero average is a written 0, anything else goes in unchanged.
QVariant writtenValue(const QVariant &value);
// Whether a value makes its row one with data: anything but a plain 0; an
// empty sum counts as data.
bool hasData(const QVariant &value);

} // namespace stadex::aggregates
