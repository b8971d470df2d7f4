#include "tables/rules.h"

#include "app/datamodule.h"
#include "app/state.h"
#include "platform/errors.h"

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

QString keyCondition()
{
    return QStringLiteral(" WHERE kobl=? and krn=? and kh=? and kkh=? and kpor=? and ktip=? and god=?");
}

QVariantList keyValues()
{
    const RecordKey &key = appState().key;
    const QList<std::pair<const char *, QString>> codes{
        {"kobl", key.kobl}, {"krn", key.krn}, {"kh", key.kh},    {"kkh", key.kkh},
        {"kpor", key.kpor}, {"ktip", key.ktip}, {"god", key.god}};
    QVariantList values;
    for (const auto &[column, code] : codes) {
        bool ok = false;
        const qlonglong value = code.trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("Не задан код записи (%1): \"%2\"")
                            .arg(QString::fromLatin1(column), code));
        values.append(value);
    }
    return values;
}

qint64 storedValue(const QString &select)
{
    QSqlQuery query = dataMdl().run(select + keyCondition(), keyValues());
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
