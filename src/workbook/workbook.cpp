/*
 * Opens an .xlsx package, lets the program read and change the values, styles and merged ranges of
 * its worksheets, and saves it again. Workbook::open reads every zip entry into a Part keyed by
 * name and follows the root and workbook relationships to the workbook, styles, shared strings and
 * worksheet parts; a part is parsed by pugixml only when first needed. A worksheet used through
 * Sheet is split: its rows and merged ranges move into a compact SheetModel, the rest stays in its
 * XML tree, and sheetXml splices them back together at save time. Each change marks its part
 * changed, and saveAs deflates only changed parts, reusing the packed bytes of the others.
 */
#include "workbook/workbook.h"

#include "platform/errors.h"
#include "workbook/zipfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace stadex {

namespace {

// parse_declaration keeps the XML declaration, so a saved part still has it. parse_ws_pcdata keeps
// text made only of blanks, so a <t> holding spaces survives a round trip.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

// The relationship type, content type and root namespace used by createSharedStrings when a book
// has no shared strings part.
const char *const kRelSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
const char *const kSharedStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
const char *const kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The order of the children of a worksheet; new elements go in their place.
const char *const kWorksheetOrder[] = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
    "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
    "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations",
    "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks",
    "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing",
    "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
    "webPublishItems", "tableParts", "extLst"};

// Number formats every reader knows by their number.
const std::map<int, QString> &builtinFormats()
{
    // Used in both directions: numberFormatId finds an id for a code, and Workbook::numberFormat
    // finds a code for an id. Any id not listed here is looked up in the styles part's numFmts.
    static const std::map<int, QString> formats{
        {0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")}, {11, QStringLiteral("0.00E+00")}, {12, QStringLiteral("# ?/?")},
        {13, QStringLiteral("# ?\?/?\?")}, {14, QStringLiteral("mm-dd-yy")}, {49, QStringLiteral("@")}};
    return formats;
}

// qs and ss convert between pugixml's UTF-8 char strings and QString.
QString qs(const char *text) { return QString::fromUtf8(text); }
std::string ss(const QString &text) { return text.toUtf8().toStdString(); }

// Returns the name's position in kWorksheetOrder, such as 1 for "dimension" or 14 for
// "mergeCells". A name not in the list gets the list's length, so it ranks after every listed
// element.
int orderOf(const char *name)
{
    int i = 0;
    for (const char *n : kWorksheetOrder) {
        if (std::string_view(n) == name)
            return i;
        ++i;
    }
    return i;
}

// The child of that name, created in its place among the worksheet's children.
pugi::xml_node worksheetChild(pugi::xml_node worksheet, const char *name)
{
    // An existing child is returned wherever it stands.
    if (pugi::xml_node existing = worksheet.child(name))
        return existing;
    // A new child goes before the first element that ranks later, so mergeCells added to a sheet
    // holding sheetData and pageMargins lands between them. Comments and other non-element nodes
    // are skipped.
    const int rank = orderOf(name);
    for (pugi::xml_node child = worksheet.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && orderOf(child.name()) > rank)
            return worksheet.insert_child_before(name, child);
    }
    return worksheet.append_child(name);
}

// Text of a shared or inline string item: its own <t>, or the runs' <t>s.
QString itemText(pugi::xml_node item)
{
    // The direct <t> and each run's <t> are joined in document order; any other child of the item
    // is ignored.
    QString text;
    for (pugi::xml_node child : item.children()) {
        if (std::string_view(child.name()) == "t")
            text += qs(child.text().get());
        else if (std::string_view(child.name()) == "r")
            text += qs(child.child("t").text().get());
    }
    return text;
}

// Control characters other than tab and line breaks cannot stand in XML.
QString xmlSafe(const QString &text)
{
    // "a\x01b" becomes "ab"; every character at 0x20 or above is kept unchanged.
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            result.append(c);
    return result;
}

// inside: the whole range lies within the rectangle. overlaps: the two share at least one cell.
// A1:B2 overlaps B2:C3 but is not inside it.
struct Range {
    CellRef first, last;
    bool inside(int top, int left, int bottom, int right) const
    {
        return first.row >= top && last.row <= bottom && first.col >= left && last.col <= right;
    }
    bool overlaps(int top, int left, int bottom, int right) const
    {
        return !(last.row < top || first.row > bottom || last.col < left || first.col > right);
    }
};

// Unlike rangeOf in layout.cpp this does not throw: it returns nullopt, and the corners are kept
// as written.
std::optional<Range> parseRange(const QString &text)
{
    const QStringList parts = text.split(u':');
    const auto a = parseCellName(parts.value(0));
    const auto b = parts.size() == 2 ? parseCellName(parts[1]) : a;
    if (!a || !b || parts.size() > 2)
        return std::nullopt;
    return Range{*a, *b};
}

