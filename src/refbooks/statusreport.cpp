/*
 * Builds the database status report. For a chosen year and region it reads the record keys of
 * twelve data tables and rewrites table sprsost with one row per key, marking which tables hold
 * that key. It then shows sprsost in the dialog's grid and can write it into a workbook copied
 * from a template. The dialog drives the flow: prepareShowing refills the choices, btnSelectClick
 * calls buildStatusReport and then binds the grid, and the export is enabled only after a build
 * that yields rows. The export's click calls writeStatusWorkbook, which reads the rows back
 * through statusExportRows. Grid titles, grid widths and export columns all come from
 * kGridColumns, so its order is also the workbook's column order.
 */
#include "refbooks/statusreport.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "platform/guard.h"
#include "platform/widgets.h"
#include "workbook/templatefile.h"
#include "workbook/workbook.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <map>
#include <set>

namespace stadex {

// buildStatusReport compares the region text against this exact text; any other text is looked up
// as a region name.
const char kAllRegions[] = "Все регионы";

namespace {
// Stored in a mark column when the table holds the key; the leading spaces are part of the stored
// value.
const QString kStored = QStringLiteral("  +");
const QString kMissing = QStringLiteral("  -");
// Sorts by the same seven key columns as statusExportRows, so the grid and the workbook list rows
// in one order.
const QString kSelectReport =
    QStringLiteral("select * from sprsost order by kobl,krn,kh,kkh,kpor,ktip,god");

using Key = std::array<qlonglong, 7>;

using KeyMarks = std::map<Key, std::set<QString>>;

// Marks every key of the table for the year (and region) in keys.
void GetDataFromTable(const QString &table, int year, std::optional<int> region, KeyMarks &keys)
{
    // The region condition and its bound value are added together, so the placeholders and the
    // bound list always match: two values with a region, one without.
    QSqlQuery query = dataMdl().run(
        QStringLiteral("select kobl,krn,kh,kkh,kpor,ktip,god from %1 where god=?%2")
            .arg(table, region ? QStringLiteral(" and kobl=?") : QString()),
        region ? QVariantList{year, *region} : QVariantList{year});
    while (query.next()) {
        Key key;
        for (int i = 0; i < 7; ++i)
            key[i] = query.value(i).toLongLong();
        // A key found in several tables, or several times in one table, records each table name
        // once in its set. The map compares the seven values in order, which later fixes the row
        // numbering.
        keys[key].insert(table);
    }
}

// One report column as shown in the grid and the workbook: the sprsost field, its heading, and a
// width in average characters.
struct GridColumn {
    const char *column;
    const char *title;
    int width; // characters
};
// Only these twenty columns are shown and exported. The mark columns tabl2, tabl3, tabl4, tabl5,
// tabl14 and tabl15a also exist in sprsost but are left out.
const GridColumn kGridColumns[] = {
    {"num", "№п\\п", 5},
    {"kobl", "Код области", 10},
    {"krn", "Код района", 10},
    {"kh", "Код хозяйства", 10},
    {"kkh", "Код кат.хоз-ва", 10},
    {"kpor", "Код породы", 10},
    {"ktip", "Код типа", 8},
    {"god", "Год бонитировки", 15},
    {"tabl1", "Таб 1", 4},
    {"tabl4a", "Таб 4a", 4},
    {"tabl5a", "Таб 5a", 4},
    {"tabl6", "Таб 6", 4},
    {"tabl7", "Таб 7", 4},
    {"tabl8", "Таб 8", 4},
    {"tabl9", "Таб 9", 4},
    {"tabl10", "Таб 10", 4},
    {"tabl11", "Таб 11", 4},
    {"tabl12", "Таб 12", 4},
    {"tabl13", "Таб 13", 4},
    {"tabl15", "Таб 15", 4},
};
} // namespace

const QStringList &statusTables()
{
    // Only keys from these tables are collected. A name here produces marks only if it is also
    // among statusMarkColumns.
    static const QStringList tables{"tabl1", "tabl4a", "tabl5a", "tabl6",  "tabl7",  "tabl8",
                                    "tabl9", "tabl10", "tabl11", "tabl12", "tabl13", "tabl15"};
    return tables;
}

const QStringList &statusMarkColumns()
{
    // The insert binds these columns after num and the seven key values, so their order here is
    // the order of the trailing value placeholders.
    static const QStringList columns{"tabl1",  "tabl2",  "tabl3",  "tabl4",   "tabl4a", "tabl5",
                                     "tabl5a", "tabl6",  "tabl7",  "tabl8",   "tabl9",  "tabl10",
                                     "tabl11", "tabl12", "tabl13", "tabl14",  "tabl15", "tabl15a"};
    return columns;
}

const QStringList &statusExportColumns()
{
    // Built once from kGridColumns, so the export reads exactly the grid's columns in the grid's
    // order.
    static const QStringList columns = [] {
        QStringList list;
        for (const GridColumn &column : kGridColumns)
            list.append(QString::fromUtf8(column.column));
        return list;
    }();
    return columns;
}

QStringList statusRegionChoices()
{
    QStringList names;
    QSqlQuery query = dataMdl().run(QStringLiteral("select im from spobl"));
    while (query.next())
        names.append(query.value(0).toString());
    // The all-regions choice stays first; only the names read from spobl are sorted.
    return QStringList{QString::fromUtf8(kAllRegions)} + sortedRussian(names);
}

StatusOutcome buildStatusReport(const QString &regionText, const QString &yearText)
{
    TDataMdl &db = dataMdl();
    // Every return below commits, so the emptied sprsost persists on each outcome, including
    // MissingChoice and NoData.
    Transaction transaction(db.database());
    // Emptied before the inputs are checked, so a missing choice or a choice without data still
    // leaves sprsost empty.
    db.run(QStringLiteral("delete from sprsost"));
    if (regionText.isEmpty() || yearText.isEmpty()) {
        transaction.commit();
        return StatusOutcome::MissingChoice;
    }
    bool yearOk = false;
    // The text is trimmed first, so " 2010 " reads as 2010. Text that is not a whole number throws
    // instead of returning an outcome.
    const int year = yearText.trimmed().toInt(&yearOk);
    if (!yearOk)
        throw ConversionError::integer(yearText);

    std::optional<int> region;
    // Any other text, including text typed into the editable list, is looked up by name. An
    // unknown name ends as NoData, not as an error.
    if (regionText != QString::fromUtf8(kAllRegions)) {
        region = regionCode(regionText);
        if (!region) {
            transaction.commit();
            return StatusOutcome::NoData;
        }
    }

    KeyMarks keys;
    // All tables add to one map, so a key present in several tables becomes a single row.
    for (const QString &table : statusTables())
        GetDataFromTable(table, year, region, keys);
    if (keys.empty()) {
        transaction.commit();
        return StatusOutcome::NoData;
    }

    QStringList marks;
    // Eight placeholders for num and the seven key values, then one per mark column: 8 + 18 = 26.
    marks.fill(QStringLiteral("?"), 8 + statusMarkColumns().size());
    QSqlQuery insert = db.prepare(
        QStringLiteral("insert into sprsost (num,kobl,krn,kh,kkh,kpor,ktip,god,%1) values (%2)")
            .arg(statusMarkColumns().join(u','), marks.join(u',')));
    // Rows are numbered from 1 in map order, that is ascending by kobl, krn, kh, kkh, kpor, ktip,
    // god.
    int number = 0;
    for (const auto &[key, tables] : keys) {
        int at = 0;
        insert.bindValue(at++, ++number);
        for (qlonglong value : key)
            insert.bindValue(at++, value);
        // Only names from statusTables reach the sets, so a mark column of a table that is not
        // read, such as tabl2, always gets the missing mark.
        for (const QString &column : statusMarkColumns())
            insert.bindValue(at++, tables.count(column) ? kStored : kMissing);
        TDataMdl::exec(insert);
    }
    transaction.commit();
    return StatusOutcome::Built;
}

QList<QVariantList> statusExportRows()
{
    QList<QVariantList> rows;
    QSqlQuery query = dataMdl().run(
        QStringLiteral("select %1 from sprsost order by kobl,krn,kh,kkh,kpor,ktip,god")
            .arg(statusExportColumns().join(u',')));
    while (query.next()) {
        QVariantList row;
        // Values are read by position, which matches the select list built from the same column
        // list.
        for (int i = 0; i < statusExportColumns().size(); ++i)
            row.append(query.value(i));
        rows.append(row);
    }
    return rows;
}

WorkbookLayout statusWorkbookLayout()
{
    using Align = CellLook::Align;
    CellLook title;
    title.bold = true;
    title.fontSize = 12;
    title.align = Align::Center;
    CellLook head;
    head.fontSize = 9;
    head.bold = true;
    head.border = true;
    head.align = Align::Center;
    head.wrap = true;

    SheetLayout sheet;
    sheet.name = QStringLiteral("Справка");
    sheet.landscape = true;
    // last is 20, so both title lines merge across every report column.
    const int last = int(std::size(kGridColumns));
    sheet.merge(QStringLiteral("A1:%1").arg(cellName(1, last)), QStringLiteral("С П Р А В К А"), title);
    sheet.merge(QStringLiteral("A2:%1").arg(cellName(2, last)),
                QStringLiteral("О   СОСТОЯНИИ   БД   ПО   БОНИТИРОВКЕ   КРС   МОЛОЧНОГО   НАПРАВЛЕНИЯ"), title);
    // A5:H5 covers the first eight columns, num and the seven key fields; the marks heading starts
    // at I, the ninth column.
    sheet.merge(QStringLiteral("A5:H5"), QStringLiteral("Ключ записи"), head);
    sheet.merge(QStringLiteral("I5:%1").arg(cellName(5, last)),
                QStringLiteral("Таблицы в БД (+ есть, - нет)"), head);
    for (int col = 1; col <= last; ++col) {
        const GridColumn &column = kGridColumns[col - 1];
        sheet.put(cellName(6, col), QString::fromUtf8(column.title), head);
        // Widths below 6 are raised to 6 and then one is added: a mark column of width 4 gets 7,
        // and a key column of width 10 gets 11.
        sheet.columnWidths.append({col, double(std::max(column.width, 6)) + 1});
    }
    // Row 6 holds the wrapped column titles and gets a fixed height; data starts at row 7, as
    // writeStatusWorkbook expects.
    sheet.rowHeights.append({6, 36});
    return WorkbookLayout{QStringLiteral("spravka.xlsx"), {sheet}};
}

QString writeStatusWorkbook(const QString &exeDir)
{
    // The rows are read before the template is copied, so a failing query stops before any copy is
    // made.
    const QList<QVariantList> rows = statusExportRows();
    // exeDir is joined without a separator, so it has to end with one.
    const QString copy = exeDir + QStringLiteral("doc/spravka.xlsx");
    copyTemplate(QStringLiteral("spravka.xlsx"), copy);
    Workbook book = Workbook::open(copy);
    // value(0) yields an empty name when the workbook has no sheets.
    const QString first = book.sheetNames().value(0);
    Sheet sheet = book.sheet(first);
    // The first row below the heading rows 1 to 6 that statusWorkbookLayout lays out.
    constexpr int kFirstRow = 7;
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &value = row.at(c);
            if (value.typeId() == QMetaType::QString)
                sheet.setText(kFirstRow + r, c + 1, value.toString());
            else
                sheet.setNumber(kFirstRow + r, c + 1, value.toDouble());
        }
    }
    book.setActiveSheet(first);
    book.save();
    return copy;
}

