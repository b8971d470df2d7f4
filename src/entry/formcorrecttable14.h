#pragma once

#include "platform/state.h"
#include "tables/rules.h"

#include <QDialog>
#include <QList>
#include <QVariantList>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace stadex {

// The row editor of table 14: corrects one stored row of the current key
// (line, sire number, four head counts). The row is found by the values it
// had when the editor opened or was last saved.
class TFormCorrectTable14 : public QDialog {
    Q_OBJECT
public:
    explicit TFormCorrectTable14(QWidget *parent = nullptr);

    // What the browser does before showing the editor: the key's codes into
    // the header labels, the book's lines into the list, the row's six
    // values (T141 … T146) into the inputs, then ShowCorrectTable14.
    void openOn(const RecordKey &key, const QVariantList &row);
    // Remembers the row now shown as the old row.
    void ShowCorrectTable14();
    // True when the row may be saved; shows the refusal otherwise.
    bool CheckCorrectTable14();

    const QVariantList &oldRow() const { return m_oldRow; }
    // The six inputs' texts by objectName (cbTM1401, meTM1402 … meTM1406).
    CellTexts texts() const;

public slots:
    void sbSave14Click();
    void sbCancel14Click();
    void sbClose14Click();

protected:
    // The close handler: the browser's list shows the changed row.
    void done(int result) override;
    // Enter moves to the next input, as in the entry window.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    void showRow(const QVariantList &row);
    void applyTexts(const CellTexts &cells);

    RecordKey m_key;
    QVariantList m_oldRow;
    QList<QLabel *> m_keyLabels; // lblObl14 … lblTyp14, lblYear14
    QComboBox *m_line = nullptr;
    QList<QLineEdit *> m_edits;  // meTM1402 … meTM1406
};

// The editor's single instance, created on first use as a child of `owner`
// (the browser) and kept.
TFormCorrectTable14 *ensureFormCorrectTable14(QWidget *owner);

} // namespace stadex
