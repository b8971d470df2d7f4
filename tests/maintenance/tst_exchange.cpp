/*
 * Tests sending the working database's data to an exchange file and receiving reference books from
 * such files. Each test builds a Workplace with its own folders and working database, seeds rows
 * or files through the helpers below, and calls sendData or receiveData with a memo. It then
 * checks the memo's lines, the files left in out or in, and digests of the working database's
 * books. Send tests check the file's name, tables and columns, the removal of part files and what
 * happens when a send fails. Receive tests check which books are replaced, that bad or damaged
 * files are refused whole while later files are still read, that a pipe is skipped, and that text
 * codes are stored as integers. The helpers use dataMdl(), so they must run while a Workplace
 * exists.
 */
#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/windows.h"
#include "maintenance/exchange.h"
#include "tables/registry.h"
#include "upkeepfixture.h"
#include "workplace.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace stadex;
using namespace stadex::fixture;

namespace {
// The three header lines a send writes first to the memo; every send log is expected to start with
// them.
const QStringList kHead{
    "Формируется информация для передачи в ЦЕНТР для Воронежская область за 2025 г.",
    "Если нужна информация за другой год или от др. Региона - необходимо",
    "выбрать нужный год/Регион в пункте меню Настройка\\Выбор года."};

// Blank lines are dropped, so only the log entries themselves are counted and compared.
QStringList memoLines(const QPlainTextEdit &memo)
{
    return memo.toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

// Inserts `rows` identical rows with the given region and year and fixed district and farm codes;
// zero or fewer rows inserts nothing.
void putKey(const QString &table, int kobl, int god, int rows = 1)
{
    for (int i = 0; i < rows; ++i)
        dataMdl().run(QStringLiteral("insert into %1 (kobl,krn,kh,kkh,kpor,ktip,god) values (?,1,1,11,1,11,?)")
                          .arg(table),
                      {kobl, god});
}

// Every row is in region 36 and year 2025; T143 takes 0, 1, … so that the rows differ.
void putTable14(int rows)
{
    for (int i = 0; i < rows; ++i)
        dataMdl().run(QStringLiteral("insert into tabl14 (T141,T142,T143,kobl,krn,kh,kkh,kpor,ktip,god) "
                                     "values (?,?,?,36,1,1,11,1,11,2025)"),
                      {QStringLiteral("Вис Айдиал 933122"), QStringLiteral("12345678901234567890"), i});
}
// Adds to an exchange file as many farms of region 36 as a large farm book
// holds, so that the book spans many pages.
void addFarms(const QString &file, int farms)
{
    withFile(file, [&](QSqlDatabase &db) {
        // A single transaction makes the 20000 inserts of the damage test commit together instead
        // of one by one.
        QVERIFY(db.transaction());
        QSqlQuery query(db);
        query.prepare("insert into kodxoz values (36, ?, ?, ?)");
        for (int i = 0; i < farms; ++i) {
            // The district code alternates between 1 and 3, and the farm codes start at 100, so no
            // new key repeats the file's farm (36,1,1).
            query.addBindValue(i % 2 == 0 ? 1 : 3);
            query.addBindValue(100 + i);
            query.addBindValue(QString("Хозяйство %1 имени передовиков производства").arg(i));
            QVERIFY(query.exec());
        }
        QVERIFY(db.commit());
    });
}

// Where a page of the middle of a table's leaves begins in the file; -1
// when it cannot be told.
qint64 middleLeafOf(const QString &file, const QString &table)
{
    qint64 offset = -1;
    withFile(file, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // The page size is needed to turn a page number into a byte offset.
        QVERIFY(query.exec("pragma page_size") && query.next());
        const qint64 pageSize = query.value(0).toLongLong();
        QList<qint64> pages;
        // If dbstat cannot be queried, pages stays empty and the function returns -1.
        if (query.exec(QString("select pageno from dbstat where name = '%1' and pagetype = 'leaf' "
                               "order by pageno").arg(table)))
            while (query.next())
                pages.append(query.value(0).toLongLong());
        // More than ten leaves are required so that the middle page lies well inside the table.
        // Pages are numbered from 1, so with 4096-byte pages page 5 begins at byte (5 − 1) × 4096
        // = 16384.
        if (pages.size() > 10)
            offset = (pages.at(pages.size() / 2) - 1) * pageSize;
    });
    return offset;
}

// Flips every bit of `size` bytes of the file from `offset` on.
void flipBytes(const QString &path, qint64 offset, qint64 size)
{
    // A failed QVERIFY here returns only from this helper, but QtTest still records the failure.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QByteArray bytes = file.read(size);
    // A short read near the end of the file fails the test instead of quietly flipping fewer
    // bytes.
    QCOMPARE(qint64(bytes.size()), size);
    // Inverting every byte guarantees that each byte changes, which random data would not.
    for (char &byte : bytes)
        byte = char(~byte);
    // The read moved the position forward, so the write has to seek back to the same offset.
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(bytes), size);
}
} // namespace

