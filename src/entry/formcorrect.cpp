/*
 * A correction browser dialog. It lists the keyed rows of one report table's data table, or of
 * table 1 when selector 0 is chosen, with no table actions in that case. It offers a name filter,
 * delete, header editing and per-row correction. FormShow reads the table number from AppState,
 * loads the list through ShowCorrectGrid and fills the filter lists. Each action reads the current
 * row through field and currentKey, writes key and names into AppState, hands off to another
 * window and reloads the list. Only one dialog exists at a time, held by a guarded pointer that
 * turns null when the dialog is deleted.
 */
#include "entry/formcorrect.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/state.h"
#include "platform/windows.h"
#include "entry/formcorrecttable14.h"
#include "entry/formedittitle.h"
#include "entry/keytables.h"
#include "platform/guard.h"
#include "tables/registry.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace stadex {

namespace {

// A result column alias, its header caption and a width in average characters; setUpColumns turns
// the width into pixels and skips any alias the result lacks.
struct ListColumn {
    const char *field;
    const char *caption;
    int width; // in characters
};

// The name columns of every list, in the order shown.
const ListColumn kNameColumns[] = {
    {"spobl.im", "Регион", 28},      {"kodra.im", "Район", 18},
    {"kodxoz.im", "Хозяйство", 23},  {"imy", "Код хозяйства", 18},
    {"sppor.im", "Порода", 18},      {"sppor_1.im", "Тип породы", 18},
    {"god", "Год", 4},
};

// Table 14 shows its six cells in front of the names.
const ListColumn kTable14Columns[] = {
    {"T141", "Код линии", 7},
    {"T142", "Инвентарный номер быка-отца", 24},
    {"T143", "Всего маточного поголовья,гол.", 24},
    {"T144", "коровы всех возрастов", 18},
    {"T145", "коровы первого отела", 18},
    {"T146", "телки всех возрастов", 17},
};

// The selector value that stands for table 14 in this window. It gets the six cells, a filter by
// line instead of district, its own delete and its own row editor.
constexpr int kTable14Selector = 16;

// A 35 by 35 pixel tool button that never takes focus, so the grid keeps the current row while it
// is clicked.
QToolButton *speedButton(QWidget *parent, const char *name, const QString &hint,
                         QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(35, 35);
    return button;
}

// The stored values of a column equal to the typed name, letter case aside:
// the filter keeps the rows bearing one of them.
QVariantList storedNames(const QString &sql, const QString &name)
{
    // Every stored value that sameName matches with the typed name is kept. If the name matches
    // two stored spellings, both are returned and both are bound into the filter.
    QVariantList names;
    QSqlQuery query = dataMdl().run(sql);
    while (query.next())
        if (sameName(query.value(0).toString(), name))
            names.append(query.value(0));
    return names;
}

QString oneOf(const QString &column, qsizetype count)
{
    // Example: oneOf("sppor.im", 3) gives "sppor.im in (?,?,?)".
    return column + QStringLiteral(" in (")
           + QStringList(count, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
}

// The list statement of a selector; the table name comes from the registry.
// Every name column has an alias of its own, since all of them are "im".
// A filter condition is given by the number of names it may be equal to.
QString listStatement(int selector, const QString &table, std::optional<qsizetype> byDistrict,
                      std::optional<qsizetype> byBreed)
{
    // For table 14 each cell gets a trailing comma so the list fits before spobl.im through %2,
    // for example "tabl14.T141,…,tabl14.T146,". The hidden code columns kobl through ktip follow
    // the names for currentKey. The inner joins leave out any row whose codes have no entry in a
    // book.
    QString cells;
    if (selector == kTable14Selector)
        for (const ListColumn &c : kTable14Columns)
            cells += table + QLatin1Char('.') + QString::fromLatin1(c.field) + QLatin1Char(',');
    QString sql =
        QStringLiteral(
            "select %2spobl.im as \"spobl.im\", kodra.im as \"kodra.im\", "
            "kodxoz.im as \"kodxoz.im\", kodkx.imy as imy, sppor.im as \"sppor.im\", "
            "sppor_1.im as \"sppor_1.im\", %1.god as god, %1.kobl as kobl, %1.krn as krn, "
            "%1.kh as kh, %1.kkh as kkh, %1.kpor as kpor, %1.ktip as ktip"
            " from %1"
            " inner join spobl on %1.kobl = spobl.kod"
            " inner join kodra on %1.krn = kodra.kodraj and %1.kobl = kodra.kodr"
            " inner join kodxoz on %1.krn = kodxoz.kodraj and %1.kobl = kodxoz.kodr"
            " and %1.kh = kodxoz.kodx"
            " inner join kodkx on %1.kkh = kodkx.kkx"
            " inner join sppor on %1.kpor = sppor.kod"
            " inner join sppor as sppor_1 on %1.ktip = sppor_1.kod")
            .arg(table, cells);
    QStringList conditions;
    // Conditions go district first, then breed; ShowCorrectGrid binds its values in the same
    // order.
    if (byDistrict)
        conditions.append(oneOf(selector == kTable14Selector ? table + QStringLiteral(".T141")
                                                             : QStringLiteral("kodra.im"),
                                *byDistrict));
    if (byBreed)
        conditions.append(oneOf(QStringLiteral("sppor.im"), *byBreed));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by god, \"spobl.im\", \"kodra.im\", \"kodxoz.im\", imy, "
                          "\"sppor.im\", \"sppor_1.im\"");
    return sql;
}

} // namespace

