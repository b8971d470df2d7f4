#pragma once

#include "workbook/layout.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QToolButton;

namespace stadex {

// The choice that stands for every region.
extern const char kAllRegions[];

// The twelve data tables the report looks at, in the order they are read.
const QStringList &statusTables();
// The eighteen mark columns of sprsost, in table order.
const QStringList &statusMarkColumns();
// The twenty columns a report row has in the workbook: num, the seven key
// columns and the marks of the twelve tables looked at.
const QStringList &statusExportColumns();

// "Все регионы", then the region names in Russian order.
QStringList statusRegionChoices();

enum class StatusOutcome {
    MissingChoice, // region or year empty: "Нужно выбрать оба параметра!"
    NoData,        // no table yielded a key: "По запросу данных нет."
    Built,
};

// Empties sprsost and fills it with one row per record key of the year that
// one of the twelve tables holds (all regions, or the region of that name):
// rows numbered in key order, "  +" where the table holds the key, "  -"
// elsewhere. One transaction. Throws stadex::Error (a year that is not a
// number included).
StatusOutcome buildStatusReport(const QString &regionText, const QString &yearText);

// The rows of sprsost in key order, each with the values of
// statusExportColumns().
QList<QVariantList> statusExportRows();

// Copies the spravka.xlsx template to doc/spravka.xlsx in the program folder
// and writes the report into its first sheet from row 7. Returns the copy's
// path. Throws stadex::Error.
QString writeStatusWorkbook(const QString &exeDir);

// The layout of the spravka.xlsx template: its heading above row 7.
WorkbookLayout statusWorkbookLayout();

// The window "Справка о состоянии БД".
class ElidedLabel;

class TFormSprSost : public QDialog {
    Q_OBJECT
public:
    explicit TFormSprSost(QWidget *parent = nullptr);

    // Refills the region list and disables the export, as on each opening.
    void prepareShowing();
    void btnSelectClick();
    void sbToExcelSprClick();
    // The line naming the workbook last written; empty before.
    QString writtenLine() const;

private:
    void bindGrid();

    QComboBox *m_region;
    QComboBox *m_year;
    QPushButton *m_select;
    QTableView *m_grid;
    QToolButton *m_toExcel;
    ElidedLabel *m_written;
    QSqlQueryModel *m_model;
};

} // namespace stadex
