/*
 * Implements the settings window and the free functions behind it: listing region names, replacing
 * the single settings row of region code and year, and switching the working database file. The
 * dialog refills its lists from the database each time it is shown. Save stores the row through
 * storeSettingsRow and then reads it back to update the shared key and emit the prompt. The path
 * buttons pick a file and hand it to switchDatabase, which opens it before writing stadex.ini.
 */
#include "app/formoption.h"

#include "platform/datamodule.h"
#include "refbooks/keychoice.h"
#include "platform/lookup.h"
#include "app/startup.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "platform/guard.h"
#include "platform/services.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace stadex {

// Every name in spobl is read in no particular order; the order shown to the user is left to
// sortedRussian.
QStringList regionNames()
{
    QSqlQuery query = dataMdl().run(QStringLiteral("select im from spobl"));
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return sortedRussian(names);
}

SettingsOutcome storeSettingsRow(const QString &regionName, const QString &yearText)
{
    // The checks run before any write: empty texts first, then the region lookup, then the year.
    // Only when all pass is the table touched.
    if (regionName.isEmpty() || yearText.isEmpty())
        return SettingsOutcome::Incomplete;
    // regionCode maps the visible name back to its code; a name typed into the editable list that
    // is not in spobl yields no value.
    const std::optional<int> code = regionCode(regionName);
    if (!code)
        return SettingsOutcome::UnknownRegion;
    // The year goes into every key as a number: a text that is none is
    // refused before anything changes.
    const QString year = yearText.trimmed();
    bool whole = false;
    // Only whether the text parses matters; the trimmed text itself, not the parsed number, is
    // what gets stored.
    year.toInt(&whole);
    if (!whole)
        throw ConversionError::integer(year);
    TDataMdl &db = dataMdl();
    Transaction transaction(db.database());
    // Deleting every row and then inserting one leaves k1obl with exactly one row once the
    // transaction commits.
    db.run(QStringLiteral("delete from k1obl"));
    db.run(QStringLiteral("insert into k1obl (cobl, god) values (?, ?)"), {*code, year});
    transaction.commit();
    return SettingsOutcome::Saved;
}

void switchDatabase(const QString &path)
{
    // A relative path is read against the program folder, as in stadex.ini.
    const QString file = databaseOfIniLine(appState().exeDir, path);
    // An empty result means there was no path to resolve.
    if (file.isEmpty())
        throw Error(QStringLiteral("Не указан путь к файлу базы данных."));
    if (!QFileInfo(file).isFile())
        throw Error(QStringLiteral("Файл базы данных не найден: %1").arg(QDir::toNativeSeparators(file)));
    // The checks run before the connection is touched: the path resolves, names an existing file,
    // and that file is recognised as a Stadex database. Each failure throws with the path in
    // native separators.
    if (!TDataMdl::isStadexDatabase(file))
        throw Error(QStringLiteral("Файл не является базой данных Stadex: %1")
                        .arg(QDir::toNativeSeparators(file)));

    // The current file is kept so it can be reopened if writing stadex.ini fails; an empty value
    // means no database was open.
    const QString previous = dataMdl().isOpen() ? dataMdl().path() : QString();
    // The file is opened before stadex.ini is written, so an exception from open leaves here with
    // the ini untouched.
    dataMdl().open(file);
    AppState &state = appState();
    try {
        writeIniPath(state.exeDir, iniLineOfDatabase(state.exeDir, file));
        // dbPathFromIni is read back from the file just written, so it holds the path as
        // stadex.ini now stores it, not the typed text.
        state.dbPathFromIni = databaseOfIniLine(state.exeDir, readIniPath(state.exeDir));
    } catch (const Error &) {
        // The settings file keeps naming the old database; so does the connection.
        if (previous.isEmpty())
            dataMdl().close();
        else
            dataMdl().open(previous);
        // The same error is rethrown after the earlier connection is restored or closed, so the
        // caller still sees the failure.
        throw;
    }
}

