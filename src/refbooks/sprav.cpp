/*
 * Shows any of the reference books in one window whose grid is backed by a QSqlQueryModel.
 * openBook checks that a regional book has a workstation region, creates the window once and calls
 * showBook, which loads the book's query, labels the columns, fills the search list and shows the
 * edit buttons only for editable books. Each toolbar button runs its handler through guarded.
 * Search either moves to a row or, for the farm filter, replaces the grid's contents. Add and edit
 * reuse one district and one farm editor per window, whose finished signal reloads the list;
 * delete acts only on the district and farm books.
 */
#include "refbooks/sprav.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/errors.h"
#include "platform/guard.h"
#include "platform/services.h"
#include "refbooks/codifiers.h"
#include "refbooks/editors.h"
#include "refbooks/reflist.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace stadex {

// A guarded pointer: it turns null when the window is destroyed, so the next openBook builds a new
// one.
QPointer<TFormSprav> TFormSprav::s_window;

namespace {

// Builds a 35 by 35 button with a 24-pixel standard icon; NoFocus keeps keyboard focus where it
// was, such as in the grid, when the button is clicked.
QToolButton *pictureButton(QWidget *parent, const char *name, QStyle::StandardPixmap picture,
                           const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(35, 35);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TFormSprav *TFormSprav::existing()
{
    return s_window.data();
}

// Returns false without showing anything when a regional book has no workstation region; a book
// not kept by region leaves region empty, and showBook then queries it with 0.
bool TFormSprav::openBook(QWidget *parent, int book)
{
    const ReferenceBook &definition = referenceBook(book);
    std::optional<int> region;
    if (definition.byRegion) {
        region = workstationRegion();
        if (!region) {
            dialogs().information(QStringLiteral(
                "Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку."));
            return false;
        }
    }
    // The window is created once and reused, so opening another book replaces the one shown.
    if (!s_window)
        s_window = new TFormSprav(parent);
    centreOnScreen(s_window);
    s_window->show();
    s_window->raise();
    s_window->activateWindow();
    s_window->showBook(book, region);
    return true;
}

TFormSprav::TFormSprav(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormSprav"));
    // The flags give a title bar with system menu, minimize and close buttons, but no maximize
    // button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The designed size; the grid grows with the window.
    resize(692, 380);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    m_model = new QSqlQueryModel(this);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    QToolButton *print = pictureButton(panel, "SpdBtnPrint", QStyle::SP_FileDialogDetailedView,
                                       QStringLiteral("Печать"));
    QToolButton *search = pictureButton(panel, "SpdBtnSearch", QStyle::SP_FileDialogContentsView,
                                        QStringLiteral("Поиск или фильтр"));
    m_lblSearch = new QLabel(panel);
    m_lblSearch->setObjectName(QStringLiteral("lblSearch"));
    m_cbSearch = new QComboBox(panel);
    m_cbSearch->setObjectName(QStringLiteral("cbSearch"));
    m_cbSearch->setEditable(false);
    m_cbSearch->setFixedWidth(185);
    m_add = pictureButton(panel, "SpdBtnAdd", QStyle::SP_FileDialogNewFolder,
                          QStringLiteral("Добавить новый кодификатор"));
    m_edit = pictureButton(panel, "SpdBtnEdit", QStyle::SP_FileDialogInfoView,
                           QStringLiteral("Редактирование"));
    m_delete = pictureButton(panel, "SpdBtnDelete", QStyle::SP_TrashIcon,
                             QStringLiteral("Удаление"));

    auto *searchBox = new QVBoxLayout;
    searchBox->setSpacing(1);
    searchBox->addWidget(m_lblSearch);
    searchBox->addWidget(m_cbSearch);
    auto *panelRow = new QHBoxLayout(panel);
    panelRow->setContentsMargins(4, 4, 4, 4);
    panelRow->addWidget(print);
    panelRow->addWidget(search);
    panelRow->addLayout(searchBox);
    panelRow->addWidget(m_add);
    panelRow->addWidget(m_edit);
    panelRow->addWidget(m_delete);
    panelRow->addStretch();

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGridSprav"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setTabKeyNavigation(true);
    // Each grid row is as tall as a line of the grid's font plus 4 pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    // The inactive colours match the active ones, so the current cell stays marked in blue when
    // focus is in another window, such as an open editor.
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Highlight, Qt::blue);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::blue);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    m_grid->setPalette(palette);
    // The filter turns Enter in the grid into Tab.
    m_grid->installEventFilter(this);

