#include "summary/formlogtest.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/state.h"
#include "platform/windows.h"
#include "platform/guard.h"
#include "summary/summaryworkbook.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>

namespace stadex {

namespace {
QPointer<TFormLogTest> g_window;

QLabel *label(QWidget *parent, const char *name, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    return l;
}

QComboBox *combo(QWidget *parent, const char *name, int x, int y)
{
    QComboBox *c = editableList(parent, QString::fromLatin1(name));
    c->setGeometry(x, y, 209, 22);
    return c;
}
} // namespace

TFormLogTest::TFormLogTest(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLogTest"));
    setWindowTitle(QStringLiteral("Stadex. Счет по области,району."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(402, 446);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    label(this, "Label1", QStringLiteral("Выбор региона"), 8, 8);
    m_region = combo(this, "cbChsReg", 184, 8);
    label(this, "Label3", QStringLiteral("Выбор района"), 8, 40);
    m_district = combo(this, "cbChsRaj", 184, 40);
    label(this, "Label2", QStringLiteral("Выбор года"), 8, 72);
    m_year = combo(this, "cbChsYear", 184, 72);
    for (int year = 2006; year <= 2025; ++year)
        m_year->addItem(QString::number(year));
    for (auto [name, text, y] : {std::tuple{"Label4", "Если не выбран какой-то определенный район то Счет будет ", 104},
                                 std::tuple{"Label5", "производиться по всему региону в целом.", 120}}) {
        QLabel *l = label(this, name, QString::fromUtf8(text), 8, y);
        l->setStyleSheet(QStringLiteral("color: red"));
    }
    auto *run = new QPushButton(QStringLiteral("Рассчитать и сохранить в Excel"), this);
    run->setObjectName(QStringLiteral("btnSelect"));
    run->setGeometry(96, 140, 201, 25);
    run->setAutoDefault(false);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("MemoTest"));
    m_log->setGeometry(8, 168, 385, 225);
    m_log->setReadOnly(true);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *print = new QPushButton(QStringLiteral("Печать проверки"), this);
    print->setObjectName(QStringLiteral("BitBtnPrintLog"));
    print->setToolTip(QStringLiteral("Печать результатов межтабличной увязки"));
    print->setGeometry(128, 407, 145, 37);
    print->setAutoDefault(false);
    setTabOrder(m_region, m_year);
    setTabOrder(m_year, run);
    setTabOrder(run, m_log);
    setTabOrder(m_log, m_district);
    setTabOrder(m_district, print);

    connect(m_region, &QComboBox::activated, this, [this] { guarded([this] { cbChsRegSelect(); }); });
    connect(run, &QPushButton::clicked, this, [this] { guarded([this] { btnSelectClick(); }); });
    connect(print, &QPushButton::clicked, this, [this] { guarded([this] { BitBtnPrintLogClick(); }); });

    m_opener = openSummaryWorkbook;
}

void TFormLogTest::formShow()
{
    m_region->clear();
    m_region->clearEditText();
    QStringList regions;
    QSqlQuery query = dataMdl().run(QStringLiteral("select im from spobl"));
    while (query.next())
        regions.append(query.value(0).toString());
    m_region->addItems(sortedRussian(regions));
    // Filling selects the first item; the text stays empty until the
    // workstation's own region is set.
    m_region->setCurrentIndex(-1);
    m_region->clearEditText();

    QSqlQuery own = dataMdl().run(QStringLiteral(
        "SELECT spobl.im, k1obl.god FROM k1obl INNER JOIN spobl ON k1obl.cobl = spobl.kod"));
    if (own.next()) {
        m_region->setEditText(own.value(0).toString());
        m_year->setEditText(own.value(1).toString());
    }
    appState().curOblName = m_region->currentText();
    if (!appState().curOblName.isEmpty())
        fillDistricts();
}

void TFormLogTest::fillDistricts()
{
    m_district->clear();
    m_district->clearEditText();
    const auto region = regionCode(appState().curOblName);
    if (!region)
        return;
    QStringList districts;
    QSqlQuery query = dataMdl().run(QStringLiteral("select im from kodra where kodr=?"), {*region});
    while (query.next())
        districts.append(query.value(0).toString());
    m_district->addItems(sortedRussian(districts));
    m_district->setCurrentIndex(-1);
    m_district->clearEditText();
}

void TFormLogTest::cbChsRegSelect()
{
    appState().curOblName = m_region->currentText();
    if (!appState().curOblName.isEmpty())
        fillDistricts();
}

void TFormLogTest::clearLog() { m_log->clear(); }

QStringList TFormLogTest::logLines() const
{
    const QString text = m_log->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFormLogTest::btnSelectClick()
{
    m_log->clear();
    SummaryOutcome outcome;
    {
        WaitCursor wait;
        const SummaryRequest request{m_region->currentText(), m_district->currentText(), m_year->currentText()};
        outcome = runSummary(request, QStringLiteral("stadmo_schet.xlsx"), m_opener);
    }
    for (const QString &line : outcome.log)
        m_log->appendPlainText(line);
    if (!outcome.error.isEmpty())
        dialogs().error(outcome.error);
    else if (outcome.written)
        launcher().open(outcome.workbookPath);
}

void TFormLogTest::BitBtnPrintLogClick()
{
    const QStringList lines = logLines();
    if (lines.isEmpty())
        return;
    try {
        printer().print(QString(), lines);
    } catch (const Error &) {
        dialogs().error(QStringLiteral("Ошибка печати текста."));
    }
}

TFormLogTest *summaryWindow()
{
    if (!g_window)
        g_window = new TFormLogTest(QApplication::activeWindow());
    return g_window;
}

void openSummaryWindow(QWidget *)
{
    TFormLogTest *window = summaryWindow();
    window->clearLog();
    window->formShow();
    window->exec();
}

} // namespace stadex
