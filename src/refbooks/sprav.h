#pragma once

#include "refbooks/books.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QSqlQueryModel;
class QTableView;
class QToolButton;

namespace stadex {

class ElidedLabel;
class TFormAddNewOrg;
class TFormAddNewRajon;

// The reference-book window: one book at a time in a read-only grid over a
// model of its own, with a search list (a district filter in the farm book),
// the list to a workbook, and for districts and farms their editors. It is
// not modal, and the next book opened replaces what it shows.
class TFormSprav : public QWidget {
    Q_OBJECT
public:
    // The window, created on the first book and kept; null before that.
    static TFormSprav *existing();
    // Shows the window on the book. Books 2 and 3 need the workstation's
    // region: without it a notice is shown and nothing changes (false).
    static bool openBook(QWidget *parent, int book);

    int tag() const { return m_book; }
    std::optional<int> region() const { return m_region; }
    QSqlQueryModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    // The list as it stands (a district filter included), row by row.
    BookRows rows() const;
    int currentRow() const;
    void setCurrentRow(int row);
    TFormAddNewRajon *districtEditor();
    TFormAddNewOrg *farmEditor();
    // The line naming the workbook "Печать" wrote last; empty before.
    QString writtenLine() const;

public slots:
    void SpdBtnSearchClick();
    void SpdBtnAddClick();
    void SpdBtnEditClick();
    void SpdBtnDeleteClick();
    void SpdBtnPrintClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TFormSprav(QWidget *parent);
    void showBook(int book, std::optional<int> region);
    // Reopens the book's whole list with its column settings; the caption,
    // the search list and the buttons stay.
    void reloadList();
    void setList(QSqlQuery &&query);
    void fillSearchList();
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    int rowRegion() const;

    static QPointer<TFormSprav> s_window;

    int m_book = 0;
    std::optional<int> m_region;
    QSqlQueryModel *m_model;
    QTableView *m_grid;
    QLabel *m_lblSearch;
    QComboBox *m_cbSearch;
    QToolButton *m_add;
    QToolButton *m_edit;
    QToolButton *m_delete;
    ElidedLabel *m_written; // names the list last written to a workbook
    TFormAddNewRajon *m_districtEditor = nullptr;
    TFormAddNewOrg *m_farmEditor = nullptr;
};

} // namespace stadex
