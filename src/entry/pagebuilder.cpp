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
#include <QPushButton>
#include <QScrollArea>
#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace stadex {

namespace {

constexpr int kBodyTop = 48;   // page y where heads and cells begin
constexpr int kRowPitch = 26;
constexpr int kCellHeight = 22;

// One image of a printed head: its lines are painted, its texts are labels,
// each in the room up to the first line across it on its right, in a
// smaller letter where the head's own would not fit.
class HeadDrawing : public QWidget {
public:
    HeadDrawing(const HeadImage &image, QWidget *parent) : QWidget(parent), m_image(image)
    {
        setObjectName(image.name);
        setGeometry(image.place);
        QFont small = font();
        small.setPixelSize(11);
        setFont(small);
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (const HeadText &text : image.texts)
            placeText(text);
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
    void placeText(const HeadText &text)
    {
        const int top = text.at.y();
        const int bottom = top + fontMetrics().height();
        int right = width();
        for (const QLine &line : std::as_const(m_image.lines)) {
            if (line.x1() != line.x2() || line.x1() <= text.at.x()
                || qMax(line.y1(), line.y2()) < top || qMin(line.y1(), line.y2()) > bottom)
                continue;
            right = qMin(right, line.x1());
        }
        const int room = right - text.at.x() - 1;
        if (room <= 0)
            return; // beyond the drawing surface: the bitmap cuts it off
        QFont letter = font();
        while (letter.pixelSize() > 7 && QFontMetrics(letter).horizontalAdvance(text.text) > room)
            letter.setPixelSize(letter.pixelSize() - 1);
        auto *shown = new QLabel(text.text, this);
        shown->setFont(letter);
        shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shown->setGeometry(text.at.x(), top, room, shown->sizeHint().height());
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
        value->setGeometry(x + text->width() + 4, 4, 44, 16);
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
        page.improvedCode->setGeometry(pick.improvedLeft, top + 4, 40, 16);
        QLabel *second = label(QStringLiteral("Улучшающая порода"), body);
        second->adjustSize();
        second->move(pick.improvingLeft - second->width() - 6, top + 4);
        page.improvingCode = label(pick.improvingStart, body, pick.improving);
        page.improvingCode->setGeometry(pick.improvingLeft, top + 4, 40, 16);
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
    for (const HeadImage &image : head.images)
        new HeadDrawing(image, body);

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
    for (const HeadImage &image : head.images)
        extent = extent.expandedTo(QSize(image.place.right() + 1, image.place.bottom() + 1));
    for (const CellSpec &definition : table.cells) {
        const int row = definition.row - firstRow;
        const int col = definition.col - firstCol;
        QWidget *cell = makeCell(definition, body, rules);
        const int width = widthOf(definition);
        const int left = col < head.cellLefts.size() ? head.cellLefts.at(col) : columnLefts.at(col);
        const int y = row < head.cellTops.size() ? head.cellTops.at(row) : top + row * kRowPitch;
        cell->setGeometry(left, y, width, kCellHeight);
        extent = extent.expandedTo(QSize(left + width + 8, y + kCellHeight + 8));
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

// Table 14 lists the key's stored rows under its entry row, with the totals
// of the four counts under their cells.
QSize placeRowList(const ReportTable &table, EntryPage &page, QWidget *body, QSize extent)
{
    if (!table.rowList)
        return extent;
    const int top = extent.height();
    // The note over the entry row and the caption of the totals row.
    if (QWidget *first = page.cellByName.value(QStringLiteral("cbTM1401"))) {
        QLabel *note = label(QStringLiteral("Для добавления новой записи - заполняйте ячейки, затем  сохраняйте . "
                                            "Новая запись появится в таблице ниже."),
                             body);
        note->adjustSize();
        note->move(first->x() + 4, first->y() - note->height() - 1);
        QLabel *caption = label(QStringLiteral("Всего"), body);
        caption->setGeometry(first->x() + 4, top, 80, 18);
    }
    for (int n = 3; n <= 6; ++n) {
        QWidget *cell = page.cellByName.value(QStringLiteral("meTM140%1").arg(n));
        QLabel *total = label(QString(), body, QStringLiteral("lblT14%1").arg(n));
        total->setGeometry(cell ? cell->x() : 16 + 80 * n, top, cell ? cell->width() : 70, 18);
        page.rowTotals << total;
    }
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
    page.rowList->setGeometry(4, top + 24, 856, 220);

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
    page.rowNavigator->setGeometry(4, top + 250, left, 25);
    return extent.expandedTo(QSize(864, top + 282));
}

void placeMemo(const ReportTable &table, EntryPage &page, QVBoxLayout *column)
{
    if (table.memoName.isEmpty())
        return;
    auto *row = new QHBoxLayout;
    auto *headings = new QVBoxLayout;
    for (const QString &text : table.memoHeadings)
        headings->addWidget(label(text, page.widget));
    page.print = new QPushButton(QStringLiteral("Печать"), page.widget);
    page.print->setObjectName(QStringLiteral("BitBtnPrint") + table.label);
    headings->addWidget(page.print);
    headings->addStretch();
    row->addLayout(headings);
    page.memo = new QPlainTextEdit(page.widget);
    page.memo->setObjectName(table.memoName);
    page.memo->setReadOnly(true);
    page.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page.memo->setFixedHeight(86);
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
    page.namesPanel = label(QString(), bar);
    bar->addWidget(page.modePanel);
    bar->addWidget(page.namesPanel, 1);
    column->addWidget(bar);
}

} // namespace

EntryPage buildEntryPage(const ReportTable &table, int editButtonsNumber)
{
    EntryPage page;
    page.table = &table;
    page.widget = new QWidget;
    page.widget->setObjectName(table.pageName);
    auto *rules = new CellInputRules(page.widget);

    auto *column = new QVBoxLayout(page.widget);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    auto *body = new QWidget;
    const int top = placeBreedPick(table, page, body, placeHeader(table, page, body));
    const QSize extent =
        placeRowList(table, page, body, placeCells(table, page, body, top, rules));
    body->setFixedSize(extent.expandedTo(QSize(862, 0)));
    auto *scroll = new QScrollArea(page.widget);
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
    buttons->addStretch();
    column->addLayout(buttons);

    placeMemo(table, page, column);
    placeStatusBar(table, page, column);
    return page;
}

QWidget *headDrawing(const HeadImage &image, QWidget *parent) { return new HeadDrawing(image, parent); }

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
