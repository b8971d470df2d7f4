/*
 * Drives the settings window (TFormOption) the way an operator would. Each test edits the region
 * and year combo boxes or the path edit, clicks a named button, and then checks the dialogs, the
 * k1obl rows, appState, the ini bytes and the two spied signals. Button1 stores region and year,
 * btnSavePath switches the database and btnChoosePath only fills the path edit. The helpers read
 * k1obl and raw file bytes back, so a refusal can be shown to leave the stored row and the ini as
 * they were. Every test that uses the Settings helper creates its Workplace first, because the
 * helper's constructor reads appState().dbPathFromIni.
 */
#include "platform/datamodule.h"
#include "app/formoption.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "seconddb.h"
#include "workplace.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace stadex;

namespace {
// Collects the item texts of a combo box in list order, so a whole list can be compared at once;
// an empty combo gives an empty list.
QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

// Reads every k1obl row as a pair of strings, cobl then god, in query order. Tests compare the
// full result, so a single expected pair such as {"36","2025"} also proves that no second row was
// added.
QList<QStringList> settingsRows()
{
    QList<QStringList> rows;
    QSqlQuery query = dataMdl().run("select cobl, god from k1obl");
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString()});
    return rows;
}

// Returns a file's raw bytes, or an empty array if the file cannot be opened, so a missing file
// and an empty one compare equal.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings window as the operator sees it.
struct Settings {
    // Declared before the spies because members initialise in declaration order, and the spies
    // need the form to exist when they connect to it.
    TFormOption form;
    // Records every promptChanged emission; lastPrompt reads the first argument of the newest one.
    QSignalSpy prompts{&form, &TFormOption::promptChanged};
    // Records databaseChanged emissions; a refused path switch must leave this list empty.
    QSignalSpy databases{&form, &TFormOption::databaseChanged};

    Settings()
    {
        // Fills the path edit from the path read at start-up, which tests then compare with the
        // workplace's database file.
        form.setPath(appState().dbPathFromIni);
        form.show();
    }
    // Controls are looked up by object name, so these names must match the ones the form gives its
    // widgets.
    QComboBox *region() { return form.findChild<QComboBox *>("cbChsReg"); }
    QComboBox *year() { return form.findChild<QComboBox *>("cbChsYear"); }
    QLineEdit *path() { return form.findChild<QLineEdit *>("edtPATH"); }
    // Clicks the push button with the given object name; its clicked handlers run before click()
    // returns.
    void click(const char *name) { form.findChild<QPushButton *>(QString::fromLatin1(name))->click(); }
    // Types both texts into the editable combos instead of selecting an index, then presses
    // Button1. Blanks and letter case are passed through unchanged, so it is the form's own
    // trimming and matching that get tested.
    void save(const QString &regionText, const QString &yearText)
    {
        region()->setEditText(regionText);
        year()->setEditText(yearText);
        click("Button1");
    }
    // Returns the text of the newest promptChanged, or an empty string when none was emitted.
    QString lastPrompt() const { return prompts.isEmpty() ? QString() : prompts.last().first().toString(); }
};
} // namespace

class FormOptionTest : public QObject {
    Q_OBJECT
private slots:
    void showsRegionsAndTheStoredRow();
    void emptySettingsRowShowsEmptyTexts();
    void yearListFrom2006To2025();
    void yearListRunsToTheClocksYear_data();
    void yearListRunsToTheClocksYear();
    void yearOutsideTheListIsStoredAsTyped();
    void clientAreaIsTheDesignedOne();
    void storesRegionAndYear();
    void yearThatIsNoNumberIsRefused_data();
    void yearThatIsNoNumberIsRefused();
    void storingTwiceKeepsOneRow();
    void incompleteChoiceIsRefused_data();
    void incompleteChoiceIsRefused();
    void unknownRegionIsRefused();
    void regionWithAnApostrophe();
    void failedInsertKeepsTheOldRow();
    void newPathSwitchesTheDatabase();
    void pathThatDoesNotOpenKeepsConnectionAndIni_data();
    void pathThatDoesNotOpenKeepsConnectionAndIni();
    void choosePathPutsTheFileIntoTheEdit();
    void settingsWindowUpdatesTheMainStatusBar();
};

