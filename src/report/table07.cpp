// Report table 7: insemination of cows and heifers. Two columns of cells,
// cows (cells 1 to 7) and heifers of breeding age (cells 9 to 20), one row
// per line of the form; T708 and T721 are computed presence flags with no
// cell. The messages count the cells within their own column: cows 1 to 7,
// heifers 1 to 12.
#include "report/reportkit.h"
#include "platform/datamodule.h"
#include "platform/state.h"
#include "summary/aggregates.h"

#include <QLocale>

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

constexpr int kCowCells[] = {1, 2, 3, 4, 5, 6, 7};
constexpr int kCowRows[] = {0, 1, 2, 3, 5, 6, 7};
constexpr int kHeiferCells[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
constexpr int kHeiferRows[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};

// The cells that keep what they show when left: the heifers' live mass (it
// has a check of its own) and those left uninseminated (no check at all).
bool closesUp(int n) { return n != 5 && n != 6 && n != 13 && n != 14; }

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
    ReportTable t = makeTable({9, QStringLiteral("7"), QStringLiteral("Таблица 7"),
                               QStringLiteral("TabSheet9"),
                               QStringLiteral("ОСЕМЕНЕНО КОРОВ И ТЕЛОК В "), true, true,
                               AfterSave::LinksThenReload});
    for (int i = 0; i < 7; ++i) {
        if (kCowCells[i] == 7)
            addDecimal(t, 7, 1, kCowRows[i], 0);
        else
            addInteger(t, kCowCells[i], 6, kCowRows[i], 0).closesUp = closesUp(kCowCells[i]);
    }
    addComputed(t, 8, ValueKind::Presence);
    for (int i = 0; i < 12; ++i) {
        if (kHeiferCells[i] == 15)
            addDecimal(t, 15, 1, kHeiferRows[i], 1);
        else
            addInteger(t, kHeiferCells[i], 6, kHeiferRows[i], 1).closesUp = closesUp(kHeiferCells[i]);
    }
    addComputed(t, 21, ValueKind::Presence);
    // Row by row, cows before heifers.
    t.tabOrder = {1, 9, 2, 10, 3, 11, 4, 12, 13, 5, 14, 6, 7, 15, 16, 17, 18, 19, 20};
    return t;
}

// ---- Head -----------------------------------------------------------------

// Table 7 has no drawn head: the column captions and one caption per line
// stand as plain texts beside the cells.
PageHead head()
{
    HeadImage captions{QStringLiteral("pnlCaptions7"), QRect(0, 88, 680, 440), {}, {}};
    captions.texts << HeadText{{352, 10}, QStringLiteral("Коровы")}
                   << HeadText{{512, 10}, QStringLiteral("Телки случного возраста")};
    for (int i = 0; i < 13; ++i)
        captions.texts << HeadText{{16, 32 + 32 * i + 4}, QString::fromUtf8(kLineCaptions[i])};
    PageHead head;
    head.images = {captions};
    head.cellLefts = {352, 512};
    for (int i = 0; i < 13; ++i)
        head.cellTops << 120 + 32 * i;
    return head;
}

// ---- In-table rules ---------------------------------------------------------

const QString kBelowArtificial =
    QStringLiteral("Общее количество не может быть меньше значения ячейки    в т.ч. искусственно.");
const QString kBelowImprovers =
    QStringLiteral("Общее количество не может быть меньше значения ячейки   быками-улучшателями.");

// The check reads neither cell 7 nor cell 15.
RuleSet rules()
{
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
    mass.when = 9;
    set.rules << mass;
    return set;
}

// ---- Links ------------------------------------------------------------------

Figure t7(int n) { return {QStringLiteral("7"), n}; }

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
    const CellValues values(table, cells);
    return {{table.column(8), values.integer(1) != 0 ? 1 : 0},
            {table.column(21), values.integer(9) != 0 ? 1 : 0}};
}

// ---- Leave checks -------------------------------------------------------------

// The heifers' live mass: 0 without heifers, else 200 … 700 kg.
LeaveFinding leave(const ReportTable &table, int cell, const CellTexts &cells)
{
    LeaveFinding finding;
    if (cell != 13)
        return finding;
    const CellValues values(table, cells);
    if (values.integer(9) == 0) {
        finding.changes.insert(values.name(13), QStringLiteral("0"));
        return finding;
    }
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
    const int heiferRows[] = {4, 5, 7, 8, 9, 10, 13, 14, 15, 16, 17, 19};
    for (int i = 0; i < 12; ++i)
        s.cells.append({kHeiferCells[i], heiferRows[i], 9});
    return s;
}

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

