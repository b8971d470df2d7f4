/*
 * Evaluates cross-table links on figures held in memory. Each side of a link is a signed sum of
 * figures added up in checked 32-bit arithmetic, and the two sides are compared through holds.
 * figuresNeeded tells the caller which cells to read, and brokenLinkLines gives the memo lines of
 * the links that fail.
 */
#include "tables/links.h"

#include "platform/errors.h"

namespace stadex {

namespace {
qint32 add(qint32 a, qint32 b)
{
    qint32 r;
    // The compiler builtin returns true when the exact sum does not fit in 32 bits; the result is
    // then refused instead of wrapping.
    if (__builtin_add_overflow(a, b, &r))
        throw Error(QStringLiteral("Integer overflow"));
    return r;
}

qint32 subtract(qint32 a, qint32 b)
{
    qint32 r;
    if (__builtin_sub_overflow(a, b, &r))
        throw Error(QStringLiteral("Integer overflow"));
    return r;
}
} // namespace

qint32 figureSum(const FigureSum &sum, const Figures &figures)
{
    qint32 total = 0;
    for (const Figure &f : sum.plus)
        total = add(total, figures.value(f, 0));
    for (const Figure &f : sum.minus)
        total = subtract(total, figures.value(f, 0));
    return total;
}

bool linkHolds(const Link &link, const Figures &figures)
{
    const qint32 left = figureSum(link.left, figures);
    const qint32 right = figureSum(link.right, figures);
    // Both sums are widened to FixedPoint so that links go through the same comparison as the
    // in-table rules.
    return holds(FixedPoint::fromInteger(left), link.compare, FixedPoint::fromInteger(right));
}

QHash<QString, QList<int>> figuresNeeded(const QList<Link> &links)
{
    QHash<QString, QList<int>> needed;
    auto add = [&](const QList<Figure> &figures) {
        for (const Figure &f : figures)
            if (!needed[f.table].contains(f.cell))
                needed[f.table].append(f.cell);
    };
    for (const Link &link : links) {
        add(link.left.plus);
        add(link.left.minus);
        add(link.right.plus);
        add(link.right.minus);
    }
    return needed;
}

QStringList brokenLinkLines(const QList<Link> &links, const Figures &figures)
{
    QStringList lines;
    for (const Link &link : links)
        if (!linkHolds(link, figures))
            lines.append(link.line);
    return lines;
}

} // namespace stadex
