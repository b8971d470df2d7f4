/*
 * Tests how reference books become printable lists and what the print button writes to disk. The
 * pure tests call referenceList() with hand-made rows and check the title position, the head
 * rectangles and the cell positions, including how splitCategoryName() breaks long category names
 * over several rows. The print tests open a book in the shared TFormSprav window, press its print
 * button and read the written xlsx back, either through a python3 openpyxl subprocess or the
 * project's Workbook reader. cleanup() deletes the window after each test so that no window
 * carries over into the next one.
 */
#include "platform/datamodule.h"
#include "platform/windows.h"
#include "refbooks/reflist.h"
#include "refbooks/sprav.h"
#include "workplace.h"

#include "workbook/workbook.h"

#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QToolButton>
#include <QtTest>

using namespace stadex;

namespace {

// The cells of the list as "row:column=value" in list order.
QStringList cellTexts(const ReferenceList &list)
{
    QStringList texts;
    for (const ListCell &cell : list.cells)
        texts.append(QStringLiteral("%1:%2=%3").arg(cell.row).arg(cell.column).arg(cell.value.toString()));
    return texts;
}

// Formats each head as "top,left:bottom,right text", so a head covering rows 4 to 5 in column 1
// reads "4,1:5,1 ..." and the expected lists can spell out merged areas directly.
QStringList headTexts(const ReferenceList &list)
{
    QStringList texts;
    for (const ListHead &head : list.heads)
        texts.append(QStringLiteral("%1,%2:%3,%4 %5")
                         .arg(head.top).arg(head.left).arg(head.bottom).arg(head.right).arg(head.text));
    return texts;
}
// Reads the workbook with openpyxl: every cell holding a value with its
// type and font size, the merged ranges, and the borders of the heads.
QJsonObject readWithOpenpyxl(const QString &path)
{
    // Only rows 4 and 5 are scanned for borders and wrapping, because those are the head rows of
    // every list. Cells without a value are left out, so a missing key means the cell is empty.
    static const char script[] = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            cells[c.coordinate] = [c.value, type(c.value).__name__, c.font.sz]
borders = {}
for row in ws.iter_rows(min_row=4, max_row=5):
    for c in row:
        b = c.border
        if b.left.style or b.top.style:
            borders[c.coordinate] = [b.left.style, b.right.style, b.top.style, b.bottom.style]
print(json.dumps({"sheets": len(wb.worksheets), "cells": cells, "borders": borders,
                  "merged": sorted(str(r) for r in ws.merged_cells.ranges),
                  "wrap": [c.coordinate for row in ws.iter_rows(min_row=4, max_row=5) for c in row
                           if c.alignment.wrap_text]}, ensure_ascii=False))
)";
    QProcess process;
    // The script goes in as the -c argument and the workbook path becomes sys.argv[1].
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // A timeout after 60 seconds or a non-zero exit logs the script's stderr and returns an empty
    // object, which the callers catch with an isEmpty check.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Presses the print button of the open reference window. A book must already be open, because the
// result of existing() is used without a check.
void print()
{
    TFormSprav::existing()->findChild<QToolButton *>("SpdBtnPrint")->click();
}

// A launcher whose open() always reports failure, so the test can reach the branch where the
// written file cannot be shown.
class FailingLauncher : public Launcher {
public:
    bool open(const QString &) override { return false; }
};

} // namespace

class RefListTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void splitCategoryName_data();
    void splitCategoryName();
    void regionsList();
    void linesStartOneRowLower();
    void longCategoryContinuesOnFurtherRows();
    void emptyBookHasTitleAndHeads();
    void eachBookHasItsHeads_data();
    void eachBookHasItsHeads();
    void filteredFarmsOnly();
    void printedListReadsBack();
    void printedLinesAndRegions();
    void listThatCannotBeOpened();
};

// Deleting the shared window after each test keeps state, such as the current book and row, from
// leaking into the next test.
void RefListTest::cleanup()
{
    delete TFormSprav::existing();
}

