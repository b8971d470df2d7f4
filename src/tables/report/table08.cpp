// Report table 8: production use of cows. One row of ten integer cells: the
// service period (cows, average days, two bands), the dry period (cows,
// average days, three bands) and the live calves per 100 cows.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    // Page 10 pairs with TabSheet10. This table ends with NextPage, while table 7 ends with
    // LinksThenReload.
    ReportTable t = makeTable({10, QStringLiteral("8"), QStringLiteral("Таблица 8"),
                               QStringLiteral("TabSheet10"),
                               QStringLiteral("ПРОИЗВОДСТВЕННОЕ ИСПОЛЬЗОВАНИЕ КОРОВ В "), false,
                               true, AfterSave::NextPage});
    // Cells are numbered 1–10 across one row, with cell n in column n − 1.
    for (int n = 1; n <= 10; ++n) {
        // Cells 2, 6 and 10 get 3 digits, enough for the ranges 30–300, 30–120 and 10–130. The
        // head counts get 6 digits.
        const bool days = n == 2 || n == 6 || n == 10; // averages and calves per 100 cows
        addInteger(t, n, days ? 3 : 6, 0, n - 1);
    }
    return t;
}

// ---- Head -----------------------------------------------------------------

// The image is 705 pixels wide: the line at x = 702 is the visible right
// edge, above cell 10.
PageHead head()
{
    // The lines at y = 2, 87 and 104 run across every column. The line at y = 35 stops at x = 630,
    // so only the two period headings are split into sub-columns, and the calves column between
    // 630 and 702 stays whole.
    HeadImage columns{QStringLiteral("imgTopTbl8"), QRect(0, 72, 705, 105), {}, {}};
    for (int y : {2, 87, 104})
        columns.lines << hLine(y, 2, 775);
    columns.lines << hLine(35, 2, 630);
    // x = 280 separates the service period from the dry period, and x = 630 separates the dry
    // period from the calves.
    for (int x : {2, 280, 630, 702, 775})
        columns.lines << vLine(x, 2, 104);
    // These are the inner sub-column lines: 70, 140 and 210 make four service columns, and 350
    // through 560 make five dry columns. With the calves column that gives ten columns, one per
    // cell.
    for (int x : {70, 140, 210, 350, 420, 490, 560})
        columns.lines << vLine(x, 35, 104);
    columns.texts = {
        {{80, 5}, QStringLiteral("Продолжительность")},
        {{80, 20}, QStringLiteral(" сервис-периода")},
        {{350, 5}, QStringLiteral("Продолжительность")},
        {{350, 20}, QStringLiteral("сухостойного периода")},
        {{632, 5}, QStringLiteral("Выход живых")},
        {{632, 20}, QStringLiteral("телят от")},
        {{632, 35}, QStringLiteral("100 коров")},
        {{632, 50}, QStringLiteral("  гол.")},
    };
    // Each tuple is an x position and up to three caption lines, placed at y = 40, 55 and 70.
    const QList<std::tuple<int, const char *, const char *, const char *>> captions{
        {10, "всего,", "  гол.", ""},
        {77, "средняя,", "  дней", ""},
        {150, "90-120", "дней,", " гол."},
        {220, "121 дней", "и более,", "  гол."},
        {290, "всего,", " гол.", ""},
        {360, "средняя,", "  дней", ""},
        {430, "31-50", "дней,", "гол."},
        {500, "51-70", "дней,", "гол."},
        {570, "71 и", "более дней,", "  гол."},
    };
    // In the 71-and-more column the second line starts at 565 instead of 570.
    for (const auto &[x, first, second, third] : captions) {
        columns.texts << HeadText{{x, 40}, QString::fromUtf8(first)}
                      << HeadText{{x == 570 ? 565 : x, 55}, QString::fromUtf8(second)};
        // An empty third line has a NUL first character, so nothing is drawn for it.
        if (*third)
            columns.texts << HeadText{{x, 70}, QString::fromUtf8(third)};
    }
    // The column numbers sit 70 pixels apart from x = 30, the same spacing as the column lines, so
    // number i + 1 falls inside column i.
    for (int i = 0; i < 11; ++i)
        columns.texts << HeadText{{30 + 70 * i, 90}, QString::number(i + 1)};

    PageHead head;
    head.images = {columns};
    // There are ten left edges, one per cell and a few pixels right of each column line, plus one
    // shared top for the single row.
    head.cellLefts = {10, 80, 150, 221, 291, 362, 432, 502, 573, 642};
    head.cellTops = {197};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

QString belowBand(const char *band)
{
    // The message joins the fixed text and the band with no space between them, so each band
    // string begins with its own spaces.
    return QStringLiteral("Общее количество не может быть меньше значения ячейки") + QString::fromUtf8(band);
}

RuleSet rules()
{
    // Rules 1 and 2 compare a total with the sum of its bands, and rules 3–7 compare it with each
    // band alone. For example, 50 cows against bands of 30 and 25 fails rule 1 (55 > 50) yet
    // passes rules 3 and 4.
    RuleSet set;
    set.rules = {
        {1, {1}, Compare::NotLess, {3, 4},
         QStringLiteral("Общее количество не может быть меньше суммы значения ячеек  3 и 4."), 1},
        {2, {5}, Compare::NotLess, {7, 8, 9},
         QStringLiteral("Общее количество не может быть меньше суммы значения ячеек 7,8,9."), 5},
        {3, {1}, Compare::NotLess, {3}, belowBand("    90-120 дней."), 1},
        {4, {1}, Compare::NotLess, {4}, belowBand("   121 дн. и более ."), 1},
        {5, {5}, Compare::NotLess, {7}, belowBand("   31-50 дней."), 5},
        {6, {5}, Compare::NotLess, {8}, belowBand("   51-70 дней."), 5},
        {7, {5}, Compare::NotLess, {9}, belowBand("   71 и более дней."), 5},
    };
    // Rules 8 and 9: the average lengths, only while their period has cows.
    Rule service{8, {2}, Compare::Between, value("30"),
                 QStringLiteral("Неправильная продолжительность. Должно быть от 30 до 300."), 2};
    // The bounds are the same as in leave(), so the message on leaving the cell and the one at
    // save time agree.
    service.high = value("300");
    // With when = 1, a service count of 0 skips this rule. leave() has then already set cell 2 to
    // 0, which Between 30 and 300 would reject.
    service.when = 1;
    Rule dry{9, {6}, Compare::Between, value("30"),
             QStringLiteral("Неправильная продолжительность. Должно быть от 30 до 120."), 6};
    dry.high = value("120");
    dry.when = 5;
    // Rule 10: the live calves, always; a table of zeros cannot be saved.
    Rule calves{10, {10}, Compare::Between, value("10"),
                QStringLiteral("Неправильный выход. Должно быть от 10 до 130."), 10};
    calves.high = value("130");
    set.rules << service << dry << calves;
    return set;
}

// ---- Leave checks -------------------------------------------------------------

// An average length with its governing count: a count of 0 sets the average
// and its bands to 0; otherwise the average must lie within the bounds.
LeaveFinding leave(const ReportTable &table, int cell, const CellTexts &cells)
{
    // For cell 10 the count is 0, meaning no governing cell, and the count test stops cell 0 from
    // being read. The zeroed list holds the average itself and its bands. For example, leaving
    // cell 6 with cell 5 = 0 sets cells 6–9 to "0". With cell 5 = 12 and cell 6 = 150, the message
    // reads "от 30 до 120".
    const CellValues values(table, cells);
    LeaveFinding finding;
    auto range = [&](int count, int low, int high, const QList<int> &zeroed) {
        if (count && values.integer(count) == 0) {
            for (int n : zeroed)
                finding.changes.insert(values.name(n), QStringLiteral("0"));
            return;
        }
        const qint32 v = values.integer(cell);
        if (v < low || v > high)
            finding.message = cell == 10
                                  ? QStringLiteral("Неправильный выход. Должно быть от %1 до %2.").arg(low).arg(high)
                                  : QStringLiteral("Неправильная продолжительность. Должно быть от %1 до %2.")
                                        .arg(low)
                                        .arg(high);
    };
    // Only cells 2, 6 and 10 are checked. Leaving any other cell gives an empty finding.
    if (cell == 2)
        range(1, 30, 300, {2, 3, 4});
    else if (cell == 6)
        range(5, 30, 120, {6, 7, 8, 9});
    else if (cell == 10)
        range(0, 10, 130, {});
    return finding;
}

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("8"), QStringLiteral("sbExcel8"), {2, 8},
                                  QStringLiteral("ПРОИЗВОДСТВЕННОЕ ИСПОЛЬЗОВАНИЕ КОРОВ В"));
    s.cells = exportGrid(10, {10}, 2);
    return s;
}

