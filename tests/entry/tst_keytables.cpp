/*
 * Tests the key-wide operations on the data tables: listing them, deleting every row of one
 * RecordKey, deleting identical table 14 rows, and moving a key's rows to another key. Each test
 * builds its own Workplace and stores rows with storeKey and storeLine (the lines land in tabl14).
 * It then calls one operation and checks the row counts per table and key with rowsOf. The failure
 * tests first install aborting triggers through breakTable and then expect every table exactly as
 * before, so each operation must be all or nothing.
 */
#include "platform/datamodule.h"
#include "app/demodata.h"
#include "platform/state.h"
#include "entry/keytables.h"
#include "platform/errors.h"
#include "datarows.h"
#include "workplace.h"

#include <QtTest>

using namespace stadex;

namespace {

// The two keys differ in several codes but share the year 2025, so a test can store both and
// expect the one it did not name to stay untouched.
RecordKey keyA() { return {"36", "1", "1", "11", "1", "11", "2025"}; }
RecordKey keyB() { return {"36", "2", "1", "21", "2", "21", "2025"}; }

// Sums count(*) over every data table so that a test can prove no row was copied or lost. After
// the rekey test, 1 tabl1 row, 2 tabl14 lines and 1 tabl2 row give 4.
int allRows()
{
    int total = 0;
    for (const QString &table : allDataTables())
        total += dataMdl().scalar(QStringLiteral("select count(*) from ") + table).toInt();
    return total;
}

// Makes every write to the table fail from now on.
void breakTable(const QString &table)
{
    // Only delete and update abort; inserts still succeed. The abort message is the text matched
    // in deleteAllFailingHalfWayRemovesNothing.
    for (const char *event : {"delete", "update"})
        dataMdl().run(QStringLiteral("create trigger fail_%1_%2 before %2 on %1 begin "
                                     "select raise(abort, 'сбой записи'); end")
                          .arg(table, QString::fromLatin1(event)));
}

} // namespace

class KeyTablesTest : public QObject {
    Q_OBJECT
private slots:
    void tablesInTableOrder();
    void deleteAllRemovesExactlyTheKey();
    void deleteAllCountsBeyondAByte();
    void deleteAllFailingHalfWayRemovesNothing();
    void deleteAllOfCurrentKeyAsksAndCounts_data();
    void deleteAllOfCurrentKeyAsksAndCounts();
    void table14DeleteTakesIdenticalRowsOnly();
    void unknownTableIsRefused();
    void rekeyMovesEveryStoredTableOfTheKey();
    void rekeyOntoAStoredKeyChangesNothing();
    void rekeyFailingHalfWayChangesNothing();
};

void KeyTablesTest::tablesInTableOrder()
{
    Workplace place;
    // The order matters beyond the listing: rekey notices and report.tables are indexed by this
    // position, so tabl14 is index 15.
    QCOMPARE(allDataTables(),
             QStringList({"tabl1", "tabl2", "tabl3", "tabl4", "tabl4a", "tabl5", "tabl5a", "tabl6",
                          "tabl7", "tabl8", "tabl9", "tabl10", "tabl11", "tabl12", "tabl13",
                          "tabl14", "tabl15", "tabl15a"}));
}

void KeyTablesTest::deleteAllRemovesExactlyTheKey()
{
    Workplace place;
    for (const QString &table : allDataTables())
        storeKey(table, keyB());
    storeKey("tabl1", keyA());
    storeKey("tabl9", keyA());
    for (int i = 0; i < 3; ++i)
        storeLine(keyA(), {"Вис Айдиал 933122", QString::number(100 + i), 5, 4, 1, 0});

    // The expected 5 is 1 tabl1 row, 1 tabl9 row and 3 tabl14 lines of keyA. Each table's keyB row
    // must survive.
    QCOMPARE(deleteAllTablesOfKey(keyA()), 5);
    for (const QString &table : allDataTables()) {
        QCOMPARE(rowsOf(table, keyA()), 0);
        QCOMPARE(rowsOf(table, keyB()), 1);
    }
    // A second delete finds nothing and returns 0.
    QCOMPARE(deleteAllTablesOfKey(keyA()), 0);
}

