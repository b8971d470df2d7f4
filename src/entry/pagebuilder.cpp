#include "entry/pagebuilder.h"

#include "tables/heads.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QtMath>
#include <QPushButton>
#include <QScrollArea>
#include <QHeaderView>
#include <QStatusBar>
#include <QStyleOptionHeader>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace stadex {

namespace {

constexpr int kBodyTop = 48;   // page y where heads and cells begin
constexpr int kRowPitch = 26;
constexpr int kCellHeight = 22;
// No text of a printed head is drawn in a smaller letter than this.
constexpr int kSmallestLetter = 9;

// One image of a printed head: its lines are painted, its texts are labels,
// each in the room up to the first line across it on its right. A text too
// long for that room wraps onto the lines below it, down to the next line or
// text under it; only where even that is too little does it take a smaller
// letter, never below kSmallestLetter.
class HeadDrawing : public QWidget {
public:
    HeadDrawing(const HeadImage &image, QWidget *parent) : QWidget(parent), m_image(image)
    {
        setObjectName(image.name);
        setGeometry(image.place);
        QFont small = font();
        small.setPixelSize(kHeadLetter);
        setFont(small);
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (const HeadText &text : image.texts)
            placeText(text);
        // The surface holds its texts whole, also where a letter's line
        // reaches past the bottom of the drawing.
        int bottom = height();
        for (const QLabel *text : findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            bottom = qMax(bottom, text->geometry().bottom() + 1);
        resize(width(), bottom);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawLines(m_image.lines);
    }

private:
    static constexpr int kHeadLetter = 11;

    // The first vertical line right of `left` that crosses the rows from
    // `top` up to `bottom` (not included).
    int rightLimit(int left, int top, int bottom) const
    {
        int right = width();
        for (const QLine &line : std::as_const(m_image.lines)) {
            if (line.x1() != line.x2() || line.x1() <= left || qMax(line.y1(), line.y2()) < top
                || qMin(line.y1(), line.y2()) >= bottom)
                continue;
            right = qMin(right, line.x1());
        }
        return right;
    }

    // The first horizontal line or other text below `top` within [left, right).
    int bottomLimit(const HeadText &text, int right) const
    {
        const int left = text.at.x();
        const int top = text.at.y();
        int bottom = height();
        for (const QLine &line : std::as_const(m_image.lines)) {
            if (line.y1() != line.y2() || line.y1() <= top || qMax(line.x1(), line.x2()) <= left
                || qMin(line.x1(), line.x2()) >= right)
                continue;
            bottom = qMin(bottom, line.y1());
        }
        const QFontMetrics metrics = fontMetrics();
        for (const HeadText &other : std::as_const(m_image.texts)) {
            if (other.at.y() <= top || other.at.x() >= right
                || other.at.x() + metrics.horizontalAdvance(other.text) <= left)
                continue;
            bottom = qMin(bottom, other.at.y());
        }
        return bottom;
    }

    void placeText(const HeadText &text)
    {
        const int left = text.at.x();
        const int top = text.at.y();
        if (rightLimit(left, top, top + 1) - left - 1 <= 0)
            return; // beyond the drawing surface: the bitmap cuts it off
        auto *shown = new QLabel(text.text, this);
        shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont letter = font();
        int room = 0;
        for (int size = kHeadLetter; size >= kSmallestLetter; --size) {
            letter.setPixelSize(size);
            const QFontMetrics metrics(letter);
            // The room up to the first line across the letters, which reach
            // down to the baseline and the text's own descenders, not to
            // the full height of the font's line.
            const int inkBottom = top + metrics.ascent() + qMax(0, metrics.tightBoundingRect(text.text).bottom()) + 1;
            const int right = rightLimit(left, top, inkBottom);
            room = right - left - 1;
            shown->setFont(letter);
            shown->setWordWrap(false);
            if (metrics.size(Qt::TextExpandTabs, text.text).width() <= room) {
                shown->setGeometry(left, top, room, shown->sizeHint().height());
                return;
            }
            shown->setWordWrap(true);
            const int wrapped = shown->heightForWidth(room);
            if (wrapped <= bottomLimit(text, right) - top
                && metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text.text).width() <= room
                && rightLimit(left, top, top + wrapped - metrics.descent()) >= right) {
                shown->setGeometry(left, top, room, wrapped);
                return;
            }
        }
        // Too long even so: the page shows what fits.
        shown->setWordWrap(false);
        shown->setGeometry(left, top, qMax(1, room), shown->sizeHint().height());
    }

