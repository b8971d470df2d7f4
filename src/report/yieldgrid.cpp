// The shared grid of the yield-class tables 4, 4a, 5 and 5a.
#include "report/yieldgrid.h"

namespace stadex::tabledefs::yieldgrid {

namespace {

using Align = CellLook::Align;

// ---- Classes ----------------------------------------------------------------

// Row captions of the page, from the lowest yield class to the total.
const QStringList &rowCaptions()
{
    static const QStringList captions = [] {
        QStringList list{QStringLiteral("До 1500 включительно")};
        for (int row = 2; row <= 18; ++row)
            list << QStringLiteral("%1-%2").arg(500 * (row + 1) + 1).arg(500 * (row + 2));
        list << QStringLiteral("10001 и выше") << QStringLiteral("Всего коров");
        return list;
    }();
    return captions;
}

// The two caption lines of content columns 2 to 12.
QList<QPair<QString, QString>> classCaptions(bool protein)
{
    const auto percent = [](int hundredths) {
        return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    };
    const int first = protein ? 260 : 320;
    const int step = protein ? 10 : 20;
    QList<QPair<QString, QString>> list{{QStringLiteral("менее"), percent(first)}};
    for (int k = 0; k < 9; ++k)
        list.append({percent(first + k * step) + u'-', percent(first + (k + 1) * step - 1)});
    list.append({percent(first + 9 * step), QStringLiteral("и более")});
    return list;
}

// A class caption on one line: "менее 2,60", "2,60-2,69", "3,50 и более".
QString classCaption(const QPair<QString, QString> &lines)
{
    return lines.first.endsWith(u'-') ? lines.first + lines.second : lines.first + u' ' + lines.second;
}

QString contentCaption(bool protein)
{
    return protein ? QStringLiteral("В том числе количество коров с содержанием белка (%) в молоке")
                   : QStringLiteral("В том числе количество коров с содержанием жира (%) в молоке");
}

// ---- Page geometry ----------------------------------------------------------

// The columns image stands under the title line (two lines long); the rows
// image and the cells follow 72 pixels lower, a row every 24 pixels.
constexpr int kHeadTop = 60;
constexpr int kBodyTop = kHeadTop + 72;
constexpr int kRowPitch = 24;

const char *const kOrdinals[kRows] = {
    "первой",       "второй",       "третьей",      "четвертой",   "пятой",
    "шестой",       "седьмой",      "восьмой",      "девятой",     "десятой",
    "одиннадцатой", "двенадцатой",  "тринадцатой",  "четырнадцатой", "пятнадцатой",
    "шестнадцатой", "семнадцатой",  "восемнадцатой", "девятнадцатой", "двадцатой",
};

QString ordinal(int n) { return QString::fromUtf8(kOrdinals[n - 1]); }

} // namespace

// ---- Page -------------------------------------------------------------------

ReportTable page(const YieldKind &kind)
{
    ReportTable t = makeTable({kind.ordinal, kind.label, kind.tabCaption, kind.pageName, kind.title,
                               true, false, kind.afterSave});
    for (int n = 1; n <= kCells; ++n)
        addInteger(t, n, 6, (n - 1) / kColumns, (n - 1) % kColumns);
    // The cross-table check's findings are read from their first line; the
    // memo has no heading on these pages, and is as high as its longest
    // findings (two links and the closing line), so that the whole grid
    // stands above it.
    t.memoToTop = true;
    t.memoHeadings.clear();
    t.memoLines = 3;
    return t;
}

// ---- Head -------------------------------------------------------------------

PageHead head(const YieldKind &kind)
{
    HeadImage columns{kind.columnsImage, QRect(0, kHeadTop, kind.columnsWidth, 71), {}, {}};
    // The frame, the head of the row captions, the line above the numbers.
    columns.lines << hLine(2, 2, 869) << vLine(2, 2, 70) << hLine(70, 2, 869) << vLine(869, 2, 70);
    columns.texts << HeadText{{15, 5}, QStringLiteral("Группы  коров")}
                  << HeadText{{15, 22}, QStringLiteral("  по удою")}
                  << HeadText{{15, 39}, QStringLiteral(" за 305 дней")};
    columns.lines << hLine(53, 2, 869) << vLine(144, 2, 70);
    columns.texts << HeadText{{60, 56}, QStringLiteral("А")};
    // Column 1, the head count of the row.
    columns.texts << HeadText{{145, 5}, QStringLiteral("Всего коров")}
                  << HeadText{{145, 22}, QStringLiteral("  в группе")}
                  << HeadText{{145, 39}, QStringLiteral("     гол.")} << HeadText{{173, 56}, QStringLiteral("1")};
    columns.lines << vLine(209, 2, 70);
    // Columns 2 to 12, the content classes.
    columns.texts << HeadText{{330, 5}, contentCaption(kind.protein)};
    columns.lines << hLine(20, 209, 869);
    const auto captions = classCaptions(kind.protein);
    for (int k = 2; k <= kColumns; ++k) {
        const int x = 220 + 60 * (k - 2);
        columns.texts << HeadText{{x, 22}, captions[k - 2].first} << HeadText{{x, 39}, captions[k - 2].second}
                      << HeadText{{232 + 60 * (k - 2), 56}, QString::number(k)};
        if (k <= 11)
            columns.lines << vLine(268 + 60 * (k - 2), 20, 70);
    }

    static const int captionTops[kRows] = {5,   30,  55,  79,  103, 127, 150, 173, 196, 221,
                                           245, 270, 293, 317, 340, 365, 389, 412, 436, 458};
    HeadImage rows{kind.rowsImage, QRect(0, kBodyTop, 145, 481), {}, {}};
    rows.lines << vLine(2, 0, 480) << vLine(144, 0, 480) << hLine(480, 2, 144);
    // The captions start nearer the frame than on the paper form, so that
    // the longest, "До 1500 включительно", ends before the cells.
    for (int r = 0; r < kRows; ++r)
        rows.texts << HeadText{{6, captionTops[r]}, rowCaptions().at(r)};

    PageHead head;
    head.images = {columns, rows};
    head.cellLefts = {152, 212, 272, 333, 393, 453, 514, 574, 634, 695, 755, 815};
    for (int r = 0; r < kRows; ++r)
        head.cellTops << kBodyTop + kRowPitch * r;
    return head;
}

// ---- In-table rules ---------------------------------------------------------

RuleSet rules()
{
    RuleSet set;
    // Rules 1 to 20: the total of each row, column 1, is the sum of its
    // eleven classes.
    for (int row = 1; row <= kRows; ++row) {
        const int total = cell(row, 1);
        set.rules.append({row, {total}, Compare::Equal, cellRange(total + 1, cell(row, kColumns)),
                          QStringLiteral("Сумма по %1 строке неверна.").arg(ordinal(row)), total});
    }
    // Rules 21 to 32: the total row of each column is the sum of its
    // nineteen yield classes.
    for (int column = 1; column <= kColumns; ++column) {
        const int total = cell(kRows, column);
        set.rules.append({kRows + column, {total}, Compare::Equal,
                          cellRange(column, cell(kRows - 1, column), kColumns),
                          QStringLiteral("Сумма по %1 колонке неверна.").arg(ordinal(column)), total});
    }
    return set;
}

Figure grandTotal(const QString &label) { return {label, kGrandTotal}; }

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet(const YieldKind &kind)
{
    ExportSheet s = exportSheetOf(kind.label, QStringLiteral("sbToExcel") + kind.label, {4, 6},
                                  kind.title.simplified());
    // Line 1 in row 9; row 10 is the template's; lines 2 to 20 in rows 11 to 29.
    QList<int> rows{9};
    for (int line = 2; line <= kRows; ++line)
        rows << 9 + line;
    s.cells = exportGrid(kColumns, rows, 3);
    return s;
}

SheetLayout exportLayout(const YieldKind &kind, const ExportSheet &table)
{
    using namespace exportlayout;
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 13}, {2, 9}, {3, 9}};
    for (int c = 4; c <= 14; ++c)
        s.columnWidths.append({c, 7.5});
    titleLine(s, table, 48);

    s.merge(QStringLiteral("A5:B7"), QStringLiteral("Группы коров по удою за 305 дней"), headLook());
    s.merge(QStringLiteral("C5:C7"), QStringLiteral("Всего коров в группе, гол."), headLook(8));
    s.merge(QStringLiteral("D5:N5"), contentCaption(kind.protein), headLook());
    const auto captions = classCaptions(kind.protein);
    for (int k = 2; k <= kColumns; ++k)
        s.merge(range(6, k + 2, 7, k + 2), classCaption(captions[k - 2]), headLook(8));
    s.rowHeights.append({5, 15});
    s.rowHeights.append({6, 15});
    s.rowHeights.append({7, 15});
    s.merge(QStringLiteral("A8:B8"), QStringLiteral("А"), headLook());
    for (int k = 1; k <= kColumns; ++k)
        s.put(ref(8, k + 2), QString::number(k), headLook());

    QList<std::pair<int, QString>> labels{{9, rowCaptions().at(0)}};
    for (int line = 2; line <= kRows; ++line)
        labels.append({9 + line, rowCaptions().at(line - 1)});
    lines(s, labels, 2, 3, 14);
    // Row 10 parts line 1 from the others: a narrow strip, drawn as part of
    // the table and never written.
    s.merge(QStringLiteral("A10:B10"), QString(), labelLook());
    s.put(QStringLiteral("C10:N10"), QString(), valueLook());
    s.rowHeights.append({10, 4});
    return s;
}

