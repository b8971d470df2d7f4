#include "summary/summaryengine.h"

#include "platform/datamodule.h"
#include "platform/state.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

namespace stadex {

namespace {
const QString kPedigree = QStringLiteral("kkh in (21, 22, 23, 24)");

const QString kNoType = QStringLiteral("ktip<>kpor");
const QString kNotCategory11 = QStringLiteral("kkh<>11");

// Code -> name of a book, the first row of each code in the order they are
// stored, as a look-up by the code finds it.
QHash<qint64, QString> book(const QString &sql, const QVariantList &values = {})
{
    QHash<qint64, QString> names;
    QSqlQuery query = forwardQuery(sql, values);
    while (query.next()) {
        bool ok = false;
        const qint64 code = query.value(0).toLongLong(&ok);
        if (ok && !names.contains(code))
            names.insert(code, query.value(1).toString());
    }
    return names;
}

QString nameOf(const QHash<qint64, QString> &names, const QVariant &code)
{
    bool ok = false;
    const qint64 c = code.toLongLong(&ok);
    return ok ? names.value(c) : QString();
}

QString codesKey(const QVariantList &codes, int count)
{
    QString key;
    for (int i = 0; i < count; ++i) {
        key += codes.at(i).toString();
        key += QChar(0x1f);
    }
    return key;
}

// A value has data when its text is not "0"; an empty sum counts as data.
bool valueHasData(const QVariant &value)
{
    if (value.isNull())
        return true;
    if (value.typeId() == QMetaType::Double)
        return value.toDouble() != 0.0;
    return value.toString().trimmed() != QStringLiteral("0");
}

// 0 leaves the cell empty.
QVariant cellValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return value.toDouble() == 0.0 ? QVariant() : value;
    bool ok = false;
    const qlonglong whole = value.toLongLong(&ok);
    if (ok)
        return whole == 0 ? QVariant() : QVariant(whole);
    return value;
}
} // namespace

QSqlQuery forwardQuery(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = dataMdl().prepare(sql);
    query.setForwardOnly(true);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    TDataMdl::exec(query);
    return query;
}

SummaryNames::SummaryNames(int region, std::optional<int> district)
    : m_breeds(book(QStringLiteral("select kod, im from sppor order by rowid"))),
      m_categories(book(QStringLiteral("select kkx, imy from kodkx order by rowid")))
{
    if (district)
        m_farms = book(QStringLiteral("select kodx, im from kodxoz where kodr=? and kodraj=? order by rowid"),
                       {region, *district});
}

QString SummaryNames::breed(const QVariant &code) const { return nameOf(m_breeds, code); }
QString SummaryNames::category(const QVariant &code) const { return nameOf(m_categories, code); }
QString SummaryNames::farm(const QVariant &code) const { return nameOf(m_farms, code); }

SummaryEngine::SummaryEngine(const SummaryTableDef &table, const SummaryChoice &choice, SummarySheet &sheet)
    : m_table(table), m_choice(choice), m_sheet(sheet)
{
}

QStringList SummaryEngine::logLines(const SummaryTableDef &table, int count)
{
    if (count > 0)
        return {QStringLiteral("В итоговую таблицу %1 добавлено %2 записей.").arg(table.label).arg(count),
                QStringLiteral("Таблица %1 экспортирована в Excel.").arg(table.label)};
    return {QStringLiteral("В итоговую таблицу %1 не добавлено записей.").arg(table.label)};
}

namespace {
SummaryRunNames *g_runNames = nullptr;
}

SummaryRunNames::SummaryRunNames(const SummaryChoice &choice)
    : m_region(choice.region), m_district(choice.district), m_outer(g_runNames)
{
    g_runNames = this;
}

SummaryRunNames::~SummaryRunNames() { g_runNames = m_outer; }

std::shared_ptr<const SummaryNames> SummaryRunNames::of(const SummaryChoice &choice)
{
    SummaryRunNames *run = g_runNames;
    if (!run || run->m_region != choice.region || run->m_district != choice.district)
        return std::make_shared<const SummaryNames>(choice.region, choice.district);
    if (!run->m_names)
        run->m_names = std::make_shared<const SummaryNames>(choice.region, choice.district);
    return run->m_names;
}

const SummaryNames &SummaryEngine::names() const
{
    if (!m_books)
        m_books = SummaryRunNames::of(m_choice);
    return *m_books;
}

