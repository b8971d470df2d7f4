#pragma once

#include "platform/state.h"

#include <QDialog>
#include <QString>
#include <QVariantList>

class QComboBox;
class QLabel;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QToolButton;

namespace stadex {

// The browser of stored records: every stored record of one report table
// (selector 1 … 18 in table order), or the keys stored in tabl1 (selector
// 0), with the names of the key joined from the reference books.
class TFormCorrect : public QDialog {
    Q_OBJECT
public:
    explicit TFormCorrect(QWidget *parent = nullptr);

    // The show handler: reloads the list and the filter lists for the
    // selector in appState().correctTableNo.
    void FormShow();
    // Reloads the list for the current selector and filter; the row count.
    int ShowCorrectGrid();

    QSqlQueryModel *listModel() const { return m_model; }
    int selector() const { return m_selector; }
    // The current list row (-1 when the list is empty).
    int currentRow() const;
    void setCurrentRow(int row);
    // A field of the current row by its name ("spobl.im", "kobl", "T141").
    QVariant field(const QString &name) const;
    // The record key of the current row.
    RecordKey currentKey() const;

public slots:
    void btnFiltrClick();
    void SpdBtnDeleteClick();
    void SpdBtnEditClick();
    void btnCorrectClick();

protected:
    // The close handler: clears the filter so the next opening is unfiltered.
    void done(int result) override;

private:
    void buildWindow();
    void fillFilterLists();
    void setUpColumns();
    void updateButtons();
    void DeleteRecord(const QString &table);
    QString dataTable() const;
    int column(const QString &name) const;

    int m_selector = 0;
    QString m_filterDistrict; // the first condition: district or line
    QString m_filterBreed;    // the second condition: breed
    bool m_filterActive = false;

    QLabel *m_label1 = nullptr;
    QComboBox *m_cbRajon = nullptr;
    QComboBox *m_cbPoroda = nullptr;
    QPushButton *m_btnFiltr = nullptr;
    QToolButton *m_spdBtnEdit = nullptr;
    QToolButton *m_spdBtnDelete = nullptr;
    QToolButton *m_spdBtnSave = nullptr;
    QToolButton *m_spdBtnCancel = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_btnCorrect = nullptr;
    QSqlQueryModel *m_model = nullptr;
};

// The browser's single instance; null before its first use.
TFormCorrect *formCorrect();
// The single instance, created on first use and owned by the window of
// `owner` (the main window).
TFormCorrect *ensureFormCorrect(QWidget *owner);

} // namespace stadex
