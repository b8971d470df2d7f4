#pragma once

#include "summary/summaryrun.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;

namespace stadex {

// The summary window: region, district and year, the check-and-sum run and
// its printable log.
class TFormLogTest : public QDialog {
    Q_OBJECT
public:
    explicit TFormLogTest(QWidget *parent = nullptr);

    // Fills the lists and preselects the workstation's region and year.
    void formShow();
    void clearLog();
    QStringList logLines() const;

    // How the run opens the workbook copy (tests give an in-memory one).
    void setWorkbookOpener(SummaryWorkbookOpener opener) { m_opener = std::move(opener); }

public slots:
    void cbChsRegSelect();
    void btnSelectClick();
    void BitBtnPrintLogClick();

private:
    void fillDistricts();

    QComboBox *m_region = nullptr;
    QComboBox *m_district = nullptr;
    QComboBox *m_year = nullptr;
    QPlainTextEdit *m_log = nullptr;
    SummaryWorkbookOpener m_opener;
};

// The one summary window, created on first use.
TFormLogTest *summaryWindow();

} // namespace stadex
