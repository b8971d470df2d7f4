/*
 * Two modal editors, one for a district and one for a farm of a region, are built in code and
 * serve both adding and renaming. A caller prepares the dialog with startAdd or startEdit. These
 * record the mode, the region and, for a farm, the district, and fill the edits. Save passes the
 * edits' text to the matching write of codifiers.h and shows its finding, leaving the dialog open;
 * Cancel only empties the edits. Because both modes go through the same object, startAdd undoes
 * what startEdit locks, and done makes the code edit writable again whenever the dialog closes.
 */
#include "refbooks/editors.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/guard.h"
#include "platform/services.h"
#include "refbooks/codifiers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace stadex {

namespace {

QLineEdit *codeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The length of 3 and the validator together allow at most three digits, 0 … 999. An empty
    // text passes the validator and is left to checkInput.
    edit->setMaxLength(3);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    return edit;
}

QLineEdit *nameEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QToolButton *textButton(QWidget *parent, const char *name, const QString &text,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // NoFocus keeps the focus in the edit being typed in when a button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumSize(110, 30);
    return button;
}

// The two buttons at the foot of both editors.
QHBoxLayout *buttonRow(QDialog *dialog, QToolButton *&save, QToolButton *&cancel)
{
    save = textButton(dialog, "SpeedButton1", QStringLiteral("Сохранить"),
                      QStringLiteral("Сохранить"));
    cancel = textButton(dialog, "SpdBtnCancel", QStringLiteral("Отказаться"),
                        QStringLiteral("Отменить"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save);
    row->addWidget(cancel);
    return row;
}

// The editors keep their designed size, taller or wider only where the
// font needs more room for their rows.
void fixDesignedSize(QDialog *dialog)
{
    // 644 × 183 is the floor. A larger font or a longer label raises either side to the layout's
    // minimum, and the size is then fixed.
    dialog->setFixedSize(QSize(644, 183).expandedTo(dialog->layout()->totalMinimumSize()));
}

void prepareDialog(QDialog *dialog, const char *name, const QString &caption)
{
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(caption);
    dialog->setModal(true);
    // CustomizeWindowHint makes the frame show only the hints named here, and no maximise button
    // is among them.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    dialog->setFont(font);
}

void showFinding(const CodifierFinding &finding, QLineEdit *code)
{
    // The focus moves before the notice is shown.
    if (finding.focusCode)
        code->setFocus();
    dialogs().information(finding.message);
}

} // namespace

