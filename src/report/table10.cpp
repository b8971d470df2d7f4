// Report table 10: growth of young stock. Bull calves (cells 1 to 9) over
// heifers (cells 10 to 18); for each age of 10, 12 and 18 months three
// cells: the head weighed (seven digits), their average live weight in kg
// and the head of them of class 1 and above (seven digits).
#include "summary/aggregates.h"
#include "report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

constexpr int kRowCells = 9;

// Within a row: 0 the head weighed, 1 the average weight, 2 the class count.
int place(int n) { return (n - 1) % 3; }

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    ReportTable t = makeTable({12, QStringLiteral("10"), QStringLiteral("Таблица 10"),
                               QStringLiteral("TabSheet12"),
                               QStringLiteral("ХАРАКТЕРИСТИКА ВЫРАЩИВАНИЯ МОЛОДНЯКА В "), false,
                               true, AfterSave::NextPage});
    for (int n = 1; n <= 2 * kRowCells; ++n)
        addInteger(t, n, place(n) == 1 ? 3 : 7, (n - 1) / kRowCells, (n - 1) % kRowCells).closesUp =
            place(n) != 1; // the live masses are checked when left
    return t;
}

// ---- Head -----------------------------------------------------------------

PageHead head()
{
    HeadImage columns{QStringLiteral("imgTopTbl10"), QRect(0, 72, 665, 105), {}, {}};
    for (int y : {2, 88, 104})
        columns.lines << hLine(y, 2, 664);
    columns.lines << hLine(20, 105, 664) << hLine(35, 105, 664);
    for (int x : {2, 105, 664})
        columns.lines << vLine(x, 2, 104);
    for (int x : {291, 476})
        columns.lines << vLine(x, 20, 104);
    for (int x : {166, 227, 352, 413, 537, 598})
        columns.lines << vLine(x, 35, 104);
    columns.texts = {
        {{10, 5}, QStringLiteral("Группы")},
        {{10, 20}, QStringLiteral("животных")},
        {{240, 5}, QStringLiteral("Средняя живая масса учтенного поголовья в возрасте, мес.")},
        {{200, 22}, QStringLiteral("10")},
        {{380, 22}, QStringLiteral("12")},
        {{560, 22}, QStringLiteral("18")},
        {{52, 90}, QStringLiteral("A")},
    };
    const int captionLefts[] = {110, 168, 229, 293, 354, 415, 478, 539, 600};
    const QStringList heads[] = {
        {QStringLiteral(" кол-во"), QStringLiteral("   гол.")},
        {QStringLiteral("    кг")},
        {QStringLiteral(" в т.ч. гол."), QStringLiteral(" с живой"), QStringLiteral(" массой"),
         QStringLiteral("1кл. и выше")},
    };
    const QStringList laterHeads[] = {
        {QStringLiteral("  кол-во"), QStringLiteral("    гол.")},
        {QStringLiteral("     кг")},
        heads[2],
    };
    for (int c = 0; c < kRowCells; ++c) {
        const QStringList &lines = c < 3 ? heads[c] : laterHeads[c % 3];
        for (int k = 0; k < lines.size(); ++k)
            columns.texts << HeadText{{captionLefts[c], 36 + 13 * k}, lines.at(k)};
    }
    const int numberLefts[] = {130, 193, 254, 315, 380, 440, 500, 560, 620};
    for (int i = 0; i < kRowCells; ++i)
        columns.texts << HeadText{{numberLefts[i], 90}, QString::number(i + 1)};

    HeadImage rows{QStringLiteral("pnlCaptions10"), QRect(0, 190, 110, 76), {}, {}};
    rows.texts = {
        {{8, 10}, QStringLiteral("Бычки")},
        {{8, 50}, QStringLiteral("Телки")},
    };

    PageHead head;
    head.images = {columns, rows};
    head.cellLefts = {114, 174, 235, 296, 357, 418, 479, 540, 601};
    head.cellTops = {197, 237};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

// The head of class 1 and above cannot exceed the head weighed at the same
// age. The messages name the columns of the head, so the heifers' rules carry
// the bull calves' texts. No rule reads the weights.
RuleSet rules()
{
    const QString messages[] = {
        QStringLiteral("Общее количество не может быть меньше значения 3-ей ячейки."),
        QStringLiteral("Общее количество не может быть меньше значения 6-ой ячейки."),
        QStringLiteral("Общее количество не может быть меньше значения 9-ой ячейки."),
    };
    RuleSet set;
    for (int number = 1; number <= 6; ++number) {
        const int count = 3 * (number - 1) + 1;
        set.rules.append({number, {count}, Compare::NotLess, {count + 2}, messages[(number - 1) % 3], count});
    }
    return set;
}

// ---- Leave checks -----------------------------------------------------------

// An average weight is checked against the range of its age while the head
// weighed at that age is not 0; with a head of 0 the weight and the class
// count become 0.
LeaveFinding leave(const ReportTable &table, int cell, const CellTexts &cells)
{
    if (place(cell) != 1)
        return {};
    const int age = ((cell - 1) % kRowCells) / 3; // 0: 10, 1: 12, 2: 18 months
    static const int kLow[] = {100, 150, 200};
    static const int kHigh[] = {500, 500, 900};
    const CellValues values(table, cells);
    LeaveFinding finding;
    if (values.integer(cell - 1) == 0) {
        finding.changes.insert(values.name(cell), QStringLiteral("0"));
        finding.changes.insert(values.name(cell + 1), QStringLiteral("0"));
        return finding;
    }
    const qint32 weight = values.integer(cell);
    if (weight < kLow[age] || weight > kHigh[age])
        finding.message = QStringLiteral("Неправильная живая масса. Должно быть от %1 до %2.")
                              .arg(kLow[age])
                              .arg(kHigh[age]);
    return finding;
}

// ---- Export -----------------------------------------------------------------

// Bull calves in row 11, heifers in row 12, cells 1 … 9 of a row in C … K.
ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("10"), QStringLiteral("sbExcel10"), {2, 8},
                                  QStringLiteral("ХАРАКТЕРИСТИКА ВЫРАЩИВАНИЯ МОЛОДНЯКА В"));
    s.cells = exportGrid(kRowCells, {11, 12}, 3);
    return s;
}

