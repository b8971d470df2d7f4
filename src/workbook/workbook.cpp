#include "workbook/workbook.h"

#include "platform/errors.h"
#include "workbook/zipfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <charconv>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <tuple>

namespace stadex {

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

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
    static const std::map<int, QString> formats{
        {0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")}, {11, QStringLiteral("0.00E+00")}, {12, QStringLiteral("# ?/?")},
        {13, QStringLiteral("# ?\?/?\?")}, {14, QStringLiteral("mm-dd-yy")}, {49, QStringLiteral("@")}};
    return formats;
}

QString qs(const char *text) { return QString::fromUtf8(text); }
std::string ss(const QString &text) { return text.toUtf8().toStdString(); }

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
    if (pugi::xml_node existing = worksheet.child(name))
        return existing;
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
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            result.append(c);
    return result;
}

QString formatNumber(double value)
{
    if (!std::isfinite(value))
        throw Error(QStringLiteral("Значение не является конечным числом."));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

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

std::optional<Range> parseRange(const QString &text)
{
    const QStringList parts = text.split(u':');
    const auto a = parseCellName(parts.value(0));
    const auto b = parts.size() == 2 ? parseCellName(parts[1]) : a;
    if (!a || !b || parts.size() > 2)
        return std::nullopt;
    return Range{*a, *b};
}

QString partFolder(const QString &part)
{
    const int slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString relsOf(const QString &part)
{
    const int slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString resolveTarget(const QString &sourcePart, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(partFolder(sourcePart) + target);
}

} // namespace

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
    if (i < n && name[i] == u'$')
        ++i;
    int col = 0;
    const int lettersStart = i;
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
    if (!ok || row < 1 || !name.mid(i).front().isDigit())
        return std::nullopt;
    return CellRef{row, col};
}

struct Workbook::Data {
    QString path;
    QList<ZipEntry> entries;
    std::map<QString, std::unique_ptr<pugi::xml_document>> parsed;
    QString workbookPart;
    struct SheetInfo {
        QString name;
        QString part;
    };
    QList<SheetInfo> sheets;
    QString stylesPart;
    QString sharedPart;
    QStringList shared;
    QHash<QString, int> sharedIndex;
    bool sharedLoaded = false;
    QSet<int> normalised;
    std::map<std::tuple<int, int, QString>, int> derived;

    ZipEntry *entry(const QString &name)
    {
        for (ZipEntry &e : entries)
            if (e.name == name)
                return &e;
        return nullptr;
    }

    pugi::xml_document &doc(const QString &part)
    {
        auto found = parsed.find(part);
        if (found != parsed.end())
            return *found->second;
        ZipEntry *e = entry(part);
        if (!e)
            throw Error(QStringLiteral("В книге %1 нет части %2.").arg(path, part));
        auto document = std::make_unique<pugi::xml_document>();
        const pugi::xml_parse_result result =
            document->load_buffer(e->data.constData(), size_t(e->data.size()), kParseOptions);
        if (!result)
            throw Error(QStringLiteral("Часть %1 книги %2 повреждена: %3").arg(part, path, qs(result.description())));
        pugi::xml_document &ref = *document;
        parsed.emplace(part, std::move(document));
        return ref;
    }

    // Adds a new part holding an empty document.
    pugi::xml_document &addPart(const QString &part)
    {
        entries.append(ZipEntry{part, {}});
        auto document = std::make_unique<pugi::xml_document>();
        pugi::xml_node decl = document->append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        pugi::xml_document &ref = *document;
        parsed.emplace(part, std::move(document));
        return ref;
    }

    pugi::xml_node worksheet(int index)
    {
        pugi::xml_document &document = doc(sheets[index].part);
        pugi::xml_node root = document.document_element();
        if (std::string_view(root.name()) != "worksheet")
            throw Error(QStringLiteral("Лист %1 книги %2 не является листом таблицы.").arg(sheets[index].name, path));
        if (!normalised.contains(index)) {
            normalise(root);
            normalised.insert(index);
        }
        return root;
    }

    // Gives every row and cell its explicit number, which the format lets a
    // writer leave out.
    static void normalise(pugi::xml_node worksheet)
    {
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

    void loadShared()
    {
        if (sharedLoaded)
            return;
        sharedLoaded = true;
        if (sharedPart.isEmpty())
            return;
        int index = 0;
        for (pugi::xml_node item : doc(sharedPart).document_element().children("si")) {
            const QString text = itemText(item);
            shared.append(text);
            if (!item.child("r") && !sharedIndex.contains(text))
                sharedIndex.insert(text, index);
            ++index;
        }
    }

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
        shared.append(text);
        const int index = int(shared.size()) - 1;
        sharedIndex.insert(text, index);
        return index;
    }

    void createSharedStrings()
    {
        sharedPart = partFolder(workbookPart) + QStringLiteral("sharedStrings.xml");
        pugi::xml_node sst = addPart(sharedPart).append_child("sst");
        sst.append_attribute("xmlns") = kMainNamespace;

        pugi::xml_node rels = doc(relsOf(workbookPart)).document_element();
        QStringList ids;
        for (pugi::xml_node rel : rels.children("Relationship"))
            ids << qs(rel.attribute("Id").value());
        int n = 1;
        while (ids.contains(QStringLiteral("rId%1").arg(n)))
            ++n;
        pugi::xml_node rel = rels.append_child("Relationship");
        rel.append_attribute("Id") = ss(QStringLiteral("rId%1").arg(n)).c_str();
        rel.append_attribute("Type") = kRelSharedStrings;
        rel.append_attribute("Target") = "sharedStrings.xml";

        pugi::xml_node types = doc(QStringLiteral("[Content_Types].xml")).document_element();
        pugi::xml_node over = types.append_child("Override");
        over.append_attribute("PartName") = ss(u'/' + sharedPart).c_str();
        over.append_attribute("ContentType") = kSharedStringsType;
    }

    pugi::xml_node styleSheet()
    {
        if (stylesPart.isEmpty())
            throw Error(QStringLiteral("В книге %1 нет таблицы стилей.").arg(path));
        return doc(stylesPart).document_element();
    }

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

    static void setCount(pugi::xml_node parent, const char *name)
    {
        pugi::xml_attribute count = parent.attribute("count");
        if (!count)
            count = parent.append_attribute("count");
        count = countChildren(parent, name);
    }

    pugi::xml_node xf(int style)
    {
        pugi::xml_node xf = nth(styleSheet().child("cellXfs"), "xf", style);
        if (!xf)
            throw Error(QStringLiteral("В книге %1 нет стиля %2.").arg(path).arg(style));
        return xf;
    }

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
        if (!formats)
            formats = sheet.prepend_child("numFmts");
        pugi::xml_node format = formats.append_child("numFmt");
        format.append_attribute("numFmtId") = maxId + 1;
        format.append_attribute("formatCode") = ss(code).c_str();
        setCount(formats, "numFmt");
        return maxId + 1;
    }

    void updateDimension(pugi::xml_node worksheet)
    {
        int top = 0, left = 0, bottom = 0, right = 0;
        for (pugi::xml_node row : worksheet.child("sheetData").children("row"))
            for (pugi::xml_node cell : row.children("c")) {
                const auto ref = parseCellName(qs(cell.attribute("r").value()));
                if (!ref)
                    continue;
                if (top == 0 || ref->row < top) top = ref->row;
                if (left == 0 || ref->col < left) left = ref->col;
                bottom = std::max(bottom, ref->row);
                right = std::max(right, ref->col);
            }
        const QString ref = top == 0 ? QStringLiteral("A1")
                                     : cellName(top, left) + u':' + cellName(bottom, right);
        pugi::xml_node dimension = worksheetChild(worksheet, "dimension");
        pugi::xml_attribute attr = dimension.attribute("ref");
        if (!attr)
            attr = dimension.append_attribute("ref");
        attr = ss(ref).c_str();
    }
};

