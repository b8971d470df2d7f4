/*
 * Test doubles for the program's dialog, launcher, clock and printer services, which record each
 * request and answer from values the test sets beforehand, and a scope object that installs a
 * Services set and restores the one it replaced. A test queues answers or files, or sets fail,
 * before it acts, then reads shown(), opened, title and lines.
 */
#pragma once

#include "platform/services.h"

#include <QList>
#include <QQueue>

namespace stadex {

// Records every dialog shown and answers questions from a queue. An empty
// queue answers Yes/OK and an empty file name.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Information, Finding, YesNo, OkCancel, Message, Error, OpenFile };
    struct Shown {
        Kind kind;
        QString caption;
        // The caption stays empty for message and error entries, and the text for open-file
        // entries.
        QString text;
    };

    void information(const QString &text) override;
    void finding(const QString &text) override;
    bool confirmYesNo(const QString &caption, const QString &text) override;
    bool confirmOkCancel(const QString &caption, const QString &text) override;
    void message(const QString &text) override;
    void error(const QString &text) override;
    QString openFile(const QString &caption, const QString &directory,
                     const QString &filter) override;

    void queueAnswer(bool yes) { m_answers.enqueue(yes); }
    void queueFile(const QString &path) { m_files.enqueue(path); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    // Clears the record only; queued answers and files stay.
    void clear() { m_shown.clear(); }

private:
    bool nextAnswer();
    QList<Shown> m_shown;
    QQueue<bool> m_answers;
    QQueue<QString> m_files;
};

class RecordingLauncher : public Launcher {
public:
    // Every path is recorded and reported as opened.
    bool open(const QString &path) override
    {
        opened.append(path);
        return true;
    }
    QStringList opened;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime &time) : time(time) {}
    QDateTime now() const override { return time; }
    QDateTime time;
};

class RecordingPrinter : public LinePrinter {
public:
    void print(const QString &title, const QStringList &lines) override;
    QString title;
    QStringList lines;
    // Counts only the prints that did not throw.
    int jobs = 0;
    bool fail = false;
};

// Installs the given doubles for the lifetime of the object and puts the
// previous services back afterwards.
class ServicesScope {
public:
    // installServices hands back the services it replaced, and they are kept for the destructor;
    // copying is deleted so they are put back only once.
    explicit ServicesScope(const Services &replacement) : m_previous(installServices(replacement)) {}
    ~ServicesScope() { installServices(m_previous); }
    ServicesScope(const ServicesScope &) = delete;
    ServicesScope &operator=(const ServicesScope &) = delete;

private:
    Services m_previous;
};

} // namespace stadex