// "xl/workbook.xml" gives "xl/"; a name with no slash gives an empty folder.
QString partFolder(const QString &part)
{
    const int slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". With no slash, lastIndexOf returns -1, so
// the result is "_rels/<name>.rels".
QString relsOf(const QString &part)
{
    const int slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A leading slash means the target is relative to the package root. Otherwise it is relative to
// the source part's folder, and cleanPath resolves "..": source "xl/workbook.xml" with target
// "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml". The root relationships pass an empty
// source, so their targets are taken as they are.
QString resolveTarget(const QString &sourcePart, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(partFolder(sourcePart) + target);
}

} // namespace

// Column letters use base 26 with digits 1 to 26. For col 28, the first pass takes (27 % 26) = 1,
// which is 'B', leaving c = 1; the next pass takes 0, which is 'A', giving "AB". (3, 28) gives
// "AB3". A column of 0 or less gives no letters.
QString cellName(int row, int col)
{
    QString letters;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

std::optional<CellRef> parseCellName(const QString &name)
{
    int i = 0;
    const int n = int(name.size());
    // A '$' before the letters or before the row marks an absolute reference and is skipped, so
    // "$AB$12" gives row 12, column 28.
    if (i < n && name[i] == u'$')
        ++i;
    int col = 0;
    const int lettersStart = i;
    // Only upper-case letters are accepted. The column is checked against 16384 inside the loop,
    // so a long run of letters fails early instead of overflowing.
    while (i < n && name[i] >= u'A' && name[i] <= u'Z') {
        col = col * 26 + (name[i].unicode() - u'A' + 1);
        ++i;
        if (col > 16384)
            return std::nullopt;
    }
    if (i == lettersStart)
        return std::nullopt;
    if (i < n && name[i] == u'$')
        ++i;
    bool ok = false;
    const int row = name.mid(i).toInt(&ok);
    // When the remainder is empty, toInt fails and the test stops before front() is reached. The
    // digit test rejects a sign or blank before the row that toInt alone would accept.
    if (!ok || row < 1 || !name.mid(i).front().isDigit())
        return std::nullopt;
    return CellRef{row, col};
}

namespace {

struct Writer : pugi::xml_writer {
    QByteArray bytes;
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
};

// --- The compact cell model of a worksheet ---------------------------------

struct Cell {
    // The union member in use follows the kind: `number` for Number, `index` for Shared and Raw,
    // and neither for Blank.
    enum Kind : quint8 {
        Blank,  // style only
        Number, // `number`
        Shared, // a shared string, `index`
        Raw,    // kept as read (formula, inline text, boolean, error, a
                // number whose text would not come back the same): `index`
                // into the sheet's raw cells
    };
    int col = 0;
    // An index into the styles part's cellXfs.
    int style = 0;
    Kind kind = Blank;
    union {
        double number = 0;
        int index;
    };
};

struct Row {
    int r = 0;
    // Attributes other than r, in document order, unescaped.
    std::vector<std::pair<QByteArray, QByteArray>> attributes;
    // Kept sorted by col, which findCell and writeRows rely on.
    std::vector<Cell> cells; // by column

    // Linear search. The pointer becomes invalid once `attributes` is changed.
    const QByteArray *attribute(const char *name) const
    {
        for (const auto &[n, v] : attributes)
            if (n == name)
                return &v;
        return nullptr;
    }
    void removeAttribute(const char *name)
    {
        std::erase_if(attributes, [name](const auto &a) { return a.first == name; });
    }
};

// A column range from <cols> whose style is not 0, with min and max both included.
struct ColumnStyle {
    int min = 0, max = 0, style = 0;
};

// The rows, cells and merged ranges of a worksheet; the rest of the sheet
// stays in its XML tree.
struct SheetModel {
    // Kept sorted by r; findRow's binary search depends on it.
    std::vector<Row> rows; // by row number
    std::vector<Range> merges;
    // readCell stores each raw cell here, and a Cell of kind Raw holds its position. Copied cells
    // share the same entry.
    std::vector<QByteArray> raw; // raw cells: "<c …>…</c>" without r and s
    std::vector<ColumnStyle> columnStyles;

    // A row at or past the last one is handled without searching, since sheets are mostly filled
    // top to bottom.
    Row *findRow(int r, bool create)
    {
        auto at = rows.end();
        if (!rows.empty() && rows.back().r >= r) {
            if (rows.back().r == r)
                return &rows.back();
            at = std::lower_bound(rows.begin(), rows.end(), r, [](const Row &row, int n) { return row.r < n; });
            // Because the last row's r is at least r, lower_bound cannot return end here.
            if (at->r == r)
                return &*at;
        }
        if (!create)
            return nullptr;
        // A row added below the others is mostly as wide as the one above.
        const size_t width = at == rows.end() && !rows.empty() ? rows.back().cells.size() : 0;
        // Inserting at the sorted position keeps rows ordered.
        at = rows.insert(at, Row{});
        at->r = r;
        at->cells.reserve(width);
        return &*at;
    }

    // Follows the same pattern as findRow, but over columns. `style` is applied only to a newly
    // created cell.
    static Cell *cellIn(Row &row, int col, bool create, int style)
    {
        auto at = row.cells.end();
        if (!row.cells.empty() && row.cells.back().col >= col) {
            if (row.cells.back().col == col)
                return &row.cells.back();
            at = std::lower_bound(row.cells.begin(), row.cells.end(), col,
                                  [](const Cell &cell, int c) { return cell.col < c; });
            if (at->col == col)
                return &*at;
        }
        if (!create)
            return nullptr;
        row.removeAttribute("spans"); // a hint only; it may no longer hold
        at = row.cells.insert(at, Cell{});
        at->col = col;
        at->style = style;
        return &*at;
    }

    // The style a new cell takes: its row's when the row carries one, else
    // its column's.
    int defaultStyle(const Row &row, int col) const
    {
        // A row's own style applies only when customFormat is "1" or "true". Otherwise the first
        // column range containing col is used: with a col element for 3 to 7 carrying style 4, a
        // new cell in column 5 gets 4. Failing both, the style is 0.
        const QByteArray *custom = row.attribute("customFormat");
        const QByteArray *style = row.attribute("s");
        if (custom && style && (*custom == "1" || *custom == "true"))
            return style->toInt();
        for (const ColumnStyle &c : columnStyles)
            if (col >= c.min && col <= c.max)
                return c.style;
        return 0;
    }

    // With create false this returns nullptr when the row or the cell is missing and adds nothing.
    Cell *findCell(int r, int col, bool create)
    {
        Row *row = findRow(r, create);
        if (!row)
            return nullptr;
        return cellIn(*row, col, create, create ? defaultStyle(*row, col) : 0);
    }
};

// Serialises one node without formatting. It is used to keep raw cells and to compare XML before
// and after a change.
QByteArray nodeXml(pugi::xml_node node)
{
    Writer writer;
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

bool isTrue(const char *text) { return std::string_view(text) == "1" || std::string_view(text) == "true"; }

// Gives every row and cell its explicit number, which the format lets a
// writer leave out.
void normalise(pugi::xml_node worksheet)
{
    // A row without r takes the previous row's number plus one, counting from 0, so a first
    // unnumbered row is row 1. A cell without r takes the column after the previous cell. A cell
    // whose r cannot be parsed still moves the column on by one.
    int lastRow = 0;
    for (pugi::xml_node row : worksheet.child("sheetData").children("row")) {
        if (!row.attribute("r"))
            row.append_attribute("r") = lastRow + 1;
        lastRow = row.attribute("r").as_int();
        int lastCol = 0;
        for (pugi::xml_node cell : row.children("c")) {
            if (!cell.attribute("r"))
                cell.append_attribute("r") = ss(cellName(lastRow, lastCol + 1)).c_str();
            const auto ref = parseCellName(qs(cell.attribute("r").value()));
            lastCol = ref ? ref->col : lastCol + 1;
        }
    }
}

// A number cell whose text comes back the same when written again is held as
// a number; any other cell but a plain shared string is held as it was read.
Cell readCell(pugi::xml_node node, int col, SheetModel &model)
{
    Cell cell;
    cell.col = col;
    cell.style = node.attribute("s").as_int();
    // Attributes other than r, s and t force the cell to be kept raw, so they are written back
    // unchanged.
    int extraAttributes = 0;
    for (pugi::xml_attribute a : node.attributes()) {
        const std::string_view n = a.name();
        if (n != "r" && n != "s" && n != "t")
            ++extraAttributes;
    }
    const std::string_view type = node.attribute("t").value();
    pugi::xml_node first = node.first_child();
    const bool onlyValue = first && std::string_view(first.name()) == "v" && !first.next_sibling();
    // No content, no type and no other attributes: a cell carrying only a style, which stays
    // Blank.
    if (!first && !node.attribute("t") && extraAttributes == 0)
        return cell;
    // A plain shared string has t="s" and a single <v>.
    if (onlyValue && extraAttributes == 0) {
        const char *text = first.text().get();
        if (type == "s") {
            cell.kind = Cell::Shared;
            cell.index = first.text().as_int();
            return cell;
        }
        // An explicit t, including t="n", keeps the cell raw.
        if (!node.attribute("t")) {
            double value = 0;
            const std::string_view view(text);
            // The text is kept as a number only when the shortest form from to_chars reproduces it
            // exactly. "1.5" becomes a Number, while "1.50" or "1E3" stay raw so their text is
            // written back as read.
            const auto parsed = std::from_chars(view.data(), view.data() + view.size(), value);
            char again[64];
            const auto written = std::to_chars(again, again + sizeof again, value);
            if (parsed.ec == std::errc() && parsed.ptr == view.data() + view.size() && std::isfinite(value)
                && std::string_view(again, size_t(written.ptr - again)) == view) {
                cell.kind = Cell::Number;
                cell.number = value;
                return cell;
            }
        }
    }
    // The copy is made in a scratch document, so the tree is left untouched. r and s are removed
    // because writeRows writes them from the model. The kept bytes begin with "<c", which
    // writeRows skips.
    pugi::xml_document scratch;
    pugi::xml_node copy = scratch.append_copy(node);
    copy.remove_attribute("r");
    copy.remove_attribute("s");
    cell.kind = Cell::Raw;
    cell.index = int(model.raw.size());
    model.raw.push_back(nodeXml(copy));
    return cell;
}

// Moves the rows and merged ranges of a worksheet's tree into its model.
void loadModel(pugi::xml_node worksheet, SheetModel &model)
{
    // normalise runs first so every row and cell has an r.
    normalise(worksheet);
    for (pugi::xml_node col : worksheet.child("cols").children("col"))
        if (const int style = col.attribute("style").as_int())
            model.columnStyles.push_back({col.attribute("min").as_int(), col.attribute("max").as_int(), style});

    // Rows that share a number are merged into one Row, because findRow returns the row already
    // made.
    pugi::xml_node sheetData = worksheetChild(worksheet, "sheetData");
    for (pugi::xml_node rowNode : sheetData.children("row")) {
        Row *row = model.findRow(rowNode.attribute("r").as_int(), true);
        for (pugi::xml_attribute a : rowNode.attributes())
            if (std::string_view(a.name()) != "r")
                row->attributes.emplace_back(QByteArray(a.name()), QByteArray(a.value()));
        for (pugi::xml_node cellNode : rowNode.children("c")) {
            // A cell whose r cannot be parsed is dropped.
            const auto ref = parseCellName(qs(cellNode.attribute("r").value()));
            if (!ref)
                continue;
            const Cell cell = readCell(cellNode, ref->col, model);
            auto at = std::lower_bound(row->cells.begin(), row->cells.end(), ref->col,
                                       [](const Cell &c, int col) { return c.col < col; });
            if (at == row->cells.end() || at->col != ref->col) // a second cell of the same place is dropped
                row->cells.insert(at, cell);
        }
    }
    // sheetData is left empty but kept in the tree; sheetXml writes the model's rows into it when
    // saving.
    while (pugi::xml_node child = sheetData.first_child())
        sheetData.remove_child(child);

    // The mergeCells element is removed entirely and recreated by sheetXml when there are merges.
    // A ref that parseRange rejects is dropped.
    if (pugi::xml_node mergeCells = worksheet.child("mergeCells")) {
        for (pugi::xml_node merge : mergeCells.children("mergeCell"))
            if (auto range = parseRange(qs(merge.attribute("ref").value())))
                model.merges.push_back(*range);
        worksheet.remove_child(mergeCells);
    }
}

// Appends to a byte array through a cached pointer: the rows of a large
// sheet are millions of small pieces.
class Output {
public:
    // Text is written straight into the array's buffer beyond its size. m_size counts the bytes
    // written, while m_bytes.size() is the space allocated.
    explicit Output(QByteArray &bytes) : m_bytes(bytes), m_size(bytes.size()) { m_data = m_bytes.data(); }
    // The array is trimmed to what was written only here, so its contents are complete only after
    // the Output is destroyed; sheetXml scopes it in its own block for this reason.
    ~Output() { m_bytes.resize(m_size); }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    void put(char c)
    {
        need(1);
        m_data[m_size++] = c;
    }
    void put(const char *text, qsizetype n)
    {
        need(n);
        memcpy(m_data + m_size, text, size_t(n));
        m_size += n;
    }
    template <size_t N>
    void put(const char (&literal)[N])
    {
        put(literal, qsizetype(N - 1));
    }
    void put(const QByteArray &bytes) { put(bytes.constData(), bytes.size()); }
    template <typename Number>
    void number(Number value)
    {
        // 32 bytes is more than the shortest text of any double or int that to_chars writes.
        need(32);
        const auto result = std::to_chars(m_data + m_size, m_data + m_size + 32, value);
        m_size = result.ptr - m_data;
    }
    // Used for attribute values. CR, LF and tab become character references, because XML turns a
    // literal one in an attribute into a space when it is read.
    void escaped(const QByteArray &text)
    {
        for (char c : text) {
            switch (c) {
            case '&': put("&amp;"); break;
            case '<': put("&lt;"); break;
            case '>': put("&gt;"); break;
            case '"': put("&quot;"); break;
            case '\r': put("&#13;"); break;
            case '\n': put("&#10;"); break;
            case '\t': put("&#9;"); break;
            default: put(c);
            }
        }
    }

private:
    // Grows the array to the largest of its capacity, double its size, or the needed size plus
    // 4096. m_data is fetched again afterwards because resize may move the buffer.
    void need(qsizetype n)
    {
        if (m_size + n <= m_bytes.size())
            return;
        m_bytes.resize(std::max({m_bytes.capacity(), m_bytes.size() * 2, m_size + n + 4096}));
        m_data = m_bytes.data();
    }

    QByteArray &m_bytes;
    qsizetype m_size;
    char *m_data;
};

// Column letters, made once per column.
class ColumnLetters {
public:
    // Gives the same letters as cellName, built once for each column. The reference stays valid
    // only until a call with a larger column resizes the vector.
    const QByteArray &operator()(int col)
    {
        if (col >= int(m_letters.size()))
            m_letters.resize(size_t(col) + 1);
        QByteArray &letters = m_letters[size_t(col)];
        if (letters.isEmpty())
            for (int c = col; c > 0; c = (c - 1) / 26)
                letters.prepend(char('A' + (c - 1) % 26));
        return letters;
    }

private:
    std::vector<QByteArray> m_letters;
};

// Each row is written with its number and then its kept attributes in their original order,
// escaped; a row without cells closes at once.
void writeRows(Output &out, const SheetModel &model)
{
    ColumnLetters letters;
    for (const Row &row : model.rows) {
        out.put("<row r=\"");
        out.number(row.r);
        out.put('"');
        for (const auto &[name, value] : row.attributes) {
            out.put(' ');
            out.put(name);
            out.put("=\"");
            out.escaped(value);
            out.put('"');
        }
        if (row.cells.empty()) {
            out.put("/>");
            continue;
        }
        out.put('>');
        for (const Cell &cell : row.cells) {
            out.put("<c r=\"");
            out.put(letters(cell.col));
            out.number(row.r);
            out.put('"');
            // A cell is addressed by its column letters and the row number, and its s attribute is
            // left out when the style is 0.
            if (cell.style != 0) {
                out.put(" s=\"");
                out.number(cell.style);
                out.put('"');
            }
            switch (cell.kind) {
            case Cell::Blank:
                out.put("/>");
                break;
            case Cell::Number:
                out.put("><v>");
                // readCell kept this kind only when to_chars gives back the original text, so an
                // unchanged number is written as it was read.
                out.number(cell.number);
                out.put("</v></c>");
                break;
            case Cell::Shared:
                out.put(" t=\"s\"><v>");
                out.number(cell.index);
                out.put("</v></c>");
                break;
            case Cell::Raw: {
                const QByteArray &raw = model.raw[size_t(cell.index)];
                // r and s come before the kept attributes and content: a raw `<c
                // t="str"><f>A1</f><v>x</v></c>` becomes `<c r="B3" s="2" t="str">…`.
                out.put(raw.constData() + 2, raw.size() - 2); // past "<c"
                break;
            }
            }
        }
        out.put("</row>");
    }
}

void writeMerges(Output &out, const SheetModel &model)
{
    for (const Range &range : model.merges) {
        // A reference contains only letters, digits and a colon, so Latin-1 is enough.
        const QByteArray ref = (cellName(range.first.row, range.first.col) + u':'
                                + cellName(range.last.row, range.last.col)).toLatin1();
        out.put("<mergeCell ref=\"");
        out.put(ref);
        out.put("\"/>");
    }
}

} // namespace

struct Workbook::Data {
    // A part of the package: its bytes as read, its tree once parsed, its
    // cell model once a worksheet's cells are used, and its deflated bytes
    // as last saved.
    struct Part {
        QString name;
        QByteArray data;
        std::unique_ptr<pugi::xml_document> doc;
        std::unique_ptr<SheetModel> model;
        bool changed = false; // since it was last packed
        std::optional<PackedEntry> packed;
    };

    QString path;
    // Parts are held by unique_ptr, so the raw pointers in partByName and SheetInfo stay valid
    // when the vector grows. Parts added later go at the end of the archive.
    std::vector<std::unique_ptr<Part>> parts; // archive order
    QHash<QString, Part *> partByName;
    QString workbookPart;
    struct SheetInfo {
        QString name;
        QString part;
        Part *data = nullptr; // the part named `part`
    };
    // Only worksheets whose parts exist, in the order of the workbook's sheets element; a Sheet's
    // index points into this list.
    QList<SheetInfo> sheets;
    QString stylesPart;
    QString sharedPart;
    // shared holds each item's text at its position. sharedIndex maps a text to the first plain
    // item with that text; rich-text items are left out of the index so they are never reused for
    // plain text.
    QStringList shared;
    QHash<QString, int> sharedIndex;
    bool sharedLoaded = false;
    // The base style, the font size times 100 rounded (or -1 when the size is kept), and the
    // format code.
    struct DerivedKey {
        int style, size;
        QString format;
        bool operator==(const DerivedKey &) const = default;
    };
    friend size_t qHash(const DerivedKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.style, key.size, key.format);
    }
    QHash<DerivedKey, int> derived;

    Part *part(const QString &name) const { return partByName.value(name); }

    // Dropping the packed bytes makes the next save serialise the part again.
    static void touch(Part &p)
    {
        p.changed = true;
        if (p.packed)
            p.packed.reset();
    }
    void touch(const QString &name)
    {
        if (Part *p = part(name))
            touch(*p);
    }

    // The part is parsed once, on first use, and the tree is then the part's content. A missing
    // part or a parse error throws.
    pugi::xml_document &doc(const QString &name)
    {
        Part *p = part(name);
        if (!p)
            throw Error(QStringLiteral("В книге %1 нет части %2.").arg(path, name));
        if (p->doc)
            return *p->doc;
        auto document = std::make_unique<pugi::xml_document>();
        const pugi::xml_parse_result result =
            document->load_buffer(p->data.constData(), size_t(p->data.size()), kParseOptions);
        if (!result)
            throw Error(QStringLiteral("Часть %1 книги %2 повреждена: %3").arg(name, path, qs(result.description())));
        p->doc = std::move(document);
        return *p->doc;
    }

    // Adds a new part holding an empty document.
    pugi::xml_document &addPart(const QString &name)
    {
        // The new part has an empty data array and is marked changed, so packed() serialises its
        // tree.
        auto p = std::make_unique<Part>();
        p->name = name;
        p->doc = std::make_unique<pugi::xml_document>();
        pugi::xml_node decl = p->doc->append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        p->changed = true;
        pugi::xml_document &ref = *p->doc;
        partByName.insert(name, p.get());
        parts.push_back(std::move(p));
        return ref;
    }

    // The first call parses the part and moves its rows into a model. Once a model exists, the
    // tree exists too and its root is returned directly. A root other than worksheet throws.
    pugi::xml_node worksheet(int index)
    {
        Part &p = *sheets[index].data;
        if (p.model)
            return p.doc->document_element();
        pugi::xml_node root = doc(p.name).document_element();
        if (std::string_view(root.name()) != "worksheet")
            throw Error(QStringLiteral("Лист %1 книги %2 не является листом таблицы.").arg(sheets[index].name, path));
        auto model = std::make_unique<SheetModel>();
        loadModel(root, *model);
        p.model = std::move(model);
        return root;
    }

    SheetModel &model(int index)
    {
        Part &p = *sheets[index].data;
        if (!p.model)
            worksheet(index);
        return *p.model;
    }

    // The sheet's model, to be changed.
    SheetModel &changing(int index)
    {
        // The part is marked only after the model loads, so a load that throws leaves it unmarked.
        SheetModel &m = model(index);
        touch(*sheets[index].data);
        return m;
    }

    void loadShared()
    {
        if (sharedLoaded)
            return;
        // The flag is set before anything is read, so a book without a shared strings part is
        // checked only once.
        sharedLoaded = true;
        if (sharedPart.isEmpty())
            return;
        int index = 0;
        for (pugi::xml_node item : doc(sharedPart).document_element().children("si")) {
            const QString text = itemText(item);
            shared.append(text);
            // Every item is appended to shared, including rich text, so positions line up with the
            // indices stored in cells.
            if (!item.child("r") && !sharedIndex.contains(text))
                sharedIndex.insert(text, index);
            ++index;
        }
    }

    // Returns an existing plain item's index. Otherwise the text is appended as a new item,
    // creating the part when the book has none: the first text in such a book gets index 0.
    int sharedString(const QString &text)
    {
        loadShared();
        if (auto found = sharedIndex.constFind(text); found != sharedIndex.constEnd())
            return *found;
        if (sharedPart.isEmpty())
            createSharedStrings();
        pugi::xml_node item = doc(sharedPart).document_element().append_child("si");
        pugi::xml_node t = item.append_child("t");
        t.append_attribute("xml:space") = "preserve";
        t.text() = ss(text).c_str();
        touch(sharedPart);
        shared.append(text);
        const int index = int(shared.size()) - 1;
        sharedIndex.insert(text, index);
        return index;
    }

    void createSharedStrings()
    {
        // The part is placed beside the workbook part: "xl/workbook.xml" gives
        // "xl/sharedStrings.xml".
        sharedPart = partFolder(workbookPart) + QStringLiteral("sharedStrings.xml");
        pugi::xml_node sst = addPart(sharedPart).append_child("sst");
        sst.append_attribute("xmlns") = kMainNamespace;

        const QString relsPart = relsOf(workbookPart);
        // The workbook's relationships part must exist; doc throws otherwise.
        pugi::xml_node rels = doc(relsPart).document_element();
        QStringList ids;
        for (pugi::xml_node rel : rels.children("Relationship"))
            ids << qs(rel.attribute("Id").value());
        // Takes the smallest free rIdN: with rId1 to rId3 in use the new relationship gets rId4.
        int n = 1;
        while (ids.contains(QStringLiteral("rId%1").arg(n)))
            ++n;
        pugi::xml_node rel = rels.append_child("Relationship");
        rel.append_attribute("Id") = ss(QStringLiteral("rId%1").arg(n)).c_str();
        rel.append_attribute("Type") = kRelSharedStrings;
        rel.append_attribute("Target") = "sharedStrings.xml";
        touch(relsPart);

        // Without an Override entry the new part would have no content type.
        const QString typesPart = QStringLiteral("[Content_Types].xml");
        pugi::xml_node types = doc(typesPart).document_element();
        pugi::xml_node over = types.append_child("Override");
        over.append_attribute("PartName") = ss(u'/' + sharedPart).c_str();
        over.append_attribute("ContentType") = kSharedStringsType;
        touch(typesPart);
    }

    pugi::xml_node styleSheet()
    {
        if (stylesPart.isEmpty())
            throw Error(QStringLiteral("В книге %1 нет таблицы стилей.").arg(path));
        return doc(stylesPart).document_element();
    }

    // Returns the zero-based index-th child of that name, or a null node when there are fewer.
    static pugi::xml_node nth(pugi::xml_node parent, const char *name, int index)
    {
        int i = 0;
        for (pugi::xml_node child : parent.children(name))
            if (i++ == index)
                return child;
        return {};
    }

    static int countChildren(pugi::xml_node parent, const char *name)
    {
        int n = 0;
        for (pugi::xml_node child : parent.children(name)) {
            (void)child;
            ++n;
        }
        return n;
    }

    // Sets count to the actual number of children, creating the attribute if it is missing.
    static void setCount(pugi::xml_node parent, const char *name)
    {
        pugi::xml_attribute count = parent.attribute("count");
        if (!count)
            count = parent.append_attribute("count");
        count = countChildren(parent, name);
    }

    // A style number is the position of its xf in cellXfs.
    pugi::xml_node xf(int style)
    {
        pugi::xml_node xf = nth(styleSheet().child("cellXfs"), "xf", style);
        if (!xf)
            throw Error(QStringLiteral("В книге %1 нет стиля %2.").arg(path).arg(style));
        return xf;
    }

    // Built-in codes come first, then an existing numFmt with the same code. A new format gets one
    // above the largest id present and at least 164: with ids 164 and 170, it gets 171.
    int numberFormatId(const QString &code)
    {
        for (const auto &[id, builtin] : builtinFormats())
            if (builtin == code)
                return id;
        pugi::xml_node sheet = styleSheet();
        pugi::xml_node formats = sheet.child("numFmts");
        int maxId = 163;
        for (pugi::xml_node format : formats.children("numFmt")) {
            const int id = format.attribute("numFmtId").as_int();
            if (qs(format.attribute("formatCode").value()) == code)
                return id;
            maxId = std::max(maxId, id);
        }
        // numFmts is created as the first child of the styles root.
        if (!formats)
            formats = sheet.prepend_child("numFmts");
        pugi::xml_node format = formats.append_child("numFmt");
        format.append_attribute("numFmtId") = maxId + 1;
        format.append_attribute("formatCode") = ss(code).c_str();
        setCount(formats, "numFmt");
        return maxId + 1;
    }

    // The worksheet's XML: its tree with the model's rows and merged ranges
    // put in place.
    QByteArray sheetXml(int index)
    {
        pugi::xml_node root = worksheet(index);
        const SheetModel &m = *sheets[index].data->model;

        // The dimension is worked out from the model's cells, blank ones included; with no cells
        // it is "A1".
        int top = 0, left = 0, bottom = 0, right = 0;
        for (const Row &row : m.rows)
            for (const Cell &cell : row.cells) {
                if (top == 0 || row.r < top) top = row.r;
                if (left == 0 || cell.col < left) left = cell.col;
                bottom = std::max(bottom, row.r);
                right = std::max(right, cell.col);
            }
        const QString ref = top == 0 ? QStringLiteral("A1") : cellName(top, left) + u':' + cellName(bottom, right);
        pugi::xml_node dimension = worksheetChild(root, "dimension");
        pugi::xml_attribute attr = dimension.attribute("ref");
        if (!attr)
            attr = dimension.append_attribute("ref");
        attr = ss(ref).c_str();

        // Markers where the rows and the ranges go.
        pugi::xml_node sheetData = worksheetChild(root, "sheetData");
        // The processing instructions mark where the rows and ranges go. The tree is serialised
        // once, with the markers in it, and the model's text is spliced in at those positions
        // instead of building millions of nodes.
        pugi::xml_node rowsMark = sheetData.append_child(pugi::node_pi);
        rowsMark.set_name("stadex-rows");
        pugi::xml_node mergeCells;
        // mergeCells is added only when there are ranges, and worksheetChild puts it in its schema
        // place after sheetData.
        if (!m.merges.empty()) {
            mergeCells = worksheetChild(root, "mergeCells");
            mergeCells.append_attribute("count") = int(m.merges.size());
            mergeCells.append_child(pugi::node_pi).set_name("stadex-merges");
        }
        Writer writer;
        sheets[index].data->doc->save(writer, "", pugi::format_raw, pugi::encoding_utf8);
        // The markers are removed after saving, so the tree returns to the state it had between
        // saves.
        sheetData.remove_child(rowsMark);
        if (mergeCells)
            root.remove_child(mergeCells);

        const QByteArray &tree = writer.bytes;
        const qsizetype rowsAt = tree.indexOf("<?stadex-rows?>");
        const qsizetype mergesAt = mergeCells ? tree.indexOf("<?stadex-merges?>") : -1;
        // The merges marker must follow the rows marker, as the splicing below writes the pieces
        // in that order.
        if (rowsAt < 0 || (mergeCells && mergesAt < rowsAt))
            throw Error(QStringLiteral("Не удалось записать лист %1.").arg(sheets[index].name));
        qsizetype cells = 0;
        for (const Row &row : m.rows)
            cells += qsizetype(row.cells.size());
        QByteArray bytes;
        // The reserve is only an estimate (36 bytes for each cell, 24 for each row, 32 for each
        // merge); Output grows the array when it is short.
        bytes.reserve(tree.size() + cells * 36 + qsizetype(m.rows.size()) * 24 + qsizetype(m.merges.size()) * 32);
        {
            // The text before the rows marker, then the rows, then the text between the markers,
            // then the ranges, then the rest.
            Output out(bytes);
            out.put(tree.constData(), rowsAt);
            writeRows(out, m);
            const qsizetype afterRows = rowsAt + qsizetype(strlen("<?stadex-rows?>"));
            if (mergeCells) {
                out.put(tree.constData() + afterRows, mergesAt - afterRows);
                writeMerges(out, m);
                const qsizetype afterMerges = mergesAt + qsizetype(strlen("<?stadex-merges?>"));
                out.put(tree.constData() + afterMerges, tree.size() - afterMerges);
            } else {
                out.put(tree.constData() + afterRows, tree.size() - afterRows);
            }
        }
        return bytes;
    }

    // The part deflated as it stands now; a part unchanged since it was last
    // packed is not written again.
    const PackedEntry &packed(Part &p)
    {
        if (p.packed)
            return *p.packed;
        QByteArray bytes;
        // A sheet with a model finds its index by a linear search of sheets, because only listed
        // sheets have models.
        if (p.changed && p.model) {
            int index = 0;
            while (sheets[index].data != &p)
                ++index;
            bytes = sheetXml(index);
        } else if (p.changed && p.doc) {
            // count is dropped and uniqueCount is recomputed from the si items that are actually
            // present.
            if (p.name == sharedPart) {
                pugi::xml_node sst = p.doc->document_element();
                sst.remove_attribute("count");
                sst.remove_attribute("uniqueCount");
                sst.append_attribute("uniqueCount") = countChildren(sst, "si");
            }
            Writer writer;
            p.doc->save(writer, "", pugi::format_raw, pugi::encoding_utf8);
            bytes = writer.bytes;
        } else {
            bytes = p.data;
        }
        // An unchanged part is written with the bytes it had when read. After this the part counts
        // as packed until touched.
        p.packed = packEntry(p.name, bytes);
        p.changed = false;
        if (p.doc)
            p.data = QByteArray(); // the tree holds it now
        return *p.packed;
    }
};

// Moves and destruction are defaulted here, where Data is a complete type; Workbook owns Data
// through a unique_ptr, so it can be moved but not copied.
Workbook::Workbook() : d(std::make_unique<Data>()) {}
Workbook::Workbook(Workbook &&) noexcept = default;
Workbook &Workbook::operator=(Workbook &&) noexcept = default;
Workbook::~Workbook() = default;

// Every zip entry becomes a part, in archive order, before any part is parsed.
Workbook Workbook::open(const QString &path)
{
    Workbook book;
    Data &data = *book.d;
    data.path = path;
    for (ZipEntry &entry : readZip(path)) {
        auto p = std::make_unique<Data::Part>();
        p->name = entry.name;
        p->data = std::move(entry.data);
        data.partByName.insert(p->name, p.get());
        data.parts.push_back(std::move(p));
    }

    const QString rootRels = QStringLiteral("_rels/.rels");
    // A package without root relationships or content types throws; so does one with no
    // officeDocument relationship or whose workbook part is missing. When several officeDocument
    // relationships exist, the last one is used.
    if (!data.part(rootRels) || !data.part(QStringLiteral("[Content_Types].xml")))
        throw Error(QStringLiteral("Файл %1 не является книгой Excel.").arg(path));
    for (pugi::xml_node rel : data.doc(rootRels).document_element().children("Relationship"))
        if (qs(rel.attribute("Type").value()).endsWith(QStringLiteral("/officeDocument")))
            data.workbookPart = resolveTarget(QString(), qs(rel.attribute("Target").value()));
    if (data.workbookPart.isEmpty() || !data.part(data.workbookPart))
        throw Error(QStringLiteral("Файл %1 не является книгой Excel.").arg(path));

    // Maps relationship ids to part names, so the sheet elements' r:id values can be resolved. The
    // styles and shared strings parts are also picked out here by the end of their relationship
    // type.
    QHash<QString, QString> targets;
    const QString workbookRels = relsOf(data.workbookPart);
    if (data.part(workbookRels)) {
        for (pugi::xml_node rel : data.doc(workbookRels).document_element().children("Relationship")) {
            const QString type = qs(rel.attribute("Type").value());
            const QString target = resolveTarget(data.workbookPart, qs(rel.attribute("Target").value()));
            targets.insert(qs(rel.attribute("Id").value()), target);
            if (type.endsWith(QStringLiteral("/styles")))
                data.stylesPart = target;
            else if (type.endsWith(QStringLiteral("/sharedStrings")))
                data.sharedPart = target;
        }
    }
    for (pugi::xml_node sheet : data.doc(data.workbookPart).document_element().child("sheets").children("sheet")) {
        const QString id = qs(sheet.attribute("r:id").value());
        const QString part = targets.value(id);
        if (part.isEmpty() || !data.part(part))
            continue; // chart sheets and dangling references hold no cells
        data.sheets.append({qs(sheet.attribute("name").value()), part, data.part(part)});
    }
    return book;
}

QString Workbook::path() const { return d->path; }

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const auto &sheet : d->sheets)
        names << sheet.name;
    return names;
}

