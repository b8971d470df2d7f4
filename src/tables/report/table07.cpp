// Report table 7: insemination of cows and heifers. Two columns of cells,
// cows (cells 1 to 7) and heifers of breeding age (cells 9 to 20), one row
// per line of the form; T708 and T721 are computed presence flags with no
// cell. The messages count the cells within their own column: cows 1 to 7,
// heifers 1 to 12.
#include "tables/report/reportkit.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

constexpr int kCowCells[] = {1, 2, 3, 4, 5, 6, 7};
constexpr int kCowRows[] = {0, 1, 2, 3, 5, 6, 7};
constexpr int kHeiferCells[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr int kHeiferRows[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};

// Captions of the thirteen lines of the form, top to bottom.
const char *const kLineCaptions[] = {
    "Всего в стаде",
    "Из них случено и искусственно осеменено, всего ",
    "в т.ч. искусственно",
    "быками-улучшателями",
    "Живая масса при первом осеменении",
    "Осталось неосемененными, всего",
    "из них более 3-х месяцев после отела",
    "Количество осеменений на 1 плодотворное",
    "Осеменено телок в возрасте, до 18 мес.",
    "18-24 мес.",
    "старше 24 мес.",
    "Осталось неосемененными в возрасте 18-24 мес.",
    "старше 24 мес.",
};

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    // The fourth entry is the tab name, and its number matches the first entry: 9 and TabSheet9
    // here, just as 10 and TabSheet10 go together for table 8.
    ReportTable t = makeTable({9, QStringLiteral("7"), QStringLiteral("Таблица 7"),
                               QStringLiteral("TabSheet9"),
                               QStringLiteral("ОСЕМЕНЕНО КОРОВ И ТЕЛОК В "), true, true,
                               AfterSave::LinksThenReload});
    // Column 0 holds cows. Cell 7 is the only cow cell with one decimal place because its line is
    // an average; every other cow cell is a 6-digit integer.
    for (int i = 0; i < 7; ++i) {
        if (kCowCells[i] == 7)
            addDecimal(t, 7, 1, kCowRows[i], 0);
        else
            addInteger(t, kCowCells[i], 6, kCowRows[i], 0);
    }
    // Cell 8 takes the number between the cow cells (1–7) and the heifer cells (9–20), which gives
    // the column T708. It has no editor; computed() fills it.
    addComputed(t, 8, ValueKind::Presence);
    // Column 1 holds heifers. As on the cow side, only the average-inseminations cell (15) is a
    // decimal.
    for (int i = 0; i < 12; ++i) {
        if (kHeiferCells[i] == 15)
            addDecimal(t, 15, 1, kHeiferRows[i], 1);
        else
            addInteger(t, kHeiferCells[i], 6, kHeiferRows[i], 1);
    }
    // Cell 21 gives T721, the heifers' presence flag, filled by computed().
    addComputed(t, 21, ValueKind::Presence);
    // Row by row, cows before heifers.
    t.tabOrder = {1, 9, 2, 10, 3, 11, 4, 12, 13, 5, 14, 6, 7, 15, 16, 17, 18, 19, 20};
    // The cell numbers and tabOrder must stay in step: tabOrder leaves out 8 and 21 because they
    // have no editor.
    return t;
}

// ---- Head -----------------------------------------------------------------

// Table 7 has no drawn head: the column captions and one caption per line
// stand as plain texts beside the cells.
PageHead head()
{
    // The column captions are placed at x = 352 and 512, the same values as cellLefts, so each
    // caption stands over its column of cells.
    HeadImage captions{QStringLiteral("pnlCaptions7"), QRect(0, 88, 680, 440), {}, {}};
    captions.texts << HeadText{{352, 10}, QStringLiteral("Коровы")}
                   << HeadText{{512, 10}, QStringLiteral("Телки случного возраста")};
    for (int i = 0; i < 13; ++i)
        captions.texts << HeadText{{16, 32 + 32 * i + 4}, QString::fromUtf8(kLineCaptions[i])};
    PageHead head;
    head.images = {captions};
    // There is one left edge per column and thirteen tops, one per form line. The row numbers in
    // kCowRows and kHeiferRows index into cellTops.
    head.cellLefts = {352, 512};
    for (int i = 0; i < 13; ++i)
        head.cellTops << 120 + 32 * i;
    return head;
}

