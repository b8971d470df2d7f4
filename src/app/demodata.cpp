/*
 * Fills a working database with a small demo region. The reference-book rows come from fixed
 * tables, optionally with the settings row. A new demo folder also gets a fresh database with
 * synthetic tables. seedReferenceBooks writes into whatever database dataMdl() has open, so
 * createDemoFolder first creates and opens its new file, then seeds it, generates the synthetic
 * tables and closes the connection.
 */
#include "app/demodata.h"

#include "platform/datamodule.h"
#include "app/startup.h"
#include "maintenance/synthetic.h"
#include "platform/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantList>

namespace stadex {

namespace {
// One reference book: a parameterised insert and the rows bound to its placeholders in order, so
// each row must carry as many values as the statement has question marks.
struct Rows {
    const char *sql;
    QList<QVariantList> rows;
};
} // namespace

void seedReferenceBooks(bool withSettings)
{
    using namespace demo;
    // Later books use the codes of earlier ones. Regions name okrug 1 and 2, districts and farms
    // name kRegion with districts A and B, and kodup pairs kBreedHolstein with breed codes of
    // sppor.
    const QList<Rows> books{
        {"insert into kokr (kod, im) values (?, ?)",
         {{1, QStringLiteral("Центральный")}, {2, QStringLiteral("Северо-Западный")}}},
        {"insert into spobl (kod, kodb, im, okrug) values (?, ?, ?, ?)",
         {{kRegion, QStringLiteral("ВРЖ"), QStringLiteral("Воронежская область"), 1},
          {31, QStringLiteral("БЕЛ"), QStringLiteral("Белгородская область"), 1},
          {35, QStringLiteral("ВЛГ"), QStringLiteral("Вологодская область"), 2}}},
        {"insert into kodra (kodr, kodraj, im) values (?, ?, ?)",
         {{kRegion, kDistrictA, QStringLiteral("Аннинский")},
          {kRegion, kDistrictB, QStringLiteral("Бобровский")},
          {31, 1, QStringLiteral("Алексеевский")}}},
        {"insert into kodxoz (kodr, kodraj, kodx, im) values (?, ?, ?, ?)",
         {{kRegion, kDistrictA, 1, QStringLiteral("ООО \"Заря\"")},
          {kRegion, kDistrictA, 2, QStringLiteral("СХА Рассвет")},
          {kRegion, kDistrictA, 3, QStringLiteral("ПЗ Дружба")},
          {kRegion, kDistrictB, 1, QStringLiteral("ЗАО Колос")},
          {kRegion, kDistrictB, 2, QStringLiteral("КФХ Петров")},
          {31, 1, 1, QStringLiteral("ООО Белый луг")}}},
        {"insert into kodkx (kkx, imy) values (?, ?)",
         {{11, QStringLiteral("Сельскохозяйственные организации")},
          {21, QStringLiteral("Племенные заводы")},
          {22, QStringLiteral("Племенные репродукторы")},
          {23, QStringLiteral("Генофондные хозяйства")},
          {24, QStringLiteral("Племенные хозяйства прочие")},
          {31, QStringLiteral("Товарные хозяйства")},
          {41, QStringLiteral("Крестьянские (фермерские) хозяйства")}}},
        {"insert into sppor (kod, im, breed, gr) values (?, ?, ?, ?)",
         {{kBreedBlackPied, QStringLiteral("Черно-пестрая"), kBreedBlackPied, 1},
          {kTypeBlackPiedVrn, QStringLiteral("Воронежский тип"), kBreedBlackPied, 1},
          {12, QStringLiteral("Московский тип"), kBreedBlackPied, 1},
          {kBreedHolstein, QStringLiteral("Голштинская"), kBreedHolstein, 1},
          {kTypeHolsteinRed, QStringLiteral("Красно-пестрая голштинская"), kBreedHolstein, 1},
          {3, QStringLiteral("Симментальская"), 3, 2}}},
        {"insert into sklin (gr, kod, im, gkp) values (?, ?, ?, ?)",
         {{1, 1, QStringLiteral("Вис Айдиал 933122"), QStringLiteral("ГКПЖ-1 933122")},
          {1, 2, QStringLiteral("Монтвик Чифтейн 95679"), QStringLiteral("ГКПЖ-1 95679")},
          {1, 3, QStringLiteral("Рефлекшн Соверинг 198998"), QStringLiteral("ГКПЖ-1 198998")},
          {2, 1, QStringLiteral("Редад 6501"), QStringLiteral("ГКПЖ-2 6501")}}},
        {"insert into kodup (KODR, KODU) values (?, ?)",
         {{kBreedHolstein, kBreedBlackPied}, {kBreedHolstein, 3}}},
        {"insert into kodst (kodr, im) values (?, ?)",
         {{1, QStringLiteral("Россия")}, {2, QStringLiteral("Нидерланды")}, {3, QStringLiteral("Канада")}}},
        {"insert into kodkb (kodr, im) values (?, ?)",
         {{1, QStringLiteral("Элита-рекорд")}, {2, QStringLiteral("Элита")}, {3, QStringLiteral("Первый класс")}}},
    };

    TDataMdl &db = dataMdl();
    // All inserts share one transaction, and commit is reached only when every run has returned;
    // an exception from any insert leaves before it.
    Transaction transaction(db.database());
    for (const Rows &book : books)
        for (const QVariantList &row : book.rows)
            db.run(QString::fromUtf8(book.sql), row);
    // The year goes into k1obl as its decimal text, beside the region code as a number.
    if (withSettings)
        db.run(QStringLiteral("insert into k1obl (cobl, god) values (?, ?)"),
               {kRegion, QString::number(kYear)});
    transaction.commit();
}

bool createDemoFolder(const QString &folder)
{
    // An existing path, file or folder, is left untouched and reported by false; only a missing
    // path is created and seeded.
    if (QFileInfo::exists(folder))
        return false;
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(folder));
    // stadex.db is appended directly to the folder that programFolder returns for "--home folder"
    // with an empty fallback.
    const QString home = programFolder({QStringLiteral("--home"), folder}, {});
    const QString path = home + QStringLiteral("stadex.db");
    provideSchema();
    TDataMdl::createDatabase(path);
    dataMdl().open(path);
    // The books and the settings row come first, because the synthetic tables are built on the
    // farms of these books.
    seedReferenceBooks(true);
    SyntheticRegion tables;
    tables.region = demo::kRegion;
    tables.year = demo::kYear;
    tables.keys = demo::kKeys;
    // The demo region has five farms (three in district A, two in B), so six keys each gives the
    // 30 of kKeys.
    tables.keysPerFarm = 6;
    tables.booksPlaces = true;
    fillSyntheticRegion(tables);
    // After a successful seeding no connection stays open.
    dataMdl().close();
    return true;
}

} // namespace stadex
