/*
 * Builds and runs the fixed-size dialog that corrects one stored row of table 14 for a record key.
 * One instance is kept by ensureFormCorrectTable14. openOn writes the key's codes into the header
 * labels, fills the line list from sklin, shows the row's values, and then ShowCorrectTable14
 * stores the shown row as m_oldRow. Save checks the inputs, writes through correctTable14Row,
 * which finds the stored row by m_oldRow, and moves m_oldRow on when rows changed. Cancel puts
 * m_oldRow back into the inputs, and closing refreshes the correction browser.
 */
#include "entry/formcorrecttable14.h"

#include "entry/pagebuilder.h"
#include "platform/datamodule.h"
#include "platform/guard.h"
#include "platform/lookup.h"
#include "platform/services.h"
#include "platform/widgets.h"
#include "platform/windows.h"
#include "tables/registry.h"
#include "report/table14.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QStyle>
#include <QToolButton>

namespace stadex {

namespace {

// The label that tableByLabel looks up to get table 14's cells, whose names and masks the inputs
// take.
const QString kTable14 = QStringLiteral("14");

// Sizes the label to its text with adjustSize, so callers can use its width() to place the next
// widget; an empty name leaves the objectName unset.
QLabel *placedLabel(QWidget *parent, const QString &text, int x, int y, const QString &name = QString())
{
    auto *label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// A null value shows as an empty input; any other value is trimmed, so padded stored text shows
// without its padding.
QString shown(const QVariant &value) { return value.isNull() ? QString() : value.toString().trimmed(); }

} // namespace

TFormCorrectTable14 *ensureFormCorrectTable14(QWidget *owner)
{
    // QPointer becomes null once the dialog is destroyed, for example together with its owner, so
    // the next call builds a new editor instead of returning a dead pointer.
    static QPointer<TFormCorrectTable14> form;
    if (!form)
        form = new TFormCorrectTable14(owner);
    return form.data();
}

TFormCorrectTable14::TFormCorrectTable14(QWidget *parent) : QDialog(parent)
{
    buildWindow();
}

void TFormCorrectTable14::buildWindow()
{
    setObjectName(QStringLiteral("FormCorrectTable14"));
    setWindowTitle(QStringLiteral("Корректировка Таблицы 14"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(773, 303);
    move(32, 234);

    // The key's codes, as on the entry page.
    const QList<QPair<const char *, const char *>> captions{
        {"Область -", "lblObl14"},        {"Район -", "lblRaj14"}, {"Хозяйство -", "lblXoz14"},
        {"Кат. хозяйства -", "lblKatXoz14"}, {"Порода -", "lblPor14"}, {"Тип-", "lblTyp14"},
    };
    int x = 8;
    for (const auto &[caption, name] : captions) {
        QLabel *text = placedLabel(this, QString::fromUtf8(caption), x, 8);
        QLabel *value = placedLabel(this, QString(), x + text->width() + 4, 8, QString::fromLatin1(name));
        value->setFixedSize(44, text->height());
        // The six code labels are appended here and the year label at the end, the same order as
        // codes[] in openOn.
        m_keyLabels.append(value);
        // Each caption leaves room for a 4-pixel gap and the 44-pixel value label; for example, a
        // caption 60 wide at x 8 puts its value at 72 and the next caption at 132.
        x += text->width() + 64;
    }

    // The title with the year, and the table's name at the right.
    QLabel *title = placedLabel(
        this, QStringLiteral("ГЕНЕАЛОГИЧЕСКАЯ СТРУКТУРА МАТОЧНОГО СТАДА ПО ПРИНАДЛЕЖНОСТИ К ЛИНИЯМ В"), 8, 40);
    // The year label sits 6 pixels after the title; it is 34 wide, so "Г." at yearLeft + 36
    // follows it with a 2-pixel gap.
    const int yearLeft = 8 + title->width() + 6;
    QLabel *year = placedLabel(this, QString(), yearLeft, 40, QStringLiteral("lblYear14"));
    year->setFixedSize(34, title->height());
    m_keyLabels.append(year);
    placedLabel(this, QStringLiteral("Г."), yearLeft + 36, 40);
    QLabel *name = placedLabel(this, QStringLiteral("Таблица 14"), 0, 40);
    // Moved only after adjustSize has given it a width, so its right edge lands 8 pixels inside
    // the fixed 773-pixel width.
    name->move(width() - name->width() - 8, 40);

    headDrawing(table14EditorHead(), this);

    // The inputs under their columns.
    const ReportTable &table = tableByLabel(kTable14);
    // Cell 1 of table 14 is the line, shown as an editable list; cells 2 to 6 become masked line
    // edits below.
    m_line = editableList(this, table.cellNumber(1)->name);
    m_line->setGeometry(4, 208, 121, 23);
    // The left edge and width of the edit for cell n sit at places[n - 2]; cell 3, for example,
    // goes at x 352 with width 47.
    const int places[5][2] = {{136, 153}, {352, 47}, {472, 48}, {592, 49}, {712, 50}};
    for (int n = 2; n <= 6; ++n) {
        const CellSpec *cell = table.cellNumber(n);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(cell->name);
        edit->setInputMask(cell->mask);
        edit->setGeometry(places[n - 2][0], 208, places[n - 2][1], 23);
        selectAllOnClick(edit);
        m_edits.append(edit);
    }
    // The five edits first, then the line.
    for (int i = 0; i + 1 < m_edits.size(); ++i)
        setTabOrder(m_edits.at(i), m_edits.at(i + 1));
    // After the chain through the five edits, Tab continues to the line list.
    setTabOrder(m_edits.last(), m_line);

    const struct {
        const char *name;
        const char *hint;
        QStyle::StandardPixmap icon;
        int left;
        void (TFormCorrectTable14::*click)();
    } buttons[] = {
        {"sbSave14", "Сохранить", QStyle::SP_DialogSaveButton, 304, &TFormCorrectTable14::sbSave14Click},
        {"sbCancel14", "Отменить", QStyle::SP_DialogCancelButton, 352, &TFormCorrectTable14::sbCancel14Click},
        {"sbClose14", "Выход", QStyle::SP_DialogCloseButton, 400, &TFormCorrectTable14::sbClose14Click},
    };
    for (const auto &b : buttons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setIcon(style()->standardIcon(b.icon));
        button->setIconSize(QSize(24, 24));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(b.left, 256, 35, 35);
        // Copied so that each connection keeps its own button's handler.
        const auto click = b.click;
        // The handler runs inside guarded, as every tool button's handler in this dialog does.
        connect(button, &QToolButton::clicked, this, [this, click] { guarded([this, click] { (this->*click)(); }); });
    }
}

void TFormCorrectTable14::openOn(const RecordKey &key, const QVariantList &row)
{
    m_key = key;
    // Seven codes for the seven labels: six key codes, then the year for lblYear14.
    const QString codes[] = {key.kobl, key.krn, key.kh, key.kkh, key.kpor, key.ktip, key.god};
    for (int i = 0; i < m_keyLabels.size(); ++i)
        m_keyLabels.at(i)->setText(codes[i]);
    // Every line of the book, whatever its breed group.
    QStringList lines;
    // DISTINCT drops line names that repeat in sklin.
    QSqlQuery query = dataMdl().run(QStringLiteral("SELECT DISTINCT im FROM sklin"));
    while (query.next())
        lines.append(query.value(0).toString());
    m_line->clear();
    m_line->addItems(sortedRussian(lines));
    // The row must be in the inputs before ShowCorrectTable14, which reads the old row back from
    // the inputs rather than from row.
    showRow(row);
    ShowCorrectTable14();
}

void TFormCorrectTable14::showRow(const QVariantList &row)
{
    // The index is cleared first so the list does not keep the last entry chosen; the stored text
    // need not be one of its items.
    m_line->setCurrentIndex(-1);
    // A row with fewer than six values gives invalid QVariants, and these show as empty inputs.
    m_line->setEditText(shown(row.value(0)));
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits.at(i)->setText(shown(row.value(i + 1)));
}

CellTexts TFormCorrectTable14::texts() const
{
    CellTexts cells;
    cells.insert(m_line->objectName(), m_line->currentText());
    for (QLineEdit *edit : m_edits)
        cells.insert(edit->objectName(), withoutPlaceholders(edit->displayText()));
    return cells;
}

void TFormCorrectTable14::applyTexts(const CellTexts &cells)
{
    // Only the five edits are rewritten; the line list, and any edit whose name is missing from
    // cells, keeps its text.
    for (QLineEdit *edit : std::as_const(m_edits))
        if (cells.contains(edit->objectName()))
            edit->setText(cells.value(edit->objectName()));
}

void TFormCorrectTable14::ShowCorrectTable14() { m_oldRow = table14RowOf(texts()); }

bool TFormCorrectTable14::CheckCorrectTable14()
{
    CellTexts cells = texts();
    // The check may rewrite cell texts, and applyTexts puts them back into the edits before its
    // messages are shown.
    const Finding finding = stadex::CheckCorrectTable14(m_key, m_oldRow, cells);
    applyTexts(cells);
    for (const QString &message : finding.messages())
        dialogs().finding(message);
    // Focus goes to the input the finding names, when one with that objectName exists.
    if (!finding.cell.isEmpty())
        if (QWidget *cell = findChild<QWidget *>(finding.cell))
            cell->setFocus();
    return finding.passed();
}

void TFormCorrectTable14::sbSave14Click()
{
    if (!CheckCorrectTable14())
        return;
    // The stored row is found by m_oldRow, so after a save m_oldRow must follow the new values or
    // the next save would look for values that are gone.
    const Table14Correction result = correctTable14Row(m_key, m_oldRow, texts());
    if (result.rows > 0)
        m_oldRow = result.newRow;
    // The notice is shown whether or not any row changed.
    dialogs().information(result.notice);
}

void TFormCorrectTable14::sbCancel14Click() { showRow(m_oldRow); }

void TFormCorrectTable14::sbClose14Click() { close(); }

void TFormCorrectTable14::done(int result)
{
    // The base class closes the dialog first; then the browser's list is reloaded.
    QDialog::done(result);
    refreshCorrectionBrowser();
}

void TFormCorrectTable14::keyPressEvent(QKeyEvent *event)
{
    // Enter on an input moves focus to the next child instead of reaching QDialog's default
    // handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !qobject_cast<QAbstractButton *>(focusWidget())) {
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace stadex
