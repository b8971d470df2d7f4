/*
 * Tests a freshly created demo folder end to end. Each test builds its own DemoFolder, so the
 * program starts on a new folder every time. The tests then check the data stored for region 36
 * and year 2025 through direct SQL, the entry window, the record browser and a generated summary
 * workbook. The helpers run SQL through dataMdl() and read summary sheets as JSON objects keyed by
 * cell names such as "C12", so sheet rows are found by their label text rather than by fixed
 * positions.
 */
#include "app/demodata.h"
#include "app/startup.h"
#include "datarows.h"
#include "entry/formcorrect.h"
#include "entry/formtable.h"
#include "platform/datamodule.h"
#include "platform/state.h"
#include "sheetreader.h"
#include "summary/summaryrun.h"
#include "summary/summaryworkbook.h"
#include "tables/linkcheckall.h"
#include "tables/registry.h"
#include "tables/saveengine.h"
#include "tables/storedrow.h"
#include "tables/values.h"
#include "workplace.h"

#include <QJsonObject>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace stadex;

namespace {

// A fresh demo folder inside a workplace, the program started on it.
struct DemoFolder {
    Workplace place{Workplace::Seed::None};
    QString home;
    DemoFolder()
    {
        // The program folder is looked up with a --home argument pointing at the new folder, and
        // exeDir is set to it before startWorkstation, so the workstation starts on the demo data.
        const QString folder = place.path("demo");
        if (!createDemoFolder(folder))
            qFatal("the demo folder was not created");
        home = programFolder({"--home", folder}, {});
        appState().exeDir = home;
        startWorkstation(home);
    }
};

// Every query below is limited to this region and year; the text is pasted into the SQL.
const QString kWhere = "kobl=36 and god=2025";


int count(const QString &sql, const QVariantList &values = {})
{
    // The value of the scalar query read as an integer.
    return dataMdl().scalar(sql, values).toInt();
}


// Sums of the columns over the stored rows of the region, or of a district.
QList<double> sums(const QString &table, const QStringList &columns, int district)
{
    // For columns {T101, T102} and district 2 this builds "select total(T101),total(T102) from
    // tabl1 where kobl=36 and god=2025 and krn=?" with 2 bound; district 0 leaves out the krn
    // filter and sums the whole region. SQLite's total() gives 0.0 rather than NULL when nothing
    // matches, so missing rows yield zeros.
    QStringList parts;
    for (const QString &column : columns)
        parts << "total(" + column + ")";
    QSqlQuery query = dataMdl().run("select " + parts.join(',') + " from " + table + " where " + kWhere
                                        + (district ? " and krn=?" : ""),
                                    district ? QVariantList{district} : QVariantList{});
    QList<double> values;
    if (query.next())
        for (int i = 0; i < columns.size(); ++i)
            values << query.value(i).toDouble();
    return values;
}

// The first row (from 1) whose cell in column `column` holds `text`; 0 when none.
int rowOf(const QJsonObject &sheet, const QString &column, const QString &text)
{
    // Only rows 1 to 1000 are searched; labels are compared after trimming, so spaces padding a
    // cell do not matter.
    for (int row = 1; row <= 1000; ++row)
        if (sheet.value(column + QString::number(row)).toString().trimmed() == text)
            return row;
    return 0;
}

// The values of the given columns of a sheet row, 0 for an empty cell.
QList<double> cells(const QJsonObject &sheet, int row, const QStringList &columns)
{
    QList<double> values;
    for (const QString &column : columns)
        values << sheet.value(column + QString::number(row)).toDouble();
    return values;
}

} // namespace

class DemoFolderTest : public QObject {
    Q_OBJECT
private slots:
    void keysPassTheirRulesAndAllLinks();
    void everyTableOfAKeyOpensAndExports();
    void browserListsTheStoredRows_data();
    void browserListsTheStoredRows();
    void summaryHoldsTheDatabaseSums_data();
    void summaryHoldsTheDatabaseSums();
};