QPointer<TFormCorrect> &formCorrectInstance()
{
    // Being a QPointer, it turns null when the dialog is deleted, and ensureFormCorrect then
    // builds a new one.
    static QPointer<TFormCorrect> form;
    return form;
}

TFormCorrect *formCorrect() { return formCorrectInstance().data(); }

TFormCorrect *ensureFormCorrect(QWidget *owner)
{
    // The dialog belongs to the owner's top-level window, not to the owner widget itself.
    if (!formCorrectInstance())
        formCorrectInstance() = new TFormCorrect(owner ? owner->window() : nullptr);
    return formCorrectInstance().data();
}

TFormCorrect::TFormCorrect(QWidget *parent) : QDialog(parent)
{
    buildWindow();
}

void TFormCorrect::buildWindow()
{
    setObjectName(QStringLiteral("FormCorrect"));
    setWindowTitle(QStringLiteral("Корректировка таблиц"));
    // Title, system menu and minimize only, with no maximize button.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowTitleHint);
    setFont(QFont(QStringLiteral("Arial"), -1));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    // The filter: district (or line) and breed lists with the button between.
    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    m_label1 = new QLabel(QStringLiteral("Район"), bevel);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_cbRajon = editableList(bevel, QStringLiteral("cbRajon"));
    m_btnFiltr = new QPushButton(QStringLiteral("Установить фильтр"), bevel);
    m_btnFiltr->setObjectName(QStringLiteral("btnFiltr"));
    m_btnFiltr->setAutoDefault(false);
    auto *label2 = new QLabel(QStringLiteral("Порода"), bevel);
    label2->setObjectName(QStringLiteral("Label2"));
    m_cbPoroda = editableList(bevel, QStringLiteral("cbPoroda"));
    auto *filter = new QGridLayout(bevel);
    filter->setContentsMargins(8, 4, 8, 6);
    filter->setVerticalSpacing(2);
    filter->setHorizontalSpacing(16);
    filter->addWidget(m_label1, 0, 0);
    filter->addWidget(m_cbRajon, 1, 0);
    filter->addWidget(m_btnFiltr, 1, 1);
    filter->addWidget(label2, 0, 2);
    filter->addWidget(m_cbPoroda, 1, 2);
    filter->setColumnStretch(0, 1);
    filter->setColumnStretch(2, 1);
    m_cbRajon->setMinimumWidth(200);
    m_cbPoroda->setMinimumWidth(177);

    m_spdBtnEdit = speedButton(this, "SpdBtnEdit", QStringLiteral("Редактирование заголовка"),
                               QStyle::SP_FileDialogDetailedView);
    m_spdBtnDelete = speedButton(this, "SpdBtnDelete", QStringLiteral("Удаление"), QStyle::SP_TrashIcon);
    m_spdBtnSave = speedButton(this, "SpdBtnSave", QStringLiteral("Сохранить"), QStyle::SP_DialogSaveButton);
    m_spdBtnCancel = speedButton(this, "SpdBtnCancel", QStringLiteral("Отменить"),
                                 QStyle::SP_DialogCancelButton);
    auto *top = new QHBoxLayout;
    top->addWidget(bevel);
    top->addWidget(m_spdBtnEdit);
    top->addWidget(m_spdBtnDelete);
    top->addSpacing(32);
    top->addWidget(m_spdBtnSave);
    top->addWidget(m_spdBtnCancel);
    top->addStretch(1);

    m_model = new QSqlQueryModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGridCorrect"));
    m_grid->setModel(m_model);
    // The grid cannot be edited in place; changes go only through the buttons and the windows they
    // open.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(20);

    // The navigator: first, prior, next, last over the list.
    auto *navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto *moveRow = new QHBoxLayout(navigator);
    moveRow->setContentsMargins(0, 0, 0, 0);
    moveRow->setSpacing(0);
    const struct {
        const char *name;
        QStyle::StandardPixmap icon;
        int step; // 0 first, -1 prior, 1 next, 2 last
    } moves[] = {{"First", QStyle::SP_MediaSkipBackward, 0},
                 {"Prior", QStyle::SP_MediaSeekBackward, -1},
                 {"Next", QStyle::SP_MediaSeekForward, 1},
                 {"Last", QStyle::SP_MediaSkipForward, 2}};
    for (const auto &move : moves) {
        auto *button = new QToolButton(navigator);
        button->setObjectName(QString::fromLatin1(move.name));
        button->setIcon(style()->standardIcon(move.icon));
        button->setFixedSize(56, 25);
        button->setFocusPolicy(Qt::NoFocus);
        moveRow->addWidget(button);
        const int step = move.step;
        // Example: with 5 rows and row 4 current, Next gives min(4, 5) = 4 and stays on the last
        // row. With no rows the buttons do nothing.
        connect(button, &QToolButton::clicked, this, [this, step] {
            const int rows = m_model->rowCount();
            if (rows == 0)
                return;
            const int row = currentRow();
            switch (step) {
            case 0: setCurrentRow(0); break;
            case -1: setCurrentRow(qMax(0, row - 1)); break;
            case 1: setCurrentRow(qMin(rows - 1, row + 1)); break;
            default: setCurrentRow(rows - 1); break;
            }
        });
    }

    m_btnCorrect = new QPushButton(QStringLiteral("Корректировать таблицу"), this);
    m_btnCorrect->setObjectName(QStringLiteral("btnCorrect"));
    m_btnCorrect->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(2);
    bottom->addWidget(navigator);
    bottom->addStretch(1);
    bottom->addWidget(m_btnCorrect);
    bottom->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 3, 6, 6);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    // The designed size; the grid grows with the window.
    resize(823, 452);

    connect(m_btnFiltr, &QPushButton::clicked, this, [this] { guarded([this] { btnFiltrClick(); }); });
    connect(m_spdBtnDelete, &QToolButton::clicked, this,
            [this] { guarded([this] { SpdBtnDeleteClick(); }); });
    connect(m_spdBtnEdit, &QToolButton::clicked, this,
            [this] { guarded([this] { SpdBtnEditClick(); }); });
    connect(m_btnCorrect, &QPushButton::clicked, this,
            [this] { guarded([this] { btnCorrectClick(); }); });
}

