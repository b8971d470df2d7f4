/*
 * Drives key choice on the main window. Action1 starts entry mode and fills the district, farm,
 * category, breed and type combo boxes from the reference books of the stored region. btnChoose or
 * chooseKey then turns the chosen names into codes in appState().key and the current names. The
 * KeyChoice helper picks an item as a click would, by setting the index and emitting activated, or
 * types text that triggers no activation. A district pick refills the farm list and a breed pick
 * refills the type list, so the order of picks matters.
 */
#include "platform/datamodule.h"
#include "app/demodata.h"
#include "refbooks/keychoice.h"
#include "app/mainwindow.h"
#include "platform/state.h"
#include "modalcloser.h"
#include "entry/formtable.h"
#include "workplace.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace stadex;

namespace {
// Returns the item texts of a combo in list order.
QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

// The operator's steps on the main window.
struct KeyChoice {
    // Constructing the helper triggers Action1, so every test starts with the lists filled.
    TFormMain window;

    KeyChoice() { window.findChild<QAction *>("Action1")->trigger(); }

    // Returns null when no combo has that object name.
    QComboBox *list(const char *name) { return window.findChild<QComboBox *>(QString::fromLatin1(name)); }
    QString label(const char *name) { return window.findChild<QLabel *>(QString::fromLatin1(name))->text(); }

    // Picks an item from the list, as a click in its drop-down does.
    void pick(const char *name, const QString &item)
    {
        QComboBox *combo = list(name);
        // findText matches the whole text by default; an absent item fails the test with its text
        // as the message.
        const int index = combo->findText(item);
        QVERIFY2(index >= 0, qPrintable(item));
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user interaction,
        // so it is emitted here to run the window's refill handlers.
        emit combo->activated(index);
    }
    // Typing only changes the edit text and emits no activated, so dependent lists are not
    // refilled.
    void type(const char *name, const QString &text) { list(name)->setEditText(text); }

    // The district comes before the farm and the breed before the type, because each of those
    // picks refills the list after it.
    void pickAll(const QString &district, const QString &farm, const QString &category, const QString &breed,
                 const QString &breedType)
    {
        pick("cbRajon", district);
        pick("cbXoz", farm);
        pick("cbKatXoz", category);
        pick("cbKodPor", breed);
        pick("cbTyp", breedType);
    }
    void pickDefault()
    {
        // The choice that maps to district 1, farm 3, category 21, breed 1 and type 11 in
        // fullChoiceStoresKeyAndNames.
        pickAll("Аннинский", "ПЗ Дружба", "Племенные заводы", "Черно-пестрая", "Воронежский тип");
    }
    void clickChoose() { window.findChild<QPushButton *>("btnChoose")->click(); }
};

// The prompt of key choice; its leading blank is part of the compared text.
const QString kStartPrompt =
    " Режим ввода. Выбирайте сначала РАЙОН, а потом ХОЗЯЙСТВО, КОД КАТЕГОРИИ ХОЗЯЙСТВА и КОД ПОРОДЫ.";
} // namespace

class KeyChoiceTest : public QObject {
    Q_OBJECT
private slots:
    void enterFillsTheListsOfTheRegion();
    void districtFillsItsFarms();
    void breedFillsItsTypes();
    void breedWithoutTypesLeavesAnEmptyList();
    void emptyListIsRefused();
    void fullChoiceStoresKeyAndNames();
    void typedNamesIgnoreLetterCase();
    void nameWithoutCodeIsRefused_data();
    void nameWithoutCodeIsRefused();
    void regionAndYearAreThoseOfTheEnterAction();
    void namesWithAnApostrophe();
    void emptySettingsRowAsksForTheFirstSettings();
    void enterOpensTheEntryWindow();
};