void RefListTest::splitCategoryName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("pieces");
    // The rows show the splitting rule. A name of 45 characters or fewer stays whole, a name
    // without a suitable blank stays whole, and a blank at index 10 does not split. A blank at
    // index 44 or 49 ends the first piece, and the blank stays in that piece. Later pieces hold at
    // most 50 characters, so the 101 characters after "x44 " become 50, 50 and 1.
    const QString x44 = QString(44, 'x');
    QTest::newRow("short") << "Товарные хозяйства" << QStringList{"Товарные хозяйства"};
    QTest::newRow("exactly 45") << QString(45, 'a') << QStringList{QString(45, 'a')};
    QTest::newRow("46 without blank") << QString(46, 'b') << QStringList{QString(46, 'b')};
    QTest::newRow("blank only before 45")
        << QString(10, 'c') + " " + QString(50, 'c') << QStringList{QString(10, 'c') + " " + QString(50, 'c')};
    QTest::newRow("blank at 45") << x44 + " " + "yy" << QStringList{x44 + " ", "yy"};
    QTest::newRow("blank at 50, 60 long")
        << QString(49, 'd') + " " + QString(10, 'e') << QStringList{QString(49, 'd') + " ", QString(10, 'e')};
    QTest::newRow("more than 50 after the blank")
        << x44 + " " + QString(50, 'f') + QString(50, 'g') + "h"
        << QStringList{x44 + " ", QString(50, 'f'), QString(50, 'g'), "h"};
}

void RefListTest::splitCategoryName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, pieces);
    QCOMPARE(stadex::splitCategoryName(name), pieces);
    // Joining the pieces gives back the exact name, so the split never drops or adds characters.
    QCOMPARE(stadex::splitCategoryName(name).join(QString()), name);
}

void RefListTest::regionsList()
{
    // Each value column of book 1 spans several sheet columns, so row values land in columns 1, 3,
    // 5 and 9, under heads that start at the same columns.
    const ReferenceList list =
        referenceList(1, {{31, "БЕЛ", "Белгородская область", "Центральный"},
                          {36, "ВРЖ", "Воронежская область", "Центральный"}});
    QCOMPARE(list.title, QString("СПИСОК КОДИФИКАТОРОВ РЕГИОНОВ"));
    QCOMPARE(list.titleRow, 2);
    QCOMPARE(list.titleColumn, 3);
    QCOMPARE(headTexts(list),
             (QStringList{"4,1:4,2 Код региона", "4,3:4,4 Букв.код марки ГКПЖ",
                          "4,5:4,8 Регион (Республика, Край, Область)", "4,9:4,12 Федеральный округ"}));
    QCOMPARE(cellTexts(list),
             (QStringList{"5:1=31", "5:3=БЕЛ", "5:5=Белгородская область", "5:9=Центральный",
                          "6:1=36", "6:3=ВРЖ", "6:5=Воронежская область", "6:9=Центральный"}));
    // Codes are numbers, names are texts.
    QCOMPARE(list.cells[0].value.typeId(), int(QMetaType::LongLong));
    QCOMPARE(list.cells[1].value.typeId(), int(QMetaType::QString));
}

void RefListTest::linesStartOneRowLower()
{
    // The heads of book 6 span rows 4 and 5, so the data starts on row 6 and not on row 5.
    const ReferenceList list = referenceList(6, {{1, 1, "Вис Айдиал 933122", "ГКПЖ-1 933122"}});
    QCOMPARE(list.firstDataRow, 6);
    QCOMPARE(headTexts(list),
             (QStringList{"4,1:5,1 Гр.родст. пород", "4,2:5,2 Код                      ",
                          "4,3:5,5 Кличка и ном. родоначальника линии",
                          "4,6:5,7 Марка и ном.ГКПЖ род. линии"}));
    QVERIFY(list.heads[0].wrap && list.heads[2].wrap && list.heads[3].wrap);
    QVERIFY(list.heads[1].justifyVertically && !list.heads[1].wrap);
    // This head is padded to "Код" plus 22 blanks and is justified vertically without wrapping,
    // while heads 0, 2 and 3 wrap.
    QCOMPARE(list.heads[1].text, QString("Код") + QString(22, ' '));
    QCOMPARE(cellTexts(list),
             (QStringList{"6:1=1", "6:2=1", "6:3=Вис Айдиал 933122", "6:6=ГКПЖ-1 933122"}));
}