bool Workbook::hasSheet(const QString &name) const { return sheetNames().contains(name); }

// The Sheet keeps a pointer to this Workbook and the sheet's index, so the Workbook must stay at
// its address while the Sheet is in use. When names repeat, the first match is taken.
Sheet Workbook::sheet(const QString &name)
{
    const int index = int(sheetNames().indexOf(name));
    if (index < 0)
        throw Error(QStringLiteral("В книге %1 нет листа \"%2\".").arg(QFileInfo(d->path).fileName(), name));
    return Sheet(this, index);
}

void Workbook::setActiveSheet(const QString &name)
{
    const int index = int(sheetNames().indexOf(name));
    if (index < 0)
        throw Error(QStringLiteral("В книге %1 нет листа \"%2\".").arg(QFileInfo(d->path).fileName(), name));

    // The tab index counts every sheet of the workbook, including the ones
    // that hold no cells.
    pugi::xml_node root = d->doc(d->workbookPart).document_element();
    // The views are serialised before and after the change, so the workbook part is marked only
    // when something really changed.
    const QByteArray before = nodeXml(root.child("bookViews"));
    int tab = 0;
    int i = 0;
    for (pugi::xml_node sheet : root.child("sheets").children("sheet")) {
        if (qs(sheet.attribute("name").value()) == name)
            tab = i;
        ++i;
    }
    pugi::xml_node views = root.child("bookViews");
    // bookViews, when missing, is created just before sheets.
    if (!views)
        views = root.insert_child_before("bookViews", root.child("sheets"));
    pugi::xml_node view = views.child("workbookView");
    if (!view)
        view = views.append_child("workbookView");
    pugi::xml_attribute active = view.attribute("activeTab");
    if (!active)
        active = view.append_attribute("activeTab");
    active = tab;
    // firstSheet, the first tab shown, is dropped when it lies past the active tab.
    if (view.attribute("firstSheet").as_int() > tab)
        view.remove_attribute("firstSheet");
    if (nodeXml(views) != before)
        d->touch(d->workbookPart);

    // Every listed sheet is loaded into a model here. tabSelected is removed from all of their
    // views and set, as the first attribute, on the views of the chosen sheet.
    for (int s = 0; s < d->sheets.size(); ++s) {
        pugi::xml_node worksheet = d->worksheet(s);
        const QByteArray viewsBefore = nodeXml(worksheet.child("sheetViews"));
        // Only the chosen sheet gets a sheetViews element, with a sheetView for workbookViewId 0,
        // when it has none. For the other sheets, a missing element is a null node, so the loop
        // does nothing and nothing is marked.
        pugi::xml_node sheetViews = s == index ? worksheetChild(worksheet, "sheetViews") : worksheet.child("sheetViews");
        if (s == index && !sheetViews.child("sheetView"))
            sheetViews.append_child("sheetView").append_attribute("workbookViewId") = 0;
        for (pugi::xml_node sheetView : sheetViews.children("sheetView")) {
            sheetView.remove_attribute("tabSelected");
            if (s == index)
                sheetView.prepend_attribute("tabSelected") = 1;
        }
        if (nodeXml(sheetViews) != viewsBefore)
            d->touch(d->sheets[s].part);
    }
}