    HeadImage m_image;
};

// Input rules of the cells: placeholder removal when an integer cell that
// closes up is left, the key filter of the two unmasked decimal cells.
class CellInputRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = static_cast<QLineEdit *>(watched);
        const int digits = edit->property("digitsBeforeComma").toInt();
        if (event->type() == QEvent::FocusOut && digits == 0) {
            const QString kept = withoutPlaceholders(edit->displayText());
            if (kept != edit->text() || edit->displayText().contains(QLatin1Char('_')))
                edit->setText(kept);
        } else if (event->type() == QEvent::KeyPress && digits > 0) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->text().isEmpty() || key->key() == Qt::Key_Backspace
                || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
                || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            const QChar typed = key->text().at(0);
            const QChar entered = filterDecimalKey(edit->text(), typed, digits);
            if (entered.isNull())
                return true;
            if (entered != typed) {
                edit->insert(QString(entered));
                return true;
            }
        }
        return false;
    }
};

int maskWidth(const CellSpec &cell)
{
    int characters = 5;
    if (!cell.mask.isEmpty())
        characters = int(cell.mask.section(QLatin1Char(';'), 0, 0).size());
    else if (cell.editor == CellEditor::ReadOnly)
        characters = 6;
    return qMax(30, characters * 7 + 12);
}

QWidget *makeCell(const CellSpec &definition, QWidget *parent, CellInputRules *rules)
{
    if (definition.editor == CellEditor::LineList) {
        // A line is picked from the list or typed.
        return editableList(parent, definition.name);
    }
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(definition.name);
    switch (definition.editor) {
    case CellEditor::Masked:
        edit->setInputMask(definition.mask);
        if (definition.kind != ValueKind::Decimal && definition.closesUp)
            edit->installEventFilter(rules);
        selectAllOnClick(edit);
        break;
    case CellEditor::Plain:
        edit->setMaxLength(5);
        edit->setProperty("digitsBeforeComma", definition.name == QLatin1String("meTM210") ? 2 : 3);
        edit->installEventFilter(rules);
        selectAllOnClick(edit);
        break;
    case CellEditor::ReadOnly: {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        QPalette grey = edit->palette();
        grey.setColor(QPalette::Base, QColor(0xd4, 0xd0, 0xc8));
        edit->setPalette(grey);
        break;
    }
    case CellEditor::LineList:
        break;
    }
    edit->setText(QStringLiteral("0"));
    return edit;
}

