#include "workbook/zipfile.h"

#include "platform/errors.h"

#include <QFile>

#include <memory>
#include <zip.h>

namespace stadex {

namespace {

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
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        throw Error(QStringLiteral("Не удалось прочитать файл %1.").arg(path));
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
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

QByteArray buildZip(const QList<ZipEntry> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        throw Error(QStringLiteral("Недостаточно памяти для записи книги."));
    zip_source_keep(buffer); // the data is read back after the archive is closed
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        throw Error(QStringLiteral("Не удалось создать книгу: %1").arg(QString::fromUtf8(zip_error_strerror(&error))));
    }

    auto fail = [&](const QString &what) {
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(buffer);
        throw Error(QStringLiteral("Не удалось записать книгу (%1): %2").arg(what, reason));
    };

    for (const ZipEntry &entry : entries) {
        zip_source_t *data = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        if (!data)
            fail(entry.name);
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            fail(entry.name);
        }
        // 1 January 2000, 00:00 in the archive's own date format.
        const zip_uint16_t dosTime = 0;
        const zip_uint16_t dosDate = zip_uint16_t(((2000 - 1980) << 9) | (1 << 5) | 1);
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) != 0
            || zip_file_set_dostime(archive, zip_uint64_t(index), dosTime, dosDate, 0) != 0)
            fail(entry.name);
    }
    if (zip_close(archive) != 0)
        fail(QStringLiteral("zip"));

    QByteArray result;
    if (zip_source_open(buffer) != 0) {
        zip_source_free(buffer);
        throw Error(QStringLiteral("Не удалось записать книгу."));
    }
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(buffer, chunk, sizeof chunk);
        if (n < 0) {
            zip_source_close(buffer);
            zip_source_free(buffer);
            throw Error(QStringLiteral("Не удалось записать книгу."));
        }
        if (n == 0)
            break;
        result.append(chunk, qsizetype(n));
    }
    zip_source_close(buffer);
    zip_source_free(buffer);
    return result;
}

} // namespace stadex
