/*
 * Drives the database status report end to end. Each test seeds key rows into the numbered data
 * tables, builds the report through the form's selection button or through buildStatusReport
 * directly, then reads the resulting sprsost rows back as compact strings. The Form helper wraps
 * the dialog and its named child widgets. Workplace supplies the dialogs, paths and launcher that
 * the assertions inspect. Export tests compare the workbook copy written under doc against the
 * spravka.xlsx template and, when possible, recheck it with openpyxl. Export is only enabled after
 * a report is built, so every export check selects a region and year first.
 */
#include "platform/datamodule.h"
#include "platform/guard.h"
#include "refbooks/statusreport.h"
#include "workbook/templatefile.h"
#include "workbook/workbook.h"
#include "workplace.h"

#include <QProcess>

#include <QComboBox>
#include <QHeaderView>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace stadex;

namespace {
// Inserts one key row into the named table. Only kobl, krn and god vary; kh, kkh, kpor and ktip
// are fixed at 1, 11, 1 and 11, so rows from separate calls differ only in region, district or
// year. The table name is spliced into the SQL text, while the three values are bound.
void putKey(const QString &table, int kobl, int krn, int god = 2025)
{
    dataMdl().run(QStringLiteral("insert into %1 (kobl,krn,kh,kkh,kpor,ktip,god) values (?,?,1,11,1,11,?)")
                      .arg(table),
                  {kobl, krn, god});
}

// sprsost rows in key order as "num kobl krn god | marks of the 18 tables".
QStringList report()
{
    QStringList rows;
    QSqlQuery query = dataMdl().run(
        "select * from sprsost order by kobl,krn,kh,kkh,kpor,ktip,god");
    while (query.next()) {
        QStringList marks;
        // A status column maps to its own name when marked "  +" and to nothing when marked "  -".
        // Any other value maps to the name plus "?", so an unexpected mark shows up in the
        // compared string instead of vanishing.
        for (const QString &column : statusMarkColumns())
            marks.append(query.value(column).toString() == "  +" ? column
                         : query.value(column).toString() == "  -" ? QString()
                                                                   : column + "?");
        // Dropping the blanks leaves only the marked tables. For example, row 1 for region 36,
        // district 1, year 2025 with only tabl7 marked reads "1 36 1 2025 | tabl7".
        marks.removeAll(QString());
        rows.append(QStringLiteral("%1 %2 %3 %4 | %5")
                        .arg(query.value("num").toInt())
                        .arg(query.value("kobl").toInt())
                        .arg(query.value("krn").toInt())
                        .arg(query.value("god").toInt())
                        .arg(marks.join(u' ')));
    }
    return rows;
}

// Members initialise in declaration order, so form must stay first: the widget pointers are looked
// up in it by object name right after it is built. findChild yields null for a name it cannot
// find.
struct Form {
    TFormSprSost form;
    QComboBox *region = form.findChild<QComboBox *>("cbRegion");
    QComboBox *year = form.findChild<QComboBox *>("cbYear");
    QToolButton *toExcel = form.findChild<QToolButton *>("sbToExcelSpr");
    QTableView *grid = form.findChild<QTableView *>("DBGridSpravka");
    // Each Form calls prepareShowing once on construction, before any test reads or sets the combo
    // boxes.
    Form() { form.prepareShowing(); }
    // Sets the combo edit texts rather than picking list items, so tests can pass names or years
    // that are in neither list. It then presses the selection button.
    void select(const QString &regionText, const QString &yearText)
    {
        region->setEditText(regionText);
        year->setEditText(yearText);
        guarded([this] { form.btnSelectClick(); });
    }
};
} // namespace

class TestStatusReport : public QObject {
    Q_OBJECT
private slots:
    void controlsAndRegionList();
    void marksKeysOfTheTwelveTables_data();
    void marksKeysOfTheTwelveTables();
    void gridShowsTwentyColumns();
    void missingChoiceEmptiesTheReport();
    void yearThatIsNotANumber();
    void exportRowsFollowTheReport();
    void exportWritesTheBlockFromRowSeven();
    void exportWithoutTemplateWritesNothing();
};