QToolButton *speedButton(const QString &name, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(hint);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

QLabel *label(const QString &text, QWidget *parent, const QString &name = QString())
{
    auto *result = new QLabel(text, parent);
    if (!name.isEmpty())
        result->setObjectName(name);
    return result;
}

// The header row of key codes and the title line with the year.
int placeHeader(const ReportTable &table, EntryPage &page, QWidget *body)
{
    const QString suffix = table.keySuffix;
    const QList<QPair<const char *, const char *>> captions{
        {"Область -", "lblObl"},           {"Район -", "lblRaj"},
        {"Хозяйство -", "lblXoz"},         {"Кат. хозяйства -", "lblKatXoz"},
        {"Порода -", "lblPor"},            {"Тип породы", "lblTyp"},
    };
    int x = 8;
    for (const auto &[caption, name] : captions) {
        QLabel *text = label(QString::fromUtf8(caption), body);
        text->move(x, 4);
        text->adjustSize();
        QLabel *value = label(QString(), body, QLatin1String(name) + suffix);
        value->setGeometry(x + text->width() + 4, 4, 44, qMax(16, value->fontMetrics().height()));
        page.keyLabels.insert(QLatin1String(name), value);
        x += text->width() + 56;
    }

    // A title too long for one line wraps; the year then stands at the
    // right of its last line, one blank after its text.
    constexpr int kTitleWidth = 680;
    QLabel *title = label(table.title, body);
    const QFontMetrics metrics = title->fontMetrics();
    const QString lastLine = table.title.section(QLatin1Char('\n'), -1);
    int yearLeft = 8 + metrics.horizontalAdvance(lastLine.trimmed() + QLatin1Char(' '));
    title->move(8, 24);
    if (yearLeft > kTitleWidth) {
        title->setWordWrap(true);
        title->setFixedWidth(kTitleWidth);
        title->setFixedHeight(title->heightForWidth(kTitleWidth));
        yearLeft = kTitleWidth + 14;
    } else {
        title->adjustSize();
    }
    const int titleBottom = 24 + title->height();
    const int yearTop = titleBottom - metrics.height();
    QLabel *year = label(QString(), body, QStringLiteral("lblYear") + suffix);
    year->setGeometry(yearLeft, yearTop, 36, metrics.height());
    page.keyLabels.insert(QStringLiteral("lblYear"), year);
    QLabel *after = label(table.yearWord, body);
    after->move(yearLeft + 38, yearTop);
    after->adjustSize();
    QLabel *name = label(table.tabCaption.trimmed(), body);
    name->adjustSize();
    name->move(qMax(yearLeft + 90, 862 - name->width()), yearTop);
    return qMax(kBodyTop, titleBottom + 8);
}

// Tables 12 and 13 name the improved breed (the key's type) and the
// improving breed, picked from a list, above their cells.
int placeBreedPick(const ReportTable &table, EntryPage &page, QWidget *body, int top)
{
    const BreedPick &pick = table.breedPick;
    if (pick.list.isEmpty())
        return top;
    {
        QLabel *caption = label(pick.improvedCaption, body);
        caption->adjustSize();
        caption->move(pick.improvedLeft - caption->width() - 6, top + 4);
        page.improvedCode = label(QString(), body, pick.improved);
        const int codeHeight = qMax(16, caption->fontMetrics().height());
        page.improvedCode->setGeometry(pick.improvedLeft, top + 4, 40, codeHeight);
        QLabel *second = label(QStringLiteral("Улучшающая порода"), body);
        second->adjustSize();
        second->move(pick.improvingLeft - second->width() - 6, top + 4);
        page.improvingCode = label(pick.improvingStart, body, pick.improving);
        page.improvingCode->setGeometry(pick.improvingLeft, top + 4, 40, codeHeight);
        page.breedList = editableList(body, pick.list);
        page.breedList->setGeometry(pick.listLeft, top, 145, kCellHeight);
        return top + 32;
    }
}

// Cells at the places of their printed head, or in a plain grid.
QSize placeCells(const ReportTable &table, EntryPage &page, QWidget *body, int top,
                 CellInputRules *rules)
{
    const PageHead head = table.head ? table.head() : PageHead();
    QList<QWidget *> drawings;
    for (const HeadImage &image : head.images)
        drawings << new HeadDrawing(image, body);

    int firstRow = INT_MAX, firstCol = INT_MAX;
    for (const CellSpec &cell : table.cells) {
        firstRow = qMin(firstRow, cell.row);
        firstCol = qMin(firstCol, cell.col);
    }
    // Each grid column as wide as its widest cell.
    auto widthOf = [](const CellSpec &cell) {
        return cell.editor == CellEditor::LineList ? 185 : maskWidth(cell);
    };
    QList<int> columnLefts;
    for (const CellSpec &cell : table.cells) {
        const int col = cell.col - firstCol;
        while (columnLefts.size() <= col + 1)
            columnLefts << 0;
        columnLefts[col + 1] = qMax(columnLefts[col + 1], widthOf(cell) + 8);
    }
    columnLefts[0] = 16;
    for (int i = 1; i < columnLefts.size(); ++i)
        columnLefts[i] += columnLefts[i - 1];

    QSize extent(0, top);
    for (const QWidget *drawing : std::as_const(drawings))
        extent = extent.expandedTo(QSize(drawing->geometry().right() + 1, drawing->geometry().bottom() + 1));
    for (const CellSpec &definition : table.cells) {
        const int row = definition.row - firstRow;
        const int col = definition.col - firstCol;
        QWidget *cell = makeCell(definition, body, rules);
        const int width = widthOf(definition);
        const int left = col < head.cellLefts.size() ? head.cellLefts.at(col) : columnLefts.at(col);
        const int y = row < head.cellTops.size() ? head.cellTops.at(row) : top + row * kRowPitch;
        cell->setGeometry(left, y, width, kCellHeight);
        extent = extent.expandedTo(QSize(left + width + 8, y + kCellHeight + 4));
        page.cells << cell;
        page.cellByName.insert(definition.name, cell);
    }
    QWidget *previous = nullptr;
    for (int n : table.tabOrder) {
        QWidget *cell = page.cellByName.value(cellName(table.label, n));
        if (previous && cell)
            QWidget::setTabOrder(previous, cell);
        previous = cell;
    }
    return extent;
}

// Puts the totals under list columns 3 to 6 and the caption left of them.
void alignTotals(QTableView *list, const QList<QLabel *> &totals, QLabel *caption)
{
    QWidget *body = list->parentWidget();
    // The list draws a value from its cell's left edge plus the focus
    // frame's margin; a total starts where the values of its column do.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int i = 0; i < totals.size(); ++i) {
        const int column = i + 2;
        QLabel *total = totals.at(i);
        const int left = list->viewport()->mapTo(body, QPoint(list->columnViewportPosition(column), 0)).x();
        total->setIndent(margin);
        total->setGeometry(left, total->y(), list->columnWidth(column), total->height());
    }
    caption->move(totals.first()->x() - caption->width() - 8, caption->y());
}