// A missing activeTab reads as 0, the first sheet element. A tab past the last sheet gives a null
// node and therefore an empty name.
QString Workbook::activeSheet() const
{
    pugi::xml_node root = d->doc(d->workbookPart).document_element();
    const int tab = root.child("bookViews").child("workbookView").attribute("activeTab").as_int();
    pugi::xml_node sheet = Data::nth(root.child("sheets"), "sheet", tab);
    return qs(sheet.attribute("name").value());
}

// Appends a copy of the xf of `style` with its font size, number format or both replaced, and
// returns the new index, which is the last in cellXfs. The same request returns the cached index
// and adds nothing.
int Workbook::deriveStyle(int style, std::optional<double> fontSize, const QString &numberFormat)
{
    // 9.5 gives the key 950; keeping the size gives -1.
    const int sizeKey = fontSize ? int(std::lround(*fontSize * 100)) : -1;
    const Data::DerivedKey key{style, sizeKey, numberFormat};
    if (auto found = d->derived.constFind(key); found != d->derived.constEnd())
        return *found;

    pugi::xml_node sheet = d->styleSheet();
    pugi::xml_node cellXfs = sheet.child("cellXfs");
    pugi::xml_node xf = cellXfs.append_copy(d->xf(style));
    if (fontSize) {
        pugi::xml_node fonts = sheet.child("fonts");
        // The new font is a copy of the xf's font, or an empty font when that id has none, and it
        // is appended with the new size.
        pugi::xml_node base = Data::nth(fonts, "font", xf.attribute("fontId").as_int());
        pugi::xml_node font = base ? fonts.append_copy(base) : fonts.append_child("font");
        pugi::xml_node sz = font.child("sz");
        if (!sz)
            sz = font.prepend_child("sz");
        // Attributes are removed before being added again, so the copied xf never carries a
        // duplicate.
        sz.remove_attribute("val");
        sz.append_attribute("val") = *fontSize;
        Data::setCount(fonts, "font");
        xf.remove_attribute("fontId");
        xf.append_attribute("fontId") = Data::countChildren(fonts, "font") - 1;
        xf.remove_attribute("applyFont");
        xf.append_attribute("applyFont") = 1;
    }
    if (!numberFormat.isEmpty()) {
        const int id = d->numberFormatId(numberFormat);
        xf.remove_attribute("numFmtId");
        xf.prepend_attribute("numFmtId") = id;
        xf.remove_attribute("applyNumberFormat");
        xf.append_attribute("applyNumberFormat") = 1;
    }
    // The counts are brought up to date and the styles part is marked changed, so the new entries
    // are saved.
    Data::setCount(cellXfs, "xf");
    d->touch(d->stylesPart);
    const int index = Data::countChildren(cellXfs, "xf") - 1;
    d->derived.insert(key, index);
    return index;
}

