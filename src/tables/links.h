#pragma once

#include "tables/rules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The cross-table rules (links) of the report tables and their evaluator. A
// link compares figures of the same record key: cells of report tables
// (summed over the rows of a table that keeps a list of rows per key). The
// caller reads the figures: from the page for the table being saved, from
// the database for the others.
namespace stadex {

// Cell `cell` of the report table with the label `table` ("1", "4a", "15a").
struct Figure {
    QString table;
    int cell = 0;
    friend bool operator==(const Figure &, const Figure &) = default;
};
inline size_t qHash(const Figure &f, size_t seed = 0) { return qHashMulti(seed, f.table, f.cell); }

// A signed sum of figures.
struct FigureSum {
    QList<Figure> plus;
    QList<Figure> minus;
    FigureSum() = default;
    FigureSum(Figure f) : plus{std::move(f)} {}
    FigureSum(QList<Figure> p, QList<Figure> m = {}) : plus(std::move(p)), minus(std::move(m)) {}
};

// Figures as 32-bit whole numbers; a figure not given reads 0.
using Figures = QHash<Figure, qint32>;

// One link: it holds when `left compare right`; when it does not, `line`
// goes into the memo.
struct Link {
    QString id; // the number or letter the table gives it
    FigureSum left;
    Compare compare = Compare::Equal;
    FigureSum right;
    QString line;
};

// Closing lines of a table's cross-table check.
inline const QString kLinksPassed = QStringLiteral("НЕТ ошибок межтабличной увязки.Продолжайте ввод!");
inline const QString kLinksFailed = QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!");

// Sums and differences in 32 bits; an overflow raises stadex::Error
// ("Integer overflow") instead of wrapping.
qint32 figureSum(const FigureSum &sum, const Figures &figures);
bool linkHolds(const Link &link, const Figures &figures);

// The figures the links read, by table.
QHash<QString, QList<int>> figuresNeeded(const QList<Link> &links);

// Lines of the broken links, in order.
QStringList brokenLinkLines(const QList<Link> &links, const Figures &figures);

} // namespace stadex
