/*
 * Builds and runs the summary dialog: region, district and year lists, a button that computes and
 * writes the summary workbook, a read-only log, and a print button for that log. formShow fills
 * regions from spobl and preselects the workstation's region and year from k1obl. Choosing a
 * region stores its name in appState and refills the districts from kodra. The run hands the three
 * texts and the opener held in m_opener to runSummary, shows its log, then reports the error or
 * opens the written workbook. One dialog is kept in g_window and reused each time
 * openSummaryWindow is called.
 */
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
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace stadex {

namespace {
// QPointer turns null when the dialog is destroyed, so summaryWindow creates a fresh one then.
QPointer<TFormLogTest> g_window;

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QComboBox *combo(QWidget *parent, const char *name)
{
    QComboBox *c = editableList(parent, QString::fromLatin1(name));
    c->setMinimumWidth(209);
    return c;
}
} // namespace

TFormLogTest::TFormLogTest(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLogTest"));
    setWindowTitle(QStringLiteral("Stadex. Счет по области,району."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    auto *choices = new QGridLayout;
    choices->addWidget(label(this, "Label1", QStringLiteral("Выбор региона")), 0, 0);
    choices->addWidget(m_region = combo(this, "cbChsReg"), 0, 1);
    choices->addWidget(label(this, "Label3", QStringLiteral("Выбор района")), 1, 0);
    choices->addWidget(m_district = combo(this, "cbChsRaj"), 1, 1);
    choices->addWidget(label(this, "Label2", QStringLiteral("Выбор года")), 2, 0);
    choices->addWidget(m_year = combo(this, "cbChsYear"), 2, 1);
    choices->setColumnStretch(1, 1);
    choices->setColumnMinimumWidth(0, 160);
    // The year list offers 2006 to 2025 only.
    for (int year = 2006; year <= 2025; ++year)
        m_year->addItem(QString::number(year));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addLayout(choices);
    layout->addSpacing(4);
    auto *notice = new QVBoxLayout;
    notice->setSpacing(0);
    for (auto [name, text] : {std::pair{"Label4", "Если не выбран какой-то определенный район то Счет будет "},
                              std::pair{"Label5", "производиться по всему региону в целом."}}) {
        QLabel *l = label(this, name, QString::fromUtf8(text));
        l->setStyleSheet(QStringLiteral("color: red"));
        notice->addWidget(l);
    }
    layout->addLayout(notice);
    auto *run = new QPushButton(QStringLiteral("Рассчитать и сохранить в Excel"), this);
    run->setObjectName(QStringLiteral("btnSelect"));
    run->setMinimumWidth(201);
    run->setAutoDefault(false);
    layout->addWidget(run, 0, Qt::AlignHCenter);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("MemoTest"));
    m_log->setReadOnly(true);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_log, 1);
    auto *print = new QPushButton(QStringLiteral("Печать проверки"), this);
    print->setObjectName(QStringLiteral("BitBtnPrintLog"));
    print->setToolTip(QStringLiteral("Печать результатов межтабличной увязки"));
    print->setMinimumSize(145, 37);
    print->setAutoDefault(false);
    layout->addWidget(print, 0, Qt::AlignHCenter);
    // The designed size, wider where the texts need it.
    resize(402, 446);
    // Tab order differs from the layout: region, year, run button, log, district, print.
    setTabOrder(m_region, m_year);
    setTabOrder(m_year, run);
    setTabOrder(run, m_log);
    setTabOrder(m_log, m_district);
    setTabOrder(m_district, print);

    // activated fires only on a user's choice, so formShow's own preselection does not reach this
    // slot and fills the districts itself.
    connect(m_region, &QComboBox::activated, this, [this] { guarded([this] { cbChsRegSelect(); }); });
    connect(run, &QPushButton::clicked, this, [this] { guarded([this] { btnSelectClick(); }); });
    connect(print, &QPushButton::clicked, this, [this] { guarded([this] { BitBtnPrintLogClick(); }); });

    // The default opener; setWorkbookOpener replaces it, e.g. in tests.
    m_opener = openSummaryWorkbook;
}

void TFormLogTest::formShow()
{
    // Cleared first so repeated showings do not duplicate the regions.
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

    // Only the first k1obl row is used; with none, region and year stay empty and no districts are
    // loaded.
    QSqlQuery own = dataMdl().run(QStringLiteral(
        "SELECT spobl.im, k1obl.god FROM k1obl INNER JOIN spobl ON k1obl.cobl = spobl.kod"));
    if (own.next()) {
        m_region->setEditText(own.value(0).toString());
        m_year->setEditText(own.value(1).toString());
    }
    // Stored even when empty, so a previous region name does not linger.
    appState().curOblName = m_region->currentText();
    if (!appState().curOblName.isEmpty())
        fillDistricts();
}

void TFormLogTest::fillDistricts()
{
    m_district->clear();
    m_district->clearEditText();
    const auto region = regionCode(appState().curOblName);
    // With no code for the region name, the district list stays empty.
    if (!region)
        return;
    QStringList districts;
    QSqlQuery query = dataMdl().run(QStringLiteral("select im from kodra where kodr=?"), {*region});
    while (query.next())
        districts.append(query.value(0).toString());
    m_district->addItems(sortedRussian(districts));
    // No district is preselected; an empty district means the count covers the whole region.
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
    // An empty log gives no lines rather than one empty line, so printing then does nothing.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFormLogTest::btnSelectClick()
{
    m_log->clear();
    SummaryOutcome outcome;
    {
        // Scoped so the wait cursor is restored before the log and any dialog appear.
        WaitCursor wait;
        const SummaryRequest request{m_region->currentText(), m_district->currentText(), m_year->currentText()};
        outcome = runSummary(request, QStringLiteral("stadmo_schet.xlsx"), m_opener);
    }
    for (const QString &line : outcome.log)
        m_log->appendPlainText(line);
    // An error takes precedence; the workbook is opened only when the run reports it written.
    if (!outcome.error.isEmpty())
        dialogs().error(outcome.error);
    else if (outcome.written)
        openWrittenWorkbook(outcome.workbookPath);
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
    // The parent is whichever window is active at first creation.
    if (!g_window)
        g_window = new TFormLogTest(QApplication::activeWindow());
    return g_window;
}

void openSummaryWindow(QWidget *)
{
    TFormLogTest *window = summaryWindow();
    // Each opening starts with an empty log and freshly read lists before the modal exec.
    window->clearLog();
    window->formShow();
    centreOnScreen(window);
    window->exec();
}

} // namespace stadex