TFormSprSost::TFormSprSost(QWidget *parent)
    : QDialog(parent),
      m_region(new QComboBox(this)),
      m_year(new QComboBox(this)),
      m_select(new QPushButton(QStringLiteral("Выбрать"), this)),
      m_grid(new QTableView(this)),
      m_toExcel(new QToolButton(this)),
      m_written(new ElidedLabel(this, Qt::ElideMiddle)),
      m_model(new QSqlQueryModel(this))
{
    setObjectName(QStringLiteral("FormSprSost"));
    setWindowTitle(QStringLiteral("Справка о состоянии БД"));
    resize(777, 616); // the designed client area; the grid grows with the window
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);

    auto *regionLabel = new QLabel(QStringLiteral("ВЫБОР   РЕГИОНА"), this);
    regionLabel->setObjectName(QStringLiteral("Label3"));
    m_region->setObjectName(QStringLiteral("cbRegion"));
    // Editable, so typed text reaches buildStatusReport as it stands and is matched by name there.
    m_region->setEditable(true);
    auto *yearLabel = new QLabel(QStringLiteral("ВЫБОР   ОТЧЕТНОГО   ГОДА"), this);
    yearLabel->setObjectName(QStringLiteral("Label4"));
    m_year->setObjectName(QStringLiteral("cbYear"));
    m_year->setEditable(true);
    // The editable list also accepts a typed year outside this range; buildStatusReport parses
    // whatever text is given.
    for (int year = 2006; year <= 2025; ++year)
        m_year->addItem(QString::number(year));
    // No year starts selected, so a first Select without a choice reports the missing parameter.
    m_year->setCurrentIndex(-1);
    m_year->setEditText(QString());
    m_select->setObjectName(QStringLiteral("btnSelect"));
    auto *heading1 = new QLabel(QStringLiteral("С П Р А В К А "), this);
    heading1->setObjectName(QStringLiteral("Label1"));
    auto *heading2 = new QLabel(
        QStringLiteral("О   СОСТОЯНИИ   БД   ПО   БОНИТИРОВКЕ   КРС   МОЛОЧНОГО   НАПРАВЛЕНИЯ  "), this);
    heading2->setObjectName(QStringLiteral("Label2"));
    for (QLabel *label : {heading1, heading2})
        label->setAlignment(Qt::AlignCenter);
    m_grid->setObjectName(QStringLiteral("DBGridSpravka"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_toExcel->setObjectName(QStringLiteral("sbToExcelSpr"));
    m_toExcel->setText(QStringLiteral("Сохранить таблицу в Excel"));
    m_toExcel->setToolTip(m_toExcel->text());
    m_toExcel->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_toExcel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toExcel->setFocusPolicy(Qt::NoFocus);

    auto *choice = new QHBoxLayout;
    auto *regionBox = new QVBoxLayout;
    regionBox->addWidget(regionLabel);
    regionBox->addWidget(m_region);
    auto *yearBox = new QVBoxLayout;
    yearBox->addWidget(yearLabel);
    yearBox->addWidget(m_year);
    // The region column gets three parts of the width and the year column two.
    choice->addLayout(regionBox, 3);
    choice->addLayout(yearBox, 2);
    choice->addWidget(m_select, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(heading1);
    layout->addWidget(heading2);
    layout->addWidget(m_grid, 1);
    m_written->setObjectName(QStringLiteral("lblWritten"));
    auto *excelRow = new QHBoxLayout;
    excelRow->addWidget(m_toExcel);
    excelRow->addSpacing(12);
    excelRow->addWidget(m_written, 1);
    layout->addLayout(excelRow);

    connect(m_select, &QPushButton::clicked, this, [this] { guarded([this] { btnSelectClick(); }); });
    connect(m_toExcel, &QToolButton::clicked, this, [this] { guarded([this] { sbToExcelSprClick(); }); });
}

void TFormSprSost::prepareShowing()
{
    // The year chosen last is kept across openings, while the region list is rebuilt from spobl
    // and left blank.
    const QString year = m_year->currentText();
    m_region->clear();
    m_region->addItems(statusRegionChoices());
    m_region->setCurrentIndex(-1);
    m_region->setEditText(QString());
    m_year->setEditText(year);
    // The export stays off until a Select builds the report again.
    m_toExcel->setEnabled(false);
}

void TFormSprSost::btnSelectClick()
{
    WaitCursor wait;
    // Disabling the export and clearing the model first means a failed or empty choice shows
    // neither the previous report nor its export.
    m_toExcel->setEnabled(false);
    m_model->clear();
    const StatusOutcome outcome = buildStatusReport(m_region->currentText(), m_year->currentText());
    if (outcome == StatusOutcome::MissingChoice) {
        dialogs().information(QStringLiteral("Нужно выбрать оба параметра!"));
        return;
    }
    if (outcome == StatusOutcome::NoData) {
        dialogs().information(QStringLiteral("По запросу данных нет."));
        return;
    }
    // Reached only on Built, so the export is enabled only when sprsost holds rows.
    bindGrid();
    m_toExcel->setEnabled(true);
}

void TFormSprSost::bindGrid()
{
    m_model->setQuery(dataMdl().run(kSelectReport));
    // Fetches every row up front, so the grid and fitColumnsToContents see the whole report and
    // not just its first batch.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    m_grid->setModel(m_model);
    const int charWidth = m_grid->fontMetrics().averageCharWidth();
    // The select returns all sprsost columns, which are matched by name against kGridColumns. Any
    // unlisted column, such as tabl2, is hidden; the rest get their titles and widths.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString name = m_model->record().fieldName(column);
        const GridColumn *shown = nullptr;
        for (const GridColumn &candidate : kGridColumns)
            if (name == QString::fromUtf8(candidate.column))
                shown = &candidate;
        m_grid->setColumnHidden(column, shown == nullptr);
        if (shown) {
            m_model->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(shown->title));
            // The average character width times the listed width, plus 8 pixels: with a 7-pixel
            // average, a width of 10 gives 78.
            m_grid->setColumnWidth(column, charWidth * shown->width + 8);
        }
    }
    // Runs after the fixed widths, so it may still change them to fit the contents.
    fitColumnsToContents(m_grid);
}

void TFormSprSost::sbToExcelSprClick()
{
    WaitCursor wait;
    const QString copy = writeStatusWorkbook(appState().exeDir);
    // The label keeps the whole line, which writtenLine returns, while the display elides its
    // middle.
    m_written->setWholeText(workbookWrittenLine(copy));
    openWrittenWorkbook(copy);
}

QString TFormSprSost::writtenLine() const { return m_written->wholeText(); }

} // namespace stadex
