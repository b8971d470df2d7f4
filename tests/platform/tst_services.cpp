#include "platform/guard.h"
#include "platform/guiservices.h"
#include "testdoubles.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace stadex;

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
};

void ServicesTest::guardShowsErrorsInTheErrorBox_data()
{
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
    ScriptedDialogs dialogs;
    ServicesScope scope(Services{&dialogs, nullptr, nullptr, nullptr});
    const bool ok = guarded([&] {
        if (kind == 1)
            throw Error(text);
        if (kind == 2)
            throw std::runtime_error(text.toStdString());
    });
    QCOMPARE(ok, kind == 0);
    if (kind == 0) {
        QVERIFY(dialogs.shown().isEmpty());
    } else {
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().kind, ScriptedDialogs::Kind::Error);
        QCOMPARE(dialogs.lastText(), text);
    }
}

void ServicesTest::waitCursorIsRestoredOnEveryExit()
{
    ScriptedDialogs dialogs;
    ServicesScope scope(Services{&dialogs, nullptr, nullptr, nullptr});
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
    dialogs.queueAnswer(false);
    dialogs.queueFile("/tmp/a.db");
    QVERIFY(!dialogs.confirmYesNo("Вопрос", "Удалить?"));
    QVERIFY(dialogs.confirmOkCancel("Вопрос", "Дальше?")); // an empty queue answers yes
    QCOMPARE(dialogs.openFile("Открыть", "/tmp", "*.db"), QString("/tmp/a.db"));
    QCOMPARE(dialogs.openFile("Открыть", "/tmp", "*.db"), QString());
    dialogs.information("Готово.");
    QCOMPARE(dialogs.shown().size(), 5);
    QCOMPARE(dialogs.shown().last().caption, QString("Информация"));
    QCOMPARE(dialogs.texts().first(), QString("Удалить?"));
}

void ServicesTest::scopeRestoresThePreviousServices()
{
    Clock *before = services().clock;
    {
        FixedClock clock(QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
        ServicesScope scope(Services{nullptr, nullptr, &clock, nullptr});
        QCOMPARE(stadex::clock().now(), clock.time);
    }
    QCOMPARE(services().clock, before);
}

void ServicesTest::conversionErrorsKeepTheirTexts()
{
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
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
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
    QCOMPARE(caption, QStringLiteral("Информация"));
    QCOMPARE(text, QStringLiteral("Неправильный удой. Должно быть от 500 до 15000."));
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

QTEST_MAIN(ServicesTest)
#include "tst_services.moc"