// An id listed in builtinFormats gives its code; any other id is looked up in numFmts. An id found
// in neither gives an empty text.
QString Workbook::numberFormat(int style) const
{
    const int id = d->xf(style).attribute("numFmtId").as_int();
    if (auto found = builtinFormats().find(id); found != builtinFormats().end())
        return found->second;
    for (pugi::xml_node format : d->styleSheet().child("numFmts").children("numFmt"))
        if (format.attribute("numFmtId").as_int() == id)
            return qs(format.attribute("formatCode").value());
    return {};
}

// When the font or its sz element is missing, the null node's as_double returns 0.
double Workbook::fontSize(int style) const
{
    const int fontId = d->xf(style).attribute("fontId").as_int();
    return Data::nth(d->styleSheet().child("fonts"), "font", fontId).child("sz").attribute("val").as_double();
}

// Overwrites the file the book was opened from, or the last path saveAs wrote.
void Workbook::save() { saveAs(d->path); }

// Every part is packed before the file is opened, so an error while serialising leaves the file
// untouched. Parts are written in archive order.
void Workbook::saveAs(const QString &path)
{
    QList<PackedEntry> entries;
    entries.reserve(qsizetype(d->parts.size()));
    for (const auto &p : d->parts)
        entries.append(d->packed(*p));

    QSaveFile file(path);
    // After the first failed write, `written` stays false and no further writes are made. The file
    // is committed only if every write succeeded.
    bool written = file.open(QIODevice::WriteOnly);
    if (written)
        writePackedZip(entries, [&](const QByteArray &bytes) {
            written = written && file.write(bytes) == bytes.size();
        });
    if (!written || !file.commit())
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
    // The path changes only after a successful commit, so later calls to save go to the new file.
    d->path = path;
}

