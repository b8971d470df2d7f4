#include "summary/summarytemplate.h"

#include "summary/summarytables.h"
#include "tables/registry.h"
#include "workbook/workbook.h"

namespace stadex {

namespace {

using Align = CellLook::Align;

CellLook look(double size, bool bold, Align align, bool border = false)
{
    CellLook l;
    l.fontSize = size;
    l.bold = bold;
    l.align = align;
    l.border = border;
    l.wrap = border;
    return l;
}

QString range(int top, int left, int bottom, int right)
{
    return cellName(top, left) + u':' + cellName(bottom, right);
}

// Sheet names follow the tab captions, in lower case: "табл4а" with the
// Cyrillic а of "Таблица 4а".
QString sheetNameOf(const ReportTable &table)
{
    QString number = table.tabCaption.section(u' ', -1);
    number.replace(u'a', QChar(0x0430));
    return QStringLiteral("табл") + number;
}

// Table 1: the header block (rows 1 to 12, columns 1 to 14) that a page break
// repeats, the region line in row 13 and the value columns 5 to 14.
SheetLayout table1Sheet(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    // Portrait and fitted to the width, so that the writer's pages of
    // pageLength rows are the printed pages.
    s.landscape = false;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 30}, {3, 24}, {4, 1}};
    for (int c = 5; c <= 14; ++c)
        s.columnWidths.append({c, 9});
    const CellLook head = look(8, false, Align::Center, true);

    s.put(QStringLiteral("N1"), QStringLiteral("Таблица 1"), look(9, false, Align::Right));
    s.put(cellName(def.pageCell.row, def.pageCell.col), QString(), look(9, false, Align::Right));
    s.merge(range(def.yearCell.row, 2, def.yearCell.row, def.yearCell.col - 1),
            reportTable(1).title.trimmed(), look(11, true, Align::Right));
    s.put(cellName(def.yearCell.row, def.yearCell.col), QString(), look(11, true, Align::Center));
    s.put(cellName(def.yearCell.row, def.yearCell.col + 1), QStringLiteral("ГОДУ"), look(11, true, Align::Left));

    s.merge(QStringLiteral("B6:C11"), QStringLiteral("Группы животных"), head);
    s.merge(QStringLiteral("E6:E11"), QStringLiteral("Всего пробонитировано, гол."), head);
    s.merge(QStringLiteral("F6:G6"), QStringLiteral("по породности, гол."), head);
    s.merge(QStringLiteral("F7:F11"), QStringLiteral("ч/п и 4 поколения"), head);
    s.merge(QStringLiteral("G7:G11"), QStringLiteral("3 поколения"), head);
    s.merge(QStringLiteral("H6:J6"), QStringLiteral("по классам, гол."), head);
    s.merge(QStringLiteral("H7:H11"), QStringLiteral("Элита-рекорд"), head);
    s.merge(QStringLiteral("I7:I11"), QStringLiteral("Элита"), head);
    s.merge(QStringLiteral("J7:J11"), QStringLiteral("1 класс"), head);
    s.merge(QStringLiteral("K6:L6"), QStringLiteral("Исследовано иммуногенетически, гол."), head);
    s.merge(QStringLiteral("M6:N6"), QStringLiteral("Записано в ГКПЖ, гол."), head);
    for (int c : {11, 13}) {
        s.merge(range(7, c, 11, c), QStringLiteral("Всего"), head);
        s.merge(range(7, c + 1, 11, c + 1), QStringLiteral("в т.ч. за отчетный период"), head);
    }
    s.rowHeights.append({6, 24});
    s.merge(QStringLiteral("B12:C12"), QStringLiteral("1"), head);
    for (int j = 1; j <= 10; ++j)
        s.put(cellName(12, j + 4), QString::number(j + 1), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}

} // namespace

WorkbookLayout summaryWorkbookLayout()
{
    WorkbookLayout book;
    book.fileName = QStringLiteral("stadmo_schet.xlsx");
    for (const ReportTable &table : reportTables()) {
        const QString name = sheetNameOf(table);
        const auto laidOut = std::find_if(summaryTables().begin(), summaryTables().end(),
                                          [&](const SummaryTableDef &d) { return d.sheet == name; });
        if (laidOut != summaryTables().end() && laidOut->label == QStringLiteral("1")) {
            book.sheets.append(table1Sheet(*laidOut));
            continue;
        }
        // The other tables carry their title until their summary is built.
        SheetLayout s;
        s.name = name;
        s.columnWidths = {{1, 2}, {2, 60}};
        s.put(QStringLiteral("B1"), table.tabCaption.trimmed(), look(9, false, Align::Left));
        s.put(QStringLiteral("B4"), table.title.trimmed(), look(11, true, Align::Left));
        book.sheets.append(s);
    }
    return book;
}

} // namespace stadex