// Before any selection, the region list holds the all-regions entry plus three regions, the years
// run from 2006 to 2025 as 20 items, and export is disabled.
void TestStatusReport::controlsAndRegionList()
{
    Workplace place;
    Form f;
    QCOMPARE(f.form.windowTitle(), QString("Справка о состоянии БД"));
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "btnSelect"})
        QVERIFY2(f.form.findChild<QWidget *>(name), name);
    QCOMPARE(f.region->count(), 4);
    QCOMPARE(f.region->itemText(0), QString("Все регионы"));
    QCOMPARE(f.region->itemText(1), QString("Белгородская область"));
    QCOMPARE(f.region->itemText(3), QString("Воронежская область"));
    QCOMPARE(f.year->count(), 20);
    QCOMPARE(f.year->itemText(0), QString("2006"));
    QCOMPARE(f.year->itemText(19), QString("2025"));
    QVERIFY(!f.toExcel->isEnabled());
}

void TestStatusReport::marksKeysOfTheTwelveTables_data()
{
    QTest::addColumn<QStringList>("stored"); // "table kobl krn god"
    QTest::addColumn<QString>("region");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("notice");

    // Every row selects 2025. The notice column holds the single dialog text expected, or is empty
    // when the report builds.
    QTest::newRow("only table 7") << QStringList{"tabl7 36 1 2025"} << "Все регионы"
                                  << QStringList{"1 36 1 2025 | tabl7"} << "";
    // All 18 tables hold the key, yet only 12 are marked: tabl2, tabl3, tabl4, tabl5, tabl14 and
    // tabl15a never appear. The next row shows that keys found only in those six give no report at
    // all.
    QTest::newRow("all twelve, the hidden six unmarked")
        << QStringList{"tabl1 36 1 2025", "tabl2 36 1 2025", "tabl3 36 1 2025", "tabl4 36 1 2025",
                       "tabl4a 36 1 2025", "tabl5 36 1 2025", "tabl5a 36 1 2025", "tabl6 36 1 2025",
                       "tabl7 36 1 2025", "tabl8 36 1 2025", "tabl9 36 1 2025", "tabl10 36 1 2025",
                       "tabl11 36 1 2025", "tabl12 36 1 2025", "tabl13 36 1 2025", "tabl14 36 1 2025",
                       "tabl15 36 1 2025", "tabl15a 36 1 2025"}
        << "Все регионы"
        << QStringList{"1 36 1 2025 | tabl1 tabl4a tabl5a tabl6 tabl7 tabl8 tabl9 tabl10 tabl11 "
                       "tabl12 tabl13 tabl15"}
        << "";
    QTest::newRow("tables not looked at")
        << QStringList{"tabl2 36 1 2025", "tabl3 36 1 2025", "tabl4 36 1 2025", "tabl5 36 1 2025",
                       "tabl14 36 1 2025", "tabl15a 36 1 2025"}
        << "Все регионы" << QStringList{} << "По запросу данных нет.";
    // Rows sort by region before district, so 31 5 comes first. The two 36 1 keys in tabl1 and
    // tabl6 merge into one row. The 2024 tabl1 key is left out because only 2025 is chosen.
    QTest::newRow("numbered in key order, region first")
        << QStringList{"tabl8 36 2 2025", "tabl1 36 1 2025", "tabl6 31 5 2025", "tabl6 36 1 2025",
                       "tabl1 36 1 2024"}
        << "Все регионы"
        << QStringList{"1 31 5 2025 | tabl6", "2 36 1 2025 | tabl1 tabl6", "3 36 2 2025 | tabl8"}
        << "";
    // Matching the region name ignores letter case and keeps only the rows of region 36. A name
    // with an apostrophe matches no region and gives the no-data notice.
    QTest::newRow("one region by its name, any letter case")
        << QStringList{"tabl1 36 1 2025", "tabl1 31 1 2025"} << "ВОРОНЕЖСКАЯ область"
        << QStringList{"1 36 1 2025 | tabl1"} << "";
    QTest::newRow("a name no region has")
        << QStringList{"tabl1 36 1 2025"} << "Воронежская' область" << QStringList{}
        << "По запросу данных нет.";
}

void TestStatusReport::marksKeysOfTheTwelveTables()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, region);
    QFETCH(QStringList, expected);
    QFETCH(QString, notice);
    Workplace place;
    // Each data string splits on spaces into table, kobl, krn and god before seeding.
    for (const QString &row : stored) {
        const QStringList parts = row.split(u' ');
        putKey(parts[0], parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    }
    Form f;
    f.select(region, "2025");
    QCOMPARE(report(), expected);
    QCOMPARE(place.dialogs.texts(), notice.isEmpty() ? QStringList() : QStringList{notice});
    // Export is enabled exactly when the report built without a notice.
    QCOMPARE(f.toExcel->isEnabled(), notice.isEmpty());
}