// The default workplace stores Воронежская область with 2025, so both are preselected. The region
// list holds all three regions in alphabetical order, and the path edit shows the full path of the
// workplace database.
void FormOptionTest::showsRegionsAndTheStoredRow()
{
    Workplace place;
    Settings settings;
    QCOMPARE(itemsOf(settings.region()),
             (QStringList{"Белгородская область", "Вологодская область", "Воронежская область"}));
    QCOMPARE(settings.region()->currentText(), QString("Воронежская область"));
    QCOMPARE(settings.year()->currentText(), QString("2025"));
    QCOMPARE(settings.path()->text(), place.path("stadex.db"));
    QCOMPARE(settings.form.windowTitle(), QString("Настройка программы"));
}

void FormOptionTest::emptySettingsRowShowsEmptyTexts()
{
    // Seed::Books leaves k1obl without a row: the region list is still filled, but no region and
    // no year are shown.
    Workplace place(Workplace::Seed::Books);
    Settings settings;
    QCOMPARE(itemsOf(settings.region()).size(), 3);
    QCOMPARE(settings.region()->currentText(), QString());
    QCOMPARE(settings.year()->currentText(), QString());
}

// With the stored year 2025 inside the range, the list runs from 2006 to 2025, which is 20
// entries.
void FormOptionTest::yearListFrom2006To2025()
{
    Workplace place;
    Settings settings;
    const QStringList years = itemsOf(settings.year());
    QCOMPARE(years.size(), 20);
    QCOMPARE(years.first(), QString("2006"));
    QCOMPARE(years.last(), QString("2025"));
}

// Each row gives the clock's year, the stored year, and the expected ends and length of the year
// list. For example, clock 2031 with stored 2025 gives 2006..2031, 26 entries. A stored 2003 goes
// in front, so 2003 plus 2006..2025 makes 21. A stored 2027 beyond clock year 2025 is added at the
// end, also making 21.
void FormOptionTest::yearListRunsToTheClocksYear_data()
{
    QTest::addColumn<int>("clockYear");
    QTest::addColumn<QString>("storedYear");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("count");
    QTest::newRow("stored year in the list") << 2025 << "2020" << "2006" << "2025" << 20;
    QTest::newRow("the list grows with the years") << 2031 << "2025" << "2006" << "2031" << 26;
    QTest::newRow("stored year is the clock's") << 2026 << "2026" << "2006" << "2026" << 21;
    QTest::newRow("stored year before 2006") << 2025 << "2003" << "2003" << "2025" << 21;
    QTest::newRow("stored year after the clock's") << 2025 << "2027" << "2006" << "2027" << 21;
}

void FormOptionTest::yearListRunsToTheClocksYear()
{
    QFETCH(int, clockYear);
    QFETCH(QString, storedYear);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, count);
    Workplace place;
    // The fake clock decides the last year offered; only its year part matters here.
    place.clock.time = QDateTime(QDate(clockYear, 1, 1), QTime(0, 0));
    // The row is stored before the window is built, because the window reads it when filling its
    // lists.
    QCOMPARE(storeSettingsRow("Воронежская область", storedYear), SettingsOutcome::Saved);
    Settings settings;
    const QStringList years = itemsOf(settings.year());
    QCOMPARE(years.size(), count);
    QCOMPARE(years.first(), first);
    QCOMPARE(years.last(), last);
    // Years must rise strictly, so an added stored year has to sit in sorted position; the joined
    // list serves as the failure message.
    for (int i = 1; i < years.size(); ++i)
        QVERIFY2(years.at(i - 1).toInt() < years.at(i).toInt(), qPrintable(years.join(u' ')));
    // Every year from 2006 to the clock's year must be present, so any gap in the range fails
    // here.
    for (int year = 2006; year <= clockYear; ++year)
        QVERIFY2(years.contains(QString::number(year)), qPrintable(years.join(u' ')));
    // The stored year must be both the shown text and the selected item.
    QCOMPARE(settings.year()->currentText(), storedYear);
    QCOMPARE(settings.year()->currentIndex(), years.indexOf(storedYear));
}