TFormAddNewRajon::TFormAddNewRajon(QWidget *parent) : QDialog(parent)
{
    prepareDialog(this, "FormAddNewRajon", QStringLiteral("Добавление кодификаторов Районов"));
    m_lblRegion = new QLabel(this);
    m_lblRegion->setObjectName(QStringLiteral("lblRegion"));
    m_edtCodeRajon = codeEdit(this, "edtCodeRajon");
    m_edtNameRajon = nameEdit(this, "edtNameRajon", 20);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Регион (Республика, Край, Область)"), this), 0, 0);
    grid->addWidget(m_lblRegion, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Код района"), this), 1, 0);
    grid->addWidget(m_edtCodeRajon, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Наименование района"), this), 2, 0);
    grid->addWidget(m_edtNameRajon, 2, 1);
    m_edtCodeRajon->setFixedWidth(60);

    QToolButton *save = nullptr;
    QToolButton *cancel = nullptr;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttonRow(this, save, cancel));
    fixDesignedSize(this);
    // Save runs through guarded, as the farm editor's district choice does. Cancel does not, since
    // it only clears the edits.
    connect(save, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(cancel, &QToolButton::clicked, this, [this] { SpdBtnCancelClick(); });
}

void TFormAddNewRajon::startAdd(int region, const QString &regionName)
{
    m_mode = Add;
    m_region = region;
    // These undo startEdit's read-only code edit. The proposed code is the region's largest
    // district code plus one, and the operator may type over it.
    m_edtCodeRajon->setReadOnly(false);
    m_edtCodeRajon->setEnabled(true);
    m_lblRegion->setText(regionName);
    m_edtCodeRajon->setText(QString::number(nextDistrictCode(region)));
    m_edtNameRajon->clear();
}

void TFormAddNewRajon::startEdit(int region, const QString &regionName, const QVariant &district,
                                 const QString &name)
{
    m_mode = Edit;
    m_region = region;
    m_edtCodeRajon->setReadOnly(true);
    m_lblRegion->setText(regionName);
    // A null code leaves the edit empty, which checkInput then reports as a missing field on Save.
    m_edtCodeRajon->setText(district.isNull() ? QString() : QString::number(district.toInt()));
    m_edtNameRajon->setText(name);
}

void TFormAddNewRajon::SpeedButton1Click()
{
    const QString code = m_edtCodeRajon->text();
    const QString name = m_edtNameRajon->text();
    // In Add mode the typed code is checked and inserted; in Edit mode the row whose code stands
    // in the read-only edit is renamed.
    showFinding(m_mode == Add ? addDistrict(m_region, code, name)
                              : renameDistrict(m_region, code, name),
                m_edtCodeRajon);
}

void TFormAddNewRajon::SpdBtnCancelClick()
{
    // The dialog stays open; only the two edits are emptied.
    m_edtCodeRajon->clear();
    m_edtNameRajon->clear();
}

void TFormAddNewRajon::done(int result)
{
    // However the dialog closes, the code edit leaves read-only behind.
    m_edtCodeRajon->setReadOnly(false);
    QDialog::done(result);
}

TFormAddNewOrg::TFormAddNewOrg(QWidget *parent) : QDialog(parent)
{
    prepareDialog(this, "FormAddNewOrg",
                  QStringLiteral("Добавление кодификаторов организаций(предприятий)"));
    m_lblRegion = new QLabel(this);
    m_lblRegion->setObjectName(QStringLiteral("lblRegion"));
    m_cbRajon = new QComboBox(this);
    m_cbRajon->setObjectName(QStringLiteral("cbRajon"));
    m_lblRajon = new QLabel(this);
    m_lblRajon->setObjectName(QStringLiteral("lblRajon"));
    m_edtCodeOrg = codeEdit(this, "edtCodeOrg");
    m_edtNameOrg = nameEdit(this, "edtNameOrg", 50);

    auto *district = new QVBoxLayout;
    district->setSpacing(2);
    district->addWidget(m_cbRajon);
    district->addWidget(m_lblRajon);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Регион (Республика, Край, Область)"), this), 0, 0);
    grid->addWidget(m_lblRegion, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Район"), this), 1, 0);
    grid->addLayout(district, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Код организации(предприятия)"), this), 2, 0);
    grid->addWidget(m_edtCodeOrg, 2, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Наименование организации(предприятия)"), this), 3, 0);
    grid->addWidget(m_edtNameOrg, 3, 1);
    m_edtCodeOrg->setFixedWidth(60);

    QToolButton *save = nullptr;
    QToolButton *cancel = nullptr;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttonRow(this, save, cancel));
    fixDesignedSize(this);
    connect(save, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(cancel, &QToolButton::clicked, this, [this] { SpdBtnCancelClick(); });
    connect(m_cbRajon, &QComboBox::activated, this,
            [this](int index) { guarded([this, index] { cbRajonSelect(index); }); });
}

void TFormAddNewOrg::startAdd(int region, const QString &regionName, int district,
                              const QString &districtName)
{
    m_mode = Add;
    m_region = region;
    // Both district fields start at the row's district. m_chosenDistrict follows the combo, while
    // m_rowDistrict stays for a rename.
    m_rowDistrict = district;
    m_chosenDistrict = district;
    m_edtCodeOrg->setReadOnly(false);
    m_lblRegion->setText(regionName);
    m_lblRajon->clear();

    QStringList names;
    // The combo offers every district of the region by name, sorted. findText returns -1 for a
    // name not in the list, which leaves the combo showing nothing.
    QSqlQuery query = dataMdl().run(QStringLiteral("select im from kodra where kodr=?"), {region});
    while (query.next())
        names.append(query.value(0).toString());
    m_cbRajon->clear();
    m_cbRajon->addItems(sortedRussian(names));
    m_cbRajon->setCurrentIndex(m_cbRajon->findText(districtName));
    m_cbRajon->setEnabled(true);

    // The proposed code is for the row's district; choosing another district in the combo proposes
    // a new one through cbRajonSelect.
    m_edtCodeOrg->setText(QString::number(nextFarmCode(region, district)));
    m_edtNameOrg->clear();
}

void TFormAddNewOrg::startEdit(int region, const QString &regionName, const QVariant &district,
                               const QString &districtName, const QVariant &farm,
                               const QString &name)
{
    m_mode = Edit;
    m_region = region;
    // A null district reads as 0.
    m_rowDistrict = district.toInt();
    m_chosenDistrict = m_rowDistrict;
    m_lblRegion->setText(regionName);
    m_lblRajon->setText(districtName);
    // Codes never change once stored, nor does a farm's district.
    m_cbRajon->setEnabled(false);
    m_edtCodeOrg->setReadOnly(true);
    m_edtCodeOrg->setText(farm.isNull() ? QString() : QString::number(farm.toInt()));
    m_edtNameOrg->setText(name);
}

void TFormAddNewOrg::cbRajonSelect(int index)
{
    // Acts only in add mode. activated fires on the operator's choice, not on the setCurrentIndex
    // call in startAdd.
    if (m_mode != Add || index < 0)
        return;
    // The chosen name is mapped back to its code. When no code is found, the earlier choice and
    // its proposed code stay.
    const std::optional<int> district = districtCode(m_region, m_cbRajon->itemText(index));
    if (!district)
        return;
    m_chosenDistrict = *district;
    m_edtCodeOrg->setText(QString::number(nextFarmCode(m_region, m_chosenDistrict)));
}

void TFormAddNewOrg::SpeedButton1Click()
{
    const QString code = m_edtCodeOrg->text();
    const QString name = m_edtNameOrg->text();
    // Adding uses the district chosen in the combo; renaming uses the district of the row being
    // edited.
    showFinding(m_mode == Add ? addFarm(m_region, m_chosenDistrict, code, name)
                              : renameFarm(m_region, m_rowDistrict, code, name),
                m_edtCodeOrg);
}

void TFormAddNewOrg::SpdBtnCancelClick()
{
    m_edtCodeOrg->clear();
    m_edtNameOrg->clear();
}

void TFormAddNewOrg::done(int result)
{
    // However the dialog closes, the code edit leaves read-only behind, as in the district editor.
    m_edtCodeOrg->setReadOnly(false);
    QDialog::done(result);
}

} // namespace stadex