    auto *navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigatorSprav"));
    auto *navigatorRow = new QHBoxLayout(navigator);
    navigatorRow->setContentsMargins(0, 0, 0, 0);
    navigatorRow->setSpacing(0);
    const struct {
        const char *name;
        QStyle::StandardPixmap picture;
        int step; // 0 first, -1 prior, 1 next, 2 last
    } moves[] = {{"nbFirst", QStyle::SP_MediaSkipBackward, 0},
                 {"nbPrior", QStyle::SP_MediaSeekBackward, -1},
                 {"nbNext", QStyle::SP_MediaSeekForward, 1},
                 {"nbLast", QStyle::SP_MediaSkipForward, 2}};
    for (const auto &move : moves) {
        QToolButton *button = pictureButton(navigator, move.name, move.picture, QString());
        button->setFixedSize(30, 25);
        // The step is copied into the handler; each click clamps the target to the rows loaded
        // when it runs.
        const int step = move.step;
        connect(button, &QToolButton::clicked, this, [this, step] {
            const int count = m_model->rowCount();
            if (count == 0)
                return;
            const int row = currentRow();
            // With 10 rows and the current row 9, Next gives clamp(10, 0, 9) = 9 and stays on the
            // last row; with no current row (-1), Prior gives 0.
            const int target = step == 0 ? 0 : step == 2 ? count - 1 : std::clamp(row + step, 0, count - 1);
            setCurrentRow(target);
        });
        navigatorRow->addWidget(button);
    }
    navigatorRow->addSpacing(12);
    // The label shows the written-file line shortened in the middle; writtenLine reads back its
    // whole text.
    m_written = new ElidedLabel(navigator, Qt::ElideMiddle);
    m_written->setObjectName(QStringLiteral("lblWritten"));
    navigatorRow->addWidget(m_written, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(panel);
    layout->addWidget(m_grid, 1);
    layout->addWidget(navigator);

    // Each button's handler runs inside guarded, so errors its handler throws are passed to
    // guarded.
    connect(print, &QToolButton::clicked, this, [this] { guarded([this] { SpdBtnPrintClick(); }); });
    connect(search, &QToolButton::clicked, this, [this] { guarded([this] { SpdBtnSearchClick(); }); });
    connect(m_add, &QToolButton::clicked, this, [this] { guarded([this] { SpdBtnAddClick(); }); });
    connect(m_edit, &QToolButton::clicked, this, [this] { guarded([this] { SpdBtnEditClick(); }); });
    connect(m_delete, &QToolButton::clicked, this,
            [this] { guarded([this] { SpdBtnDeleteClick(); }); });
}

// The region is kept so that reloads, the farm filter and new rows use it; 0 stands for no region
// in the queries.
void TFormSprav::showBook(int book, std::optional<int> region)
{
    const ReferenceBook &definition = referenceBook(book);
    m_region = region;
    m_book = book;
    setList(queryBook(definition, region.value_or(0)));
    setWindowTitle(definition.caption);
    m_lblSearch->setText(definition.searchPrompt);
    fillSearchList();
    m_add->setVisible(definition.editable);
    m_edit->setVisible(definition.editable);
    m_delete->setVisible(definition.editable);
    // Clears the written-file line left from a previously shown book.
    m_written->setWholeText(QString());
}

// Requeries the current book with the stored region, which also drops a farm filter set by the
// search.
void TFormSprav::reloadList()
{
    const ReferenceBook &definition = referenceBook(m_book);
    setList(queryBook(definition, m_region.value_or(0)));
}

// Loads the query and then fetches every row, because the model fetches in batches and rowCount,
// rows() and the navigation need the whole book. A query error throws Error after the fetch. Each
// listed column is labelled and sized to its width in average characters plus 8 pixels, for
// example width 10 with 6-pixel characters gives 68, before fitColumnsToContents adjusts it.
void TFormSprav::setList(QSqlQuery &&query)
{
    m_model->setQuery(std::move(query));
    while (m_model->canFetchMore())
        m_model->fetchMore();
    if (m_model->lastError().isValid())
        throw Error(errorText(m_model->lastError()));
    const ReferenceBook &definition = referenceBook(m_book);
    const int charWidth = m_grid->fontMetrics().averageCharWidth();
    // Only the columns the definition lists get a label and a width; any further query columns
    // keep the model's defaults.
    for (int i = 0; i < definition.columns.size(); ++i) {
        const BookColumn &column = definition.columns[i];
        m_model->setHeaderData(i, Qt::Horizontal, column.label);
        m_grid->setColumnWidth(i, column.width * charWidth + 8);
    }
    fitColumnsToContents(m_grid);
    // A non-empty list starts on its first row; an empty one leaves no current row.
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
}

void TFormSprav::fillSearchList()
{
    const ReferenceBook &definition = referenceBook(m_book);
    m_cbSearch->clear();
    // The entries come from the rows now loaded; index -1 leaves nothing chosen, so searching
    // before a choice reports that nothing is chosen.
    m_cbSearch->addItems(searchEntries(definition, rows()));
    m_cbSearch->setCurrentIndex(-1);
    // Filling the list walks the book and leaves the grid on its last row.
    if (m_model->rowCount() > 0)
        setCurrentRow(m_model->rowCount() - 1);
}

// Copies the whole model into BookRows in grid order, every column of every row; search entries,
// search and printing all read from this copy.
BookRows TFormSprav::rows() const
{
    BookRows result;
    const int columns = m_model->columnCount();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QVariantList values;
        for (int column = 0; column < columns; ++column)
            values.append(m_model->data(m_model->index(row, column)));
        result.append(values);
    }
    return result;
}