// ---- Summary ----------------------------------------------------------------

// A block of two rows, cows and heifers, of fourteen columns each; the
// positions a row does not use hold 0 and stay empty.
constexpr int kSummaryColumns = 14;

// The farms (a farm code within its district) among a group's records that
// have head of the column above 0.
QString farmsWith(const char *column)
{
    return QStringLiteral("count(DISTINCT CASE WHEN %1>0 THEN krn || '/' || kh END)").arg(QLatin1String(column));
}

// Sums in cell order, the live mass as a mean weighted by the inseminated
// heifers, the inseminations per fruitful one as means weighted by the
// inseminated cows and heifers, then the two farm counts.
QStringList summaryAggregates()
{
    using namespace aggregates;
    QStringList list;
    for (const char *c : {"t701", "t702", "t703", "t704", "t705", "t706"})
        list << sumOf(QLatin1String(c));
    list << weightedScaledSumOf(QStringLiteral("t702"), QStringLiteral("t707"));
    for (const char *c : {"t709", "t710", "t711", "t712"})
        list << sumOf(QLatin1String(c));
    list << weightedSumOf(QStringLiteral("t710"), QStringLiteral("t713")) << sumOf(QStringLiteral("t714"))
         << weightedScaledSumOf(QStringLiteral("t710"), QStringLiteral("t715"));
    for (const char *c : {"t716", "t717", "t718", "t719", "t720"})
        list << sumOf(QLatin1String(c));
    list << farmsWith("t701") << farmsWith("t709");
    return list;
}

// Aggregates in the order of summaryAggregates().
enum Agg { S701, S702, S703, S704, S705, S706, W707, S709, S710, S711, S712, W713, S714, W715,
           S716, S717, S718, S719, S720, FarmsCows, FarmsHeifers };

QVariantList finishSummary(const QVariantList &a)
{
    using namespace aggregates;
    const qint64 cowsIn = whole(a.at(S702));
    const qint64 heifersIn = whole(a.at(S710));
    const QVariant blank = qint64(0);
    const QVariantList cows{a.at(S701), a.at(S702), a.at(S703), a.at(S704), blank, blank, blank,
                            blank, a.at(S705), a.at(S706), blank, blank,
                            average(whole(a.at(W707)), cowsIn, 1, true), a.at(FarmsCows)};
    const QVariantList heifers{a.at(S709), a.at(S710), a.at(S711), a.at(S712),
                               average(whole(a.at(W713)), heifersIn, 0),
                               a.at(S716), a.at(S717), a.at(S718), a.at(S714), blank, a.at(S719), a.at(S720),
                               average(whole(a.at(W715)), heifersIn, 1, true), a.at(FarmsHeifers)};
    return cows + heifers;
}

// Table 7's own level scheme: the common levels, but the total and the
// breeds of the pedigree farms are not counted, and a farm category counts
// on being listed, with or without data; each farm record counts as one
// farm of cows and one of heifers.
class Table7Summary : public SummaryEngine {
public:
    using SummaryEngine::SummaryEngine;

    int levels()
    {
        beginSheet();
        forEachGroup({}, {}, {}, [&](const QVariantList &values, const QVariantList &) {
            writeIfData(values, SummaryHeading::None);
        });
        breedsAndTypes({}, {}, true);

        forEachGroup({}, {pedigreeFarms()}, {}, [&](const QVariantList &values, const QVariantList &) {
            if (writeIfData(values, SummaryHeading::Pedigree))
                ++m_count;
        });
        breedsAndTypes({pedigreeFarms()}, {}, false);

        forEachGroup({QStringLiteral("kkh")}, {QStringLiteral("kkh<>11")}, {},
                     [&](const QVariantList &values, const QVariantList &group) {
                         const int category = group.at(0).toInt();
                         ++m_count;
                         QList<bool> rows;
                         if (!hasData(values, rows))
                             return;
                         m_names.katXozName =
                             dataMdl().scalar(QStringLiteral("select imy from kodkx where kkx=?"), {category}).toString();
                         appState().key.kkh = QString::number(category);
                         appState().curKatXozName = m_names.katXozName;
                         writeBlock(values, rows, SummaryHeading::Category);
                         breedsAndTypes({QStringLiteral("kkh=?")}, {category}, false);
                     });

        if (m_choice.district)
            forEachGroup(farmColumns(), {}, {}, [&](QVariantList values, const QVariantList &group) {
                // The farm counts are no data of their own.
                const int counts[] = {kSummaryColumns - 1, 2 * kSummaryColumns - 1};
                for (int c : counts)
                    values[c] = qint64(0);
                QList<bool> rows;
                hasData(values, rows);
                for (int r = 0; r < 2; ++r)
                    values[counts[r]] = qint64(rows.value(r) ? 1 : 0);
                farmRecord(values, group);
            });
        return m_count;
    }
};

