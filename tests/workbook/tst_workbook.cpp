/*
 * Tests the xlsx layer: cell names, the zip container, writing workbooks from a layout, and
 * editing Sheets of an opened Workbook before saving. Most tests write sampleLayout into a
 * QTemporaryDir, edit it through Workbook::open, sheet, the setters and save, then open the file
 * again to see what persisted. An inner block ends the first Workbook before the second opens.
 * Packages from other writers are built part by part with buildZip, and xmlOf pulls a saved part
 * out so its exact XML can be checked. Two tests hand the result to python3 with openpyxl as a
 * second reader.
 */
#include "export/exporttemplate.h"
#include "platform/errors.h"
#include "workbook/layout.h"
#include "workbook/workbook.h"
#include "workbook/zipfile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace stadex;

namespace {

// A small workbook made by the layout writer: two sheets, styles, a merge.
WorkbookLayout sampleLayout()
{
    CellLook framed;
    framed.border = true;
    framed.numberFormat = QStringLiteral("0.00");
    CellLook bold;
    bold.bold = true;
    bold.fontSize = 12;

    // Sheet one sets A1:C1 as a merged bold 12-point title, B3:D4 as framed cells in format "0.00"
    // with no text, A3 as a text, and row 1 as 24 high. Later tests rely on these positions:
    // style(3, 2) is the framed style, and row 9 gets height 24 through copyBlock.
    SheetLayout first;
    first.name = QStringLiteral("Первый");
    first.merge(QStringLiteral("A1:C1"), QStringLiteral("Заголовок"), bold);
    first.put(QStringLiteral("B3:D4"), QString(), framed);
    first.put(QStringLiteral("A3"), QStringLiteral("Строка"));
    first.rowHeights = {{1, 24}};
    SheetLayout second;
    second.name = QStringLiteral("Второй");
    second.put(QStringLiteral("A1"), QStringLiteral("Лист два"));
    return {QStringLiteral("sample.xlsx"), {first, second}};
}

// The path is valid only while dir lives, since QTemporaryDir removes its folder when destroyed.
QString writeSample(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("sample.xlsx"));
    writeWorkbook(path, sampleLayout());
    return path;
}

// Returns an empty array when no part has that name, so a contains() check on a missing part
// fails.
QByteArray xmlOf(const QString &path, const QString &part)
{
    for (const ZipEntry &entry : readZip(path))
        if (entry.name == part)
            return entry.data;
    return {};
}

// A workbook of one sheet "Лист" as another writer makes it: no styles, no
// shared strings, the worksheet part given.
QString bareWorkbook(const QTemporaryDir &dir, const QByteArray &sheetXml)
{
    // A minimal package: content types, the root relationship to xl/workbook.xml, a workbook
    // listing "Лист" under relationship id x, and that id resolving to the given worksheet.
    const QList<ZipEntry> parts{
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
         "PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"r1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
         "name=\"Лист\" sheetId=\"1\" r:id=\"x\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"x\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml},
    };
    const QString path = dir.filePath(QStringLiteral("bare.xlsx"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(buildZip(parts));
    return path;
}

} // namespace

class WorkbookTest : public QObject {
    Q_OBJECT
private slots:
    void cellNames_data();
    void cellNames();
    void writesKeepTheCellStyle();
    void cellsStayInRowAndColumnOrder();
    void workbookWithoutSharedStringsOrCellNumbers();
    void cellsOfOtherWritersSurviveAnEdit();
    void untouchedPartsKeepTheirBytes();
    void zipMembersComeBackAsWritten_data();
    void zipMembersComeBackAsWritten();
    void derivedStylesAreReusedAndSaved();
    void copyBlockTakesValuesStylesMergesAndHeights();
    void activeSheetIsTheOnlySelectedOne();
    void sheetsAreFoundByExactName();
    void badFilesAreReported();
    void failedSaveLeavesTheOldFile();
    void templatesAreReproducible();
    void otherReaderReadsEditedWorkbooks();
};

