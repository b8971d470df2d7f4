#include "platform/widgets.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableView>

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

void widenToShowColumns(QTableView *grid)
{
    int needed = grid->horizontalHeader()->length() + 2 * grid->frameWidth()
                 + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (grid->verticalHeader()->isVisibleTo(grid))
        needed += grid->verticalHeader()->sizeHint().width();
    if (const QScreen *shown = grid->screen())
        needed = qMin(needed, shown->availableGeometry().width() * 4 / 5);
    grid->setMinimumWidth(needed);
}

void selectAllOnClick(QLineEdit *edit)
{
    static SelectOnClick *filter = new SelectOnClick;
    edit->installEventFilter(filter);
}

} // namespace stadex
