/*
 * Drives the reference-book window TFormSprav through openReferenceBook() against the seeded data
 * of a Workplace. The tests check each book's caption, columns, search prompt and entries, then
 * searching, district filtering, navigation, key handling and what happens when books are swapped
 * or the window is closed. The helpers all reach the one window that existing() returns, so a book
 * must be opened before they are used. locateName() and locateCode() are also tested directly on
 * hand-made rows.
 */
#include "platform/datamodule.h"
#include "app/demodata.h"
#include "platform/windows.h"
#include "refbooks/books.h"
#include "refbooks/sprav.h"
#include "workplace.h"

#include <QComboBox>
#include <QLabel>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace stadex;

namespace {

// Returns the shared window, or null when none is open. The helpers below dereference it without a
// check.
TFormSprav *window()
{
    return TFormSprav::existing();
}

QStringList headerLabels()
{
    QStringList labels;
    QSqlQueryModel *model = window()->model();
    for (int i = 0; i < model->columnCount(); ++i)
        labels.append(model->headerData(i, Qt::Horizontal).toString());
    return labels;
}

QStringList searchList()
{
    auto *box = window()->findChild<QComboBox *>("cbSearch");
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

void choose(const QString &entry)
{
    auto *box = window()->findChild<QComboBox *>("cbSearch");
    const int index = box->findText(entry);
    // A failing QVERIFY2 returns only from this helper. The calling test is still marked failed,
    // but it continues to run.
    QVERIFY2(index >= 0, qPrintable(entry));
    box->setCurrentIndex(index);
}

void click(const char *button)
{
    window()->findChild<QToolButton *>(button)->click();
}

// Reads through the window's model, so it shows what the grid shows and not what the tables hold.
QVariant cell(int row, int column)
{
    return window()->model()->data(window()->model()->index(row, column));
}

} // namespace

class SpravTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void eachBookOpensWithItsSettings_data();
    void eachBookOpensWithItsSettings();
    void anotherBookReplacesTheContents();
    void districtsAndFarmsNeedTheRegion();
    void regionWithoutDistricts();
    void searchMovesToTheFirstMatch_data();
    void searchMovesToTheFirstMatch();
    void searchWithoutChoice();
    void farmFilterListsOneDistrict();
    void enterMovesLikeTab();
    void locateIgnoresLetterCase();
    void navigatorMovesThroughTheList();
    void closingOnlyHides();
};

void SpravTest::cleanup()
{
    delete TFormSprav::existing();
}

