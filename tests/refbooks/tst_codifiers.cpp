/*
 * Tests of the district and farm codifiers. Reference book 2 lists the districts of the working
 * region and book 3 its farms; SpdBtnAdd or SpdBtnEdit opens a modal editor whose SpeedButton1
 * saves. Cases drive the windows by clicking buttons found by object name. They read results from
 * the dialogs the Workplace records and from ordered snapshots of the kodra and kodxoz tables.
 * Other cases call addDistrict, addFarm and renameDistrict directly and check the CodifierFinding
 * they return. The book window is reached through TFormSprav::existing(), and cleanup deletes it
 * after each case so the next case opens a fresh one.
 */
#include "platform/datamodule.h"
#include "app/demodata.h"
#include "platform/windows.h"
#include "platform/lookup.h"
#include "refbooks/codifiers.h"
#include "refbooks/editors.h"
#include "refbooks/sprav.h"
#include "workplace.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace stadex;

namespace {

TFormSprav *window()
{
    return TFormSprav::existing();
}

// Every row of a table as text, in a fixed order.
QStringList snapshot(const QString &table)
{
    QStringList rows;
    // Ordering by the first three columns makes two snapshots compare equal whatever order the
    // rows were stored in; a kodra row reads region|district|name, for example "36|2|Бобровский".
    QSqlQuery query = dataMdl().run("select * from " + table + " order by 1, 2, 3");
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i).toString());
        rows.append(values.join('|'));
    }
    return rows;
}

void click(QWidget *form, const char *button)
{
    form->findChild<QToolButton *>(button)->click();
}

QLineEdit *edit(QWidget *form, const char *name)
{
    return form->findChild<QLineEdit *>(name);
}

// Moves the window's grid to the row whose column holds the value.
void goTo(int column, const QVariant &value)
{
    // Scans the rows the grid shows, so a matching index is also the grid row that setCurrentRow
    // selects. In book 2, column 2 is the district code and column 3 its name; in book 3, column 3
    // is the district name and column 5 the farm name.
    const BookRows rows = window()->rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].value(column) == value) {
            window()->setCurrentRow(i);
            return;
        }
    }
    // QFAIL returns from goTo only; the failure is recorded and the calling case goes on running.
    QFAIL("row not found");
}

const QString kRequiredDistrict = "Код и наименование Района являются обязательными для ввода!";
const QString kDistrictCodeTaken = "Код Района должен быть уникальным!";
const QString kNameTaken = "Наименование должно быть уникальным!";

} // namespace

class CodifiersTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void addDistrictThroughTheEditor();
    void refusedDistrictChangesNothing_data();
    void refusedDistrictChangesNothing();
    void codeEditTakesDigitsOnly();
    void renameDistrictChangesOneRow();
    void deleteDistrict();
    void firstCodesOfAnEmptyParent();
    void addFarmInAnotherDistrict();
    void refusedFarmChangesNothing_data();
    void refusedFarmChangesNothing();
    void renameAndDeleteFarm();
    void farmNeedsADistrict();
    void cancelEmptiesTheEdits();
    void apostropheAndLetterCase();
};

void CodifiersTest::cleanup()
{
    // cleanup runs after every case, so no book window carries over into the next one.
    delete TFormSprav::existing();
}