// Table 14 lists the key's stored rows under its entry row, with the totals
// of the four counts under the list (alignRowTotals puts each under its
// column once the list is loaded).
QSize placeRowList(const ReportTable &table, EntryPage &page, QWidget *body, QSize extent)
{
    if (!table.rowList)
        return extent;
    const int top = extent.height();
    constexpr int kListHeight = 220;
    const int totalsTop = top + kListHeight + 4;
    // The note over the entry row.
    if (QWidget *first = page.cellByName.value(QStringLiteral("cbTM1401"))) {
        QLabel *note = label(QStringLiteral("Для добавления новой записи - заполняйте ячейки, затем  сохраняйте . "
                                            "Новая запись появится в таблице ниже."),
                             body);
        note->adjustSize();
        note->move(first->x() + 4, first->y() - note->height() - 1);
    }
    const int totalsHeight = qMax(18, body->fontMetrics().height());
    page.rowTotalsCaption = label(QStringLiteral("Всего"), body);
    page.rowTotalsCaption->resize(page.rowTotalsCaption->sizeHint().width(), totalsHeight);
    const int lefts[] = {400, 552, 680, 808};
    for (int n = 3; n <= 6; ++n) {
        QLabel *total = label(QString(), body, QStringLiteral("lblT14%1").arg(n));
        total->setGeometry(lefts[n - 3], totalsTop, 50, totalsHeight);
        page.rowTotals << total;
    }
    page.rowTotalsCaption->move(lefts[0] - page.rowTotalsCaption->width() - 8, totalsTop);
    page.rowList = new QTableView(body);
    page.rowList->setObjectName(QStringLiteral("DBGridTbl14"));
    page.rowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page.rowList->setSelectionBehavior(QAbstractItemView::SelectRows);
    page.rowList->verticalHeader()->setDefaultSectionSize(20);
    // Long column titles wrap onto a second line, so that all six columns
    // fit the list's width.
    QHeaderView *titles = page.rowList->horizontalHeader();
    titles->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    titles->setFixedHeight(2 * titles->fontMetrics().lineSpacing() + 8);
    page.rowList->setSelectionMode(QAbstractItemView::SingleSelection);
    page.rowList->setGeometry(4, top, 856, kListHeight);
    // The totals follow their columns when a column or the row numbers
    // change width.
    auto follow = [list = page.rowList, totals = page.rowTotals, caption = page.rowTotalsCaption] {
        alignTotals(list, totals, caption);
    };
    QObject::connect(titles, &QHeaderView::sectionResized, body, follow);
    QObject::connect(page.rowList->verticalHeader(), &QHeaderView::geometriesChanged, body, follow);

    page.rowNavigator = new QWidget(body);
    page.rowNavigator->setObjectName(QStringLiteral("DBNavigatorTbl14"));
    const char *const hints[] = {"Первая запись", "Предыдущая запись", "Следующая запись",
                                 "Последняя запись", "Удалить запись"};
    const char *const marks[] = {"|<", "<", ">", ">|", "Удалить"};
    const char *const names[] = {"First", "Prior", "Next", "Last", "Delete"};
    int left = 0;
    for (int i = 0; i < 5; ++i) {
        auto *button = new QToolButton(page.rowNavigator);
        button->setObjectName(QLatin1String(names[i]));
        button->setText(QString::fromUtf8(marks[i]));
        button->setToolTip(QString::fromUtf8(hints[i]));
        const int width = qMax(i < 4 ? 30 : 70, button->sizeHint().width());
        button->setGeometry(left, 0, width, 25);
        left += width;
        if (i < 4)
            page.rowMoves << button;
        else
            page.rowDelete = button;
    }
    // The navigator under the totals, clear of the caption however wide the
    // list's first columns are.
    const int navigatorTop = totalsTop + totalsHeight + 4;
    page.rowNavigator->setGeometry(4, navigatorTop, left, 25);
    return extent.expandedTo(QSize(864, navigatorTop + 29));
}

