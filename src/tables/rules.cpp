#include "tables/rules.h"

#include "platform/datamodule.h"
#include "platform/state.h"
#include "tables/storedrow.h"

#include <QSqlQuery>

namespace stadex {

QString cellName(const QString &label, int n)
{
    return QStringLiteral("meTM") + label + QString::number(n).rightJustified(2, u'0');
}

QStringList cellNames(const QString &label, int count)
{
    QStringList names;
    names.reserve(count);
    for (int n = 1; n <= count; ++n)
        names.append(cellName(label, n));
    return names;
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

qint64 CellReader::sum(const QList<int> &numbers) const
{
    qint64 total = 0;
    for (int n : numbers)
        total += integer(n);
    return total;
}

bool holds(qint64 left, Compare compare, qint64 right)
{
    switch (compare) {
    case Compare::Equal:
        return left == right;
    case Compare::NotLess:
        return left >= right;
    case Compare::NotMore:
        return left <= right;
    }
    return false;
}

Finding runSumRules(const QList<SumRule> &rules, const CellReader &cells)
{
    Finding finding;
    bool previousRan = false;
    for (const SumRule &rule : rules) {
        if (!finding.passed() && !(rule.sameStep && previousRan))
            break;
        const bool passed = holds(cells.sum(rule.left), rule.compare, cells.sum(rule.right));
        previousRan = true;
        if (passed)
            continue;
        if (finding.passed()) {
            finding.message = rule.message;
            finding.cell = cells.name(rule.focus);
        } else {
            finding.moreMessages.append(rule.message);
        }
    }
    return finding;
}

qint64 storedValue(const QString &select)
{
    QSqlQuery query = dataMdl().run(select + keyCondition(), keyValues(appState().key));
    return query.next() ? query.value(0).toLongLong() : 0;
}

QStringList runLinkRules(const QList<LinkRule> &rules, const CellReader &cells)
{
    QStringList lines;
    for (const LinkRule &rule : rules) {
        const qint64 page = cells.sum(rule.plus) - cells.sum(rule.minus);
        if (!holds(page, rule.compare, storedValue(rule.select)))
            lines.append(rule.line);
    }
    lines.append(lines.isEmpty() ? kLinksPassed : kLinksFailed);
    return lines;
}

} // namespace stadex
