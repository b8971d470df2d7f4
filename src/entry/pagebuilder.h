#pragma once

#include "platform/widgets.h"
#include "tables/registry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QPushButton;
class QTableView;
class QWidget;

namespace stadex {

// The widgets of one entry page that the window works with.
struct EntryPage {
    const ReportTable *table = nullptr;
    QWidget *widget = nullptr;         // the tab sheet
    QList<QWidget *> cells;            // in the table's cell order
    QHash<QString, QWidget *> cellByName;
    QHash<QString, QLabel *> keyLabels; // "lblObl" … "lblTyp", "lblYear" without suffix
    QPlainTextEdit *memo = nullptr;
    QLabel *modePanel = nullptr;       // status bar panel 0
    ElidedLabel *namesPanel = nullptr; // status bar panel 1, cut at its end when long
    QToolButton *save = nullptr;
    QToolButton *cancel = nullptr;
    QToolButton *toExcel = nullptr;
    QToolButton *editTitleAll = nullptr;
    QToolButton *deleteAll = nullptr;
    QToolButton *close = nullptr;
    // Beside the buttons: the workbook the export button wrote last.
    ElidedLabel *written = nullptr;
    QPushButton *print = nullptr;
    // Tables 12 and 13: the improving-breed list and the two code labels.
    QComboBox *breedList = nullptr;
    QLabel *improvedCode = nullptr;  // lblTM1231 / lblTM1381
    QLabel *improvingCode = nullptr; // lblTM1232 / lblTM1382
    // Table 14: the key's stored rows and the totals of their four counts.
    QTableView *rowList = nullptr;   // DBGridTbl14
    QList<QLabel *> rowTotals;       // lblT143 … lblT146
    QLabel *rowTotalsCaption = nullptr; // "Всего", left of the totals
    // Its navigator (DBNavigatorTbl14): first, prior, next, last, delete.
    QWidget *rowNavigator = nullptr;
    QList<QToolButton *> rowMoves;
    QToolButton *rowDelete = nullptr;
};

// Builds the tab sheet of a report table from its registry entry: header
// labels, title, printed head, cells, buttons, memo and status bar. Cells
// get their input rules (masks, key filters, placeholder removal); the
// caller connects the buttons. The page is made a child of `window` (the
// entry window, until the caller puts it on its page control), so that its
// texts are measured in the window's font.
EntryPage buildEntryPage(const ReportTable &table, int editButtonsNumber, QWidget *window = nullptr);

// Table 14: puts each total under its column of the loaded list, and the
// caption "Всего" left of them.
void alignRowTotals(EntryPage &page);

// Table 14: the widths of the list's columns, given their display widths in
// characters. A column is as wide as its display width, and at least as wide
// as its values and its title on two lines; where the list is too narrow for
// all display widths, the columns give up what they have above that least
// width, each in proportion.
void fitRowListColumns(QTableView *list, const QList<int> &displayWidths);

// Reads a cell as the save reads it: text() of integer cells, displayText()
// of masked decimal cells, the chosen text of a list.
QString cellText(const CellSpec &definition, const QWidget *cell);
// Reads a cell as its leave check reads it: as cellText(), except that a
// masked whole-number cell gives its value text (see valueText()).
QString leaveCheckText(const CellSpec &definition, const QWidget *cell);
void setCellText(QWidget *cell, const QString &text);

// Key filter of the two unmasked decimal cells: judges `typed` against the
// cell's whole text; gives the character to enter, or a null QChar when the
// key is cancelled. `digitsBeforeComma` is 2 for average age in calvings
// and 3 for the daily milk yield.
QChar filterDecimalKey(const QString &text, QChar typed, int digitsBeforeComma);

// A drawn head image (lines painted, texts as labels) placed on `parent`.
QWidget *headDrawing(const HeadImage &image, QWidget *parent);

// The value text of a masked whole-number cell: what it shows without the
// placeholders before the first digit and after the last; a placeholder
// between two digits stays as a blank ("4_500_" gives "4 500", not a number).
QString valueText(const QString &displayText);

// The text an integer cell that closes up keeps when it is left: trimmed,
// placeholders removed, the digits closed up.
QString withoutPlaceholders(const QString &displayText);

} // namespace stadex
