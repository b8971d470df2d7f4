/*
 * Evaluates a table's in-table rules against the page's cell texts. runRules gives every declared
 * cell a text, applies the zero steps, then walks the rules; CellValues reads numbers through the
 * table's cell specs, Sum totals them and holds compares the sides. CellValues keeps references to
 * the same text map the steps and rules write to, so a cell set to "0" reads as 0 in every later
 * rule.
 */
#include "tables/rules.h"

#include "platform/errors.h"
#include "tables/registry.h"

namespace stadex {

QString cellName(const QString &label, int n)
{
    // Label "5" and cell 7 give "meTM507"; a three-digit number keeps all its digits.
    return QStringLiteral("meTM") + label + QString::number(n).rightJustified(2, u'0');
}

void fillEmptyCells(CellTexts &cells, const QStringList &names)
{
    for (const QString &name : names) {
        auto it = cells.find(name);
        if (it == cells.end())
            cells.insert(name, QStringLiteral("0"));
        else if (it->isEmpty())
            *it = QStringLiteral("0");
    }
}

bool holds(FixedPoint left, Compare compare, FixedPoint right, FixedPoint high)
{
    switch (compare) {
    case Compare::Equal:
        return left == right;
    case Compare::NotEqual:
        return left != right;
    case Compare::NotLess:
        return left >= right;
    case Compare::NotMore:
        return left <= right;
    case Compare::Greater:
        return left > right;
    case Compare::Less:
        return left < right;
    case Compare::Between:
        return left >= right && left <= high;
    }
    return false;
}

Sum value(const char *text)
{
    Sum s;
    s.constant = FixedPoint::parse(QString::fromUtf8(text));
    return s;
}

QList<int> cellRange(int first, int last, int stride)
{
    QList<int> cells;
    for (int n = first; n <= last; n += stride)
        cells.append(n);
    return cells;
}

QString CellValues::name(int n) const
{
    // An undeclared number falls back to the naming pattern, so it still gives a key into the
    // texts.
    if (const CellSpec *cell = m_table.cellNumber(n))
        return cell->name;
    return cellName(m_table.label, n);
}

FixedPoint CellValues::decimal(int n) const
{
    QString text = this->text(n);
    // Underscores of the shown mask are dropped first, so "12,_" parses as 12.
    text.remove(u'_');
    return FixedPoint::parse(text);
}

FixedPoint CellValues::number(int n) const
{
    const CellSpec *cell = m_table.cellNumber(n);
    // Only cells declared Decimal parse as fixed point; all others, undeclared numbers included,
    // are read as 32-bit integers and widened.
    if (cell && cell->kind == ValueKind::Decimal)
        return decimal(n);
    return FixedPoint::fromInteger(integer(n));
}

FixedPoint CellValues::sum(const Sum &sum) const
{
    FixedPoint total = sum.constant;
    for (int n : sum.plus)
        total = total + number(n);
    for (int n : sum.minus)
        total = total - number(n);
    return total;
}

Rule filledRule(int number, const QString &control, const QString &message)
{
    Rule rule;
    rule.number = number;
    rule.message = message;
    rule.filled = control;
    return rule;
}

Finding runRules(const RuleSet &set, const ReportTable &table, CellTexts &cells)
{
    QStringList names;
    for (const CellSpec &cell : table.cells)
        names.append(cell.name);
    // Zero-filling first lets every declared cell parse; an empty text would otherwise raise a
    // ConversionError.
    fillEmptyCells(cells, names);

    const CellValues values(table, cells);
    for (const ZeroStep &step : set.before)
        if (values.number(step.when).isZero())
            for (int n : step.cells)
                cells[values.name(n)] = QStringLiteral("0");

    Finding finding;
    // The first failure sets the message and later ones follow it. The focus is the rule's
    // control, else its focus cell; in AllRules each failure moves it, so the last wins, while the
    // other mode keeps the first.
    auto fail = [&](const Rule &rule) {
        if (finding.passed())
            finding.message = rule.message;
        else
            finding.moreMessages.append(rule.message);
        const QString focus = !rule.filled.isEmpty() ? rule.filled
                              : rule.focus != 0 ? values.name(rule.focus)
                                                : QString();
        if (!focus.isEmpty() && (set.mode == RuleMode::AllRules || finding.cell.isEmpty()))
            finding.cell = focus;
    };
    int failedStep = -1;
    for (const Rule &rule : set.rules) {
        // After a failure only the following rules of the same non-zero step run: with steps 3, 3,
        // 0, a failing first rule lets the second run and the third ends the loop.
        if (set.mode == RuleMode::FirstFailingStep && !finding.passed()
            && (rule.step == 0 || rule.step != failedStep))
            break;
        if (!rule.filled.isEmpty()) {
            if (cells.value(rule.filled).isEmpty()) {
                fail(rule);
                failedStep = rule.step;
            }
            continue;
        }
        if (rule.when != 0 && values.number(rule.when).isZero()) {
            for (int n : rule.zeroOtherwise)
                cells[values.name(n)] = QStringLiteral("0");
            continue;
        }
        if (!holds(values.sum(rule.left), rule.compare, values.sum(rule.right), values.sum(rule.high))) {
            fail(rule);
            failedStep = rule.step;
        }
    }
    return finding;
}

} // namespace stadex
