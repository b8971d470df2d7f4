#pragma once

#include "testdoubles.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace stadex {

// A temporary program folder with the test doubles installed. With seed, the
// folder gets a database holding the demo region's reference books and
// settings row, and the connection is open on it.
class Workplace {
public:
    enum class Seed { None, Books, BooksAndSettings };
    explicit Workplace(Seed seed = Seed::BooksAndSettings);
    ~Workplace();

    QString home() const { return m_home; }
    QString path(const QString &relative) const { return m_home + relative; }

    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    FixedClock clock{QDateTime(QDate(2025, 11, 3), QTime(14, 5, 9))};
    RecordingPrinter printer;

private:
    QTemporaryDir m_dir;
    QString m_home;
    ServicesScope m_scope;
};

} // namespace stadex
