#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace stadex {

// One member of a zip archive, held in memory.
struct ZipEntry {
    QString name;
    QByteArray data;
};

// Reads every member of the archive in archive order. Throws stadex::Error
// when the file is missing or is not a zip archive.
QList<ZipEntry> readZip(const QString &path);

// Builds an archive from the members in the order given, deflated, every
// member stamped with the same fixed time, so equal input gives equal bytes.
QByteArray buildZip(const QList<ZipEntry> &entries);

} // namespace stadex