void KeyChoiceTest::enterFillsTheListsOfTheRegion()
{
    Workplace place;
    KeyChoice choice;
    QCOMPARE(choice.window.prompt(), kStartPrompt);
    QCOMPARE(choice.label("Label1"),
             QString("СВОД БОНИТИРОВКИ КРУПНОГО РОГАТОГО СКОТА МОЛОЧНОГО НАПРАВЛЕНИЯ"));
    QCOMPARE(choice.label("lblRegion"), QString("Воронежская область"));
    QCOMPARE(choice.label("lblYear"), QString("2025"));
    // Only the stored region's districts are offered; Алексеевский appears once the region becomes
    // Белгородская область.
    QCOMPARE(itemsOf(choice.list("cbRajon")), (QStringList{"Аннинский", "Бобровский"}));
    QCOMPARE(itemsOf(choice.list("cbKatXoz")).size(), 7);
    QCOMPARE(itemsOf(choice.list("cbKatXoz")).first(), QString("Сельскохозяйственные организации"));
    QCOMPARE(itemsOf(choice.list("cbKodPor")),
             (QStringList{"Воронежский тип", "Голштинская", "Красно-пестрая голштинская", "Московский тип",
                          "Симментальская", "Черно-пестрая"}));
    // Nothing is preselected, so each list must be chosen.
    for (const char *name : {"cbRajon", "cbKatXoz", "cbKodPor"})
        QVERIFY2(choice.list(name)->currentText().isEmpty(), name);
    QVERIFY(choice.window.findChild<QPushButton *>("btnChoose")->isEnabled());
    QCOMPARE(appState().key.kobl, QString("36"));
    QCOMPARE(appState().key.god, QString("2025"));
    QCOMPARE(appState().curOblName, QString("Воронежская область"));
    QVERIFY(place.dialogs.shown().isEmpty());
}

void KeyChoiceTest::districtFillsItsFarms()
{
    Workplace place;
    KeyChoice choice;
    choice.pick("cbRajon", "Аннинский");
    // Farms come in the order the window receives them, not alphabetically, since ПЗ Дружба
    // follows СХА Рассвет.
    QCOMPARE(itemsOf(choice.list("cbXoz")), (QStringList{"ООО \"Заря\"", "СХА Рассвет", "ПЗ Дружба"}));
    QCOMPARE(appState().districtPick, QString("Аннинский"));
    choice.pick("cbXoz", "СХА Рассвет");

    // A new district refills the farm list and clears the farm chosen before, so the later choice
    // lacks a farm and is refused.
    choice.pick("cbRajon", "Бобровский");
    QCOMPARE(itemsOf(choice.list("cbXoz")), (QStringList{"ЗАО Колос", "КФХ Петров"}));
    QCOMPARE(choice.list("cbXoz")->currentText(), QString());

    choice.pick("cbKatXoz", "Племенные заводы");
    choice.pick("cbKodPor", "Голштинская");
    choice.pick("cbTyp", "Красно-пестрая голштинская");
    choice.clickChoose();
    QCOMPARE(place.dialogs.texts(), QStringList{"Нужно выбрать все параметры!"});
}

void KeyChoiceTest::breedFillsItsTypes()
{
    Workplace place;
    KeyChoice choice;
    choice.pick("cbKodPor", "Черно-пестрая");
    QCOMPARE(itemsOf(choice.list("cbTyp")), (QStringList{"Воронежский тип", "Московский тип", "Черно-пестрая"}));
    QCOMPARE(appState().curPorName, QString("Черно-пестрая"));
    choice.pick("cbTyp", "Московский тип");
    // Changing the breed refills the type list and drops the type picked before.
    choice.pick("cbKodPor", "Голштинская");
    QCOMPARE(itemsOf(choice.list("cbTyp")), (QStringList{"Голштинская", "Красно-пестрая голштинская"}));
    QCOMPARE(choice.list("cbTyp")->currentText(), QString());
}

void KeyChoiceTest::breedWithoutTypesLeavesAnEmptyList()
{
    Workplace place;
    KeyChoice choice;
    choice.pick("cbKodPor", "Воронежский тип"); // a type: no row names it as its breed
    QVERIFY(itemsOf(choice.list("cbTyp")).isEmpty());
    choice.pick("cbRajon", "Аннинский");
    choice.pick("cbXoz", "ПЗ Дружба");
    choice.pick("cbKatXoz", "Племенные заводы");
    // The type list is empty, so nothing can be picked for it and the choice is refused.
    choice.clickChoose();
    QCOMPARE(place.dialogs.texts(), QStringList{"Нужно выбрать все параметры!"});
}

void KeyChoiceTest::emptyListIsRefused()
{
    Workplace place;
    KeyChoice choice;
    choice.pickDefault();
    choice.type("cbKatXoz", "");
    // The key is cleared first, so the empty kh afterwards shows the refused choice stored
    // nothing.
    appState().key = RecordKey();
    QVERIFY(!choice.window.chooseKey());
    QCOMPARE(place.dialogs.texts(), QStringList{"Нужно выбрать все параметры!"});
    QCOMPARE(appState().key.kh, QString());
}