// ---- Summary ----------------------------------------------------------------

SummaryTableDef summary(const YieldKind &kind)
{
    SummaryTableDef t;
    t.label = kind.label;
    t.dataTable = QStringLiteral("tabl") + kind.label;
    QString suffix = kind.label;
    suffix.replace(u'a', QChar(0x0430));
    t.sheet = QStringLiteral("табл") + suffix;
    t.aggregates = sumsOf(page(kind), 1, kCells);
    t.rowLabels = rowCaptions();
    t.rowLabels[0] = QStringLiteral("До 1500 вкл.");
    t.rowWidth = kColumns;
    t.startRow = 13;
    t.labelCol = 3;
    t.firstValueCol = 4;
    t.pageLength = 73;
    t.headerRows = 10;
    t.headerCols = 15;
    t.breakAdvance = 8;
    t.yearCell = {5, 8};
    t.regionCell = {11, 2};
    t.pageCell = {2, 15};
    t.farmLevel = true;
    return t;
}

// The header block (rows 1 to 10, columns 1 to 15) that a page break
// repeats, the region line in row 11, labels in column 3 and the values in
// columns 4 to 15.
SheetLayout summaryLayout(const YieldKind &kind, const SummaryTableDef &def)
{
    using summarylayout::look;
    using summarylayout::range;
    using summarylayout::sheetTitle;
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = false;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 8}, {3, 14}};
    for (int c = 4; c <= 15; ++c)
        s.columnWidths.append({c, 7});
    const CellLook head = look(8, false, Align::Center, true);

    sheetTitle(s, def, kind.tabCaption, kind.title.simplified(), QStringLiteral("Г."), 10, true);
    s.rowHeights.append({def.yearCell.row, 52});

    s.merge(QStringLiteral("B6:C9"), QStringLiteral("Группы коров по удою за 305 дней"), head);
    s.merge(QStringLiteral("D6:D9"), QStringLiteral("Всего коров в группе, гол."), head);
    s.merge(QStringLiteral("E6:O6"), contentCaption(kind.protein), head);
    const auto captions = classCaptions(kind.protein);
    for (int k = 2; k <= kColumns; ++k)
        s.merge(range(7, k + 3, 9, k + 3), classCaption(captions[k - 2]), head);
    s.rowHeights.append({6, 22});
    s.merge(QStringLiteral("B10:C10"), QStringLiteral("А"), head);
    for (int k = 1; k <= kColumns; ++k)
        s.put(cellName(10, k + 3), QString::number(k), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}

} // namespace stadex::tabledefs::yieldgrid