// Each private slot is a QtTest case; each `_data` slot supplies the rows for the test of the same
// name.
class TestExchange : public QObject {
    Q_OBJECT
private slots:
    void sendWritesTheRegionAndYear();
    void sendWithNothingStoredButDistrictsKeepsTheFile();
    void sendWithNothingAtAllLeavesNoFile();
    void sendAndReceiveWithoutSettingsChangeNothing();
    void sentFileIsReceivedInAnotherFolder();
    void fileWithoutOneBookKeepsThatBook();
    void receiveTakesTheBooksAndLogs();
    void receiveTwiceGivesTheSame();
    void receiveWithNoFileChangesNothing();
    void laterFileWins();
    void badFilesAreRefusedAndOthersRead_data();
    void badFilesAreRefusedAndOthersRead();
    void damagedFileIsRefusedWhole_data();
    void damagedFileIsRefusedWhole();
    void codesStoredAsTextAreTakenAsNumbers_data();
    void codesStoredAsTextAreTakenAsNumbers();
    void receiveSkipsAPipe();
    void sendRemovesWhatAStoppedSendLeft();
    void failedSendKeepsTheEarlierSend();
};

void TestExchange::sendWritesTheRegionAndYear()
{
    Workplace place;
    // The fixed clock sets the minute that goes into the sent file's name.
    place.clock.time = QDateTime(QDate(2010, 3, 5), QTime(17, 30, 12));
    // Only this row matches region 36 and year 2025; the next two must stay out of the file.
    putKey("tabl1", 36, 2025);
    putKey("tabl1", 36, 2024);   // another year
    putKey("tabl1", 31, 2025);   // another region
    putTable14(2);
    // The key is set to another region and year; the last checks show that the send resets it to
    // 36 and 2025, so this key does not decide what is sent.
    appState().key.kobl = "31";
    appState().key.god = "2019";

    QPlainTextEdit memo;
    // This old line is not in the expected log, so the send clears the memo first.
    memo.appendPlainText("старая строка");
    sendData(nullptr, &memo);

    QVERIFY2(place.dialogs.shown().isEmpty(), qPrintable(place.dialogs.texts().join("; ")));
    // The name is the region, then day, month, two-digit year, hour and minute: 5 March 2010 17:30
    // gives 0503101730. The seconds are dropped.
    const QString file = place.path("out/36stadex0503101730.db");
    QVERIFY(QFileInfo::exists(file));
    QStringList expected = kHead;
    // The counts of districts and farms are those of the working database seeded by the fixture.
    expected << "В таблицу kodra добавлено 2 записей." << "В таблицу kodxoz добавлено 5 записей.";
    // One line per report table, in reportTables() order; the table filled by putTable14 shows its
    // two rows.
    for (const ReportTable &table : reportTables()) {
        if (table.dataTable == "tabl1")
            expected << "В таблицу tabl1 добавлено 1 записей.";
        else if (table.dataTable == "tabl14")
            expected << "В таблицу tabl14 добавлено 2 записей.";
        else
            expected << "В таблицу " + table.dataTable + " ничего не добавлено.";
    }
    // The reminder shows the path with the platform's native separators.
    expected << "Не забудьте отправить файл " + QDir::toNativeSeparators(file) + ".";
    QCOMPARE(memoLines(memo), expected);

    QCOMPARE(rowsOf(file, "tabl1").size(), 1);
    // rowsOf joins a row's columns with '|'; the key columns come last, so only the tail is
    // compared.
    QVERIFY(rowsOf(file, "tabl1").first().endsWith("|36|1|1|11|1|11|2025"));
    QCOMPARE(rowsOf(file, "tabl14").size(), 2);
    QCOMPARE(rowsOf(file, "kodra").size(), 2);
    // A report table with no matching rows still exists in the file but is empty.
    QCOMPARE(rowsOf(file, "tabl2"), QStringList());
    // Exactly the twenty tables sent, with the working database's columns.
    QStringList tables;
    withFile(file, [&](QSqlDatabase &db) { tables = db.tables(); });
    QStringList sentTables{"kodra", "kodxoz"};
    for (const ReportTable &table : reportTables())
        sentTables << table.dataTable;
    // Both lists are sorted, so only the set of tables is compared, not their order.
    tables.sort();
    sentTables.sort();
    QCOMPARE(tables, sentTables);
    QStringList fileColumns, workingColumns;
    withFile(file, [&](QSqlDatabase &db) {
        const QSqlRecord record = db.record("tabl1");
        for (int i = 0; i < record.count(); ++i)
            fileColumns << record.fieldName(i);
    });
    const QSqlRecord working = dataMdl().database().record("tabl1");
    for (int i = 0; i < working.count(); ++i)
        workingColumns << working.fieldName(i);
    QCOMPARE(fileColumns, workingColumns);
    QCOMPARE(appState().key.kobl, QString("36"));
    QCOMPARE(appState().key.god, QString("2025"));
    // The blank database is left in the home folder after the send.
    QVERIFY(QFileInfo::exists(place.path("stadexblank.db")));
}

