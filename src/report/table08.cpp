// Report table 8: production use of cows. One row of ten integer cells: the
// service period (cows, average days, two bands), the dry period (cows,
// average days, three bands) and the live calves per 100 cows.
#include "report/reportkit.h"
#include "platform/datamodule.h"
#include "platform/state.h"
#include "summary/aggregates.h"

namespace stadex::tabledefs {

namespace {

using namespace exportlayout;
using Align = CellLook::Align;

// ---- Page -----------------------------------------------------------------

ReportTable page()
{
    ReportTable t = makeTable({10, QStringLiteral("8"), QStringLiteral("Таблица 8"),
                               QStringLiteral("TabSheet10"),
                               QStringLiteral("ПРОИЗВОДСТВЕННОЕ ИСПОЛЬЗОВАНИЕ КОРОВ В "), false,
                               true, AfterSave::NextPage});
    for (int n = 1; n <= 10; ++n) {
        const bool days = n == 2 || n == 6 || n == 10; // averages and calves per 100 cows
        addInteger(t, n, days ? 3 : 6, 0, n - 1).closesUp = !days; // days: checked when left
    }
    return t;
}

// ---- Head -----------------------------------------------------------------

// The image is 705 pixels wide: the line at x = 702 is the visible right
// edge, above cell 10.
PageHead head()
{
    HeadImage columns{QStringLiteral("imgTopTbl8"), QRect(0, 72, 705, 105), {}, {}};
    for (int y : {2, 87, 104})
        columns.lines << hLine(y, 2, 775);
    columns.lines << hLine(35, 2, 630);
    for (int x : {2, 280, 630, 702, 775})
        columns.lines << vLine(x, 2, 104);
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
    for (const auto &[x, first, second, third] : captions) {
        columns.texts << HeadText{{x, 40}, QString::fromUtf8(first)}
                      << HeadText{{x == 570 ? 565 : x, 55}, QString::fromUtf8(second)};
        if (*third)
            columns.texts << HeadText{{x, 70}, QString::fromUtf8(third)};
    }
    for (int i = 0; i < 11; ++i)
        columns.texts << HeadText{{30 + 70 * i, 90}, QString::number(i + 1)};

    PageHead head;
    head.images = {columns};
    head.cellLefts = {10, 80, 150, 221, 291, 362, 432, 502, 573, 642};
    head.cellTops = {197};
    return head;
}

// ---- In-table rules ---------------------------------------------------------

QString belowBand(const char *band)
{
    return QStringLiteral("Общее количество не может быть меньше значения ячейки") + QString::fromUtf8(band);
}

RuleSet rules()
{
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
    service.high = value("300");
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

SheetLayout exportLayout(const ExportSheet &table)
{
    SheetLayout s;
    s.name = table.sheetName;
    s.columnWidths = {{1, 2}};
    for (int c = 2; c <= 11; ++c)
        s.columnWidths.append({c, 11});
    titleLine(s, table, 20);
    s.merge(QStringLiteral("B4:E4"), QStringLiteral("Продолжительность сервис-периода"), headLook());
    s.merge(QStringLiteral("F4:J4"), QStringLiteral("Продолжительность сухостойного периода"), headLook());
    s.merge(QStringLiteral("K4:K8"), QStringLiteral("Выход живых телят от 100 коров, гол."), headLook());
    const char *const captions[] = {"всего, гол.",        "средняя, дней", "90-120 дней, гол.",
                                    "121 дней и более, гол.", "всего, гол.",   "средняя, дней",
                                    "31-50 дней, гол.",   "51-70 дней, гол.", "71 и более дней, гол."};
    for (int i = 0; i < 9; ++i)
        s.merge(range(5, 2 + i, 8, 2 + i), QString::fromUtf8(captions[i]), headLook());
    for (int j = 1; j <= 10; ++j)
        s.put(ref(9, j + 1), QString::number(j), headLook());
    s.put(QStringLiteral("B10:K10"), QString(), valueLook());
    return s;
}

// ---- Summary ----------------------------------------------------------------

// T131 of the table-1 record with the same key as the table-8 record; none
// when table 1 holds no such record.
const QString kCowsAppraised = QStringLiteral(
    "(SELECT t131 FROM tabl1 WHERE tabl1.kobl=tabl8.kobl AND tabl1.krn=tabl8.krn AND tabl1.kh=tabl8.kh"
    " AND tabl1.kkh=tabl8.kkh AND tabl1.kpor=tabl8.kpor AND tabl1.ktip=tabl8.ktip AND tabl1.god=tabl8.god)");

// The head counts summed; each average length as a mean weighted by its
// period's cows over the records whose average is above 0; the live calves
// as a mean weighted by the cows appraised in table 1, over the records
// that have a table-1 record.
QStringList summaryAggregates()
{
    using namespace aggregates;
    return {sumOf(QStringLiteral("t801")),
            weightedSumOf(QStringLiteral("t801"), QStringLiteral("t802")),
            weightWherePositive(QStringLiteral("t801"), QStringLiteral("t802")),
            sumOf(QStringLiteral("t803")),
            sumOf(QStringLiteral("t804")),
            sumOf(QStringLiteral("t805")),
            weightedSumOf(QStringLiteral("t805"), QStringLiteral("t806")),
            weightWherePositive(QStringLiteral("t805"), QStringLiteral("t806")),
            sumOf(QStringLiteral("t807")),
            sumOf(QStringLiteral("t808")),
            sumOf(QStringLiteral("t809")),
            QStringLiteral("sum(t810*") + kCowsAppraised + u')',
            QStringLiteral("sum(") + kCowsAppraised + u')'};
}

QVariantList finishSummary(const QVariantList &a)
{
    using namespace aggregates;
    const auto mean = [&](int products, int weights) {
        return average(whole(a.at(products)), whole(a.at(weights)), 0);
    };
    return {a.at(0), mean(1, 2), a.at(3), a.at(4), a.at(5), mean(6, 7), a.at(8), a.at(9), a.at(10), mean(11, 12)};
}

// Table 8's own level scheme: the common levels, but the breeds of the
// pedigree farms are counted, a farm category counts on being listed, with
// or without data, and its breeds are visited whatever it held; a farm
// record shows its own live calves.
class Table8Summary : public SummaryEngine {
public:
    using SummaryEngine::SummaryEngine;

    int levels()
    {
        beginSheet();
        const auto countIfWritten = [this](SummaryHeading heading) {
            return [this, heading](const QVariantList &values, const QVariantList &) {
                if (writeIfData(values, heading))
                    ++m_count;
            };
        };
        forEachGroup({}, {}, {}, countIfWritten(SummaryHeading::None));
        breedsAndTypes({}, {}, true);

        forEachGroup({}, {pedigreeFarms()}, {}, countIfWritten(SummaryHeading::Pedigree));
        breedsAndTypes({pedigreeFarms()}, {}, true);

        forEachGroup({QStringLiteral("kkh")}, {QStringLiteral("kkh<>11")}, {},
                     [&](const QVariantList &values, const QVariantList &group) {
                         const int category = group.at(0).toInt();
                         ++m_count;
                         m_names.katXozName =
                             dataMdl().scalar(QStringLiteral("select imy from kodkx where kkx=?"), {category}).toString();
                         appState().key.kkh = QString::number(category);
                         appState().curKatXozName = m_names.katXozName;
                         writeIfData(values, SummaryHeading::Category);
                         breedsAndTypes({QStringLiteral("kkh=?")}, {category}, false);
                     });

        // One key per group, so grouping by its own T810 as well leaves the
        // groups as they are.
        if (m_choice.district)
            forEachGroup(farmColumns() << QStringLiteral("t810"), {}, {},
                         [&](QVariantList values, const QVariantList &group) {
                             values[9] = group.at(4);
                             farmRecord(values, group);
                         });
        return m_count;
    }
};

int runSummary(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
{
    return Table8Summary(table, choice, sheet).levels();
}

SummaryTableDef summary()
{
    SummaryTableDef s;
    s.label = QStringLiteral("8");
    s.dataTable = QStringLiteral("tabl8");
    s.sheet = QStringLiteral("табл8");
    s.aggregates = summaryAggregates();
    s.finish = finishSummary;
    s.rowWidth = 10;
    s.startRow = 12;
    s.labelCol = 2;
    s.firstValueCol = 3;
    s.pageLength = 62;
    s.breakMargin = 2; // a one-row block breaks with 3 rows or fewer left
    s.headingOnValueRow = true;
    s.emptyRowBeforeValueRowHeading = true;
    s.headerRows = 10;
    s.headerCols = 12;
    s.breakAdvance = 8;
    s.yearCell = {3, 9};
    s.regionCell = {11, 2};
    s.pageCell = {2, 12};
    s.farmLevel = true;
    s.run = runSummary;
    return s;
}

// The header block (rows 1 to 10, columns 1 to 12) that a page break
// repeats, the region line in row 11 and the total's label in row 13.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    using summarylayout::look;
    using summarylayout::range;
    using summarylayout::sheetTitle;
    SheetLayout s;
    s.name = def.sheet;
    s.landscape = false;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 30}};
    for (int c = 3; c <= def.headerCols; ++c)
        s.columnWidths.append({c, 9});
    const CellLook head = look(8, false, Align::Center, true);
    sheetTitle(s, def, QStringLiteral("Таблица 8"), QStringLiteral("ПРОИЗВОДСТВЕННОЕ ИСПОЛЬЗОВАНИЕ КОРОВ В"), QStringLiteral("Г."));

