/*
 * The entry window builds one tab page per report table, in the order reportTables() gives, and
 * wires each page's buttons to save, cancel, export, print, close, delete-all and key editing for
 * that page's ordinal. Showing a page clears its memo and runs that table's show routine, which
 * fills the page back through showStoredRow. A save collects the cell texts, runs the save
 * routine, writes back the texts the report returns, shows refusals or cross-table findings, and
 * then follows the table's AfterSave rule. Cells of tables with a leave check get an event filter
 * that queues cellLeft when they lose focus. Only one window is kept, in g_formTable.
 */
#include "entry/formtable.h"

#include "refbooks/keychoice.h"
#include "platform/lookup.h"
#include "platform/state.h"
#include "platform/windows.h"
#include "entry/keytables.h"
#include "tables/linkcheckall.h"
#include "tables/saveengine.h"
#include "export/export.h"
#include "platform/guard.h"
#include "platform/widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace stadex {

namespace {

// The live window. QPointer turns null when the window is deleted, so instance() never returns a
// freed window.
QPointer<TFormTable> g_formTable;
// Empty until setSaveRoutine gives it a routine; while it is empty, save falls back to saveTable.
SaveRoutine g_saveRoutine;

// The show routines in table order; a page's show handler calls its own.
using ShowRoutine = void (*)();
// Indexed by page index, that is ordinal − 1. pageShown and afterSave index it that way, so its
// order must follow the page order of reportTables().
constexpr ShowRoutine kShowRoutines[18] = {
    ShowTable1,  ShowTable2,  ShowTable3,  ShowTable4,  ShowTable4a, ShowTable5,
    ShowTable5a, ShowTable6,  ShowTable7,  ShowTable8,  ShowTable9,  ShowTable10,
    ShowTable11, ShowTable12, ShowTable13, ShowTable14, ShowTable15, ShowTable15a,
};

// A table counts as table 14 when its rowList is set, not by its ordinal.
bool isTable14(const ReportTable &table) { return table.rowList; }

// Buttons of the table-14 navigator: 0 first, 1 prior, 2 next, 3 last.
constexpr int kNavigatorDelete = 4;

// The findings of a check are read from the first: the memo shows its
// first line, not the last one written.
void showFromFirstLine(QPlainTextEdit *memo)
{
    memo->moveCursor(QTextCursor::Start);
    memo->ensureCursorVisible();
}

// Names the lookup that failed, and returns false so that a caller can return the result directly.
bool missingCode(const QString &name)
{
    dialogs().information(QStringLiteral("Не найден код для: ") + name);
    return false;
}

} // namespace

// Because save tests g_saveRoutine for emptiness, passing an empty function here brings back
// saveTable.
void setSaveRoutine(SaveRoutine routine) { g_saveRoutine = std::move(routine); }

// The region code and the year are taken from the current key, and the other five parts are
// resolved from the state's current names. The whole key is replaced only when every name
// resolves; otherwise the key is left as it was.
bool CreateUpperForTables()
{
    AppState &state = appState();
    const KeyResolution resolution =
        resolveKey(state.key.kobl.trimmed(), state.key.god,
                   {state.curRajName, state.curXozName, state.curKatXozName, state.curPorName, state.curTypName});
    if (!resolution.key)
        return missingCode(resolution.missingName);
    state.key = *resolution.key;
    return true;
}

