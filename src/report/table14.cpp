// Report table 14: the line structure list, several rows per key.
#include "report/table14.h"
#include "report/reportkit.h"

#include "platform/datamodule.h"
#include "platform/errors.h"
#include "platform/state.h"
#include "tables/storedrow.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

namespace stadex::tabledefs {

namespace {

// ---- Page head --------------------------------------------------------------

// Left edges of the entry row's six cells; they stand under the head's
// columns "A", "Б", 1 … 4.
const int kCellLefts[6] = {0, 192, 352, 472, 592, 712};

PageHead head()
{
    HeadImage top{QStringLiteral("imgTopTbl14"), QRect(0, 64, 766, 106), {}, {}};
    top.texts = {
        {{70, 5}, QStringLiteral("    Код")},
        {{70, 25}, QStringLiteral("  линии")},
        {{90, 90}, QStringLiteral("A")},
        {{250, 90}, QStringLiteral("Б")},
        {{400, 90}, QStringLiteral("1")},
        {{478, 90}, QStringLiteral("2")},
        {{585, 90}, QStringLiteral("3")},
        {{700, 90}, QStringLiteral("4")},
        {{220, 5}, QStringLiteral("  Инвентарный")},
        {{235, 25}, QStringLiteral("    номер")},
        {{230, 45}, QStringLiteral("  быка-отца")},
        {{360, 5}, QStringLiteral("    Всего")},
        {{355, 25}, QStringLiteral("  маточного")},
        {{352, 45}, QStringLiteral("поголовья, гол.")},
        {{530, 5}, QStringLiteral("В том числе, гол.")},
        {{450, 45}, QStringLiteral("всех возрастов")},
        {{570, 45}, QStringLiteral("из них первого")},
        {{570, 65}, QStringLiteral("  отела")},
        {{680, 45}, QStringLiteral("  всех")},
        {{680, 65}, QStringLiteral("возрастов")},
        {{540, 25}, QStringLiteral("коровы")},
        {{688, 25}, QStringLiteral("телки")},
    };
    // The frame and the rule above the column letters.
    top.lines << hLine(2, 2, 764) << vLine(2, 2, 104) << vLine(764, 2, 104) << hLine(104, 2, 764)
              << hLine(88, 2, 764);
    top.lines << vLine(180, 2, 104) << vLine(350, 2, 104) << vLine(433, 2, 104);
    // Under "В том числе": the cows' and the heifers' columns.
    top.lines << hLine(20, 433, 764) << hLine(40, 433, 764) << vLine(546, 40, 104) << vLine(659, 20, 104);

    PageHead h;
    h.images = {top};
    for (int left : kCellLefts)
        h.cellLefts << left;
    h.cellTops << 186;
    return h;
}

// ---- Checks of a new row ----------------------------------------------------

const QString kNoLine = QStringLiteral("Не выбрана ЛИНИЯ.");
const QString kDuplicate = QStringLiteral("Такая запись уже есть.Добавление дубликата недопустимо!");

// Step 1: with no line, nothing else runs and the cells stay as typed.
Finding lineGiven(const ReportTable &table, const CellTexts &cells)
{
    Finding finding;
    if (cells.value(table.cellNumber(1)->name).isEmpty())
        finding.message = kNoLine;
    return finding;
}

// Rule 4: cell 3 is the sum of cells 4 and 6.
Rule sumRule()
{
    return {4, {3}, Compare::Equal, {4, 6},
            QStringLiteral("Общее количество должно быть равно сумме 4-ой и 6-ой ячеек."), 3};
}

// Rule 6: the cows of first calving are some of all cows.
Rule firstCalvingRule()
{
    return {6, {4}, Compare::NotLess, {5}, QStringLiteral("Не может быть меньше значения 5-ой ячейки."), 4};
}

// True when `key` already stores a row equal to the entry row in all six
// values.
bool storedAlready(const ReportTable &table, const RecordKey &key, const CellTexts &cells)
{
    const CellValues values(table, cells);
    QVariantList bound = keyValues(key);
    bound << cells.value(values.name(1)).trimmed() << cells.value(values.name(2)).trimmed();
    QStringList conditions;
    for (int n = 1; n <= 6; ++n) {
        conditions.append(table.column(n) + QStringLiteral("=?"));
        if (n >= 3)
            bound.append(values.integer(n));
    }
    // Column names come from the catalog only; every value is bound.
    QSqlQuery query = dataMdl().run(QStringLiteral("SELECT 1 FROM ") + table.dataTable + keyCondition()
                                        + QStringLiteral(" AND ") + conditions.join(QStringLiteral(" AND ")),
                                    bound);
    return query.next();
}

// Steps 3 to 6, after the empty cells became "0": the duplicate test and
// rule 4 both run (two messages are possible); rule 6 only when both passed.
Finding checkRow(const ReportTable &table, const RecordKey &key, CellTexts &cells)
{
    Finding finding;
    if (storedAlready(table, key, cells))
        finding.message = kDuplicate;
    RuleSet sum;
    sum.rules = {sumRule()};
    const Finding sumFinding = runRules(sum, table, cells);
    if (!sumFinding.passed()) {
        if (finding.passed())
            finding = sumFinding;
        else {
            finding.moreMessages.append(sumFinding.message);
            finding.cell = sumFinding.cell;
        }
    }
    if (!finding.passed())
        return finding;
    RuleSet last;
    last.rules = {firstCalvingRule()};
    return runRules(last, table, cells);
}

// ---- The row editor's check ------------------------------------------------

// True when the two rows hold the same six values (texts trimmed, a count
// NULL only when the other is NULL too).
bool sameRow(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != 6 || b.size() != 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (i < 2) {
            if (a.at(i).toString().trimmed() != b.at(i).toString().trimmed())
                return false;
        } else if (a.at(i).isNull() != b.at(i).isNull()
                   || (!a.at(i).isNull() && a.at(i).toLongLong() != b.at(i).toLongLong())) {
            return false;
        }
    }
    return true;
}

// ---- Links ------------------------------------------------------------------

// The key's stored rows summed against tables 1, 2 and 7.
QList<Link> links()
{
    const Figure cows{QStringLiteral("14"), 4};
    const Figure firstCalving{QStringLiteral("14"), 5};
    const Figure heifers{QStringLiteral("14"), 6};
    const auto t1 = [](int n) { return Figure{QStringLiteral("1"), n}; };
    const auto t2 = [](int n) { return Figure{QStringLiteral("2"), n}; };
    return {
        {QStringLiteral("1"), t1(31), Compare::Equal, cows,
         QStringLiteral("Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно "
                        "Значению ячейки(4) Коровы\\Всех возрастов из Табл.14.")},
        {QStringLiteral("2"), firstCalving, Compare::Equal, t2(2),
         QStringLiteral("Значение ячейки(5) Коровы\\Из них первого отела из Табл.14 не равно "
                        "Значению ячейки(2) 1 отел всего из Табл.2.")},
        {QStringLiteral("3"), cows, Compare::Equal, t2(1),
         QStringLiteral("Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно "
                        "Значению ячейки(1) Количество коров из Табл.2.")},
        {QStringLiteral("4"), FigureSum({t1(1)}, {t1(11), t1(21), t1(31)}), Compare::Equal, heifers,
         QStringLiteral("Разность значений ячеек(1-11-21-31) из Табл.1 не равно "
                        "Значению ячейки(6) Телки\\Всех возрастов из Табл.14.")},
        // This line ends without a full stop.
        {QStringLiteral("5"), cows, Compare::Equal, Figure{QStringLiteral("7"), 1},
         QStringLiteral("Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно "
                        "Значению ячейки(1) Коровы\\Всего в стаде из Табл.7")},
    };
}

// ---- Export -----------------------------------------------------------------

ExportSheet exportSheet()
{
    ExportSheet s = exportSheetOf(QStringLiteral("14"), QStringLiteral("sbExcel14"), {3, 4},
                                  QStringLiteral("ГЕНЕАЛОГИЧЕСКАЯ СТРУКТУРА МАТОЧНОГО СТАДА ПО ПРИНАДЛЕЖНОСТИ К ЛИНИЯМ"));
    s.listRows = true;
    // The first stored row in row 10, columns B to G; each further row below.
    s.cells = exportGrid(6, {10}, 2);
    return s;
}

// The sheet's head above the list: the page's columns with their letters and
// numbers in row 9; the rows from 10 down are left to the list, however long.
SheetLayout exportLayout(const ExportSheet &table)
{
    using namespace exportlayout;
    SheetLayout s;
    s.name = table.sheetName;
    s.landscape = false;
    s.columnWidths = {{1, 4}, {2, 24}, {3, 20}, {4, 14}, {5, 13}, {6, 13}, {7, 13}};
    titleLine(s, table, 45);
    s.merge(QStringLiteral("B5:B8"), QStringLiteral("Код линии"), headLook());
    s.merge(QStringLiteral("C5:C8"), QStringLiteral("Инвентарный номер быка-отца"), headLook());
    s.merge(QStringLiteral("D5:D8"), QStringLiteral("Всего маточного поголовья, гол."), headLook());
    s.merge(QStringLiteral("E5:G5"), QStringLiteral("В том числе, гол."), headLook());
    s.merge(QStringLiteral("E6:F6"), QStringLiteral("коровы"), headLook());
    s.merge(QStringLiteral("G6:G8"), QStringLiteral("телки всех возрастов"), headLook());
    s.merge(QStringLiteral("E7:E8"), QStringLiteral("всех возрастов"), headLook());
    s.merge(QStringLiteral("F7:F8"), QStringLiteral("из них первого отела"), headLook());
    const QStringList numbers{QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("1"),
                              QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    for (int col = 2; col <= 7; ++col)
        s.put(ref(9, col), numbers.at(col - 2), headLook());
    return s;
}

// ---- Summary ----------------------------------------------------------------

// The level scheme of the line structure: the total; every breed and each of
// its breed types, each followed by its lines and each line by its sires;
// the pedigree farms likewise; then every farm category but 11 with its
// breeds. One sheet row per group with its four sums, an empty row after it.
class LineScheme {
public:
    LineScheme(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
        : m_table(table), m_choice(choice), m_sheet(sheet), m_names(SummaryRunNames::of(choice))
    {
    }

    int run();

private:
    struct Group {
        QVariantList sums;
        QVariant key;       // the value of the first group column
        QVariantList keys;  // the values of every group column
    };
    // The groups of `columns` (none: one group) among the rows of the chosen
    // region (or district) and year that meet the conditions.
    QList<Group> groups(const QStringList &columns, const QStringList &conditions, const QVariantList &bindings,
                        const QString &orderBy = QString()) const;
    QList<Group> groups(const QString &column, const QStringList &conditions, const QVariantList &bindings) const
    {
        return groups(column.isEmpty() ? QStringList() : QStringList{column}, conditions, bindings);
    }
    // The line's code and title ("name  herd-book mark") from the line book.
    std::pair<QVariant, QString> lineBook(const QString &name);
    static bool hasData(const QVariantList &sums);
    // Writes one block: the heading texts of its first row (column, text),
    // a second heading line in column B that the sums share.
    void write(const QVariantList &sums, const QList<std::pair<int, QVariant>> &heading,
               const QString &secondLine = QString());
    void lineWalk(const QStringList &conditions, const QVariantList &bindings);
    void breeds(const QStringList &conditions, const QVariantList &bindings, bool emptyTypeCounts);

    const SummaryTableDef &m_table;
    const SummaryChoice &m_choice;
    SummarySheet &m_sheet;
    std::shared_ptr<const SummaryNames> m_names; // the books' names, read once
    int m_count = 0;
    int m_pageNo = 1;
    int m_curRow = 0;
    // The line book by case-folded name: code and herd-book mark.
    QHash<QString, std::pair<QVariant, QString>> m_book;
    bool m_bookRead = false;
};

const QString kPedigreeFarms = QStringLiteral("kkh in (21, 22, 23, 24)");
const QString kDairy = QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ");

QList<LineScheme::Group> LineScheme::groups(const QStringList &columns, const QStringList &conditions,
                                            const QVariantList &bindings, const QString &orderBy) const
{
    auto [where, values] = summaryScope(m_choice);
    where += conditions;
    values += bindings;
    QString sql = QStringLiteral("SELECT ") + (QStringList(m_table.aggregates) + columns).join(u',')
                  + QStringLiteral(" FROM ") + m_table.dataTable + QStringLiteral(" WHERE ")
                  + where.join(QStringLiteral(" AND "));
    // Grouped also without a group column, so that no rows give no group.
    QStringList groupBy{QStringLiteral("kobl"), QStringLiteral("god")};
    if (m_choice.district)
        groupBy.append(QStringLiteral("krn"));
    groupBy += columns;
    sql += QStringLiteral(" GROUP BY ") + groupBy.join(u',');
    if (!columns.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? columns.join(u',') : orderBy);
    QList<Group> rows;
    QSqlQuery query = dataMdl().run(sql, values);
    const int sums = int(m_table.aggregates.size());
    while (query.next()) {
        Group g;
        for (int i = 0; i < sums; ++i)
            g.sums.append(query.value(i));
        for (int i = 0; i < columns.size(); ++i)
            g.keys.append(query.value(sums + i));
        g.key = g.keys.value(0);
        rows.append(g);
    }
    return rows;
}

std::pair<QVariant, QString> LineScheme::lineBook(const QString &name)
{
    // The book is read once; of lines whose names differ only in the case
    // of their letters the first one stored wins. The code stays the number
    // the book holds.
    if (!m_bookRead) {
        QSqlQuery book = dataMdl().run(QStringLiteral("SELECT im, kod, gkp FROM sklin ORDER BY rowid"), {});
        while (book.next()) {
            const QString folded = book.value(0).toString().toCaseFolded();
            if (!m_book.contains(folded))
                m_book.insert(folded, {book.value(1), book.value(2).toString()});
        }
        m_bookRead = true;
    }
    const auto found = m_book.constFind(name.toCaseFolded());
    // A line the book does not hold: no code, the name and two blanks.
    if (found == m_book.constEnd())
        return {QVariant(), name + QStringLiteral("  ")};
    return {found->first, name + QStringLiteral("  ") + found->second};
}

// A sum has data when its text is not "0"; an empty sum counts as data.
bool LineScheme::hasData(const QVariantList &sums)
{
    for (const QVariant &sum : sums)
        if (sum.isNull() || sum.toString().trimmed() != QStringLiteral("0"))
            return true;
    return false;
}

void LineScheme::write(const QVariantList &sums, const QList<std::pair<int, QVariant>> &heading,
                       const QString &secondLine)
{
    int row = m_curRow;
    int block = row;
    const int rowsLeft = m_table.pageLength - row % m_table.pageLength;
    if (rowsLeft <= m_table.breakRowsLeft) {
        row = summaryPageBreak(m_table, m_sheet, row + rowsLeft + 1, ++m_pageNo);
        block = row;
    }
    for (const auto &[col, text] : heading)
        m_sheet.setCell(row + 1, col, text, true);
    if (!secondLine.isNull()) {
        m_sheet.setCell(row + 2, 2, secondLine, true);
        ++block;
    }
    // 0 leaves its cell empty.
    for (int k = 0; k < sums.size(); ++k) {
        const QVariant &sum = sums.at(k);
        const QVariant value = sum.isNull() || sum.toLongLong() == 0 ? QVariant() : QVariant(sum.toLongLong());
        m_sheet.setCell(block + 1, m_table.firstValueCol + k, value, true);
    }
    // The block's row, then one empty row.
    m_curRow = block + 2;
}

// Each line of the group with data, each followed by its sires with data
// in the order of their numbers' values. The sires of all lines come in one
// statement, so a group costs two statements however many lines it has.
void LineScheme::lineWalk(const QStringList &conditions, const QVariantList &bindings)
{
    const QString line = QStringLiteral("T141");
    const QString sire = QStringLiteral("T142");
    // A line without a name is a line of its own, apart from the empty name.
    const auto lineKey = [](const QVariant &name) {
        return name.isNull() ? QStringLiteral("N") : QStringLiteral("T") + name.toString();
    };
    QHash<QString, QList<Group>> sires;
    for (const Group &bull : groups({line, sire}, conditions, bindings,
                                    QStringLiteral("T141, CAST(T142 AS REAL), T142")))
        sires[lineKey(bull.keys.at(0))].append(bull);
    // The lines by name as a Russian reader orders them, whatever the case.
    QList<Group> lines = groups(line, conditions, bindings);
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(lines.begin(), lines.end(), [&collator](const Group &a, const Group &b) {
        return collator.compare(a.key.toString(), b.key.toString()) < 0;
    });
    for (const Group &g : lines) {
        if (hasData(g.sums)) {
            const auto [code, title] = lineBook(g.key.toString());
            write(g.sums, {{2, QString(6, u' ') + title}, {3, code}});
        }
        for (const Group &bull : sires.value(lineKey(g.key)))
            if (hasData(bull.sums))
                write(bull.sums, {{4, bull.keys.at(1).toString()}});
    }
}

// Breeds with their lines, then each breed's types with theirs. A breed or
// type with data counts twice; below a category a type without data once.
void LineScheme::breeds(const QStringList &conditions, const QVariantList &bindings, bool emptyTypeCounts)
{
    for (const Group &b : groups(QStringLiteral("kpor"), conditions, bindings)) {
        const QString breed = m_names->breed(b.key);
        appState().key.kpor = b.key.toString();
        appState().curPorName = breed;
        const QStringList breedConditions = conditions + QStringList{QStringLiteral("kpor=?")};
        const QVariantList breedBindings = bindings + QVariantList{b.key};
        if (hasData(b.sums)) {
            write(b.sums, {{2, breed}});
            ++m_count;
            lineWalk(breedConditions, breedBindings);
            ++m_count;
        }
        // The types of every breed listed, whether the breed had data or not.
        for (const Group &t : groups(QStringLiteral("ktip"), breedConditions + QStringList{QStringLiteral("ktip<>?")},
                                     breedBindings + QVariantList{b.key})) {
            const QString type = m_names->breed(t.key);
            appState().key.ktip = t.key.toString();
            appState().curTypName = type;
            if (hasData(t.sums)) {
                write(t.sums, {{2, QString(3, u' ') + type}});
                ++m_count;
                lineWalk(breedConditions + QStringList{QStringLiteral("ktip=?")}, breedBindings + QVariantList{t.key});
                ++m_count;
            } else if (emptyTypeCounts) {
                ++m_count;
            }
        }
    }
}

int LineScheme::run()
{
    m_count = 0;
    m_pageNo = 1;
    m_curRow = m_table.startRow;
    writeSummaryHead(m_table, m_choice, m_sheet);

    for (const Group &g : groups(QString(), {}, {}))
        if (hasData(g.sums)) {
            write(g.sums, {});
            ++m_count;
        }
    breeds({}, {}, false);

    for (const Group &g : groups(QString(), {kPedigreeFarms}, {}))
        if (hasData(g.sums)) {
            write(g.sums, {{2, QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА")}}, kDairy);
            ++m_count;
        }
    breeds({kPedigreeFarms}, {}, false);

    // A category without data is passed over with all below it; a
    // category's own block is not counted.
    for (const Group &c : groups(QStringLiteral("kkh"), {QStringLiteral("kkh<>11")}, {})) {
        const QString name = m_names->category(c.key);
        appState().key.kkh = c.key.toString();
        appState().curKatXozName = name;
        if (!hasData(c.sums))
            continue;
        write(c.sums, {{2, QLocale(QLocale::Russian).toUpper(name)}}, kDairy);
        breeds({QStringLiteral("kkh=?")}, {c.key}, true);
    }
    return m_count;
}

int runSummary(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
{
    return LineScheme(table, choice, sheet).run();
}

SummaryTableDef summary()
{
    SummaryTableDef s;
    s.label = QStringLiteral("14");
    s.dataTable = QStringLiteral("tabl14");
    s.sheet = QStringLiteral("табл14");
    for (int n = 3; n <= 6; ++n)
        s.aggregates.append(QStringLiteral("sum(T14%1)").arg(n));
    s.rowWidth = 4;
    s.startRow = 12;
    s.labelCol = 2;
    s.firstValueCol = 5;
    s.pageLength = 64;
    s.breakRowsLeft = 4;
    s.headerRows = 10;
    s.headerCols = 8;
    s.breakAdvance = 9;
    s.yearCell = {4, 6};
    s.regionCell = {11, 2};
    s.pageCell = {2, 8};
    s.run = runSummary;
    return s;
}

// The header block A1:H10 that a page break copies, the region line in
// row 11; the blocks from row 13 down.
SheetLayout summaryLayout(const SummaryTableDef &def)
{
    using namespace summarylayout;
    using Align = CellLook::Align;
    SheetLayout s;
    s.name = def.sheet;
    s.rowsPerPage = def.pageLength;
    s.columnWidths = {{1, 2}, {2, 36}, {3, 9}, {4, 16}, {5, 11}, {6, 11}, {7, 11}, {8, 11}};
    const CellLook head = look(8, false, Align::Center, true);
    sheetTitle(s, def, QStringLiteral("Таблица 14"),
               QStringLiteral("ГЕНЕАЛОГИЧЕСКАЯ СТРУКТУРА МАТОЧНОГО СТАДА ПО ПРИНАДЛЕЖНОСТИ К ЛИНИЯМ В"),
               QStringLiteral("Г."), 10);
    s.merge(QStringLiteral("B6:B9"), QStringLiteral("Порода, тип, линия"), head);
    s.merge(QStringLiteral("C6:C9"), QStringLiteral("Код линии"), head);
    s.merge(QStringLiteral("D6:D9"), QStringLiteral("Инвентарный номер быка-отца"), head);
    s.merge(QStringLiteral("E6:E9"), QStringLiteral("Всего маточного поголовья, гол."), head);
    s.merge(QStringLiteral("F6:H6"), QStringLiteral("В том числе, гол."), head);
    s.merge(QStringLiteral("F7:G7"), QStringLiteral("коровы"), head);
    s.merge(QStringLiteral("H7:H9"), QStringLiteral("телки всех возрастов"), head);
    s.merge(QStringLiteral("F8:F9"), QStringLiteral("всех возрастов"), head);
    s.merge(QStringLiteral("G8:G9"), QStringLiteral("из них первого отела"), head);
    const QStringList numbers{QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"), QStringLiteral("1"),
                              QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    for (int col = 2; col <= 8; ++col)
        s.put(cellName(10, col), numbers.at(col - 2), head);
    s.put(cellName(def.regionCell.row, def.regionCell.col), QString(), look(10, true, Align::Left));
    return s;
}

} // namespace

} // namespace stadex::tabledefs

namespace stadex {

using tabledefs::kDuplicate;
using tabledefs::kNoLine;

QVariantList table14RowOf(const CellTexts &cells)
{
    const ReportTable &table = tableByLabel(QStringLiteral("14"));
    QVariantList row;
    for (int n = 1; n <= 6; ++n) {
        const QString text = cells.value(table.cellNumber(n)->name).trimmed();
        if (n <= 2)
            row.append(text);
        else
            row.append(text.isEmpty() ? QVariant() : QVariant(readInt32(text)));
    }
    return row;
}

Finding CheckCorrectTable14(const RecordKey &key, const QVariantList &oldRow, CellTexts &cells)
{
    const ReportTable &table = tableByLabel(QStringLiteral("14"));
    // A row without a line is refused; the other edits stay as typed.
    const QString line = table.cellNumber(1)->name;
    if (cells.value(line).trimmed().isEmpty())
        return {kNoLine, line, {}};
    QStringList edits;
    for (int n = 2; n <= 6; ++n)
        edits.append(table.cellNumber(n)->name);
    fillEmptyCells(cells, edits);
    // The sum rule, then the first calving rule: the first failure only.
    RuleSet rules;
    rules.rules = {tabledefs::sumRule(), tabledefs::firstCalvingRule()};
    const Finding finding = runRules(rules, table, cells);
    if (!finding.passed())
        return finding;
    // A row left as it was equals only the rows it replaces.
    if (!tabledefs::sameRow(table14RowOf(cells), oldRow) && tabledefs::storedAlready(table, key, cells))
        return {kDuplicate, QString(), {}};
    return {};
}

Table14Correction correctTable14Row(const RecordKey &key, const QVariantList &oldRow, const CellTexts &cells)
{
    if (oldRow.size() != 6)
        throw Error(QStringLiteral("Строка таблицы 14 задана не полностью."));
    Table14Correction result;
    result.cells = cells;
    result.refusal = CheckCorrectTable14(key, oldRow, result.cells);
    if (!result.refusal.passed())
        return result;
    const ReportTable &table = tableByLabel(QStringLiteral("14"));
    result.newRow = table14RowOf(result.cells);
    QStringList set;
    QStringList where;
    for (int n = 1; n <= 6; ++n) {
        set.append(table.column(n) + QStringLiteral("=?"));
        // The texts compare with NULL as empty, the counts NULL-safely.
        where.append(n <= 2 ? QStringLiteral("coalesce(") + table.column(n) + QStringLiteral(",'')=?")
                            : table.column(n) + QStringLiteral(" IS ?"));
    }
    QVariantList bound = result.newRow + keyValues(key);
    for (int i = 0; i < 6; ++i)
        bound.append(i < 2 ? QVariant(oldRow.at(i).toString().trimmed()) : oldRow.at(i));
    QSqlQuery query = dataMdl().run(QStringLiteral("UPDATE ") + table.dataTable + QStringLiteral(" SET ")
                                        + set.join(u',') + keyCondition() + QStringLiteral(" AND ")
                                        + where.join(QStringLiteral(" AND ")),
                                    bound);
    result.rows = query.numRowsAffected();
    result.notice = result.rows > 0 ? QStringLiteral("Запись изменена.") : QStringLiteral("Ошибка при изменении записи.");
    return result;
}

HeadImage table14EditorHead()
{
    HeadImage top{QStringLiteral("imgTopTbl14"), QRect(5, 64, 766, 106), {}, {}};
    using tabledefs::hLine;
    using tabledefs::vLine;
    top.lines << hLine(2, 2, 764) << vLine(2, 2, 104) << vLine(764, 2, 104) << hLine(104, 2, 764)
              << hLine(88, 2, 764);
    top.lines << vLine(105, 2, 104) << vLine(315, 2, 104) << vLine(433, 2, 104);
    top.lines << hLine(20, 433, 764) << hLine(40, 433, 764) << vLine(546, 40, 104) << vLine(659, 20, 104);
    top.texts = {
        {{20, 5}, QStringLiteral("    Код")},
        {{20, 25}, QStringLiteral("  линии")},
        {{150, 5}, QStringLiteral("  Инвентарный")},
        {{150, 25}, QStringLiteral("    номер")},
        {{150, 45}, QStringLiteral("  быка-отца")},
        {{325, 5}, QStringLiteral("    Всего")},
        {{325, 25}, QStringLiteral("  маточного")},
        {{325, 45}, QStringLiteral("поголовья, гол.")},
        {{530, 5}, QStringLiteral("В том числе, гол.")},
        {{540, 25}, QStringLiteral("коровы")},
        {{688, 25}, QStringLiteral("телки")},
        {{450, 45}, QStringLiteral("всех возрастов")},
        {{570, 45}, QStringLiteral("из них первого")},
        {{570, 65}, QStringLiteral("  отела")},
        {{680, 45}, QStringLiteral("  всех")},
        {{680, 65}, QStringLiteral("возрастов")},
        {{50, 90}, QStringLiteral("A")},
        {{218, 90}, QStringLiteral("Б")},
        {{373, 90}, QStringLiteral("1")},
        {{478, 90}, QStringLiteral("2")},
        {{585, 90}, QStringLiteral("3")},
        {{700, 90}, QStringLiteral("4")},
    };
    return top;
}

} // namespace stadex

namespace stadex::tabledefs {

// Line structure: one entry row (the line list, the sire number and four head
// counts) that adds a row to the key's list.
ReportTable defineTable14()
{
    ReportTable t = makeTable(
        {16, QStringLiteral("14"), QStringLiteral("Таблица 14"), QStringLiteral("TabSheet16"),
         QStringLiteral("ГЕНЕАЛОГИЧЕСКАЯ СТРУКТУРА МАТОЧНОГО СТАДА ПО ПРИНАДЛЕЖНОСТИ К ЛИНИЯМ В"),
         true, false, AfterSave::Table14List});
    // Any number of rows per key, listed under the entry row; never updated.
    t.rowList = true;
    t.insertOnly = true;
    t.memoHeadings = {QStringLiteral("Ошибки межтабличных"), QStringLiteral(" увязок")};
    // The columns are written without a leading zero: T141 … T146.
    t.shortColumnNumbers = true;
    addCell(t,
            CellSpec{1, QStringLiteral("cbTM1401"), columnName(t, 1), ValueKind::Text, 0, QString(),
                     CellEditor::LineList, 0, 0},
            ColumnSpec{columnName(t, 1), ValueKind::Text, 0, false});
    addCell(t,
            CellSpec{2, cellName(t, 2), columnName(t, 2), ValueKind::Text, 0, digitsMask(20),
                     CellEditor::Masked, 0, 1},
            ColumnSpec{columnName(t, 2), ValueKind::Text, 0, false});
    for (int n = 3; n <= 6; ++n)
        addInteger(t, n, 5, 0, n - 1);
    t.head = head;
    t.tabOrder = {2, 3, 4, 5, 6, 1};
    // Every rule runs in the table's own check (the duplicate test reads the
    // stored rows); the line comes first, before the empty cells become "0".
    t.precheck = lineGiven;
    t.check = checkRow;
    // Its figures are the sums over the stored rows, read from the database.
    t.links = links();
    t.exportSheet = exportSheet;
    t.exportLayout = exportLayout;
    t.summary = summary;
    t.summaryLayout = summaryLayout;
    return t;
}

} // namespace stadex::tabledefs
