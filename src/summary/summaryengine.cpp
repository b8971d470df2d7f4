#include "summary/summaryengine.h"

#include "platform/datamodule.h"
#include "platform/state.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

namespace stadex {

namespace {
const QString kPedigree = QStringLiteral("kkh in (21, 22, 23, 24)");

QString lookupName(const QString &sql, const QVariantList &values)
{
    return dataMdl().scalar(sql, values).toString();
}

QString breedName(int code)
{
    return lookupName(QStringLiteral("select im from sppor where kod=?"), {code});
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

void SummaryEngine::forEachGroup(const QStringList &groupColumns, const QStringList &conditions,
                                 const QVariantList &bindings, const Visit &visit)
{
    QStringList where{QStringLiteral("kobl=?"), QStringLiteral("god=?")};
    QVariantList values{m_choice.region, m_choice.year};
    if (m_choice.district) {
        where.append(QStringLiteral("krn=?"));
        values.append(*m_choice.district);
    }
    where += conditions;
    values += bindings;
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
    // Read the whole result first: nested levels run their own queries.
    QList<QPair<QVariantList, QVariantList>> rows;
    {
        QSqlQuery query = dataMdl().run(sql, values);
        const int aggregates = m_table.aggregates.size();
        while (query.next()) {
            QVariantList sums, group;
            for (int i = 0; i < aggregates; ++i)
                sums.append(query.value(i));
            for (int i = 0; i < groupColumns.size(); ++i)
                group.append(query.value(aggregates + i));
            rows.append({m_table.finish ? m_table.finish(sums) : sums, group});
        }
    }
    for (const auto &row : rows)
        visit(row.first, row.second);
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
    if (rowsWithData + 3 >= rowsLeft) {
        m_curRow += rowsLeft + 1;
        m_sheet.copyHeader(m_table.headerRows, m_table.headerCols, m_curRow);
        ++m_pageNo;
        m_sheet.setCell(m_curRow + 1, m_table.headerCols, QStringLiteral("Лист%1").arg(m_pageNo), false);
        m_curRow += m_table.breakAdvance;
        blockStart = m_curRow;
    }

    const int r = m_curRow;
    const auto heading2 = [&](const QString &first, const QString &second) {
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
            m_sheet.setCell(m_curRow + k, m_table.labelCol, m_table.rowLabels.at(row), true);
        for (int c = 0; c < m_table.rowWidth; ++c)
            m_sheet.setCell(blockStart + k, m_table.firstValueCol + c,
                            cellValue(values.value(row * m_table.rowWidth + c)), true);
    }
    m_curRow = blockStart + rowsWithData;
}

void SummaryEngine::typesOf(int breed, const QStringList &conditions, const QVariantList &bindings)
{
    forEachGroup({QStringLiteral("kpor"), QStringLiteral("ktip")},
                 conditions + QStringList{QStringLiteral("kpor=?"), QStringLiteral("ktip<>?")},
                 bindings + QVariantList{breed, breed},
                 [&](const QVariantList &values, const QVariantList &group) {
                     appState().key.ktip = group.at(1).toString();
                     m_names.typName = breedName(group.at(1).toInt());
                     appState().curTypName = m_names.typName;
                     writeIfData(values, SummaryHeading::Type);
                 });
}

void SummaryEngine::breedsAndTypes(const QStringList &conditions, const QVariantList &bindings, bool counted)
{
    forEachGroup({QStringLiteral("kpor")}, conditions, bindings,
                 [&](const QVariantList &values, const QVariantList &group) {
                     const int breed = group.at(0).toInt();
                     QList<bool> rows;
                     if (!hasData(values, rows))
                         return;
                     m_names.porName = breedName(breed);
                     appState().key.kpor = QString::number(breed);
                     appState().curPorName = m_names.porName;
                     if (counted)
                         ++m_count;
                     writeBlock(values, rows, SummaryHeading::Breed);
                     typesOf(breed, conditions, bindings);
                 });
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

    const auto countIfWritten = [&](SummaryHeading heading) {
        return [this, heading](const QVariantList &values, const QVariantList &) {
            if (writeIfData(values, heading))
                ++m_count;
        };
    };

    // The total, then every breed with its types.
    forEachGroup({}, {}, {}, countIfWritten(SummaryHeading::None));
    breedsAndTypes({}, {}, true);

    // The pedigree farms together, then their breeds with their types.
    forEachGroup({}, {kPedigree}, {}, countIfWritten(SummaryHeading::Pedigree));
    breedsAndTypes({kPedigree}, {}, true);

    // Every farm category but 11, each with its breeds and their types.
    forEachGroup({QStringLiteral("kkh")}, {QStringLiteral("kkh<>11")}, {},
                 [&](const QVariantList &values, const QVariantList &group) {
                     const int category = group.at(0).toInt();
                     QList<bool> rows;
                     if (!hasData(values, rows))
                         return;
                     m_names.katXozName =
                         lookupName(QStringLiteral("select imy from kodkx where kkx=?"), {category});
                     appState().key.kkh = QString::number(category);
                     appState().curKatXozName = m_names.katXozName;
                     ++m_count;
                     writeBlock(values, rows, SummaryHeading::Category);
                     breedsAndTypes({QStringLiteral("kkh=?")}, {category}, false);
                 });

    // Each stored key of the district.
    if (m_choice.district && m_table.farmLevel) {
        forEachGroup({QStringLiteral("kh"), QStringLiteral("kkh"), QStringLiteral("kpor"), QStringLiteral("ktip")},
                     {}, {}, [&](const QVariantList &values, const QVariantList &group) {
                         QList<bool> rows;
                         if (!hasData(values, rows))
                             return;
                         m_names.xozName = lookupName(
                             QStringLiteral("select im from kodxoz where kodr=? and kodraj=? and kodx=?"),
                             {m_choice.region, *m_choice.district, group.at(0)});
                         m_names.porName = breedName(group.at(2).toInt());
                         appState().key.kh = group.at(0).toString();
                         appState().key.kpor = group.at(2).toString();
                         appState().curXozName = m_names.xozName;
                         appState().curPorName = m_names.porName;
                         ++m_count;
                         writeBlock(values, rows, SummaryHeading::Farm);
                     });
    }
    return m_count;
}

} // namespace stadex
