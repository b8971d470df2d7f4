/*
 * Turns a WorkbookLayout into the bytes of a new .xlsx package and writes them to a file. Each
 * sheet layout is expanded into a map of cells keyed by row and column and written as worksheet
 * XML with pugixml. While the sheets are written, one StyleTable and one StringTable shared by all
 * sheets collect every distinct cell look and text, so the styles and shared strings parts can
 * only be produced after the last sheet. workbookBytes then adds the content types, the
 * relationships and the workbook part and zips everything with buildZip, and writeWorkbook stores
 * the result through a QSaveFile.
 */
#include "workbook/layout.h"

#include "platform/errors.h"
#include "workbook/workbook.h"
#include "workbook/zipfile.h"

#include <QSaveFile>

#include <map>
#include <pugixml.hpp>

namespace stadex {

namespace {

// The SpreadsheetML main namespace is the default xmlns of the styleSheet, sst, worksheet and
// workbook roots. kRelNs is bound to the prefix "r". kRelBase is the prefix of every relationship
// Type, and kTypeBase is the prefix of the content type of each overridden part.
const char *const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char *const kTypeBase = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// pugixml takes UTF-8 char strings. The std::string returned here is a temporary, so its c_str()
// lives only to the end of the full expression, which is enough because pugixml copies a value
// when it is assigned.
std::string ss(const QString &text) { return text.toUtf8().toStdString(); }

// Collects pugixml's serialised output in a QByteArray; save may call write several times, each
// call with one chunk.
struct Writer : pugi::xml_writer {
    QByteArray bytes;
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
};

// Every part written in this file begins here: an XML declaration and then a root element whose
// default namespace is `ns`.
pugi::xml_node start(pugi::xml_document &doc, const char *root, const char *ns)
{
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node node = doc.append_child(root);
    node.append_attribute("xmlns") = ns;
    return node;
}

// format_raw writes no indentation or line breaks, and the UTF-8 output matches the encoding named
// in the declaration added by start.
QByteArray bytesOf(const pugi::xml_document &doc)
{
    Writer writer;
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

struct Range {
    CellRef first, last;
};

// A single name gives a one-cell range whose first and last corners are the same cell. More than
// one colon, a name parseCellName rejects, or a reversed corner all throw: "C3:A1" fails because
// its last row is less than its first.
Range rangeOf(const QString &text)
{
    const QStringList parts = text.split(u':');
    const auto a = parseCellName(parts.value(0));
    const auto b = parts.size() == 2 ? parseCellName(parts[1]) : a;
    if (!a || !b || parts.size() > 2 || b->row < a->row || b->col < a->col)
        throw Error(QStringLiteral("Неверный диапазон ячеек в макете: %1").arg(text));
    return {*a, *b};
}

// Collects the distinct looks, fonts and number formats in order of first use.
class StyleTable {
public:
    // Index 0 always holds the default look. A cell whose look equals CellLook{} therefore gets
    // style 0, and cellXfs entry 0 stays the plain entry written without alignment.
    StyleTable() { m_looks.append(CellLook{}); }

    // Looks are compared with CellLook's defaulted operator==, so equal looks share one index. A
    // new look is appended, so indices already handed out never change and follow the order of
    // first use.
    int index(const CellLook &look)
    {
        const int found = int(m_looks.indexOf(look));
        if (found >= 0)
            return found;
        m_looks.append(look);
        return int(m_looks.size()) - 1;
    }

    // The first pass over m_looks fills the font and format lists in order of first use, so they
    // are complete before numFmts and fonts are written. The cellXfs loop calls the same lambdas
    // again, which by then only find ids that already exist. The lambdas change the local lists
    // they capture, not the object, which is why this method can be const.
    QByteArray xml() const
    {
        QList<std::pair<double, bool>> fonts;
        QStringList formats;
        auto fontId = [&](const CellLook &look) {
            // A font is told apart only by size and boldness; every font is written with the same
            // face.
            const std::pair<double, bool> font{look.fontSize, look.bold};
            if (!fonts.contains(font))
                fonts.append(font);
            return int(fonts.indexOf(font));
        };
        auto formatId = [&](const QString &code) {
            // Codes with a built-in id are not written to numFmts. An empty code and "General"
            // both map to 0.
            static const std::map<QString, int> builtin{
                {QString(), 0}, {QStringLiteral("General"), 0}, {QStringLiteral("0"), 1},
                {QStringLiteral("0.00"), 2}, {QStringLiteral("@"), 49}};
            if (auto found = builtin.find(code); found != builtin.end())
                return found->second;
            if (!formats.contains(code))
                formats.append(code);
            // Custom formats are numbered from 164 by position, for example a first "0.000" gets
            // 164 and the next new code 165.
            return 164 + int(formats.indexOf(code));
        };
        for (const CellLook &look : m_looks) {
            fontId(look);
            formatId(look.numberFormat);
        }

        pugi::xml_document doc;
        pugi::xml_node sheet = start(doc, "styleSheet", kMain);
        // numFmts is left out altogether when every look uses a built-in format.
        if (!formats.isEmpty()) {
            pugi::xml_node numFmts = sheet.append_child("numFmts");
            numFmts.append_attribute("count") = int(formats.size());
            for (int i = 0; i < formats.size(); ++i) {
                pugi::xml_node f = numFmts.append_child("numFmt");
                f.append_attribute("numFmtId") = 164 + i;
                f.append_attribute("formatCode") = ss(formats[i]).c_str();
            }
        }
        pugi::xml_node fontsNode = sheet.append_child("fonts");
        fontsNode.append_attribute("count") = int(fonts.size());
        for (const auto &[size, bold] : fonts) {
            pugi::xml_node font = fontsNode.append_child("font");
            if (bold)
                font.append_child("b");
            font.append_child("sz").append_attribute("val") = size;
            font.append_child("name").append_attribute("val") = "Arial";
            font.append_child("family").append_attribute("val") = 2;
            font.append_child("charset").append_attribute("val") = 204;
        }
        // Fills 0 and 1 are written as none and gray125, and every xf points at fill 0.
        pugi::xml_node fills = sheet.append_child("fills");
        fills.append_attribute("count") = 2;
        fills.append_child("fill").append_child("patternFill").append_attribute("patternType") = "none";
        fills.append_child("fill").append_child("patternFill").append_attribute("patternType") = "gray125";
        // Border 0 has empty sides and border 1 has thin, automatically coloured lines on all four
        // sides; CellLook::border chooses between them.
        pugi::xml_node borders = sheet.append_child("borders");
        borders.append_attribute("count") = 2;
        pugi::xml_node none = borders.append_child("border");
        pugi::xml_node thin = borders.append_child("border");
        for (const char *side : {"left", "right", "top", "bottom"}) {
            none.append_child(side);
            pugi::xml_node line = thin.append_child(side);
            line.append_attribute("style") = "thin";
            line.append_child("color").append_attribute("auto") = 1;
        }
        none.append_child("diagonal");
        thin.append_child("diagonal");
        // A single master style with all ids 0. Every xf refers to it through xfId 0, and so does
        // the Normal cell style written at the end.
        pugi::xml_node styleXfs = sheet.append_child("cellStyleXfs");
        styleXfs.append_attribute("count") = 1;
        pugi::xml_node base = styleXfs.append_child("xf");
        for (const char *a : {"numFmtId", "fontId", "fillId", "borderId"})
            base.append_attribute(a) = 0;

        pugi::xml_node xfs = sheet.append_child("cellXfs");
        // The count equals the number of looks, so an index returned by index() is the position of
        // its xf in cellXfs.
        xfs.append_attribute("count") = int(m_looks.size());
        for (int i = 0; i < m_looks.size(); ++i) {
            const CellLook &look = m_looks[i];
            pugi::xml_node xf = xfs.append_child("xf");
            xf.append_attribute("numFmtId") = formatId(look.numberFormat);
            xf.append_attribute("fontId") = fontId(look);
            xf.append_attribute("fillId") = 0;
            xf.append_attribute("borderId") = look.border ? 1 : 0;
            xf.append_attribute("xfId") = 0;
            // Entry 0, the default look, gets no apply flags and no alignment, so cells without a
            // look show the sheet's plain default.
            if (i == 0)
                continue;
            xf.append_attribute("applyNumberFormat") = 1;
            xf.append_attribute("applyFont") = 1;
            xf.append_attribute("applyBorder") = 1;
            xf.append_attribute("applyAlignment") = 1;
            // Every styled cell is centred vertically. A horizontal alignment is written only when
            // the look asks for one other than General.
            pugi::xml_node alignment = xf.append_child("alignment");
            switch (look.align) {
            case CellLook::Align::General: break;
            case CellLook::Align::Left: alignment.append_attribute("horizontal") = "left"; break;
            case CellLook::Align::Center: alignment.append_attribute("horizontal") = "center"; break;
            case CellLook::Align::Right: alignment.append_attribute("horizontal") = "right"; break;
            }
            alignment.append_attribute("vertical") = "center";
            if (look.wrap)
                alignment.append_attribute("wrapText") = 1;
        }
        pugi::xml_node cellStyles = sheet.append_child("cellStyles");
        cellStyles.append_attribute("count") = 1;
        pugi::xml_node normal = cellStyles.append_child("cellStyle");
        normal.append_attribute("name") = "Normal";
        normal.append_attribute("xfId") = 0;
        normal.append_attribute("builtinId") = 0;
        return bytesOf(doc);
    }

private:
    QList<CellLook> m_looks;
};

// Collects the sheet texts in order of first use; the same text gets the same index. Only
// non-empty texts reach it, because sheetXml skips empty ones.
class StringTable {
public:
    int index(const QString &text)
    {
        const int found = int(m_strings.indexOf(text));
        if (found >= 0)
            return found;
        m_strings.append(text);
        return int(m_strings.size()) - 1;
    }
    QByteArray xml() const
    {
        pugi::xml_document doc;
        pugi::xml_node sst = start(doc, "sst", kMain);
        // Only uniqueCount is written, which is the number of si items. xml:space="preserve" keeps
        // leading and trailing blanks of a text.
        sst.append_attribute("uniqueCount") = int(m_strings.size());
        for (const QString &s : m_strings) {
            pugi::xml_node t = sst.append_child("si").append_child("t");
            t.append_attribute("xml:space") = "preserve";
            t.text() = ss(s).c_str();
        }
        return bytesOf(doc);
    }

private:
    QStringList m_strings;
};

// The map is keyed by the pair (row, column), so it iterates row by row and left to right within a
// row, which is the order sheetData needs. Each entry sets the style of every cell in its range,
// and a later entry overrides it. The text goes only to the top-left cell: merge("A4:C10",
// "Total", look) styles 21 cells and puts "Total" in A4 alone.
QByteArray sheetXml(const SheetLayout &layout, bool selected, StyleTable &styles, StringTable &strings)
{
    struct Cell {
        QString text;
        int style = 0;
    };
    std::map<std::pair<int, int>, Cell> cells;
    for (const LayoutEntry &entry : layout.entries) {
        const Range range = rangeOf(entry.range);
        const int style = styles.index(entry.look);
        for (int r = range.first.row; r <= range.last.row; ++r)
            for (int c = range.first.col; c <= range.last.col; ++c)
                cells[{r, c}].style = style;
        if (!entry.text.isEmpty())
            cells[{range.first.row, range.first.col}].text = entry.text;
    }
    // Heights are sorted by row and each one is erased when its row is written, so whatever is
    // left belongs to rows that have no cells.
    std::map<int, double> heights(layout.rowHeights.begin(), layout.rowHeights.end());

    pugi::xml_document doc;
    pugi::xml_node ws = start(doc, "worksheet", kMain);
    ws.append_attribute("xmlns:r") = kRelNs;
    ws.append_child("sheetPr").append_child("pageSetUpPr").append_attribute("fitToPage") = 1;
    // The dimension covers the used area. Top and bottom come from the first and last keys of the
    // sorted map, but left and right need a scan. left starts at 16384, the largest column
    // parseCellName accepts. Cells at B2 and D5 give "B2:D5", and no cells at all give "A1".
    QString dimension = QStringLiteral("A1");
    if (!cells.empty()) {
        int top = cells.begin()->first.first, bottom = cells.rbegin()->first.first, left = 16384, right = 1;
        for (const auto &[at, cell] : cells) {
            left = std::min(left, at.second);
            right = std::max(right, at.second);
        }
        dimension = cellName(top, left) + u':' + cellName(bottom, right);
    }
    ws.append_child("dimension").append_attribute("ref") = ss(dimension).c_str();
    pugi::xml_node view = ws.append_child("sheetViews").append_child("sheetView");
    if (selected)
        view.append_attribute("tabSelected") = 1;
    view.append_attribute("workbookViewId") = 0;
    // The default row height is in points, as in SheetLayout::rowHeights.
    ws.append_child("sheetFormatPr").append_attribute("defaultRowHeight") = 12.75;
    // Each width becomes its own col element with min equal to max. The pairs are sorted, so
    // columns are written in ascending order.
    if (!layout.columnWidths.isEmpty()) {
        pugi::xml_node cols = ws.append_child("cols");
        auto widths = layout.columnWidths;
        std::sort(widths.begin(), widths.end());
        for (const auto &[col, width] : widths) {
            pugi::xml_node c = cols.append_child("col");
            c.append_attribute("min") = col;
            c.append_attribute("max") = col;
            c.append_attribute("width") = width;
            c.append_attribute("customWidth") = 1;
        }
    }
    pugi::xml_node data = ws.append_child("sheetData");
    // rowNumber 0 means no row is open yet; real rows start at 1.
    pugi::xml_node row;
    int rowNumber = 0;
    // Opens a row element and applies its custom height, if it has one, then erases that height so
    // the row is never opened a second time because of it.
    auto openRow = [&](int r) {
        row = data.append_child("row");
        row.append_attribute("r") = r;
        if (auto h = heights.find(r); h != heights.end()) {
            row.append_attribute("ht") = h->second;
            row.append_attribute("customHeight") = 1;
            heights.erase(h);
        }
        rowNumber = r;
    };
    for (const auto &[at, cell] : cells) {
        // Rows that have only a height and lie above the current cell's row are opened first, so
        // row numbers stay ascending. With heights for rows 1 and 3 and cells only in row 2, the
        // order is row 1 (empty), row 2, and row 3 after the loop.
        while (!heights.empty() && heights.begin()->first < at.first)
            openRow(heights.begin()->first);
        if (at.first != rowNumber)
            openRow(at.first);
        pugi::xml_node c = row.append_child("c");
        c.append_attribute("r") = ss(cellName(at.first, at.second)).c_str();
        // Style 0 is the default and is left out.
        if (cell.style)
            c.append_attribute("s") = cell.style;
        if (!cell.text.isEmpty()) {
            // t="s" marks the value as an index into sharedStrings.xml.
            c.append_attribute("t") = "s";
            c.append_child("v").text() = strings.index(cell.text);
        }
    }
    // Heights for rows below the last cell become empty rows at the end.
    while (!heights.empty())
        openRow(heights.begin()->first);
    if (!layout.merges.isEmpty()) {
        pugi::xml_node merges = ws.append_child("mergeCells");
        merges.append_attribute("count") = int(layout.merges.size());
        for (const QString &m : layout.merges) {
            // This call only checks the range and throws on a malformed one; the text is written
            // as given.
            rangeOf(m);
            merges.append_child("mergeCell").append_attribute("ref") = ss(m).c_str();
        }
    }
    // Page margins are in inches.
    pugi::xml_node margins = ws.append_child("pageMargins");
    for (auto [side, value] : {std::pair{"left", 0.4}, {"right", 0.4}, {"top", 0.6}, {"bottom", 0.6},
                               {"header", 0.3}, {"footer", 0.3}})
        margins.append_attribute(side) = value;
    // fitToWidth 1 with fitToHeight 0 prints one page wide and as many pages tall as needed. It
    // takes effect only because sheetPr/pageSetUpPr sets fitToPage above.
    pugi::xml_node setup = ws.append_child("pageSetup");
    setup.append_attribute("paperSize") = 9;
    setup.append_attribute("orientation") = layout.landscape ? "landscape" : "portrait";
    setup.append_attribute("fitToWidth") = 1;
    setup.append_attribute("fitToHeight") = 0;
    if (layout.rowsPerPage > 0) {
        // A printed page ends after every rowsPerPage rows, as far as a
        // spreadsheet application keeps manual breaks.
        constexpr int kMaxBreaks = 1000;
        // A fixed 1000 breaks are written whatever the sheet's length. rowsPerPage 40 gives breaks
        // at rows 40, 80, …, 40000, each with max spanning the full width of columns.
        pugi::xml_node breaks = ws.append_child("rowBreaks");
        breaks.append_attribute("count") = kMaxBreaks;
        breaks.append_attribute("manualBreakCount") = kMaxBreaks;
        for (int i = 1; i <= kMaxBreaks; ++i) {
            pugi::xml_node brk = breaks.append_child("brk");
            brk.append_attribute("id") = i * layout.rowsPerPage;
            brk.append_attribute("max") = 16383;
            brk.append_attribute("man") = 1;
        }
    }
    return bytesOf(doc);
}

} // namespace

// The sheets are built first because building them fills styles and strings; the styles and shared
// strings parts are produced from those tables afterwards.
QByteArray workbookBytes(const WorkbookLayout &layout)
{
    // A layout with no sheets throws before anything is built.
    if (layout.sheets.isEmpty())
        throw Error(QStringLiteral("Книга %1 без листов.").arg(layout.fileName));
    StyleTable styles;
    StringTable strings;
    QList<ZipEntry> sheets;
    // Sheet i becomes part sheet{i+1}.xml. Only the first sheet is marked tabSelected, which
    // matches activeTab 0 in the workbook view.
    for (int i = 0; i < layout.sheets.size(); ++i)
        sheets.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                       sheetXml(layout.sheets[i], i == 0, styles, strings)});

