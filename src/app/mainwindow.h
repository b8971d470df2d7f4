#pragma once

#include <QMainWindow>

class QLabel;

namespace stadex {

// The main window of the workstation.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);

    // Start-up steps run when the window is first shown.
    void formShow();

    void setPrompt(const QString &text);
    QString prompt() const;
    QString databasePanel() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
    QLabel *m_panel0 = nullptr;
    QLabel *m_panel1 = nullptr;
};

} // namespace stadex