// The scroll area of a page's cells asks for room for all of them; where
// the window cannot give it, the cells scroll.
class CellsArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        return widget() ? widget()->size() + QSize(2 * frameWidth(), 2 * frameWidth()) : QScrollArea::sizeHint();
    }
};

// The page's error memo and its print button.
void makeMemo(const ReportTable &table, EntryPage &page, QWidget *parent)
{
    page.print = new QPushButton(QStringLiteral("Печать"), parent);
    page.print->setObjectName(QStringLiteral("BitBtnPrint") + table.label);
    page.memo = new QPlainTextEdit(parent);
    page.memo->setObjectName(table.memoName);
    page.memo->setReadOnly(true);
    page.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// A memo with a place of its own stands there among the cells: its
// headings right above it, "Печать" right below it.
QSize placeMemoBeside(const ReportTable &table, EntryPage &page, QWidget *body, QSize extent)
{
    const QRect place = table.memoPlace;
    if (table.memoName.isEmpty() || place.isEmpty())
        return extent;
    makeMemo(table, page, body);
    page.memo->setGeometry(place);
    int top = place.top() - 2;
    for (auto text = table.memoHeadings.crbegin(); text != table.memoHeadings.crend(); ++text) {
        QLabel *heading = label(*text, body);
        heading->setWordWrap(true);
        const int height = heading->heightForWidth(place.width());
        top -= height;
        heading->setGeometry(place.left(), top, place.width(), height);
    }
    const QSize button = page.print->sizeHint().expandedTo(QSize(75, 25));
    page.print->setGeometry(place.left(), place.bottom() + 1 + 6, button.width(), button.height());
    return extent.expandedTo(QSize(qMax(place.right(), page.print->geometry().right()) + 1,
                                   page.print->geometry().bottom() + 1 + 4));
}

// The usual memo runs across the page's foot, its headings and "Печать" on
// its left.
void placeMemo(const ReportTable &table, EntryPage &page, QVBoxLayout *column)
{
    if (table.memoName.isEmpty() || !table.memoPlace.isEmpty())
        return;
    auto *row = new QHBoxLayout;
    auto *headings = new QVBoxLayout;
    for (const QString &text : table.memoHeadings)
        headings->addWidget(label(text, page.widget));
    makeMemo(table, page, page.widget);
    headings->addWidget(page.print);
    headings->addStretch();
    row->addLayout(headings);
    if (table.memoLines > 0) {
        page.memo->document()->setDocumentMargin(2);
        const int margins = 2 * (page.memo->frameWidth() + qCeil(page.memo->document()->documentMargin()));
        page.memo->setFixedHeight(table.memoLines * page.memo->fontMetrics().lineSpacing() + margins + 1);
    } else {
        page.memo->setFixedHeight(86);
    }
    row->addWidget(page.memo, 1);
    column->addLayout(row);
}

void placeStatusBar(const ReportTable &table, EntryPage &page, QVBoxLayout *column)
{
    if (table.statusBarName.isEmpty())
        return;
    auto *bar = new QStatusBar(page.widget);
    bar->setObjectName(table.statusBarName);
    bar->setSizeGripEnabled(false);
    // Each panel as wide as its text; the names take what is left.
    page.modePanel = label(QString(), bar);
    page.namesPanel = new ElidedLabel(bar, Qt::ElideRight);
    bar->addWidget(page.modePanel);
    bar->addWidget(page.namesPanel, 1);
    column->addWidget(bar);
}

} // namespace