namespace {

struct Writer : pugi::xml_writer {
    QByteArray bytes;
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
};

int columnOf(pugi::xml_node cell)
{
    const auto ref = parseCellName(qs(cell.attribute("r").value()));
    return ref ? ref->col : 0;
}

// The last element child of the node, skipping text between elements.
pugi::xml_node lastElement(pugi::xml_node parent, const char *name)
{
    pugi::xml_node node = parent.last_child();
    while (node && node.type() != pugi::node_element)
        node = node.previous_sibling();
    return node && std::string_view(node.name()) == name ? node : pugi::xml_node();
}

pugi::xml_node findRow(pugi::xml_node sheetData, int row, bool create)
{
    // Rows are mostly written in order: a row at or past the last one is
    // found without walking the sheet.
    if (pugi::xml_node last = lastElement(sheetData, "row")) {
        const int r = last.attribute("r").as_int();
        if (r == row)
            return last;
        if (r < row) {
            if (!create)
                return {};
            pugi::xml_node added = sheetData.insert_child_after("row", last);
            added.append_attribute("r") = row;
            return added;
        }
    }
    for (pugi::xml_node node : sheetData.children("row")) {
        const int r = node.attribute("r").as_int();
        if (r == row)
            return node;
        if (r > row) {
            if (!create)
                return {};
            pugi::xml_node added = sheetData.insert_child_before("row", node);
            added.append_attribute("r") = row;
            return added;
        }
    }
    if (!create)
        return {};
    pugi::xml_node added = sheetData.append_child("row");
    added.append_attribute("r") = row;
    return added;
}

// The style a new cell takes: its row's when the row carries one, else its
// column's.
int defaultStyle(pugi::xml_node worksheet, pugi::xml_node row, int col)
{
    if (row.attribute("customFormat").as_bool() && row.attribute("s"))
        return row.attribute("s").as_int();
    for (pugi::xml_node c : worksheet.child("cols").children("col"))
        if (col >= c.attribute("min").as_int() && col <= c.attribute("max").as_int())
            return c.attribute("style").as_int();
    return 0;
}

pugi::xml_node findCell(pugi::xml_node worksheet, int row, int col, bool create)
{
    pugi::xml_node sheetData = worksheetChild(worksheet, "sheetData");
    pugi::xml_node rowNode = findRow(sheetData, row, create);
    if (!rowNode)
        return {};
    pugi::xml_node before;
    // Past the row's last cell the new one goes at the end without a walk.
    const pugi::xml_node last = lastElement(rowNode, "c");
    if (last && columnOf(last) >= col) {
        for (pugi::xml_node cell : rowNode.children("c")) {
            const int c = columnOf(cell);
            if (c == col)
                return cell;
            if (c > col) {
                before = cell;
                break;
            }
        }
    }
    if (!create)
        return {};
    rowNode.remove_attribute("spans"); // a hint only; it may no longer hold
    pugi::xml_node cell = before ? rowNode.insert_child_before("c", before) : rowNode.append_child("c");
    cell.append_attribute("r") = ss(cellName(row, col)).c_str();
    if (const int style = defaultStyle(worksheet, rowNode, col))
        cell.append_attribute("s") = style;
    return cell;
}

void dropValue(pugi::xml_node cell)
{
    cell.remove_attribute("t");
    cell.remove_attribute("cm");
    cell.remove_attribute("vm");
    while (pugi::xml_node v = cell.child("v"))
        cell.remove_child(v);
    while (pugi::xml_node f = cell.child("f"))
        cell.remove_child(f);
    while (pugi::xml_node is = cell.child("is"))
        cell.remove_child(is);
}

} // namespace

