#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;

namespace stadex {

// The old header (record key by names) the key editor starts from.
struct OldHeader {
    QString region, district, farm, category, breed, type, year;
};

// The key editor: moves the stored records of the current key (the old
// header, shown by names on the left) to the key chosen by names on the
// right, in one data table or in all eighteen.
class TFormEditTitleTable : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditTitleTable(QWidget *parent = nullptr);

    // The tables a save works on: one, or all eighteen (then the save asks
    // first).
    void setScope(const QStringList &tables);
    const QStringList &scope() const { return m_scope; }
    bool allTables() const;

    // Shows the old header on the left and fills the lists with it chosen.
    void openOn(const OldHeader &old);

public slots:
    void cbRegionSelect();
    void cbRajonSelect();
    void cbKodPorSelect();
    void sbSaveClick();
    void sbCancelClick();
    void sbCloseClick();

protected:
    // The close handler: the browser's list is reloaded.
    void done(int result) override;

private:
    void buildWindow();
    void fillDistricts(const QString &region);
    void fillFarms(const QString &region, const QString &district);
    void fillTypes(const QString &breedCode);
    QStringList oldValues() const;
    QStringList newValues() const;

    QStringList m_scope;
    QLabel *m_lblRegion, *m_lblRajon, *m_lblXoz, *m_lblKatXoz, *m_lblPoroda, *m_lblTyp, *m_lblYear;
    QComboBox *m_cbRegion, *m_cbRajon, *m_cbXoz, *m_cbKatXoz, *m_cbKodPor, *m_cbTyp, *m_cbYear;
};

// The editor's single instance, created on first use and kept.
TFormEditTitleTable *formEditTitleTable();

} // namespace stadex