void TestExchange::sendWithNothingStoredButDistrictsKeepsTheFile()
{
    Workplace place;
    QPlainTextEdit memo;
    sendData(nullptr, &memo);
    const QStringList lines = memoLines(memo);
    // Three header lines, one line for each of the twenty sent tables, and the reminder.
    QCOMPARE(lines.size(), 3 + 20 + 1);
    QVERIFY(lines.last().startsWith("Не забудьте отправить файл "));
    // The seeded districts alone are enough for the file to be kept.
    QCOMPARE(QDir(place.path("out")).entryList(QDir::Files).size(), 1);
}

void TestExchange::sendWithNothingAtAllLeavesNoFile()
{
    Workplace place;
    // The changed code gives a region that has no districts, so every sent table is empty.
    dataMdl().run("update k1obl set cobl=35");  // a region without districts
    QPlainTextEdit memo;
    sendData(nullptr, &memo);
    const QStringList lines = memoLines(memo);
    QCOMPARE(lines.size(), 3 + 20 + 1);
    // Indexes 3 to 22 are the twenty table lines that follow the header.
    for (int i = 3; i < 23; ++i)
        QVERIFY2(lines.at(i).endsWith(" ничего не добавлено."), qPrintable(lines.at(i)));
    QCOMPARE(lines.last(), QString("Все таблицы пустые. Нечего отправлять."));
    QCOMPARE(QDir(place.path("out")).entryList(QDir::Files), QStringList());
}

void TestExchange::sendAndReceiveWithoutSettingsChangeNothing()
{
    // Seeding books only gives no settings, so both calls should stop before doing anything.
    Workplace place(Workplace::Seed::Books);
    makeExchangeFile(place.path("in/a.db"), "A");
    const QByteArray before = digest(dataMdl().path(), receivedBooks());
    QPlainTextEdit memo;
    memo.appendPlainText("прежнее");
    sendData(nullptr, &memo);
    receiveData(nullptr, &memo);
    QCOMPARE(place.dialogs.texts(),
             QStringList(2, QString::fromUtf8(kFirstSettingsNotice)));
    // The memo keeps its old text, so neither call cleared it or wrote to it.
    QCOMPARE(memoLines(memo), QStringList{"прежнее"});
    QCOMPARE(QDir(place.path("out")).entryList(QDir::Files), QStringList());
    QCOMPARE(digest(dataMdl().path(), receivedBooks()), before);
}