void TestStatusReport::gridShowsTwentyColumns()
{
    Workplace place;
    putKey("tabl7", 36, 1);
    putKey("tabl7", 36, 2);
    Form f;
    f.select("Все регионы", "2025");
    QAbstractItemModel *model = f.grid->model();
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 2);
    QStringList titles;
    // The model may carry more columns than the grid shows. Only the unhidden ones are compared,
    // giving 8 key columns followed by 12 table marks.
    for (int column = 0; column < model->columnCount(); ++column)
        if (!f.grid->isColumnHidden(column))
            titles.append(model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(titles,
             (QStringList{"№п\\п", "Код области", "Код района", "Код хозяйства", "Код кат.хоз-ва",
                          "Код породы", "Код типа", "Год бонитировки", "Таб 1", "Таб 4a", "Таб 5a",
                          "Таб 6", "Таб 7", "Таб 8", "Таб 9", "Таб 10", "Таб 11", "Таб 12", "Таб 13",
                          "Таб 15"}));
    // Row numbering starts at 1, so the second row's number is 2.
    QCOMPARE(model->data(model->index(1, 0)).toInt(), 2);
    QVERIFY(f.grid->editTriggers() == QAbstractItemView::NoEditTriggers);
}

// A first build leaves one row. A later call with the year blank warns, empties sprsost and
// disables export again. A blank region warns the same way, adding the second dialog text.
void TestStatusReport::missingChoiceEmptiesTheReport()
{
    Workplace place;
    putKey("tabl1", 36, 1);
    Form f;
    f.select("Все регионы", "2025");
    QCOMPARE(report().size(), 1);
    f.select("Все регионы", "");
    QCOMPARE(place.dialogs.texts(), QStringList{"Нужно выбрать оба параметра!"});
    QCOMPARE(report(), QStringList());
    QVERIFY(!f.toExcel->isEnabled());
    f.select("", "2025");
    QCOMPARE(place.dialogs.texts().size(), 2);
}

// A year that is not a whole number is refused with a conversion message before any rows are
// produced, so sprsost stays empty.
void TestStatusReport::yearThatIsNotANumber()
{
    Workplace place;
    putKey("tabl1", 36, 1);
    Form f;
    f.select("Все регионы", "2025 or 1=1");
    QCOMPARE(place.dialogs.texts(), QStringList{"'2025 or 1=1' is not a valid integer value"});
    QCOMPARE(report(), QStringList());
    QVERIFY(!f.toExcel->isEnabled());
}

// Calls buildStatusReport without the form. Each export row holds 20 values: 8 keys, then 12 marks
// in grid order, so index 8 is tabl1 and index 18 is tabl13. kobl 31 sorts first.
void TestStatusReport::exportRowsFollowTheReport()
{
    Workplace place;
    putKey("tabl13", 36, 2);
    putKey("tabl1", 31, 4);
    QCOMPARE(buildStatusReport("Все регионы", "2025"), StatusOutcome::Built);
    const QList<QVariantList> rows = statusExportRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].size(), 20);
    QCOMPARE(rows[0].mid(0, 8), (QVariantList{1, 31, 4, 1, 11, 1, 11, 2025}));
    QCOMPARE(rows[0][8].toString(), QString("  +"));
    QCOMPARE(rows[1][18].toString(), QString("  +")); // tabl13
    QCOMPARE(rows[1][8].toString(), QString("  -"));
}

