/*
 * Runs python3 with openpyxl on the workbook and parses the JSON it prints, so a workbook the
 * program writes is read back by a reader outside the program.
 */
#include "sheetreader.h"

#include <QDebug>
#include <QJsonDocument>
#include <QProcess>

namespace stadex {

QJsonObject readSheet(const QString &path, const QString &sheet)
{
    const char *script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])[sys.argv[2]]
print(json.dumps({c.coordinate: c.value for row in ws.iter_rows() for c in row if c.value is not None},
                 ensure_ascii=False, default=str))
)";
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path, sheet});
    // A timeout or a failing script only logs stderr; output that is not a JSON object parses to
    // an empty object.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning() << process.readAllStandardError();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

} // namespace stadex
