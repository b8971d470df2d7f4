// The design shared by tables 15 and 15a: sires by their dams' yield over
// 305 days (seven classes and the total row "Итого быков") and by their
// dams' fat (15) or protein (15a) content in eight classes. Eight rows of
// nine cells; cell n stands in row (n - 1) / 9 + 1 and column
// (n - 1) % 9 + 1, column 1 being all sires of the row.
#include "report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

constexpr int kRows = 8;
constexpr int kColumns = 9;

int cell(int row, int column) { return kColumns * (row - 1) + column; }

const QString kTitle = QStringLiteral("ХАРАКТЕРИСТИКА БЫКОВ-ПРОИЗВОДИТЕЛЕЙ ПО ПРОДУКТИВНОСТИ ИХ МАТЕРЕЙ В");

// What tells the two tables apart.
struct Variant {
    int ordinal;
    QString label;        // "15", "15a" (Latin a)
    QString tabCaption;   // "Таблица 15а" with a Cyrillic а
    QString pageName;
    QString image;        // the drawing of the head
    QString content;      // second line of the group title
    QString contentWord;  // "жира", "белка" in the workbooks' heads
    QStringList from;     // upper lines of the class heads, columns 2 … 9
    QStringList to;       // lower lines
    QString button;
};

Variant variant(bool protein)
{
    if (!protein)
        return {17,
                QStringLiteral("15"),
                QStringLiteral("Таблица 15"),
                QStringLiteral("TabSheet17"),
                QStringLiteral("imgTopTbl15"),
                QStringLiteral("   с содержанием жира (%) в молоке"),
                QStringLiteral("жира"),
                {"менее", "3,51-", "3,76-", "4,01-", "4,26-", "4,51-", "4,76-", "5,01 и"},
                {" 3,50", "3,75", "4,00", "4,25", "4,50", "4,75", "5,00", "более"},
                QStringLiteral("sbExcel15")};
    return {18,
            QStringLiteral("15a"),
            QStringLiteral("Таблица 15а"),
            QStringLiteral("TabSheet18"),
            QStringLiteral("imgTopTbl15a"),
            QStringLiteral("   с содержанием белка (%) в молоке"),
            QStringLiteral("белка"),
            {"менее", "2,81-", "3,01-", "3,21-", "3,41-", "3,61-", "3,81-", "4,01 и"},
            {" 2,80", "3,00", "3,20", "3,40", "3,60", "3,80", "4,00", "более"},
            QStringLiteral("sbExcel15a")};
}

// A class head in one line: "3,51-3,75", "менее 3,50", "5,01 и более".
QString classHead(const Variant &v, int i)
{
    const QString from = v.from.at(i).trimmed(), to = v.to.at(i).trimmed();
    return from.endsWith(u'-') ? from + to : from + u' ' + to;
}

// The row captions of the page; the summary writes its labels without the
// blanks around the dash.
const QStringList kPageRows{"до 7000",       "7001 - 8000",   "8001 - 9000",   "9001 - 10000",
                            "10001 - 11000", "11001 - 12000", "12001 и более", "Итого быков"};
const QStringList kSummaryRows{"до 7000",     "7001-8000",   "8001-9000",     "9001-10000",
                               "10001-11000", "11001-12000", "12001 и более", "Итого быков"};

// ---- Page -----------------------------------------------------------------

ReportTable page(const Variant &v)
{
    // The year follows the title line after a blank.
    ReportTable t = makeTable({v.ordinal, v.label, v.tabCaption, v.pageName, kTitle + u' ', true, false,
                               v.ordinal == 18 ? AfterSave::AllLinks : AfterSave::LinksThenReload});
    // Column 1 takes up to four digits, the class columns three.
    for (int n = 1; n <= kRows * kColumns; ++n) {
        const int column = (n - 1) % kColumns;
        addInteger(t, n, column == 0 ? 4 : 3, (n - 1) / kColumns, column);
    }
    return t;
}

// ---- Head -----------------------------------------------------------------

