#pragma once

#include <QDialog>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace stadex {

// The editor of a district of the workstation's region. Save keeps the editor
// open; the list behind it is reloaded when it closes (finished()).
class TFormAddNewRajon : public QDialog {
    Q_OBJECT
public:
    enum Mode { Add = 1, Edit = 2 };

    explicit TFormAddNewRajon(QWidget *parent = nullptr);

    void startAdd(int region, const QString &regionName);
    // district is the row's code, null on a row without a district.
    void startEdit(int region, const QString &regionName, const QVariant &district,
                   const QString &name);
    int mode() const { return m_mode; }

public slots:
    void SpeedButton1Click();
    void SpdBtnCancelClick();

protected:
    void done(int result) override;

private:
    int m_mode = Add;
    int m_region = 0;
    QLabel *m_lblRegion;
    QLineEdit *m_edtCodeRajon;
    QLineEdit *m_edtNameRajon;
};

// The editor of a farm; in add mode the district list chooses the district
// the new farm goes to.
class TFormAddNewOrg : public QDialog {
    Q_OBJECT
public:
    enum Mode { Add = 1, Edit = 2 };

    explicit TFormAddNewOrg(QWidget *parent = nullptr);

    void startAdd(int region, const QString &regionName, int district,
                  const QString &districtName);
    // farm is the row's code, null on a row without a farm.
    void startEdit(int region, const QString &regionName, const QVariant &district,
                   const QString &districtName, const QVariant &farm, const QString &name);
    int mode() const { return m_mode; }
    // The district a new farm goes to.
    int chosenDistrict() const { return m_chosenDistrict; }

public slots:
    void SpeedButton1Click();
    void SpdBtnCancelClick();
    void cbRajonSelect(int index);

protected:
    void done(int result) override;

private:
    int m_mode = Add;
    int m_region = 0;
    int m_rowDistrict = 0;
    int m_chosenDistrict = 0;
    QLabel *m_lblRegion;
    QComboBox *m_cbRajon;
    QLabel *m_lblRajon;
    QLineEdit *m_edtCodeOrg;
    QLineEdit *m_edtNameOrg;
};

} // namespace stadex