// The list only offers years: another one may still be typed.
void FormOptionTest::yearOutsideTheListIsStoredAsTyped()
{
    // The year combo must be editable, otherwise no year outside the list could be typed.
    Workplace place;
    Settings settings;
    QVERIFY(settings.year()->isEditable());
    // 1999 lies outside 2006..2025, yet it is stored unchanged next to the region's code.
    settings.save("Воронежская область", "1999");
    QCOMPARE(settingsRows(), (QList<QStringList>{{"36", "1999"}}));
    // Shown again, the window offers the stored year in its place.
    settings.form.hide();
    // Hiding and showing again is enough to refill the lists from the database; 1999 sorts before
    // 2006 and so becomes the first item.
    settings.form.show();
    QCOMPARE(itemsOf(settings.year()).first(), QString("1999"));
    QCOMPARE(settings.year()->currentText(), QString("1999"));
}

// The window is as large as designed, not larger: no empty room under the
// path.
void FormOptionTest::clientAreaIsTheDesignedOne()
{
    Workplace place;
    Settings settings;
    // The size is compared exactly, and equal minimum and maximum sizes mean the operator cannot
    // resize the window.
    QCOMPARE(settings.form.size(), QSize(386, 327));
    QCOMPARE(settings.form.minimumSize(), settings.form.maximumSize());
    // Every control lies inside the client area.
    for (const char *name : {"cbChsReg", "cbChsYear", "Button1", "edtPATH", "btnChoosePath", "btnSavePath"}) {
        const QWidget *control = settings.form.findChild<QWidget *>(QString::fromLatin1(name));
        // Each control's geometry, given in the form's coordinates, must lie inside rect(); the
        // control's name is the failure message.
        QVERIFY2(settings.form.rect().contains(control->geometry()), name);
    }
}

void FormOptionTest::storesRegionAndYear()
{
    Workplace place;
    Settings settings;
    // The year is typed with blanks around it, and the table, the key and the prompt all show 2024
    // without them, so the form trims before storing.
    settings.save("Белгородская область", " 2024 ");
    // The dialog list holds only the success message.
    QCOMPARE(place.dialogs.texts(), QStringList{"Новые параметры сохранены!"});
    QCOMPARE(settingsRows(), (QList<QStringList>{{"31", "2024"}}));
    // Saving moves the current key in appState as well as the table row.
    QCOMPARE(appState().key.kobl, QString("31"));
    QCOMPARE(appState().key.god, QString("2024"));
    // The prompt is the region name and the year joined by a single blank.
    QCOMPARE(settings.lastPrompt(), QString("Белгородская область 2024"));
}

void FormOptionTest::storingTwiceKeepsOneRow()
{
    Workplace place;
    Settings settings;
    // Both saves succeed even though the first uses different letter case, and only one row
    // remains. So the region name is matched without regard to case, and each save replaces the
    // row instead of adding one.
    settings.save("вологодская ОБЛАСТЬ", "2023");
    settings.save("Вологодская область", "2023");
    QCOMPARE(place.dialogs.texts(), (QStringList{"Новые параметры сохранены!", "Новые параметры сохранены!"}));
    QCOMPARE(settingsRows(), (QList<QStringList>{{"35", "2023"}}));
}

void FormOptionTest::incompleteChoiceIsRefused_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("year");
    // Each row leaves one of the two fields empty; either case must refuse the save.
    QTest::newRow("no region") << "" << "2010";
    QTest::newRow("no year") << "Белгородская область" << "";
}

void FormOptionTest::incompleteChoiceIsRefused()
{
    QFETCH(QString, region);
    QFETCH(QString, year);
    Workplace place;
    Settings settings;
    settings.save(region, year);
    // Only the refusal message appears, and k1obl keeps the seeded row.
    QCOMPARE(place.dialogs.texts(), QStringList{"Нужно выбрать оба параметра!"});
    QCOMPARE(settingsRows(), (QList<QStringList>{{"36", "2025"}}));
    // The stored row still reaches the key and the status bar.
    QCOMPARE(appState().key.kobl, QString("36"));
    QCOMPARE(settings.lastPrompt(), QString("Воронежская область 2025"));
}

void FormOptionTest::yearThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<QString>("year");
    // Each year fails integer conversion after trimming. "Blanks only" trims to an empty text, yet
    // the expected message is the integer error quoting '' rather than the incomplete-choice
    // message.
    QTest::newRow("letter") << "20a5";
    QTest::newRow("blank inside") << "20 25";
    QTest::newRow("blanks only") << "   ";
}

