#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace stadex {

// Receives the lines of a job's log one at a time, as they are written.
using LogSink = std::function<void(const QString &line)>;

// The region and year of the settings row k1obl.
struct Settings {
    int region = 0;
    int year = 0;
};
// Empty when k1obl holds no row or its values are not numbers.
std::optional<Settings> readSettings();

// Told when the settings row is missing and nothing was done.
extern const char kFirstSettingsNotice[];

// A new installation: no settings row and an empty region book, so the
// settings can name no region yet. Its first receive takes the books that
// belong to no region; districts and farms come with the next receive, after
// the settings.
bool awaitingFirstBooks();

// The reference books a receive replaces, in their order.
const QStringList &receivedBooks();

// region + "stadex" + ddMMyyHHmm + ".db"
QString CreateNameForOutFile(int region, const QDateTime &time);

struct SendResult {
    QString file;          // the file written into out/, empty when none is left
    bool sentSomething = false;
};

// Writes the region's districts and farms and the year's report tables into a
// new file in the program folder's out/, built from stadexblank.db (written
// when missing); the file holds those twenty tables and no other. It is built
// as out/<name>.part and renamed to its name once whole and closed, so out/
// never holds a part of a send under a name the office takes. Sets the
// current key's region and year. Throws stadex::Error; a failed send leaves
// no file of its own behind.
SendResult sendRegion(const QString &exeDir, const QDateTime &time, const LogSink &log);

// Removes what sends stopped on the way left in the program folder's out/:
// the *.db.part files and their journals.
void removeUnfinishedSends(const QString &exeDir);

// Reads every regular file in/*.db in file-name order; each file replaces the
// reference books in one transaction, or is refused with a log line and
// changes nothing.
void receiveFiles(const QString &exeDir, const LogSink &log);

} // namespace stadex