void CodifiersTest::addDistrictThroughTheEditor()
{
    Workplace place;
    openReferenceBook(nullptr, 2);
    click(window(), "SpdBtnAdd");
    TFormAddNewRajon *editor = window()->districtEditor();
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isModal());
    QCOMPARE(editor->windowTitle(), QString("Добавление кодификаторов Районов"));
    QCOMPARE(editor->findChild<QLabel *>("lblRegion")->text(), QString("Воронежская область"));
    // Region 36 holds districts 1 and 2, so the editor offers 3 as the next code.
    QCOMPARE(edit(editor, "edtCodeRajon")->text(), QString("3"));
    QCOMPARE(edit(editor, "edtNameRajon")->maxLength(), 20);

    // "007" is taken as the number 7, so the row is stored with kodraj 7.
    edit(editor, "edtCodeRajon")->setText("007");
    edit(editor, "edtNameRajon")->setText("Новый");
    click(editor, "SpeedButton1");
    QCOMPARE(place.dialogs.texts(), QStringList{"Запись добавлена!"});
    QCOMPARE(dataMdl().scalar("select im from kodra where kodr=36 and kodraj=7").toString(),
             QString("Новый"));
    // The editor stays open; a second save of the same code is refused.
    QVERIFY(editor->isVisible());
    click(editor, "SpeedButton1");
    QCOMPARE(place.dialogs.lastText(), kDistrictCodeTaken);
    // Four rows: the three demo districts, two of them in region 36, plus the new one; the refused
    // second save added nothing.
    QCOMPARE(dataMdl().scalar("select count(*) from kodra").toInt(), 4);

    // The grid shows the new district once the editor closes.
    QCOMPARE(window()->model()->rowCount(), 2);
    editor->close();
    QCOMPARE(window()->model()->rowCount(), 3);
    QCOMPARE(window()->rows().last().mid(2), (QVariantList{7, "Новый"}));
    // After the editor closes, its code edit is left editable for the next add.
    QVERIFY(!edit(editor, "edtCodeRajon")->isReadOnly());
    // The grid stays read-only after the editor.
    QCOMPARE(window()->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void CodifiersTest::refusedDistrictChangesNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "5" << "" << kRequiredDistrict;
    // A name of only spaces counts as empty.
    QTest::newRow("blank name") << "5" << "   " << kRequiredDistrict;
    QTest::newRow("empty code") << "" << "Новый" << kRequiredDistrict;
    QTest::newRow("code taken") << "2" << "Новый" << kDistrictCodeTaken;
    // Codes compare as numbers, so "02" clashes with district 2.
    QTest::newRow("code taken with zeros") << "02" << "Новый" << kDistrictCodeTaken;
    QTest::newRow("code not a number") << "1a" << "Новый" << "'1a' is not a valid integer value";
    QTest::newRow("name taken") << "5" << "Бобровский" << kNameTaken;
    // Names compare regardless of letter case, so lower case and capitals both clash with existing
    // districts.
    QTest::newRow("name taken in other case") << "5" << "бобровский" << kNameTaken;
    QTest::newRow("name taken in capitals") << "5" << "АННИНСКИЙ" << kNameTaken;
}

void CodifiersTest::refusedDistrictChangesNothing()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Workplace place;
    const QStringList before = snapshot("kodra");
    // addDistrict checks and writes without any window; for every row it must refuse and leave
    // kodra as it was.
    const CodifierFinding finding = addDistrict(demo::kRegion, code, name);
    QVERIFY(!finding.written);
    QCOMPARE(finding.message, message);
    QCOMPARE(snapshot("kodra"), before);
}

void CodifiersTest::codeEditTakesDigitsOnly()
{
    Workplace place;
    openReferenceBook(nullptr, 2);
    click(window(), "SpdBtnAdd");
    QLineEdit *code = edit(window()->districtEditor(), "edtCodeRajon");
    code->clear();
    QTest::keyClicks(code, "1a-2 34");
    // Of the typed keys "1a-2 34", non-digits are dropped and the length is capped at 3, so "123"
    // is kept and the 4 is cut.
    QCOMPARE(code->text(), QString("123"));
    QCOMPARE(code->maxLength(), 3);
}

void CodifiersTest::renameDistrictChangesOneRow()
{
    Workplace place;
    openReferenceBook(nullptr, 2);
    // Selects district code 2, Бобровский, before editing.
    goTo(2, 2);
    click(window(), "SpdBtnEdit");
    TFormAddNewRajon *editor = window()->districtEditor();
    QCOMPARE(editor->mode(), int(TFormAddNewRajon::Edit));
    // In edit mode the code is fixed and only the name can change.
    QVERIFY(edit(editor, "edtCodeRajon")->isReadOnly());
    QCOMPARE(edit(editor, "edtCodeRajon")->text(), QString("2"));
    QCOMPARE(edit(editor, "edtNameRajon")->text(), QString("Бобровский"));

    QStringList expected = snapshot("kodra");
    // "Аннинский" is the name of district 1, so the rename is refused and the table stays
    // unchanged.
    edit(editor, "edtNameRajon")->setText("Аннинский");
    click(editor, "SpeedButton1");
    QCOMPARE(place.dialogs.lastText(), kNameTaken);
    QCOMPARE(snapshot("kodra"), expected);

    // Its own name in other letters is no clash.
    edit(editor, "edtNameRajon")->setText("БОБРОВСКИЙ");
    click(editor, "SpeedButton1");
    QCOMPARE(place.dialogs.lastText(), QString("Запись изменена!"));

    edit(editor, "edtNameRajon")->setText("Переименован");
    click(editor, "SpeedButton1");
    QCOMPARE(place.dialogs.lastText(), QString("Запись изменена!"));
    // Only this one row changes; every other snapshot row is as before.
    expected.replace(expected.indexOf("36|2|Бобровский"), "36|2|Переименован");
    QCOMPARE(snapshot("kodra"), expected);
    editor->close();
    // The second grid row is district 2, reloaded with its new name after the editor closed.
    QCOMPARE(window()->rows()[1][3].toString(), QString("Переименован"));

    // A district that is gone: nothing to rename.
    QCOMPARE(renameDistrict(demo::kRegion, "9", "Нет").message, QString("Запись не была изменена!"));
}