void TestExchange::sentFileIsReceivedInAnotherFolder()
{
    // A sent file holds districts, farms and report tables but no other
    // reference book: received in another folder it replaces the districts
    // and farms of that folder's region and leaves the other books alone.
    QTemporaryDir carrier;
    QString sent;
    QStringList sentDistricts, sentFarms;
    {
        Workplace sender;
        // A third district of region 36, so the sent file holds 3 districts instead of the
        // receiver's 2.
        dataMdl().run("insert into kodra values (36, 7, 'Новый район')");
        putKey("tabl7", 36, 2025);
        QPlainTextEdit memo;
        sendData(nullptr, &memo);
        const QString file = sender.path("out/36stadex0311251405.db");
        QVERIFY(QFileInfo::exists(file));
        sent = carrier.filePath("36stadex0311251405.db");
        QVERIFY(QFile::copy(file, sent));
        // These rows are read while the sender's Workplace still exists, because dataMdl() then
        // still refers to the sender's database.
        sentDistricts = rowsOf(dataMdl().path(), "kodra").filter(QRegularExpression("^36\\|"));
        sentFarms = rowsOf(dataMdl().path(), "kodxoz").filter(QRegularExpression("^36\\|"));
    }
    QCOMPARE(rowsOf(sent, "kodra"), sentDistricts);
    QCOMPARE(rowsOf(sent, "kodxoz"), sentFarms);
    QCOMPARE(rowsOf(sent, "tabl7").size(), 1);

    Workplace receiver;
    // Every book except districts and farms must come through the receive unchanged.
    QStringList others = receivedBooks();
    others.removeAll("kodra");
    others.removeAll("kodxoz");
    const QByteArray before = digest(dataMdl().path(), others);
    QVERIFY(QFile::copy(sent, receiver.path("in/36stadex0311251405.db")));
    QPlainTextEdit memo;
    receiveData(nullptr, &memo);

    const QStringList lines = memoLines(memo);
    QCOMPARE(lines.value(1), QString("Обрабатываем файл 36stadex0311251405.db."));
    QVERIFY2(lines.contains("В таблицу kodra добавлено/изменено 3 записей."), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("В таблицу kodxoz добавлено/изменено 5 записей."));
    // A sent file has no spobl, so the receiver keeps its own.
    QVERIFY(lines.contains("Таблицы spobl нет в файле, справочник не изменен."));
    QCOMPARE(lines.last(), QString("Прием закончен! Не забудьте сжать базу!"));
    QCOMPARE(rowsOf(dataMdl().path(), "kodra"), sentDistricts);
    QCOMPARE(rowsOf(dataMdl().path(), "kodxoz"), sentFarms);
    QCOMPARE(digest(dataMdl().path(), others), before);
}

void TestExchange::fileWithoutOneBookKeepsThatBook()
{
    Workplace place;
    const QByteArray kokrBefore = digest(dataMdl().path(), {"kokr"});
    makeExchangeFile(place.path("in/center.db"), "C");
    // Only kokr is removed from the file; the other books must still be taken.
    withFile(place.path("in/center.db"), [](QSqlDatabase &db) { QSqlQuery(db).exec("drop table kokr"); });
    QPlainTextEdit memo;
    receiveData(nullptr, &memo);
    QVERIFY(memoLines(memo).contains("Таблицы kokr нет в файле, справочник не изменен."));
    QCOMPARE(digest(dataMdl().path(), {"kokr"}), kokrBefore);
    // sklin is still replaced by the file's copy.
    QCOMPARE(rowsOf(dataMdl().path(), "sklin"), rowsOf(place.path("in/center.db"), "sklin"));
}

void TestExchange::receiveTakesTheBooksAndLogs()
{
    Workplace place;
    // The archive folder is removed so that the check below shows receive creates it again.
    QDir(place.path("in/arch")).removeRecursively();
    makeExchangeFile(place.path("in/center.db"), "A");
    QPlainTextEdit memo;
    memo.appendPlainText("старая строка");
    receiveData(nullptr, &memo);

    // The old memo line is gone, so receive clears the memo first. Books are listed in the order
    // receive handles them.
    QCOMPARE(memoLines(memo),
             (QStringList{"Прием информации. Подождите! Процесс может занять некоторое время.",
                          "Обрабатываем файл center.db.",
                          "В таблицу spobl добавлено/изменено 2 записей.",
                          "В таблицу kodra добавлено/изменено 2 записей.",
                          "В таблицу kodxoz добавлено/изменено 1 записей.",
                          "В таблицу sppor добавлено/изменено 1 записей.",
                          "В таблицу sklin добавлено/изменено 1 записей.",
                          "В таблицу kodup добавлено/изменено 1 записей.",
                          "В таблицу kodst добавлено/изменено 1 записей.",
                          "В таблицу kodkx добавлено/изменено 1 записей.",
                          "В таблицу kodkb добавлено/изменено 1 записей.",
                          "В таблицу kokr добавлено/изменено 1 записей.",
                          "Прием закончен! Не забудьте сжать базу!"}));
    QVERIFY(QFileInfo(place.path("in/arch")).isDir());
    // The received file is left in place in the in folder.
    QVERIFY(QFileInfo::exists(place.path("in/center.db")));
    // Only the configured region's districts, and nothing of the old ones.
    QCOMPARE(rowsOf(dataMdl().path(), "kodra"),
             (QStringList{"36|1|Аннинский A", "36|3|Верхнехавский A"}));
    QCOMPARE(rowsOf(dataMdl().path(), "spobl"), rowsOf(place.path("in/center.db"), "spobl"));
}