QString TFormCorrect::dataTable() const
{
    // Selector 0 lists the keys found in table 1's data table.
    return m_selector == 0 ? reportTable(1).dataTable : reportTable(m_selector).dataTable;
}

// Gives -1 when the current result has no column of that name.
int TFormCorrect::column(const QString &name) const { return m_model->record().indexOf(name); }

// Gives -1 only for an empty list; a grid with no current index counts as being on the first row.
int TFormCorrect::currentRow() const
{
    if (m_model->rowCount() == 0)
        return -1;
    const int row = m_grid->currentIndex().row();
    return row < 0 ? 0 : row;
}

void TFormCorrect::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    int col = 0;
    // The current index goes to the first visible column, so the row is shown selected. The loop
    // stops at the last column even if every column is hidden.
    while (col < m_model->columnCount() - 1 && m_grid->isColumnHidden(col))
        ++col;
    m_grid->setCurrentIndex(m_model->index(row, col));
}

QVariant TFormCorrect::field(const QString &name) const
{
    const int row = currentRow();
    const int col = column(name);
    // An empty list or an unknown column gives a null QVariant.
    if (row < 0 || col < 0)
        return {};
    return m_model->data(m_model->index(row, col));
}

void TFormCorrect::FormShow()
{
    m_selector = appState().correctTableNo;
    // A number below zero or above the count of report tables falls back to 0, the key list.
    if (m_selector < 0 || m_selector > reportTables().size())
        m_selector = 0;
    // Save and cancel are never shown in this window.
    m_spdBtnSave->hide();
    m_spdBtnCancel->hide();
    {
        WaitCursor wait;
        ShowCorrectGrid();
    }
    // Selectors 0 and 16 keep whatever title the dialog already has.
    if (m_selector != 0 && m_selector != kTable14Selector)
        setWindowTitle(QStringLiteral("Корректировка таблицы ") + reportTable(m_selector).label);
    m_label1->setText(m_selector == kTable14Selector ? QStringLiteral("Линия")
                                                     : QStringLiteral("Район"));
    m_btnFiltr->setText(QStringLiteral("Установить фильтр"));
    fillFilterLists();
}