EntryPage buildEntryPage(const ReportTable &table, int editButtonsNumber, QWidget *window)
{
    EntryPage page;
    page.table = &table;
    page.widget = new QWidget(window);
    page.widget->setObjectName(table.pageName);
    auto *rules = new CellInputRules(page.widget);

    auto *column = new QVBoxLayout(page.widget);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    auto *body = new QWidget(page.widget);
    const int top = placeBreedPick(table, page, body, placeHeader(table, page, body));
    const QSize extent = placeMemoBeside(
        table, page, body, placeRowList(table, page, body, placeCells(table, page, body, top, rules)));
    body->setFixedSize(extent.expandedTo(QSize(862, 0)));
    auto *scroll = new CellsArea(page.widget);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    const QString label = table.label;
    auto *buttons = new QHBoxLayout;
    page.save = speedButton(QStringLiteral("sbSave") + label, QStringLiteral("Сохранить"), page.widget);
    page.cancel = speedButton(QStringLiteral("sbCancel") + label, QStringLiteral("Отменить"), page.widget);
    page.toExcel = speedButton(table.exportButton, QStringLiteral("Показать таблицу в Excel"), page.widget);
    const bool ownNames = editButtonsNumber == 0;
    page.editTitleAll = speedButton(ownNames ? QStringLiteral("sbEditTitleAll")
                                             : QStringLiteral("SpeedButton%1").arg(editButtonsNumber),
                                    QStringLiteral("Редактировать заголовок для всех 18 таблиц"),
                                    page.widget);
    page.deleteAll = speedButton(ownNames ? QStringLiteral("sbDeleteAll")
                                          : QStringLiteral("SpeedButton%1").arg(editButtonsNumber + 1),
                                 QStringLiteral("Удалить все 18 таблиц"), page.widget);
    page.close = speedButton(QStringLiteral("sbClose") + label, QStringLiteral("Выход"), page.widget);
    for (QToolButton *button : {page.save, page.cancel, page.toExcel, page.editTitleAll,
                                page.deleteAll, page.close})
        buttons->addWidget(button);
    // Where the line is short, the file's name at its end is what shows.
    page.written = new ElidedLabel(page.widget, Qt::ElideLeft);
    page.written->setObjectName(QStringLiteral("lblWritten") + label);
    buttons->addWidget(page.written, 1);
    column->addLayout(buttons);

    placeMemo(table, page, column);
    placeStatusBar(table, page, column);
    return page;
}

QWidget *headDrawing(const HeadImage &image, QWidget *parent) { return new HeadDrawing(image, parent); }

void alignRowTotals(EntryPage &page)
{
    if (!page.rowList || page.rowTotals.isEmpty())
        return;
    page.rowList->doItemsLayout();
    alignTotals(page.rowList, page.rowTotals, page.rowTotalsCaption);
}

namespace {

// The width of the wider line when `title` is broken into two lines at the
// best blank (its own width when it has none).
int twoLineWidth(const QFontMetrics &metrics, const QString &title)
{
    int best = metrics.horizontalAdvance(title);
    for (qsizetype blank = title.indexOf(u' '); blank >= 0; blank = title.indexOf(u' ', blank + 1))
        best = qMin(best, qMax(metrics.horizontalAdvance(title.left(blank)),
                               metrics.horizontalAdvance(title.mid(blank + 1))));
    return best + 1;
}

} // namespace

