#include "export/exporttemplate.h"

#include "export/exportmaps.h"
#include "workbook/workbook.h"

namespace stadex {

namespace {

using Align = CellLook::Align;

CellLook titleLook(Align align)
{
    CellLook look;
    look.bold = true;
    look.align = align;
    look.wrap = true;
    return look;
}

CellLook headLook(double size = 9)
{
    CellLook look;
    look.fontSize = size;
    look.border = true;
    look.align = Align::Center;
    look.wrap = true;
    return look;
}

CellLook labelLook()
{
    CellLook look;
    look.border = true;
    look.align = Align::Left;
    look.wrap = true;
    return look;
}

CellLook valueLook(const QString &format = QStringLiteral("0"))
{
    CellLook look;
    look.border = true;
    look.align = Align::Right;
    look.numberFormat = format;
    return look;
}

QString ref(int row, int col) { return cellName(row, col); }
QString range(int top, int left, int bottom, int right) { return cellName(top, left) + u':' + cellName(bottom, right); }

// The title line: the title right-aligned over the columns before the year
// cell, the year, then the closing word.
void titleLine(SheetLayout &sheet, const ExportSheet &table, double height)
{
    const CellRef year = table.yearCell;
    if (year.col > 2)
        sheet.merge(range(year.row, 1, year.row, year.col - 1), table.title, titleLook(Align::Right));
    else
        sheet.put(ref(year.row, 1), table.title, titleLook(Align::Right));
    CellLook yearLook = titleLook(Align::Center);
    yearLook.wrap = false;
    sheet.put(ref(year.row, year.col), QString(), yearLook);
    if (!table.titleEnd.isEmpty())
        sheet.put(ref(year.row, year.col + 1), table.titleEnd, titleLook(Align::Left));
    sheet.rowHeights.append({year.row, height});
}

// Line labels over columns A … lastLabelCol and bordered value cells beside.
void lines(SheetLayout &sheet, const QList<std::pair<int, QString>> &labels, int lastLabelCol, int firstValueCol,
           int lastValueCol)
{
    for (const auto &[row, text] : labels) {
        sheet.merge(range(row, 1, row, lastLabelCol), text, labelLook());
        sheet.put(range(row, firstValueCol, row, lastValueCol), QString(), valueLook());
    }
}

SheetLayout table1(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 12}, {2, 12}, {3, 12}};
    for (int c = 4; c <= 13; ++c)
        s.columnWidths.append({c, 10});
    titleLine(s, table, 18);

    s.merge(QStringLiteral("A4:C10"), QStringLiteral("Группы животных"), headLook(10));
    s.merge(QStringLiteral("D4:D10"), QStringLiteral("Всего пробонитировано, гол."), headLook());
    s.merge(QStringLiteral("E4:F4"), QStringLiteral("по породности, гол."), headLook());
    s.merge(QStringLiteral("E5:E10"), QStringLiteral("ч/п и 4 поколения"), headLook());
    s.merge(QStringLiteral("F5:F10"), QStringLiteral("3 поколения"), headLook());
    s.merge(QStringLiteral("G4:I4"), QStringLiteral("по классам, гол."), headLook());
    s.merge(QStringLiteral("G5:G10"), QStringLiteral("Элита-рекорд"), headLook());
    s.merge(QStringLiteral("H5:H10"), QStringLiteral("Элита"), headLook());
    s.merge(QStringLiteral("I5:I10"), QStringLiteral("1 класс"), headLook());
    s.merge(QStringLiteral("J4:K4"), QStringLiteral("Исследовано иммуногенетически, гол."), headLook());
    s.merge(QStringLiteral("L4:M4"), QStringLiteral("Записано в ГКПЖ, гол."), headLook());
    for (int c : {10, 12}) {
        s.merge(range(5, c, 10, c), QStringLiteral("Всего"), headLook());
        s.merge(range(5, c + 1, 10, c + 1), QStringLiteral("в т.ч. за отчетный период"), headLook());
    }
    s.rowHeights.append({4, 36});
    s.merge(QStringLiteral("A11:C11"), QString(), headLook());
    for (int j = 1; j <= 10; ++j)
        s.put(ref(11, j + 3), QString::number(j), headLook());

    lines(s,
          {{12, QStringLiteral("Всего КРС")},
           {13, QStringLiteral("В том числе")},
           {14, QStringLiteral("Быки-производители")},
           {15, QStringLiteral("Ремонтные бычки 10-12 мес.")},
           {16, QStringLiteral("Коровы")},
           {17, QStringLiteral("Нетели")},
           {18, QStringLiteral("Телки 10-12 мес.")},
           {19, QStringLiteral("Телки 12-18 мес.")},
           {20, QStringLiteral("Телки старше 18 мес.")}},
          3, 4, 13);
    return s;
}

