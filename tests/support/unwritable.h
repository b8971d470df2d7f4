#pragma once

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace stadex {

// Makes a file or folder unwritable for everybody for the life of the
// object: root writes past permissions, so for root it is the file system's
// immutable flag.
class Unwritable {
public:
    explicit Unwritable(const QString &path) : m_path(path), m_done(set(true)) {}
    ~Unwritable()
    {
        if (m_done)
            set(false);
    }
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;
    bool done() const { return m_done; }

private:
    bool set(bool on)
    {
        if (geteuid() != 0) {
            QFile::Permissions permissions = QFile::permissions(m_path);
            const QFile::Permissions write = QFileDevice::WriteOwner | QFileDevice::WriteUser;
            return QFile::setPermissions(m_path, on ? permissions & ~write : permissions | write);
        }
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }

    QString m_path;
    bool m_done;
};

} // namespace stadex