void CodifiersTest::deleteDistrict()
{
    Workplace place;
    // A district with the same code 2 in region 31 shows that deletion keys on the region as well
    // as the code.
    dataMdl().run("insert into kodra (kodr, kodraj, im) values (31, 2, 'Другой регион')");
    openReferenceBook(nullptr, 2);
    const QStringList before = snapshot("kodra");

    goTo(2, 2);
    // The first delete is answered no at "Удалить запись?", so nothing goes.
    place.dialogs.queueAnswer(false);
    click(window(), "SpdBtnDelete");
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::YesNo);
    QCOMPARE(place.dialogs.shown().first().text, QString("Удалить запись?"));
    QCOMPARE(snapshot("kodra"), before);

    // A district with farms stays.
    goTo(2, 2);
    // With the record cleared and the answer queue empty, the next question is answered yes.
    place.dialogs.clear();
    // District 2 still has farms in kodxoz, so the delete is refused with a message pointing to
    // the farm book.
    click(window(), "SpdBtnDelete");
    QCOMPARE(place.dialogs.lastText(),
             QString("Удаление Района невозможно. Необходимо предварительно удалить все организации "
                     "этого района из справочника организаций."));
    QCOMPARE(snapshot("kodra"), before);

    // Without its farms it goes, and only in its own region.
    dataMdl().run("delete from kodxoz where kodr=36 and kodraj=2");
    goTo(2, 2);
    place.dialogs.clear();
    click(window(), "SpdBtnDelete");
    // This time the question is the only box shown; the delete goes through without a further
    // message.
    QCOMPARE(place.dialogs.texts(), QStringList{"Удалить запись?"});
    QStringList expected = before;
    expected.removeAll("36|2|Бобровский");
    QCOMPARE(snapshot("kodra"), expected);
    QVERIFY(expected.contains("31|2|Другой регион"));
    // The grid is left with one district of region 36.
    QCOMPARE(window()->model()->rowCount(), 1);
}

void CodifiersTest::firstCodesOfAnEmptyParent()
{
    Workplace place;
    // With no districts the first code is 1; region 36 holds codes 1 and 2, so 3 comes next.
    QCOMPARE(nextDistrictCode(35), 1);
    QCOMPARE(nextDistrictCode(demo::kRegion), 3);
    QCOMPARE(nextFarmCode(demo::kRegion, 2), 3);
    // Region 31, district 9 has no farms, so its first farm code is 1.
    QCOMPARE(nextFarmCode(31, 9), 1);

    // Book 2 of a region without districts: the first code is 1, and a row
    // without a district has nothing to delete.
    dataMdl().run("update k1obl set cobl=35");
    openReferenceBook(nullptr, 2);
    // With no district row current, delete shows nothing at all, not even the question.
    click(window(), "SpdBtnDelete");
    QCOMPARE(place.dialogs.texts(), QStringList());
    click(window(), "SpdBtnAdd");
    QCOMPARE(edit(window()->districtEditor(), "edtCodeRajon")->text(), QString("1"));
}