// ---- In-table rules ---------------------------------------------------------

const QString kBelowArtificial =
    QStringLiteral("Общее количество не может быть меньше значения ячейки    в т.ч. искусственно.");
// Rules 1/7 and 2/8 share these two messages, one for cows and one for heifers. The spacing inside
// the text is kept as written.
const QString kBelowImprovers =
    QStringLiteral("Общее количество не может быть меньше значения ячейки   быками-улучшателями.");

// The check reads neither cell 7 nor cell 15.
RuleSet rules()
{
    // Each rule compares the left cells with the sum of the right cells. The last number is the
    // cell the rule belongs to, equal to its left cell in every rule here. Rule 4 as an example:
    // 100 cows = 80 inseminated + 20 left over passes, while 100 against 80 + 15 fails. The heifer
    // messages count within their column, so rule 5's cells 10 and 14 are the 2nd and 6th heifer
    // cells.
    RuleSet set;
    set.rules = {
        {1, {2}, Compare::NotLess, {3}, kBelowArtificial, 2},
        {2, {2}, Compare::NotLess, {4}, kBelowImprovers, 2},
        {3, {5}, Compare::NotLess, {6},
         QStringLiteral("Общее количество не может быть меньше значения ячейки   из них более 3-х месяцев "
                        "после отела."),
         5},
        {4, {1}, Compare::Equal, {2, 5}, QStringLiteral("Должно быть равно сумме 2-ой и 5-ой ячеек для коров."), 1},
        {5, {9}, Compare::Equal, {10, 14}, QStringLiteral("Должно быть равно сумме 2-ой и 6-ой ячеек для телок."), 9},
        {6, {9}, Compare::NotLess, {10, 19, 20}, QStringLiteral("Не может быть меньше суммы 2,11,12 ячеек для телок."), 9},
        {7, {10}, Compare::NotLess, {11}, kBelowArtificial, 10},
        {8, {10}, Compare::NotLess, {12}, kBelowImprovers, 10},
        {9, {10}, Compare::Equal, {16, 17, 18}, QStringLiteral("Должно быть равно сумме 8,9,10 ячеек для телок."), 10},
        {10, {14}, Compare::NotLess, {19, 20}, QStringLiteral("Не может быть меньше суммы 11,12 ячеек для телок."), 14},
    };
    // Rule 11: heifers in the herd need a live mass; its range is checked
    // when the cell is left.
    Rule mass{11, {13}, Compare::NotEqual, value("0"),
              QStringLiteral("Неправильная живая масса. Должно быть от 200 до 700."), 13};
    // when = 9 ties the rule to the heifer count. With no heifers, leave() sets cell 13 to 0, and
    // this NotEqual-0 rule must then not fire.
    mass.when = 9;
    set.rules << mass;
    return set;
}

// ---- Links ------------------------------------------------------------------

Figure t7(int n) { return {QStringLiteral("7"), n}; }

// Each of the three links compares table 7 cell 1 (cows in the herd) for equality with a cell of
// table 1, table 2 or table 14. Unlike tables 4a and 12, checksLinksAfterSave is not switched off
// here.
QList<Link> links()
{
    return {
        {QStringLiteral("a"), Figure{QStringLiteral("1"), 31}, Compare::Equal, t7(1),
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению "
                        "ячейки(1) Коровы\\Всего в стаде из Табл.7.")},
        {QStringLiteral("b"), t7(1), Compare::Equal, Figure{QStringLiteral("2"), 1},
         QStringLiteral("Значение ячейки(1) Коровы\\Всего в стаде из Табл.7 не равно Значению ячейки(1) "
                        "Количество коров из Табл.2.")},
        {QStringLiteral("c"), Figure{QStringLiteral("14"), 4}, Compare::Equal, t7(1),
         QStringLiteral("Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) "
                        "Коровы\\Всего в стаде из Табл.7.")},
    };
}

// ---- Computed columns ---------------------------------------------------------

