#include "summary/summarytables.h"

namespace stadex {

namespace {
QStringList sums(const QString &prefix, int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list.append(QStringLiteral("sum(%1%2)").arg(prefix).arg(n, 2, 10, QLatin1Char('0')));
    return list;
}

SummaryTableDef table1()
{
    SummaryTableDef t;
    t.label = QStringLiteral("1");
    t.dataTable = QStringLiteral("tabl1");
    t.sheet = QStringLiteral("табл1");
    t.aggregates = sums(QStringLiteral("t1"), 1, 80);
    t.rowLabels = {QStringLiteral("Всего КРС"),
                   QStringLiteral("Быки-производители"),
                   QStringLiteral("Ремонт. бычки 10-12 мес."),
                   QStringLiteral("Коровы"),
                   QStringLiteral("Нетели"),
                   QStringLiteral("Телки 10-12 мес."),
                   QStringLiteral("Телки 12-18 мес."),
                   QStringLiteral("Телки старше 18 мес.")};
    t.rowWidth = 10;
    t.startRow = 15;
    t.labelCol = 3;
    t.firstValueCol = 5;
    t.pageLength = 66;
    t.headerRows = 12;
    t.headerCols = 14;
    t.breakAdvance = 10;
    t.yearCell = {4, 8};
    t.regionCell = {13, 2};
    t.pageCell = {2, 14};
    t.farmLevel = true;
    return t;
}
} // namespace

const QList<SummaryTableDef> &summaryTables()
{
    static const QList<SummaryTableDef> tables{table1()};
    return tables;
}

int SumTable1(const SummaryChoice &choice, SummarySheet &sheet)
{
    return SummaryEngine(summaryTables().at(0), choice, sheet).run();
}

} // namespace stadex
