// Report table 9: culling of cows and first-calvers. Two rows, cows (cells
// 1 to 12) over the first-calvers among them (cells 13 to 23): the head
// culled in all, the head by cause (columns 2 to 11) and, for the cows only,
// the average age of the culled in calvings (cell 12, one decimal).
#include "summary/aggregates.h"
#include "report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

constexpr int kCowCells = 12;
constexpr int kFirstCalverCells = 11;
constexpr int kAgeCell = 12;

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    ReportTable t = makeTable({11, QStringLiteral("9"), QStringLiteral("Таблица 9"),
                               QStringLiteral("TabSheet11"),
                               QStringLiteral("ВЫБЫТИЕ КОРОВ И ПЕРВОТЕЛОК В "), false, true,
                               AfterSave::NextPage});
    for (int n = 1; n <= 11; ++n)
        addInteger(t, n, 6, 0, n - 1);
    addDecimal(t, kAgeCell, 1, 0, 11); // loads as one-decimal text: "4,0"
    for (int n = 13; n <= 23; ++n)
        addInteger(t, n, 6, 1, n - 13);
    return t;
}

// ---- Head -----------------------------------------------------------------

// Table 9: the column head above the two rows; the row captions are plain
// texts at the left of the rows.
PageHead head()
{
    HeadImage columns{QStringLiteral("imgTopTbl9"), QRect(0, 72, 841, 105), {}, {}};
    for (int y : {2, 84, 104})
        columns.lines << hLine(y, 2, 840);
    columns.lines << hLine(20, 168, 779) << hLine(38, 229, 718) << hLine(53, 475, 661);
    for (int x : {2, 105, 168, 779, 840})
        columns.lines << vLine(x, 2, 104);
    columns.lines << vLine(229, 20, 104) << vLine(718, 20, 104) << vLine(229, 38, 104);
    for (int x : {290, 351, 412, 475, 661})
        columns.lines << vLine(x, 40, 104);
    for (int x : {535, 597})
        columns.lines << vLine(x, 53, 104);
    columns.texts = {
        {{10, 5}, QStringLiteral("Группы")},
        {{10, 20}, QStringLiteral("животных")},
        {{110, 5}, QStringLiteral("Выбыло")},
        {{110, 20}, QStringLiteral("всего")},
        {{110, 40}, QStringLiteral(" гол.")},
        {{360, 5}, QStringLiteral("В том числе по причинам выбытия, гол.")},
        {{172, 25}, QStringLiteral("низкая")},
        {{172, 40}, QStringLiteral("продук-")},
        {{172, 55}, QStringLiteral("тивность")},
        {{420, 25}, QStringLiteral("заболевания")},
        {{231, 40}, QStringLiteral("гинеколо-")},
        {{231, 55}, QStringLiteral("гические")},
        {{231, 70}, QStringLiteral("и яловость")},
        {{294, 40}, QStringLiteral("вымени")},
        {{355, 40}, QStringLiteral("конеч-")},
        {{355, 55}, QStringLiteral("ностей")},
        {{414, 40}, QStringLiteral("  травмы,")},
        {{414, 55}, QStringLiteral("несчастные")},
        {{414, 70}, QStringLiteral("  случаи")},
        // One pixel higher than drawn on paper, so that the caption ends
        // above the lines of tuberculosis and brucellosis in this letter.
        {{540, 39}, QStringLiteral("инфекционные")},
        {{479, 55}, QStringLiteral("  всего")},
        {{537, 55}, QStringLiteral("туберкулез")},
        {{600, 55}, QStringLiteral("бруцеллез")},
        {{667, 55}, QStringLiteral("лейкоз")},
        {{722, 40}, QStringLiteral(" прочие")},
        {{722, 55}, QStringLiteral("причины")},
        {{782, 5}, QStringLiteral("Средний")},
        {{782, 20}, QStringLiteral("возраст")},
        {{782, 35}, QStringLiteral("выбывших")},
        {{782, 50}, QStringLiteral("коров")},
        {{782, 65}, QStringLiteral("в отелах")},
        {{50, 90}, QStringLiteral("A")},
    };
    const int numberLefts[] = {130, 193, 254, 315, 380, 440, 500, 560, 620, 680, 740, 800};
    for (int i = 0; i < 12; ++i)
        columns.texts << HeadText{{numberLefts[i], 90}, QString::number(i + 1)};

    HeadImage rows{QStringLiteral("pnlCaptions9"), QRect(0, 190, 110, 76), {}, {}};
    rows.texts = {
        {{8, 10}, QStringLiteral("Коровы")},
        {{8, 40}, QStringLiteral("в том числе ")},
        {{8, 54}, QStringLiteral("первотелки")},
    };

    PageHead head;
    head.images = {columns, rows};
    head.cellLefts = {114, 174, 235, 296, 357, 418, 479, 540, 601, 662, 723, 784};
    head.cellTops = {197, 237};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

// The infectious diseases count once, through their total (column 7);
// tuberculosis and brucellosis (8, 9) are parts of it. No rule reads the
// average age.
RuleSet rules()
{
    const QString sum = QStringLiteral("Должно быть равно сумме 2,3,4,5,6,7,10,11 ячеек.");
    const QString parts = QStringLiteral("Не может быть меньше суммы 8,9 ячеек.");
    RuleSet set;
    set.rules = {
        {1, {1}, Compare::Equal, {2, 3, 4, 5, 6, 7, 10, 11}, sum, 1},
        {2, {13}, Compare::Equal, {14, 15, 16, 17, 18, 19, 22, 23}, sum, 13},
        {3, {8, 9}, Compare::NotMore, {7}, parts, 7},
        {4, {20, 21}, Compare::NotMore, {19}, parts, 19},
    };
    return set;
}

// ---- Leave checks -----------------------------------------------------------

// The average age of the culled cows lies in 1,0 … 9,0 calvings; there is
// no governing count, so the range is always compared.
LeaveFinding leave(const ReportTable &table, int cell, const CellTexts &cells)
{
    if (cell != kAgeCell)
        return {};
    const CellValues values(table, cells);
    LeaveFinding finding;
    if (!holds(values.decimal(cell), Compare::Between, FixedPoint::parse(QStringLiteral("1,0")),
               FixedPoint::parse(QStringLiteral("9,0"))))
        finding.message = QStringLiteral("Неправильный средний возраст. Должно быть от 1,0 до 9,0.");
    return finding;
}

// ---- Export -----------------------------------------------------------------

// Cows in row 11 (cells 1 … 12 in C … N), first-calvers in row 13 (cells
// 13 … 23 in C … M); row 12 is not written.
ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("9"), QStringLiteral("sbExcel9"), {2, 8},
                                  QStringLiteral("ВЫБЫТИЕ КОРОВ И ПЕРВОТЕЛОК В"));
    for (int n = 1; n <= kCowCells; ++n)
        s.cells << ExportCell(n, 11, n + 2);
    for (int n = 13; n <= 12 + kFirstCalverCells; ++n)
        s.cells << ExportCell(n, 13, n - 10);
    return s;
}

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 10}, {2, 10}, {3, 8}};
    for (int c = 4; c <= 13; ++c)
        s.columnWidths.append({c, 9});
    s.columnWidths.append({14, 9});
    titleLine(s, table, 20);

    s.merge(QStringLiteral("A4:B9"), QStringLiteral("Группы животных"), headLook());
    s.merge(QStringLiteral("C4:C9"), QStringLiteral("Выбыло всего, гол."), headLook());
    s.merge(QStringLiteral("D4:M4"), QStringLiteral("В том числе по причинам выбытия, гол."), headLook());
    s.merge(QStringLiteral("D5:D9"), QStringLiteral("низкая продуктивность"), headLook(8));
    s.merge(QStringLiteral("E5:L5"), QStringLiteral("заболевания"), headLook());
    s.merge(QStringLiteral("E6:E9"), QStringLiteral("гинекологические и яловость"), headLook(8));
    s.merge(QStringLiteral("F6:F9"), QStringLiteral("вымени"), headLook(8));
    s.merge(QStringLiteral("G6:G9"), QStringLiteral("конечностей"), headLook(8));
    s.merge(QStringLiteral("H6:H9"), QStringLiteral("травмы, несчастные случаи"), headLook(8));
    s.merge(QStringLiteral("I6:K6"), QStringLiteral("инфекционные"), headLook(8));
    s.merge(QStringLiteral("I7:I9"), QStringLiteral("всего"), headLook(8));
    s.merge(QStringLiteral("J7:J9"), QStringLiteral("туберкулез"), headLook(8));
    s.merge(QStringLiteral("K7:K9"), QStringLiteral("бруцеллез"), headLook(8));
    s.merge(QStringLiteral("L6:L9"), QStringLiteral("лейкоз"), headLook(8));
    s.merge(QStringLiteral("M5:M9"), QStringLiteral("прочие причины"), headLook(8));
    s.merge(QStringLiteral("N4:N9"), QStringLiteral("Средний возраст выбывших коров в отелах"), headLook(8));
    s.rowHeights.append({9, 30});
    s.merge(QStringLiteral("A10:B10"), QStringLiteral("А"), headLook());
    for (int j = 1; j <= kCowCells; ++j)
        s.put(ref(10, j + 2), QString::number(j), headLook());

    lines(s,
          {{11, QStringLiteral("Коровы")}, {12, QStringLiteral("в том числе")},
           {13, QStringLiteral("первотелки")}},
          2, 3, 14);
    s.put(QStringLiteral("N11"), QString(), valueLook(QStringLiteral("0.0")));
    return s;
}