    pugi::xml_document types;
    pugi::xml_node typesRoot = start(types, "Types", "http://schemas.openxmlformats.org/package/2006/content-types");
    // Default types cover every .rels and .xml part by its extension. Overrides give each
    // workbook, sheet, styles and shared strings part its own type, kTypeBase plus a suffix such
    // as "worksheet+xml", with the part name written with a leading slash.
    auto addDefault = [&](const char *ext, const char *type) {
        pugi::xml_node n = typesRoot.append_child("Default");
        n.append_attribute("Extension") = ext;
        n.append_attribute("ContentType") = type;
    };
    auto addOverride = [&](const QString &part, const QString &type) {
        pugi::xml_node n = typesRoot.append_child("Override");
        n.append_attribute("PartName") = ss(u'/' + part).c_str();
        n.append_attribute("ContentType") = ss(QString::fromLatin1(kTypeBase) + type).c_str();
    };
    addDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
    addDefault("xml", "application/xml");
    addOverride(QStringLiteral("xl/workbook.xml"), QStringLiteral("sheet.main+xml"));
    for (const ZipEntry &sheet : sheets)
        addOverride(sheet.name, QStringLiteral("worksheet+xml"));
    addOverride(QStringLiteral("xl/styles.xml"), QStringLiteral("styles+xml"));
    addOverride(QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("sharedStrings+xml"));

