// Report table 2: cows by number of calvings, twelve cells in one column.
// Cells 2 and 4 to 9 make up cell 1; cell 3 is a part of cell 2; cell 10 is
// the average age in calvings (a decimal), cell 12 the age at first calving
// in days.
#include "summary/aggregates.h"
#include "report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    ReportTable t = makeTable(
        {2, QStringLiteral("2"), QStringLiteral(" Таблица 2"), QStringLiteral("TabSheet2"),
         QStringLiteral("РАСПРЕДЕЛЕНИЕ ПРОБОНИТИРОВАННЫХ КОРОВ ПО ЧИСЛУ ОТЕЛОВ В   "), true, true,
         AfterSave::LinksThenReload});
    for (int n = 1; n <= 9; ++n)
        addInteger(t, n, 5, n - 1, 0);
    addPlainDecimal(t, 10, 9, 0); // average age in calvings
    addInteger(t, 11, 5, 10, 0);
    addInteger(t, 12, 4, 11, 0); // average age at first calving, days
    return t;
}

// ---- Head -----------------------------------------------------------------

// Table 2: row captions on the left of its one column of cells.
PageHead head()
{
    HeadImage captions{QStringLiteral("Image3"), QRect(0, 48, 313, 409), {}, {}};
    captions.lines << QLine(2, 2, 312, 2) << QLine(2, 2, 2, 408) << QLine(312, 2, 312, 408)
                   << QLine(2, 408, 312, 408);
    const QList<QPair<int, const char *>> texts{
        {10, "Количество коров, гол."},
        {30, "В том числе по отелам"},
        {60, "1-ый отел всего"},
        {90, "Из них с незаконченной лактацией"},
        {120, "2-ой отел, гол. "},
        {150, "3-ой отел, гол. "},
        {180, "4-5 отел, гол. "},
        {212, "6-7 отел, гол. "},
        {244, "8-9 отел, гол. "},
        {274, "10 и старше, гол. "},
        {306, "Средний возраст в отелах"},
        {336, "Количество нетелей,переведенных в основное стадо, гол. "},
        {366, "Средний возраст при 1-ом отеле, дней"},
    };
    for (const auto &[y, text] : texts)
        captions.texts << HeadText{{7, y}, QString::fromUtf8(text)};

    PageHead head;
    head.images = {captions};
    head.cellLefts = {336};
    head.cellTops = {56, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

RuleSet rules()
{
    RuleSet set;
    set.rules = {
        {1, {1}, Compare::Equal, {2, 4, 5, 6, 7, 8, 9}, QStringLiteral("Должно быть равно сумме 2,4,5,6,7,8,9 ячеек."), 1},
        {2, {2}, Compare::NotLess, {3}, QStringLiteral("Не может быть меньше 3-ей ячейки."), 2},
    };
    // Rule 3: the average age in calvings lies in 1,0 … 10,0 when there are
    // cows; without cows the cell gets "0", whatever was typed.
    Rule age{3, {10}, Compare::Between, value("1,0"), QStringLiteral("Должно быть от 1,0 до 10,0."), 10};
    age.high = value("10,0");
    age.when = 1;
    age.zeroOtherwise = {10};
    // Rule 4: the age at first calving lies in 500 … 1500 days when there are
    // first-calvers; without them the cell gets "0".
    Rule days{4, {12}, Compare::Between, value("500"),
              QStringLiteral("Неправильная средний возраст. Должно быть от 500 до 1500."), 12};
    days.high = value("1500");
    days.when = 2;
    days.zeroOtherwise = {12};
    set.rules << age << days;
    return set;
}

// ---- Links ------------------------------------------------------------------

Figure t2(int n) { return {QStringLiteral("2"), n}; }

QList<Link> links()
{
    return {
        {QStringLiteral("a"), Figure{QStringLiteral("1"), 31}, Compare::Equal, t2(1),
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению "
                        "ячейки(1) Количество коров из Табл.2.")},
        {QStringLiteral("b"), FigureSum({t2(1)}, {t2(3)}), Compare::Equal, Figure{QStringLiteral("3"), 1},
         QStringLiteral("Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Разности значений "
                        "ячеек(1 и 3) из Табл.2.")},
        {QStringLiteral("c"), Figure{QStringLiteral("7"), 1}, Compare::Equal, t2(1),
         QStringLiteral("Значение ячейки(1) Коровы\\Всего в стаде из Табл.7 не равно Значению ячейки(1) "
                        "Количество коров из Табл.2.")},
        {QStringLiteral("d"), Figure{QStringLiteral("14"), 5}, Compare::Equal, t2(2),
         QStringLiteral("Значение ячейки(5) Коровы\\Из них первого отела из Табл.14 не равно Значению "
                        "ячейки(2) 1 отел всего из Табл.2.")},
        {QStringLiteral("e"), Figure{QStringLiteral("14"), 4}, Compare::Equal, t2(1),
         QStringLiteral("Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) "
                        "Количество коров из Табл.2.")},
    };
}

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("2"), QStringLiteral("sbToExcel2"), {2, 8},
                                  QStringLiteral("РАСПРЕДЕЛЕНИЕ ПРОБОНИТИРОВАННЫХ КОРОВ ПО ЧИСЛУ ОТЕЛОВ В"),
                                  QStringLiteral("ГОДУ"));
    s.cells = {{1, 4, 6}};
    for (int n = 2; n <= 11; ++n)
        s.cells.append({n, n + 4, 6});
    s.cells.append({12, 17, 6});
    return s;
}