Workbook::Workbook() : d(std::make_unique<Data>()) {}
Workbook::Workbook(Workbook &&) noexcept = default;
Workbook &Workbook::operator=(Workbook &&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::open(const QString &path)
{
    Workbook book;
    Data &data = *book.d;
    data.path = path;
    data.entries = readZip(path);

    const QString rootRels = QStringLiteral("_rels/.rels");
    if (!data.entry(rootRels) || !data.entry(QStringLiteral("[Content_Types].xml")))
        throw Error(QStringLiteral("Файл %1 не является книгой Excel.").arg(path));
    for (pugi::xml_node rel : data.doc(rootRels).document_element().children("Relationship"))
        if (qs(rel.attribute("Type").value()).endsWith(QStringLiteral("/officeDocument")))
            data.workbookPart = resolveTarget(QString(), qs(rel.attribute("Target").value()));
    if (data.workbookPart.isEmpty() || !data.entry(data.workbookPart))
        throw Error(QStringLiteral("Файл %1 не является книгой Excel.").arg(path));

    QHash<QString, QString> targets;
    const QString workbookRels = relsOf(data.workbookPart);
    if (data.entry(workbookRels)) {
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
        if (part.isEmpty() || !data.entry(part))
            continue; // chart sheets and dangling references hold no cells
        data.sheets.append({qs(sheet.attribute("name").value()), part});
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
    int tab = 0;
    int i = 0;
    for (pugi::xml_node sheet : root.child("sheets").children("sheet")) {
        if (qs(sheet.attribute("name").value()) == name)
            tab = i;
        ++i;
    }
    pugi::xml_node views = root.child("bookViews");
    if (!views)
        views = root.insert_child_before("bookViews", root.child("sheets"));
    pugi::xml_node view = views.child("workbookView");
    if (!view)
        view = views.append_child("workbookView");
    pugi::xml_attribute active = view.attribute("activeTab");
    if (!active)
        active = view.append_attribute("activeTab");
    active = tab;
    if (view.attribute("firstSheet").as_int() > tab)
        view.remove_attribute("firstSheet");

    for (int s = 0; s < d->sheets.size(); ++s) {
        pugi::xml_node worksheet = d->worksheet(s);
        pugi::xml_node sheetViews = s == index ? worksheetChild(worksheet, "sheetViews") : worksheet.child("sheetViews");
        if (s == index && !sheetViews.child("sheetView"))
            sheetViews.append_child("sheetView").append_attribute("workbookViewId") = 0;
        for (pugi::xml_node sheetView : sheetViews.children("sheetView")) {
            sheetView.remove_attribute("tabSelected");
            if (s == index)
                sheetView.prepend_attribute("tabSelected") = 1;
        }
    }
}

QString Workbook::activeSheet() const
{
    pugi::xml_node root = d->doc(d->workbookPart).document_element();
    const int tab = root.child("bookViews").child("workbookView").attribute("activeTab").as_int();
    pugi::xml_node sheet = Data::nth(root.child("sheets"), "sheet", tab);
    return qs(sheet.attribute("name").value());
}

int Workbook::deriveStyle(int style, std::optional<double> fontSize, const QString &numberFormat)
{
    const int sizeKey = fontSize ? int(std::lround(*fontSize * 100)) : -1;
    const auto key = std::make_tuple(style, sizeKey, numberFormat);
    if (auto found = d->derived.find(key); found != d->derived.end())
        return found->second;

    pugi::xml_node sheet = d->styleSheet();
    pugi::xml_node cellXfs = sheet.child("cellXfs");
    pugi::xml_node xf = cellXfs.append_copy(d->xf(style));
    if (fontSize) {
        pugi::xml_node fonts = sheet.child("fonts");
        pugi::xml_node base = Data::nth(fonts, "font", xf.attribute("fontId").as_int());
        pugi::xml_node font = base ? fonts.append_copy(base) : fonts.append_child("font");
        pugi::xml_node sz = font.child("sz");
        if (!sz)
            sz = font.prepend_child("sz");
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
    Data::setCount(cellXfs, "xf");
    const int index = Data::countChildren(cellXfs, "xf") - 1;
    d->derived.emplace(key, index);
    return index;
}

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

double Workbook::fontSize(int style) const
{
    const int fontId = d->xf(style).attribute("fontId").as_int();
    return Data::nth(d->styleSheet().child("fonts"), "font", fontId).child("sz").attribute("val").as_double();
}

void Workbook::save() { saveAs(d->path); }

void Workbook::saveAs(const QString &path)
{
    QList<ZipEntry> entries = d->entries;
    for (int s = 0; s < d->sheets.size(); ++s)
        if (d->parsed.count(d->sheets[s].part))
            d->updateDimension(d->worksheet(s));
    if (!d->sharedPart.isEmpty() && d->parsed.count(d->sharedPart)) {
        pugi::xml_node sst = d->doc(d->sharedPart).document_element();
        sst.remove_attribute("count");
        sst.remove_attribute("uniqueCount");
        sst.append_attribute("uniqueCount") = Data::countChildren(sst, "si");
    }
    for (ZipEntry &entry : entries) {
        auto found = d->parsed.find(entry.name);
        if (found == d->parsed.end())
            continue;
        Writer writer;
        found->second->save(writer, "", pugi::format_raw, pugi::encoding_utf8);
        entry.data = writer.bytes;
    }
    const QByteArray bytes = buildZip(entries);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
    d->path = path;
}

QString Sheet::name() const { return m_book->d->sheets[m_index].name; }

void Sheet::setNumber(int row, int col, double value)
{
    const QString text = formatNumber(value);
    pugi::xml_node cell = findCell(m_book->d->worksheet(m_index), row, col, true);
    dropValue(cell);
    cell.append_child("v").text() = ss(text).c_str();
}

void Sheet::setText(int row, int col, const QString &text)
{
    const int index = m_book->d->sharedString(xmlSafe(text));
    pugi::xml_node cell = findCell(m_book->d->worksheet(m_index), row, col, true);
    dropValue(cell);
    cell.append_attribute("t") = "s";
    cell.append_child("v").text() = index;
}

void Sheet::clear(int row, int col)
{
    if (pugi::xml_node cell = findCell(m_book->d->worksheet(m_index), row, col, false))
        dropValue(cell);
}

CellValue Sheet::value(int row, int col) const
{
    CellValue result;
    pugi::xml_node cell = findCell(m_book->d->worksheet(m_index), row, col, false);
    if (!cell)
        return result;
    const std::string_view type = cell.attribute("t").value();
    pugi::xml_node v = cell.child("v");
    if (type == "inlineStr") {
        result.kind = CellValue::Kind::Text;
        result.text = itemText(cell.child("is"));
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

int Sheet::style(int row, int col) const
{
    pugi::xml_node worksheet = m_book->d->worksheet(m_index);
    if (pugi::xml_node cell = findCell(worksheet, row, col, false))
        return cell.attribute("s").as_int();
    return 0;
}

void Sheet::setStyle(int row, int col, int style)
{
    pugi::xml_node cell = findCell(m_book->d->worksheet(m_index), row, col, true);
    cell.remove_attribute("s");
    if (style != 0)
        cell.append_attribute("s") = style;
}

void Sheet::copyBlock(int top, int left, int bottom, int right, int toRow, int toCol)
{
    pugi::xml_node worksheet = m_book->d->worksheet(m_index);
    pugi::xml_node sheetData = worksheetChild(worksheet, "sheetData");

    // Take the source first: the destination may overlap it.
    pugi::xml_document scratch;
    pugi::xml_node held = scratch.append_child("held");
    std::map<int, std::pair<QString, bool>> heights;
    for (int r = top; r <= bottom; ++r) {
        pugi::xml_node rowNode = findRow(sheetData, r, false);
        if (rowNode && rowNode.attribute("ht"))
            heights[r] = {qs(rowNode.attribute("ht").value()), rowNode.attribute("customHeight").as_bool()};
        for (int c = left; c <= right; ++c)
            if (pugi::xml_node cell = findCell(worksheet, r, c, false)) {
                pugi::xml_node copy = held.append_copy(cell);
                copy.append_attribute("stadex-row") = r - top;
                copy.append_attribute("stadex-col") = c - left;
            }
    }
    QList<Range> merges;
    pugi::xml_node mergeCells = worksheet.child("mergeCells");
    for (pugi::xml_node merge : mergeCells.children("mergeCell"))
        if (auto range = parseRange(qs(merge.attribute("ref").value())); range && range->inside(top, left, bottom, right))
            merges.append(*range);

    const int dBottom = toRow + bottom - top;
    const int dRight = toCol + right - left;
    for (int r = toRow; r <= dBottom; ++r) {
        pugi::xml_node rowNode = findRow(sheetData, r, false);
        if (!rowNode)
            continue;
        for (int c = toCol; c <= dRight; ++c)
            if (pugi::xml_node cell = findCell(worksheet, r, c, false))
                rowNode.remove_child(cell);
    }
    for (pugi::xml_node copy : held.children("c")) {
        const int r = toRow + copy.attribute("stadex-row").as_int();
        const int c = toCol + copy.attribute("stadex-col").as_int();
        pugi::xml_node cell = findCell(worksheet, r, c, true);
        cell.remove_attribute("s");
        for (pugi::xml_attribute attr : copy.attributes()) {
            const std::string_view n = attr.name();
            if (n != "r" && n != "stadex-row" && n != "stadex-col")
                cell.append_attribute(attr.name()) = attr.value();
        }
        for (pugi::xml_node child : copy.children())
            cell.append_copy(child);
    }
    for (const auto &[r, height] : heights) {
        pugi::xml_node rowNode = findRow(sheetData, toRow + r - top, true);
        rowNode.remove_attribute("ht");
        rowNode.remove_attribute("customHeight");
        rowNode.append_attribute("ht") = ss(height.first).c_str();
        if (height.second)
            rowNode.append_attribute("customHeight") = 1;
    }

    if (!merges.isEmpty() || mergeCells) {
        mergeCells = worksheetChild(worksheet, "mergeCells");
        for (pugi::xml_node merge = mergeCells.child("mergeCell"); merge;) {
            pugi::xml_node next = merge.next_sibling("mergeCell");
            if (auto range = parseRange(qs(merge.attribute("ref").value()));
                range && range->overlaps(toRow, toCol, dBottom, dRight))
                mergeCells.remove_child(merge);
            merge = next;
        }
        const int dr = toRow - top, dc = toCol - left;
        for (const Range &range : merges) {
            const QString ref = cellName(range.first.row + dr, range.first.col + dc) + u':'
                              + cellName(range.last.row + dr, range.last.col + dc);
            mergeCells.append_child("mergeCell").append_attribute("ref") = ss(ref).c_str();
        }
        Workbook::Data::setCount(mergeCells, "mergeCell");
        if (!mergeCells.child("mergeCell"))
            worksheet.remove_child(mergeCells);
    }
}

QStringList Sheet::mergedRanges() const
{
    QStringList ranges;
    for (pugi::xml_node merge : m_book->d->worksheet(m_index).child("mergeCells").children("mergeCell"))
        ranges << qs(merge.attribute("ref").value());
    return ranges;
}

QList<CellRef> Sheet::usedCells() const
{
    QList<CellRef> cells;
    for (pugi::xml_node row : m_book->d->worksheet(m_index).child("sheetData").children("row"))
        for (pugi::xml_node cell : row.children("c"))
            if (auto ref = parseCellName(qs(cell.attribute("r").value())))
                cells.append(*ref);
    return cells;
}

} // namespace stadex
