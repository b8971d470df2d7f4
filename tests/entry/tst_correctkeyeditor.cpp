/*
 * Exercises TFormEditTitleTable, the editor that replaces a stored key (header) with a new one
 * across a scope of data tables. The Editor helper sets appState().key, the scope and the old
 * header through openOn. Tests then set the combos either with pick, which runs the choice handler
 * so dependent lists refill, or with setCurrentText, which only changes the text. They call
 * sbSaveClick and check the scripted dialog texts and per-table row counts from rowsOf. The checks
 * cover the year list, dependent choices, refused input, rekeying one table or all tables, refusal
 * when the new key already exists, cancel, and the entry window closing with the editor.
 */
#include "platform/datamodule.h"
#include "platform/state.h"
#include "entry/formedittitle.h"
#include "entry/keytables.h"
#include "datarows.h"
#include "workplace.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace stadex;

namespace {

// keyA's year is 2023 here, so the key's year falls inside the year list rather than at its end.
RecordKey keyA() { return {"36", "1", "1", "11", "1", "11", "2023"}; }
RecordKey keyB() { return {"36", "2", "1", "21", "2", "21", "2024"}; }

// The names matching keyA's codes, as the editor shows the old header.
const OldHeader kHeaderA{"Воронежская область", "Аннинский", "ООО \"Заря\"",
                         "Сельскохозяйственные организации", "Черно-пестрая", "Воронежский тип",
                         "2023"};

QComboBox *combo(QWidget *w, const char *name) { return w->findChild<QComboBox *>(name); }

QStringList items(QComboBox *c)
{
    QStringList list;
    for (int i = 0; i < c->count(); ++i)
        list.append(c->itemText(i));
    return list;
}

// Chooses an entry as the operator does, running the choice handler.
void pick(QComboBox *c, const QString &text)
{
    const int index = c->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    c->setCurrentIndex(index);
    emit c->activated(index);
}

QStringList comboTexts(QWidget *w)
{
    QStringList texts;
    // The seven combos in the order of the key's fields.
    for (const char *name : {"cbRegion", "cbRajon", "cbXoz", "cbKatXoz", "cbKodPor", "cbTyp", "cbYear"})
        texts.append(combo(w, name)->currentText());
    return texts;
}

// An editor opened on key A, as the browser opens it for one table.
struct Editor {
    // The key is set before openOn, and the scope decides which tables a save rekeys.
    explicit Editor(const QStringList &scope)
    {
        appState().key = keyA();
        form.setScope(scope);
        form.openOn(kHeaderA);
    }
    TFormEditTitleTable form;
};

} // namespace

class KeyEditorTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheOldHeader();
    void yearsRunToTheCurrentOneWithTheKeysOwn_data();
    void yearsRunToTheCurrentOneWithTheKeysOwn();
    void choicesFollowEachOther();
    void refusedChoices_data();
    void refusedChoices();
    void oneTableIsRekeyedWithoutAQuestion();
    void allTablesAreAskedForAndTold();
    void stoppedByAStoredKeyChangesNothing();
    void cancelPutsTheOldHeaderBack();
    void entryWindowClosesWithTheEditor();
};

void KeyEditorTest::opensOnTheOldHeader()
{
    Workplace place;
    Editor e({"tabl2"});
    QCOMPARE(e.form.findChild<QLabel *>("lblTyp")->text(), QString("Воронежский тип"));
    QCOMPARE(comboTexts(&e.form), QStringList({"Воронежская область", "Аннинский", "ООО \"Заря\"",
                                               "Сельскохозяйственные организации", "Черно-пестрая",
                                               "Воронежский тип", "2023"}));
    // The book's lists are shown whole and sorted, and each current text is the old header's.
    QCOMPARE(items(combo(&e.form, "cbRegion")),
             QStringList({"Белгородская область", "Вологодская область", "Воронежская область"}));
    QCOMPARE(items(combo(&e.form, "cbXoz")),
             QStringList({"ООО \"Заря\"", "ПЗ Дружба", "СХА Рассвет"}));
    QCOMPARE(items(combo(&e.form, "cbTyp")),
             QStringList({"Воронежский тип", "Московский тип", "Черно-пестрая"}));
    // The workplace's clock stands in 2025.
    QCOMPARE(combo(&e.form, "cbYear")->count(), 26);
    QCOMPARE(combo(&e.form, "cbYear")->itemText(0), QString("2000"));
    QCOMPARE(combo(&e.form, "cbYear")->itemText(25), QString("2025"));
}

