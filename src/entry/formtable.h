#pragma once

#include "entry/pagebuilder.h"
#include "entry/show.h"

#include <QDialog>
#include <QList>
#include <functional>

class QTabWidget;

namespace stadex {

// Turns the names chosen on the main window into the codes of the current
// key. A name that finds no code is told to the operator and the key stays
// as it was; the result is then false.
bool CreateUpperForTables();

// Prints the lines, exactly as they stand and with no heading of their own,
// on the default printer; a failed job is told as "Ошибка печати текста.".
void PrintLines(const QStringList &lines);

// The save the pages' "Сохранить" buttons run: saveTable unless another
// routine was put in its place (tests do). An empty routine restores it.
using SaveRoutine = std::function<SaveReport(int ordinal, const CellTexts &cells)>;
void setSaveRoutine(SaveRoutine routine);

// The entry window: eighteen pages, one per report table, for the current
// key. It frees itself when closed; at most one exists at a time.
class TFormTable : public QDialog {
    Q_OBJECT
public:
    // All pages, or only the page of table `singleOrdinal` (1 … 18).
    explicit TFormTable(QWidget *parent = nullptr, int singleOrdinal = 0);
    ~TFormTable() override;

    // The window while it exists, else null.
    static TFormTable *instance();

    QTabWidget *pageControl() const { return m_pages; }
    const EntryPage &page(int ordinal) const { return m_entryPages.at(ordinal - 1); }
    int currentOrdinal() const;
    // Switches to the page of table `ordinal`; the page reloads.
    void showPage(int ordinal);

    // True when every cell of the active page reads "0".
    bool IsAllNull() const;

    // Puts a loaded row into the page of its table (the show routine's part
    // on the window): cells, key labels, mode and names.
    void showStoredRow(const ReportTable &table, const StoredRow &row);

    // Reloads the stored rows of table 14 and their totals into its page.
    void showTable14List();
    // The navigator of the table-14 list: a move, or the delete button,
    // which removes the list's current row after the operator agrees and
    // then reloads the list and reruns the cross-table check.
    void DBNavigatorTbl14Click(int button);

    void save(int ordinal);
    void cancel(int ordinal);
    void exportPage(int ordinal);
    // The line naming the workbook an export wrote last; empty before.
    QString writtenLine() const;
    // Prints the findings in the page's memo.
    void printMemo(int ordinal);
    // The check of cell `index` (in the table's cell order) of table
    // `ordinal` when the operator leaves it: a failure shows its message and
    // puts the focus back; the cells it fills get their new texts.
    void cellLeft(int ordinal, int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Sizes the window so that every page shows all its cells, within the
    // screen.
    void fitToPages();
    void pageShown(int index);
    // The page of table 14 (the one with the row list), null in
    // single-table mode on another page.
    EntryPage *table14Page();
    void setKeyLabels(EntryPage &page);
    void showTable14Page(EntryPage &page);
    void showBreedPick(const ReportTable &table, EntryPage &page, const StoredRow &row);
    void pickImprovingBreed(int ordinal);
    void afterSave(int ordinal, bool written);
    // The all-links check of the current key into the page's memo, with the
    // page's own figure taken from its cell.
    void allLinksCheck(int ordinal);
    void closeSoon();

    QTabWidget *m_pages = nullptr;
    QList<EntryPage> m_entryPages;
    bool m_shownOnce = false;
    bool m_inLeaveCheck = false;
};

// The window opened from the main window on its first page: the codes of
// the chosen names are looked up first; without them it does not open.
// Returns the window (shown non-modally when `modal` is false), or null.
TFormTable *createEntryWindow(QWidget *parent, int singleOrdinal = 0);

} // namespace stadex
