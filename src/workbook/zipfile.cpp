/*
 * Reads a zip archive into memory member by member with libzip, and writes archives itself with
 * zlib. packEntry deflates and checksums one member once, and writePackedZip lays the packed
 * members out as local headers with their data, followed by one central directory and an end
 * record. buildZip is the one-step path that packs every member and then builds the archive;
 * callers that keep PackedEntry values can write an archive again without deflating anything. The
 * writer uses no zip64 records, so it refuses archives with more than 65535 members or beyond 4
 * GiB.
 */
#include "workbook/zipfile.h"

#include "platform/errors.h"

#include <QFile>

#include <functional>
#include <memory>
#include <zip.h>
#include <zlib.h>

namespace stadex {

namespace {

// Deleter for the archive handle: zip_discard closes it without writing anything back, which suits
// a read-only archive and also runs when a member read throws.
struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

} // namespace

QList<ZipEntry> readZip(const QString &path)
{
    // The file is read whole first, so the archive never holds the file open.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();

    zip_error_t error;
    zip_error_init(&error);
    // With the last flag 0, libzip neither copies nor frees the buffer, so `bytes` must outlive
    // the archive; it is declared before `archive` and is therefore destroyed after it.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        throw Error(QStringLiteral("Не удалось прочитать файл %1.").arg(path));
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    // When opening fails, the source still belongs to the caller, hence the explicit free; on
    // success the archive owns it.
    if (!archive) {
        zip_source_free(source);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw Error(QStringLiteral("Файл %1 не является книгой Excel: %2").arg(path, reason));
    }

    QList<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0)
            throw Error(QStringLiteral("Файл %1 поврежден.").arg(path));
        ZipEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        if (entry.name.endsWith(u'/'))
            continue; // folder record, nothing to keep
        // The buffer is sized from the directory's uncompressed size; a read that returns fewer
        // bytes than that is treated as damage below.
        entry.data.resize(qsizetype(stat.size));
        zip_file_t *member = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
        if (!member)
            throw Error(QStringLiteral("Файл %1 поврежден.").arg(path));
        const zip_int64_t read = zip_fread(member, entry.data.data(), stat.size);
        zip_fclose(member);
        if (read < 0 || zip_uint64_t(read) != stat.size)
            throw Error(QStringLiteral("Файл %1 поврежден.").arg(path));
        entries.append(std::move(entry));
    }
    return entries;
}

PackedEntry packEntry(const QString &name, const QByteArray &data)
{
    PackedEntry entry;
    entry.name = name;
    entry.size = data.size();
    // crc32_z(0, nullptr, 0) yields the starting CRC value, so the outer call gives the plain
    // CRC-32 of the whole member.
    entry.crc = quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(data.constData()),
                                size_t(data.size())));
    z_stream stream{};
    // Raw deflate (no zlib header), as the archive format stores it, at the
    // fastest level: a sheet's XML shrinks about tenfold at any level, and
    // the higher ones take three times as long for a tenth less.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error(QStringLiteral("Недостаточно памяти для записи книги."));
    // deflateBound gives the largest output deflate can produce for this input, so the single
    // Z_FINISH call below has room to finish and anything but Z_STREAM_END means failure; the
    // spare room is trimmed afterwards.
    entry.packed.resize(qsizetype(deflateBound(&stream, uLong(data.size()))));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(entry.packed.data());
    stream.avail_out = uInt(entry.packed.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw Error(QStringLiteral("Не удалось записать книгу (%1).").arg(name));
    entry.packed.resize(written);
    entry.packed.squeeze();
    return entry;
}

namespace {

void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

} // namespace

void writePackedZip(const QList<PackedEntry> &entries, const std::function<void(const QByteArray &)> &write)
{
    // 1 January 2000, 00:00 in the archive's own date format.
    const quint32 dosTime = 0;
    const quint32 dosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
    const quint32 versionNeeded = 20; // deflate
    const quint32 deflated = 8;

    // The total size is worked out before anything is written: a 22-byte end record, then for each
    // member a 30-byte local header, a 46-byte directory entry, the name twice and the packed
    // bytes. For example, one member "a.xml" packing to 100 bytes gives 22 + 30 + 46 + 10 + 100 =
    // 208.
    qint64 total = 22;
    for (const PackedEntry &entry : entries)
        total += 30 + 46 + 2 * entry.name.toUtf8().size() + entry.packed.size();
    // The member count fields are 16 bits and the sizes and offsets 32 bits, so a larger archive
    // is refused before the first write call.
    if (entries.size() > 0xffff || total > qint64(0xffffffffu))
        throw Error(QStringLiteral("Книга слишком велика для записи."));

    // Running offset of each local header from the start of the archive; after the loop it is
    // where the central directory begins.
    quint32 offset = 0;
    QByteArray directory;
    for (const PackedEntry &entry : entries) {
        // The UTF-8 byte count equals the UTF-16 length only for an all-ASCII name. For example,
        // "табл1.xml" is 9 units but 13 bytes, so only names like it get the UTF-8 flag.
        const QByteArray name = entry.name.toUtf8();
        // Bit 11: the name is UTF-8.
        const quint32 flags = name.size() == entry.name.size() ? 0 : 0x0800;
        QByteArray header;
        put32(header, 0x04034b50);
        put16(header, versionNeeded);
        put16(header, flags);
        put16(header, deflated);
        put16(header, dosTime);
        put16(header, dosDate);
        // The CRC and both sizes are known before the data goes out, so the header carries them
        // and no data descriptor follows the member.
        put32(header, entry.crc);
        put32(header, quint32(entry.packed.size()));
        put32(header, quint32(entry.size));
        put16(header, quint32(name.size()));
        put16(header, 0);
        header.append(name);
        write(header);
        write(entry.packed);

        // The directory entry repeats the header fields and adds the local header's offset;
        // entries collect in memory and are written only after every member.
        put32(directory, 0x02014b50);
        put16(directory, versionNeeded);
        put16(directory, versionNeeded);
        put16(directory, flags);
        put16(directory, deflated);
        put16(directory, dosTime);
        put16(directory, dosDate);
        put32(directory, entry.crc);
        put32(directory, quint32(entry.packed.size()));
        put32(directory, quint32(entry.size));
        put16(directory, quint32(name.size()));
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory.append(name);
        // The offset advances by the local header (30 bytes plus the name) and the packed bytes.
        offset += quint32(header.size() + entry.packed.size());
    }
    const quint32 directorySize = quint32(directory.size());
    // End record: disk numbers zero, the member count for this disk and in total, the directory's
    // size and start, and an empty comment; it is handed to `write` together with the directory.
    put32(directory, 0x06054b50);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, quint32(entries.size()));
    put16(directory, quint32(entries.size()));
    put32(directory, directorySize);
    put32(directory, offset);
    put16(directory, 0);
    write(directory);
}

QByteArray buildPackedZip(const QList<PackedEntry> &entries)
{
    QByteArray out;
    // Collects the pieces in the order `write` receives them, which gives the whole archive in one
    // array.
    writePackedZip(entries, [&out](const QByteArray &bytes) { out.append(bytes); });
    return out;
}

QByteArray buildZip(const QList<ZipEntry> &entries)
{
    QList<PackedEntry> packed;
    packed.reserve(entries.size());
    for (const ZipEntry &entry : entries)
        packed.append(packEntry(entry.name, entry.data));
    return buildPackedZip(packed);
}

} // namespace stadex