void KeyEditorTest::yearsRunToTheCurrentOneWithTheKeysOwn_data()
{
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<QString>("keyYear");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("count");
    // Years run from 2000 to the clock's year, adding the key's year when it falls outside: 1999
    // gives 1999..2025 (27); 2027 gives 2000..2025 plus 2027 (27, with no 2026).
    QTest::newRow("key's year in the list") << 2025 << "2023" << "2000" << "2025" << 26;
    QTest::newRow("the list grows with the years") << 2031 << "2023" << "2000" << "2031" << 32;
    QTest::newRow("key's year is the current one") << 2026 << "2026" << "2000" << "2026" << 27;
    QTest::newRow("key before 2000") << 2025 << "1999" << "1999" << "2025" << 27;
    QTest::newRow("key after the current year") << 2025 << "2027" << "2000" << "2027" << 27;
}

void KeyEditorTest::yearsRunToTheCurrentOneWithTheKeysOwn()
{
    QFETCH(int, currentYear);
    QFETCH(QString, keyYear);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, count);
    Workplace place;
    // The clock is set to the last minute of the year, which must still count as that year.
    place.clock.time = QDateTime(QDate(currentYear, 12, 31), QTime(23, 59));
    appState().key = keyA();
    TFormEditTitleTable form;
    OldHeader old = kHeaderA;
    old.year = keyYear;
    form.openOn(old);
    const QStringList years = items(combo(&form, "cbYear"));
    QCOMPARE(years.size(), count);
    QCOMPARE(years.first(), first);
    QCOMPARE(years.last(), last);
    // The list must rise strictly, so an added year is placed in order and never twice.
    for (int i = 1; i < years.size(); ++i)
        QVERIFY2(years.at(i - 1).toInt() < years.at(i).toInt(), qPrintable(years.join(u' ')));
    // The key's year is chosen, so that a save keeps it unless changed.
    QCOMPARE(combo(&form, "cbYear")->currentText(), keyYear);
}

void KeyEditorTest::choicesFollowEachOther()
{
    Workplace place;
    Editor e({"tabl2"});
    // Choosing a region refills the districts and clears the district choice.
    pick(combo(&e.form, "cbRegion"), "Белгородская область");
    QCOMPARE(items(combo(&e.form, "cbRajon")), QStringList{"Алексеевский"});
    QCOMPARE(combo(&e.form, "cbRajon")->currentText(), QString());
    // The farm is left as it was until a district is chosen.
    QCOMPARE(combo(&e.form, "cbXoz")->currentText(), QString("ООО \"Заря\""));
    pick(combo(&e.form, "cbRajon"), "Алексеевский");
    // Choosing a district refills the farms and clears the farm choice.
    QCOMPARE(items(combo(&e.form, "cbXoz")), QStringList{"ООО Белый луг"});
    QCOMPARE(combo(&e.form, "cbXoz")->currentText(), QString());

    // Choosing a breed refills the types and sets curPorName in the app state.
    pick(combo(&e.form, "cbKodPor"), "Голштинская");
    QCOMPARE(items(combo(&e.form, "cbTyp")),
             QStringList({"Голштинская", "Красно-пестрая голштинская"}));
    QCOMPARE(appState().curPorName, QString("Голштинская"));
}

void KeyEditorTest::refusedChoices_data()
{
    QTest::addColumn<QString>("comboName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notice");
    const QString missing = "Нужно выбрать все параметры!";
    const QString wrong = "Ошибка выбора параметров.Попробуйте еще раз!";
    // An empty combo gives the missing-parameters message; text that matches no entry gives the
    // wrong-choice message.
    QTest::newRow("no farm") << "cbXoz" << "" << missing;
    QTest::newRow("no year") << "cbYear" << "" << missing;
    QTest::newRow("no type") << "cbTyp" << "" << missing;
    QTest::newRow("unknown region") << "cbRegion" << "Тверская область" << wrong;
    QTest::newRow("unknown farm") << "cbXoz" << "O'Brien" << wrong;
    QTest::newRow("year with a letter") << "cbYear" << "20a1" << wrong;
    // A year with extra text is refused rather than read as a number.
    QTest::newRow("year with more") << "cbYear" << "2020,kobl=1" << wrong;
    // A type that exists but belongs to another breed is refused.
    QTest::newRow("type of another breed") << "cbTyp" << "Красно-пестрая голштинская" << wrong;
}