void RefListTest::longCategoryContinuesOnFurtherRows()
{
    const QString first = QString(49, 'a') + " ";
    const QString name = first + QString(50, 'b') + "cc";
    // The 45-character name fits on one row. The name with code 21 is 49+1+50+2 characters, so it
    // splits into three pieces on rows 6 to 8, and only row 6 gets the code. The next entry
    // continues on row 9.
    const ReferenceList list = referenceList(
        4, {{11, QString(45, 'z')}, {21, name}, {22, "Племенные репродукторы"}});
    QCOMPARE(cellTexts(list),
             (QStringList{"5:1=11", "5:2=" + QString(45, 'z'), "6:1=21", "6:2=" + first,
                          "7:2=" + QString(50, 'b'), "8:2=cc", "9:1=22", "9:2=Племенные репродукторы"}));
}

void RefListTest::emptyBookHasTitleAndHeads()
{
    // With no rows, book 8 still produces its title and both heads, and no cells.
    const ReferenceList list = referenceList(8, {});
    QCOMPARE(list.title, QString("СПИСОК КОДИФИКАТОРОВ СТРАН"));
    QCOMPARE(list.heads.size(), 2);
    QVERIFY(list.cells.isEmpty());
}

void RefListTest::eachBookHasItsHeads_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("titleColumn");
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("2") << 2 << "СПИСОК КОДИФИКАТОРОВ РАЙОНОВ" << 4
                       << QStringList{"4,1:4,2 Код региона", "4,3:4,5 Регион(Республика,Край,Обл.)",
                                      "4,6:4,6 Код рай.", "4,7:4,9 Наименование района"}
                       << QVariantList{36, "Воронежская область", 1, "Аннинский"}
                       << QStringList{"5:1=36", "5:3=Воронежская область", "5:6=1", "5:7=Аннинский"};
    // Book 3 leaves out the region and district codes: the six values give four cells, and the
    // region name starts in column 1.
    QTest::newRow("3") << 3 << "СПИСОК КОДИФИКАТОРОВ ОРГАНИЗАЦИЙ" << 4
                       << QStringList{"4,1:4,3 Регион(Республика,Край,Обл.)",
                                      "4,4:4,6 Наименование района", "4,7:4,7 Код орг-ии",
                                      "4,8:4,10 Наименование организации"}
                       << QVariantList{36, "Воронежская область", 1, "Аннинский", 2, "СХА Рассвет"}
                       << QStringList{"5:1=Воронежская область", "5:4=Аннинский", "5:7=2",
                                      "5:8=СХА Рассвет"};
    QTest::newRow("4") << 4 << "СПИСОК КОДИФИКАТОРОВ ВИДОВ ДЕЯТЕЛЬНОСТИ" << 2
                       << QStringList{"4,1:4,1 Код", "4,2:4,6 Категория ВИДА ДЕЯТЕЛЬНОСТИ"}
                       << QVariantList{11, "Сельскохозяйственные организации"}
                       << QStringList{"5:1=11", "5:2=Сельскохозяйственные организации"};
    QTest::newRow("5") << 5 << "СПИСОК КОДИФИКАТОРОВ ПОРОД КРС" << 1
                       << QStringList{"4,1:4,2 Код", "4,3:4,5 Порода КРС"}
                       << QVariantList{1, "Черно-пестрая"} << QStringList{"5:1=1", "5:3=Черно-пестрая"};
    QTest::newRow("7") << 7 << "СПИСОК КОДИФИКАТОРОВ Улучшающих пород" << 2
                       << QStringList{"4,1:4,1 Код", "4,2:4,3 Улучшающая порода", "4,4:4,4 Код",
                                      "4,5:4,6 Улучшаемая порода"}
                       << QVariantList{2, "Голштинская", 3, "Симментальская"}
                       << QStringList{"5:1=2", "5:2=Голштинская", "5:4=3", "5:5=Симментальская"};
    QTest::newRow("9") << 9 << "СПИСОК КОДИФИКАТОРОВ БЫКОВ" << 2
                       << QStringList{"4,1:4,2 Код", "4,3:4,5 Категория быка"}
                       << QVariantList{1, "Элита-рекорд"} << QStringList{"5:1=1", "5:3=Элита-рекорд"};
}