void TestExchange::receiveTwiceGivesTheSame()
{
    Workplace place;
    makeExchangeFile(place.path("in/center.db"), "A");
    QPlainTextEdit first, second;
    // The file stays in the in folder, so the second receive reads it again.
    receiveData(nullptr, &first);
    const QByteArray once = digest(dataMdl().path(), receivedBooks());
    receiveData(nullptr, &second);
    QCOMPARE(digest(dataMdl().path(), receivedBooks()), once);
    QCOMPARE(memoLines(second), memoLines(first));
}

void TestExchange::receiveWithNoFileChangesNothing()
{
    Workplace place;
    const QByteArray before = digest(dataMdl().path(), receivedBooks());
    QPlainTextEdit memo;
    receiveData(nullptr, &memo);
    QCOMPARE(memoLines(memo),
             (QStringList{"Прием информации. Подождите! Процесс может занять некоторое время.",
                          "Прием закончен! Не забудьте сжать базу!"}));
    QCOMPARE(digest(dataMdl().path(), receivedBooks()), before);
}

void TestExchange::laterFileWins()
{
    Workplace place;
    // b.db is created before a.db, yet it is processed after it. Files are taken in name order, so
    // the kokr of b.db is the one that remains.
    makeExchangeFile(place.path("in/b.db"), "B");
    makeExchangeFile(place.path("in/a.db"), "A");
    QPlainTextEdit memo;
    receiveData(nullptr, &memo);
    const QStringList processed = memoLines(memo).filter("Обрабатываем файл");
    QCOMPARE(processed, (QStringList{"Обрабатываем файл a.db.", "Обрабатываем файл b.db."}));
    QCOMPARE(rowsOf(dataMdl().path(), "kokr"), QStringList{"1|Центральный B"});
}

void TestExchange::badFilesAreRefusedAndOthersRead_data()
{
    // kind is either a keyword for a hand-made file or an SQL statement that spoils a good
    // exchange file; reason is a text the refusal line must contain.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("garbage") << "garbage" << "данные не изменены: файл поврежден или не является базой данных (file is not a database).";
    QTest::newRow("empty") << "empty" << "в файле нет справочников";
    QTest::newRow("foreign") << "foreign" << "в файле нет справочников";
    QTest::newRow("missing column") << "nocolumn" << "в таблице sklin нет столбца gkp";
    // Values that do not fit their columns: the first bad row is named.
    QTest::newRow("text code") << "update kodra set kodraj = 'третий' where kodraj = 3"
                               << "в таблице kodra, строка 2: в столбце kodraj не целое число: \"третий\"";
    QTest::newRow("fractional code") << "update kodxoz set kodx = 2.5"
                                     << "в таблице kodxoz, строка 1: в столбце kodx не целое число: \"2.5\"";
    QTest::newRow("empty code") << "update sppor set kod = null"
                                << "в таблице sppor, строка 1: пустой код в столбце kod";
    QTest::newRow("empty name") << "update kodkx set imy = '  '"
                                << "в таблице kodkx, строка 1: пустое наименование в столбце imy";
    QTest::newRow("no name") << "update kokr set im = null"
                             << "в таблице kokr, строка 1: пустое наименование в столбце im";
    QTest::newRow("blob name") << "update kodst set im = x'00ff'"
                               << "в таблице kodst, строка 1: в столбце im двоичные данные вместо текста";
    QTest::newRow("duplicate district") << "insert into kodra values (36, 1, 'Аннинский-2')"
                                        << "в таблице kodra, строка 4: повторяет ключ (36,1) строки 1";
    QTest::newRow("duplicate farm") << "insert into kodxoz select * from kodxoz where kodr = 36"
                                    << "в таблице kodxoz, строка 3: повторяет ключ (36,1,1) строки 1";
    // The region code is stored as the text '36' and still counts as repeating 36, so codes are
    // compared as numbers.
    QTest::newRow("duplicate region, code as text")
        << "insert into spobl values ('36', 'ВРЖ', 'Еще одна', 1)"
        << "в таблице spobl, строка 3: повторяет ключ (36) строки 1";
}

