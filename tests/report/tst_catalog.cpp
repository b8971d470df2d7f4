// The catalog as a whole: every cell a rule, link, export map or summary
// recipe names exists in its table, rules are numbered without gaps, no
// message is empty, no sheet cell is written twice, and every column of
// every data table is typed, computed or a key column.
#include "export/exportmaps.h"
#include "summary/summarytables.h"
#include "tables/linkcheckall.h"
#include "tables/registry.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace stadex;

// Each slot walks the whole catalog (reportTables, exportSheets, summaryTables and allLinks) and
// names the offending table, rule, link or cell in its QVERIFY2 message.
class CatalogTest : public QObject {
    Q_OBJECT
private slots:
    void tablesInPageOrder();
    void ruleCellsExist();
    void rulesNumberedWithoutGaps();
    void linkFiguresExist();
    void linkIdsAreUnique();
    void allLinksResolve();
    void exportMapsNameTheirCells();
    void summaryRecipesNameTheirColumns();
    void everyColumnHasAPlace();
};

namespace {

// Prefix for failure messages, for example "table 4a".
QString where(const ReportTable &t) { return QStringLiteral("table ") + t.label; }

// A cell exists when cellNumber returns non-null for its number.
bool hasCell(const ReportTable &t, int n) { return t.cellNumber(n) != nullptr; }

// A typed cell, or a column the save computes (the breed codes of tables 12
// and 13 are exported).
bool hasCellOrComputedColumn(const ReportTable &t, int n)
{
    if (hasCell(t, n))
        return true;
    // Otherwise, the column that cell number n maps to must be marked computed in the table's
    // column list.
    for (const ColumnSpec &column : t.columns)
        if (column.computed && column.name == t.column(n))
            return true;
    return false;
}

// Plus and minus terms together, since a term's sign does not matter for existence checks.
QList<int> cellsOf(const Sum &s) { return s.plus + s.minus; }

} // namespace

// The catalog holds 18 tables in page order, with ordinal equal to the 1-based position. For
// example, reportTables().at(4) is table 4a with ordinal 5.
void CatalogTest::tablesInPageOrder()
{
    const QStringList labels{"1", "2", "3", "4", "4a", "5", "5a", "6", "7",
                             "8", "9", "10", "11", "12", "13", "14", "15", "15a"};
    QCOMPARE(reportTables().size(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(reportTables().at(i).label, labels.at(i));
        QCOMPARE(reportTables().at(i).ordinal, i + 1);
    }
}

void CatalogTest::ruleCellsExist()
{
    for (const ReportTable &t : reportTables()) {
        // A zero step names a trigger cell and the cells it acts on; both must exist.
        for (const ZeroStep &step : t.rules.before) {
            QVERIFY2(hasCell(t, step.when), qPrintable(where(t)));
            for (int n : step.cells)
                QVERIFY2(hasCell(t, n), qPrintable(where(t)));
        }
        for (const Rule &rule : t.rules.rules) {
            const QString at = where(t) + QStringLiteral(" rule %1").arg(rule.number);
            QVERIFY2(!rule.message.isEmpty(), qPrintable(at + " has no message"));
            // Collects every cell a rule reads or reports. when and focus are added only when
            // nonzero, so zero means unused.
            QList<int> cells = cellsOf(rule.left) + cellsOf(rule.right) + cellsOf(rule.high) + rule.zeroOtherwise;
            if (rule.when)
                cells << rule.when;
            if (rule.focus)
                cells << rule.focus;
            for (int n : cells)
                QVERIFY2(hasCell(t, n), qPrintable(at + QStringLiteral(" names cell %1").arg(n)));
        }
    }
}

void CatalogTest::rulesNumberedWithoutGaps()
{
    for (const ReportTable &t : reportTables()) {
        QList<int> numbers;
        for (const Rule &rule : t.rules.rules)
            numbers << rule.number;
        // After sorting, position i must hold i + 1, so both duplicates and gaps fail. For
        // example, numbers 1, 2, 2 fail at index 2, where 3 is expected. A table without rules
        // passes.
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < numbers.size(); ++i)
            QVERIFY2(numbers.at(i) == i + 1, qPrintable(where(t) + QStringLiteral(": rule %1 out of sequence").arg(numbers.at(i))));
    }
}