QList<SummaryEngine::Group> SummaryEngine::groups(const QStringList &groupColumns, const QString &condition) const
{
    QStringList where{QStringLiteral("kobl=?"), QStringLiteral("god=?")};
    QVariantList values{m_choice.region, m_choice.year};
    if (m_choice.district) {
        where.append(QStringLiteral("krn=?"));
        values.append(*m_choice.district);
    }
    if (!condition.isEmpty())
        where.append(condition);
    QStringList groupBy{QStringLiteral("kobl"), QStringLiteral("god")};
    if (m_choice.district)
        groupBy.append(QStringLiteral("krn"));
    groupBy += groupColumns;
    QString select = m_table.aggregates.join(u',');
    if (!groupColumns.isEmpty())
        select += u',' + groupColumns.join(u',');
    // Groups come in the order of their codes, so a run is repeatable.
    const QString sql = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + m_table.dataTable
                        + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))
                        + QStringLiteral(" GROUP BY ") + groupBy.join(u',')
                        + QStringLiteral(" ORDER BY ") + groupBy.join(u',');
    QList<Group> rows;
    QSqlQuery query = forwardQuery(sql, values);
    const int aggregates = int(m_table.aggregates.size());
    while (query.next()) {
        Group group;
        group.values.reserve(aggregates);
        for (int i = 0; i < aggregates; ++i)
            group.values.append(query.value(i));
        if (m_table.finish)
            group.values = m_table.finish(group.values);
        for (int i = 0; i < groupColumns.size(); ++i)
            group.codes.append(query.value(aggregates + i));
        rows.append(std::move(group));
    }
    return rows;
}

SummaryEngine::Level SummaryEngine::level(const QStringList &groupColumns, const QString &condition,
                                          int parentCodes) const
{
    Level l;
    l.groups = groups(groupColumns, condition);
    for (int i = 0; i < l.groups.size(); ++i)
        l.byParent[codesKey(l.groups.at(i).codes, parentCodes)].append(i);
    return l;
}

QList<int> SummaryEngine::Level::under(const QVariantList &parentCodes) const
{
    return byParent.value(codesKey(parentCodes, int(parentCodes.size())));
}

bool SummaryEngine::hasData(const QVariantList &values, QList<bool> &rowHasData) const
{
    const int blockRows = qMax(1, m_table.rowLabels.size());
    rowHasData.fill(false, blockRows);
    bool any = false;
    for (int r = 0; r < blockRows; ++r) {
        for (int c = 0; c < m_table.rowWidth; ++c) {
            if (valueHasData(values.value(r * m_table.rowWidth + c))) {
                rowHasData[r] = true;
                any = true;
                break;
            }
        }
    }
    return any;
}

bool SummaryEngine::writeIfData(const QVariantList &values, SummaryHeading heading)
{
    QList<bool> rowHasData;
    if (!hasData(values, rowHasData))
        return false;
    writeBlock(values, rowHasData, heading);
    return true;
}

void SummaryEngine::writeBlock(const QVariantList &values, const QList<bool> &rowHasData,
                               SummaryHeading heading)
{
    const int rowsWithData = static_cast<int>(std::count(rowHasData.begin(), rowHasData.end(), true));

    int blockStart = m_curRow;
    const int rowsLeft = m_table.pageLength - (m_curRow % m_table.pageLength);
    const bool breaks = m_table.breakRowsLeft > 0 ? rowsLeft <= m_table.breakRowsLeft
                                                  : rowsWithData + m_table.breakMargin >= rowsLeft;
    if (breaks) {
        m_curRow += rowsLeft + 1;
        m_sheet.copyHeader(m_table.headerRows, m_table.headerCols, m_curRow);
        ++m_pageNo;
        m_sheet.setCell(m_curRow + 1, m_table.headerCols, QStringLiteral("Лист%1").arg(m_pageNo), false);
        m_curRow += m_table.breakAdvance;
        blockStart = m_curRow;
    }

    const int r = m_curRow;
    const auto heading2 = [&](const QString &first, const QString &second) {
        if (m_table.headingOnValueRow && heading != SummaryHeading::Farm) {
            if (second.isNull()) {
                m_sheet.setCell(r + 1, 2, first, true);
            } else {
                m_sheet.setCell(r + 2, 2, first, true);
                m_sheet.setCell(r + 3, 2, second, true);
                blockStart += 2;
            }
            return;
        }
        m_sheet.setCell(r + 2, 2, first, true);
        int advance = 2;
        if (!second.isNull()) {
            m_sheet.setCell(r + 3, 2, second, true);
            advance = 3;
        }
        m_curRow += advance;
        blockStart += advance;
    };
    const QString dairy = QStringLiteral("ПОРОДЫ МОЛОЧНОГО НАПРАВЛ");
    const QString sixBlanks(6, u' ');
    switch (heading) {
    case SummaryHeading::Pedigree:
        heading2(QStringLiteral("ПЛЕМЕННЫЕ ХОЗЯЙСТВА"), dairy);
        break;
    case SummaryHeading::Breed:
        heading2(m_names.porName, {});
        break;
    case SummaryHeading::Type:
        heading2(sixBlanks + m_names.typName, {});
        break;
    case SummaryHeading::Category:
        heading2(QLocale(QLocale::Russian).toUpper(m_names.katXozName), dairy);
        break;
    case SummaryHeading::Farm:
        heading2(sixBlanks + m_names.xozName + sixBlanks + m_names.porName, {});
        break;
    case SummaryHeading::None:
        break;
    }

    int k = 0;
    for (int row = 0; row < rowHasData.size(); ++row) {
        if (!rowHasData[row])
            continue;
        ++k;
        if (!m_table.rowLabels.isEmpty())
            m_sheet.setCell(blockStart + k, m_table.labelCol, m_table.rowLabels.at(row), true);
        for (int c = 0; c < m_table.rowWidth; ++c) {
            const QVariant value = cellValue(values.value(row * m_table.rowWidth + c));
            m_sheet.setCell(blockStart + k, m_table.firstValueCol + c, value, true);
            if (!value.isNull() && !m_table.valueFormats.value(c).isEmpty())
                m_sheet.setNumberFormat(blockStart + k, m_table.firstValueCol + c, m_table.valueFormats.at(c));
        }
    }
    m_curRow = blockStart + rowsWithData;
}

