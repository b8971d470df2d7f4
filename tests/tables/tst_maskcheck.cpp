// The save engine takes only what a page's cells could give, whoever calls it.
#include "keyfixture.h"
#include "platform/errors.h"
#include "tables/maskcheck.h"
#include "tables/saveengine.h"
#include "workplace.h"

#include <QtTest>

using namespace stadex;

// Lets QTest data columns and QFETCH carry these two enums.
Q_DECLARE_METATYPE(stadex::CellEditor)
Q_DECLARE_METATYPE(stadex::ValueKind)

namespace {
// A page of zeros (a line picked where the page has a line list).
CellTexts zeros(const ReportTable &table)
{
    CellTexts cells;
    for (const CellSpec &each : table.cells)
        cells.insert(each.name, each.editor == CellEditor::LineList ? QString("Вис Айдиал 933122") : QString("0"));
    return cells;
}

// The first cell with the given mask whose text `kept` passes its table's
// check on a page of zeros and stays as it is, so that only the write can
// refuse a text put in its place.
const CellSpec *cellWithMask(const QString &mask, const QString &kept, const ReportTable **table)
{
    // Tables and cells are scanned in registry order and the first fit wins; when none fits, null
    // is returned and *table is left as it was.
    for (const ReportTable &candidate : reportTables())
        for (const CellSpec &cell : candidate.cells) {
            if (cell.mask != mask)
                continue;
            CellTexts cells = zeros(candidate);
            cells.insert(cell.name, kept);
            // The text is read back after the check, so a cell whose text the check changes is
            // passed over.
            if (checkTable(candidate.ordinal, cells).passed() && cells.value(cell.name) == kept) {
                *table = &candidate;
                return &cell;
            }
        }
    return nullptr;
}
} // namespace

class TestMaskCheck : public QObject {
    Q_OBJECT
private slots:
    void textsOfTheCells_data();
    void textsOfTheCells();
    void saveRefusesWhatNoCellGives_data();
    void saveRefusesWhatNoCellGives();
};

void TestMaskCheck::textsOfTheCells_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<CellEditor>("editor");
    QTest::addColumn<ValueKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error"); // empty: taken

    // A six-digit mask whose '_' blanks may pad either side; a blank between digits is refused.
    const auto integer = [](const char *name, const char *text, const char *error = "") {
        QTest::newRow(name) << "000000;_" << CellEditor::Masked << ValueKind::Integer << text << error;
    };
    integer("six digits", "123456");
    integer("blanks before, as the mask leaves them", "  12");
    integer("blanks after", "12    ");
    integer("zero", "0");
    integer("seven digits", "1234567", "'1234567' is not a valid integer value");
    integer("minus", "-5", "'-5' is not a valid integer value");
    integer("plus", "+5", "'+5' is not a valid integer value");
    integer("comma", "1,5", "'1,5' is not a valid integer value");
    integer("letter", "12a", "'12a' is not a valid integer value");
    integer("blank inside", "1 2", "'1 2' is not a valid integer value");
    // The message shows the text with its blanks trimmed, hence the empty quotes.
    integer("blanks only", "   ", "'' is not a valid integer value");

    // One digit before the comma and at most two after it, as the rows below show.
    const auto twoPlaces = [](const char *name, const char *text, const char *error = "") {
        QTest::newRow(name) << "0,00;0" << CellEditor::Masked << ValueKind::Decimal << text << error;
    };
    twoPlaces("two places", "3,50");
    twoPlaces("blank shown as zero", "0,00");
    twoPlaces("one place", "3,5");
    twoPlaces("no comma", "3");
    // 2147483648 is one past the largest 32-bit signed integer.
    twoPlaces("beyond the 32-bit range", "2147483648", "'2147483648' is not a valid floating point value");
    twoPlaces("two digits before the comma", "12,50", "'12,50' is not a valid floating point value");
    twoPlaces("three places", "3,505", "'3,505' is not a valid floating point value");
    twoPlaces("negative", "-1,00", "'-1,00' is not a valid floating point value");
    twoPlaces("point", "3.50", "'3.50' is not a valid floating point value");
    twoPlaces("two commas", "3,5,0", "'3,5,0' is not a valid floating point value");

    QTest::newRow("one place in a one-place cell") << "0,0;0" << CellEditor::Masked << ValueKind::Decimal << "1,5" << "";
    // Same kind and decimals as the one-place row above; only the mask's single place refuses
    // 1,55.
    QTest::newRow("two places in a one-place cell")
        << "0,0;0" << CellEditor::Masked << ValueKind::Decimal << "1,55" << "'1,55' is not a valid floating point value";

    // Without a mask: at most five characters, digits with one comma, and no sign.
    const auto plain = [](const char *name, const char *text, const char *error = "") {
        QTest::newRow(name) << "" << CellEditor::Plain << ValueKind::Decimal << text << error;
    };
    plain("typed without a mask", "2,5");
    plain("five characters", "123,4");
    plain("five digits", "12345");
    plain("six characters", "1234,5", "'1234,5' is not a valid floating point value");
    plain("minus without a mask", "-2,5", "'-2,5' is not a valid floating point value");
    plain("two commas without a mask", "1,2,3", "'1,2,3' is not a valid floating point value");

    // The program fills this one; it is not restricted beyond being a number.
    QTest::newRow("program-filled") << "" << CellEditor::ReadOnly << ValueKind::Decimal << "-1234,5678" << "";
    // A Text cell with a digit mask still refuses letters, with the integer message.
    QTest::newRow("sire number of twenty digits")
        << "00000000000000000000;_" << CellEditor::Masked << ValueKind::Text << "12345678901234567890" << "";
    QTest::newRow("sire number with a letter")
        << "00000000000000000000;_" << CellEditor::Masked << ValueKind::Text << "А123"
        << "'А123' is not a valid integer value";
}

