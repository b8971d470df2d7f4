/*
 * Adapts an .xlsx Workbook to the SummarySheet and SummaryWorkbook interfaces. XlsxSummaryWorkbook
 * opens the file and activates the first summary's sheet if it exists. It hands out one XlsxSheet
 * per name, created on first request and kept for the workbook's life, so each sheet keeps its
 * cache of small styles. save writes the workbook back.
 */
#include "summary/summaryworkbook.h"

#include "platform/errors.h"
#include "summary/summarytables.h"
#include "workbook/workbook.h"

#include <QHash>

#include <map>

namespace stadex {

namespace {

class XlsxSheet : public SummarySheet {
public:
    XlsxSheet(Workbook &book, Sheet sheet) : m_book(book), m_sheet(sheet) {}

    void setCell(int row, int col, const QVariant &value, bool small) override
    {
        if (small) {
            // A sheet has few looks: each is derived once.
            const int style = m_sheet.style(row, col);
            // A style seen for the first time, say 5, has its 8-point copy derived once; later
            // cells with style 5 reuse that index.
            auto derived = m_small.constFind(style);
            if (derived == m_small.constEnd())
                derived = m_small.insert(style, m_book.deriveStyle(style, 8.0));
            m_sheet.setStyle(row, col, *derived);
        }
        // Int, LongLong and Double values are written as numbers; anything else is written as
        // text, and null or empty text clears the cell.
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            m_sheet.setNumber(row, col, value.toDouble());
            break;
        default:
            if (value.isNull() || value.toString().isEmpty())
                m_sheet.clear(row, col);
            else
                m_sheet.setText(row, col, value.toString());
        }
    }

    void copyHeader(int rows, int cols, int toRow) override
    {
        m_sheet.copyBlock(1, 1, rows, cols, toRow, 1);
    }

    void setNumberFormat(int row, int col, const QString &format) override
    {
        // The format is derived from the cell's current style, so a small font set by setCell
        // stays.
        m_sheet.setStyle(row, col, m_book.deriveStyle(m_sheet.style(row, col), std::nullopt, format));
    }

private:
    Workbook &m_book;
    Sheet m_sheet;
    QHash<int, int> m_small; // style -> the same with font size 8
};

class XlsxSummaryWorkbook : public SummaryWorkbook {
public:
    explicit XlsxSummaryWorkbook(const QString &path) : m_book(Workbook::open(path))
    {
        // The finished workbook opens on its first sheet.
        const QString first = summaryTables().first().sheet;
        if (m_book.hasSheet(first))
            m_book.setActiveSheet(first);
    }

    SummarySheet &sheet(const QString &name) override
    {
        auto it = m_sheets.find(name);
        if (it == m_sheets.end())
            it = m_sheets.emplace(name, XlsxSheet(m_book, m_book.sheet(name))).first;
        return it->second;
    }

    void save() override { m_book.save(); }

private:
    Workbook m_book;
    std::map<QString, XlsxSheet> m_sheets;
};

} // namespace

std::unique_ptr<SummaryWorkbook> openSummaryWorkbook(const QString &path)
{
    return std::make_unique<XlsxSummaryWorkbook>(path);
}

} // namespace stadex
