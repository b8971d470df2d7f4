#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace stadex {

// A small file system in memory mounted on a folder for the life of the
// object, to be filled up so that writes in it meet a full disk. Mounting
// needs root; mounted() says whether it worked.
class FullDisk {
public:
    // The folder is made when missing; what it held stays hidden meanwhile.
    FullDisk(const QString &folder, int kilobytes) : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path(const QString &name) const { return m_folder + u'/' + name; }

    // Fills the disk but for `spare` bytes.
    void fill(qint64 spare = 0)
    {
        QFile filler(path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        const qint64 kept = filler.size() - spare;
        filler.resize(qMax<qint64>(0, kept - kept % 4096));
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace stadex
