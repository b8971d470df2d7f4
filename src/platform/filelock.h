#pragma once

#include <QString>

namespace stadex {

// A lock that the operating system keeps on a lock file while the process
// lives, so a program that ends in any way leaves none behind and a copied
// lock file carries none.
class FileLock {
public:
    enum class State {
        Held,     // this object holds the lock
        NotMade,  // no lock file, and none can be made: nothing can be written there
        Taken,    // another program holds it
        Unusable, // the lock file is there but cannot be opened or locked
    };

    explicit FileLock(const QString &lockFile);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    State state() const { return m_state; }
    // Another program holds it, or it cannot be taken: either way the work
    // it guards must not start.
    bool refused() const { return m_state == State::Taken || m_state == State::Unusable; }
    QString lockFile() const { return m_lockFile; }

private:
    QString m_lockFile;
    int m_fd = -1;
    State m_state = State::NotMade;
};

// The operator's text when a lock file exists but cannot be taken; `what`
// names what it guards ("папкой …", "базой данных …").
QString unusableLockText(const QString &lockFile, const QString &what);

} // namespace stadex