TFormTable::TFormTable(QWidget *parent, int singleOrdinal) : QDialog(parent)
{
    // Deleting the previous window first keeps at most one alive. Its destructor clears
    // g_formTable while it still points to the old window, and only after that is this window
    // registered.
    if (g_formTable)
        delete g_formTable.data();
    g_formTable = this;
    // The window frees itself on close, and the QPointer then drops it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FormTable"));
    setWindowTitle(QStringLiteral("Таблицы"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    setFont(arial);
    // afterSave reads this shared flag to decide whether a save closes the window.
    appState().singleTableMode = singleOrdinal != 0;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setTabPosition(QTabWidget::North);
    layout->addWidget(m_pages);

    // Pages without their own edit-button names get numbered names, and each such page uses two
    // numbers: the first gets 1, the next 3, then 5. Pages with their own names get 0 and do not
    // advance the count.
    int editButtons = 1;
    for (const ReportTable &table : reportTables()) {
        const bool ownNames = table.ownEditButtonNames;
        m_entryPages << buildEntryPage(table, ownNames ? 0 : editButtons, this);
        if (!ownNames)
            editButtons += 2;
        EntryPage &page = m_entryPages.last();
        m_pages->addTab(page.widget, table.tabCaption);
        const int ordinal = table.ordinal;
        // Buttons a page lacks are null and are skipped; every action runs through guarded.
        auto bind = [this](QAbstractButton *button, auto action) {
            if (button)
                connect(button, &QAbstractButton::clicked, this, [action] { guarded(action); });
        };
        bind(page.save, [this, ordinal] { save(ordinal); });
        bind(page.cancel, [this, ordinal] { cancel(ordinal); });
        bind(page.toExcel, [this, ordinal] { exportPage(ordinal); });
        bind(page.close, [this] { close(); });
        bind(page.editTitleAll, [this] { openKeyEditorForAllTables(this); });
        // The window closes only when the delete actually removed records.
        bind(page.deleteAll, [this] {
            if (deleteAllTablesOfCurrentKey())
                close();
        });
        bind(page.print, [this, ordinal] { printMemo(ordinal); });
        if (page.breedList)
            connect(page.breedList, &QComboBox::activated, this,
                    [this, ordinal] { guarded([&] { pickImprovingBreed(ordinal); }); });
        // The position in rowMoves becomes the navigator button number: 0 first, 1 prior, 2 next,
        // 3 last.
        for (int i = 0; i < page.rowMoves.size(); ++i)
            bind(page.rowMoves.at(i), [this, i] { DBNavigatorTbl14Click(i); });
        bind(page.rowDelete, [this] { DBNavigatorTbl14Click(kNavigatorDelete); });
        // Each cell of a table with a leave check records its table ordinal and its position in
        // properties, and eventFilter reads them to know which check to run.
        if (table.leave)
            for (int i = 0; i < page.cells.size(); ++i) {
                page.cells.at(i)->setProperty("leaveOrdinal", ordinal);
                page.cells.at(i)->setProperty("leaveIndex", i);
                page.cells.at(i)->installEventFilter(this);
            }
    }
    // Only the first page gets its key labels here; other pages get theirs in showStoredRow, when
    // their table has a key suffix.
    setKeyLabels(m_entryPages.first());
    fitToPages();

    // Single-table mode shows only the requested tab: ordinal 5 makes index 4 current and hides
    // all the others.
    if (singleOrdinal != 0) {
        m_pages->setCurrentIndex(singleOrdinal - 1);
        for (int i = 0; i < m_pages->count(); ++i)
            m_pages->setTabVisible(i, i == singleOrdinal - 1);
    }
    // Tab switches made before the window is visible are ignored; showEvent loads the first page
    // instead.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (isVisible())
            guarded([&] { pageShown(index); });
    });
    // Whichever way the window closes, the correction browser is refreshed.
    connect(this, &QDialog::finished, this, [] { guarded([] { refreshCorrectionBrowser(); }); });
}

void TFormTable::fitToPages()
{
    // The designed size, grown where a page needs more room to show all its
    // cells at once, but never past a 1024 × 768 screen with the window's
    // frame (borders and title bar) around it.
    const QSize designed(888, 700);
    // 1016 × 736: a 4-pixel border on each side and 32 pixels for the title bar.
    const QSize largest(1024 - 2 * 4, 768 - 32);
    // For example, a size hint of 1200 × 650 becomes 1200 × 700, and is then capped to 1016 × 700.
    resize(sizeHint().expandedTo(designed).boundedTo(largest));
}