void TestExchange::badFilesAreRefusedAndOthersRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Workplace place;
    const QString bad = place.path("in/a_bad.db");
    if (kind == "garbage") {
        writeBytes(bad, QByteArray("This is not a database at all, just text. ").repeated(200));
    } else if (kind == "empty") {
        writeBytes(bad, {});
    } else if (kind == "foreign") {
        withFile(bad, [](QSqlDatabase &db) { QSqlQuery(db).exec("create table notes (id integer, text)"); });
    } else {
        makeExchangeFile(bad, "X");
        // "nocolumn" is turned into a statement; every other kind is itself the statement that is
        // run.
        const QString spoil = kind == "nocolumn" ? "alter table sklin drop column gkp" : kind;
        withFile(bad, [&](QSqlDatabase &db) { QVERIFY2(QSqlQuery(db).exec(spoil), qPrintable(spoil)); });
    }
    const QByteArray before = digest(dataMdl().path(), receivedBooks());

    QPlainTextEdit memo;
    receiveData(nullptr, &memo);
    // A refusal is reported only in the memo, never in a dialog.
    QVERIFY(place.dialogs.shown().isEmpty());
    const QStringList lines = memoLines(memo);
    QCOMPARE(lines.value(1), QString("Обрабатываем файл a_bad.db."));
    QVERIFY2(lines.value(2).startsWith("Файл a_bad.db не принят, данные не изменены: "), qPrintable(lines.value(2)));
    QVERIFY2(lines.value(2).contains(reason), qPrintable(lines.value(2)));
    QCOMPARE(lines.last(), QString("Прием закончен! Не забудьте сжать базу!"));
    QCOMPARE(digest(dataMdl().path(), receivedBooks()), before);
    // The bad file is neither deleted nor emptied; only the empty case had no bytes to begin with.
    QCOMPARE(fileBytes(bad).isEmpty(), kind == "empty"); // the file itself is left alone

    // A good file after it is still read.
    makeExchangeFile(place.path("in/b_good.db"), "B");
    // a_bad.db sorts first, so the second receive refuses it again before it reads b_good.db.
    memo.clear();
    receiveData(nullptr, &memo);
    QVERIFY(memoLines(memo).contains("Обрабатываем файл b_good.db."));
    QVERIFY(memoLines(memo).contains("В таблицу kokr добавлено/изменено 1 записей."));
    QCOMPARE(rowsOf(dataMdl().path(), "kokr"), QStringList{"1|Центральный B"});
}

void TestExchange::damagedFileIsRefusedWhole_data()
{
    // Where 4 KB of the file are spoilt: an offset in bytes, or -1 for the
    // middle of the farm book's pages.
    QTest::addColumn<qint64>("offset");
    // Offset 100 is the first byte after SQLite's 100-byte file header.
    QTest::newRow("first pages, after the header") << qint64(100);
    QTest::newRow("middle of the farm book") << qint64(-1);
    QTest::newRow("across two pages of the farm book") << qint64(-2);
}