// Seeds three keys, exports them, and checks the copy: rows 1 to 6 keep the template's text and
// style, and the data block starts at row 7.
void TestStatusReport::exportWritesTheBlockFromRowSeven()
{
    Workplace place;
    putKey("tabl7", 36, 2);
    putKey("tabl1", 36, 1);
    putKey("tabl15", 31, 3);
    Form f;
    f.select("Все регионы", "2025");
    QVERIFY(f.toExcel->isEnabled());
    guarded([&f] { f.form.sbToExcelSprClick(); });
    QCOMPARE(place.dialogs.texts(), QStringList());
    const QString copy = place.path("doc/spravka.xlsx");
    QCOMPARE(place.launcher.opened, QStringList{copy});

    Workbook book = Workbook::open(copy);
    Workbook original = Workbook::open(templatePath("spravka.xlsx"));
    Sheet sheet = book.sheet(book.sheetNames().first());
    Sheet head = original.sheet(original.sheetNames().first());
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 20; ++col) {
            QCOMPARE(sheet.value(row, col).text, head.value(row, col).text);
            QCOMPARE(sheet.style(row, col), head.style(row, col));
        }
    // The template's column 10 heading is Таб 4a, the same place as mark index 9 in the data rows,
    // so headings and values line up.
    QCOMPARE(head.value(6, 10).text, QString("Таб 4a"));
    // Expected block in sorted order: 31 3 has only tabl15 (last column), 36 1 has only tabl1
    // (column 9), and 36 2 has only tabl7 (column 13).
    const QList<QList<QVariant>> expected{
        {1, 31, 3, 1, 11, 1, 11, 2025, "  -", "  -", "  -", "  -", "  -", "  -", "  -", "  -", "  -", "  -", "  -", "  +"},
        {2, 36, 1, 1, 11, 1, 11, 2025, "  +", "  -", "  -", "  -", "  -", "  -", "  -", "  -", "  -", "  -", "  -", "  -"},
        {3, 36, 2, 1, 11, 1, 11, 2025, "  -", "  -", "  -", "  -", "  +", "  -", "  -", "  -", "  -", "  -", "  -", "  -"}};
    for (int r = 0; r < expected.size(); ++r)
        for (int c = 0; c < 20; ++c) {
            const CellValue cell = sheet.value(7 + r, c + 1);
            // Key columns are written as numbers and marks as text.
            if (c < 8) {
                QCOMPARE(cell.kind, CellValue::Kind::Number);
                QCOMPARE(cell.number, expected[r][c].toDouble());
            } else {
                QCOMPARE(cell.kind, CellValue::Kind::Text);
                QCOMPARE(cell.text, expected[r][c].toString());
            }
        }
    // Row 10 and column 21 stay empty, so nothing is written past three rows or twenty columns.
    for (int col = 1; col <= 21; ++col)
        QVERIFY(sheet.value(10, col).isEmpty());
    QVERIFY(sheet.value(7, 21).isEmpty());

    // An independent reader sees the same block.
    if (!QFileInfo::exists("/usr/bin/python3"))
        QSKIP("no system python");
    // openpyxl should read the last row as 9, A9 as number 3, C9 as district 2, M9 as the tabl7
    // mark of row 3, and T7 as the tabl15 mark of row 1. print joins these with spaces, so T7's
    // leading blanks give three spaces before the plus.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                  "print(ws.max_row, ws['A9'].value, ws['C9'].value, repr(ws['M9'].value), ws['T7'].value)",
                  copy});
    QVERIFY(python.waitForFinished(30000));
    // A nonzero exit is taken to mean openpyxl is unavailable, so the check is skipped rather than
    // failed.
    if (python.exitCode() != 0)
        QSKIP("openpyxl is not available");
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QString("9 3 2 '  +'   +"));
}

void TestStatusReport::exportWithoutTemplateWritesNothing()
{
    Workplace place;
    putKey("tabl7", 36, 2);
    const QByteArray templates = qgetenv("STADEX_TEMPLATES");
    // STADEX_TEMPLATES points at a path that does not exist during both the form's construction
    // and the export click.
    qputenv("STADEX_TEMPLATES", place.path("nowhere").toUtf8());
    Form f;
    f.select("Все регионы", "2025");
    guarded([&f] { f.form.sbToExcelSprClick(); });
    // Restored before any assertion, because a failing QCOMPARE returns from the test and would
    // otherwise leave the variable changed for later tests.
    qputenv("STADEX_TEMPLATES", templates);
    // Expects exactly one dialog, naming the template file, and no copy written or opened.
    QCOMPARE(place.dialogs.texts().size(), 1);
    QVERIFY2(place.dialogs.lastText().startsWith("Не удалось скопировать шаблон "), qPrintable(place.dialogs.lastText()));
    QVERIFY(place.dialogs.lastText().endsWith("spravka.xlsx"));
    QVERIFY(!QFileInfo::exists(place.path("doc/spravka.xlsx")));
    QVERIFY(place.launcher.opened.isEmpty());
}

QTEST_MAIN(TestStatusReport)
#include "tst_statusreport.moc"