TFormOption::TFormOption(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormOption"));
    setWindowTitle(QStringLiteral("Настройка программы"));
    // The window gets minimize and close buttons but no maximize, and a fixed size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto *regionLabel = new QLabel(QStringLiteral("Выбор региона"), this);
    // Both lists are editable, so a region or year not offered can be typed; storeSettingsRow
    // checks what was typed.
    m_region = editableList(this, QStringLiteral("cbChsReg"));

    auto *yearLabel = new QLabel(QStringLiteral("Выбор года"), this);
    m_year = editableList(this, QStringLiteral("cbChsYear"));

    auto *save = new QPushButton(QStringLiteral("Сохранить"), this);
    save->setObjectName(QStringLiteral("Button1"));

    auto *pathLabel = new QLabel(QStringLiteral("Путь к файлу базы\nданных (stadex.db)"), this);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("edtPATH"));
    auto *choosePath = new QPushButton(QStringLiteral("Выбрать путь"), this);
    choosePath->setObjectName(QStringLiteral("btnChoosePath"));
    auto *savePath = new QPushButton(QStringLiteral("Сохранить новый путь"), this);
    savePath->setObjectName(QStringLiteral("btnSavePath"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(regionLabel, 0, 0);
    grid->addWidget(m_region, 1, 0, 1, 2);
    grid->addWidget(yearLabel, 2, 0);
    grid->addWidget(m_year, 3, 0);
    grid->addWidget(save, 4, 1);
    // Empty row 5 keeps at least 24 pixels between the settings part and the path part.
    grid->setRowMinimumHeight(5, 24);
    grid->addWidget(pathLabel, 6, 0, 1, 2);
    grid->addWidget(m_path, 7, 0, 1, 2);
    grid->addWidget(choosePath, 8, 0);
    grid->addWidget(savePath, 8, 1);
    // Row 9 takes all spare height, which keeps the controls packed at the top.
    grid->setRowStretch(9, 1);
    // The designed client area, larger only where a font needs more room.
    setFixedSize(QSize(386, 327).expandedTo(grid->totalMinimumSize()));

    connect(save, &QPushButton::clicked, this, &TFormOption::Button1Click);
    connect(choosePath, &QPushButton::clicked, this, &TFormOption::btnChoosePathClick);
    connect(savePath, &QPushButton::clicked, this, &TFormOption::btnSavePathClick);
}

void TFormOption::setPath(const QString &path) { m_path->setText(path); }

void TFormOption::showEvent(QShowEvent *event)
{
    // Filling runs on every show, not only the first, so the lists reflect changes made since the
    // window was last open.
    QDialog::showEvent(event);
    formShow();
}

void TFormOption::formShow()
{
    guarded([this] { fill(); });
}

void TFormOption::fill()
{
    m_region->clear();
    m_region->addItems(regionNames());
    const SettingsRow row = readSettingsRow();
    // findText gives -1 for a name not in the list, which clears the selection; setEditText then
    // still shows the stored name as typed text.
    m_region->setCurrentIndex(m_region->findText(row.regionName, Qt::MatchExactly));
    m_region->setEditText(row.regionName);
    // The years from 2006 to this one, the stored one among them; any other
    // may be typed.
    m_year->clear();
    // The current year comes from clock(), and the stored year is passed in as well.
    m_year->addItems(offeredYears(2006, clock().now().date().year(), row.year));
    // The stored year is matched after trimming but shown in the edit text as stored.
    m_year->setCurrentIndex(m_year->findText(row.year.trimmed(), Qt::MatchExactly));
    m_year->setEditText(row.year);
}

void TFormOption::showStoredRow()
{
    // Only the first settings row is read; with none, the shared key and the prompt stay as they
    // were.
    QSqlQuery query = dataMdl().run(QStringLiteral("select cobl, god from k1obl"));
    if (!query.next())
        return;
    AppState &state = appState();
    // Both codes are trimmed before they go into the shared key.
    state.key.god = query.value(1).toString().trimmed();
    state.key.kobl = query.value(0).toString().trimmed();
    const QString name =
        dataMdl().scalar(QStringLiteral("select im from spobl where kod=?"), {query.value(0)}).toString();
    emit promptChanged(name + u' ' + state.key.god);
}

void TFormOption::Button1Click()
{
    guarded([this] {
        // The stored row is read back after each of the three outcomes, so the shared key and
        // prompt match the database even when the save was refused.
        switch (storeSettingsRow(m_region->currentText(), m_year->currentText())) {
        case SettingsOutcome::Incomplete:
            dialogs().information(QStringLiteral("Нужно выбрать оба параметра!"));
            break;
        case SettingsOutcome::UnknownRegion:
            dialogs().information(QStringLiteral("Регион не найден в справочнике!"));
            break;
        case SettingsOutcome::Saved:
            dialogs().information(QStringLiteral("Новые параметры сохранены!"));
            break;
        }
        showStoredRow();
    });
}

void TFormOption::btnChoosePathClick()
{
    guarded([this] {
        // The file dialog starts in the program folder; an empty result leaves the path field as
        // it was.
        const QString file = dialogs().openFile(QStringLiteral("Выбрать путь"), appState().exeDir,
                                                QStringLiteral("Файл базы данных (*.db)"));
        if (!file.isEmpty())
            m_path->setText(QDir::toNativeSeparators(file));
    });
}

void TFormOption::btnSavePathClick()
{
    guarded([this] {
        // The field shows native separators, which are turned back into forward slashes before the
        // path is resolved.
        switchDatabase(QDir::fromNativeSeparators(m_path->text()));
        // This is reached only when switchDatabase returned, so on its error the status panel and
        // the message stay with the old database.
        emit databaseChanged(QStringLiteral("Рабочая БД  ") + appState().dbPathFromIni);
        dialogs().information(QStringLiteral("Новый путь к базе данных сохранен!"));
        // The lists are filled again because they now come from the books and settings row of the
        // newly opened database.
        fill();
    });
}

} // namespace stadex
