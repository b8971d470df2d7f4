#include "app/datamodule.h"
#include "app/windows.h"
#include "refbooks/reflist.h"
#include "refbooks/sprav.h"
#include "workplace.h"

#include <QComboBox>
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

QStringList headTexts(const ReferenceList &list)
{
    QStringList texts;
    for (const ListHead &head : list.heads)
        texts.append(QStringLiteral("%1,%2:%3,%4 %5")
                         .arg(head.top).arg(head.left).arg(head.bottom).arg(head.right).arg(head.text));
    return texts;
}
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
};

void RefListTest::cleanup()
{
    delete TFormSprav::existing();
}

void RefListTest::splitCategoryName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("pieces");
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
    QCOMPARE(stadex::splitCategoryName(name).join(QString()), name);
}

void RefListTest::regionsList()
{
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
    const ReferenceList list = referenceList(6, {{1, 1, "Вис Айдиал 933122", "ГКПЖ-1 933122"}});
    QCOMPARE(list.firstDataRow, 6);
    QCOMPARE(headTexts(list),
             (QStringList{"4,1:5,1 Гр.родст. пород", "4,2:5,2 Код                      ",
                          "4,3:5,5 Кличка и ном. родоначальника линии",
                          "4,6:5,7 Марка и ном.ГКПЖ род. линии"}));
    QVERIFY(list.heads[0].wrap && list.heads[2].wrap && list.heads[3].wrap);
    QVERIFY(list.heads[1].justifyVertically && !list.heads[1].wrap);
    QCOMPARE(list.heads[1].text, QString("Код") + QString(22, ' '));
    QCOMPARE(cellTexts(list),
             (QStringList{"6:1=1", "6:2=1", "6:3=Вис Айдиал 933122", "6:6=ГКПЖ-1 933122"}));
}

void RefListTest::longCategoryContinuesOnFurtherRows()
{
    const QString first = QString(49, 'a') + " ";
    const QString name = first + QString(50, 'b') + "cc";
    const ReferenceList list = referenceList(
        4, {{11, QString(45, 'z')}, {21, name}, {22, "Племенные репродукторы"}});
    QCOMPARE(cellTexts(list),
             (QStringList{"5:1=11", "5:2=" + QString(45, 'z'), "6:1=21", "6:2=" + first,
                          "7:2=" + QString(50, 'b'), "8:2=cc", "9:1=22", "9:2=Племенные репродукторы"}));
}

void RefListTest::emptyBookHasTitleAndHeads()
{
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

QTEST_MAIN(RefListTest)
#include "tst_reflist.moc"