void KeyEditorTest::refusedChoices()
{
    QFETCH(QString, comboName);
    QFETCH(QString, typed);
    QFETCH(QString, notice);
    Workplace place;
    // Every data table holds keyA, so a refused save must leave each with its one row.
    for (const QString &table : allDataTables())
        storeKey(table, keyA());
    Editor e(allDataTables());
    // The text is typed without running the choice handler, as an operator typing would.
    combo(&e.form, qPrintable(comboName))->setCurrentText(typed);
    e.form.sbSaveClick();
    QCOMPARE(place.dialogs.texts(), QStringList{notice});
    for (const QString &table : allDataTables())
        QCOMPARE(rowsOf(table, keyA()), 1);
}

void KeyEditorTest::oneTableIsRekeyedWithoutAQuestion()
{
    Workplace place;
    storeKey("tabl2", keyA());
    storeKey("tabl3", keyA());
    Editor e({"tabl2"});
    // The new key takes district 2 and farm 2 from the picks, and category 21 from the typed name;
    // breed, type and year stay keyA's.
    pick(combo(&e.form, "cbRajon"), "Бобровский");
    pick(combo(&e.form, "cbXoz"), "КФХ Петров");
    // Letter case does not matter in a typed name.
    combo(&e.form, "cbKatXoz")->setCurrentText("племенные заводы");
    e.form.sbSaveClick();
    QCOMPARE(place.dialogs.texts(), QStringList{"В tabl2 заголовок изменен."});
    const RecordKey moved{"36", "2", "2", "21", "1", "11", "2023"};
    QCOMPARE(rowsOf("tabl2", moved), 1);
    QCOMPARE(rowsOf("tabl2", keyA()), 0);
    // Only the table in scope moves, with no question; tabl3 keeps keyA.
    QCOMPARE(rowsOf("tabl3", keyA()), 1);

    // The old key stays the editor's: a second save finds nothing under it.
    place.dialogs.clear();
    e.form.sbSaveClick();
    QCOMPARE(place.dialogs.texts(), QStringList{"Запись с таким заголовком в tabl2 отсутствует."});
}

void KeyEditorTest::allTablesAreAskedForAndTold()
{
    Workplace place;
    storeKey("tabl1", keyA());
    storeKey("tabl14", keyA());
    // Two tabl14 rows under keyA are both moved, as the final count of 2 shows.
    storeKey("tabl14", keyA());
    Editor e(allDataTables());
    combo(&e.form, "cbYear")->setCurrentText("2021");

    // Refusing the question leaves every table unchanged.
    place.dialogs.queueAnswer(false);
    e.form.sbSaveClick();
    const QString question =
        "Вы действительно хотите заменить Воронежская область Аннинский ООО \"Заря\" "
        "Сельскохозяйственные организации Черно-пестрая Воронежский тип 2023 на Воронежская "
        "область Аннинский ООО \"Заря\" Сельскохозяйственные организации Черно-пестрая "
        "Воронежский тип 2021 для всех таблиц с Табл 1 по Табл 15a?";
    QCOMPARE(place.dialogs.texts(), QStringList{question});
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::YesNo);
    QCOMPARE(rowsOf("tabl1", keyA()), 1);

    place.dialogs.clear();
    e.form.sbSaveClick();
    const QStringList texts = place.dialogs.texts();
    // The question plus one message for each of the 18 tables: tabl1 at index 1, tabl14 at 16, and
    // tabl15a last at 18.
    QCOMPARE(texts.size(), 19);
    QCOMPARE(texts.at(1), QString("В tabl1 заголовок изменен."));
    QCOMPARE(texts.at(2), QString("Запись с таким заголовком в tabl2 отсутствует."));
    QCOMPARE(texts.at(16), QString("В tabl14 заголовок изменен."));
    QCOMPARE(texts.at(18), QString("Запись с таким заголовком в tabl15a отсутствует."));
    RecordKey moved = keyA();
    moved.god = "2021";
    QCOMPARE(rowsOf("tabl1", moved), 1);
    QCOMPARE(rowsOf("tabl14", moved), 2);
}