// 300 rows exceed 255, the largest count a single byte holds, so the returned total must not wrap.
// The transaction only speeds up the 300 inserts.
void KeyTablesTest::deleteAllCountsBeyondAByte()
{
    Workplace place;
    Transaction transaction(dataMdl().database());
    for (int i = 0; i < 300; ++i)
        storeLine(keyA(), {"Редад 6501", QString::number(i), 1, 1, 0, 0});
    transaction.commit();
    QCOMPARE(deleteAllTablesOfKey(keyA()), 300);
}

void KeyTablesTest::deleteAllFailingHalfWayRemovesNothing()
{
    Workplace place;
    for (const QString &table : allDataTables())
        storeKey(table, keyA());
    // tabl9 comes after tabl1 to tabl8 in the table order, so the deletes already done there must
    // be rolled back when tabl9 aborts.
    breakTable("tabl9");
    bool thrown = false;
    try {
        deleteAllTablesOfKey(keyA());
    } catch (const Error &e) {
        thrown = e.message().contains("сбой записи");
    }
    QVERIFY(thrown);
    for (const QString &table : allDataTables())
        QCOMPARE(rowsOf(table, keyA()), 1);
}

void KeyTablesTest::deleteAllOfCurrentKeyAsksAndCounts_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("closes");
    // Answering yes deletes and counts 4 rows: the tabl1 row plus 3 lines. Answering no shows only
    // the question. With nothing stored the question is still asked, then a notice follows and the
    // call returns false.
    QTest::newRow("yes") << true << true << "Всего удалено 4 запись(ей)." << true;
    QTest::newRow("no") << true << false << "" << false;
    QTest::newRow("nothing stored") << false << true << "Нет записей для удаления." << false;
}

void KeyTablesTest::deleteAllOfCurrentKeyAsksAndCounts()
{
    QFETCH(bool, stored);
    QFETCH(bool, answer);
    QFETCH(QString, notice);
    QFETCH(bool, closes);
    Workplace place;
    if (stored) {
        storeKey("tabl1", keyA());
        for (int i = 0; i < 3; ++i)
            storeLine(keyA(), {"Редад 6501", QString::number(i), 1, 1, 0, 0});
    }
    storeKey("tabl1", keyB());
    AppState &s = appState();
    s.key = keyA();
    s.curOblName = "Воронежская область";
    s.curRajName = "Аннинский";
    s.curXozName = "ООО \"Заря\"";
    s.curKatXozName = "Сельскохозяйственные организации";
    s.curPorName = "Черно-пестрая";
    s.curTypName = "Воронежский тип";
    place.dialogs.queueAnswer(answer);

    QCOMPARE(deleteAllTablesOfCurrentKey(), closes);

    const auto &shown = place.dialogs.shown();
    QCOMPARE(shown.first().kind, ScriptedDialogs::Kind::YesNo);
    // The question joins the current names with two blanks between them and ends with the key's
    // year.
    QCOMPARE(shown.first().text,
             QString("Вы действительно хотите удалить все таблицы для  Воронежская область  "
                     "Аннинский  ООО \"Заря\"  Сельскохозяйственные организации  Черно-пестрая  "
                     "Воронежский тип  2025?"));
    if (notice.isEmpty()) {
        QCOMPARE(shown.size(), 1);
    } else {
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().kind, ScriptedDialogs::Kind::Information);
        QCOMPARE(shown.last().text, notice);
    }
    // keyA's tabl1 row survives only when it was stored and the answer was no. keyB's row always
    // survives.
    QCOMPARE(rowsOf("tabl1", keyA()), stored && !answer ? 1 : 0);
    QCOMPARE(rowsOf("tabl1", keyB()), 1);
}

void KeyTablesTest::table14DeleteTakesIdenticalRowsOnly()
{
    Workplace place;
    const QVariantList row{"Вис Айдиал 933122", "0012", 5, QVariant(), 1, 0};
    storeLine(keyA(), row);
    storeLine(keyA(), row);
    storeLine(keyA(), {"Вис Айдиал 933122", "0012", 5, 4, 1, 0});
    storeLine(keyA(), {"Вис Айдиал 933122", "12", 5, QVariant(), 1, 0});
    storeLine(keyB(), row);

    // Only rows equal in every column, with null matching null, are removed: the rows with "12"
    // instead of "0012" and with 4 instead of null stay, and so does keyB's copy.
    QCOMPARE(deleteTable14Rows(keyA(), row), 2);
    QCOMPARE(rowsOf("tabl14", keyA()), 2);
    QCOMPARE(rowsOf("tabl14", keyB()), 1);
}