void WorkbookTest::cellNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    // Column letters count in bijective base 26: Z is 26, AA 27, AZ 52 and BA 53. XFD1048576 is
    // the last cell, column 16384 in row 1048576.
    QTest::newRow("A1") << "A1" << 1 << 1;
    QTest::newRow("B1") << "B1" << 1 << 2;
    QTest::newRow("Z9") << "Z9" << 9 << 26;
    QTest::newRow("AA10") << "AA10" << 10 << 27;
    QTest::newRow("AZ3") << "AZ3" << 3 << 52;
    QTest::newRow("BA3") << "BA3" << 3 << 53;
    QTest::newRow("XFD1048576") << "XFD1048576" << 1048576 << 16384;
}

void WorkbookTest::cellNames()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, col);
    // Each name is checked both ways: cellName builds it, and parseCellName returns the same row
    // and column.
    QCOMPARE(cellName(row, col), name);
    const auto parsed = parseCellName(name);
    QVERIFY(parsed);
    QCOMPARE(parsed->row, row);
    QCOMPARE(parsed->col, col);
    // Refused: empty text, digits first, no row, row 0, lower case, a sign, and XFE, one column
    // past XFD.
    for (const char *bad : {"", "1A", "A", "A0", "a1", "A-1", "XFE1"})
        QVERIFY2(!parseCellName(QString::fromLatin1(bad)), bad);
    // The $ markers of absolute references are skipped, so $C$7 is row 7, column 3; CellRef takes
    // the row first.
    QCOMPARE(*parseCellName(QStringLiteral("$C$7")), (CellRef{7, 3}));
}

void WorkbookTest::writesKeepTheCellStyle()
{
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    {
        Workbook book = Workbook::open(path);
        Sheet sheet = book.sheet(QStringLiteral("Первый"));
        // B3 lies in the framed block, so it has a non-zero style before it holds any value.
        const int framed = sheet.style(3, 2);
        QVERIFY(framed != 0);
        QCOMPARE(book.numberFormat(framed), QStringLiteral("0.00"));
        sheet.setNumber(3, 2, 3.25);
        sheet.setText(3, 3, QStringLiteral("  текст с пробелами "));
        // D4 gets a number and is then cleared; after reopening it must read empty yet keep the
        // "0.00" style.
        sheet.setNumber(4, 4, 7);
        sheet.clear(4, 4);
        sheet.setText(3, 1, QStringLiteral("Заголовок")); // a text already in the workbook
        book.save();
    }
    Workbook book = Workbook::open(path);
    Sheet sheet = book.sheet(QStringLiteral("Первый"));
    QCOMPARE(sheet.value(3, 2).kind, CellValue::Kind::Number);
    QCOMPARE(sheet.value(3, 2).number, 3.25);
    QCOMPARE(sheet.value(3, 3).text, QStringLiteral("  текст с пробелами "));
    QVERIFY(sheet.value(4, 4).isEmpty());
    QCOMPARE(sheet.value(3, 1).text, QStringLiteral("Заголовок"));
    QCOMPARE(sheet.value(1, 1).text, QStringLiteral("Заголовок"));
    // B3 to D3 keep the framed format whether they got a number, a text or nothing.
    for (int c = 2; c <= 4; ++c)
        QCOMPARE(book.numberFormat(sheet.style(3, c)), QStringLiteral("0.00"));
    QCOMPARE(book.numberFormat(sheet.style(4, 4)), QStringLiteral("0.00"));
    QCOMPARE(sheet.mergedRanges(), QStringList{QStringLiteral("A1:C1")});
    QCOMPARE(book.sheet(QStringLiteral("Второй")).value(1, 1).text, QStringLiteral("Лист два"));
    // The dimension grows with what was written.
    QVERIFY(xmlOf(path, QStringLiteral("xl/worksheets/sheet1.xml")).contains("<dimension ref=\"A1:D4\"/>"));
}

