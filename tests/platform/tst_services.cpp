/*
 * Qt Test cases for the platform service layer: guarded blocks that report exceptions through the
 * installed dialogs, the wait cursor, the scripted dialog double, service scopes, conversion error
 * texts, printing lines to a PDF, and real message boxes and the file dialog under the Russian
 * locale. Cases that need dialogs or a clock install them through a ServicesScope for the life of
 * the case, and leaving the scope puts back what was there before. The cases that open real modal
 * boxes answer them from a QTimer. The timer polls for the active modal widget, reads what it
 * shows and closes it, so the blocking call can return.
 */
#include "platform/guard.h"
#include "platform/guiservices.h"
#include "testdoubles.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace stadex;

// Each private slot is one Qt Test case; a slot with a _data twin runs once for each row that twin
// adds.
class ServicesTest : public QObject {
    Q_OBJECT
private slots:
    void guardShowsErrorsInTheErrorBox_data();
    void guardShowsErrorsInTheErrorBox();
    void waitCursorIsRestoredOnEveryExit();
    void scriptedDialogsAnswerFromTheirQueue();
    void scopeRestoresThePreviousServices();
    void conversionErrorsKeepTheirTexts();
    void linesPrintIntoAPdf();
    void noticeBoxesShowTheirIcon_data();
    void noticeBoxesShowTheirIcon();
    void openFileDialogShowsSizesAndDatesInRussian();
    void russianLocaleKeepsNumbersWhole_data();
    void russianLocaleKeepsNumbersWhole();
};

void ServicesTest::guardShowsErrorsInTheErrorBox_data()
{
    // kind 0 throws nothing, 1 throws the program's Error and 2 a std::runtime_error; text is what
    // the error box must show.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("stadex error") << 1 << QString("Файл не найден");
    QTest::newRow("standard exception") << 2 << QString("bad thing");
}

void ServicesTest::guardShowsErrorsInTheErrorBox()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    // The scripted dialogs record every box the guard would show instead of opening one; of the
    // four Services members only the dialogs are filled here.
    ScriptedDialogs dialogs;
    ServicesScope scope(Services{&dialogs, nullptr, nullptr, nullptr});
    const bool ok = guarded([&] {
        if (kind == 1)
            throw Error(text);
        if (kind == 2)
            throw std::runtime_error(text.toStdString());
    });
    // guarded returns true only when the block ran through, so the row "none" expects true and
    // both throwing rows expect false.
    QCOMPARE(ok, kind == 0);
    if (kind == 0) {
        QVERIFY(dialogs.shown().isEmpty());
    } else {
        // Each caught exception gives exactly one Error-kind box whose text is the exception's
        // text; for the runtime_error row this checks that the what() text reaches the box
        // unchanged.
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
        QCOMPARE(dialogs.lastText(), text);
    }
}

void ServicesTest::waitCursorIsRestoredOnEveryExit()
{
    ScriptedDialogs dialogs;
    ServicesScope scope(Services{&dialogs, nullptr, nullptr, nullptr});
    // The WaitCursor lives inside the block, so the throw destroys it before guarded catches; the
    // check after the block shows that it removed the override cursor on the exception path too.
    guarded([] {
        WaitCursor wait;
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw Error("stop");
    });
    QVERIFY(!QApplication::overrideCursor());
}

void ServicesTest::scriptedDialogsAnswerFromTheirQueue()
{
    ScriptedDialogs dialogs;
    // Two separate queues: answers for yes/no and ok/cancel questions, and paths for openFile;
    // each call takes from the front of its queue.
    dialogs.queueAnswer(false);
    dialogs.queueFile("/tmp/a.db");
    QVERIFY(!dialogs.confirmYesNo("Вопрос", "Удалить?"));
    QVERIFY(dialogs.confirmOkCancel("Вопрос", "Дальше?")); // an empty queue answers yes
    QCOMPARE(dialogs.openFile("Открыть", "/tmp", "*.db"), QString("/tmp/a.db"));
    // The file queue is empty after one take, so the second openFile returns an empty path, as a
    // cancelled dialog would.
    QCOMPARE(dialogs.openFile("Открыть", "/tmp", "*.db"), QString());
    dialogs.information("Готово.");
    // Five entries, one for each of the two questions, the two openFile calls and the information
    // box; shown() records every call, including those that found their queue empty.
    QCOMPARE(dialogs.shown().size(), 5);
    QCOMPARE(dialogs.shown().last().caption, QString("Информация"));
    QCOMPARE(dialogs.texts().first(), QString("Удалить?"));
}

void ServicesTest::scopeRestoresThePreviousServices()
{
    // Keeps whatever clock is installed outside the scope so it can be compared after the scope
    // ends.
    Clock *before = services().clock;
    {
        FixedClock clock(QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
        // Only the clock member is set, and stadex::clock() then answers with the fixed time.
        ServicesScope scope(Services{nullptr, nullptr, &clock, nullptr});
        QCOMPARE(stadex::clock().now(), clock.time);
    }
    // Leaving the block destroys the scope, which must put the earlier clock pointer back.
    QCOMPARE(services().clock, before);
}

void ServicesTest::conversionErrorsKeepTheirTexts()
{
    // The texts are English and quote the rejected input; the codifier tests expect the same texts
    // as refusal messages for codes that are not numbers.
    QCOMPARE(ConversionError::integer("1a").message(), QString("'1a' is not a valid integer value"));
    QCOMPARE(ConversionError::floating("x").message(), QString("'x' is not a valid floating point value"));
}

void ServicesTest::linesPrintIntoAPdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("log.pdf");
    QStringList lines;
    for (int i = 0; i < 150; ++i)
        lines << QString("Строка %1").arg(i);
    printLinesToPdf(pdf, "Проверка", lines);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // 150 lines do not fit one page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    QVERIFY(QString::fromLatin1(bytes).count(page) >= 2);
}