void KeyEditorTest::stoppedByAStoredKeyChangesNothing()
{
    Workplace place;
    storeKey("tabl1", keyA());
    storeKey("tabl3", keyA());
    storeKey("tabl3", keyB());
    Editor e(allDataTables());
    // The choices make up keyB, which tabl3 already holds.
    pick(combo(&e.form, "cbRajon"), "Бобровский");
    pick(combo(&e.form, "cbXoz"), "ЗАО Колос");
    combo(&e.form, "cbKatXoz")->setCurrentText("Племенные заводы");
    pick(combo(&e.form, "cbKodPor"), "Голштинская");
    pick(combo(&e.form, "cbTyp"), "Красно-пестрая голштинская");
    combo(&e.form, "cbYear")->setCurrentText("2024");
    e.form.sbSaveClick();
    // Past the question, one message names tabl3, and no table changes: tabl1 keeps keyA although
    // it came first.
    QCOMPARE(place.dialogs.texts().mid(1),
             QStringList{"В tabl3 уже есть запись с таким заголовком.Сначала удалите старую запись"
                         " - потом добавляйте новую."});
    QCOMPARE(rowsOf("tabl1", keyA()), 1);
    QCOMPARE(rowsOf("tabl1", keyB()), 0);
    QCOMPARE(rowsOf("tabl3", keyA()), 1);
    QCOMPARE(rowsOf("tabl3", keyB()), 1);
}

void KeyEditorTest::cancelPutsTheOldHeaderBack()
{
    Workplace place;
    Editor e({"tabl2"});
    pick(combo(&e.form, "cbRegion"), "Белгородская область");
    pick(combo(&e.form, "cbRajon"), "Алексеевский");
    pick(combo(&e.form, "cbXoz"), "ООО Белый луг");
    pick(combo(&e.form, "cbKodPor"), "Голштинская");
    combo(&e.form, "cbYear")->setCurrentText("2011");
    // Cancel puts each combo's text back from the old header, and the farm list is refilled for
    // the old district.
    e.form.findChild<QToolButton *>("sbCancel")->click();
    QStringList expected{"Воронежская область", "Аннинский", "ООО \"Заря\"",
                         "Сельскохозяйственные организации", "Черно-пестрая", "", "2023"};
    // The types keep the breed chosen last, which lacks the old type.
    QCOMPARE(comboTexts(&e.form), expected);
    QCOMPARE(items(combo(&e.form, "cbXoz")), QStringList({"ООО \"Заря\"", "ПЗ Дружба", "СХА Рассвет"}));
}

void KeyEditorTest::entryWindowClosesWithTheEditor()
{
    Workplace place;
    // The app state is filled as the entry window would hold it before opening the editor.
    AppState &s = appState();
    s.key = keyA();
    s.curOblName = kHeaderA.region;
    s.curRajName = kHeaderA.district;
    s.curXozName = kHeaderA.farm;
    s.curKatXozName = kHeaderA.category;
    s.curPorName = kHeaderA.breed;
    s.curTypName = kHeaderA.type;
    QWidget entry;
    entry.show();
    QString caption;
    QStringList texts;
    // openKeyEditorForAllTables blocks until the editor closes, so a timer set up first reads it
    // and closes it.
    QTimer::singleShot(50, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        caption = modal->windowTitle();
        texts = comboTexts(modal);
        modal->findChild<QToolButton *>("sbClose")->click();
    });
    openKeyEditorForAllTables(&entry);
    QCOMPARE(caption, QString("Редактирование заголовка всех таблиц сразу"));
    QCOMPARE(texts.first(), QString("Воронежская область"));
    // The editor opened this way covers all data tables, and closing it hides the entry window
    // without any dialog.
    QCOMPARE(formEditTitleTable()->scope(), allDataTables());
    QVERIFY(!entry.isVisible());
    QVERIFY(place.dialogs.shown().isEmpty());
}

QTEST_MAIN(KeyEditorTest)
#include "tst_correctkeyeditor.moc"
