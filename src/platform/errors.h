#pragma once

#include <QString>
#include <stdexcept>

namespace stadex {

// Every failure the operator is told about travels as this exception up to
// the error boundary of the slot that started the work.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Raised when a cell's text does not read as a number; the texts are the
// ones operators of the old workstation know.
class ConversionError : public Error {
public:
    using Error::Error;
    static ConversionError integer(const QString &text);
    static ConversionError floating(const QString &text);
};

} // namespace stadex