void FormOptionTest::yearThatIsNoNumberIsRefused()
{
    QFETCH(QString, year);
    Workplace place;
    Settings settings;
    settings.save("Белгородская область", year);
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    // The error text quotes the trimmed year, for example '20a5' is not a valid integer value.
    QCOMPARE(place.dialogs.lastText(), QString("'%1' is not a valid integer value").arg(year.trimmed()));
    QCOMPARE(settingsRows(), (QList<QStringList>{{"36", "2025"}}));
}

void FormOptionTest::unknownRegionIsRefused()
{
    Workplace place;
    Settings settings;
    // A name that is missing from the region book is refused with its own message, and the seeded
    // row stays.
    settings.save("Нет такого региона", "2010");
    QCOMPARE(place.dialogs.texts(), QStringList{"Регион не найден в справочнике!"});
    QCOMPARE(settingsRows(), (QList<QStringList>{{"36", "2025"}}));
}

void FormOptionTest::regionWithAnApostrophe()
{
    Workplace place;
    // Adds a region whose name holds both an apostrophe and double quotes; the name is bound as a
    // parameter, so this insert does not depend on quoting.
    dataMdl().run("insert into spobl (kod, kodb, im, okrug) values (99, 'КДИ', ?, 1)",
                  {QString("Кот-д'Ивуарская \"область\"")});
    Settings settings;
    QVERIFY(itemsOf(settings.region()).contains("Кот-д'Ивуарская \"область\""));
    // Saving it succeeds and stores its code 99, so the form's lookup by name handles both quote
    // characters.
    settings.save("Кот-д'Ивуарская \"область\"", "2020");
    QCOMPARE(place.dialogs.texts(), QStringList{"Новые параметры сохранены!"});
    QCOMPARE(settingsRows(), (QList<QStringList>{{"99", "2020"}}));
    QCOMPARE(settings.lastPrompt(), QString("Кот-д'Ивуарская \"область\" 2020"));
}

void FormOptionTest::failedInsertKeepsTheOldRow()
{
    Workplace place;
    // The insert fails after the delete has run.
    dataMdl().run("create trigger refuse before insert on k1obl begin select raise(abort, 'refused'); end");
    // storeSettingsRow throws Error when the trigger aborts the insert. Because the old row is
    // still present afterwards, the delete that ran before the insert must have been undone as
    // well.
    QVERIFY_THROWS_EXCEPTION(Error, storeSettingsRow("Белгородская область", "2024"));
    QCOMPARE(settingsRows(), (QList<QStringList>{{"36", "2025"}}));
}

void FormOptionTest::newPathSwitchesTheDatabase()
{
    Workplace place;
    // A second database in a subfolder of the workplace, built by makeSecondDatabase.
    const QString other = place.path("second/stadex.db");
    QVERIFY(QDir().mkpath(place.path("second")));
    makeSecondDatabase(other);
    Settings settings;
    settings.path()->setText(other);
    settings.click("btnSavePath");

    // After the switch there is one success message and the connection is on the new file. The ini
    // line is written relative to the workplace folder, while appState keeps the absolute path.
    QCOMPARE(place.dialogs.texts(), QStringList{"Новый путь к базе данных сохранен!"});
    QCOMPARE(dataMdl().path(), other);
    QCOMPARE(readIniPath(place.home()), QString("second/stadex.db"));
    QCOMPARE(appState().dbPathFromIni, other);
    QCOMPARE(settings.databases.size(), 1);
    // The label is the text, two blanks, then the absolute path.
    QCOMPARE(settings.databases.first().first().toString(), "Рабочая БД  " + other);
    // The window is filled again from the new database.
    QCOMPARE(itemsOf(settings.region()), QStringList{"Тестовая область"});
    // After the refill from the new database, no region is preselected.
    QCOMPARE(settings.region()->currentText(), QString());
}

// Each row names a path that must not become the working database: an empty path, a missing file,
// plain text, a folder inside the workplace, and a real SQLite file without the program's tables.
// The content column holds bytes to write, and the marker "sqlite" means a real database is built
// instead.
void FormOptionTest::pathThatDoesNotOpenKeepsConnectionAndIni_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty path") << "" << QByteArray();
    QTest::newRow("missing file") << "missing.db" << QByteArray();
    QTest::newRow("not a database") << "text.db" << QByteArray("just some text, no database here at all");
    QTest::newRow("a folder") << "in" << QByteArray();
    QTest::newRow("another SQLite file") << "foreign.db" << QByteArray("sqlite");
}