void TFormCorrect::fillFilterLists()
{
    // Only the first k1obl row is read; it also sets curOblName. With no row the code stays null,
    // and the lists filtered by it come back empty.
    QSqlQuery region = dataMdl().run(QStringLiteral(
        "select spobl.im, k1obl.god, cobl from k1obl inner join spobl on k1obl.cobl = spobl.kod"));
    QVariant regionCode;
    if (region.next()) {
        appState().curOblName = region.value(0).toString();
        regionCode = region.value(2);
    }

    QStringList first;
    if (m_selector == kTable14Selector) {
        QSqlQuery lines = dataMdl().run(
            QStringLiteral("select distinct T141 from tabl14 where kobl=?"), {regionCode});
        while (lines.next())
            first.append(lines.value(0).toString());
        first = sortedRussian(first);
    } else {
        QSqlQuery districts =
            dataMdl().run(QStringLiteral("select im from kodra where kodr=?"), {regionCode});
        while (districts.next())
            first.append(districts.value(0).toString());
        first = sortedRussian(first);
    }
    m_cbRajon->clear();
    m_cbRajon->addItems(first);
    // The editable list is left blank, so setting the filter without typing or picking a name
    // filters nothing.
    m_cbRajon->setCurrentIndex(-1);
    m_cbRajon->clearEditText();

    QStringList breeds;
    QSqlQuery books = dataMdl().run(QStringLiteral("select im from sppor"));
    while (books.next())
        breeds.append(books.value(0).toString());
    m_cbPoroda->clear();
    m_cbPoroda->addItems(sortedRussian(breeds));
    m_cbPoroda->setCurrentIndex(-1);
    m_cbPoroda->clearEditText();
}