void RefListTest::eachBookHasItsHeads()
{
    QFETCH(int, book);
    QFETCH(QString, title);
    QFETCH(int, titleColumn);
    QFETCH(QStringList, heads);
    QFETCH(QVariantList, row);
    QFETCH(QStringList, cells);
    const ReferenceList list = referenceList(book, {row});
    QCOMPARE(list.title, title);
    QCOMPARE(list.titleColumn, titleColumn);
    QCOMPARE(headTexts(list), heads);
    QCOMPARE(cellTexts(list), cells);
}

void RefListTest::filteredFarmsOnly()
{
    // After the search, rows() holds only the farms of the chosen district, so the list contains
    // just those two.
    Workplace place;
    openReferenceBook(nullptr, 3);
    TFormSprav *window = TFormSprav::existing();
    auto *box = window->findChild<QComboBox *>("cbSearch");
    box->setCurrentIndex(box->findText("Бобровский"));
    window->findChild<QToolButton *>("SpdBtnSearch")->click();
    const ReferenceList list = referenceList(3, window->rows());
    QCOMPARE(cellTexts(list),
             (QStringList{"5:1=Воронежская область", "5:4=Бобровский", "5:7=1", "5:8=ЗАО Колос",
                          "6:1=Воронежская область", "6:4=Бобровский", "6:7=2", "6:8=КФХ Петров"}));
}

void RefListTest::printedListReadsBack()
{
    Workplace place;
    // The first piece is 44 characters plus a blank (45 in all), the second is 50 letters, and
    // "конец" is the third. Category 25 therefore fills B10 to B12, with its code only in A10.
    const QString first = QString("Племенные хозяйства прочих форм собственности и ").left(44) + " ";
    const QString second = QString(50, QChar(0x0436)); // ж
    const QString name = first + second + "конец";
    // Code 25 sorts between 24 and 31, which puts the long name in the middle of the printed list.
    dataMdl().run("insert into kodkx (kkx, imy) values (25, ?)", {name});
    openReferenceBook(nullptr, 4);
    print();
    const QString path = place.path("doc/sprav4.xlsx");
    // The written file is handed to the launcher once, and no dialog is shown.
    QCOMPARE(place.launcher.opened, QStringList{path});
    QCOMPARE(place.dialogs.texts(), QStringList());
    QCOMPARE(TFormSprav::existing()->currentRow(), 7);

    const QJsonObject book = readWithOpenpyxl(path);
    QVERIFY(!book.isEmpty());
    QCOMPARE(book["sheets"].toInt(), 1);
    const QJsonObject cells = book["cells"].toObject();
    auto value = [&](const char *cell) { return cells[cell].toArray().at(0).toVariant(); };
    auto type = [&](const char *cell) { return cells[cell].toArray().at(1).toString(); };
    QCOMPARE(value("B2").toString(), QString("СПИСОК КОДИФИКАТОРОВ ВИДОВ ДЕЯТЕЛЬНОСТИ"));
    QCOMPARE(value("A4").toString(), QString("Код"));
    QCOMPARE(value("B4").toString(), QString("Категория ВИДА ДЕЯТЕЛЬНОСТИ"));
    // One entry per sheet row from row 5 to row 14. An empty string marks a continuation row,
    // where column A must have no cell at all.
    const QStringList codes{"11", "21", "22", "23", "24", "25", "", "", "31", "41"};
    for (int i = 0; i < codes.size(); ++i) {
        const QByteArray a = "A" + QByteArray::number(5 + i);
        if (codes[i].isEmpty()) {
            QVERIFY2(!cells.contains(a), a.constData());
        } else {
            QCOMPARE(value(a.constData()).toInt(), codes[i].toInt());
            QCOMPARE(type(a.constData()), QString("int"));
        }
    }
    QCOMPARE(value("B5").toString(), QString("Сельскохозяйственные организации"));
    QCOMPARE(value("B10").toString(), first);
    QCOMPARE(value("B11").toString(), second);
    QCOMPARE(value("B12").toString(), QString("конец"));
    QCOMPARE(value("B13").toString(), QString("Товарные хозяйства"));
    QCOMPARE(value("B14").toString(), QString("Крестьянские (фермерские) хозяйства"));
    // 3 is the title plus two heads, 2 × 8 is the code and the first name piece of eight
    // categories, and 2 is the two continuation pieces: 21 cells.
    QCOMPARE(cells.size(), 3 + 2 * 8 + 2);
    for (const QString &cell : cells.keys())
        QVERIFY2(cells[cell].toArray().at(2).toDouble() == 9.0, qPrintable(cell));
    // Only the category head is merged, over columns 2 to 6. The code head covers one column and
    // needs no merge.
    QCOMPARE(book["merged"].toVariant().toStringList(), QStringList{"B4:F4"});
    const QJsonObject borders = book["borders"].toObject();
    // Each cell inside the merged head carries its own border, so A4 to F4 all show up.
    QCOMPARE(borders.keys(), (QStringList{"A4", "B4", "C4", "D4", "E4", "F4"}));
    QCOMPARE(borders["A4"].toVariant().toStringList(), (QStringList{"thin", "thin", "thin", "thin"}));

    // A second print writes the file anew.
    dataMdl().run("delete from kodkx where kkx=25");
    openReferenceBook(nullptr, 4);
    print();
    QCOMPARE(place.launcher.opened, (QStringList{path, path}));
    QCOMPARE(readWithOpenpyxl(path)["cells"].toObject().size(), 3 + 2 * 7);
}