void TestExchange::damagedFileIsRefusedWhole()
{
    QFETCH(qint64, offset);
    Workplace place;
    const QString file = place.path("in/center.db");
    makeExchangeFile(file, "D");
    // 20000 farms make kodxoz span far more than the ten leaves that middleLeafOf requires.
    addFarms(file, 20000);
    if (offset < 0) {
        const qint64 leaf = middleLeafOf(file, "kodxoz");
        QVERIFY(leaf > 0);
        // For -2 the block starts 2048 bytes into the leaf. With 4096-byte pages it therefore
        // covers the second half of that page and the first half of the next.
        offset = offset == -1 ? leaf : leaf + 2048;
    }
    flipBytes(file, offset, 4096);
    const QByteArray spoilt = fileBytes(file);
    const QByteArray before = digest(dataMdl().path(), receivedBooks());
    const int farms = dataMdl().scalar("select count(*) from kodxoz").toInt();

    QPlainTextEdit memo;
    receiveData(nullptr, &memo);
    QVERIFY(place.dialogs.shown().isEmpty());
    const QStringList lines = memoLines(memo);
    // Exactly the start line, the processing line, the refusal and the end line, with no partial
    // table lines.
    QVERIFY2(lines.size() == 4, qPrintable(lines.join('\n')));
    QCOMPARE(lines.at(1), QString("Обрабатываем файл center.db."));
    QVERIFY2(lines.at(2).startsWith("Файл center.db не принят, данные не изменены: файл базы данных поврежден ("),
             qPrintable(lines.at(2)));
    QVERIFY2(lines.at(2).endsWith(")."), qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), QString("Прием закончен! Не забудьте сжать базу!"));
    // Every book as it was, and the file left alone.
    QCOMPARE(digest(dataMdl().path(), receivedBooks()), before);
    // The farm count is checked as well, because the spoilt pages hold farms.
    QCOMPARE(dataMdl().scalar("select count(*) from kodxoz").toInt(), farms);
    QCOMPARE(fileBytes(file), spoilt);
}

void TestExchange::codesStoredAsTextAreTakenAsNumbers_data()
{
    // How the file's districts and farms store their codes: the column's
    // declared type and the expression that writes each code.
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<QString>("code");
    QTest::newRow("text in an untyped column") << "" << "cast(%1 as text)";
    QTest::newRow("text with blanks in a TEXT column") << "TEXT" << "' ' || %1 || '  '";
    QTest::newRow("text with a tab and a sign") << "TEXT" << "char(9) || '+' || %1";
    QTest::newRow("whole real in a REAL column") << "REAL" << "cast(%1 as real)";
}

void TestExchange::codesStoredAsTextAreTakenAsNumbers()
{
    QFETCH(QString, columnType);
    QFETCH(QString, code);
    Workplace place;
    const QString file = place.path("in/center.db");
    makeExchangeFile(file, "T");
    QStringList others = receivedBooks();
    others.removeAll("kodra");
    others.removeAll("kodxoz");
    withFile(file, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // An empty text of another book stays an empty text.
        QVERIFY(query.exec("update sklin set gkp = ''"));
        const QMap<QString, QStringList> codes{{"kodra", {"kodr", "kodraj"}},
                                               {"kodxoz", {"kodr", "kodraj", "kodx"}}};
        for (auto book = codes.cbegin(); book != codes.cend(); ++book) {
            QStringList declared, selected;
            for (const QString &column : book.value()) {
                declared << (column + ' ' + columnType).trimmed();
                selected << code.arg(column);
            }
            // Each book is rebuilt with the new column types and coded values. For example, TEXT
            // with "' ' || %1 || '  '" gives "create table t (kodr TEXT,kodraj TEXT, im TEXT);
            // insert into t select ' ' || kodr || '  ',' ' || kodraj || '  ', im from kodra; …".
            const QString sql = QString("create table t (%1, im TEXT); insert into t select %2, im from %3; "
                                        "drop table %3; alter table t rename to %3")
                                    .arg(declared.join(','), selected.join(','), book.key());
            // The statements are run one at a time, split on "; ".
            for (const QString &statement : sql.split("; "))
                QVERIFY2(query.exec(statement), qPrintable(statement + ": " + query.lastError().text()));
        }
        QVERIFY(query.exec("select count(*) from kodra where kodr = 36"));
        QVERIFY(query.next());
        // A REAL column holds 36.0, which equals 36, so the check only applies to text codes.
        if (columnType != "REAL")
            QCOMPARE(query.value(0).toInt(), 0); // the codes are not numbers in the file
    });

    QPlainTextEdit memo;
    receiveData(nullptr, &memo);
    const QStringList lines = memoLines(memo);
    QVERIFY2(lines.contains("В таблицу kodra добавлено/изменено 2 записей."), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("В таблицу kodxoz добавлено/изменено 1 записей."));
    QCOMPARE(rowsOf(dataMdl().path(), "kodra"), (QStringList{"36|1|Аннинский T", "36|3|Верхнехавский T"}));
    QCOMPARE(rowsOf(dataMdl().path(), "kodxoz"), QStringList{"36|1|1|Заря T"});
    // After the receive, every district and farm code is stored as an integer.
    QCOMPARE(dataMdl().scalar("select group_concat(distinct typeof(kodr) || typeof(kodraj)) from kodra").toString(),
             QString("integerinteger"));
    QCOMPARE(dataMdl().scalar("select group_concat(distinct typeof(kodx)) from kodxoz").toString(),
             QString("integer"));
    // The other books are copied exactly as they stand in the file.
    QCOMPARE(digest(dataMdl().path(), others), digest(file, others));
    QCOMPARE(rowsOf(dataMdl().path(), "sklin"), QStringList{"1|1|Вис Айдиал T|"});
}