// Column A is a narrow margin 2 wide. Columns B–K are 11 wide, one for each of the ten cells.
SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 2}};
    for (int c = 2; c <= 11; ++c)
        s.columnWidths.append({c, 11});
    titleLine(s, table, 20);
    // B–E cover cells 1–4 and F–J cover cells 5–9. The calves caption fills K from row 4 to row 8
    // because it has no sub-captions.
    s.merge(QStringLiteral("B4:E4"), QStringLiteral("Продолжительность сервис-периода"), headLook());
    s.merge(QStringLiteral("F4:J4"), QStringLiteral("Продолжительность сухостойного периода"), headLook());
    s.merge(QStringLiteral("K4:K8"), QStringLiteral("Выход живых телят от 100 коров, гол."), headLook());
    const char *const captions[] = {"всего, гол.",        "средняя, дней", "90-120 дней, гол.",
                                    "121 дней и более, гол.", "всего, гол.",   "средняя, дней",
                                    "31-50 дней, гол.",   "51-70 дней, гол.", "71 и более дней, гол."};
    // Caption i fills column 2 + i from row 5 to row 8. For example, i = 0 goes to B5:B8 and i = 8
    // to J5:J8.
    for (int i = 0; i < 9; ++i)
        s.merge(range(5, 2 + i, 8, 2 + i), QString::fromUtf8(captions[i]), headLook());
    // Row 9 numbers the columns 1–10 in B–K, and row 10 below it is formatted for the values.
    for (int j = 1; j <= 10; ++j)
        s.put(ref(9, j + 1), QString::number(j), headLook());
    s.put(QStringLiteral("B10:K10"), QString(), valueLook());
    return s;
}

} // namespace

// Table 8 sets no links and no computed columns. Only the page, the head, the rules, the leave
// check and the export are set.
ReportTable defineTable8()
{
    ReportTable t = page();
    t.head = head;
    t.rules = rules();
    t.leave = leave;
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    return t;
}

} // namespace stadex::tabledefs
