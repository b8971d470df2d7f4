#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace stadex {

// Cell addresses are row and column numbers counted from 1 (B1 = row 1,
// column 2).
struct CellRef {
    int row = 0;
    int col = 0;
    bool operator==(const CellRef &) const = default;
};

// "B1" for row 1, column 2.
QString cellName(int row, int col);
inline QString cellName(const CellRef &cell) { return cellName(cell.row, cell.col); }
// Parses "B1" (or "$B$1"); nullopt when the text is no cell address.
std::optional<CellRef> parseCellName(const QString &name);

// What a cell holds.
struct CellValue {
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text; // the text, or the error code

    bool isEmpty() const { return kind == Kind::Empty; }
};

class Workbook;

// A worksheet of an open workbook. A handle: cheap to copy, valid while the
// workbook lives.
class Sheet {
public:
    QString name() const;

    // Writes a number; the cell keeps its style (a new cell takes the style
    // of its row or column when they have one).
    void setNumber(int row, int col, double value);
    // Writes a text; the cell keeps its style.
    void setText(int row, int col, const QString &text);
    // Empties the cell and keeps its style.
    void clear(int row, int col);

    CellValue value(int row, int col) const;
    // Index of the cell's style in the workbook's style list (0 when none).
    int style(int row, int col) const;
    void setStyle(int row, int col, int style);

    // Copies the cells of the block (values and styles), the merged ranges
    // lying wholly inside it and its row heights so that its top left cell
    // lands on (toRow, toCol). Cells the block lacks are removed at the
    // destination.
    void copyBlock(int top, int left, int bottom, int right, int toRow, int toCol);

    // Merged ranges as "A1:C2".
    QStringList mergedRanges() const;
    // Every cell holding a value or a style, in row order.
    QList<CellRef> usedCells() const;

private:
    friend class Workbook;
    Sheet(Workbook *book, int index) : m_book(book), m_index(index) {}
    Workbook *m_book;
    int m_index;
};

// An .xlsx workbook read whole into memory and edited in place. The cells of
// a sheet in use are held in a compact model and written out as XML only
// when the workbook is saved; every part that did not change since the last
// save goes into the new file as it was packed then, and a part never
// edited keeps the bytes it was read with.
class Workbook {
public:
    // Reads the file; throws stadex::Error when it cannot be read or is no
    // workbook.
    static Workbook open(const QString &path);

    Workbook(Workbook &&) noexcept;
    Workbook &operator=(Workbook &&) noexcept;
    ~Workbook();

    QString path() const;
    QStringList sheetNames() const;
    bool hasSheet(const QString &name) const;
    // The sheet of exactly that name; throws stadex::Error when there is none.
    Sheet sheet(const QString &name);

    // Makes the sheet the one shown on opening and the only selected one.
    void setActiveSheet(const QString &name);
    QString activeSheet() const;

    // A style like `style` with another font size and/or number format
    // (format code, such as "@" or "0.00"). Equal requests give the same index.
    int deriveStyle(int style, std::optional<double> fontSize, const QString &numberFormat = {});
    // The number format code and font size of a style (for checks).
    QString numberFormat(int style) const;
    double fontSize(int style) const;

    // Writes the workbook to its own path, or to another, through a temporary
    // file in the same folder that replaces the target only when complete.
    void save();
    void saveAs(const QString &path);

private:
    friend class Sheet;
    struct Data;
    Workbook();
    std::unique_ptr<Data> d;
};

} // namespace stadex