void DemoFolderTest::keysPassTheirRulesAndAllLinks()
{
    DemoFolder demo;
    const QList<RecordKey> keys = storedKeys();
    QCOMPARE(keys.size(), demo::kKeys);
    // Both districts and every farm of the books, each key named by the books.
    QCOMPARE(count("select count(distinct krn) from tabl1 where " + kWhere), 2);
    // Counting the distinct district/farm pairs against the farms of region 36 in kodxoz shows
    // that every farm in the books has stored data.
    QCOMPARE(count("select count(distinct krn || '/' || kh) from tabl1 where " + kWhere),
             count("select count(*) from kodxoz where kodr=36"));
    // Inner joins drop any key whose farm, farm kind or breed codes lack a reference row, so a
    // count equal to kKeys means every key is named.
    QCOMPARE(count("select count(*) from tabl1 k join kodxoz on kodxoz.kodr=k.kobl and kodxoz.kodraj=k.krn and "
                   "kodxoz.kodx=k.kh join kodkx on kodkx.kkx=k.kkh join sppor p on p.kod=k.kpor join sppor t on "
                   "t.kod=k.ktip where k.kobl=36 and k.god=2025"),
             demo::kKeys);
    // The districts and farms keep their names.
    QCOMPARE(dataMdl().scalar("select im from kodra where kodr=36 and kodraj=1").toString(), QString("Аннинский"));
    QCOMPARE(count("select count(*) from kodxoz where kodr=36 and im='КФХ Петров'"), 1);

    for (const RecordKey &key : keys) {
        checkStoredKey(key);
        // checkStoredKey reports through QtTest, whose failing checks return only from the helper,
        // so the loop stops here at the first failing key.
        if (QTest::currentTestFailed())
            return;
        // Table 14: several lines.
        QVERIFY(rowsOf("tabl14", key) >= 2);
    }
}

void DemoFolderTest::everyTableOfAKeyOpensAndExports()
{
    DemoFolder demo;
    // A key of the second district with a breed type of its own, chosen by
    // its names as on the main window.
    QSqlQuery names = dataMdl().run(
        "select kodra.im, kodxoz.im, kodkx.imy, p.im, t.im from tabl1 k join kodra on kodra.kodr=k.kobl and "
        "kodra.kodraj=k.krn join kodxoz on kodxoz.kodr=k.kobl and kodxoz.kodraj=k.krn and kodxoz.kodx=k.kh join "
        "kodkx on kodkx.kkx=k.kkh join sppor p on p.kod=k.kpor join sppor t on t.kod=k.ktip where k.kobl=36 and "
        "k.god=2025 and k.krn=2 and k.ktip<>k.kpor order by k.kh, k.ktip");
    // Rows are ordered by farm and type, so the same key is picked on every run; the test fails if
    // district 2 has no such key.
    QVERIFY(names.next());
    chooseDemoNames(names.value(0).toString(), names.value(1).toString(), names.value(2).toString(),
                    names.value(3).toString(), names.value(4).toString());
    TFormTable *form = createEntryWindow(nullptr);
    QVERIFY(form);
    form->show();
    for (const ReportTable &table : reportTables()) {
        form->showPage(table.ordinal);
        const EntryPage &page = form->page(table.ordinal);
        if (page.modePanel)
            QCOMPARE(page.modePanel->text(), QString("Режим редактирования существующей записи"));
        if (page.rowList)
            QVERIFY(page.rowList->model()->rowCount() >= 2); // table 14: its lines
        else
            QVERIFY2(appState().recordExists[table.ordinal - 1], qPrintable(table.label));
        form->exportPage(table.ordinal);
        // Each export opens one more file through the launcher, so after the page with ordinal n
        // exactly n files were opened; this holds when the tables come in ordinal order from 1.
        QCOMPARE(demo.place.launcher.opened.size(), table.ordinal);
    }
    // The key's district is still "2" after every page was shown, so moving between pages kept the
    // chosen key.
    QCOMPARE(appState().key.krn, QString("2"));
    QVERIFY2(demo.place.dialogs.shown().isEmpty(), qPrintable(demo.place.dialogs.texts().join('\n')));
    delete form;
}

void DemoFolderTest::browserListsTheStoredRows_data()
{
    QTest::addColumn<int>("selector");
    // Selector 0 browses tabl1, the keys of all tables; any other value is a table ordinal whose
    // data table is browsed.
    QTest::newRow("keys of all tables") << 0;
    for (const ReportTable &t : reportTables())
        QTest::newRow(qPrintable(t.label)) << t.ordinal;
}

void DemoFolderTest::browserListsTheStoredRows()
{
    QFETCH(int, selector);
    DemoFolder demo;
    const QString table = selector == 0 ? "tabl1" : reportTable(selector).dataTable;
    // The browser's table is chosen through appState before FormShow.
    appState().correctTableNo = selector;
    TFormCorrect form;
    form.FormShow();
    const int stored = count("select count(*) from " + table + " where " + kWhere);
    QVERIFY(stored >= demo::kKeys);
    QCOMPARE(form.listModel()->rowCount(), stored);
    // Every key is there, table 14's with several lines each.
    QHash<QString, int> rowsOfKey;
    const QSqlRecord record = form.listModel()->record();
    // Rows are grouped by the seven key fields joined with commas, so the map's size is the number
    // of distinct keys and each value is the row count of one key.
    for (int row = 0; row < form.listModel()->rowCount(); ++row) {
        QStringList key;
        for (const char *field : {"kobl", "krn", "kh", "kkh", "kpor", "ktip", "god"})
            key << form.listModel()->data(form.listModel()->index(row, record.indexOf(field))).toString();
        ++rowsOfKey[key.join(',')];
    }
    QCOMPARE(rowsOfKey.size(), demo::kKeys);
    if (table == "tabl14")
        for (auto it = rowsOfKey.cbegin(); it != rowsOfKey.cend(); ++it)
            QVERIFY2(it.value() >= 2, qPrintable(it.key()));
}