SheetLayout exportLayout(const ExportSheet &table)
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

// ---- Summary ----------------------------------------------------------------

// One line of twelve values: the sums of the counts, the average age in
// calvings weighted by the cows (cell 1) and the age at first calving
// weighted by the heifers brought into the herd (cell 11), both over every
// record.
SummaryTableDef summary()
{
    using namespace aggregates;
    const ReportTable t = page();
    SummaryTableDef d;
    d.label = QStringLiteral("2");
    d.dataTable = QStringLiteral("tabl2");
    d.sheet = QStringLiteral("табл2");
    d.aggregates = sumsOf(t, 1, 9);
    d.aggregates << weightedScaledSumOf(t.column(1), t.column(10)) << sumOf(t.column(11))
                 << weightedSumOf(t.column(11), t.column(12));
    d.finish = [](const QVariantList &a) {
        // The sums go on as the query gives them: an empty sum (the column
        // NULL in every record of the group) makes the group one with data.
        QVariantList values;
        for (int i = 0; i < 9; ++i)
            values << a.value(i);
        const qint64 cows = whole(a.value(0)), heifers = whole(a.value(10));
        values << average(whole(a.value(9)), cows, 2, true) << a.value(10)
               << average(whole(a.value(11)), heifers, 0);
        return values;
    };
    d.rowWidth = 12;
    d.startRow = 14;
    d.firstValueCol = 3;
    d.pageLength = 66;
    d.headerRows = 12;
    d.headerCols = 14;
    d.breakAdvance = 11;
    d.breakMargin = 2; // a one-row block: the page breaks with 3 rows or fewer left
    d.headingOnValueRow = true;
    d.yearCell = {4, 7};
    d.regionCell = {13, 2};
    d.pageCell = {2, 14};
    d.farmLevel = true;
    return d;
}

using summarylayout::look;
using summarylayout::sheetTitle;

// Table 2: the header block (rows 1 to 12, columns 1 to 14) that a page break
// repeats, the region line in row 13; each line carries its heading in
// column 2 and its twelve values in columns 3 to 14.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 30}};
    for (int c = 3; c <= 14; ++c)
        s.columnWidths.append({c, 9});
    const CellLook head = look(8, false, Align::Center, true);

    sheetTitle(s, def, QStringLiteral("Таблица 2"), QStringLiteral("РАСПРЕДЕЛЕНИЕ ПРОБОНИТИРОВАННЫХ КОРОВ ПО ЧИСЛУ ОТЕЛОВ В"), QStringLiteral("ГОДУ"));

    s.merge(QStringLiteral("B6:B11"), QString(), head);
    s.merge(QStringLiteral("C6:C11"), QStringLiteral("Количество коров, гол."), head);
    s.merge(QStringLiteral("D6:K6"), QStringLiteral("В том числе по отелам"), head);
    const QStringList calvings{QStringLiteral("1-ый отел всего"),
                               QStringLiteral("Из них с незаконченной лактацией"),
                               QStringLiteral("2-ой отел, гол."),
                               QStringLiteral("3-ой отел, гол."),
                               QStringLiteral("4-5 отел, гол."),
                               QStringLiteral("6-7 отел, гол."),
                               QStringLiteral("8-9 отел, гол."),
                               QStringLiteral("10 и старше, гол.")};
    for (int i = 0; i < calvings.size(); ++i)
        s.merge(range(7, 4 + i, 11, 4 + i), calvings.at(i), head);
    s.merge(QStringLiteral("L6:L11"), QStringLiteral("Средний возраст в отелах"), head);
    s.merge(QStringLiteral("M6:M11"), QStringLiteral("Количество нетелей, переведенных в основное стадо, гол."), head);
    s.merge(QStringLiteral("N6:N11"), QStringLiteral("Средний возраст при 1-ом отеле, дней"), head);
    s.rowHeights.append({7, 24});
    s.put(QStringLiteral("B12"), QStringLiteral("А"), head);
    for (int j = 1; j <= 12; ++j)
        s.put(cellName(12, j + 2), QString::number(j), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}

} // namespace

ReportTable defineTable2()
{
    ReportTable t = page();
    t.head = head;
    t.rules = rules();
    t.links = links();
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