void ServicesTest::noticeBoxesShowTheirIcon_data()
{
    using Show = void (GuiDialogs::*)(const QString &);
    // The show column holds a pointer to a GuiDialogs member function, so one test body drives
    // either box; the icon is stored as an int.
    QTest::addColumn<Show>("show");
    QTest::addColumn<int>("icon");
    // What a check finds: a single OK button and no icon.
    QTest::newRow("finding") << Show(&GuiDialogs::finding) << int(QMessageBox::NoIcon);
    QTest::newRow("information") << Show(&GuiDialogs::information) << int(QMessageBox::Information);
}

void ServicesTest::noticeBoxesShowTheirIcon()
{
    using Show = void (GuiDialogs::*)(const QString &);
    QFETCH(Show, show);
    QFETCH(int, icon);
    GuiDialogs gui;
    QString caption;
    QString text;
    int shownIcon = -1;
    QList<QMessageBox::StandardButton> buttons;
    // The box is modal and blocks inside the call through show, so a timer firing every 10 ms
    // looks for it and simply returns until a QMessageBox is the active modal widget.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The timer stops first so the reading runs once; title, text, icon and buttons are read
        // before accept closes the box and lets the blocking call return.
        answer.stop();
        caption = box->windowTitle();
        text = box->text();
        shownIcon = box->icon();
        for (QAbstractButton *button : box->buttons())
            buttons << box->standardButton(button);
        box->accept();
    });
    answer.start(10);
    (gui.*show)(QStringLiteral("Неправильный удой. Должно быть от 500 до 15000."));
    // Both kinds share the caption and the single OK button and differ only in their icon.
    QCOMPARE(caption, QStringLiteral("Информация"));
    QCOMPARE(text, QStringLiteral("Неправильный удой. Должно быть от 500 до 15000."));
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

void ServicesTest::openFileDialogShowsSizesAndDatesInRussian()
{
    // Installs the Russian locale and Qt's own translations, so the dialog's size and date columns
    // come out in Russian.
    installRussianLocale();
    installQtTranslations();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A fixed modification time makes the date column predictable.
    const QDateTime modified(QDate(2025, 3, 5), QTime(17, 30, 12));
    const auto put = [&](const QString &name, qint64 size) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize extends the empty file to the given size without writing content; only the size
        // is looked at.
        QVERIFY(file.resize(size));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    put("stadex0503251730.db", 5000000);
    put("small.db", 500);

    // What the dialog's list shows of each file: size and date.
    QMap<QString, QStringList> shown;
    QString title;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The dialog's list is looked up as a QTreeView named "treeView"; while it is missing or
        // has no model, the timer keeps polling.
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!view || !view->model())
            return;
        const QAbstractItemModel *model = view->model();
        QMap<QString, QStringList> rows;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex name = model->index(row, 0, view->rootIndex());
            rows.insert(name.data().toString(),
                        {name.siblingAtColumn(1).data().toString(), name.siblingAtColumn(3).data().toString()});
        }
        // Keeps polling until both files are listed, since the model can fill in after the dialog
        // has opened.
        if (rows.size() < 2)
            return;
        look.stop();
        shown = rows;
        title = dialog->windowTitle();
        // reject closes the dialog, so openFile returns an empty path, which is checked next.
        dialog->reject();
    });
    look.start(20);
    GuiDialogs gui;
    const QString chosen =
        gui.openFile(QStringLiteral("Восстановить БД из архива"), dir.path(), QStringLiteral("Файл базы данных (*.db)"));
    QCOMPARE(chosen, QString());
    QCOMPARE(title, QStringLiteral("Восстановить БД из архива"));
    // 5000000 bytes / 1024 / 1024 = 4.768…, shown to two places with a comma as "4,77 МБ"; the
    // 500-byte file stays in bytes.
    QCOMPARE(shown.value("stadex0503251730.db"), (QStringList{"4,77 МБ", "05.03.2025 17:30"}));
    QCOMPARE(shown.value("small.db"), (QStringList{"500 байт", "05.03.2025 17:30"}));
}

void ServicesTest::russianLocaleKeepsNumbersWhole_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    // Whole numbers, even large ones, show no group separators, while the decimal row takes the
    // locale's comma.
    QTest::newRow("year") << QVariant(2025) << "2025";
    QTest::newRow("large whole number") << QVariant(qlonglong(12345678)) << "12345678";
    QTest::newRow("decimal") << QVariant(2.5) << "2,5";
}

void ServicesTest::russianLocaleKeepsNumbersWhole()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    installRussianLocale();
    // A grid's cell shows its number so.
    QCOMPARE(QStyledItemDelegate().displayText(value, QLocale()), shown);
    // The program's own number texts do not follow the locale.
    QCOMPARE(QString::number(2.5), QStringLiteral("2.5"));
    // Parsing goes the same way: "2.5" with a dot still reads as 2.5 while the Russian locale is
    // installed.
    QCOMPARE(QStringLiteral("2.5").toDouble(), 2.5);
}

QTEST_MAIN(ServicesTest)
#include "tst_services.moc"