// T708 and T721: 1 when the herd has cows (cell 1), heifers (cell 9).
QVariantMap computed(const ReportTable &table, const CellTexts &cells)
{
    // The function maps column names to 0 or 1. For example, 0 cows and 35 heifers give T708 = 0
    // and T721 = 1.
    const CellValues values(table, cells);
    return {{table.column(8), values.integer(1) != 0 ? 1 : 0},
            {table.column(21), values.integer(9) != 0 ? 1 : 0}};
}

// ---- Leave checks -------------------------------------------------------------

// The heifers' live mass: 0 without heifers, else 200 … 700 kg.
LeaveFinding leave(const ReportTable &table, int cell, const CellTexts &cells)
{
    // leave() is given whichever cell was just left. Every cell except 13 returns an empty finding
    // with no change and no message.
    LeaveFinding finding;
    if (cell != 13)
        return finding;
    const CellValues values(table, cells);
    // Without heifers, the mass is forced to "0" through changes and no message is raised, which
    // keeps the cell consistent with rule 11's when.
    if (values.integer(9) == 0) {
        finding.changes.insert(values.name(13), QStringLiteral("0"));
        return finding;
    }
    // Both bounds are inclusive. A mass of 200 or 700 passes, while 150 or 701 sets the message,
    // the same text rule 11 uses.
    const qint32 mass = values.integer(13);
    if (mass < 200 || mass > 700)
        finding.message = QStringLiteral("Неправильная живая масса. Должно быть от 200 до 700.");
    return finding;
}

// ---- Export -----------------------------------------------------------------

// Cows in column F, heifers in column I; rows 6, 12 and 18 are not written.
ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("7"), QStringLiteral("sbExcel7"), {2, 5},
                                  QStringLiteral("ОСЕМЕНЕНО КОРОВ И ТЕЛОК В"));
    const int cowRows[] = {4, 5, 7, 8, 10, 11, 13};
    for (int i = 0; i < 7; ++i)
        s.cells.append({kCowCells[i], cowRows[i], 6});
    // This is the same line-to-row map applied to kHeiferRows. Column 9 is I.
    const int heiferRows[] = {4, 5, 7, 8, 9, 10, 13, 14, 15, 16, 17, 19};
    for (int i = 0; i < 12; ++i)
        s.cells.append({kHeiferCells[i], heiferRows[i], 9});
    return s;
}

// Columns 7 and 8 are 2 wide, which leaves a narrow gap between the cow values in F and the heifer
// values in I.
SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.landscape = false;
    s.columnWidths = {{1, 12}, {2, 12}, {3, 12}, {4, 12}, {5, 10}, {6, 12}, {7, 2}, {8, 2}, {9, 12}};
    titleLine(s, table, 20);
    s.merge(QStringLiteral("A3:E3"), QStringLiteral("Показатель"), headLook(10));
    s.put(QStringLiteral("F3"), QStringLiteral("Коровы"), headLook(10));
    s.put(QStringLiteral("I3"), QStringLiteral("Телки случного возраста"), headLook(10));
    s.rowHeights.append({3, 30});
    const int rows[] = {4, 5, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19};
    QList<std::pair<int, QString>> labels;
    for (int i = 0; i < 13; ++i)
        labels.append({rows[i], QString::fromUtf8(kLineCaptions[i]).trimmed()});
    for (const auto &[row, text] : labels)
        s.merge(range(row, 1, row, 5), text, labelLook());
    for (int row : {4, 5, 7, 8, 10, 11, 13})
        s.put(ref(row, 6), QString(), valueLook(row == 13 ? QStringLiteral("0.0") : QStringLiteral("0")));
    for (int row : {4, 5, 7, 8, 9, 10, 13, 14, 15, 16, 17, 19})
        s.put(ref(row, 9), QString(), valueLook(row == 13 ? QStringLiteral("0.0") : QStringLiteral("0")));
    return s;
}

} // namespace

// rules() and links() are evaluated here once. head, computed, leave and the export functions are
// stored uncalled and run later.
ReportTable defineTable7()
{
    ReportTable t = page();
    t.head = head;
    t.rules = rules();
    t.links = links();
    t.computed = computed;
    t.leave = leave;
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    return t;
}

} // namespace stadex::tabledefs