    s.merge(QStringLiteral("B5:B9"), QString(), head);
    s.merge(QStringLiteral("C5:F5"), QStringLiteral("Продолжительность сервис-периода"), head);
    s.merge(QStringLiteral("G5:K5"), QStringLiteral("Продолжительность сухостойного периода"), head);
    s.merge(QStringLiteral("L5:L9"), QStringLiteral("Выход живых телят от 100 коров, гол."), head);
    const char *const captions[] = {"всего, гол.",        "средняя, дней", "90-120 дней, гол.",
                                    "121 дней и более, гол.", "всего, гол.",   "средняя, дней",
                                    "31-50 дней, гол.",   "51-70 дней, гол.", "71 и более дней, гол."};
    for (int i = 0; i < 9; ++i)
        s.merge(range(6, 3 + i, 9, 3 + i), QString::fromUtf8(captions[i]), head);
    s.rowHeights.append({5, 24});
    s.put(QStringLiteral("B10"), QStringLiteral("А"), head);
    for (int j = 1; j <= 10; ++j)
        s.put(cellName(10, j + 2), QString::number(j), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    s.put(QStringLiteral("B13"), QStringLiteral("ВСЕГО"), look(8, true, Align::Left));
    return s;
}

} // namespace

ReportTable defineTable8()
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