TFormTable::~TFormTable()
{
    // The QPointer also drops the window on its own; this clears it explicitly only while it still
    // refers to this window.
    if (g_formTable == this)
        g_formTable = nullptr;
}

TFormTable *TFormTable::instance() { return g_formTable.data(); }

// Ordinals are 1-based, while tab indexes are 0-based.
int TFormTable::currentOrdinal() const { return m_pages->currentIndex() + 1; }

void TFormTable::showPage(int ordinal)
{
    // setCurrentIndex emits currentChanged only when the index changes, so a request for the page
    // already shown reloads it directly.
    if (m_pages->currentIndex() == ordinal - 1)
        pageShown(ordinal - 1);
    else
        m_pages->setCurrentIndex(ordinal - 1);
}

void TFormTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads the current page; later shows keep what the pages hold.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    guarded([&] { pageShown(m_pages->currentIndex()); });
}

void TFormTable::pageShown(int index)
{
    // Guards against an index of −1 (no current tab) and against out-of-range indexes.
    if (index < 0 || index >= m_entryPages.size())
        return;
    EntryPage &page = m_entryPages[index];
    // Old findings are cleared before the show routine refills the page.
    if (page.memo)
        page.memo->clear();
    kShowRoutines[index]();
}

void TFormTable::setKeyLabels(EntryPage &page)
{
    const RecordKey &key = appState().key;
    // Each label's object name is paired with its key field; a label that a page lacks yields null
    // from value() and is skipped.
    const QList<QPair<const char *, QString>> values{
        {"lblObl", key.kobl}, {"lblYear", key.god}, {"lblRaj", key.krn}, {"lblXoz", key.kh},
        {"lblKatXoz", key.kkh}, {"lblPor", key.kpor}, {"lblTyp", key.ktip},
    };
    for (const auto &[name, value] : values)
        if (QLabel *label = page.keyLabels.value(QLatin1String(name)))
            label->setText(value);
}

void TFormTable::showStoredRow(const ReportTable &table, const StoredRow &row)
{
    EntryPage &page = m_entryPages[table.ordinal - 1];
    if (page.namesPanel)
        page.namesPanel->setWholeText(keyNamesLine());
    if (!table.keySuffix.isEmpty())
        setKeyLabels(page);
    if (isTable14(table)) {
        showTable14Page(page);
        return;
    }
    if (page.breedList)
        showBreedPick(table, page, row);
    // Cells without a stored text show "0".
    for (int i = 0; i < table.cells.size(); ++i)
        setCellText(page.cells.at(i), row.texts.value(table.cells.at(i).name, QStringLiteral("0")));
    // Tells the operator whether the save will overwrite a stored row or add a new one.
    if (page.modePanel)
        page.modePanel->setText(row.found ? QStringLiteral("Режим редактирования существующей записи")
                                          : QStringLiteral("Режим добавления новой записи"));
}

void TFormTable::showBreedPick(const ReportTable &table, EntryPage &page, const StoredRow &row)
{
    // The list is refilled from the breed book on every show and left with no choice made.
    page.breedList->clear();
    page.breedList->addItems(breedBookNames());
    page.breedList->setCurrentIndex(-1);
    page.breedList->clearEditText();
    // The improved breed code starts out as the current key's type code.
    page.improvedCode->setText(appState().key.ktip);
    // The table's first two code columns are read, in column order, as the improved and the
    // improving code. A missing column gives an empty name and therefore an empty value.
    QStringList codeColumns;
    for (const ColumnSpec &column : table.columns)
        if (column.kind == ValueKind::Code)
            codeColumns << column.name;
    // Without a stored row the list stays blank; the improving code is reset to the table's start
    // value only for tables that ask for that.
    if (!row.found) {
        if (table.breedPick.clearImprovingWithoutRow)
            page.improvingCode->setText(table.breedPick.improvingStart);
        return;
    }
    const QVariant improved = row.values.value(codeColumns.value(0));
    const QVariant improving = row.values.value(codeColumns.value(1));
    // MatchFixedString makes this an exact, case-insensitive match. An unknown code gives −1, and
    // the list shows nothing.
    const int index = page.breedList->findText(breedNameOfCode(improving), Qt::MatchFixedString);
    page.breedList->setCurrentIndex(index);
    if (index < 0)
        page.breedList->clearEditText();
    page.improvedCode->setText(improved.toString());
    page.improvingCode->setText(improving.toString());
}