QString Sheet::name() const { return m_book->d->sheets[m_index].name; }

void Sheet::setNumber(int row, int col, double value)
{
    // A value that is not finite is rejected before the sheet is changed.
    if (!std::isfinite(value))
        throw Error(QStringLiteral("Значение не является конечным числом."));
    // A missing cell is created with its row's or column's style, and any earlier content of the
    // cell is replaced.
    Cell *cell = m_book->d->changing(m_index).findCell(row, col, true);
    cell->kind = Cell::Number;
    cell->number = value;
}

void Sheet::setText(int row, int col, const QString &text)
{
    // Control characters are stripped before the lookup, so texts that differ only in them share
    // one item.
    const int index = m_book->d->sharedString(xmlSafe(text));
    Cell *cell = m_book->d->changing(m_index).findCell(row, col, true);
    cell->kind = Cell::Shared;
    cell->index = index;
}

void Sheet::clear(int row, int col)
{
    // Only an existing cell is cleared, and it keeps its style. A missing cell leaves the sheet
    // unmarked.
    if (Cell *cell = m_book->d->model(m_index).findCell(row, col, false)) {
        m_book->d->touch(*m_book->d->sheets[m_index].data);
        cell->kind = Cell::Blank;
        cell->number = 0;
    }
}

// Number, Blank and Shared are answered from the model. A raw cell is parsed again from its kept
// XML on every call.
CellValue Sheet::value(int row, int col) const
{
    CellValue result;
    SheetModel &model = m_book->d->model(m_index);
    const Cell *cell = model.findCell(row, col, false);
    if (!cell)
        return result;
    switch (cell->kind) {
    case Cell::Blank:
        return result;
    case Cell::Number:
        result.kind = CellValue::Kind::Number;
        result.number = cell->number;
        return result;
    case Cell::Shared:
        m_book->d->loadShared();
        result.kind = CellValue::Kind::Text;
        result.text = m_book->d->shared.value(cell->index);
        return result;
    case Cell::Raw:
        break;
    }
    pugi::xml_document scratch;
    const QByteArray &xml = model.raw[size_t(cell->index)];
    scratch.load_buffer(xml.constData(), size_t(xml.size()), kParseOptions);
    pugi::xml_node node = scratch.first_child();
    const std::string_view type = node.attribute("t").value();
    pugi::xml_node v = node.child("v");
    // An inline string is read from <is> even when there is no <v>. After that, a missing <v>
    // gives the empty result; "s" is a shared index, with an index out of range giving empty text;
    // "str" is a formula's text; "b" is 0 or 1 as a number; "e" is an error text; anything else is
    // read as a number.
    if (type == "inlineStr") {
        result.kind = CellValue::Kind::Text;
        result.text = itemText(node.child("is"));
    } else if (!v) {
        return result;
    } else if (type == "s") {
        m_book->d->loadShared();
        result.kind = CellValue::Kind::Text;
        result.text = m_book->d->shared.value(v.text().as_int());
    } else if (type == "str") {
        result.kind = CellValue::Kind::Text;
        result.text = qs(v.text().get());
    } else if (type == "b") {
        result.kind = CellValue::Kind::Boolean;
        result.number = v.text().as_int();
    } else if (type == "e") {
        result.kind = CellValue::Kind::Error;
        result.text = qs(v.text().get());
    } else {
        result.kind = CellValue::Kind::Number;
        result.number = v.text().as_double();
    }
    return result;
}