SheetLayout table2(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.landscape = false;
    s.columnWidths = {{1, 24}, {2, 12}, {3, 10}, {4, 10}, {5, 10}, {6, 12}, {7, 8}, {8, 8}, {9, 8}};
    titleLine(s, table, 30);
    s.merge(QStringLiteral("A3:E3"), QStringLiteral("Показатель"), headLook(10));
    s.put(QStringLiteral("F3"), QStringLiteral("Значение"), headLook(10));
    lines(s,
          {{4, QStringLiteral("Количество коров, гол.")},
           {5, QStringLiteral("В том числе по отелам")},
           {6, QStringLiteral("1-ый отел всего")},
           {7, QStringLiteral("Из них с незаконченной лактацией")},
           {8, QStringLiteral("2-ой отел, гол.")},
           {9, QStringLiteral("3-ой отел, гол.")},
           {10, QStringLiteral("4-5 отел, гол.")},
           {11, QStringLiteral("6-7 отел, гол.")},
           {12, QStringLiteral("8-9 отел, гол.")},
           {13, QStringLiteral("10 и старше, гол.")},
           {14, QStringLiteral("Средний возраст в отелах")},
           {15, QStringLiteral("Количество нетелей, переведенных в основное стадо, гол.")},
           {16, QString()},
           {17, QStringLiteral("Средний возраст при 1-ом отеле, дней")}},
          5, 6, 6);
    s.put(QStringLiteral("F14"), QString(), valueLook(QStringLiteral("0.0")));
    return s;
}

SheetLayout table3(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 12}, {2, 8}, {3, 8}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10}};
    s.merge(QStringLiteral("A2:J2"), QStringLiteral("ХАРАКТЕРИСТИКА КОРОВ ПО МОЛОЧНОЙ ПРОДУКТИВНОСТИ И"),
            titleLook(Align::Center));
    titleLine(s, table, 30);

    s.merge(QStringLiteral("A5:C6"), QStringLiteral("Лактация"), headLook(10));
    s.merge(QStringLiteral("D5:D6"), QStringLiteral("Всего, гол."), headLook());
    s.merge(QStringLiteral("E5:E6"), QStringLiteral("Удой, кг"), headLook());
    s.merge(QStringLiteral("F5:G5"), QStringLiteral("Молочный жир"), headLook());
    s.put(QStringLiteral("F6"), QStringLiteral("%"), headLook());
    s.put(QStringLiteral("G6"), QStringLiteral("кг"), headLook());
    s.merge(QStringLiteral("H5:I5"), QStringLiteral("Молочный белок"), headLook());
    s.put(QStringLiteral("H6"), QStringLiteral("%"), headLook());
    s.put(QStringLiteral("I6"), QStringLiteral("кг"), headLook());
    s.merge(QStringLiteral("J5:J6"), QStringLiteral("Живая масса, кг"), headLook());
    s.rowHeights.append({6, 18});
    s.merge(QStringLiteral("A7:C7"), QString(), headLook());
    for (int j = 1; j <= 7; ++j)
        s.put(ref(7, j + 3), QString::number(j), headLook());

    lines(s,
          {{8, QStringLiteral("Все поголовье")},
           {9, QString()},
           {10, QStringLiteral("1 лактация")},
           {11, QStringLiteral("2 лактация")},
           {12, QStringLiteral("3 лактация и старше")}},
          3, 4, 10);
    for (int row : {8, 9, 10, 11, 12}) {
        s.put(ref(row, 6), QString(), valueLook(QStringLiteral("0.00")));
        s.put(ref(row, 8), QString(), valueLook(QStringLiteral("0.00")));
        s.put(ref(row, 7), QString(), valueLook(QStringLiteral("General")));
        s.put(ref(row, 9), QString(), valueLook(QStringLiteral("General")));
    }
    return s;
}

// A sheet whose table is laid out later: the title line only.
SheetLayout titleOnly(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 14}, {2, 12}, {3, 12}, {4, 12}, {5, 12}, {6, 12}, {7, 12}, {8, 12}, {9, 12}};
    titleLine(s, table, 45);
    return s;
}

} // namespace

WorkbookLayout exportWorkbookLayout()
{
    WorkbookLayout book;
    book.fileName = kExportWorkbook;
    for (const ExportSheet &table : exportSheets()) {
        switch (table.ordinal) {
        case 1: book.sheets.append(table1(table)); break;
        case 2: book.sheets.append(table2(table)); break;
        case 3: book.sheets.append(table3(table)); break;
        default: book.sheets.append(titleOnly(table)); break;
        }
    }
    return book;
}

} // namespace stadex