bool TFormTable::eventFilter(QObject *watched, QEvent *event)
{
    // While a finding dialog is open and the focus is being put back, further focus losses start
    // no new check; otherwise the dialog taking focus would trigger another.
    if (event->type() == QEvent::FocusOut && !m_inLeaveCheck) {
        const QVariant ordinal = watched->property("leaveOrdinal");
        if (ordinal.isValid()) {
            const int index = watched->property("leaveIndex").toInt();
            // After the filters of the cell itself (placeholders) have run.
            QMetaObject::invokeMethod(this, [this, o = ordinal.toInt(), index] { guarded([&] { cellLeft(o, index); }); },
                                      Qt::QueuedConnection);
        }
    }
    // The filter only observes: every event still goes on to its normal handling.
    return QDialog::eventFilter(watched, event);
}

void TFormTable::cellLeft(int ordinal, int index)
{
    const ReportTable &table = reportTable(ordinal);
    EntryPage &page = m_entryPages[ordinal - 1];
    if (!table.leave || index < 0 || index >= page.cells.size())
        return;
    CellTexts texts;
    // Every cell's text goes to the check, not only the cell that was left, because a check may
    // compare cells and fill in others.
    for (int i = 0; i < table.cells.size(); ++i)
        texts.insert(table.cells.at(i).name, leaveCheckText(table.cells.at(i), page.cells.at(i)));
    // The check is given the cell's number from its spec, not its position in the list.
    const LeaveFinding finding = table.leave(table, table.cells.at(index).number, texts);
    // Filled cells are updated before the pass test, so they change even when the check fails.
    for (auto it = finding.changes.cbegin(); it != finding.changes.cend(); ++it)
        if (QWidget *cell = page.cellByName.value(it.key()))
            setCellText(cell, it.value());
    if (finding.passed())
        return;
    // The flag stays set around the dialog and the refocus; see eventFilter.
    m_inLeaveCheck = true;
    dialogs().finding(finding.message);
    page.cells.at(index)->setFocus();
    m_inLeaveCheck = false;
}

void TFormTable::pickImprovingBreed(int ordinal)
{
    EntryPage &page = m_entryPages[ordinal - 1];
    // A name that breedCode does not know empties the improving code.
    const std::optional<int> code = breedCode(page.breedList->currentText());
    page.improvingCode->setText(code ? QString::number(*code) : QString());
}

EntryPage *TFormTable::table14Page()
{
    // The first page that has a row list.
    for (EntryPage &candidate : m_entryPages)
        if (candidate.rowList)
            return &candidate;
    return nullptr;
}