void CodifiersTest::addFarmInAnotherDistrict()
{
    Workplace place;
    openReferenceBook(nullptr, 3);
    // The current row is in Бобровский, so the editor opens with that district preselected.
    goTo(3, "Бобровский");
    click(window(), "SpdBtnAdd");
    TFormAddNewOrg *editor = window()->farmEditor();
    QCOMPARE(editor->windowTitle(), QString("Добавление кодификаторов организаций(предприятий)"));
    QCOMPARE(editor->findChild<QLabel *>("lblRegion")->text(), QString("Воронежская область"));
    auto *districts = editor->findChild<QComboBox *>("cbRajon");
    QCOMPARE(districts->count(), 2);
    QCOMPARE(districts->currentText(), QString("Бобровский"));
    // Бобровский has farms 1 and 2, so 3 is offered.
    QCOMPARE(edit(editor, "edtCodeOrg")->text(), QString("3"));
    QCOMPARE(edit(editor, "edtNameOrg")->maxLength(), 50);

    districts->setCurrentIndex(districts->findText("Аннинский"));
    // cbRajonSelect moves the chosen district to Аннинский, code 1, and recomputes the next farm
    // code for it, here 4.
    editor->cbRajonSelect(districts->currentIndex());
    QCOMPARE(editor->chosenDistrict(), 1);
    QCOMPARE(edit(editor, "edtCodeOrg")->text(), QString("4"));
    edit(editor, "edtNameOrg")->setText("Ферма");
    click(editor, "SpeedButton1");
    QCOMPARE(place.dialogs.texts(), QStringList{"Запись добавлена!"});
    QCOMPARE(dataMdl().scalar("select im from kodxoz where kodr=36 and kodraj=1 and kodx=4").toString(),
             QString("Ферма"));
    click(editor, "SpeedButton1");
    QCOMPARE(place.dialogs.lastText(), QString("Код Организации должен быть уникальным!"));
    editor->close();
    // Closing the editor reloads the farm list: the five demo farms plus the new one.
    QCOMPARE(window()->model()->rowCount(), 6);
}

void CodifiersTest::refusedFarmChangesNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString required = "Код и наименование Организации являются обязательными для ввода!";
    QTest::newRow("empty name") << "9" << "" << required;
    QTest::newRow("empty code") << "" << "Ферма" << required;
    // Code 1 is already taken in district A.
    QTest::newRow("code taken") << "1" << "Ферма" << "Код Организации должен быть уникальным!";
    QTest::newRow("code not a number") << "x" << "Ферма" << "'x' is not a valid integer value";
    // Farm names compare regardless of letter case, quotes included, against the farms of the same
    // district.
    QTest::newRow("name taken") << "9" << "сха рассвет" << kNameTaken;
    QTest::newRow("quoted name taken") << "9" << "ооо \"заря\"" << kNameTaken;
}

void CodifiersTest::refusedFarmChangesNothing()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Workplace place;
    const QStringList before = snapshot("kodxoz");
    const CodifierFinding finding = addFarm(demo::kRegion, demo::kDistrictA, code, name);
    QVERIFY(!finding.written);
    QCOMPARE(finding.message, message);
    QCOMPARE(snapshot("kodxoz"), before);
}

void CodifiersTest::renameAndDeleteFarm()
{
    Workplace place;
    // The same name in another district is allowed.
    QVERIFY(addFarm(demo::kRegion, demo::kDistrictB, "3", "СХА Рассвет").written);
    openReferenceBook(nullptr, 3);
    goTo(5, "КФХ Петров");
    click(window(), "SpdBtnEdit");
    TFormAddNewOrg *editor = window()->farmEditor();
    QCOMPARE(editor->findChild<QLabel *>("lblRajon")->text(), QString("Бобровский"));
    QVERIFY(edit(editor, "edtCodeOrg")->isReadOnly());
    QCOMPARE(edit(editor, "edtCodeOrg")->text(), QString("2"));

    QStringList expected = snapshot("kodxoz");
    // "зао колос" clashes, in other letter case, with ЗАО Колос, another farm of the same
    // district.
    edit(editor, "edtNameOrg")->setText("зао колос");
    click(editor, "SpeedButton1");
    QCOMPARE(place.dialogs.lastText(), kNameTaken);
    QCOMPARE(snapshot("kodxoz"), expected);
    edit(editor, "edtNameOrg")->setText("КФХ Петрова");
    click(editor, "SpeedButton1");
    QCOMPARE(place.dialogs.lastText(), QString("Запись изменена!"));
    expected.replace(expected.indexOf("36|2|2|КФХ Петров"), "36|2|2|КФХ Петрова");
    QCOMPARE(snapshot("kodxoz"), expected);
    editor->close();

    // Delete after a district filter works on the filtered list.
    auto *box = window()->findChild<QComboBox *>("cbSearch");
    box->setCurrentIndex(box->findText("Бобровский"));
    click(window(), "SpdBtnSearch");
    goTo(5, "ЗАО Колос");
    place.dialogs.clear();
    click(window(), "SpdBtnDelete");
    expected.removeAll("36|2|1|ЗАО Колос");
    QCOMPARE(snapshot("kodxoz"), expected);
    QCOMPARE(window()->windowTitle(), QString("Работа со справочниками. Кодификатор ОРГАНИЗАЦИЙ"));
    // Five rows remain, the six farms less the deleted one, so after the delete the list is no
    // longer limited to Бобровский.
    QCOMPARE(window()->model()->rowCount(), 5);
}

