/*
 * Finds a workbook template and copies it byte for byte to a destination. templatePath first tries
 * the installed copy beside the executable, then the folder named by STADEX_TEMPLATES, and
 * otherwise returns the installed path even when that file is missing, so copyTemplate's open then
 * fails and reports that path.
 */
#include "workbook/templatefile.h"

#include "platform/state.h"
#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace stadex {

QString templatePath(const QString &fileName)
{
    const QString installed = installedFile(appState().exeDir, fileName);
    if (QFileInfo::exists(installed))
        return installed;
    const QString folder = qEnvironmentVariable("STADEX_TEMPLATES");
    if (!folder.isEmpty()) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return installed;
}

void copyTemplate(const QString &fileName, const QString &destination)
{
    const QString source = templatePath(fileName);
    // The error is built once, so every failure (open, read, write or commit) throws the same
    // message naming the template.
    const Error failure(QStringLiteral("Не удалось скопировать шаблон ") + QDir::toNativeSeparators(source));

    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw failure;
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        throw failure;

    // Creates the destination's folders, since QSaveFile cannot open a file in a folder that does
    // not exist.
    QDir().mkpath(QFileInfo(destination).absolutePath());
    QSaveFile output(destination);
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.commit())
        throw failure;
}

} // namespace stadex