void TFormTable::showTable14List()
{
    EntryPage *page = table14Page();
    if (!page)
        return;
    // Total labels beyond the returned list get empty text.
    const QStringList totals = table14Totals();
    for (int i = 0; i < page->rowTotals.size(); ++i)
        page->rowTotals.at(i)->setText(totals.value(i));
    // The model is created on the first load and reused afterwards.
    auto *model = qobject_cast<QSqlQueryModel *>(page->rowList->model());
    if (!model) {
        model = new QSqlQueryModel(page->rowList);
        page->rowList->setModel(model);
    }
    model->setQuery(table14Rows());
    // The whole list, so that the last row is the key's last one.
    while (model->canFetchMore())
        model->fetchMore();
    // Header titles for the first six columns, with the display widths that are passed to
    // fitRowListColumns.
    const QList<QPair<const char *, int>> titles{
        {"Код линии", 7},           {"Инвентарный номер быка-отца", 24},
        {"Всего маточного поголовья,гол.", 24}, {"коровы всех возрастов", 18},
        {"коровы первого отела", 18}, {"телки всех возрастов", 17},
    };
    QList<int> displayWidths;
    for (int column = 0; column < titles.size(); ++column) {
        model->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(titles.at(column).first));
        displayWidths << titles.at(column).second;
    }
    // Wide enough for the values; the titles wrap in their header.
    fitRowListColumns(page->rowList, displayWidths);
    // The first row is the current one, and shows so: it is the row the
    // navigator's delete button removes until another is chosen.
    if (model->rowCount() > 0)
        page->rowList->selectRow(0);
    alignRowTotals(*page);
}

void TFormTable::DBNavigatorTbl14Click(int button)
{
    EntryPage *page = table14Page();
    if (!page)
        return;
    QTableView *list = page->rowList;
    const int rows = list->model() ? list->model()->rowCount() : 0;
    if (rows == 0)
        return;
    // The current row is clamped; with no current row (−1) it becomes 0.
    const int current = qBound(0, list->currentIndex().row(), rows - 1);
    if (button != kNavigatorDelete) {
        // Button 0 selects the first row, 1 the prior one (stopping at 0), 2 the next one
        // (stopping at the last), and any other button the last row. With 10 rows and row 9
        // current, "next" stays on row 9.
        const int target = button == 0 ? 0 : button == 1 ? qMax(0, current - 1)
                         : button == 2 ? qMin(rows - 1, current + 1) : rows - 1;
        list->selectRow(target);
        return;
    }

    // The list and the cross-table check come back also when the operator
    // declines.
    if (dialogs().confirmOkCancel(QStringLiteral("Подтверждение"), QStringLiteral("Удалить запись?"))) {
        // The six column values of the current row identify it; deleteTable14Rows refuses any
        // other count.
        QVariantList values;
        for (int column = 0; column < 6; ++column)
            values << list->model()->index(current, column).data();
        deleteTable14Rows(appState().key, values);
    }
    showTable14List();
    CellTexts texts;
    for (int i = 0; i < page->table->cells.size(); ++i)
        texts.insert(page->table->cells.at(i).name, cellText(page->table->cells.at(i), page->cells.at(i)));
    // The memo is replaced only when the check returns lines; an empty result leaves the earlier
    // findings in place.
    const QStringList lines = linkCheckTable(page->table->ordinal, texts);
    if (page->memo && !lines.isEmpty()) {
        page->memo->clear();
        for (const QString &line : lines)
            page->memo->appendPlainText(line);
        showFromFirstLine(page->memo);
    }
}

void TFormTable::showTable14Page(EntryPage &page)
{
    // After the list reloads, every combo cell is refilled with the line names and left with no
    // choice made.
    ShowTable14List();
    for (QWidget *cell : std::as_const(page.cells)) {
        if (auto *list = qobject_cast<QComboBox *>(cell)) {
            list->clear();
            list->addItems(table14LineNames());
            list->setCurrentIndex(-1);
        }
    }
}

bool TFormTable::IsAllNull() const
{
    // Only line edits are checked: an empty edit counts as not null, combos are ignored, and a
    // page without line edits counts as all null.
    const EntryPage &page = m_entryPages.at(m_pages->currentIndex());
    for (QWidget *cell : page.cells) {
        const auto *edit = qobject_cast<const QLineEdit *>(cell);
        if (edit && edit->text() != QLatin1String("0"))
            return false;
    }
    return true;
}

