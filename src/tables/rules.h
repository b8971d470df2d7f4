#pragma once

#include "tables/saveengine.h"
#include "tables/values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Building blocks of the in-table and cross-table checks of the report
// tables, and the checks of each table. A check reads cell texts and returns
// its finding; a cross-table check returns memo lines. Neither touches a
// widget, and neither writes to the database.
namespace stadex {

// Closing lines of a cross-table check.
inline const QString kLinksPassed = QStringLiteral("НЕТ ошибок межтабличной увязки.Продолжайте ввод!");
inline const QString kLinksFailed = QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!");

// Cell n of the table with the given label: "meTM" + label + n written with
// at least two digits ("meTM101", "meTM4a229").
QString cellName(const QString &label, int n);
// Cells 1 … count of the table.
QStringList cellNames(const QString &label, int count);

// Gives every cell of `names` whose text is empty the text "0" (a text of
// blanks is not empty). A cell missing from `cells` counts as empty.
void fillEmptyCells(CellTexts &cells, const QStringList &names);

// Reads the cells of one table by number: integers from their trimmed text,
// decimals from their comma text. A text that is not a number raises a
// ConversionError.
class CellReader {
public:
    CellReader(const CellTexts &cells, const QString &label) : m_cells(cells), m_label(label) {}
    QString name(int n) const { return cellName(m_label, n); }
    QString text(int n) const { return m_cells.value(name(n)); }
    qint32 integer(int n) const { return readInt32(text(n)); }
    FixedPoint decimal(int n) const { return FixedPoint::parse(text(n)); }
    // Sum of the integer cells, in 64 bits (the cells' widths keep it far
    // inside the 32-bit range anyway).
    qint64 sum(const QList<int> &numbers) const;

private:
    const CellTexts &m_cells;
    QString m_label;
};

// How the left side must stand to the right side for a rule to pass.
enum class Compare {
    Equal,   // left = right
    NotLess, // left ≥ right
    NotMore, // left ≤ right
};
bool holds(qint64 left, Compare compare, qint64 right);

// An in-table rule over sums of integer cells.
struct SumRule {
    QList<int> left;
    Compare compare = Compare::Equal;
    QList<int> right;
    QString message;
    int focus = 0;
    // Runs whenever the rule before it ran, also after that one failed; its
    // message then follows the earlier one.
    bool sameStep = false;
};

// Runs the rules in order until the first failing step.
Finding runSumRules(const QList<SumRule> &rules, const CellReader &cells);

// A cross-table rule: a signed sum of the page's integer cells against one
// value stored for the current key in another data table.
struct LinkRule {
    QList<int> plus;  // cells added
    QList<int> minus; // cells subtracted
    Compare compare = Compare::Equal; // page side against the stored value
    QString select;   // "SELECT t201 FROM tabl2"; the key condition is added
    QString line;     // memo line on a mismatch
};

// The first column of the first row of `select` + keyCondition() for the
// current key, as a whole number; 0 when there is no row or the value is NULL.
qint64 storedValue(const QString &select);

// Runs every rule and returns the lines of the failed ones followed by the
// closing line.
QStringList runLinkRules(const QList<LinkRule> &rules, const CellReader &cells);

// Per-table entries. Check functions first fill the empty cells with "0" and
// may set further cells as their rules say.
Finding CheckTable1(CellTexts &cells);
QStringList LinkCheckTable1(const CellTexts &cells);
Finding CheckTable2(CellTexts &cells);
QStringList LinkCheckTable2(const CellTexts &cells);

} // namespace stadex