const char *const kAges[] = {"10", "12", "18"};
const char *const kColumnHeads[] = {"кол-во, гол.", "кг", "в т.ч. гол. с живой массой 1 кл. и выше"};

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 10}, {2, 6}};
    for (int c = 3; c <= 11; ++c)
        s.columnWidths.append({c, 10});
    titleLine(s, table, 20);

    s.merge(QStringLiteral("A4:B9"), QStringLiteral("Группы животных"), headLook());
    s.merge(QStringLiteral("C4:K4"), QStringLiteral("Средняя живая масса учтенного поголовья в возрасте, мес."),
            headLook());
    for (int a = 0; a < 3; ++a) {
        s.merge(range(5, 3 + 3 * a, 5, 5 + 3 * a), QString::fromLatin1(kAges[a]), headLook());
        for (int k = 0; k < 3; ++k)
            s.merge(range(6, 3 + 3 * a + k, 9, 3 + 3 * a + k), QString::fromUtf8(kColumnHeads[k]), headLook(8));
    }
    s.rowHeights.append({9, 30});
    s.merge(QStringLiteral("A10:B10"), QStringLiteral("А"), headLook());
    for (int j = 1; j <= kRowCells; ++j)
        s.put(ref(10, j + 2), QString::number(j), headLook());
    lines(s, {{11, QStringLiteral("Бычки")}, {12, QStringLiteral("Телки")}}, 2, 3, 11);
    return s;
}

// ---- Summary ----------------------------------------------------------------

// Per row and age: the head weighed, the average weight weighted by it,
// Σ(head × kg) / Σ head rounded half up to a whole number, and the class
// count.
SummaryTableDef summary()
{
    using namespace aggregates;
    const ReportTable t = page();
    SummaryTableDef d;
    d.label = QStringLiteral("10");
    d.dataTable = QStringLiteral("tabl10");
    d.sheet = QStringLiteral("табл10");
    for (int n = 1; n <= 2 * kRowCells; ++n) {
        if (place(n) == 1)
            d.aggregates << weightedSumOf(t.column(n - 1), t.column(n));
        else
            d.aggregates << sumOf(t.column(n));
    }
    d.finish = [](const QVariantList &a) {
        QVariantList values;
        for (int i = 0; i < 2 * kRowCells; ++i) {
            if (i % 3 == 1)
                values << average(whole(a.value(i)), whole(a.value(i - 1)), 0);
            else
                values << a.value(i);
        }
        return values;
    };
    d.rowLabels = {QStringLiteral("Бычки"), QStringLiteral("Телки")};
    d.rowWidth = kRowCells;
    d.startRow = 15;
    d.labelCol = 3;
    d.firstValueCol = 4;
    d.pageLength = 63;
    d.headerRows = 12;
    d.headerCols = 12;
    d.breakAdvance = 11;
    d.breakRowsLeft = 5;
    d.yearCell = {4, 7};
    d.regionCell = {13, 2};
    d.pageCell = {2, 12};
    d.farmLevel = true;
    return d;
}

using summarylayout::look;
using summarylayout::sheetTitle;

// Table 10: the header block (rows 1 to 12, columns 1 to 12) that a page
// break repeats, the region line in row 13, labels in column 3 and the
// values in columns 4 to 12.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = true;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 26}, {3, 12}};
    for (int c = 4; c <= 12; ++c)
        s.columnWidths.append({c, 10});
    const CellLook head = look(8, false, Align::Center, true);

    sheetTitle(s, def, QStringLiteral("Таблица 10"), QStringLiteral("ХАРАКТЕРИСТИКА ВЫРАЩИВАНИЯ МОЛОДНЯКА В"), QStringLiteral("Г."));

    s.merge(QStringLiteral("B6:C11"), QStringLiteral("Группы животных"), head);
    s.merge(QStringLiteral("D6:L6"), QStringLiteral("Средняя живая масса учтенного поголовья в возрасте, мес."),
            head);
    for (int a = 0; a < 3; ++a) {
        s.merge(range(7, 4 + 3 * a, 7, 6 + 3 * a), QString::fromLatin1(kAges[a]), head);
        for (int k = 0; k < 3; ++k)
            s.merge(range(8, 4 + 3 * a + k, 11, 4 + 3 * a + k), QString::fromUtf8(kColumnHeads[k]), head);
    }
    s.rowHeights.append({11, 24});
    s.merge(QStringLiteral("B12:C12"), QStringLiteral("А"), head);
    for (int j = 1; j <= kRowCells; ++j)
        s.put(cellName(12, j + 3), QString::number(j), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}

} // namespace

ReportTable defineTable10()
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