void TFormTable::cancel(int ordinal)
{
    const ReportTable &table = reportTable(ordinal);
    const QString question = QStringLiteral("Вы действительно хотите обнулить все ячейки в Таблице ")
                             + table.label
                             + QStringLiteral("? Для сохранения новых данных не забудьте затем "
                                              "нажать кнопку \"Сохранить!\"");
    if (!dialogs().confirmYesNo(QStringLiteral("Подтверждение"), question))
        return;
    // Only the page is zeroed; nothing is stored until the operator saves.
    for (QWidget *cell : std::as_const(m_entryPages[ordinal - 1].cells))
        setCellText(cell, QStringLiteral("0"));
}

void TFormTable::exportPage(int ordinal)
{
    // An empty result means nothing was written. Otherwise every page's panel shows the same line.
    const QString written = exportTable(ordinal);
    if (!written.isEmpty())
        for (EntryPage &page : m_entryPages)
            page.written->setWholeText(workbookWrittenLine(written));
}

QString TFormTable::writtenLine() const
{
    // All pages carry the same line, so the first one is read.
    return m_entryPages.isEmpty() ? QString() : m_entryPages.first().written->wholeText();
}

void PrintLines(const QStringList &lines)
{
    try {
        printer().print(QString(), lines);
    } catch (const Error &) {
        dialogs().error(QStringLiteral("Ошибка печати текста."));
    }
}