// The head drawn above the grid, and the row captions at the left of the
// cells (page x 32).
PageHead head(const Variant &v)
{
    HeadImage top{v.image, QRect(0, 64, 761, 105), {}, {}};
    // The frame, then the rule above the number row.
    top.lines << hLine(2, 2, 760) << vLine(2, 2, 104) << vLine(760, 2, 104) << hLine(104, 2, 760);
    top.texts = {
        {{10, 5}, QStringLiteral("  Удой матерей быков-")},
        {{10, 25}, QStringLiteral("     производителей")},
        {{10, 45}, QStringLiteral("      за 305 дней")},
    };
    top.lines << hLine(88, 2, 760);
    // The number row: "A" (Latin) over the captions, 1 … 9 over the cells.
    top.texts << HeadText{{85, 90}, QStringLiteral("A")};
    const int numberLefts[kColumns] = {198, 257, 320, 395, 460, 530, 599, 662, 725};
    for (int i = 0; i < kColumns; ++i)
        top.texts << HeadText{{numberLefts[i], 90}, QString::number(i + 1)};
    top.lines << vLine(166, 2, 104);
    top.texts << HeadText{{350, 5}, QStringLiteral("В том числе матерей быков-производителей ")}
              << HeadText{{350, 25}, v.content};
    top.lines << hLine(40, 239, 760);
    top.texts << HeadText{{175, 25}, QStringLiteral("  Всего")} << HeadText{{175, 45}, QStringLiteral(" в группе")}
              << HeadText{{175, 65}, QStringLiteral("  голов")};
    // Each class column: its left vertical, then its two lines.
    const int verticals[8] = {239, 300, 362, 430, 498, 571, 640, 700};
    const int textLefts[8] = {250, 320, 380, 450, 525, 590, 655, 710};
    for (int i = 0; i < 8; ++i) {
        top.lines << (i == 0 ? vLine(verticals[i], 2, 104) : vLine(verticals[i], 40, 104));
        top.texts << HeadText{{textLefts[i], 45}, v.from.at(i)} << HeadText{{textLefts[i], 65}, v.to.at(i)};
    }

    // The captions of the eight rows, level with their cells.
    HeadImage rows{v.image + QStringLiteral("Rows"), QRect(0, 176, 166, 312), {}, {}};
    for (int r = 1; r <= kRows; ++r)
        rows.texts << HeadText{{32, 181 + 40 * (r - 1) - 176 + 4}, kPageRows.at(r - 1)};

    PageHead head;
    head.images = {top, rows};
    for (int c = 1; c <= kColumns; ++c)
        head.cellLefts << 170 + 68 * (c - 1);
    for (int r = 1; r <= kRows; ++r)
        head.cellTops << 181 + 40 * (r - 1);
    return head;
}

// ---- In-table rules ---------------------------------------------------------

// Rules 1 to 9: each column summed over rows 1 to 7 equals its cell in the
// total row; rules 10 to 17: each row's classes summed equal its column-1
// cell. Every rule focuses its total cell; the first failing rule stops.
RuleSet rules()
{
    static const char *const ordinals[kColumns] = {"первой", "второй",  "третьей", "четвертой", "пятой",
                                                    "шестой", "седьмой", "восьмой", "девятой"};
    RuleSet set;
    int number = 1;
    for (int c = 1; c <= kColumns; ++c) {
        const int total = cell(kRows, c);
        set.rules.append({number++, {total}, Compare::Equal, cellRange(cell(1, c), cell(kRows - 1, c), kColumns),
                          QStringLiteral("Общее количество должно быть равно сумме по %1 колонке.")
                              .arg(QString::fromUtf8(ordinals[c - 1])),
                          total});
    }
    for (int r = 1; r <= kRows; ++r) {
        const int total = cell(r, 1);
        set.rules.append({number++, {total}, Compare::Equal, cellRange(cell(r, 2), cell(r, kColumns)),
                          QStringLiteral("Общее количество должно быть равно сумме по %1 строке.")
                              .arg(QString::fromUtf8(ordinals[r - 1])),
                          total});
    }
    return set;
}

// ---- Export -----------------------------------------------------------------

// The key header in B1, the year in I2, the grid in C9:K16.
ExportSheet exportSheet(const Variant &v)
{
    ExportSheet s = exportSheetOf(v.label, v.button, {2, 9}, kTitle);
    s.cells = exportGrid(kColumns, {9, 10, 11, 12, 13, 14, 15, 16}, 3);
    return s;
}