void SpravTest::eachBookOpensWithItsSettings_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QVariantList>("firstRow");
    QTest::addColumn<int>("rowCount");

    QTest::newRow("regions")
        << 1 << "Работа со справочниками. Кодификатор РЕГИОНОВ (РЕСПУБЛИКА, КРАЙ, ОБЛАСТЬ)"
        << QStringList{"Код региона", "Буквенный код марки ГКПЖ",
                       "Регион (Республика, Край, Область)", "Федеральный округ"}
        << "Укажите нужный Вам РЕГИОН"
        << QStringList{"Белгородская область", "Вологодская область", "Воронежская область"}
        << QVariantList{31, "БЕЛ", "Белгородская область", "Центральный"} << 3;
    QTest::newRow("districts")
        << 2 << "Работа со справочниками. Кодификатор РАЙОНОВ"
        << QStringList{"Код региона", "Регион (Республика, Край, Область)", "Код района",
                       "Наименование района"}
        << "Укажите нужный Вам РАЙОН" << QStringList{"Аннинский", "Бобровский"}
        << QVariantList{36, "Воронежская область", 1, "Аннинский"} << 2;
    QTest::newRow("farms")
        << 3 << "Работа со справочниками. Кодификатор ОРГАНИЗАЦИЙ"
        << QStringList{"Код региона", "Регион (Республика, Край, Область)", "Код района",
                       "Наименование района", "Код организации", "Наименование организации"}
        << "Укажите нужный Вам РАЙОН" << QStringList{"Аннинский", "Бобровский"}
        << QVariantList{36, "Воронежская область", 1, "Аннинский", 1, "ООО \"Заря\""} << 5;
    QTest::newRow("categories")
        << 4 << "Работа со справочниками. Кодификатор Категорий хозяйств."
        << QStringList{"Код категории", "Категория хозяйства"} << "Укажите нужную Вам КАТЕГОРИЮ"
        << QStringList{"Генофондные хозяйства", "Крестьянские (фермерские) хозяйства",
                       "Племенные заводы", "Племенные репродукторы", "Племенные хозяйства прочие",
                       "Сельскохозяйственные организации", "Товарные хозяйства"}
        << QVariantList{11, "Сельскохозяйственные организации"} << 7;
    QTest::newRow("breeds")
        << 5 << "Работа со справочниками. Кодификатор Породы КРС."
        << QStringList{"Код породы", "Порода КРС"} << "Укажите нужную Вам ПОРОДУ"
        << QStringList{"Воронежский тип", "Голштинская", "Красно-пестрая голштинская",
                       "Московский тип", "Симментальская", "Черно-пестрая"}
        << QVariantList{1, "Черно-пестрая"} << 6;
    QTest::newRow("lines")
        << 6 << "Работа со справочниками. Кодификатор Линий КРС."
        << QStringList{"Гр.родст.пород", "Код", "Кличка и ном.родоначальника линии",
                       "Марка и ном.ГКПЖ род.линии"}
        << "Укажите нужную Вам КЛИЧКУ"
        << QStringList{"Вис Айдиал 933122", "Монтвик Чифтейн 95679", "Редад 6501",
                       "Рефлекшн Соверинг 198998"}
        << QVariantList{1, 1, "Вис Айдиал 933122", "ГКПЖ-1 933122"} << 4;
    QTest::newRow("improving breeds")
        << 7 << "Работа со справочниками. Кодификатор Улучшающих пород."
        << QStringList{"Код улучшающей породы", "Улучшающая порода", "Код улучшаемой породы",
                       "Улучшаемая порода"}
        << "Укажите нужную Вам УЛУЧШАЮЩУЮ ПОРОДУ" << QStringList{"Голштинская"}
        << QVariantList{2, "Голштинская", 1, "Черно-пестрая"} << 2;
    QTest::newRow("countries")
        << 8 << "Работа со справочниками. Кодификатор СТРАН" << QStringList{"Код", "Страна"}
        << "Укажите нужную Вам СТРАНУ" << QStringList{"Канада", "Нидерланды", "Россия"}
        << QVariantList{1, "Россия"} << 3;
    QTest::newRow("bull categories")
        << 9 << "Работа со справочниками. Кодификатор КАТЕГОРИЙ БЫКОВ"
        << QStringList{"Код", "Категория быка"} << "Укажите нужную Вам КАТЕГОРИЮ"
        << QStringList{"Первый класс", "Элита", "Элита-рекорд"}
        << QVariantList{1, "Элита-рекорд"} << 3;
}

void SpravTest::eachBookOpensWithItsSettings()
{
    QFETCH(int, book);
    QFETCH(QString, caption);
    QFETCH(QStringList, labels);
    QFETCH(QString, prompt);
    QFETCH(QStringList, entries);
    QFETCH(QVariantList, firstRow);
    QFETCH(int, rowCount);

    Workplace place;
    // A region outside every federal district is left out of book 1.
    dataMdl().run("insert into spobl (kod, kodb, im, okrug) values (99, 'X', 'Нигде', 9)");
    openReferenceBook(nullptr, book);
    QVERIFY(window());
    QVERIFY(window()->isVisible());
    QVERIFY(!window()->isModal());
    QCOMPARE(place.dialogs.texts(), QStringList());
    QCOMPARE(window()->tag(), book);
    QCOMPARE(window()->windowTitle(), caption);
    QCOMPARE(headerLabels(), labels);
    QCOMPARE(window()->findChild<QLabel *>("lblSearch")->text(), prompt);
    QCOMPARE(searchList(), entries);
    // No search entry is selected until the user picks one.
    QCOMPARE(window()->findChild<QComboBox *>("cbSearch")->currentIndex(), -1);
    QCOMPARE(window()->model()->rowCount(), rowCount);
    QCOMPARE(window()->rows().first(), firstRow);
    // Filling the search list leaves the grid on the last row.
    QCOMPARE(window()->currentRow(), rowCount - 1);
    // Only books 2 and 3 show the add, edit and delete buttons. Print and search show for every
    // book.
    const bool editable = book == 2 || book == 3;
    for (const char *button : {"SpdBtnAdd", "SpdBtnEdit", "SpdBtnDelete"})
        QCOMPARE(window()->findChild<QToolButton *>(button)->isVisible(), editable);
    for (const char *button : {"SpdBtnPrint", "SpdBtnSearch"})
        QVERIFY(window()->findChild<QToolButton *>(button)->isVisible());
    // Columns are as wide as their width in characters.
    const int narrow = window()->grid()->columnWidth(0);
    QVERIFY(narrow > 0);
    QVERIFY(window()->grid()->columnWidth(1) != 0);
}

