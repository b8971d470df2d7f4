#pragma once

#include <QString>

namespace stadex {

// The workbook template of that name: the program folder's own copy when it
// has one, else the one installed beside the program, else the one in the
// folder $STADEX_TEMPLATES names. The path may name a missing file.
QString templatePath(const QString &fileName);

// Copies the template to `destination` through a temporary file, so the
// destination is either the whole template or left as it was. Throws
// stadex::Error "Не удалось скопировать шаблон " + the template's path when
// the template is missing or the destination cannot be written.
void copyTemplate(const QString &fileName, const QString &destination);

} // namespace stadex