// Cells are set out of order. usedCells must list them by row, then by column number, so (2, 2)
// precedes (2, 28) although "AB2" sorts before "B2" as text. (1, 1) is the text the layout wrote.
void WorkbookTest::cellsStayInRowAndColumnOrder()
{
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    Workbook book = Workbook::open(path);
    Sheet sheet = book.sheet(QStringLiteral("Второй"));
    sheet.setNumber(5, 3, 1);
    sheet.setNumber(5, 1, 2);
    sheet.setNumber(2, 28, 3);
    sheet.setNumber(2, 2, 4);
    sheet.setNumber(1, 3, 5);
    book.save();
    const QList<CellRef> expected{{1, 1}, {1, 3}, {2, 2}, {2, 28}, {5, 1}, {5, 3}};
    QCOMPARE(Workbook::open(path).sheet(QStringLiteral("Второй")).usedCells(), expected);
}

void WorkbookTest::workbookWithoutSharedStringsOrCellNumbers()
{
    // A bare workbook as other writers make it: no shared strings, rows and
    // cells without their numbers, the workbook part in a folder of its own.
    const QList<ZipEntry> parts{
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/><Override PartName=\"/book/wb.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
         "PartName=\"/book/s/one.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
        {QStringLiteral("_rels/.rels"),
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"r1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"/book/wb.xml\"/></Relationships>"},
        {QStringLiteral("book/wb.xml"),
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet "
         "name=\"Лист\" sheetId=\"1\" r:id=\"x\"/></sheets></workbook>"},
        {QStringLiteral("book/_rels/wb.xml.rels"),
         "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"x\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"s/one.xml\"/></Relationships>"},
        {QStringLiteral("book/s/one.xml"),
         "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>\n  <row>\n    <c><v>5</v></c>\n    <c t=\"inlineStr\"><is><t>строка</t></is></c>\n  </row>"
         "\n  <row><c/><c><v>6.5</v></c></row>\n</sheetData></worksheet>"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bare.xlsx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(buildZip(parts));
    file.close();

    {
        // The workbook part is book/wb.xml, reached by the absolute target "/book/wb.xml", and the
        // sheet's target s/one.xml is relative to that part's folder. Without r attributes,
        // position follows order: 5 is A1, the inline text is B1, and row 2's empty <c/> is A2, so
        // 6.5 lands in B2.
        Workbook book = Workbook::open(path);
        Sheet sheet = book.sheet(QStringLiteral("Лист"));
        QCOMPARE(sheet.value(1, 1).number, 5.0);
        QCOMPARE(sheet.value(1, 2).text, QStringLiteral("строка"));
        QCOMPARE(sheet.value(2, 2).number, 6.5);
        // The package has no shared strings part before this text is written.
        sheet.setText(2, 1, QStringLiteral("новая"));
        // Past the last cell of a row and past the last row, with line
        // breaks between the elements.
        sheet.setNumber(1, 4, 7);
        sheet.setNumber(4, 2, 8);
        // Row 4 already exists by now, so row 3 must be inserted between rows 2 and 4.
        sheet.setNumber(3, 1, 9);
        book.setActiveSheet(QStringLiteral("Лист"));
        book.save();
    }
    Workbook book = Workbook::open(path);
    QCOMPARE(book.sheet(QStringLiteral("Лист")).value(2, 1).text, QStringLiteral("новая"));
    QCOMPARE(book.sheet(QStringLiteral("Лист")).value(1, 2).text, QStringLiteral("строка"));
    QCOMPARE(book.sheet(QStringLiteral("Лист")).value(1, 4).number, 7.0);
    QCOMPARE(book.sheet(QStringLiteral("Лист")).value(4, 2).number, 8.0);
    QCOMPARE(book.sheet(QStringLiteral("Лист")).usedCells(),
             (QList<CellRef>{{1, 1}, {1, 2}, {1, 4}, {2, 1}, {2, 2}, {3, 1}, {4, 2}}));
    // The new shared strings part sits beside the workbook part: the content types list it by
    // absolute name and wb.xml.rels by a relative target.
    QVERIFY(xmlOf(path, QStringLiteral("[Content_Types].xml")).contains("/book/sharedStrings.xml"));
    QVERIFY(xmlOf(path, QStringLiteral("book/_rels/wb.xml.rels")).contains("Target=\"sharedStrings.xml\""));
}

void WorkbookTest::cellsOfOtherWritersSurviveAnEdit()
{
    // Cells this writer never makes (a formula, a boolean, an error, a text
    // of a formula, an inline text, a number written "1.50") and row
    // attributes it does not know stay as they were when the sheet is saved
    // again after an edit.
    QTemporaryDir dir;
    const QString path = bareWorkbook(
        dir, "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"><sheetData>"
             "<row r=\"1\" spans=\"1:6\" ht=\"20\" customHeight=\"1\" x14ac:dyDescent=\"0.25\">"
             "<c r=\"A1\"><f>SUM(B1:C1)</f><v>3</v></c><c r=\"B1\" t=\"b\"><v>1</v></c>"
             "<c r=\"C1\" t=\"e\"><v>#N/A</v></c><c r=\"D1\"><v>1.50</v></c>"
             "<c r=\"E1\" t=\"str\"><f>\"а\"&amp;\"б\"</f><v>аб</v></c>"
             "<c r=\"F1\" t=\"inlineStr\"><is><t>в строке</t></is></c></row>"
             "<row r=\"2\" spans=\"1:2\"><c r=\"A2\"><v>2.5</v></c></row></sheetData>"
             "<mergeCells count=\"1\"><mergeCell ref=\"A3:B3\"/></mergeCells></worksheet>");
    {
        Workbook book = Workbook::open(path);
        Sheet sheet = book.sheet(QStringLiteral("Лист"));
        sheet.setNumber(1, 7, 42);
        book.save();
    }
    const QByteArray xml = xmlOf(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Row 1 was edited, so its spans "1:6", which no longer covers G1, is dropped, while ht,
    // customHeight and the x14ac attribute stay.
    QVERIFY(xml.contains("<row r=\"1\" ht=\"20\" customHeight=\"1\" x14ac:dyDescent=\"0.25\">"));
    QVERIFY(xml.contains("<row r=\"2\" spans=\"1:2\">")); // a row left alone keeps its hint
    QVERIFY(xml.contains("<c r=\"A1\"><f>SUM(B1:C1)</f><v>3</v></c>"));
    QVERIFY(xml.contains("<c r=\"D1\"><v>1.50</v></c>"));
    QVERIFY(xml.contains("<c r=\"E1\" t=\"str\"><f>\"а\"&amp;\"б\"</f><v>аб</v></c>"));
    // The new cell carries no style or type attribute. The dimension widens to G but does not take
    // in the merge A3:B3, which lies outside the data.
    QVERIFY(xml.contains("<c r=\"G1\"><v>42</v></c>"));
    QVERIFY(xml.contains("<dimension ref=\"A1:G2\"/>"));
    QVERIFY(xml.contains("<mergeCells count=\"1\"><mergeCell ref=\"A3:B3\"/></mergeCells>"));

    Workbook book = Workbook::open(path);
    Sheet sheet = book.sheet(QStringLiteral("Лист"));
    // A formula cell reads as its cached value 3. t="b" and t="e" give the Boolean and Error
    // kinds, and the error keeps its text.
    QCOMPARE(sheet.value(1, 1).number, 3.0);
    QCOMPARE(sheet.value(1, 2).kind, CellValue::Kind::Boolean);
    QCOMPARE(sheet.value(1, 3).kind, CellValue::Kind::Error);
    QCOMPARE(sheet.value(1, 3).text, QStringLiteral("#N/A"));
    // 1.50 reads as 1.5, though its bytes were kept as written.
    QCOMPARE(sheet.value(1, 4).number, 1.5);
    QCOMPARE(sheet.value(1, 5).text, QStringLiteral("аб"));
    QCOMPARE(sheet.value(1, 6).text, QStringLiteral("в строке"));
    QCOMPARE(sheet.value(2, 1).number, 2.5);
    // Writing over such a cell makes it a plain value.
    sheet.setText(1, 1, QStringLiteral("текст"));
    // Clearing F1 keeps an element holding only its reference, <c r="F1"/>.
    sheet.clear(1, 6);
    book.save();
    const QByteArray again = xmlOf(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(!again.contains("SUM(B1:C1)"));
    QVERIFY(again.contains("<c r=\"F1\"/>"));
    QCOMPARE(Workbook::open(path).sheet(QStringLiteral("Лист")).value(1, 1).text, QStringLiteral("текст"));
}

void WorkbookTest::untouchedPartsKeepTheirBytes()
{
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    QHash<QString, QByteArray> original;
    for (const ZipEntry &entry : readZip(path))
        original.insert(entry.name, entry.data);
    {
        Workbook book = Workbook::open(path);
        book.sheet(QStringLiteral("Первый")).setNumber(3, 2, 1.25);
        // Read but not changed: the second sheet stays as it was.
        QCOMPARE(book.sheet(QStringLiteral("Второй")).value(1, 1).text, QStringLiteral("Лист два"));
        book.save();
        QHash<QString, QByteArray> first;
        for (const ZipEntry &entry : readZip(path))
            first.insert(entry.name, entry.data);
        // The save must keep the same set of parts. Every part but the edited sheet must keep its
        // bytes: reading sheet two must not change it, and a number adds no shared string.
        QCOMPARE(first.keys().size(), original.keys().size());
        for (const QString &part : {QStringLiteral("xl/worksheets/sheet2.xml"), QStringLiteral("xl/styles.xml"),
                                    QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/sharedStrings.xml")})
            QVERIFY2(first.value(part) == original.value(part), qPrintable(part));
        QVERIFY(first.value(QStringLiteral("xl/worksheets/sheet1.xml")) != original.value(QStringLiteral("xl/worksheets/sheet1.xml")));

        // The next save writes what changed since: the second sheet now,
        // the first as the last save left it.
        Sheet second = book.sheet(QStringLiteral("Второй"));
        second.setText(2, 1, QStringLiteral("новый текст"));
        book.save();
        QHash<QString, QByteArray> next;
        for (const ZipEntry &entry : readZip(path))
            next.insert(entry.name, entry.data);
        QCOMPARE(next.value(QStringLiteral("xl/worksheets/sheet1.xml")), first.value(QStringLiteral("xl/worksheets/sheet1.xml")));
        // The new text is stored as a shared string with cell type s, so sharedStrings.xml changes
        // with this save.
        QVERIFY(next.value(QStringLiteral("xl/worksheets/sheet2.xml")).contains("<c r=\"A2\" t=\"s\">"));
        QVERIFY(next.value(QStringLiteral("xl/sharedStrings.xml")) != first.value(QStringLiteral("xl/sharedStrings.xml")));
    }
    Workbook book = Workbook::open(path);
    QCOMPARE(book.sheet(QStringLiteral("Первый")).value(3, 2).number, 1.25);
    QCOMPARE(book.sheet(QStringLiteral("Второй")).value(2, 1).text, QStringLiteral("новый текст"));
}

void WorkbookTest::zipMembersComeBackAsWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("data");
    // Holds 200000 numbers below 10007, each followed by a comma, making several hundred
    // kilobytes. i * 7919 stays within int, at most 1583792081.
    QByteArray large;
    for (int i = 0; i < 200000; ++i)
        large += QByteArray::number(i * 7919 % 10007) + ',';
    QTest::newRow("empty") << "a.xml" << QByteArray();
    QTest::newRow("small") << "xl/a.xml" << QByteArray("<a/>");
    QTest::newRow("Cyrillic name") << "xl/лист.xml" << QByteArray("данные");
    QTest::newRow("large") << "xl/worksheets/big.xml" << large;
}

void WorkbookTest::zipMembersComeBackAsWritten()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.zip"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Each archive holds first.txt before the case's member, so reading also checks that order is
    // kept and that a member after the first is found intact.
    file.write(buildZip({{QStringLiteral("first.txt"), "1"}, {name, data}}));
    file.close();
    const QList<ZipEntry> read = readZip(path);
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(1).name, name);
    QCOMPARE(read.at(1).data, data);
    QCOMPARE(read.at(0).data, QByteArray("1"));
}

void WorkbookTest::derivedStylesAreReusedAndSaved()
{
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    int small = 0, text = 0;
    {
        Workbook book = Workbook::open(path);
        Sheet sheet = book.sheet(QStringLiteral("Первый"));
        const int framed = sheet.style(3, 2);
        // deriveStyle replaces the font size, the number format or both. What is not given comes
        // from the base, so small keeps "0.00" and custom keeps the base's 10-point font.
        small = book.deriveStyle(framed, 8.0);
        text = book.deriveStyle(framed, 8.0, QStringLiteral("@"));
        const int custom = book.deriveStyle(framed, std::nullopt, QStringLiteral("0.000"));
        QVERIFY(small != framed && text != small && custom != text);
        // The same arguments return the same index rather than adding another style.
        QCOMPARE(book.deriveStyle(framed, 8.0), small);
        QCOMPARE(book.fontSize(small), 8.0);
        QCOMPARE(book.numberFormat(small), QStringLiteral("0.00"));
        QCOMPARE(book.numberFormat(text), QStringLiteral("@"));
        QCOMPARE(book.numberFormat(custom), QStringLiteral("0.000"));
        QCOMPARE(book.fontSize(custom), 10.0);
        QCOMPARE(book.fontSize(framed), 10.0); // the base is untouched
        QCOMPARE(book.numberFormat(framed), QStringLiteral("0.00"));
        sheet.setStyle(3, 2, small);
        sheet.setStyle(3, 3, text);
        book.save();
    }
    Workbook book = Workbook::open(path);
    Sheet sheet = book.sheet(QStringLiteral("Первый"));
    // After reopening, the cell still names the same index, so derived styles are saved with the
    // indexes they were given.
    QCOMPARE(sheet.style(3, 2), small);
    QCOMPARE(book.fontSize(sheet.style(3, 2)), 8.0);
    QCOMPARE(book.numberFormat(sheet.style(3, 3)), QStringLiteral("@"));
}

void WorkbookTest::copyBlockTakesValuesStylesMergesAndHeights()
{
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    {
        Workbook book = Workbook::open(path);
        Sheet sheet = book.sheet(QStringLiteral("Первый"));
        // This unsaved value is the one copied, so B11 must read 1.5.
        sheet.setNumber(3, 2, 1.5);
        // A10 gets text before the copy; row 2 of the block is empty, so the copy must clear it.
        sheet.setText(10, 1, QStringLiteral("будет удалено"));
        // Rows 1 to 4 and columns 1 to 4, A1:D4, go to the block whose top-left is row 9, column
        // 1, so the copy covers A9:D12.
        sheet.copyBlock(1, 1, 4, 4, 9, 1);
        sheet.copyBlock(1, 2, 1, 3, 20, 2); // the merge A1:C1 is not wholly inside
        book.save();
    }
    Workbook book = Workbook::open(path);
    Sheet sheet = book.sheet(QStringLiteral("Первый"));
    QCOMPARE(sheet.value(9, 1).text, QStringLiteral("Заголовок"));
    QCOMPARE(sheet.value(11, 1).text, QStringLiteral("Строка"));
    QCOMPARE(sheet.value(11, 2).number, 1.5);
    QVERIFY(sheet.value(10, 1).isEmpty()); // the block holds nothing there
    QCOMPARE(sheet.style(12, 4), sheet.style(4, 4));
    QCOMPARE(sheet.style(9, 1), sheet.style(1, 1));
    QCOMPARE(sheet.mergedRanges(), (QStringList{QStringLiteral("A1:C1"), QStringLiteral("A9:C9")}));
    // Row 1's height of 24 is carried to row 9.
    QVERIFY(xmlOf(path, QStringLiteral("xl/worksheets/sheet1.xml")).contains("<row r=\"9\" ht=\"24\" customHeight=\"1\">"));
    // The original block is unchanged.
    QCOMPARE(sheet.value(1, 1).text, QStringLiteral("Заголовок"));
    QCOMPARE(sheet.value(3, 2).number, 1.5);
}

void WorkbookTest::activeSheetIsTheOnlySelectedOne()
{
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    {
        Workbook book = Workbook::open(path);
        QCOMPARE(book.activeSheet(), QStringLiteral("Первый"));
        book.setActiveSheet(QStringLiteral("Второй"));
        book.save();
    }
    QCOMPARE(Workbook::open(path).activeSheet(), QStringLiteral("Второй"));
    // Only the active sheet carries tabSelected, and the workbook's activeTab is zero-based, so 1
    // means the second sheet.
    QVERIFY(!xmlOf(path, QStringLiteral("xl/worksheets/sheet1.xml")).contains("tabSelected"));
    QVERIFY(xmlOf(path, QStringLiteral("xl/worksheets/sheet2.xml")).contains("tabSelected=\"1\""));
    QVERIFY(xmlOf(path, QStringLiteral("xl/workbook.xml")).contains("activeTab=\"1\""));
}

void WorkbookTest::sheetsAreFoundByExactName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    writeWorkbook(path, exportWorkbookLayout());
    Workbook book = Workbook::open(path);
    QVERIFY(book.hasSheet(QStringLiteral("Табл4а")));            // Cyrillic а
    QVERIFY(!book.hasSheet(QStringLiteral("Табл4a")));           // Latin a
    QVERIFY(!book.hasSheet(QStringLiteral("Taбл1")));            // Latin T
    // An unknown name throws Error from both sheet and setActiveSheet, and a lower-case "табл1" is
    // refused.
    QVERIFY_THROWS_EXCEPTION(Error, book.sheet(QStringLiteral("Табл4a")));
    QVERIFY_THROWS_EXCEPTION(Error, book.setActiveSheet(QStringLiteral("табл1")));
}

void WorkbookTest::badFilesAreReported()
{
    QTemporaryDir dir;
    // Open throws Error for a missing file, for bytes that are no zip, and for a zip without
    // workbook parts.
    QVERIFY_THROWS_EXCEPTION(Error, Workbook::open(dir.filePath(QStringLiteral("missing.xlsx"))));
    const QString junk = dir.filePath(QStringLiteral("junk.xlsx"));
    QFile file(junk);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a workbook at all");
    file.close();
    QVERIFY_THROWS_EXCEPTION(Error, Workbook::open(junk));
    const QString zipOnly = dir.filePath(QStringLiteral("zip.xlsx"));
    QFile zip(zipOnly);
    QVERIFY(zip.open(QIODevice::WriteOnly));
    zip.write(buildZip({{QStringLiteral("a.txt"), "x"}}));
    zip.close();
    QVERIFY_THROWS_EXCEPTION(Error, Workbook::open(zipOnly));
}

void WorkbookTest::failedSaveLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    Workbook book = Workbook::open(path);
    book.sheet(QStringLiteral("Первый")).setNumber(3, 2, 9);
    // A save to a folder that does not exist throws, and so does writing infinity into a cell.
    QVERIFY_THROWS_EXCEPTION(Error, book.saveAs(dir.filePath(QStringLiteral("no/such/folder/x.xlsx"))));
    QVERIFY_THROWS_EXCEPTION(Error, book.sheet(QStringLiteral("Первый")).setNumber(1, 1, qInf()));
    // save must throw once the folder is read-only. The check runs only if the folder really
    // became unwritable, since the permission change can have no effect for some users.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool readOnly = !QFileInfo(dir.path()).isWritable();
    if (readOnly)
        QVERIFY_THROWS_EXCEPTION(Error, book.save());
    // Write permission is restored so QTemporaryDir can delete the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // B3 is still empty and only sample.xlsx is in the folder, so no failed save replaced the file
    // or left another file behind.
    QVERIFY(Workbook::open(path).sheet(QStringLiteral("Первый")).value(3, 2).isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sample.xlsx")});
}

void WorkbookTest::templatesAreReproducible()
{
    // Two builds of the export layout must give identical bytes. When STADEX_TEMPLATES names a
    // folder, its outstadex.xlsx must match them byte for byte.
    const QByteArray once = workbookBytes(exportWorkbookLayout());
    QCOMPARE(workbookBytes(exportWorkbookLayout()), once);
    const QString folder = qEnvironmentVariable("STADEX_TEMPLATES");
    if (folder.isEmpty())
        QSKIP("STADEX_TEMPLATES is not set");
    QFile built(QDir(folder).filePath(QStringLiteral("outstadex.xlsx")));
    QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(built.fileName()));
    QCOMPARE(built.readAll(), once);
}

void WorkbookTest::otherReaderReadsEditedWorkbooks()
{
    QTemporaryDir dir;
    const QString path = writeSample(dir);
    {
        Workbook book = Workbook::open(path);
        Sheet sheet = book.sheet(QStringLiteral("Первый"));
        sheet.setNumber(3, 2, 3.25);
        sheet.setText(3, 3, QStringLiteral("Область 36  Район 1"));
        sheet.setStyle(3, 3, book.deriveStyle(sheet.style(3, 3), 8.0, QStringLiteral("@")));
        // AN30 is row 30, column 40 (26 for A to Z plus 14 for N), and -1e-7 must read back in
        // openpyxl as the same number.
        sheet.setNumber(30, 40, -1e-7);
        sheet.copyBlock(1, 1, 4, 4, 9, 1);
        book.setActiveSheet(QStringLiteral("Второй"));
        book.save();
    }
    // The script prints one JSON object, with merges sorted so the list compares in a fixed order.
    const char *script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["Первый"]
print(json.dumps({
    "active": wb.active.title,
    "selected": [s.title for s in wb.worksheets if s.sheet_view.tabSelected],
    "B3": ws["B3"].value, "C3": ws["C3"].value, "AN30": ws["AN30"].value, "A9": ws["A9"].value,
    "C3format": ws["C3"].number_format, "C3size": ws["C3"].font.sz, "D12format": ws["D12"].number_format,
    "merged": sorted(str(r) for r in ws.merged_cells.ranges),
}, ensure_ascii=False))
)";
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    QVERIFY(process.waitForFinished(60000));
    // On a non-zero exit, the script's error output becomes the failure message.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QCOMPARE(result["active"].toString(), QStringLiteral("Второй"));
    QCOMPARE(result["selected"].toVariant().toStringList(), QStringList{QStringLiteral("Второй")});
    QCOMPARE(result["B3"].toDouble(), 3.25);
    QCOMPARE(result["C3"].toString(), QStringLiteral("Область 36  Район 1"));
    QCOMPARE(result["AN30"].toDouble(), -1e-7);
    QCOMPARE(result["A9"].toString(), QStringLiteral("Заголовок"));
    QCOMPARE(result["C3format"].toString(), QStringLiteral("@"));
    QCOMPARE(result["C3size"].toDouble(), 8.0);
    // D12 is D4 copied by copyBlock, so it must carry the "0.00" format.
    QCOMPARE(result["D12format"].toString(), QStringLiteral("0.00"));
    QCOMPARE(result["merged"].toVariant().toStringList(), (QStringList{QStringLiteral("A1:C1"), QStringLiteral("A9:C9")}));
}

QTEST_GUILESS_MAIN(WorkbookTest)
#include "tst_workbook.moc"