void SpravTest::anotherBookReplacesTheContents()
{
    Workplace place;
    openReferenceBook(nullptr, 3);
    TFormSprav *first = window();
    QCOMPARE(first->model()->columnCount(), 6);
    QVERIFY(first->findChild<QToolButton *>("SpdBtnAdd")->isVisible());

    // Opening another book reuses the same window object and swaps its tag, caption, columns,
    // search list and buttons.
    openReferenceBook(nullptr, 8);
    QCOMPARE(window(), first);
    QCOMPARE(first->tag(), 8);
    QCOMPARE(first->windowTitle(), QString("Работа со справочниками. Кодификатор СТРАН"));
    QCOMPARE(first->model()->columnCount(), 2);
    QCOMPARE(searchList(), (QStringList{"Канада", "Нидерланды", "Россия"}));
    QVERIFY(!first->findChild<QToolButton *>("SpdBtnAdd")->isVisible());

    // Another statement on the connection leaves the list alone.
    QSqlQuery other = dataMdl().run("select kodr, im from kodkb order by kodr desc");
    QVERIFY(other.next());
    QCOMPARE(cell(0, 1).toString(), QString("Россия"));
    QCOMPARE(first->model()->rowCount(), 3);

    // The grid is read-only.
    QVERIFY(!(first->model()->flags(first->model()->index(0, 1)) & Qt::ItemIsEditable));
    QCOMPARE(first->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void SpravTest::districtsAndFarmsNeedTheRegion()
{
    // With this seed, books 2 and 3 show the setup notice instead of opening.
    Workplace place(Workplace::Seed::Books);
    const QString notice = "Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку.";

    openReferenceBook(nullptr, 2);
    QCOMPARE(place.dialogs.texts(), QStringList{notice});
    QVERIFY(!window());

    openReferenceBook(nullptr, 5);
    place.dialogs.clear();
    // A refused book leaves the open window on its previous book (5) with that book's rows.
    openReferenceBook(nullptr, 3);
    QCOMPARE(place.dialogs.texts(), QStringList{notice});
    QCOMPARE(window()->tag(), 5);
    QCOMPARE(window()->windowTitle(), QString("Работа со справочниками. Кодификатор Породы КРС."));
    QCOMPARE(window()->model()->rowCount(), 6);
}

void SpravTest::regionWithoutDistricts()
{
    Workplace place;
    // Setting the configured region to 35 gives the district book a single row: the region's code
    // and name with null district fields.
    dataMdl().run("update k1obl set cobl=?", {35});
    openReferenceBook(nullptr, 2);
    const BookRows rows = window()->rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].mid(0, 2), (QVariantList{35, "Вологодская область"}));
    QVERIFY(rows[0][2].isNull() && rows[0][3].isNull());
    // The null district name appears as one empty entry, and searching with it gives the same
    // notice as searching with nothing chosen.
    QCOMPARE(searchList(), QStringList{QString()});
    choose(QString());
    click("SpdBtnSearch");
    QCOMPARE(place.dialogs.texts(), QStringList{"Ничего не выбрано."});
}

void SpravTest::searchMovesToTheFirstMatch_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("row");
    QTest::newRow("region") << 1 << "Воронежская область" << 2;
    QTest::newRow("district") << 2 << "Бобровский" << 1;
    QTest::newRow("category") << 4 << "Товарные хозяйства" << 5;
    QTest::newRow("breed") << 5 << "Воронежский тип" << 3;
    QTest::newRow("line") << 6 << "Редад 6501" << 3;
    QTest::newRow("improving breed") << 7 << "Голштинская" << 0;
    QTest::newRow("country") << 8 << "Нидерланды" << 1;
    QTest::newRow("bull category") << 9 << "Первый класс" << 2;
}

void SpravTest::searchMovesToTheFirstMatch()
{
    QFETCH(int, book);
    QFETCH(QString, entry);
    QFETCH(int, row);
    Workplace place;
    openReferenceBook(nullptr, book);
    // Start away from the expected row, at the last row or at row 0 when the expected row is the
    // last, so that the move after the search can be seen.
    window()->setCurrentRow(window()->model()->rowCount() - 1);
    if (row == window()->model()->rowCount() - 1)
        window()->setCurrentRow(0);
    choose(entry);
    click("SpdBtnSearch");
    QCOMPARE(place.dialogs.texts(), QStringList());
    QCOMPARE(window()->currentRow(), row);
}

