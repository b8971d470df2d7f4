/*
 * Builds and runs the dialog that replaces the record key (region, district, farm, category,
 * breed, type, year) in a set of tables. The old names sit as labels on the left; the new ones are
 * picked in editable lists on the right, filled from the reference books. Picking a region refills
 * the districts, a district the farms, and a breed the types. Saving checks that every list has a
 * value, turns the names into codes, asks for confirmation when the scope holds more than one
 * table, and rekeys the tables from appState().key to the new key. openKeyEditorForAllTables sets
 * the scope to every data table and runs the dialog modally.
 */
#include "entry/formedittitle.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/state.h"
#include "platform/windows.h"
#include "entry/keytables.h"
#include "platform/guard.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QToolButton>
#include <optional>

namespace stadex {

namespace {

// Values are bound to the ? placeholders in order; each row's first column is returned as text.
QStringList column(const QString &sql, const QVariantList &values = {})
{
    QStringList items;
    QSqlQuery query = dataMdl().run(sql, values);
    while (query.next())
        items.append(query.value(0).toString());
    return items;
}

// The index and edit text are both cleared, so the editable list stays blank until a value is
// chosen.
void refill(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

// The combo shows the entry of its list equal to the value, or nothing.
void choose(QComboBox *combo, const QString &value)
{
    // Only an exact, case-sensitive match is chosen; any other value gives -1, and the edit text
    // is cleared.
    const int index = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    if (index < 0)
        combo->clearEditText();
}

// An absent code becomes an empty string, which sbSaveClick treats as a failed lookup.
QString code(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

TFormEditTitleTable *formEditTitleTable()
{
    // Built without a parent; QPointer turns null if the dialog is deleted, so the next call makes
    // a new one.
    static QPointer<TFormEditTitleTable> form;
    if (!form)
        form = new TFormEditTitleTable;
    return form.data();
}

TFormEditTitleTable::TFormEditTitleTable(QWidget *parent) : QDialog(parent)
{
    buildWindow();
}

void TFormEditTitleTable::buildWindow()
{
    setObjectName(QStringLiteral("FormEditTitleTable"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(719, 366);

    auto *oldBox = new QGroupBox(QStringLiteral("Старый заголовок"), this);
    oldBox->setGeometry(8, 8, 345, 305);
    auto *newBox = new QGroupBox(QStringLiteral("Новый заголовок"), this);
    newBox->setGeometry(368, 8, 345, 305);

    // Labels go into the old box and lists into the new box at the same tops, so each old value
    // faces its replacement.
    auto label = [&](const char *name, int top) {
        auto *l = new QLabel(oldBox);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(12, top, 321, 21);
        return l;
    };
    auto combo = [&](const char *name, int top) {
        QComboBox *c = editableList(newBox, QString::fromLatin1(name));
        c->setGeometry(12, top, 321, 23);
        return c;
    };
    m_lblRegion = label("lblRegion", 32);
    m_lblRajon = label("lblRajon", 72);
    m_lblXoz = label("lblXoz", 112);
    m_lblKatXoz = label("lblKatXoz", 152);
    m_lblPoroda = label("lblPoroda", 192);
    m_lblTyp = label("lblTyp", 232);
    m_lblYear = label("lblYear", 272);
    m_cbRegion = combo("cbRegion", 32);
    m_cbRajon = combo("cbRajon", 72);
    m_cbXoz = combo("cbXoz", 112);
    m_cbKatXoz = combo("cbKatXoz", 152);
    m_cbKodPor = combo("cbKodPor", 192);
    m_cbTyp = combo("cbTyp", 232);
    m_cbYear = combo("cbYear", 272);

    auto button = [&](const char *name, const QString &hint, QStyle::StandardPixmap icon, int x) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 320, 35, 35);
        return b;
    };
    auto *save = button("sbSave", QStringLiteral("Сохранить"), QStyle::SP_DialogSaveButton, 296);
    auto *cancel = button("sbCancel", QStringLiteral("Отменить"), QStyle::SP_DialogCancelButton, 344);
    auto *close = button("sbClose", QStringLiteral("Выход"), QStyle::SP_DialogCloseButton, 392);

    // activated is emitted only on the user's choice, so choose() in openOn and sbCancelClick
    // triggers no refill.
    connect(m_cbRegion, &QComboBox::activated, this, [this] { guarded([this] { cbRegionSelect(); }); });
    connect(m_cbRajon, &QComboBox::activated, this, [this] { guarded([this] { cbRajonSelect(); }); });
    connect(m_cbKodPor, &QComboBox::activated, this, [this] { guarded([this] { cbKodPorSelect(); }); });
    connect(save, &QToolButton::clicked, this, [this] { guarded([this] { sbSaveClick(); }); });
    connect(cancel, &QToolButton::clicked, this, [this] { guarded([this] { sbCancelClick(); }); });
    connect(close, &QToolButton::clicked, this, [this] { guarded([this] { sbCloseClick(); }); });
}

void TFormEditTitleTable::setScope(const QStringList &tables) { m_scope = tables; }

// With a single table in scope, saving asks no confirmation.
bool TFormEditTitleTable::allTables() const { return m_scope.size() > 1; }

void TFormEditTitleTable::fillDistricts(const QString &region)
{
    QStringList names;
    // A region name with no code gives an empty district list.
    if (const auto kod = regionCode(region))
        names = column(QStringLiteral("select im from kodra where kodr=?"), {*kod});
    refill(m_cbRajon, sortedRussian(names));
}

void TFormEditTitleTable::fillFarms(const QString &region, const QString &district)
{
    QStringList names;
    // The farms are looked up only when both the region and the district are found; otherwise the
    // list is empty.
    if (const auto kod = regionCode(region))
        if (const auto raj = districtCode(*kod, district))
            names = column(QStringLiteral("select im from kodxoz where kodr=? and kodraj=?"),
                           {*kod, *raj});
    refill(m_cbXoz, sortedRussian(names));
}

void TFormEditTitleTable::fillTypes(const QString &breedCode)
{
    // The breed code is passed as a number; text that is not a number gives 0.
    refill(m_cbTyp, sortedRussian(column(QStringLiteral("select im from sppor where breed=?"),
                                         {breedCode.toLongLong()})));
}

void TFormEditTitleTable::openOn(const OldHeader &old)
{
    m_lblRegion->setText(old.region);
    m_lblRajon->setText(old.district);
    m_lblXoz->setText(old.farm);
    m_lblKatXoz->setText(old.category);
    m_lblPoroda->setText(old.breed);
    m_lblTyp->setText(old.type);
    m_lblYear->setText(old.year);

    // The lists are filled before anything is chosen in them, because choose() can only select an
    // existing entry.
    refill(m_cbRegion, sortedRussian(column(QStringLiteral("select im from spobl"))));
    fillDistricts(old.region);
    fillFarms(old.region, old.district);
    refill(m_cbKatXoz, column(QStringLiteral("select imy from kodkx order by kkx")));
    refill(m_cbKodPor, sortedRussian(column(QStringLiteral("select im from sppor"))));
    // The types follow the key's breed code from the application state, not the old breed name in
    // the label.
    fillTypes(appState().key.kpor);
    m_cbYear->clear();
    // The editor offers every year from 2000, the key's own among them.
    m_cbYear->addItems(offeredYears(2000, clock().now().date().year(), old.year));

    // A value missing from its list leaves that list blank rather than showing text it does not
    // contain.
    choose(m_cbRegion, old.region);
    choose(m_cbRajon, old.district);
    choose(m_cbXoz, old.farm);
    choose(m_cbKatXoz, old.category);
    choose(m_cbKodPor, old.breed);
    choose(m_cbTyp, old.type);
    choose(m_cbYear, old.year);
}

void TFormEditTitleTable::cbRegionSelect() { fillDistricts(m_cbRegion->currentText()); }

void TFormEditTitleTable::cbRajonSelect()
{
    fillFarms(m_cbRegion->currentText(), m_cbRajon->currentText());
}

void TFormEditTitleTable::cbKodPorSelect()
{
    const QString name = m_cbKodPor->currentText();
    // The shared breed name is updated on every pick; an empty pick stops before the types are
    // refilled, so the old type list stays.
    appState().curPorName = name;
    if (name.isEmpty())
        return;
    fillTypes(code(breedCode(name)));
}

QStringList TFormEditTitleTable::oldValues() const
{
    return {m_lblRegion->text(), m_lblRajon->text(), m_lblXoz->text(), m_lblKatXoz->text(),
            m_lblPoroda->text(), m_lblTyp->text(),   m_lblYear->text()};
}

QStringList TFormEditTitleTable::newValues() const
{
    return {m_cbRegion->currentText(), m_cbRajon->currentText(), m_cbXoz->currentText(),
            m_cbKatXoz->currentText(), m_cbKodPor->currentText(), m_cbTyp->currentText(),
            m_cbYear->currentText()};
}

void TFormEditTitleTable::sbSaveClick()
{
    // Every list, the year included, must have text; the first empty one stops the save.
    for (const QComboBox *c : {m_cbRegion, m_cbRajon, m_cbXoz, m_cbKatXoz, m_cbKodPor, m_cbYear, m_cbTyp}) {
        if (c->currentText().isEmpty()) {
            dialogs().information(QStringLiteral("Нужно выбрать все параметры!"));
            return;
        }
    }

    // Codes by name; a name that finds none leaves its code empty.
    RecordKey to;
    // Each child code is looked up only under a found parent, so an unknown region leaves the
    // district and farm codes empty as well.
    const auto kobl = regionCode(m_cbRegion->currentText());
    to.kobl = code(kobl);
    if (kobl) {
        const auto krn = districtCode(*kobl, m_cbRajon->currentText());
        to.krn = code(krn);
        if (krn)
            to.kh = code(farmCode(*kobl, *krn, m_cbXoz->currentText()));
    }
    // Any unknown category, breed or type name leaves its code empty, and the check below stops
    // the save.
    to.kkh = code(categoryCode(m_cbKatXoz->currentText()));
    const auto kpor = breedCode(m_cbKodPor->currentText());
    to.kpor = code(kpor);
    if (kpor)
        to.ktip = code(breedTypeCode(*kpor, m_cbTyp->currentText()));
    // The year is a whole number and nothing else.
    static const QRegularExpression year(QStringLiteral("^\\d{1,4}$"));
    const QString typedYear = m_cbYear->currentText().trimmed();
    // Only 1 to 4 digits pass, and toInt drops leading zeros, so "0205" is stored as "205"; any
    // other text leaves the year empty.
    if (year.match(typedYear).hasMatch())
        to.god = QString::number(typedYear.toInt());

    // An empty code here means some name was not found in its reference book.
    for (const QString &value : {to.kobl, to.krn, to.kh, to.kkh, to.kpor, to.ktip, to.god}) {
        if (value.isEmpty()) {
            dialogs().information(QStringLiteral("Ошибка выбора параметров.Попробуйте еще раз!"));
            return;
        }
    }

    if (allTables()) {
        // The question lists the old names, joined by spaces, and then the new ones.
        const QString question = QStringLiteral("Вы действительно хотите заменить ")
                                 + oldValues().join(QLatin1Char(' ')) + QStringLiteral(" на ")
                                 + newValues().join(QLatin1Char(' '))
                                 + QStringLiteral(" для всех таблиц с Табл 1 по Табл 15a?");
        if (!dialogs().confirmYesNo(QStringLiteral("Подтверждение"), question))
            return;
    }
    // The tables move from the current key to the new one; the dialog stays open, and each notice
    // is shown in turn.
    const RekeyReport report = rekeyTables(m_scope, appState().key, to);
    for (const QString &notice : rekeyNotices(report))
        dialogs().information(notice);
}

void TFormEditTitleTable::sbCancelClick()
{
    // The region is chosen before the districts are refilled from it, and the district before the
    // farms, since each choose() searches the list as it is at that moment.
    choose(m_cbRegion, m_lblRegion->text());
    fillDistricts(m_cbRegion->currentText());
    choose(m_cbRajon, m_lblRajon->text());
    fillFarms(m_cbRegion->currentText(), m_cbRajon->currentText());
    choose(m_cbXoz, m_lblXoz->text());
    choose(m_cbKatXoz, m_lblKatXoz->text());
    choose(m_cbKodPor, m_lblPoroda->text());
    // The type list is not refilled here, so the old type is searched in whatever list the last
    // breed pick left.
    choose(m_cbTyp, m_lblTyp->text());
    choose(m_cbYear, m_lblYear->text());
}

void TFormEditTitleTable::sbCloseClick() { close(); }

void TFormEditTitleTable::done(int result)
{
    // The base class closes the dialog first; then the browser's list is reloaded.
    QDialog::done(result);
    refreshCorrectionBrowser();
}

void openKeyEditorForAllTables(QWidget *parent)
{
    TFormEditTitleTable *editor = formEditTitleTable();
    const AppState &s = appState();
    // guarded reports whether the setup ran through; only then is the editor centred and run.
    const bool opened = guarded([&] {
        editor->setScope(allDataTables());
        // The old header comes from the current names in the application state and the key's year.
        editor->openOn({s.curOblName, s.curRajName, s.curXozName, s.curKatXozName, s.curPorName,
                        s.curTypName, s.key.god});
        editor->setWindowTitle(QStringLiteral("Редактирование заголовка всех таблиц сразу"));
    });
    if (opened) {
        centreOnScreen(editor);
        editor->exec();
    }
    // The entry window closes together with the editor.
    if (parent)
        parent->window()->close();
}

} // namespace stadex