int TFormCorrect::ShowCorrectGrid()
{
    const bool keysOnly = m_selector == 0;
    m_btnCorrect->setVisible(!keysOnly);
    m_spdBtnDelete->setVisible(!keysOnly);

    // The filter compares names as the rest of the program does, letter case
    // aside: the typed name stands for every stored spelling of it.
    std::optional<QVariantList> districts;
    std::optional<QVariantList> breeds;
    // A side is filtered only while the filter is on and its name is not empty.
    if (m_filterActive && !m_filterDistrict.isEmpty())
        districts = storedNames(m_selector == kTable14Selector
                                    ? QStringLiteral("select distinct T141 from tabl14")
                                    : QStringLiteral("select distinct im from kodra"),
                                m_filterDistrict);
    if (m_filterActive && !m_filterBreed.isEmpty())
        breeds = storedNames(QStringLiteral("select distinct im from sppor"), m_filterBreed);
    QSqlQuery query = dataMdl().prepare(
        listStatement(m_selector, dataTable(),
                      districts ? std::optional<qsizetype>(districts->size()) : std::nullopt,
                      breeds ? std::optional<qsizetype>(breeds->size()) : std::nullopt));
    int bound = 0;
    // Values are bound by position: district names first, then breeds. For example, two district
    // names and one breed go to positions 0, 1 and 2.
    for (const QVariant &name : districts.value_or(QVariantList()) + breeds.value_or(QVariantList()))
        query.bindValue(bound++, name);
    TDataMdl::exec(query);
    m_model->setQuery(std::move(query));
    // QSqlQueryModel fetches rows in batches, so all of them are fetched here. That makes rowCount
    // the whole list, which the navigator's Last and the returned count rely on.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    setUpColumns();
    setCurrentRow(0);
    updateButtons();
    return m_model->rowCount();
}

void TFormCorrect::setUpColumns()
{
    const int charWidth = m_grid->fontMetrics().averageCharWidth();
    for (int col = 0; col < m_model->columnCount(); ++col)
        m_grid->setColumnHidden(col, true);
    auto show = [&](const ListColumn &c) {
        const int col = column(QString::fromLatin1(c.field));
        if (col < 0)
            return;
        m_model->setHeaderData(col, Qt::Horizontal, QString::fromUtf8(c.caption));
        m_grid->setColumnHidden(col, false);
        // Example: 28 characters at an average width of 7 pixels gives 28 × 7 + 8 = 204 pixels,
        // before fitColumnsToContents adjusts it.
        m_grid->setColumnWidth(col, c.width * charWidth + 8);
    };
    if (m_selector == kTable14Selector)
        for (const ListColumn &c : kTable14Columns)
            show(c);
    for (const ListColumn &c : kNameColumns)
        show(c);
    fitColumnsToContents(m_grid);
}

void TFormCorrect::updateButtons()
{
    const bool rows = m_model->rowCount() > 0;
    m_btnCorrect->setEnabled(rows);
}

void TFormCorrect::btnFiltrClick()
{
    // The button's caption holds the filter state: it says which of the two actions a click
    // performs.
    if (m_btnFiltr->text() == QStringLiteral("Установить фильтр")) {
        m_btnFiltr->setText(QStringLiteral("Отменить фильтр"));
        const QString district = m_cbRajon->currentText();
        const QString breed = m_cbPoroda->currentText();
        // With both lists blank the stored names are left as they are, and the filter is switched
        // on anyway.
        if (!district.isEmpty() || !breed.isEmpty()) {
            m_filterDistrict = district;
            m_filterBreed = breed;
        }
        m_filterActive = true;
    } else {
        m_btnFiltr->setText(QStringLiteral("Установить фильтр"));
        m_filterDistrict.clear();
        m_filterBreed.clear();
        m_filterActive = false;
    }
    WaitCursor wait;
    ShowCorrectGrid();
}

RecordKey TFormCorrect::currentKey() const
{
    const auto code = [this](const char *column) { return field(QString::fromLatin1(column)).toString(); };
    // Codes are read as text from the hidden columns, in the order kobl, krn, kh, kkh, kpor, ktip,
    // god.
    return {code("kobl"), code("krn"), code("kh"), code("kkh"), code("kpor"), code("ktip"), code("god")};
}

