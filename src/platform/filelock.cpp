#include "platform/filelock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stadex {

FileLock::FileLock(const QString &lockFile) : m_lockFile(lockFile)
{
    const QByteArray path = QFile::encodeName(lockFile);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // a folder that cannot be written
    if (m_fd < 0) {
        // Only a lock file that is not there and cannot be made means that
        // nobody can write there; one that is there but cannot be opened
        // (another owner's, no rights, a link to nowhere) guards all the same.
        struct stat entry;
        m_state = ::lstat(path.constData(), &entry) == 0 ? State::Unusable : State::NotMade;
        return;
    }
    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_state = State::Held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::Taken : State::Unusable;
    ::close(m_fd);
    m_fd = -1;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString unusableLockText(const QString &lockFile, const QString &what)
{
    return QStringLiteral("Файл блокировки %1 нельзя открыть или занять, поэтому нельзя проверить, не работает "
                          "ли с %2 другая программа Stadex. Запуск невозможен: проверьте права на этот файл.")
        .arg(QDir::toNativeSeparators(lockFile), what);
}

} // namespace stadex