void fitRowListColumns(QTableView *list, const QList<int> &displayWidths)
{
    QAbstractItemModel *model = list->model();
    QHeaderView *header = list->horizontalHeader();
    const QFontMetrics titleMetrics = header->fontMetrics();
    const int characterWidth = list->fontMetrics().averageCharWidth();
    const QAbstractItemView *view = list; // the list's own measure, public through its base
    QList<int> least, wanted;
    int leastSum = 0, wantedSum = 0;
    for (int column = 0; column < displayWidths.size(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        QStyleOptionHeader option;
        option.initFrom(header);
        option.section = column;
        option.text = title;
        option.fontMetrics = titleMetrics;
        const int margins =
            header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width()
            - titleMetrics.horizontalAdvance(title);
        least << qMax(twoLineWidth(titleMetrics, title) + margins, view->sizeHintForColumn(column));
        wanted << qMax(least.last(), displayWidths.at(column) * characterWidth + 8);
        leastSum += least.last();
        wantedSum += wanted.last();
    }
    // The room inside the frame, beside the row numbers, and clear of a
    // vertical scroll bar should the rows need one.
    list->doItemsLayout();
    const int room = list->width() - 2 * list->frameWidth() - list->verticalHeader()->width()
        - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    for (int column = 0; column < displayWidths.size(); ++column) {
        int width = wanted.at(column);
        if (wantedSum > room && wantedSum > leastSum)
            width = least.at(column)
                + (wanted.at(column) - least.at(column)) * qMax(0, room - leastSum) / (wantedSum - leastSum);
        list->setColumnWidth(column, width);
    }
}

QString cellText(const CellSpec &definition, const QWidget *cell)
{
    if (const auto *list = qobject_cast<const QComboBox *>(cell))
        return list->currentText();
    const auto *edit = static_cast<const QLineEdit *>(cell);
    if (definition.kind == ValueKind::Decimal && definition.editor == CellEditor::Masked)
        return edit->displayText();
    return edit->text();
}

QString leaveCheckText(const CellSpec &definition, const QWidget *cell)
{
    const auto *edit = qobject_cast<const QLineEdit *>(cell);
    if (edit && definition.editor == CellEditor::Masked && definition.kind != ValueKind::Decimal)
        return valueText(edit->displayText());
    return cellText(definition, cell);
}

void setCellText(QWidget *cell, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(cell))
        edit->setText(text);
}

QChar filterDecimalKey(const QString &text, QChar typed, int digitsBeforeComma)
{
    const QChar comma = QLatin1Char(',');
    if (typed == QLatin1Char('\b'))
        return typed;
    if (!typed.isDigit() && typed != comma)
        return QChar();
    if (typed.unicode() > 0x7f)
        return QChar();
    const bool hasComma = text.contains(comma);
    if (typed == comma && (hasComma || text.isEmpty()))
        return QChar();
    if (text.size() >= 5)
        return QChar();
    QChar entered = typed;
    if (text.size() == digitsBeforeComma && !hasComma)
        entered = comma;
    if (digitsBeforeComma == 2) {
        if (text.indexOf(comma) == 1 && text.size() == 4)
            return QChar();
    } else if (hasComma && text.indexOf(comma) < text.size() - 1) {
        return QChar();
    }
    return entered;
}

QString valueText(const QString &displayText)
{
    auto isBlank = [](QChar c) { return c == u'_' || c == u' '; };
    qsizetype first = 0;
    qsizetype last = displayText.size() - 1;
    while (first <= last && isBlank(displayText.at(first)))
        ++first;
    while (last >= first && isBlank(displayText.at(last)))
        --last;
    QString text = displayText.mid(first, last - first + 1);
    text.replace(u'_', u' ');
    return text;
}

QString withoutPlaceholders(const QString &displayText)
{
    QString text = displayText.trimmed();
    text.remove(QLatin1Char('_'));
    return text;
}

} // namespace stadex