void KeyChoiceTest::fullChoiceStoresKeyAndNames()
{
    Workplace place;
    KeyChoice choice;
    choice.pickDefault();
    // Set beforehand to show that a successful choice clears it.
    appState().singleTableMode = true;
    QVERIFY(choice.window.chooseKey());
    QVERIFY(place.dialogs.shown().isEmpty());
    QCOMPARE(choice.window.prompt(), QString("Работа с таблицами."));
    const RecordKey &key = appState().key;
    // The default names map to region 36, district 1, farm 3, category 21, breed 1, type 11 and
    // year 2025.
    QCOMPARE((QStringList{key.kobl, key.krn, key.kh, key.kkh, key.kpor, key.ktip, key.god}),
             (QStringList{"36", "1", "3", "21", "1", "11", "2025"}));
    const AppState &state = appState();
    QCOMPARE((QStringList{state.curOblName, state.curRajName, state.curXozName, state.curKatXozName,
                          state.curPorName, state.curTypName}),
             (QStringList{"Воронежская область", "Аннинский", "ПЗ Дружба", "Племенные заводы",
                          "Черно-пестрая", "Воронежский тип"}));
    QVERIFY(!state.singleTableMode);
    // The lists keep their choices for the next key.
    QCOMPARE(choice.list("cbXoz")->currentText(), QString("ПЗ Дружба"));
}

void KeyChoiceTest::typedNamesIgnoreLetterCase()
{
    Workplace place;
    KeyChoice choice;
    // The district is picked first so the farm list holds Бобровский's farms. The typed texts then
    // differ from the items only in case and still map to codes 2, 2, 31, 2, 21.
    choice.pick("cbRajon", "Бобровский");
    choice.type("cbRajon", "БОБРОВСКИЙ");
    choice.type("cbXoz", "кфх петров");
    choice.type("cbKatXoz", "товарные хозяйства");
    choice.type("cbKodPor", "голштинская");
    choice.type("cbTyp", "КРАСНО-ПЕСТРАЯ ГОЛШТИНСКАЯ");
    QVERIFY(choice.window.chooseKey());
    const RecordKey &key = appState().key;
    QCOMPARE((QStringList{key.krn, key.kh, key.kkh, key.kpor, key.ktip}),
             (QStringList{"2", "2", "31", "2", "21"}));
}

// The rows cover names that do not exist, names belonging to another region, district or breed
// than the current picks, and the LIKE wildcard %, which is refused instead of matching any name.
void KeyChoiceTest::nameWithoutCodeIsRefused_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::newRow("district") << "cbRajon" << "Нет такого района";
    QTest::newRow("district of another region") << "cbRajon" << "Алексеевский";
    QTest::newRow("farm") << "cbXoz" << "Нет такого хозяйства";
    QTest::newRow("farm of another district") << "cbXoz" << "ЗАО Колос";
    QTest::newRow("category") << "cbKatXoz" << "Нет такой категории";
    QTest::newRow("breed") << "cbKodPor" << "Нет такой породы";
    QTest::newRow("type of another breed") << "cbTyp" << "Красно-пестрая голштинская";
    QTest::newRow("like wildcard") << "cbTyp" << "%";
}

void KeyChoiceTest::nameWithoutCodeIsRefused()
{
    QFETCH(QString, list);
    QFETCH(QString, typed);
    Workplace place;
    KeyChoice choice;
    choice.pickDefault();
    // The list column names the combo whose text replaces the default pick.
    choice.type(list.toLatin1().constData(), typed);
    // A key field and a current name are cleared, so the checks show that nothing of the refused
    // choice was stored.
    appState().key = RecordKey();
    appState().curXozName.clear();

    // ModalCloser notes each modal widget that appears while it lives.
    ModalCloser closer;
    choice.clickChoose();
    // The message names the exact text that had no code.
    QCOMPARE(place.dialogs.texts(), QStringList{"Не найден код для: " + typed});
    QVERIFY(closer.seen.isEmpty()); // no entry window
    QCOMPARE(appState().key.kh, QString());
    QCOMPARE(appState().curXozName, QString());
    QCOMPARE(choice.window.prompt(), kStartPrompt);
}

