/*
 * Builds the two conversion errors; each quotes the offending text in single quotes inside a fixed
 * English sentence.
 */
#include "platform/errors.h"

namespace stadex {

ConversionError ConversionError::integer(const QString &text)
{
    return ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

ConversionError ConversionError::floating(const QString &text)
{
    return ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace stadex
