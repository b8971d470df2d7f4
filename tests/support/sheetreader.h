#pragma once

#include <QJsonObject>
#include <QString>

namespace stadex {

// One sheet of a written workbook as an independent reader (openpyxl) sees
// it: cell coordinate ("B1") -> value, empty cells left out.
QJsonObject readSheet(const QString &path, const QString &sheet);

} // namespace stadex