    auto relationships = [](pugi::xml_document &doc) {
        return start(doc, "Relationships", "http://schemas.openxmlformats.org/package/2006/relationships");
    };
    auto addRel = [](pugi::xml_node rels, int id, const char *type, const QString &target) {
        pugi::xml_node n = rels.append_child("Relationship");
        n.append_attribute("Id") = ss(QStringLiteral("rId%1").arg(id)).c_str();
        n.append_attribute("Type") = (std::string(kRelBase) + type).c_str();
        n.append_attribute("Target") = ss(target).c_str();
    };
    // The package root's relationships point at the workbook as the officeDocument.
    pugi::xml_document rootRels;
    addRel(relationships(rootRels), 1, "officeDocument", QStringLiteral("xl/workbook.xml"));

    pugi::xml_document workbook;
    pugi::xml_node wb = start(workbook, "workbook", kMain);
    wb.append_attribute("xmlns:r") = kRelNs;
    wb.append_child("bookViews").append_child("workbookView").append_attribute("activeTab") = 0;
    pugi::xml_node sheetsNode = wb.append_child("sheets");
    pugi::xml_document workbookRels;
    pugi::xml_node wbRels = relationships(workbookRels);
    // Sheet i gets sheetId i+1 and relationship rId{i+1}; the styles and shared strings parts take
    // rId{n+1} and rId{n+2}, so no two ids in this part are the same.
    for (int i = 0; i < layout.sheets.size(); ++i) {
        const QString &name = layout.sheets[i].name;
        // A name that is empty or longer than 31 characters throws here, before any bytes are
        // zipped.
        if (name.isEmpty() || name.size() > 31)
            throw Error(QStringLiteral("Недопустимое имя листа: \"%1\"").arg(name));
        pugi::xml_node s = sheetsNode.append_child("sheet");
        s.append_attribute("name") = ss(name).c_str();
        s.append_attribute("sheetId") = i + 1;
        s.append_attribute("r:id") = ss(QStringLiteral("rId%1").arg(i + 1)).c_str();
        addRel(wbRels, i + 1, "worksheet", QStringLiteral("worksheets/sheet%1.xml").arg(i + 1));
    }
    const int n = int(layout.sheets.size());
    addRel(wbRels, n + 1, "styles", QStringLiteral("styles.xml"));
    addRel(wbRels, n + 2, "sharedStrings", QStringLiteral("sharedStrings.xml"));

    // The entries are zipped in this order: content types, relationships, workbook, styles and
    // strings, and then the sheets.
    QList<ZipEntry> entries;
    entries.append({QStringLiteral("[Content_Types].xml"), bytesOf(types)});
    entries.append({QStringLiteral("_rels/.rels"), bytesOf(rootRels)});
    entries.append({QStringLiteral("xl/workbook.xml"), bytesOf(workbook)});
    entries.append({QStringLiteral("xl/_rels/workbook.xml.rels"), bytesOf(workbookRels)});
    entries.append({QStringLiteral("xl/styles.xml"), styles.xml()});
    entries.append({QStringLiteral("xl/sharedStrings.xml"), strings.xml()});
    entries.append(sheets);
    return buildZip(entries);
}

void writeWorkbook(const QString &path, const WorkbookLayout &layout)
{
    // The whole workbook is built in memory before the file is opened, so a layout error throws
    // without touching the file. QSaveFile writes to a temporary file and replaces `path` only on
    // commit, so a failed write leaves the old file as it was.
    const QByteArray bytes = workbookBytes(layout);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
}

} // namespace stadex