// A missing cell reports style 0.
int Sheet::style(int row, int col) const
{
    const Cell *cell = m_book->d->model(m_index).findCell(row, col, false);
    return cell ? cell->style : 0;
}

// A missing cell is created as a blank cell carrying the given style.
void Sheet::setStyle(int row, int col, int style)
{
    m_book->d->changing(m_index).findCell(row, col, true)->style = style;
}

// Copies the rectangle from top to bottom rows and left to right columns so that its top-left cell
// lands at (toRow, toCol). Copying A1:C2 to A10 clears A10:C11 first, then places the cells, gives
// rows 10 and 11 the heights of rows 1 and 2, and moves a merge A1:B1 to A10:B10.
void Sheet::copyBlock(int top, int left, int bottom, int right, int toRow, int toCol)
{
    SheetModel &m = m_book->d->changing(m_index);

    // Take the source first: the destination may overlap it.
    struct Held {
        int dr, dc;
        Cell cell;
    };
    // Raw cells are copied by index, so the source and the copy share one kept XML text.
    std::vector<Held> held;
    // Only rows that carry ht are collected. customHeight is copied only when the source row had
    // it set to "1" or "true". Destination rows whose source row has no height keep their own.
    std::vector<std::pair<int, std::pair<QByteArray, bool>>> heights;
    auto rowAt = std::lower_bound(m.rows.begin(), m.rows.end(), top, [](const Row &row, int n) { return row.r < n; });
    for (; rowAt != m.rows.end() && rowAt->r <= bottom; ++rowAt) {
        if (const QByteArray *ht = rowAt->attribute("ht")) {
            const QByteArray *custom = rowAt->attribute("customHeight");
            heights.push_back({rowAt->r, {*ht, custom && isTrue(custom->constData())}});
        }
        for (const Cell &cell : rowAt->cells)
            if (cell.col >= left && cell.col <= right)
                held.push_back({rowAt->r - top, cell.col - left, cell});
    }
    // Only merges lying wholly inside the source are copied. They are collected before the
    // destination's merges are removed, so a source merge that overlaps the destination is still
    // copied.
    std::vector<Range> merges;
    for (const Range &range : m.merges)
        if (range.inside(top, left, bottom, right))
            merges.push_back(range);

    const int dBottom = toRow + bottom - top;
    const int dRight = toCol + right - left;
    // Destination cells are removed before the held ones are placed, so a destination cell with no
    // source cell ends up missing, not keeping its old value.
    rowAt = std::lower_bound(m.rows.begin(), m.rows.end(), toRow, [](const Row &row, int n) { return row.r < n; });
    for (; rowAt != m.rows.end() && rowAt->r <= dBottom; ++rowAt)
        std::erase_if(rowAt->cells, [&](const Cell &cell) { return cell.col >= toCol && cell.col <= dRight; });
    for (const Held &h : held) {
        Cell *cell = m.findCell(toRow + h.dr, toCol + h.dc, true);
        *cell = h.cell;
        // The copied cell carries its source column, so the column is set again.
        cell->col = toCol + h.dc;
    }
    for (const auto &[r, height] : heights) {
        Row *row = m.findRow(toRow + r - top, true);
        row->removeAttribute("ht");
        row->removeAttribute("customHeight");
        row->attributes.emplace_back(QByteArray("ht"), height.first);
        if (height.second)
            row->attributes.emplace_back(QByteArray("customHeight"), QByteArray("1"));
    }

    // Any merge that touches the destination rectangle is removed, even when only part of it lies
    // inside.
    std::erase_if(m.merges, [&](const Range &range) { return range.overlaps(toRow, toCol, dBottom, dRight); });
    const int dr = toRow - top, dc = toCol - left;
    for (const Range &range : merges)
        m.merges.push_back({{range.first.row + dr, range.first.col + dc}, {range.last.row + dr, range.last.col + dc}});
}

// Ranges are listed in the model's order, each written as "A1:B2".
QStringList Sheet::mergedRanges() const
{
    QStringList ranges;
    for (const Range &range : m_book->d->model(m_index).merges)
        ranges << cellName(range.first.row, range.first.col) + u':' + cellName(range.last.row, range.last.col);
    return ranges;
}

// Lists every cell of the model, blank style-only cells included, row by row and left to right.
QList<CellRef> Sheet::usedCells() const
{
    QList<CellRef> cells;
    for (const Row &row : m_book->d->model(m_index).rows)
        for (const Cell &cell : row.cells)
            cells.append({row.r, cell.col});
    return cells;
}

} // namespace stadex