void SummaryEngine::breedsAndTypes(const Level &breeds, const std::function<const Level &()> &types,
                                   const QVariantList &parent, bool counted)
{
    for (int i : breeds.under(parent)) {
        const Group &group = breeds.groups.at(i);
        QList<bool> rows;
        if (!hasData(group.values, rows))
            continue;
        const QVariant breed = group.codes.last();
        m_names.porName = names().breed(breed);
        appState().key.kpor = QString::number(breed.toInt());
        appState().curPorName = m_names.porName;
        if (counted)
            ++m_count;
        writeBlock(group.values, rows, SummaryHeading::Breed);
        const Level &typeLevel = types();
        for (int j : typeLevel.under(parent + QVariantList{breed})) {
            const Group &type = typeLevel.groups.at(j);
            appState().key.ktip = type.codes.last().toString();
            m_names.typName = names().breed(type.codes.last().toInt());
            appState().curTypName = m_names.typName;
            writeIfData(type.values, SummaryHeading::Type);
        }
    }
}

int SummaryEngine::run()
{
    m_count = 0;
    m_pageNo = 1;
    m_curRow = m_table.startRow;
    m_sheet.setCell(m_table.yearCell.row, m_table.yearCell.col, m_choice.year, false);
    m_sheet.setCell(m_table.regionCell.row, m_table.regionCell.col,
                    m_choice.regionName + QString(8, u' ') + m_choice.districtName, false);
    m_sheet.setCell(m_table.pageCell.row, m_table.pageCell.col, QStringLiteral("Лист1"), false);

    // A nested level is read when it is first needed, so that the levels'
    // statements run in the order of the blocks.
    const auto lazy = [this](std::optional<Level> &held, const QStringList &columns, const QString &condition,
                             int parentCodes) {
        return [this, &held, columns, condition, parentCodes]() -> const Level & {
            if (!held)
                held = level(columns, condition, parentCodes);
            return *held;
        };
    };
    const QString kpor = QStringLiteral("kpor"), ktip = QStringLiteral("ktip"), kkh = QStringLiteral("kkh");
    const auto countIfWritten = [this](const Level &total, SummaryHeading heading) {
        for (const Group &group : total.groups)
            if (writeIfData(group.values, heading))
                ++m_count;
    };

    // The total, then every breed with its types.
    countIfWritten(level({}, {}, 0), SummaryHeading::None);
    std::optional<Level> types, pedigreeTypes, categoryBreeds, categoryTypes;
    breedsAndTypes(level({kpor}, {}, 0), lazy(types, {kpor, ktip}, kNoType, 1), {}, true);

    // The pedigree farms together, then their breeds with their types.
    countIfWritten(level({}, kPedigree, 0), SummaryHeading::Pedigree);
    breedsAndTypes(level({kpor}, kPedigree, 0),
                   lazy(pedigreeTypes, {kpor, ktip}, kPedigree + QStringLiteral(" AND ") + kNoType, 1), {}, true);

    // Every farm category but 11, each with its breeds and their types.
    const auto breedsOfCategories = lazy(categoryBreeds, {kkh, kpor}, kNotCategory11, 1);
    const auto typesOfCategories =
        lazy(categoryTypes, {kkh, kpor, ktip}, kNotCategory11 + QStringLiteral(" AND ") + kNoType, 2);
    for (const Group &group : level({kkh}, kNotCategory11, 0).groups) {
        QList<bool> rows;
        if (!hasData(group.values, rows))
            continue;
        const QVariant category = group.codes.at(0);
        m_names.katXozName = names().category(category);
        appState().key.kkh = QString::number(category.toInt());
        appState().curKatXozName = m_names.katXozName;
        ++m_count;
        writeBlock(group.values, rows, SummaryHeading::Category);
        breedsAndTypes(breedsOfCategories(), typesOfCategories, {category}, false);
    }

    // Each stored key of the district.
    if (m_choice.district && m_table.farmLevel) {
        for (const Group &group : level({QStringLiteral("kh"), kkh, kpor, ktip}, {}, 0).groups) {
            QList<bool> rows;
            if (!hasData(group.values, rows))
                continue;
            m_names.xozName = names().farm(group.codes.at(0));
            m_names.porName = names().breed(group.codes.at(2).toInt());
            appState().key.kh = group.codes.at(0).toString();
            appState().key.kpor = group.codes.at(2).toString();
            appState().curXozName = m_names.xozName;
            appState().curPorName = m_names.porName;
            ++m_count;
            writeBlock(group.values, rows, SummaryHeading::Farm);
        }
    }
    return m_count;
}

} // namespace stadex