void KeyTablesTest::unknownTableIsRefused()
{
    Workplace place;
    // A name outside the data tables is refused, and so is a lookup table passed to rekeyTables.
    // The lookup table keeps its 3 rows.
    QVERIFY_THROWS_EXCEPTION(Error, deleteKeyRecord("tabl1; drop table tabl2", keyA()));
    QVERIFY_THROWS_EXCEPTION(Error, rekeyTables({"spobl"}, keyA(), keyB()));
    QCOMPARE(dataMdl().scalar("select count(*) from spobl").toInt(), 3);
}

void KeyTablesTest::rekeyMovesEveryStoredTableOfTheKey()
{
    Workplace place;
    storeKey("tabl1", keyA());
    storeLine(keyA(), {"Редад 6501", "1", 1, 1, 0, 0});
    storeLine(keyA(), {"Редад 6501", "2", 1, 1, 0, 0});
    storeKey("tabl2", keyB());
    RecordKey target = keyA();
    target.god = "2021";

    // Only the year changes to 2021. Each listed table gets one notice: "changed" where keyA was
    // stored, "absent" otherwise, as for tabl2, which holds only keyB.
    const RekeyReport report = rekeyTables(allDataTables(), keyA(), target);
    QVERIFY(report.committed);
    const QStringList notices = rekeyNotices(report);
    QCOMPARE(notices.size(), 18);
    QCOMPARE(notices.at(0), QString("В tabl1 заголовок изменен."));
    QCOMPARE(notices.at(1), QString("Запись с таким заголовком в tabl2 отсутствует."));
    QCOMPARE(notices.at(15), QString("В tabl14 заголовок изменен."));
    QCOMPARE(notices.at(17), QString("Запись с таким заголовком в tabl15a отсутствует."));
    QCOMPARE(report.tables.at(15).rows, 2);
    QCOMPARE(rowsOf("tabl1", target), 1);
    QCOMPARE(rowsOf("tabl14", target), 2);
    QCOMPARE(rowsOf("tabl1", keyA()) + rowsOf("tabl14", keyA()), 0);
    QCOMPARE(rowsOf("tabl2", keyB()), 1);
    QCOMPARE(allRows(), 4);
}

void KeyTablesTest::rekeyOntoAStoredKeyChangesNothing()
{
    Workplace place;
    storeKey("tabl1", keyA());
    storeKey("tabl3", keyA());
    storeKey("tabl3", keyB());
    storeLine(keyA(), {"Редад 6501", "1", 1, 1, 0, 0});

    // keyB already exists in tabl3, so the whole rekey is refused with that single notice. Even
    // tabl1 and tabl14, which had no conflict, keep keyA.
    const RekeyReport report = rekeyTables(allDataTables(), keyA(), keyB());
    QVERIFY(!report.committed);
    QCOMPARE(rekeyNotices(report),
             QStringList{"В tabl3 уже есть запись с таким заголовком.Сначала удалите старую запись"
                         " - потом добавляйте новую."});
    QCOMPARE(rowsOf("tabl1", keyA()), 1);
    QCOMPARE(rowsOf("tabl3", keyA()), 1);
    QCOMPARE(rowsOf("tabl14", keyA()), 1);
    QCOMPARE(rowsOf("tabl1", keyB()), 0);
    QCOMPARE(rowsOf("tabl3", keyB()), 1);
}

void KeyTablesTest::rekeyFailingHalfWayChangesNothing()
{
    Workplace place;
    storeKey("tabl1", keyA());
    storeKey("tabl12", keyA());
    breakTable("tabl12");
    // tabl1 comes before tabl12, so its move must be undone when the tabl12 update aborts.
    QVERIFY_THROWS_EXCEPTION(Error, rekeyTables(allDataTables(), keyA(), keyB()));
    QCOMPARE(rowsOf("tabl1", keyA()), 1);
    QCOMPARE(rowsOf("tabl12", keyA()), 1);
}

QTEST_GUILESS_MAIN(KeyTablesTest)
#include "tst_keytables.moc"
