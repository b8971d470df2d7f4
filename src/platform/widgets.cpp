#include "platform/widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QTableView>
#include <QWindow>

namespace stadex {

namespace {

// The application gives a clicked edit the focus before the press reaches
// it; the press that brought the focus selects the whole text instead of
// placing the caret, as Tab does.
class SelectOnClick : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = static_cast<QLineEdit *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            edit->setProperty(kClicked, static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason);
            return false;
        case QEvent::FocusOut:
            edit->setProperty(kClicked, false);
            return false;
        case QEvent::MouseButtonPress:
            if (!edit->property(kClicked).toBool())
                return false;
            edit->setProperty(kClicked, false);
            edit->selectAll();
            return true;
        default:
            return false;
        }
    }

private:
    static constexpr const char *kClicked = "stadexFocusByClick";
};

} // namespace

WideList::WideList(QWidget *parent) : QComboBox(parent)
{
    // A name chosen from the list or put in by the program is shown from its
    // start; typing keeps the caret where the operator puts it.
    connect(this, &QComboBox::currentIndexChanged, this, &WideList::showStart);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!hasFocus())
            showStart();
    });
}

void WideList::showStart()
{
    if (QLineEdit *edit = lineEdit())
        edit->setCursorPosition(0);
}

void WideList::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    showStart();
}

void WideList::showPopup()
{
    QComboBox::showPopup();
    QAbstractItemView *items = view();
    QWidget *popup = items->window();
    if (!popup || popup == window())
        return;
    int widest = 0;
    for (int row = 0; row < count(); ++row)
        widest = qMax(widest, items->sizeHintForIndex(model()->index(row, modelColumn(), rootModelIndex())).width());
    const int needed = widest + popup->width() - items->viewport()->width();
    if (popup->width() >= needed)
        return;
    QRect place = popup->geometry();
    place.setWidth(needed);
    if (const QScreen *shown = screen()) {
        const QRect available = shown->availableGeometry();
        if (place.right() > available.right())
            place.moveRight(available.right());
        if (place.left() < available.left())
            place.moveLeft(available.left());
    }
    popup->setGeometry(place);
}

ElidedLabel::ElidedLabel(QWidget *parent, Qt::TextElideMode elide) : QLabel(parent), m_elide(elide) {}

// The text never asks for more room than the line is given.
QSize ElidedLabel::minimumSizeHint() const { return QSize(0, QLabel::minimumSizeHint().height()); }
QSize ElidedLabel::sizeHint() const { return QSize(0, QLabel::sizeHint().height()); }

void ElidedLabel::setWholeText(const QString &text)
{
    m_text = text;
    setToolTip(text);
    showText();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showText();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showText();
}

void ElidedLabel::showText()
{
    const int room = contentsRect().width() - 2 * margin() - 2 * qMax(0, indent());
    setText(fontMetrics().elidedText(m_text, m_elide, qMax(0, room)));
}

QComboBox *editableList(QWidget *parent, const QString &objectName)
{
    auto *list = new WideList(parent);
    list->setObjectName(objectName);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

void fitColumnsToContents(QTableView *grid)
{
    if (!grid->model())
        return;
    QHeaderView *header = grid->horizontalHeader();
    const QAbstractItemView *view = grid; // the table's own measure, public through its base
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const int needed = qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (grid->columnWidth(column) < needed)
            grid->setColumnWidth(column, needed);
    }
}

void selectAllOnClick(QLineEdit *edit)
{
    static SelectOnClick *filter = new SelectOnClick;
    edit->installEventFilter(filter);
}

namespace {

// The window whose screen a new window opens on: the top of the window's
// chain of parents, or else the application's main window when it is shown.
QWidget *anchorOf(const QWidget *window)
{
    QWidget *top = window->parentWidget();
    while (top && top->parentWidget())
        top = top->parentWidget();
    if (top)
        return top;
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (candidate != window && candidate->isVisible() && qobject_cast<QMainWindow *>(candidate))
            return candidate;
    }
    return nullptr;
}

QScreen *screenOf(const QWidget *anchor)
{
    if (anchor) {
        if (QScreen *shown = QGuiApplication::screenAt(anchor->frameGeometry().center()))
            return shown;
        if (QScreen *shown = anchor->screen())
            return shown;
    }
    return QGuiApplication::primaryScreen();
}

QMargins frameOf(const QWidget *widget)
{
    const QWindow *handle = widget ? widget->windowHandle() : nullptr;
    return handle && handle->isVisible() ? handle->frameMargins() : QMargins();
}

} // namespace

void centreOnScreen(QWidget *window)
{
    if (!window || !window->isWindow() || window->isVisible())
        return;
    const QWidget *anchor = anchorOf(window);
    const QScreen *screen = screenOf(anchor);
    if (!screen)
        return;

    // The size the window will be shown with: its layout's minimum counted,
    // and the size the showing itself would give one never sized.
    window->ensurePolished();
    if (QLayout *layout = window->layout())
        layout->activate();
    if (!window->testAttribute(Qt::WA_Resized)) {
        window->adjustSize();
        window->setAttribute(Qt::WA_Resized, false);
    }

    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = frameOf(anchor);
    const QRect available = screen->availableGeometry();
    QRect outer = QRect(QPoint(0, 0), window->size()).marginsAdded(frame);
    outer.moveCenter(available.center());
    outer.moveLeft(qMax(outer.left(), available.left()));
    outer.moveTop(qMax(outer.top(), available.top()));
    // The position of a top-level window is that of its frame.
    window->move(outer.topLeft());
}

} // namespace stadex