void SpravTest::searchWithoutChoice()
{
    Workplace place;
    openReferenceBook(nullptr, 5);
    window()->setCurrentRow(2);
    click("SpdBtnSearch");
    QCOMPARE(place.dialogs.texts(), QStringList{"Ничего не выбрано."});
    QCOMPARE(window()->currentRow(), 2);
}

void SpravTest::farmFilterListsOneDistrict()
{
    Workplace place;
    // The new district has no farms. Its apostrophe checks that the chosen name reaches the filter
    // intact.
    dataMdl().run("insert into kodra (kodr, kodraj, im) values (?, ?, ?)",
                  {demo::kRegion, 3, "Ольх'овский"});
    // The same district code in another region brings no farms in.
    dataMdl().run("insert into kodxoz (kodr, kodraj, kodx, im) values (31, 2, 7, 'Чужое')");
    openReferenceBook(nullptr, 3);
    QCOMPARE(searchList(), (QStringList{"Аннинский", "Бобровский", "Ольх'овский"}));

    choose("Бобровский");
    click("SpdBtnSearch");
    QCOMPARE(window()->rows(),
             (BookRows{{36, "Воронежская область", 2, "Бобровский", 1, "ЗАО Колос"},
                       {36, "Воронежская область", 2, "Бобровский", 2, "КФХ Петров"}}));
    QCOMPARE(headerLabels().size(), 6);

    // A district without farms (and with an apostrophe) gives an empty list.
    choose("Ольх'овский");
    click("SpdBtnSearch");
    QCOMPARE(place.dialogs.texts(), QStringList());
    QCOMPARE(window()->model()->rowCount(), 0);
    // The search list stays as it was.
    QCOMPARE(searchList().size(), 3);
}

void SpravTest::enterMovesLikeTab()
{
    Workplace place;
    openReferenceBook(nullptr, 2);
    QTableView *grid = window()->grid();
    grid->setFocus();
    grid->setCurrentIndex(window()->model()->index(0, 0));
    // Return and keypad Enter both move one column right, like Tab.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentIndex(), window()->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(grid->currentIndex(), window()->model()->index(0, 2));
    // The district table still holds 3 rows, so the key presses changed no data.
    QCOMPARE(dataMdl().scalar("select count(*) from kodra").toInt(), 3);
}

void SpravTest::locateIgnoresLetterCase()
{
    // The name matching ignores case, Ё included, and needs the whole name. "Аннинск" does not
    // match, and "5%" does not match "50%". locateCode finds code 3 at row index 2 in column 0,
    // and a miss gives an empty optional.
    const BookRows rows{{1, "Аннинский"}, {2, "Ёлкинский"}, {3, "ЁЛКИНСКИЙ"}, {4, "50%"}};
    QCOMPARE(locateName(rows, 1, "аннинский"), std::optional<int>(0));
    QCOMPARE(locateName(rows, 1, "ёлкинский"), std::optional<int>(1));
    QCOMPARE(locateName(rows, 1, "5%"), std::optional<int>());
    QCOMPARE(locateName(rows, 1, "Аннинск"), std::optional<int>());
    QCOMPARE(locateCode(rows, 0, 3), std::optional<int>(2));
}

void SpravTest::navigatorMovesThroughTheList()
{
    Workplace place;
    openReferenceBook(nullptr, 4);
    QWidget *navigator = window()->findChild<QWidget *>("DBNavigatorSprav");
    QVERIFY(navigator);
    auto press = [&](const char *button) { navigator->findChild<QToolButton *>(button)->click(); };
    // Prior on row 0 and Next on the last row (6 of the 7 categories) leave the row where it is.
    press("nbFirst");
    QCOMPARE(window()->currentRow(), 0);
    press("nbPrior");
    QCOMPARE(window()->currentRow(), 0);
    press("nbNext");
    QCOMPARE(window()->currentRow(), 1);
    press("nbLast");
    QCOMPARE(window()->currentRow(), 6);
    press("nbNext");
    QCOMPARE(window()->currentRow(), 6);
    press("nbPrior");
    QCOMPARE(window()->currentRow(), 5);
}

void SpravTest::closingOnlyHides()
{
    Workplace place;
    openReferenceBook(nullptr, 1);
    TFormSprav *first = window();
    // Closing only hides the window. existing() still returns it, and the next open shows the same
    // object with the new book.
    first->close();
    QVERIFY(!first->isVisible());
    QCOMPARE(window(), first);
    openReferenceBook(nullptr, 9);
    QCOMPARE(window(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->tag(), 9);
}

QTEST_MAIN(SpravTest)
#include "tst_sprav.moc"