// ---- Summary ----------------------------------------------------------------

// Cows: the sums of cells 1 … 11 and the average age weighted by the head
// culled, Σ(t901 × t912) / Σ t901 rounded half up to one place; the
// first-calvers: the sums of cells 13 … 23 and a blank twelfth column.
SummaryTableDef summary()
{
    using namespace aggregates;
    const ReportTable t = page();
    SummaryTableDef d;
    d.label = QStringLiteral("9");
    d.dataTable = QStringLiteral("tabl9");
    d.sheet = QStringLiteral("табл9");
    for (int n = 1; n <= 11; ++n)
        d.aggregates << sumOf(t.column(n));
    d.aggregates << weightedScaledSumOf(t.column(1), t.column(kAgeCell));
    for (int n = 13; n <= 23; ++n)
        d.aggregates << sumOf(t.column(n));
    d.finish = [](const QVariantList &a) {
        QVariantList values;
        for (int i = 0; i < 11; ++i)
            values << a.value(i);
        values << average(whole(a.value(11)), whole(a.value(0)), 1, true);
        for (int i = 12; i < 23; ++i)
            values << a.value(i);
        values << QVariant(qint64(0)); // the first-calvers have no average age
        return values;
    };
    d.rowLabels = {QStringLiteral("Коровы"), QStringLiteral("в т.ч. первотелки")};
    d.rowWidth = kCowCells;
    d.valueFormats.resize(kCowCells);
    d.valueFormats[kCowCells - 1] = QStringLiteral("0.0");
    d.startRow = 15;
    d.labelCol = 3;
    d.firstValueCol = 4;
    d.pageLength = 66;
    d.headerRows = 12;
    d.headerCols = 15;
    d.breakAdvance = 10;
    d.breakRowsLeft = 5;
    d.yearCell = {4, 8};
    d.regionCell = {13, 2};
    d.pageCell = {2, 15};
    d.farmLevel = true;
    return d;
}

