/*
 * Builds report table definitions. makeTable sets a table's identity and the names derived from
 * its label and ordinal. The add functions append a data column together with its on-page cell,
 * while addComputed appends a column only. Names end in the cell number padded to two digits.
 */
#include "tables/def_build.h"

namespace stadex::tabledefs {

// Five digits give "00000;_", where the part after ';' sets _ as the mask's blank character.
QString digitsMask(int digits) { return QString(digits, u'0') + QStringLiteral(";_"); }

// 7 gives "07"; 12 stays "12".
QString cellNumber(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

ReportTable makeTable(const PageIdentity &page)
{
    ReportTable t;
    t.ordinal = page.ordinal;
    t.label = page.label;
    t.tabCaption = page.tabCaption;
    t.pageName = page.pageName;
    t.title = page.title;
    t.dataTable = QStringLiteral("tabl") + page.label;
    if (page.hasMemo)
        t.memoName = QStringLiteral("MemoErrorTbl") + page.label;
    if (page.hasStatusBar)
        t.statusBarName = QStringLiteral("StatusBar") + page.label;
    t.afterSave = page.afterSave;
    // What most pages share; a table's file sets what differs.
    if (page.ordinal != 1)
        t.keySuffix = page.label;
    t.yearWord = page.ordinal <= 3 ? QStringLiteral("ГОДУ") : QStringLiteral("Г.");
    if (page.hasMemo)
        t.memoHeadings = {QStringLiteral("Ошибки межтабличных увязок")};
    // Label 12 on ordinal 14 gives "sbExcel12"; ordinal 3 gives "sbToExcel3".
    t.exportButton = (page.ordinal <= 7 ? QStringLiteral("sbToExcel") : QStringLiteral("sbExcel")) + page.label;
    return t;
}

QString columnName(const ReportTable &t, int n)
{
    // For label "6" and cell 7, this gives T67 with short numbers and T607 otherwise.
    if (t.shortColumnNumbers)
        return QStringLiteral("T") + t.label + QString::number(n);
    return QStringLiteral("T") + t.label + cellNumber(n);
}

QString cellName(const ReportTable &t, int n) { return QStringLiteral("meTM") + t.label + cellNumber(n); }

CellSpec &addCell(ReportTable &t, CellSpec cell, ColumnSpec column)
{
    t.columns.append(std::move(column));
    t.cells.append(std::move(cell));
    // The returned reference lets the caller adjust the cell, but only until t.cells is next
    // changed.
    return t.cells.last();
}

namespace {
CellSpec &addNumbered(ReportTable &t, int n, ValueKind kind, int decimals, const QString &mask,
                      CellEditor editor, int row, int col)
{
    const QString column = columnName(t, n);
    // The ColumnSpec's last flag is false here and true in addComputed.
    return addCell(t, CellSpec{n, cellName(t, n), column, kind, decimals, mask, editor, row, col},
                   ColumnSpec{column, kind, decimals, false});
}
} // namespace

CellSpec &addInteger(ReportTable &t, int n, int digits, int row, int col)
{
    return addNumbered(t, n, ValueKind::Integer, 0, digitsMask(digits), CellEditor::Masked, row,
                       col);
}

CellSpec &addDecimal(ReportTable &t, int n, int decimals, int row, int col)
{
    // Any decimals other than 2 get the one-decimal mask.
    const QString mask = QString::fromLatin1(decimals == 2 ? kMaskDecimal2 : kMaskDecimal1);
    return addNumbered(t, n, ValueKind::Decimal, decimals, mask, CellEditor::Masked, row, col);
}

CellSpec &addPlainDecimal(ReportTable &t, int n, int row, int col)
{
    return addNumbered(t, n, ValueKind::Decimal, 1, QString(), CellEditor::Plain, row, col);
}

CellSpec &addReadOnlyDecimal(ReportTable &t, int n, int row, int col)
{
    return addNumbered(t, n, ValueKind::Decimal, 1, QString(), CellEditor::ReadOnly, row, col);
}

void addComputed(ReportTable &t, int n, ValueKind kind)
{
    t.columns.append(ColumnSpec{columnName(t, n), kind, 0, true});
}

} // namespace stadex::tabledefs
