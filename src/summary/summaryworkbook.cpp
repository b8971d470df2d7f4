#include "summary/summaryworkbook.h"

#include "platform/errors.h"

namespace stadex {

std::unique_ptr<SummaryWorkbook> openSummaryWorkbook(const QString &)
{
    throw Error(QStringLiteral("Запись книги недоступна."));
}

} // namespace stadex