void DemoFolderTest::summaryHoldsTheDatabaseSums_data()
{
    QTest::addColumn<QString>("district");
    QTest::addColumn<int>("code");
    // The region row passes an empty district and code 0, which makes sums() add over all
    // districts.
    QTest::newRow("region") << QString() << 0;
    QTest::newRow("Аннинский") << QString("Аннинский") << demo::kDistrictA;
    QTest::newRow("Бобровский") << QString("Бобровский") << demo::kDistrictB;
}

void DemoFolderTest::summaryHoldsTheDatabaseSums()
{
    QFETCH(QString, district);
    QFETCH(int, code);
    DemoFolder demo;
    const SummaryOutcome out =
        runSummary({"Воронежская область", district, "2025"}, "stadmo_schet.xlsx", openSummaryWorkbook);
    // On failure the summary's log and error text are printed.
    QVERIFY2(out.written && out.error.isEmpty(), qPrintable(out.log.join('\n') + out.error));
    QVERIFY(out.log.contains("Проверка на межтабличные увязки В ЦЕЛОМ  прошла успешно!"));
    QVERIFY(!out.log.join('\n').contains("НЕ ПРОШЛА"));
    QVERIFY(!out.log.join('\n').contains("Ошибка"));

    // Table 1: the region's or district's total, the ten columns of row 1.
    const QJsonObject sheet1 = readSheet(out.workbookPath, "табл1");
    const int total1 = rowOf(sheet1, "C", "Всего КРС");
    QVERIFY(total1 > 0);
    // Sheet columns E to N pair in order with T101 to T110; comparing the lists checks each pair.
    const QStringList columns1{"E", "F", "G", "H", "I", "J", "K", "L", "M", "N"};
    const QList<double> database1 =
        sums("tabl1", {"T101", "T102", "T103", "T104", "T105", "T106", "T107", "T108", "T109", "T110"}, code);
    // A positive first sum makes sure the comparison is not between an empty sheet row and an
    // empty database.
    QVERIFY(database1.first() > 0);
    QCOMPARE(cells(sheet1, total1, columns1), database1);
    const int cows = rowOf(sheet1, "C", "Коровы");
    // The cows row lies below the total row.
    QVERIFY(cows > total1);
    QCOMPARE(cells(sheet1, cows, columns1),
             sums("tabl1", {"T131", "T132", "T133", "T134", "T135", "T136", "T137", "T138", "T139", "T140"}, code));

    // Table 7: cows and heifers inseminated.
    const QJsonObject sheet7 = readSheet(out.workbookPath, "табл7");
    const int cows7 = rowOf(sheet7, "B", "Коровы");
    QVERIFY(cows7 > 0);
    // Sheet columns G to J are skipped: the six sums sit in C to F and in K and L.
    QCOMPARE(cells(sheet7, cows7, {"C", "D", "E", "F", "K", "L"}),
             sums("tabl7", {"T701", "T702", "T703", "T704", "T705", "T706"}, code));
    // The heifers row is expected directly below the cows row.
    QCOMPARE(sheet7.value("B" + QString::number(cows7 + 1)).toString().trimmed(), QString("Телки"));
    QCOMPARE(cells(sheet7, cows7 + 1, {"C", "D", "E", "F"}),
             sums("tabl7", {"T709", "T710", "T711", "T712"}, code));

    // Table 8: the counts of the total row.
    const QJsonObject sheet8 = readSheet(out.workbookPath, "табл8");
    const int total8 = rowOf(sheet8, "B", "ВСЕГО");
    QVERIFY(total8 > 0);
    // Sheet columns D and H are skipped, so seven sums sit in the remaining columns of the total
    // row.
    QCOMPARE(cells(sheet8, total8, {"C", "E", "F", "G", "I", "J", "K"}),
             sums("tabl8", {"T801", "T803", "T804", "T805", "T807", "T808", "T809"}, code));
}

QTEST_MAIN(DemoFolderTest)
#include "tst_demofolder.moc"