void RefListTest::printedLinesAndRegions()
{
    Workplace place;
    openReferenceBook(nullptr, 6);
    print();
    // The project reader addresses cells by 1-based (row, column), the same numbering as the list.
    Workbook lines = Workbook::open(place.path("doc/sprav6.xlsx"));
    Sheet sheet = lines.sheet(lines.sheetNames().first());
    QCOMPARE(sheet.value(4, 2).text, QString("Код") + QString(22, ' '));
    QCOMPARE(sheet.mergedRanges(), (QStringList{"A4:A5", "B4:B5", "C4:E5", "F4:G5"}));
    // Row 5 belongs to the two-row heads of book 6, so column A there has no value.
    QVERIFY(sheet.value(5, 1).isEmpty());
    QCOMPARE(sheet.value(6, 1).kind, CellValue::Kind::Number);
    QCOMPARE(sheet.value(6, 3).text, QString("Вис Айдиал 933122"));
    QCOMPARE(sheet.value(9, 3).text, QString("Редад 6501"));
    QCOMPARE(sheet.value(9, 6).text, QString("ГКПЖ-2 6501"));

    openReferenceBook(nullptr, 1);
    print();
    Workbook regions = Workbook::open(place.path("doc/sprav1.xlsx"));
    Sheet list = regions.sheet(regions.sheetNames().first());
    QCOMPARE(list.value(2, 3).text, QString("СПИСОК КОДИФИКАТОРОВ РЕГИОНОВ"));
    QCOMPARE(list.mergedRanges(), (QStringList{"A4:B4", "C4:D4", "E4:H4", "I4:L4"}));
    // Region codes come back as numbers (31.0) and not as text.
    QCOMPARE(list.value(5, 1).number, 31.0);
    QCOMPARE(list.value(5, 3).text, QString("БЕЛ"));
    QCOMPARE(list.value(7, 5).text, QString("Воронежская область"));
    QCOMPARE(list.value(7, 9).text, QString("Центральный"));
    // The data cells read back with the same 9-point font that openpyxl sees.
    QCOMPARE(regions.fontSize(list.style(7, 9)), 9.0);
    QCOMPARE(place.launcher.opened.size(), 2);
}

void RefListTest::listThatCannotBeOpened()
{
    Workplace place;
    FailingLauncher failing;
    // For the scope's lifetime the failing launcher stands in for the one the workplace provides,
    // so only this test sees the open fail.
    ServicesScope scope(Services{nullptr, &failing, nullptr, nullptr});
    openReferenceBook(nullptr, 9);
    print();
    // The notice names the file that was written.
    QCOMPARE(place.dialogs.texts(),
             QStringList{"Не могу открыть Excel!\n" + workbookNotOpenedNotice(place.path("doc/sprav9.xlsx"))});
    QVERIFY(place.dialogs.lastText().contains(place.path("doc/sprav9.xlsx")));
    // The workbook is still written even though it could not be opened.
    QVERIFY(QFileInfo::exists(place.path("doc/sprav9.xlsx")));
}

QTEST_MAIN(RefListTest)
#include "tst_reflist.moc"
