/*
 * Builds the export maps of all report tables from the registry, once, and formats the key header
 * written at the top of each sheet. Each table supplies its own layout through its exportSheet
 * function; buildSheets stamps in the table's ordinal, label and data table and resolves every
 * mapped cell number to its column name. A table without a layout throws when the list is first
 * built.
 */
#include "export/exportmaps.h"

#include "platform/errors.h"
#include "tables/registry.h"

namespace stadex {

namespace {

QList<ExportSheet> buildSheets()
{
    QList<ExportSheet> sheets;
    for (const ReportTable &table : reportTables()) {
        if (!table.exportSheet)
            throw Error(QStringLiteral("Таблица %1 не описывает свой лист.").arg(table.label));
        ExportSheet sheet = table.exportSheet();
        sheet.ordinal = table.ordinal;
        sheet.label = table.label;
        sheet.dataTable = table.dataTable;
        for (ExportCell &cell : sheet.cells)
            cell.column = table.column(cell.cell);
        sheets.append(sheet);
    }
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
    // A static local built on first call; if buildSheets throws, the next call tries again.
    static const QList<ExportSheet> sheets = buildSheets();
    return sheets;
}

const ExportSheet &exportSheet(int ordinal)
{
    // Ordinals are 1-based positions in the list; anything outside 1 … size throws rather than
    // indexing out of range.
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
    // Each part sits in row 1 at its own column, with columns 5, 7, 8 and 10 left between them.
    return {{{1, 2}, QStringLiteral("Область ") + key.kobl},
            {{1, 3}, QStringLiteral("Район ") + key.krn},
            {{1, 4}, QStringLiteral("Хозяйство ") + key.kh},
            {{1, 6}, QStringLiteral("Кат.хозяйства ") + key.kkh},
            {{1, 9}, QStringLiteral("Порода ") + key.kpor},
            {{1, 11}, QStringLiteral("Тип породы ") + key.ktip}};
}

} // namespace stadex