void TFormTable::printMemo(int ordinal)
{
    const EntryPage &page = m_entryPages.at(ordinal - 1);
    if (!page.memo)
        return;
    const QString text = page.memo->toPlainText();
    // An empty memo prints no lines; otherwise the text is split on newlines.
    PrintLines(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

void TFormTable::save(int ordinal)
{
    EntryPage &page = m_entryPages[ordinal - 1];
    const ReportTable &table = *page.table;
    // Table 14's cross-table check empties its memo itself, so a refused row
    // leaves the findings of the last check in place.
    if (page.memo && !isTable14(table))
        page.memo->clear();

    // On table 14 the first combo on the page is the line list. While no line is chosen, blank
    // cells are not filled in.
    const auto *lineList = isTable14(table) ? page.widget->findChild<QComboBox *>() : nullptr;
    const bool lineChosen = !lineList || !lineList->currentText().isEmpty();
    CellTexts texts;
    for (int i = 0; i < table.cells.size(); ++i) {
        const CellSpec &definition = table.cells.at(i);
        QWidget *cell = page.cells.at(i);
        auto *edit = qobject_cast<QLineEdit *>(cell);
        // Blank edits are turned into "0" before they are read, so they reach the save as zero.
        if (edit && lineChosen && edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
        texts.insert(definition.name, cellText(definition, cell));
    }
    // The breed values are keyed by their widgets' object names, the same names a refusal may
    // point back to.
    if (page.breedList) {
        texts.insert(page.breedList->objectName(), page.breedList->currentText());
        texts.insert(page.improvedCode->objectName(), page.improvedCode->text());
        texts.insert(page.improvingCode->objectName(), page.improvingCode->text());
    }

    const SaveReport report = g_saveRoutine ? g_saveRoutine(ordinal, texts) : saveTable(ordinal, texts);
    // A returned text is written only when it differs from both the edit's text and its displayed
    // text, so edits that already show the value are left untouched.
    for (auto shown = report.cells.cbegin(); shown != report.cells.cend(); ++shown)
        if (auto *edit = qobject_cast<QLineEdit *>(page.cellByName.value(shown.key())))
            if (edit->text() != shown.value() && edit->displayText() != shown.value())
                edit->setText(shown.value());
    // On a refusal every message is shown and the focus goes to the named cell or to the breed
    // list; afterSave does not run.
    if (!report.refusal.passed()) {
        for (const QString &message : report.refusal.messages())
            dialogs().finding(message);
        if (QWidget *cell = page.cellByName.value(report.refusal.cell))
            cell->setFocus();
        else if (page.breedList && report.refusal.cell == page.breedList->objectName())
            page.breedList->setFocus();
        return;
    }
    if (!report.notice.isEmpty())
        dialogs().information(report.notice);
    // A link error stops the save here, before the memo and afterSave.
    if (!report.linkError.isEmpty()) {
        dialogs().error(report.linkError);
        return;
    }
    // On table 14 the memo is cleared only here, and only when there are new lines.
    if (page.memo && !report.linkLines.isEmpty()) {
        if (isTable14(table))
            page.memo->clear();
        for (const QString &line : report.linkLines)
            page.memo->appendPlainText(line);
        showFromFirstLine(page.memo);
    }
    afterSave(ordinal, report.written);
}

void TFormTable::afterSave(int ordinal, bool written)
{
    const ReportTable &table = reportTable(ordinal);
    const bool single = appState().singleTableMode;
    // The reaction to a save is chosen per table.
    switch (table.afterSave) {
    case AfterSave::LinksThenReload:
        kShowRoutines[ordinal - 1]();
        break;
    case AfterSave::AllLinks:
        // The first reload puts the stored figures into the cells; the
        // all-links check reads the page's own figure from there.
        kShowRoutines[ordinal - 1]();
        allLinksCheck(ordinal);
        kShowRoutines[ordinal - 1]();
        break;
    case AfterSave::CloseThenLinks:
        // The close is queued, so the reload below still runs before the window closes.
        if (single)
            closeSoon();
        kShowRoutines[ordinal - 1]();
        break;
    case AfterSave::NextPage:
        // The page advances only when a row was written. Ordinal 3 sets index 3, which is page 4;
        // the last page stays where it is.
        if (!written)
            break;
        if (single)
            closeSoon();
        else if (ordinal < m_pages->count())
            m_pages->setCurrentIndex(ordinal);
        break;
    case AfterSave::Table14List: {
        // Every cell except the line list is reset to "0". The line list keeps its choice and gets
        // the focus for the next row.
        EntryPage &page = m_entryPages[ordinal - 1];
        QComboBox *lineList = nullptr;
        for (QWidget *cell : std::as_const(page.cells)) {
            if (auto *list = qobject_cast<QComboBox *>(cell))
                lineList = list;
            else
                setCellText(cell, QStringLiteral("0"));
        }
        showTable14List();
        if (lineList)
            lineList->setFocus();
        break;
    }
    }
}

void TFormTable::allLinksCheck(int ordinal)
{
    EntryPage &page = m_entryPages[ordinal - 1];
    const ReportTable &table = *page.table;
    // The figure of this page that the check reads (table 15a's total of
    // sires), as the cell shows it.
    std::optional<qint32> onPage;
    // figuresNeeded maps table labels to the cell numbers they supply, and the first number is
    // used. onPage stays empty when this table supplies none.
    const QList<int> figures = figuresNeeded(allLinks()).value(table.label);
    if (!figures.isEmpty()) {
        const CellSpec *total = table.cellNumber(figures.first());
        QWidget *cell = total ? page.cellByName.value(total->name) : nullptr;
        onPage = readInt32(cell ? cellText(*total, cell) : QString());
    }
    const AllLinksResult result = LinkCheckAllTables(appState().key, true, onPage);
    if (page.memo) {
        for (const QString &line : result.lines)
            page.memo->appendPlainText(line);
        showFromFirstLine(page.memo);
    }
}

// A zero-delay timer defers the close to the event loop, after the current handler returns.
void TFormTable::closeSoon() { QTimer::singleShot(0, this, &QWidget::close); }

void TFormTable::keyPressEvent(QKeyEvent *event)
{
    // Return or Enter on a field moves to the next field, as Tab does; on a button the key goes to
    // QDialog's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !qobject_cast<QAbstractButton *>(focusWidget())) {
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TFormTable *createEntryWindow(QWidget *parent, int singleOrdinal)
{
    // Single-table mode skips key resolution. The full window opens only when every name has a
    // code.
    if (singleOrdinal == 0 && !CreateUpperForTables())
        return nullptr;
    return new TFormTable(parent, singleOrdinal);
}

} // namespace stadex