void TFormCorrect::SpdBtnDeleteClick()
{
    // Selector 0 deletes nothing; its delete button is hidden as well.
    if (m_selector == 0 || currentRow() < 0)
        return;
    if (!dialogs().confirmYesNo(QStringLiteral("Подтверждение"), QStringLiteral("Удалить запись?")))
        return;
    WaitCursor wait;
    // The key goes into AppState first because DeleteRecord reads it from there.
    RecordKey &key = appState().key;
    key = currentKey();
    // The destructor reloads the list however the block ends, even when a delete throws.
    struct Reload {
        TFormCorrect *form;
        ~Reload() { guarded([this] { form->ShowCorrectGrid(); }); }
    } reload{this};
    if (m_selector == kTable14Selector) {
        QVariantList values;
        for (const ListColumn &c : kTable14Columns)
            values.append(field(QString::fromLatin1(c.field)));
        // A table 14 row is deleted by its key together with its six cell values.
        const int deleted = deleteTable14Rows(key, values);
        dialogs().information(deleted > 0 ? QStringLiteral("Запись удалена.")
                                          : QStringLiteral("Ошибка при удалении записи."));
    } else {
        DeleteRecord(dataTable());
    }
}

void TFormCorrect::DeleteRecord(const QString &table)
{
    const int deleted = deleteKeyRecord(table, appState().key);
    dialogs().information(deleted > 0 ? QStringLiteral("Запись удалена.")
                                      : QStringLiteral("Ошибка при удалении записи."));
}

void TFormCorrect::SpdBtnEditClick()
{
    if (currentRow() < 0)
        return;
    RecordKey &key = appState().key;
    key = currentKey();

    OldHeader old;
    old.region = field(QStringLiteral("spobl.im")).toString();
    old.district = field(QStringLiteral("kodra.im")).toString();
    old.farm = field(QStringLiteral("kodxoz.im")).toString();
    old.category = field(QStringLiteral("imy")).toString();
    old.breed = field(QStringLiteral("sppor.im")).toString();
    old.type = dataMdl()
                   .scalar(QStringLiteral("select im from sppor where kod=?"),
                           {field(QStringLiteral("ktip"))})
                   .toString();
    old.year = key.god;

    TFormEditTitleTable *editor = formEditTitleTable();
    // Selector 0 edits the header in every data table at once; any other selector edits it only in
    // its own table.
    if (m_selector == 0) {
        editor->setScope(allDataTables());
        editor->setWindowTitle(QStringLiteral("Редактирование заголовка всех таблиц сразу"));
    } else {
        editor->setScope({dataTable()});
        editor->setWindowTitle(QStringLiteral("Редактирование заголовка таблицы ")
                               + reportTable(m_selector).label);
    }
    editor->openOn(old);
    centreOnScreen(editor);
    editor->exec();
}

void TFormCorrect::btnCorrectClick()
{
    if (m_selector == 0 || currentRow() < 0)
        return;
    {
        WaitCursor wait;
        // The names and key of the row go into AppState for the window opened next.
        AppState &s = appState();
        s.curOblName = field(QStringLiteral("spobl.im")).toString();
        s.curRajName = field(QStringLiteral("kodra.im")).toString();
        s.curXozName = field(QStringLiteral("kodxoz.im")).toString();
        s.curKatXozName = field(QStringLiteral("imy")).toString();
        s.curPorName = field(QStringLiteral("sppor.im")).toString();
        s.curTypName = field(QStringLiteral("sppor_1.im")).toString();
        s.key = currentKey();
    }
    // Table 14 opens its row editor on the six values; other tables open the entry window for the
    // selector. In both cases the list reloads afterwards.
    if (m_selector == kTable14Selector) {
        // The row editor, on the selected row's six values.
        QVariantList row;
        for (const ListColumn &c : kTable14Columns)
            row.append(field(QString::fromLatin1(c.field)));
        TFormCorrectTable14 *editor = ensureFormCorrectTable14(this);
        editor->openOn(appState().key, row);
        editor->exec();
        ShowCorrectGrid();
        return;
    }
    openEntryWindowSingle(this, m_selector);
    ShowCorrectGrid();
}

void TFormCorrect::done(int result)
{
    // Every way of closing passes through done, so the next showing starts unfiltered, with the
    // button back to setting the filter.
    m_btnFiltr->setText(QStringLiteral("Установить фильтр"));
    m_filterDistrict.clear();
    m_filterBreed.clear();
    m_filterActive = false;
    // The next showing reloads; until then the list holds no statement open.
    m_model->clear();
    QDialog::done(result);
}

} // namespace stadex