int runSummary(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
{
    return Table7Summary(table, choice, sheet).levels();
}

SummaryTableDef summary()
{
    SummaryTableDef s;
    s.label = QStringLiteral("7");
    s.dataTable = QStringLiteral("tabl7");
    s.sheet = QStringLiteral("табл7");
    s.aggregates = summaryAggregates();
    s.finish = finishSummary;
    s.rowLabels = {QStringLiteral("Коровы"), QStringLiteral("Телки")};
    s.rowWidth = kSummaryColumns;
    s.startRow = 16;
    s.labelCol = 2;
    s.firstValueCol = 3;
    s.pageLength = 68;
    s.breakRowsLeft = 5;
    s.headerRows = 13;
    s.headerCols = 16;
    s.breakAdvance = 11;
    s.valueFormats = QStringList(kSummaryColumns - 2, QString()) << QStringLiteral("0.0");
    s.yearCell = {4, 7};
    s.regionCell = {14, 2};
    s.pageCell = {2, 16};
    s.farmLevel = true;
    s.run = runSummary;
    return s;
}

// The header block (rows 1 to 13, columns 1 to 16) that a page break
// repeats, the region line in row 14 and the total's label in row 16.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    using summarylayout::look;
    using summarylayout::range;
    using summarylayout::sheetTitle;
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = true;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 24}};
    for (int c = 3; c <= def.headerCols; ++c)
        s.columnWidths.append({c, 9});
    const CellLook head = look(8, false, Align::Center, true);
    sheetTitle(s, def, QStringLiteral("Таблица 7"), QStringLiteral("ОСЕМЕНЕНО КОРОВ И ТЕЛОК В"), QStringLiteral("Г."));

    s.merge(QStringLiteral("B6:B12"), QString(), head);
    s.merge(QStringLiteral("C6:C12"), QStringLiteral("Всего в стаде, гол."), head);
    s.merge(QStringLiteral("D6:F6"), QStringLiteral("Случено и осеменено"), head);
    s.merge(QStringLiteral("D7:D12"), QStringLiteral("всего, гол."), head);
    s.merge(QStringLiteral("E7:E12"), QStringLiteral("в т.ч. искусственно"), head);
    s.merge(QStringLiteral("F7:F12"), QStringLiteral("быками-улучшателями"), head);
    s.merge(QStringLiteral("G6:G12"), QStringLiteral("Живая масса при первом осеменении, кг"), head);
    s.merge(QStringLiteral("H6:J6"), QStringLiteral("Осеменено телок в возрасте, гол."), head);
    s.merge(QStringLiteral("H7:H12"), QStringLiteral("до 18 мес."), head);
    s.merge(QStringLiteral("I7:I12"), QStringLiteral("18-24 мес."), head);
    s.merge(QStringLiteral("J7:J12"), QStringLiteral("старше 24 мес."), head);
    s.merge(QStringLiteral("K6:N6"), QStringLiteral("Осталось неосемененными, гол."), head);
    s.merge(QStringLiteral("K7:K12"), QStringLiteral("всего"), head);
    s.merge(QStringLiteral("L7:L12"), QStringLiteral("из них более 3-х месяцев после отела"), head);
    s.merge(QStringLiteral("M7:M12"), QStringLiteral("телок в возрасте 18-24 мес."), head);
    s.merge(QStringLiteral("N7:N12"), QStringLiteral("телок старше 24 мес."), head);
    s.merge(QStringLiteral("O6:O12"), QStringLiteral("Количество осеменений на 1 плодотворное"), head);
    s.merge(QStringLiteral("P6:P12"), QStringLiteral("Количество хозяйств"), head);
    s.rowHeights.append({6, 24});
    s.put(QStringLiteral("B13"), QStringLiteral("А"), head);
    for (int j = 1; j <= 14; ++j)
        s.put(cellName(13, j + 2), QString::number(j), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    s.put(QStringLiteral("B16"), QStringLiteral("ВСЕГО"), look(8, true, Align::Left));
    return s;
}

} // namespace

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
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
