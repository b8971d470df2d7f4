// Table 2: cows by number of calvings, twelve cells in one column. Cells 2
// and 4 to 9 make up cell 1; cell 3 is a part of cell 2; cell 10 is the
// average age in calvings (a decimal), cell 12 the age at first calving in
// days.
#include "tables/rules.h"

namespace stadex {

namespace {

const QString kLabel = QStringLiteral("2");
constexpr int kCells = 12;

const QList<SumRule> &table2SumRules()
{
    static const QList<SumRule> rules{
        {{1}, Compare::Equal, {2, 4, 5, 6, 7, 8, 9},
         QStringLiteral("Должно быть равно сумме 2,4,5,6,7,8,9 ячеек."), 1},
        {{2}, Compare::NotLess, {3}, QStringLiteral("Не может быть меньше 3-ей ячейки."), 2},
    };
    return rules;
}

const QList<LinkRule> &table2Links()
{
    static const QList<LinkRule> links{
        {{1}, {}, Compare::Equal, QStringLiteral("SELECT t131 FROM tabl1"),
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению "
                        "ячейки(1) Количество коров из Табл.2.")},
        {{1}, {3}, Compare::Equal, QStringLiteral("SELECT t301 FROM tabl3"),
         QStringLiteral("Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Разности значений "
                        "ячеек(1 и 3) из Табл.2.")},
        {{1}, {}, Compare::Equal, QStringLiteral("SELECT t701 FROM tabl7"),
         QStringLiteral("Значение ячейки(1) Коровы\\Всего в стаде из Табл.7 не равно Значению ячейки(1) "
                        "Количество коров из Табл.2.")},
        {{2}, {}, Compare::Equal, QStringLiteral("SELECT sum(t145) as sumt145 FROM tabl14"),
         QStringLiteral("Значение ячейки(5) Коровы\\Из них первого отела из Табл.14 не равно Значению "
                        "ячейки(2) 1 отел всего из Табл.2.")},
        {{1}, {}, Compare::Equal, QStringLiteral("SELECT sum(t144) as sumt144 FROM tabl14"),
         QStringLiteral("Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) "
                        "Количество коров из Табл.2.")},
    };
    return links;
}

} // namespace

Finding CheckTable2(CellTexts &cells)
{
    fillEmptyCells(cells, cellNames(kLabel, kCells));
    const CellReader reader(cells, kLabel);
    Finding finding = runSumRules(table2SumRules(), reader);
    if (!finding.passed())
        return finding;

    // Average age in calvings: 1,0 to 10,0 when there are cows; without cows
    // the cell is cleared, whatever was typed.
    QString ageText = reader.text(10).trimmed();
    ageText.remove(u'_');
    if (reader.integer(1) != 0) {
        const FixedPoint age = FixedPoint::parse(ageText);
        if (age < FixedPoint::parse(QStringLiteral("1,0")) || age > FixedPoint::parse(QStringLiteral("10,0")))
            return {QStringLiteral("Должно быть от 1,0 до 10,0."), reader.name(10), {}};
    } else {
        cells[reader.name(10)] = QStringLiteral("0");
    }

    // Age at first calving in days: 500 to 1500 when there are first-calvers.
    if (reader.integer(2) != 0) {
        const qint32 days = reader.integer(12);
        if (days < 500 || days > 1500)
            return {QStringLiteral("Неправильная средний возраст. Должно быть от 500 до 1500."),
                    reader.name(12), {}};
    } else {
        cells[reader.name(12)] = QStringLiteral("0");
    }
    return finding;
}

QStringList LinkCheckTable2(const CellTexts &cells)
{
    return runLinkRules(table2Links(), CellReader(cells, kLabel));
}

} // namespace stadex
