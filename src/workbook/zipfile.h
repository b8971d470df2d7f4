#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace stadex {

// One member of a zip archive, held in memory.
struct ZipEntry {
    QString name;
    QByteArray data;
};

// A member ready to go into an archive: its bytes deflated once, so that an
// archive written again copies them as they are.
struct PackedEntry {
    QString name;
    QByteArray packed; // raw deflate stream
    quint32 crc = 0;   // of the uncompressed bytes
    qint64 size = 0;   // uncompressed
};

// Reads every member of the archive in archive order. Throws stadex::Error
// when the file is missing or is not a zip archive.
QList<ZipEntry> readZip(const QString &path);

// Deflates one member.
PackedEntry packEntry(const QString &name, const QByteArray &data);

// Builds an archive from the members in the order given, every member
// stamped with the same fixed time, so equal input gives equal bytes.
QByteArray buildPackedZip(const QList<PackedEntry> &entries);
// The same archive handed to `write` piece by piece, the members' packed
// bytes as they are.
void writePackedZip(const QList<PackedEntry> &entries, const std::function<void(const QByteArray &)> &write);
QByteArray buildZip(const QList<ZipEntry> &entries);

} // namespace stadex
