#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace stadex {

// Region names in name order.
QStringList regionNames();

enum class SettingsOutcome { Saved, Incomplete, UnknownRegion };
// Replaces the settings row by the given region and year, in one transaction.
// An empty text or an unknown region leaves the row as it was; so does a
// year that is not a whole number (ConversionError).
SettingsOutcome storeSettingsRow(const QString &regionName, const QString &yearText);

// Switches the working database to the file given: it is opened first, and
// only when it opens is it written to stadex.ini and used. On failure
// (stadex::Error) the old connection and stadex.ini stay.
void switchDatabase(const QString &path);

// The settings window: the workstation's region and year, and the path of
// the working database.
class TFormOption : public QDialog {
    Q_OBJECT
public:
    explicit TFormOption(QWidget *parent = nullptr);

    void setPath(const QString &path);

public slots:
    void formShow();
    void Button1Click();
    void btnChoosePathClick();
    void btnSavePathClick();

signals:
    // Text for the main window's prompt line and database panel.
    void promptChanged(const QString &text);
    void databaseChanged(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void showStoredRow();

    QComboBox *m_region = nullptr;
    QComboBox *m_year = nullptr;
    QLineEdit *m_path = nullptr;
};

} // namespace stadex