void KeyChoiceTest::regionAndYearAreThoseOfTheEnterAction()
{
    Workplace place;
    KeyChoice choice;
    choice.pickDefault();
    // Another window moves the current key and the settings row in between.
    dataMdl().run("update k1obl set cobl=31, god='2024'");
    appState().key.kobl = "31";
    appState().key.god = "2024";
    QVERIFY(choice.window.chooseKey());
    // chooseKey keeps the region and year read when Action1 ran, overwriting the values changed in
    // between.
    QCOMPARE(appState().key.kobl, QString("36"));
    QCOMPARE(appState().key.god, QString("2025"));
    QCOMPARE(appState().key.kh, QString("3"));

    // The next "Ввод" takes the new settings.
    choice.window.findChild<QAction *>("Action1")->trigger();
    // Triggering Action1 again rereads the settings row and lists the districts of the new region.
    QCOMPARE(choice.label("lblRegion"), QString("Белгородская область"));
    QCOMPARE(itemsOf(choice.list("cbRajon")), QStringList{"Алексеевский"});
}

void KeyChoiceTest::namesWithAnApostrophe()
{
    Workplace place;
    // A district and a farm whose names hold apostrophes are added through bound parameters.
    dataMdl().run("insert into kodra (kodr, kodraj, im) values (36, 7, ?)", {QString("Д'Артаньяновский")});
    dataMdl().run("insert into kodxoz (kodr, kodraj, kodx, im) values (36, 7, 4, ?)", {QString("ООО 'Нива'")});
    KeyChoice choice;
    QVERIFY(itemsOf(choice.list("cbRajon")).contains("Д'Артаньяновский"));
    // The breed and the type have the same name here; the type resolves to code 3.
    choice.pickAll("Д'Артаньяновский", "ООО 'Нива'", "Товарные хозяйства", "Симментальская", "Симментальская");
    QVERIFY(choice.window.chooseKey());
    QVERIFY(place.dialogs.shown().isEmpty());
    QCOMPARE(appState().key.krn, QString("7"));
    QCOMPARE(appState().key.kh, QString("4"));
    QCOMPARE(appState().key.ktip, QString("3"));
}

void KeyChoiceTest::emptySettingsRowAsksForTheFirstSettings()
{
    // With no settings row, starting entry asks for the first setup and leaves both labels blank
    // and the district list empty, while the category and breed lists still fill.
    Workplace place(Workplace::Seed::Books);
    KeyChoice choice;
    const QString firstSettings = "Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку.";
    QCOMPARE(place.dialogs.texts(), QStringList{firstSettings});
    QCOMPARE(choice.label("lblRegion"), QString());
    QCOMPARE(choice.label("lblYear"), QString());
    QVERIFY(itemsOf(choice.list("cbRajon")).isEmpty());
    QCOMPARE(itemsOf(choice.list("cbKatXoz")).size(), 7);
    QCOMPARE(itemsOf(choice.list("cbKodPor")).size(), 6);

    // District and farm are typed because their lists are empty; chooseKey still refuses with the
    // same request to set up first.
    choice.type("cbRajon", "Аннинский");
    choice.type("cbXoz", "ПЗ Дружба");
    choice.pick("cbKatXoz", "Племенные заводы");
    choice.pick("cbKodPor", "Черно-пестрая");
    choice.pick("cbTyp", "Воронежский тип");
    // Dialogs are cleared so that the second request is counted on its own.
    place.dialogs.clear();
    QVERIFY(!choice.window.chooseKey());
    QCOMPARE(place.dialogs.texts(), QStringList{firstSettings});
}

void KeyChoiceTest::enterOpensTheEntryWindow()
{
    Workplace place;
    KeyChoice choice;
    choice.pickDefault();
    // The entry window opens modally on its first page, with zeros for a key
    // that has no stored row.
    QString tab, mode, firstCell;
    // The callback runs for each modal widget and skips any that is not the entry window; values
    // are captured inside it while the window is shown.
    ModalCloser closer([&](QWidget *modal) {
        auto *form = qobject_cast<TFormTable *>(modal);
        if (!form)
            return;
        tab = form->pageControl()->tabText(form->pageControl()->currentIndex());
        firstCell = form->findChild<QLineEdit *>("meTM101")->text();
        mode = form->page(1).modePanel->text();
    });
    choice.clickChoose();
    // Exactly one modal window opened, no dialog appeared, and the key holds farm 3.
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(place.dialogs.texts(), QStringList());
    QCOMPARE(appState().key.kh, QString("3"));
    QCOMPARE(tab, QString("Таблица 1"));
    QCOMPARE(firstCell, QString("0"));
    QCOMPARE(mode, QString("Режим добавления новой записи"));
}

QTEST_MAIN(KeyChoiceTest)
#include "tst_keychoice.moc"
