#pragma once

#include <QList>
#include <QString>

namespace stadex {

// The look of a template cell.
struct CellLook {
    enum class Align { General, Left, Center, Right };
    double fontSize = 10;
    bool bold = false;
    bool border = false;     // thin lines on all four sides
    Align align = Align::General;
    bool wrap = false;
    QString numberFormat;    // empty: General

    bool operator==(const CellLook &) const = default;
};

// One entry of a sheet layout: a text (may be empty) with a look, put into
// every cell of a range ("B2" or "D12:M12"). Later entries override earlier
// ones cell by cell; an empty text keeps a text put there before.
struct LayoutEntry {
    QString range;
    QString text;
    CellLook look;
};

// A printed sheet described as data.
struct SheetLayout {
    QString name;
    QList<std::pair<int, double>> columnWidths; // column → width in characters
    QList<std::pair<int, double>> rowHeights;   // row → height in points
    QList<LayoutEntry> entries;
    QStringList merges;                          // "A4:C10"
    bool landscape = true;
    int rowsPerPage = 0;                         // > 0: a printed page ends every so many rows

    // Short-hands for building a layout.
    void put(const QString &range, const QString &text, const CellLook &look = {})
    {
        entries.append({range, text, look});
    }
    void merge(const QString &range, const QString &text, const CellLook &look = {})
    {
        entries.append({range, text, look});
        merges.append(range);
    }
};

struct WorkbookLayout {
    QString fileName; // "outstadex.xlsx"
    QList<SheetLayout> sheets;
};

// Writes a new workbook holding exactly the sheets described; the bytes
// depend only on the layout. Throws stadex::Error when the file cannot be
// written.
void writeWorkbook(const QString &path, const WorkbookLayout &layout);
QByteArray workbookBytes(const WorkbookLayout &layout);

} // namespace stadex
