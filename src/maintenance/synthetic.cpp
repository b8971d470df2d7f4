#include "maintenance/synthetic.h"

#include "platform/datamodule.h"
#include "tables/registry.h"

#include <QSqlQuery>
#include <random>

namespace stadex {

namespace {
constexpr int kFarmsPerDistrict = 50;
constexpr int kCategories[] = {11, 21, 22, 23, 24, 31, 41};
struct Breed {
    int breed;
    int type;
};
constexpr Breed kBreeds[] = {{1, 11}, {1, 12}, {2, 21}};

QVariant madeUpValue(const ColumnSpec &column, std::mt19937 &random)
{
    switch (column.kind) {
    case ValueKind::Integer:
        return int(random() % 1000);
    case ValueKind::Decimal: {
        const int scale = column.decimals == 2 ? 100 : 10;
        return double(random() % (50 * scale)) / scale;
    }
    case ValueKind::Text:
        return QString::number(100000 + random() % 900000);
    case ValueKind::Presence:
        return int(random() % 2);
    case ValueKind::Code:
        return kBreeds[random() % std::size(kBreeds)].breed;
    }
    return {};
}
} // namespace

void fillSyntheticRegion(int region, int year, int keys, unsigned seed)
{
    std::mt19937 random(seed);
    TDataMdl &db = dataMdl();
    Transaction transaction(db.database());

    db.run(QStringLiteral("delete from kodxoz where kodr=?"), {region});
    db.run(QStringLiteral("delete from kodra where kodr=?"), {region});
    const int districts = (keys + kFarmsPerDistrict - 1) / kFarmsPerDistrict;
    for (int d = 1; d <= districts; ++d) {
        db.run(QStringLiteral("insert into kodra (kodr, kodraj, im) values (?, ?, ?)"),
               {region, d, QStringLiteral("Район %1").arg(d)});
        for (int f = 1; f <= kFarmsPerDistrict && (d - 1) * kFarmsPerDistrict + f <= keys; ++f)
            db.run(QStringLiteral("insert into kodxoz (kodr, kodraj, kodx, im) values (?, ?, ?, ?)"),
                   {region, d, f, QStringLiteral("Хозяйство %1-%2").arg(d).arg(f)});
    }

    for (const ReportTable &table : reportTables()) {
        QStringList columns;
        for (const ColumnSpec &column : table.columns)
            columns.append(column.name);
        columns += keyColumns();
        QStringList marks;
        marks.fill(QStringLiteral("?"), columns.size());
        QSqlQuery insert = db.prepare(QStringLiteral("insert into \"%1\" (%2) values (%3)")
                                          .arg(table.dataTable, columns.join(u','), marks.join(u',')));
        const int rowsPerKey = table.label == u"14" ? 3 : 1;
        for (int i = 0; i < keys; ++i) {
            const Breed breed = kBreeds[i % std::size(kBreeds)];
            const QVariantList key{region, 1 + i / kFarmsPerDistrict, 1 + i % kFarmsPerDistrict,
                                   kCategories[i % std::size(kCategories)], breed.breed, breed.type,
                                   year};
            for (int r = 0; r < rowsPerKey; ++r) {
                int at = 0;
                for (const ColumnSpec &column : table.columns)
                    insert.bindValue(at++, madeUpValue(column, random));
                for (const QVariant &value : key)
                    insert.bindValue(at++, value);
                TDataMdl::exec(insert);
            }
        }
    }
    transaction.commit();
}

} // namespace stadex
