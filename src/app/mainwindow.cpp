#include "app/mainwindow.h"

#include "app/startup.h"
#include "app/state.h"
#include "platform/guard.h"

#include <QLabel>
#include <QStatusBar>

namespace stadex {

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Stadex"));
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_panel0 = new QLabel(bar);
    m_panel0->setMinimumWidth(300);
    m_panel1 = new QLabel(bar);
    bar->addWidget(m_panel0);
    bar->addWidget(m_panel1, 1);
    setStatusBar(bar);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        formShow();
    }
}

void TFormMain::formShow()
{
    guarded([this] {
        const StartupReport report = startWorkstation(appState().exeDir);
        m_panel1->setText(QStringLiteral("Рабочая БД  ") + appState().dbPathFromIni);
        move(0, 0);
        if (report.firstSettingsNeeded)
            dialogs().information(
                QStringLiteral("Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку."));
        setPrompt(QStringLiteral("Выбирайте нужный пункт меню."));
    });
}

void TFormMain::setPrompt(const QString &text) { m_panel0->setText(text); }
QString TFormMain::prompt() const { return m_panel0->text(); }
QString TFormMain::databasePanel() const { return m_panel1->text(); }

} // namespace stadex