int TFormSprav::currentRow() const
{
    // -1 when the grid has no current cell.
    return m_grid->currentIndex().row();
}

void TFormSprav::setCurrentRow(int row)
{
    // Keeps the current column when moving to another row, or column 0 when there is no current
    // cell.
    const int column = std::max(0, m_grid->currentIndex().column());
    const QModelIndex index = m_model->index(row, column);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
}

// Gives a null QVariant when there is no current row or the book has no such field.
QVariant TFormSprav::value(const QString &field) const
{
    const int row = currentRow();
    const int column = referenceBook(m_book).column(field);
    if (row < 0 || column < 0)
        return {};
    return m_model->data(m_model->index(row, column));
}

QString TFormSprav::text(const QString &field) const
{
    return value(field).toString();
}

// The region of the current row comes from its "kod" field; when that is null, as on a book
// without it, the window's region or 0 is used.
int TFormSprav::rowRegion() const
{
    const QVariant kod = value(QStringLiteral("kod"));
    return kod.isNull() ? m_region.value_or(0) : kod.toInt();
}

void TFormSprav::SpdBtnSearchClick()
{
    // A list with no current item counts as no choice, whatever text the box holds.
    const QString choice = m_cbSearch->currentIndex() < 0 ? QString() : m_cbSearch->currentText();
    if (choice.trimmed().isEmpty()) {
        dialogs().information(QStringLiteral("Ничего не выбрано."));
        return;
    }
    const ReferenceBook &definition = referenceBook(m_book);
    const int column = definition.column(definition.locateField);
    std::optional<int> row;
    switch (definition.search) {
    // Locate finds the row by name; LocateBreed first turns the name into a breed code and finds
    // the row holding that code, and an unknown breed leaves the grid where it is.
    case SearchAction::Locate:
        row = locateName(rows(), column, choice.trimmed());
        break;
    case SearchAction::LocateBreed:
        if (const std::optional<int> code = breedCode(choice.trimmed()))
            row = locateCode(rows(), column, *code);
        break;
    case SearchAction::FarmFilter:
        // The farm filter replaces the grid's contents with the chosen district's farms and
        // returns without moving the current row; the choice is passed untrimmed.
        setList(queryFarmsOfDistrict(m_region.value_or(0), choice));
        return;
    }
    // When no row matches, the current row is left as it was.
    if (row)
        setCurrentRow(*row);
}

// The editor is created once per window with the window as parent, so the finished connection is
// made once and each close reloads the list once.
TFormAddNewRajon *TFormSprav::districtEditor()
{
    if (!m_districtEditor) {
        m_districtEditor = new TFormAddNewRajon(this);
        connect(m_districtEditor, &QDialog::finished, this,
                [this] { guarded([this] { reloadList(); }); });
    }
    return m_districtEditor;
}