void TestMaskCheck::textsOfTheCells()
{
    QFETCH(QString, mask);
    QFETCH(CellEditor, editor);
    QFETCH(ValueKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, error);
    CellSpec cell;
    cell.name = "meTM101";
    cell.mask = mask;
    cell.editor = editor;
    cell.kind = kind;
    // Two places for every decimal row, whatever the mask, so the one-place rows show that the
    // mask alone limits the places.
    cell.decimals = kind == ValueKind::Decimal ? 2 : 0;
    try {
        // Returns quietly when the text is taken and throws ConversionError when it is refused; an
        // expected refusal that does not throw fails the QVERIFY2.
        checkAgainstMask(cell, text);
        QVERIFY2(error.isEmpty(), qPrintable("taken: " + text));
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), error);
    }
}

void TestMaskCheck::saveRefusesWhatNoCellGives_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    // The stored figure when the save succeeds, or an invalid QVariant where it must throw.
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("head count below zero") << "000000;_" << "-5" << "'-5' is not a valid integer value" << QVariant();
    QTest::newRow("head count as typed") << "000000;_" << "  12" << "" << QVariant(12);
    QTest::newRow("percentage beyond the mask")
        << "0,00;0" << "2147483648" << "'2147483648' is not a valid floating point value" << QVariant();
    QTest::newRow("percentage as typed") << "0,00;0" << "3,50" << "" << QVariant(3.5);
    // An empty cell is stored as 0, not refused.
    QTest::newRow("empty cell") << "000000;_" << "" << "" << QVariant(0);
}

void TestMaskCheck::saveRefusesWhatNoCellGives()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QVariant, stored);
    Workplace place;
    testkey::choose();
    const ReportTable *table = nullptr;
    // The kept text only serves to find a cell the table check accepts; the row's text then
    // replaces it.
    const CellSpec *cell = cellWithMask(mask, mask.contains(',') ? "3,50" : "12", &table);
    QVERIFY(cell && table);
    // Every other cell is zero, so only the cell under test can make the save refuse.
    CellTexts cells = zeros(*table);
    cells.insert(cell->name, text);
    try {
        const SaveReport report = saveTable(table->ordinal, cells);
        QVERIFY2(error.isEmpty(), qPrintable("saved: " + text + " in " + cell->name));
        QVERIFY(report.written);
        // The query has no key filter; the fresh Workplace holds no other row of this table.
        QCOMPARE(dataMdl().scalar("select " + cell->column + " from " + table->dataTable).toDouble(),
                 stored.toDouble());
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), error);
        // A refused save leaves the table without any row.
        QCOMPARE(testkey::rowCount(table->dataTable), 0);
    }
}

QTEST_MAIN(TestMaskCheck)
#include "tst_maskcheck.moc"