void CodifiersTest::farmNeedsADistrict()
{
    Workplace place;
    // Points k1obl at region 35, which has no districts.
    dataMdl().run("update k1obl set cobl=35");
    openReferenceBook(nullptr, 3);
    click(window(), "SpdBtnAdd");
    QCOMPARE(place.dialogs.texts(),
             QStringList{"Сначала нужно добавить Район в справочник районов для этого Региона, а "
                         "потом добавлять хозяйства."});
    // The add is refused before the editor is shown.
    QVERIFY(!window()->farmEditor()->isVisible());
    // Edit on a row without a farm: the save asks for the code.
    place.dialogs.clear();
    // Edit without a farm row opens an empty editor, so the save refuses for the missing code and
    // name.
    click(window(), "SpdBtnEdit");
    click(window()->farmEditor(), "SpeedButton1");
    QCOMPARE(place.dialogs.texts(),
             QStringList{"Код и наименование Организации являются обязательными для ввода!"});
}

void CodifiersTest::cancelEmptiesTheEdits()
{
    Workplace place;
    openReferenceBook(nullptr, 2);
    click(window(), "SpdBtnAdd");
    TFormAddNewRajon *editor = window()->districtEditor();
    edit(editor, "edtNameRajon")->setText("Новый");
    const QStringList before = snapshot("kodra");
    // Cancel empties both edits, keeps the editor open, writes nothing and shows no box.
    click(editor, "SpdBtnCancel");
    QCOMPARE(edit(editor, "edtCodeRajon")->text(), QString());
    QCOMPARE(edit(editor, "edtNameRajon")->text(), QString());
    QVERIFY(editor->isVisible());
    QCOMPARE(snapshot("kodra"), before);
    QCOMPARE(place.dialogs.texts(), QStringList());
}

void CodifiersTest::apostropheAndLetterCase()
{
    Workplace place;
    // An apostrophe is the SQL string quote; these names check that it is kept as text in writes,
    // in lookups and in the search filter.
    QVERIFY(addDistrict(demo::kRegion, "3", "Ольх'овский").written);
    QVERIFY(addFarm(demo::kRegion, 3, "1", "Колхоз им. Д'Артаньяна").written);
    // Lookups ignore letter case on both sides of the apostrophe, so "ольх'ОВСКИЙ" finds district
    // 3.
    QCOMPARE(districtCode(demo::kRegion, "ольх'ОВСКИЙ"), std::optional<int>(3));
    QCOMPARE(farmCode(demo::kRegion, 3, "КОЛХОЗ ИМ. д'артаньяна"), std::optional<int>(1));
    QCOMPARE(addDistrict(demo::kRegion, "4", "ОЛЬХ'ОВСКИЙ").message, kNameTaken);

    openReferenceBook(nullptr, 3);
    auto *box = window()->findChild<QComboBox *>("cbSearch");
    box->setCurrentIndex(box->findText("Ольх'овский"));
    click(window(), "SpdBtnSearch");
    QCOMPARE(place.dialogs.texts(), QStringList());
    // One row in the grid's columns: region code and name, district code and name, farm code and
    // name.
    QCOMPARE(window()->rows(),
             (BookRows{{36, "Воронежская область", 3, "Ольх'овский", 1, "Колхоз им. Д'Артаньяна"}}));
}

QTEST_MAIN(CodifiersTest)
#include "tst_codifiers.moc"