using summarylayout::look;
using summarylayout::sheetTitle;

// Table 9: the header block (rows 1 to 12, columns 1 to 15) that a page
// break repeats, the region line in row 13, labels in column 3 and the
// values in columns 4 to 15.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = true;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 26}, {3, 16}};
    for (int c = 4; c <= 15; ++c)
        s.columnWidths.append({c, 9});
    const CellLook head = look(8, false, Align::Center, true);

    sheetTitle(s, def, QStringLiteral("Таблица 9"), QStringLiteral("ВЫБЫТИЕ КОРОВ И ПЕРВОТЕЛОК В"), QStringLiteral("Г."));

    s.merge(QStringLiteral("B6:C11"), QStringLiteral("Группы животных"), head);
    s.merge(QStringLiteral("D6:D11"), QStringLiteral("Выбыло всего, гол."), head);
    s.merge(QStringLiteral("E6:N6"), QStringLiteral("В том числе по причинам выбытия, гол."), head);
    s.merge(QStringLiteral("E7:E11"), QStringLiteral("низкая продуктивность"), head);
    s.merge(QStringLiteral("F7:M7"), QStringLiteral("заболевания"), head);
    s.merge(QStringLiteral("F8:F11"), QStringLiteral("гинекологические и яловость"), head);
    s.merge(QStringLiteral("G8:G11"), QStringLiteral("вымени"), head);
    s.merge(QStringLiteral("H8:H11"), QStringLiteral("конечностей"), head);
    s.merge(QStringLiteral("I8:I11"), QStringLiteral("травмы, несчастные случаи"), head);
    s.merge(QStringLiteral("J8:L8"), QStringLiteral("инфекционные"), head);
    s.merge(QStringLiteral("J9:J11"), QStringLiteral("всего"), head);
    s.merge(QStringLiteral("K9:K11"), QStringLiteral("туберкулез"), head);
    s.merge(QStringLiteral("L9:L11"), QStringLiteral("бруцеллез"), head);
    s.merge(QStringLiteral("M8:M11"), QStringLiteral("лейкоз"), head);
    s.merge(QStringLiteral("N7:N11"), QStringLiteral("прочие причины"), head);
    s.merge(QStringLiteral("O6:O11"), QStringLiteral("Средний возраст выбывших коров в отелах"), head);
    s.rowHeights.append({11, 24});
    s.merge(QStringLiteral("B12:C12"), QStringLiteral("А"), head);
    for (int j = 1; j <= kCowCells; ++j)
        s.put(cellName(12, j + 3), QString::number(j), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}

} // namespace

ReportTable defineTable9()
{
    ReportTable t = page();
    t.head = head;
    t.rules = rules();
    t.leave = leave;
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
