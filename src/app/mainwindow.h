#pragma once

#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace stadex {

class ElidedLabel;
class TAboutBox;
class TFormOption;

// The main window of the workstation: its menu and toolbar start every other
// function, its five lists choose the record key, its memo shows the exchange
// log.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);

    // Start-up steps run when the window is first shown.
    void formShow();

    void setPrompt(const QString &text);
    QString prompt() const;
    QString databasePanel() const;

    // The key choice without opening the entry window: checks the five names,
    // turns them into codes and stores key and names into the program state.
    // False, with the notice shown, when something is missing.
    bool chooseKey();

public slots:
    void Action1Execute();
    void cbRajonSelect();
    void cbKodPorSelect();
    void btnChooseClick();

    void Action12Execute();
    void Action13Execute();
    void Action14Execute();
    void Action15Execute();
    void Action16Execute();
    void Action17Execute();
    void Action18Execute();
    void Action19Execute();
    void Action20Execute();
    void N27Click();
    void N29Click();
    void N30Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *makeAction(const char *name, const QString &caption, void (TFormMain::*handler)());
    QAction *menuItem(QMenu *menu, const char *name, const QString &caption);
    QAction *menuItem(QMenu *menu, const char *name, QAction *action);
    void buildMenu();
    void buildToolBar();
    QWidget *buildKeyArea();
    QWidget *buildInformationArea();
    void correctionItemClick(int tableNo, const QString &status);
    // After a restore: the window as after a start on the restored database.
    void startOver();
    static void fillList(QComboBox *list, const QStringList &items);

    bool m_shown = false;
    ElidedLabel *m_panel0 = nullptr;
    ElidedLabel *m_panel1 = nullptr;

    QAction *m_action1 = nullptr;
    QAction *m_action12 = nullptr;
    QAction *m_action13 = nullptr;
    QAction *m_action14 = nullptr;
    QAction *m_action15 = nullptr;
    QAction *m_action16 = nullptr;
    QAction *m_action17 = nullptr;
    QAction *m_action18 = nullptr;
    QAction *m_action19 = nullptr;
    QAction *m_action20 = nullptr;

    QLabel *m_title = nullptr;
    QLabel *m_region = nullptr;
    QLabel *m_year = nullptr;
    QComboBox *m_rajon = nullptr;
    QComboBox *m_xoz = nullptr;
    QComboBox *m_katXoz = nullptr;
    QComboBox *m_kodPor = nullptr;
    QComboBox *m_typ = nullptr;
    QPushButton *m_choose = nullptr;
    QPlainTextEdit *m_memo = nullptr;

    // Region and year of the key, as the last "Ввод" read them.
    QString m_keyRegion;
    QString m_keyRegionName;
    QString m_keyYear;

    TFormOption *m_formOption = nullptr;
    TAboutBox *m_aboutBox = nullptr;
};

} // namespace stadex
