// Table 1: breed and class composition of the cattle, 8 rows of 10 cells;
// cell n stands in row (n - 1) / 10 + 1 and column (n - 1) % 10 + 1.
#include "tables/rules.h"

namespace stadex {

namespace {

const QString kLabel = QStringLiteral("1");
constexpr int kRows = 8;
constexpr int kColumns = 10;

// Both indices start at 1; row 4, column 1 gives cell 31.
int cell(int row, int column) { return kColumns * (row - 1) + column; }

const QString kBelowSum23 = QStringLiteral("Не может быть меньше суммы 2-й и 3-й ячеек.");
const QString kBelowSum456 = QStringLiteral("Не может быть меньше суммы 4-й,5-й и 6-й ячеек.");

// "Не может быть меньше 7-й ячейки." … "Не может быть меньше 10-й ячейки."
QString belowCell(int column)
{
    return QStringLiteral("Не может быть меньше %1-й ячейки.").arg(column);
}

// The six rules of a row's first cell against its other columns.
QList<SumRule> rowRules(int row)
{
    // Column c of the row is cell f + c - 1, so f + 1 and f + 2 are columns 2 and 3.
    const int f = cell(row, 1);
    QList<SumRule> rules{
        {{f}, Compare::NotLess, {f + 1, f + 2}, kBelowSum23, f},
        {{f}, Compare::NotLess, {f + 3, f + 4, f + 5}, kBelowSum456, f},
    };
    // Columns 7 to 10 each get a rule, six per row in all; for row 1 these compare cell 1 with
    // cells 7, 8, 9 and 10.
    for (int column = 7; column <= kColumns; ++column)
        rules.append({{f}, Compare::NotLess, {f + column - 1}, belowCell(column), f});
    return rules;
}

const QList<SumRule> &table1Rules()
{
    static const QList<SumRule> rules = [] {
        QList<SumRule> list = rowRules(1);
        // Columns 7 and 8 of the total row are one step: both messages show.
        list[3].sameStep = true;
        // Reporting-period parts of the total row.
        list.append({{7}, Compare::NotLess, {8}, belowCell(8), 7});
        list.append({{9}, Compare::NotLess, {10}, belowCell(10), 9});
        // The same parts in rows 2 to 8.
        for (int row = 2; row <= kRows; ++row) {
            const int f = cell(row, 1);
            // For row 2, f is 11, so cell 17 is checked against 18 and cell 19 against 20.
            list.append({{f + 6}, Compare::NotLess, {f + 7}, belowCell(8), f + 6});
            list.append({{f + 8}, Compare::NotLess, {f + 9}, belowCell(10), f + 8});
        }
        // Column totals against rows 2 to 8; column 1 must match exactly.
        static const char *const ordinals[kColumns] = {"первой", "второй", "третьей", "четвертой",
                                                        "пятой", "шестой", "седьмой", "восьмой",
                                                        "девятой", "десятой"};
        for (int column = 1; column <= kColumns; ++column) {
            // For column 3 the parts are cells 13, 23, … 73, and the failure is reported at cell
            // 3.
            QList<int> parts;
            for (int row = 2; row <= kRows; ++row)
                parts.append(cell(row, column));
            list.append({{column}, column == 1 ? Compare::Equal : Compare::NotLess, parts,
                         QStringLiteral("Сумма по %1 колонке неверна.").arg(QString::fromUtf8(ordinals[column - 1])),
                         column});
        }
        for (int row = 2; row <= kRows; ++row)
            list += rowRules(row);
        return list;
    }();
    return rules;
}

const QList<LinkRule> &table1Links()
{
    // Each link sets this table's cells, less those in the second list, against a query on another
    // table; the fourth takes cell 1 minus cells 11, 21 and 31.
    static const QList<LinkRule> links{
        {{31}, {}, Compare::Equal, QStringLiteral("SELECT t201 FROM tabl2"),
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению "
                        "ячейки(1) Количество коров из Табл.2.")},
        {{31}, {}, Compare::Equal, QStringLiteral("SELECT t701 FROM tabl7"),
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению "
                        "ячейки(1) Коровы\\Всего в стаде из Табл.7.")},
        {{31}, {}, Compare::Equal, QStringLiteral("SELECT sum(t144) as sumt144 FROM tabl14"),
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению "
                        "ячейки(4) Коровы\\Всех возрастов из Табл.14.")},
        {{1}, {11, 21, 31}, Compare::Equal, QStringLiteral("SELECT sum(t146) as sumt146 FROM tabl14"),
         QStringLiteral("Разность значений ячеек(1-11-21-31) из Табл.1 не равно Значению ячейки(6) "
                        "Телки\\Всех возрастов из Табл.14.")},
        {{11}, {}, Compare::Equal, QStringLiteral("SELECT t1564 FROM tabl15"),
         QStringLiteral("Значение ячейки(11) Быки-производители\\Всего пробонитировано из Табл.1 не равно "
                        "Значению ячейки(64) Итого быков\\Всего в группе из Табл.15.")},
    };
    return links;
}

} // namespace

Finding CheckTable1(CellTexts &cells)
{
    // All 80 cell names (8 × 10) are filled in before the rules read them, changing the caller's
    // map in place.
    fillEmptyCells(cells, cellNames(kLabel, kRows * kColumns));
    return runSumRules(table1Rules(), CellReader(cells, kLabel));
}

QStringList LinkCheckTable1(const CellTexts &cells)
{
    // Unlike CheckTable1, this fills nothing first and takes the cells const.
    return runLinkRules(table1Links(), CellReader(cells, kLabel));
}

} // namespace stadex
