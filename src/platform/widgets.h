#pragma once

#include <QComboBox>
#include <QLabel>
#include <QString>

class QLineEdit;
class QTableView;

namespace stadex {

// A list whose drop-down is as wide as its widest item, also when the list
// itself is narrower; the drop-down stays on the screen. An editable one
// shows the start of a name too long for it whenever the operator is not
// typing in it.
class WideList : public QComboBox {
public:
    explicit WideList(QWidget *parent = nullptr);
    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showStart();
};

// A line of text that shows as much of its text as fits and marks the cut
// with an ellipsis, so a long text never runs into its neighbour nor widens
// the window. The whole text is its tip.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(QWidget *parent, Qt::TextElideMode elide);
    void setWholeText(const QString &text);
    QString wholeText() const { return m_text; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showText();

    Qt::TextElideMode m_elide;
    QString m_text;
};

// A list the operator may pick from or type into; typed text is never added
// to the items.
QComboBox *editableList(QWidget *parent, const QString &objectName);

// Widens every shown column of the grid until its title and the texts of
// its rows fit; a column already wide enough keeps its width.
void fitColumnsToContents(QTableView *grid);

// A mouse click into the edit, when it has not had the focus, selects its
// whole text, as Tab and Enter do: what is typed next replaces it.
void selectAllOnClick(QLineEdit *edit);

// Places a top-level window that is about to be shown in the middle of the
// free room (the screen less its panels) of the screen that shows the
// program's main window: the window its parents lead up to, or else the
// main window of the application. The frame around the window is counted
// where it is known (from an earlier showing, or else the main window's).
// A window larger than that room keeps its title bar on the screen. A window
// already shown stays where it is: the operator may have moved it.
void centreOnScreen(QWidget *window);

} // namespace stadex