SheetLayout exportLayout(const Variant &v, const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 12}, {2, 8}, {3, 9}};
    for (int c = 4; c <= 11; ++c)
        s.columnWidths.append({c, 8});
    titleLine(s, table, 30);

    s.merge(QStringLiteral("A4:B7"), QStringLiteral("Удой матерей быков-производителей за 305 дней"), headLook(10));
    s.merge(QStringLiteral("C4:C7"), QStringLiteral("Всего в группе голов"), headLook());
    s.merge(QStringLiteral("D4:K5"),
            QStringLiteral("В том числе матерей быков-производителей с содержанием %1 (%) в молоке")
                .arg(v.contentWord),
            headLook());
    for (int i = 0; i < 8; ++i)
        s.merge(range(6, 4 + i, 7, 4 + i), classHead(v, i), headLook());
    s.merge(QStringLiteral("A8:B8"), QStringLiteral("A"), headLook());
    for (int j = 1; j <= kColumns; ++j)
        s.put(ref(8, j + 2), QString::number(j), headLook());

    QList<std::pair<int, QString>> labels;
    for (int r = 1; r <= kRows; ++r)
        labels.append({8 + r, kPageRows.at(r - 1)});
    lines(s, labels, 2, 3, 11);
    return s;
}

// ---- Summary ----------------------------------------------------------------

// 72 plain sums; the header block is rows 1 to 10 × columns 1 to 12, the
// region line is row 11 and the first block starts in row 14.
SummaryTableDef summary(const Variant &v)
{
    SummaryTableDef t;
    t.label = v.label;
    t.dataTable = QStringLiteral("tabl") + v.label;
    QString sheet = QStringLiteral("табл") + v.label;
    sheet.replace(u'a', QChar(0x0430));
    t.sheet = sheet;
    t.aggregates = sumsOf(page(v), 1, kRows * kColumns);
    t.rowLabels = kSummaryRows;
    t.rowWidth = kColumns;
    t.startRow = 13;
    t.labelCol = 3;
    t.firstValueCol = 4;
    t.pageLength = 64;
    t.breakMargin = 5;
    t.headerRows = 10;
    t.headerCols = 12;
    t.breakAdvance = 8;
    t.yearCell = {4, 7};
    t.regionCell = {11, 2};
    t.pageCell = {2, 12};
    t.farmLevel = false;
    return t;
}

using summarylayout::look;
using summarylayout::sheetTitle;

SheetLayout summaryLayout(const Variant &v, const SummaryTableDef &def)
{
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = false;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 24}, {3, 14}};
    for (int c = 4; c <= 12; ++c)
        s.columnWidths.append({c, 8});
    const CellLook head = look(8, false, Align::Center, true);

    sheetTitle(s, def, v.tabCaption, kTitle, QStringLiteral("Г."));
    s.rowHeights.append({def.yearCell.row, 30});

    s.merge(QStringLiteral("B6:C9"), QStringLiteral("Удой матерей быков-производителей за 305 дней"), head);
    s.merge(QStringLiteral("D6:D9"), QStringLiteral("Всего в группе голов"), head);
    s.merge(QStringLiteral("E6:L7"),
            QStringLiteral("В том числе матерей быков-производителей с содержанием %1 (%) в молоке")
                .arg(v.contentWord),
            head);
    for (int i = 0; i < 8; ++i)
        s.merge(range(8, 5 + i, 9, 5 + i), classHead(v, i), head);
    s.merge(QStringLiteral("B10:C10"), QStringLiteral("A"), head);
    for (int j = 1; j <= kColumns; ++j)
        s.put(cellName(10, j + 3), QString::number(j), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}

// The catalog's entries of one table.
template <bool Protein>
PageHead headEntry()
{
    return head(variant(Protein));
}
template <bool Protein>
ExportSheet exportSheetEntry()
{
    return exportSheet(variant(Protein));
}
template <bool Protein>
SheetLayout exportLayoutEntry(const ExportSheet &table)
{
    return exportLayout(variant(Protein), table);
}
template <bool Protein>
SummaryTableDef summaryEntry()
{
    return summary(variant(Protein));
}
template <bool Protein>
SheetLayout summaryLayoutEntry(const SummaryTableDef &def)
{
    return summaryLayout(variant(Protein), def);
}

} // namespace

// Table 15 (ordinal 17) or 15a (ordinal 18) whole but for its links and
// memo, which the table's own file adds.
ReportTable defineSiresTable(int ordinal)
{
    const bool protein = ordinal == 18;
    ReportTable t = page(variant(protein));
    t.head = protein ? headEntry<true> : headEntry<false>;
    t.rules = rules();
    t.exportSheet = protein ? exportSheetEntry<true> : exportSheetEntry<false>;
    t.exportLayout = protein ? exportLayoutEntry<true> : exportLayoutEntry<false>;
    t.summary = protein ? summaryEntry<true> : summaryEntry<false>;
    t.summaryLayout = protein ? summaryLayoutEntry<true> : summaryLayoutEntry<false>;
    return t;
}

} // namespace stadex::tabledefs