TFormAddNewOrg *TFormSprav::farmEditor()
{
    if (!m_farmEditor) {
        m_farmEditor = new TFormAddNewOrg(this);
        connect(m_farmEditor, &QDialog::finished, this,
                [this] { guarded([this] { reloadList(); }); });
    }
    return m_farmEditor;
}

void TFormSprav::SpdBtnAddClick()
{
    // A new district goes to the current row's region, with that region's name shown in the
    // editor.
    if (m_book == kDistrictBook) {
        TFormAddNewRajon *editor = districtEditor();
        editor->startAdd(rowRegion(), text(QStringLiteral("spobl.im")));
        centreOnScreen(editor);
        editor->show();
        editor->raise();
    } else if (m_book == kFarmBook) {
        // The current row must name a district, since a new farm is placed in one; otherwise the
        // operator is told to add a district first.
        if (text(QStringLiteral("kodra.im")).trimmed().isEmpty()) {
            dialogs().information(QStringLiteral(
                "Сначала нужно добавить Район в справочник районов для этого Региона, а потом "
                "добавлять хозяйства."));
            return;
        }
        TFormAddNewOrg *editor = farmEditor();
        editor->startAdd(rowRegion(), text(QStringLiteral("spobl.im")),
                         value(QStringLiteral("kodraj")).toInt(), text(QStringLiteral("kodra.im")));
        centreOnScreen(editor);
        editor->show();
        editor->raise();
    }
}

void TFormSprav::SpdBtnEditClick()
{
    if (m_book == kDistrictBook) {
        TFormAddNewRajon *editor = districtEditor();
        // The row's district code is passed as it is, null on a row without a district.
        editor->startEdit(rowRegion(), text(QStringLiteral("spobl.im")),
                          value(QStringLiteral("kodraj")), text(QStringLiteral("kodra.im")));
        centreOnScreen(editor);
        editor->show();
        editor->raise();
    } else if (m_book == kFarmBook) {
        TFormAddNewOrg *editor = farmEditor();
        editor->startEdit(rowRegion(), text(QStringLiteral("spobl.im")),
                          value(QStringLiteral("kodraj")), text(QStringLiteral("kodra.im")),
                          value(QStringLiteral("kodx")), text(QStringLiteral("kodxoz.im")));
        centreOnScreen(editor);
        editor->show();
        editor->raise();
    }
}

void TFormSprav::SpdBtnDeleteClick()
{
    if (m_book != kDistrictBook && m_book != kFarmBook)
        return;
    // With no rows or no current row there is nothing to delete.
    if (m_model->rowCount() == 0 || currentRow() < 0)
        return;
    // A row without a district (book 2) or without a farm (book 3) holds
    // nothing to delete.
    const QVariant code = value(m_book == kDistrictBook ? QStringLiteral("kodraj")
                                                        : QStringLiteral("kodx"));
    if (code.isNull())
        return;
    if (!dialogs().confirmYesNo(QStringLiteral("Подтверждение"), QStringLiteral("Удалить запись?")))
        return;
    // The region is read before the delete because the list is reloaded afterwards.
    const int region = rowRegion();
    if (m_book == kDistrictBook) {
        // A non-empty text from deleteDistrict is shown to the operator.
        const QString refusal = deleteDistrict(region, code.toInt());
        if (!refusal.isEmpty())
            dialogs().information(refusal);
    } else {
        // A farm is deleted by region, the row's district code and its farm code.
        deleteFarm(region, value(QStringLiteral("kodraj")).toInt(), code.toInt());
    }
    // The list is reloaded after either delete, also after a refusal.
    reloadList();
}

void TFormSprav::SpdBtnPrintClick()
{
    // Writes the current rows' list, opens it and shows the written-file line for its path beneath
    // the grid.
    m_written->setWholeText(workbookWrittenLine(writeReferenceList(m_book, rows())));
    // The list is written row by row and leaves the grid on its last row.
    if (m_model->rowCount() > 0)
        setCurrentRow(m_model->rowCount() - 1);
}

// The whole text of the label, not the shortened text on screen.
QString TFormSprav::writtenLine() const { return m_written->wholeText(); }

// Enter or Return in the grid is replaced by a Tab with the same modifiers but without the keypad
// flag, so with tab navigation on it moves to the next cell; returning true drops the original
// key. Other events go to the base filter.
bool TFormSprav::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, key->modifiers() & ~Qt::KeypadModifier);
            QCoreApplication::sendEvent(m_grid, &tab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace stadex
