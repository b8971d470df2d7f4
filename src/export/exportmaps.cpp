#include "export/exportmaps.h"

#include "platform/errors.h"

namespace stadex {

namespace {

QString column(int table, int cell) { return QStringLiteral("T%1%2").arg(table).arg(cell, 2, 10, QLatin1Char('0')); }

// A grid of lines × columns filled line by line; line i lies in rows[i - 1],
// grid column j in sheet column firstCol + j - 1.
QList<ExportCell> grid(int table, int columns, const QList<int> &rows, int firstCol)
{
    QList<ExportCell> cells;
    for (int i = 0; i < rows.size(); ++i)
        for (int j = 0; j < columns; ++j)
            cells.append({column(table, i * columns + j + 1), rows[i], firstCol + j});
    return cells;
}

QList<ExportCell> table2Cells()
{
    QList<ExportCell> cells{{column(2, 1), 4, 6}};
    for (int n = 2; n <= 11; ++n)
        cells.append({column(2, n), n + 4, 6});
    cells.append({column(2, 12), 17, 6});
    return cells;
}

ExportSheet sheet(int ordinal, const QString &label, const QString &suffix, const QString &button,
                  CellRef year, const QString &title, const QString &titleEnd = QStringLiteral("Г."))
{
    ExportSheet s;
    s.ordinal = ordinal;
    s.label = label;
    s.sheetName = QStringLiteral("Табл") + suffix;
    s.dataTable = QStringLiteral("tabl") + label;
    s.buttonName = button;
    s.yearCell = year;
    s.title = title;
    s.titleEnd = titleEnd;
    return s;
}

QList<ExportSheet> buildSheets()
{
    const QString fat = QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО УДОЮ И СОДЕРЖАНИЮ ЖИРА В МОЛОКЕ ЗА ПОСЛЕДНЮЮ "
                                       "ЗАКОНЧЕННУЮ ЛАКТАЦИЮ ПО ВСЕМУ ПОГОЛОВЬЮ В");
    const QString protein = QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО УДОЮ И СОДЕРЖАНИЮ БЕЛКА В МОЛОКЕ ЗА ПОСЛЕДНЮЮ "
                                           "ЗАКОНЧЕННУЮ ЛАКТАЦИЮ ПО ВСЕМУ ПОГОЛОВЬЮ В");
    const QString sires = QStringLiteral("ХАРАКТЕРИСТИКА БЫКОВ-ПРОИЗВОДИТЕЛЕЙ ПО ПРОДУКТИВНОСТИ ИХ МАТЕРЕЙ В");
    QList<ExportSheet> sheets{
        sheet(1, "1", "1", "sbToExcel1", {2, 10}, QStringLiteral("ПОРОДНЫЙ И КЛАССНЫЙ СОСТАВ КРС В"),
              QStringLiteral("ГОДУ")),
        sheet(2, "2", "2", "sbToExcel2", {2, 8},
              QStringLiteral("РАСПРЕДЕЛЕНИЕ ПРОБОНИТИРОВАННЫХ КОРОВ ПО ЧИСЛУ ОТЕЛОВ В"), QStringLiteral("ГОДУ")),
        sheet(3, "3", "3", "sbToExcel3", {3, 8},
              QStringLiteral("ЖИВОЙ МАССЕ ЗА 305 ДНЕЙ ПОСЛЕДНЕЙ ЗАКОНЧЕННОЙ ЛАКТАЦИИ В"), QStringLiteral("ГОДУ")),
        sheet(4, "4", "4", "sbToExcel4", {4, 6}, fat),
        sheet(5, "4a", "4а", "sbToExcel4a", {4, 6}, protein),
        sheet(6, "5", "5", "sbToExcel5", {4, 6},
              QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ-ПЕРВОТЕЛОК С ЗАКОНЧЕННОЙ ЛАКТАЦИЕЙ ПО УДОЮ И СОДЕРЖАНИЮ ЖИРА В "
                             "МОЛОКЕ В")),
        sheet(7, "5a", "5а", "sbToExcel5a", {4, 6},
              QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ-ПЕРВОТЕЛОК С ЗАКОНЧЕННОЙ ЛАКТАЦИЕЙ ПО УДОЮ И СОДЕРЖАНИЮ БЕЛКА В "
                             "МОЛОКЕ В")),
        sheet(8, "6", "6", "sbExcel6", {3, 5},
              QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ 1 ЛАКТАЦИИ ПО ФОРМЕ ВЫМЕНИ И СКОРОСТИ МОЛОКООТДАЧИ В")),
        sheet(9, "7", "7", "sbExcel7", {2, 5}, QStringLiteral("ОСЕМЕНЕНО КОРОВ И ТЕЛОК В")),
        sheet(10, "8", "8", "sbExcel8", {2, 8}, QStringLiteral("ПРОИЗВОДСТВЕННОЕ ИСПОЛЬЗОВАНИЕ КОРОВ В")),
        sheet(11, "9", "9", "sbExcel9", {2, 8}, QStringLiteral("ВЫБЫТИЕ КОРОВ И ПЕРВОТЕЛОК В")),
        sheet(12, "10", "10", "sbExcel10", {2, 8}, QStringLiteral("ХАРАКТЕРИСТИКА ВЫРАЩИВАНИЯ МОЛОДНЯКА В")),
        sheet(13, "11", "11", "sbExcel11", {2, 5},
              QStringLiteral("ХАРАКТЕРИСТИКА РЕАЛИЗОВАННЫХ ПЛЕМЕННЫХ ЖИВОТНЫХ В"), QString()),
        sheet(14, "12", "12", "sbExcel12", {2, 4}, QStringLiteral("ОБЪЕМЫ СКРЕЩИВАНИЯ И НАЛИЧИЕ ПОГОЛОВЬЯ В")),
        sheet(15, "13", "13", "sbExcel13", {2, 8}, QStringLiteral("РЕЗУЛЬТАТЫ СКРЕЩИВАНИЯ В")),
        sheet(16, "14", "14", "sbExcel14", {3, 4},
              QStringLiteral("ГЕНЕАЛОГИЧЕСКАЯ СТРУКТУРА МАТОЧНОГО СТАДА ПО ПРИНАДЛЕЖНОСТИ К ЛИНИЯМ")),
        sheet(17, "15", "15", "sbExcel15", {2, 9}, sires),
        sheet(18, "15a", "15а", "sbExcel15a", {2, 9}, sires),
    };
    sheets[0].splitHeader = true;
    sheets[0].cells = grid(1, 10, {12, 14, 15, 16, 17, 18, 19, 20}, 4);
    sheets[1].cells = table2Cells();
    sheets[2].cells = grid(3, 7, {8, 10, 11, 12}, 4);
    sheets[12].yearSuffix = QStringLiteral(" году");
    sheets[15].listRows = true;
    return sheets;
}

} // namespace

