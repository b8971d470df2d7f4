#pragma once

#include "tables/values.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

// The in-table rules of the report tables and their evaluator. A rule reads
// cell values and gives findings: messages in order and the cell to focus.
// Nothing here touches a widget, the database or the program's state.
namespace stadex {

struct ReportTable;

// What a check found: a message for the operator and the cell to focus.
// An empty message means the check passed.
struct Finding {
    QString message;
    QString cell; // objectName of the cell to focus; may be empty
    // Further messages, shown in turn after `message`; the focus goes to
    // `cell` once all are closed.
    QStringList moreMessages;
    bool passed() const { return message.isEmpty(); }
    QStringList messages() const { return passed() ? QStringList() : QStringList{message} + moreMessages; }
};

// The texts of a page's cells as the operator sees them: objectName -> text
// (text() of integer cells, displayText() of masked decimal cells).
using CellTexts = QHash<QString, QString>;

// Cell n of the table with the given label: "meTM" + label + n written with
// at least two digits ("meTM101", "meTM4a229").
QString cellName(const QString &label, int n);

// Gives every cell of `names` whose text is empty the text "0" (a text of
// blanks is not empty). A cell missing from `cells` counts as empty.
void fillEmptyCells(CellTexts &cells, const QStringList &names);

// How the left side must stand to the right side for a rule to hold.
enum class Compare {
    Equal,    // =
    NotEqual, // ≠
    NotLess,  // ≥
    NotMore,  // ≤
    Greater,  // >
    Less,     // <
    Between,  // low ≤ left ≤ high, both bounds inclusive
};
bool holds(FixedPoint left, Compare compare, FixedPoint right, FixedPoint high = FixedPoint());

// A signed sum of cells, by number, plus a constant. Written as a list of
// cell numbers ({2, 4, 5}), a constant (value("10,0")), or built up with
// minus().
struct Sum {
    QList<int> plus;
    QList<int> minus;
    FixedPoint constant;

    Sum() = default;
    Sum(std::initializer_list<int> cells) : plus(cells) {}
    Sum(QList<int> cells) : plus(std::move(cells)) {}
    Sum withMinus(QList<int> cells) const
    {
        Sum s = *this;
        s.minus += cells;
        return s;
    }
};
// A constant, written with a decimal comma ("1,0", "500").
Sum value(const char *text);
// Cells first … last, each `stride` apart.
QList<int> cellRange(int first, int last, int stride = 1);

// One in-table rule: `left compare right` (with `high` as the upper bound
// of Between). When `when` names a governing cell, the rule applies only
// while that cell is not 0; otherwise it is skipped and the cells of
// `zeroOtherwise` get "0".
struct Rule {
    Rule() = default;
    Rule(int number, Sum left, Compare compare, Sum right, QString message, int focus = 0)
        : number(number), left(std::move(left)), compare(compare), right(std::move(right)),
          message(std::move(message)), focus(focus)
    {
    }

    int number = 0; // as the table numbers its rules
    Sum left;
    Compare compare = Compare::Equal;
    Sum right;
    QString message;
    int focus = 0;  // cell number; 0 focuses nothing
    Sum high;
    int when = 0;
    QList<int> zeroOtherwise;
    // Rules of one step (the same non-zero number) run together: a later
    // rule of the step runs also after an earlier one failed, and its
    // message follows.
    int step = 0;
    // When set, the rule reads no cells: it holds when the text of the page
    // control with this objectName (a pick list) is not empty, and it
    // focuses that control.
    QString filled;
};

// A rule that the page control `control` is not left empty.
Rule filledRule(int number, const QString &control, const QString &message);

// Cells set to "0" before the rules: when the governing cell reads 0 (as a
// number), each cell of `cells` gets the text "0".
struct ZeroStep {
    int when = 0;
    QList<int> cells;
};

enum class RuleMode {
    FirstFailingStep, // stop after the first step with a failed rule
    AllRules,         // run every rule, show every message, focus the last failing cell
};

struct RuleSet {
    QList<ZeroStep> before;
    QList<Rule> rules;
    RuleMode mode = RuleMode::FirstFailingStep;
    bool isEmpty() const { return before.isEmpty() && rules.isEmpty(); }
};

// Reads the cells of one table by number: integer cells from their trimmed
// text, decimal cells from their comma text. A text that is not a number
// raises a ConversionError.
class CellValues {
public:
    CellValues(const ReportTable &table, const CellTexts &cells) : m_table(table), m_cells(cells) {}
    QString name(int n) const;
    QString text(int n) const { return m_cells.value(name(n)); }
    qint32 integer(int n) const { return readInt32(text(n)); }
    FixedPoint decimal(int n) const;
    // The cell as a number of its own kind.
    FixedPoint number(int n) const;
    FixedPoint sum(const Sum &sum) const;

private:
    const ReportTable &m_table;
    const CellTexts &m_cells;
};

// Fills empty cells with "0" (every cell of the table), runs the steps
// before the rules and then the rules, as the set's mode says. The cells the
// steps and rules set to "0" stay so whatever the outcome.
Finding runRules(const RuleSet &set, const ReportTable &table, CellTexts &cells);

} // namespace stadex