void TestExchange::receiveSkipsAPipe()
{
    Workplace place;
    const QByteArray pipe = QFile::encodeName(place.path("in/a_pipe.db"));
    // A named pipe in the in folder, placed before b.db in name order.
    QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
    makeExchangeFile(place.path("in/b.db"), "B");
    // A writer that lets whoever opens the pipe go on at once, so that a
    // receive opening it comes back instead of waiting for ever; it tells
    // whether anybody opened the pipe before the test itself does.
    std::atomic<bool> released{false};
    std::atomic<bool> openedByReceive{false};
    std::thread writer([&] {
        // Opening for writing blocks until some reader opens the pipe.
        const int fd = ::open(pipe.constData(), O_WRONLY);
        // If receive opened the pipe, this runs while released is still false.
        openedByReceive = !released;
        if (fd >= 0)
            ::close(fd);
    });
    QPlainTextEdit memo;
    receiveData(nullptr, &memo);
    // Set before the test's own reader opens, so that open is not counted as receive's.
    released = true;
    // A non-blocking read open returns at once and frees the writer, so join cannot hang.
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (reader >= 0)
        ::close(reader);

    QVERIFY(!openedByReceive);
    const QStringList lines = memoLines(memo);
    QCOMPARE(lines.filter("Обрабатываем файл"), QStringList{"Обрабатываем файл b.db."});
    QVERIFY(lines.contains("В таблицу kokr добавлено/изменено 1 записей."));
    QCOMPARE(lines.last(), QString("Прием закончен! Не забудьте сжать базу!"));
}

void TestExchange::sendRemovesWhatAStoppedSendLeft()
{
    Workplace place;
    QDir().mkpath(place.path("out"));
    // Part files and journals of stopped sends, which must be removed, including a journal whose
    // part is gone.
    const QStringList left{"36stadex0201251200.db.part", "36stadex0201251200.db.part-journal",
                           "36stadex0301251200.db.part-journal"};
    // An older complete send and unrelated files must survive the cleanup.
    const QStringList kept{"36stadex0101251200.db", "записка.txt", "копия.db.bak"};
    for (const QString &name : left + kept)
        writeBytes(place.path("out/" + name), "x");
    QPlainTextEdit memo;
    sendData(nullptr, &memo);
    QVERIFY2(place.dialogs.shown().isEmpty(), qPrintable(place.dialogs.texts().join("; ")));
    QStringList expected = kept;
    expected << "36stadex0311251405.db";
    expected.sort();
    // Hidden and system files are listed too, so no leftover escapes the comparison.
    QStringList present = QDir(place.path("out")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    present.sort();
    QCOMPARE(present, expected);
    // The new file passes SQLite's integrity check.
    QCOMPARE(integrity(place.path("out/36stadex0311251405.db")), QString("ok"));
    QCOMPARE(rowsOf(place.path("out/36stadex0311251405.db"), "kodra").size(), 2);
}

void TestExchange::failedSendKeepsTheEarlierSend()
{
    // A send that fails on the way leaves neither its part nor a damaged
    // file; a whole send of the same minute made before stays as it was.
    Workplace place;
    QPlainTextEdit memo;
    sendData(nullptr, &memo);
    const QString file = place.path("out/36stadex0311251405.db");
    const QByteArray earlier = fileBytes(file);
    QVERIFY(!earlier.isEmpty());
    // Dropping one of the tables to be sent makes the second send, in the same minute and so with
    // the same name, fail.
    dataMdl().run("drop table tabl15a");
    sendData(nullptr, &memo);
    // The failure is reported in exactly one dialog.
    QCOMPARE(place.dialogs.shown().size(), 1);
    // No part or journal file is left beside the earlier file.
    QCOMPARE(QDir(place.path("out")).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"36stadex0311251405.db"});
    QCOMPARE(fileBytes(file), earlier);
}

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
