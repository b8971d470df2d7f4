#pragma once

#include "summary/summarysheet.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace stadex {

// The summary workbook a run writes into.
class SummaryWorkbook {
public:
    virtual ~SummaryWorkbook() = default;
    // The named sheet; throws stadex::Error when the workbook has none.
    virtual SummarySheet &sheet(const QString &name) = 0;
    // Saves the whole workbook; throws stadex::Error on failure.
    virtual void save() = 0;
};

// Opens the working copy at the given path.
using SummaryWorkbookOpener = std::function<std::unique_ptr<SummaryWorkbook>(const QString &path)>;

struct SummaryRequest {
    QString regionName;   // as typed or chosen
    QString districtName; // empty: the whole region
    QString year;
};

struct SummaryOutcome {
    QStringList log;       // the lines for the window's log, in order
    bool written = false;  // a workbook with data was saved
    QString workbookPath;  // doc/stadmo_schet.xlsx when written
    QString error;         // a database error that ended the run; the log
                           // keeps the lines written before it
};

// Steps of a run that a progress display or a benchmark may follow.
enum class SummaryStep {
    KeysChecked,   // the all-links check of every key is done
    SheetWritten,  // a table's sheet is written (label given)
    WorkbookSaved, // the workbook is saved after that table (label given)
};
using SummaryWatcher = std::function<void(SummaryStep step, const QString &label)>;

// Checks every stored key of the region (or district) and year against all
// cross-table links and, when every key passes, sums the report tables into
// a fresh copy of the summary workbook template `templateName` in doc/; the
// copy is opened through `open`. `watch`, when given, hears of each step.
SummaryOutcome runSummary(const SummaryRequest &request, const QString &templateName,
                          const SummaryWorkbookOpener &open, const SummaryWatcher &watch = {});

} // namespace stadex