const QString &exportHint()
{
    static const QString hint = QStringLiteral("Показать таблицу в Excel");
    return hint;
}

const QList<ExportSheet> &exportSheets()
{
    static const QList<ExportSheet> sheets = buildSheets();
    return sheets;
}

const ExportSheet &exportSheet(int ordinal)
{
    if (ordinal < 1 || ordinal > exportSheets().size())
        throw Error(QStringLiteral("Нет таблицы с номером %1.").arg(ordinal));
    return exportSheets()[ordinal - 1];
}

QString keyHeader(const RecordKey &key)
{
    return QStringLiteral("Область ") + key.kobl + QStringLiteral("  Район ") + key.krn
         + QStringLiteral("  Хозяйство ") + key.kh + QStringLiteral("  Кат.хозяйства ") + key.kkh
         + QStringLiteral("  Порода ") + key.kpor + QStringLiteral("  Тип породы ") + key.ktip;
}

QList<std::pair<CellRef, QString>> splitKeyHeader(const RecordKey &key)
{
    return {{{1, 2}, QStringLiteral("Область ") + key.kobl},
            {{1, 3}, QStringLiteral("Район ") + key.krn},
            {{1, 4}, QStringLiteral("Хозяйство ") + key.kh},
            {{1, 6}, QStringLiteral("Кат.хозяйства ") + key.kkh},
            {{1, 9}, QStringLiteral("Порода ") + key.kpor},
            {{1, 11}, QStringLiteral("Тип породы ") + key.ktip}};
}

} // namespace stadex
