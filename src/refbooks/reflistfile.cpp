#include "refbooks/reflist.h"

#include "platform/errors.h"

namespace stadex {

void saveReferenceList(const ReferenceList &, const QString &path)
{
    throw Error(QStringLiteral("Не удалось записать файл ") + path);
}

} // namespace stadex