void CatalogTest::linkFiguresExist()
{
    for (const ReportTable &t : reportTables()) {
        for (const Link &link : t.links) {
            const QString at = where(t) + QStringLiteral(" link ") + link.id;
            QVERIFY2(!link.line.isEmpty(), qPrintable(at + " has no line"));
            QVERIFY2(!link.id.isEmpty(), qPrintable(at + " has no id"));
            // figuresNeeded maps each table label a link reads to its cell numbers. The link must
            // read its own table, and every label must resolve through reportTableByLabel.
            const QHash<QString, QList<int>> needed = figuresNeeded({link});
            QVERIFY2(needed.contains(t.label), qPrintable(at + " reads nothing of its own table"));
            for (auto it = needed.cbegin(); it != needed.cend(); ++it) {
                const ReportTable *other = reportTableByLabel(it.key());
                QVERIFY2(other, qPrintable(at + " names table " + it.key()));
                for (int n : it.value())
                    QVERIFY2(hasCell(*other, n), qPrintable(at + QStringLiteral(" names cell %1 of table ").arg(n) + it.key()));
            }
        }
    }
}

void CatalogTest::linkIdsAreUnique()
{
    // Link ids must be unique within one table only; two tables may reuse an id.
    for (const ReportTable &t : reportTables()) {
        QSet<QString> ids;
        for (const Link &link : t.links) {
            QVERIFY2(!ids.contains(link.id), qPrintable(where(t) + " link " + link.id + " twice"));
            ids.insert(link.id);
        }
    }
}

void CatalogTest::allLinksResolve()
{
    // The combined link list holds 19 entries, each with a nonempty line.
    QCOMPARE(allLinks().size(), 19);
    for (const Link &link : allLinks())
        QVERIFY(!link.line.isEmpty());
}

void CatalogTest::exportMapsNameTheirCells()
{
    for (const ExportSheet &sheet : exportSheets()) {
        const ReportTable &t = reportTable(sheet.ordinal);
        // Per sheet, the positions and columns already written are tracked to catch a second
        // write, and no cell may land on the sheet's year cell.
        QSet<QPair<int, int>> places;
        QSet<QString> columns;
        for (const ExportCell &cell : sheet.cells) {
            const QString at = where(t) + QStringLiteral(" export cell %1").arg(cell.cell);
            QVERIFY2(hasCellOrComputedColumn(t, cell.cell), qPrintable(at + " is no cell of the table"));
            QVERIFY2(!places.contains({cell.row, cell.col}), qPrintable(at + " writes a sheet cell twice"));
            QVERIFY2(!columns.contains(cell.column), qPrintable(at + " maps a column twice"));
            QVERIFY2(cell.row != sheet.yearCell.row || cell.col != sheet.yearCell.col, qPrintable(at + " is the year cell"));
            places.insert({cell.row, cell.col});
            columns.insert(cell.column);
        }
    }
}

void CatalogTest::summaryRecipesNameTheirColumns()
{
    // Matches column names such as t1564: t, then a table label from 1 to 15 with an optional a,
    // then the cell digits. The alternation tries 1[0-5] first, so t1564 splits as label 15, cell
    // 64, while t201 falls to the one-digit branch as label 2, cell 01.
    static const QRegularExpression column(QStringLiteral("\\bt(1[0-5]a?|[1-9]a?)(\\d+)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const SummaryTableDef &recipe : summaryTables()) {
        const ReportTable *t = nullptr;
        for (const ReportTable &candidate : reportTables())
            if (candidate.dataTable == recipe.dataTable)
                t = &candidate;
        QVERIFY2(t, qPrintable(recipe.dataTable));
        QVERIFY(!recipe.sheet.isEmpty());
        // Names are checked, lowercased, against the columns of every table, not only the recipe's
        // own table.
        QSet<QString> known;
        for (const ReportTable &any : reportTables())
            for (const ColumnSpec &c : any.columns)
                known.insert(c.name.toLower());
        for (const QString &aggregate : recipe.aggregates) {
            auto matches = column.globalMatch(aggregate);
            while (matches.hasNext()) {
                const QString name = matches.next().captured(0).toLower();
                QVERIFY2(known.contains(name), qPrintable(recipe.label + ": " + aggregate + " names " + name));
            }
        }
    }
}

// Within a table, each column is typed at most once, ignoring case. Every listed column is either
// typed or computed, and no key column is typed as a cell.
void CatalogTest::everyColumnHasAPlace()
{
    for (const ReportTable &t : reportTables()) {
        QSet<QString> typed;
        for (const CellSpec &cell : t.cells) {
            QVERIFY2(!typed.contains(cell.column.toLower()), qPrintable(where(t) + " types " + cell.column + " twice"));
            typed.insert(cell.column.toLower());
        }
        for (const ColumnSpec &column : t.columns)
            QVERIFY2(typed.contains(column.name.toLower()) || column.computed,
                     qPrintable(where(t) + ": column " + column.name + " is neither typed nor computed"));
        for (const QString &key : keyColumns())
            QVERIFY(!typed.contains(key));
    }
}

QTEST_GUILESS_MAIN(CatalogTest)
#include "tst_catalog.moc"
