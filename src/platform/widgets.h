#pragma once

#include <QComboBox>
#include <QString>

class QLineEdit;
class QTableView;

namespace stadex {

// A list whose drop-down is as wide as its widest item, also when the list
// itself is narrower; the drop-down stays on the screen.
class WideList : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

// A list the operator may pick from or type into; typed text is never added
// to the items.
QComboBox *editableList(QWidget *parent, const QString &objectName);

// Widens every shown column of the grid until its title and the texts of
// its rows fit; a column already wide enough keeps its width.
void fitColumnsToContents(QTableView *grid);

// Asks for the room the grid needs to show every column whole, so a window
// laid out around it grows to it; at most most of the screen's width, past
// that the grid scrolls.
void widenToShowColumns(QTableView *grid);

// A mouse click into the edit, when it has not had the focus, selects its
// whole text, as Tab and Enter do: what is typed next replaces it.
void selectAllOnClick(QLineEdit *edit);

} // namespace stadex
