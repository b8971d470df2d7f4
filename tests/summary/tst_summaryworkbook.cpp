/*
 * Checks the summary workbook in two steps. The first reads the template: its sheets, in the order
 * the tables are numbered, and table 1's heading text and merged ranges. The second runs a whole
 * summary over two stored table-1 records. It then reads the saved file twice: once through the
 * project's own Workbook and once through a python3 openpyxl script started with QProcess, so both
 * readers must agree on values, fonts and page breaks. Each test constructs a Workplace before it
 * stores or opens anything.
 */
#include "datarows.h"
#include "summary/summaryrun.h"
#include "summary/summaryworkbook.h"
#include "workbook/templatefile.h"
#include "workbook/workbook.h"
#include "workplace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace stadex;

class SummaryWorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void templateHoldsEveryTablesSheet();
    void runWritesTheWorkbook();
};

void SummaryWorkbookTest::templateHoldsEveryTablesSheet()
{
    Workplace place;
    Workbook book = Workbook::open(templatePath("stadmo_schet.xlsx"));
    QCOMPARE(book.sheetNames(),
             (QStringList{"табл1", "табл2", "табл3", "табл4", "табл4а", "табл5", "табл5а", "табл6", "табл7",
                          "табл8", "табл9", "табл10", "табл11", "табл12", "табл13", "табл14", "табл15",
                          "табл15а"}));
    // The Cyrillic а, not the Latin a.
    QVERIFY(book.sheetNames().at(4).endsWith(QChar(0x0430)));
    Sheet sheet = book.sheet("табл1");
    QCOMPARE(sheet.value(6, 2).text, QString("Группы животных"));
    QVERIFY(!sheet.mergedRanges().isEmpty());
}

void SummaryWorkbookTest::runWritesTheWorkbook()
{
    Workplace place;
    // Both records get these same values, so the region total doubles each one: 40 gives the 80
    // and 2 the 4 of row 16, 7 gives the 14 of row 17, and 1 gives the 2 of row 18.
    QMap<QString, QVariant> values{{"T102", 40}, {"T103", 2}, {"T142", 7}, {"T180", 1}};
    storeRow("tabl1", demoKey(1, 1, 21, 1, 11), values);
    storeRow("tabl1", demoKey(2, 1, 31, 2, 2), values);
    // The empty district asks for the region-wide summary; on failure the outcome's log lines are
    // printed.
    const SummaryOutcome out =
        runSummary({"Воронежская область", "", "2025"}, "stadmo_schet.xlsx", openSummaryWorkbook);
    QVERIFY2(out.written, qPrintable(out.log.join('\n')));
    QCOMPARE(out.workbookPath, place.path("doc/stadmo_schet.xlsx"));

    Workbook book = Workbook::open(out.workbookPath);
    QCOMPARE(book.activeSheet(), QString("табл1"));
    Sheet sheet = book.sheet("табл1");
    QCOMPARE(sheet.value(4, 8).number, 2025.0);
    // The total: rows 1, 5 and 8 of the table have data.
    QCOMPARE(sheet.value(16, 3).text, QString("Всего КРС"));
    QCOMPARE(sheet.value(16, 6).number, 80.0);
    QCOMPARE(sheet.value(16, 7).number, 4.0);
    // Column 5 of the total is left with no value at all, not written as a number.
    QCOMPARE(sheet.value(16, 5).kind, CellValue::Kind::Empty);
    QCOMPARE(sheet.value(17, 3).text, QString("Нетели"));
    QCOMPARE(sheet.value(17, 6).number, 14.0);
    QCOMPARE(sheet.value(18, 3).text, QString("Телки старше 18 мес."));
    QCOMPARE(sheet.value(18, 14).number, 2.0);
    QCOMPARE(book.fontSize(sheet.style(16, 6)), 8.0);
    QCOMPARE(sheet.value(20, 2).text, QString("Черно-пестрая"));

    // An independent reader sees the same numbers.
    const char *script = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["табл1"]
print(json.dumps({"F16": ws["F16"].value, "N18": ws["N18"].value, "B20": ws["B20"].value,
                  "H4": ws["H4"].value, "break1": ws.row_breaks.brk[0].id,
                  "break2": ws.row_breaks.brk[1].id}, ensure_ascii=False))
)";
    QProcess python;
    // The script gets the workbook path as its argument; a nonzero exit shows the script's stderr
    // as the failure message.
    python.start("/usr/bin/python3", {"-c", QString::fromUtf8(script), out.workbookPath});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QCOMPARE(read["F16"].toInt(), 80);
    QCOMPARE(read["N18"].toInt(), 2);
    QCOMPARE(read["H4"].toInt(), 2025);
    QCOMPARE(read["B20"].toString(), QString("Черно-пестрая"));
    // Printed pages end where the writer's pages of 66 rows end.
    QCOMPARE(read["break1"].toInt(), 66);
    QCOMPARE(read["break2"].toInt(), 132);
}

QTEST_GUILESS_MAIN(SummaryWorkbookTest)
#include "tst_summaryworkbook.moc"