void FormOptionTest::pathThatDoesNotOpenKeepsConnectionAndIni()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    Workplace place;
    // An empty file name keeps the path empty instead of turning it into the workplace folder
    // itself.
    const QString path = file.isEmpty() ? QString() : place.path(file);
    if (content == "sqlite") {
        // Uses a separately named connection so the application's own connection is untouched. The
        // handle is dropped before removeDatabase, because Qt warns when it removes a connection
        // that is still referenced.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery(db).exec("create table other (x INTEGER)");
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("foreign");
    } else if (!content.isEmpty()) {
        // Other non-empty content is written as a plain file; empty content writes nothing, so
        // that path stays as the workplace left it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The ini bytes and the current database path are kept, so the checks can show the refused
    // switch changed neither.
    const QByteArray ini = fileBytes(place.path("stadex.ini"));
    const QString old = dataMdl().path();

    Settings settings;
    settings.path()->setText(path);
    settings.click("btnSavePath");

    // One error dialog appears and nothing else.
    QCOMPARE(place.dialogs.shown().size(), 1);
    QCOMPARE(place.dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
    // The old connection is still open and still on the same file.
    QVERIFY(dataMdl().isOpen());
    QCOMPARE(dataMdl().path(), old);
    QCOMPARE(fileBytes(place.path("stadex.ini")), ini);
    QCOMPARE(appState().dbPathFromIni, old);
    QVERIFY(settings.databases.isEmpty());
    QCOMPARE(settingsRows(), (QList<QStringList>{{"36", "2025"}}));
    // A non-database file is left byte for byte as it was, so the failed open wrote nothing into
    // it.
    if (!content.isEmpty() && content != "sqlite")
        QCOMPARE(fileBytes(path), content);
}

void FormOptionTest::choosePathPutsTheFileIntoTheEdit()
{
    Workplace place;
    Settings settings;
    // Before any file is queued, the file dialog returns none and the edit keeps the text already
    // typed.
    settings.path()->setText("/keep/this.db");
    settings.click("btnChoosePath"); // cancelled
    QCOMPARE(settings.path()->text(), QString("/keep/this.db"));
    // The queued file is the answer the next open-file dialog gives.
    place.dialogs.queueFile(place.path("arch/stadex.db"));
    settings.click("btnChoosePath");
    QCOMPARE(settings.path()->text(), place.path("arch/stadex.db"));
    // The last dialog shown must be the open-file kind.
    QCOMPARE(place.dialogs.shown().last().kind, ScriptedDialogs::Kind::OpenFile);
    // Nothing is stored by choosing alone.
    QCOMPARE(readIniPath(place.home()), QString("stadex.db"));
}

void FormOptionTest::settingsWindowUpdatesTheMainStatusBar()
{
    Workplace place;
    // The main window opens the settings window modally through Action20, so the operator's steps
    // are queued to run inside that modal event loop.
    TFormMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString other = place.path("other.db");
    makeSecondDatabase(other);

    // A zero-delay single shot runs once the modal loop processes events, when activeModalWidget
    // is already the settings window.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TFormOption *>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->findChild<QComboBox *>("cbChsReg")->setEditText("Белгородская область");
        form->findChild<QComboBox *>("cbChsYear")->setEditText("2024");
        form->findChild<QPushButton *>("Button1")->click();
        form->findChild<QLineEdit *>("edtPATH")->setText(other);
        form->findChild<QPushButton *>("btnSavePath")->click();
        // Rejecting closes the dialog, so trigger() returns and the checks below can run.
        form->reject();
    });
    window.findChild<QAction *>("Action20")->trigger();
    // The main window's prompt and database panel now show what the form's two actions produced.
    QCOMPARE(window.prompt(), QString("Белгородская область 2024"));
    QCOMPARE(window.databasePanel(), "Рабочая БД  " + other);
    QCOMPARE(dataMdl().path(), other);
}

QTEST_MAIN(FormOptionTest)
#include "tst_formoption.moc"
