#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "datarows.h"
#include "summary/summaryrun.h"
#include "summary/summarytables.h"
#include "workplace.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>
#include <map>

using namespace stadex;

namespace {

// The workbook kept in memory; the test reads its sheets back.
struct MemoryBook : SummaryWorkbook {
    std::map<QString, MemorySheet> *sheets;
    int *saves;
    SummarySheet &sheet(const QString &name) override
    {
        if (!sheets->count(name))
            throw Error("no sheet " + name);
        return sheets->at(name);
    }
    void save() override { ++*saves; }
};

struct Books {
    // A sheet for every table that has a summary.
    std::map<QString, MemorySheet> sheets = [] {
        std::map<QString, MemorySheet> all;
        for (const SummaryTableDef &table : summaryTables())
            all.emplace(table.sheet, MemorySheet());
        return all;
    }();
    int saves = 0;
    int opened = 0;
    SummaryWorkbookOpener opener()
    {
        return [this](const QString &) {
            ++opened;
            auto book = std::make_unique<MemoryBook>();
            book->sheets = &sheets;
            book->saves = &saves;
            return std::unique_ptr<SummaryWorkbook>(std::move(book));
        };
    }
};

// Table 1 values of one key: row r, column c holds seed*100 + r*10 + c, the
// link cells 1, 11, 21 and 31 are 0 so every link holds without other
// tables, and row 3 is empty throughout.
QMap<QString, QVariant> table1Values(int seed)
{
    QMap<QString, QVariant> v;
    for (int n = 1; n <= 80; ++n) {
        const int r = (n - 1) / 10 + 1;
        const int c = (n - 1) % 10 + 1;
        const bool zero = c == 1 || r == 3;
        v.insert(QString("T1%1").arg(n, 2, 10, QChar('0')), zero ? 0 : seed * 100 + r * 10 + c);
    }
    return v;
}

struct Block {
    QString heading;                   // column 2 text(s) joined by '|', empty for the total
    QMap<QString, QList<int>> rows;    // label -> ten values (0 for an empty cell)
};

// Reads the blocks from the sheet: headings in column 2, labels in column 3,
// values in columns 5 to 14, from row 16 down.
QList<Block> readBlocks(const MemorySheet &sheet, int lastRow)
{
    QList<Block> blocks;
    bool inBlock = false;
    QString pendingHeading;
    for (int row = 16; row <= lastRow; ++row) {
        const QString heading = sheet.value(row, 2).toString();
        const QString label = sheet.value(row, 3).toString();
        if (!heading.isEmpty()) {
            pendingHeading = pendingHeading.isEmpty() ? heading : pendingHeading + "|" + heading;
            inBlock = false;
            continue;
        }
        if (label.isEmpty()) {
            inBlock = false;
            continue;
        }
        if (!inBlock) {
            blocks.append({pendingHeading, {}});
            pendingHeading.clear();
            inBlock = true;
        }
        QList<int> values;
        for (int c = 5; c <= 14; ++c)
            values.append(sheet.value(row, c).toInt());
        blocks.last().rows.insert(label, values);
    }
    return blocks;
}

const QStringList kLabels{"Всего КРС", "Быки-производители", "Ремонт. бычки 10-12 мес.", "Коровы",
                          "Нетели", "Телки 10-12 мес.", "Телки 12-18 мес.", "Телки старше 18 мес."};

// Sums of table-1 values of the given seeds, as the sheet shows them.
Block expected(const QString &heading, const QList<int> &seeds)
{
    Block b{heading, {}};
    for (int r = 1; r <= 8; ++r) {
        if (r == 3)
            continue;
        QList<int> values;
        for (int c = 1; c <= 10; ++c) {
            int sum = 0;
            for (int seed : seeds)
                sum += (c == 1) ? 0 : seed * 100 + r * 10 + c;
            values.append(sum);
        }
        b.rows.insert(kLabels.at(r - 1), values);
    }
    return b;
}


// The engine's grouping as a table's own scheme calls it: the visited
// groups as "codes: first value" lines.
struct GroupProbe : SummaryEngine {
    using SummaryEngine::SummaryEngine;
    QStringList visit(const QStringList &columns, const QStringList &conditions, const QVariantList &bindings)
    {
        QStringList seen;
        forEachGroup(columns, conditions, bindings, [&](const QVariantList &values, const QVariantList &codes) {
            QStringList text;
            for (const QVariant &code : codes)
                text << code.toString();
            seen << text.join(',') + ": " + values.value(0).toString();
        });
        return seen;
    }
};

// The same groups by one plain statement of their own.
QStringList plainGroups(const QStringList &columns, const QStringList &conditions, const QVariantList &bindings)
{
    QString sql = "SELECT sum(t101), " + columns.join(',') + " FROM tabl1 WHERE kobl=36 AND god=2025";
    for (const QString &condition : conditions)
        sql += " AND " + condition;
    sql += " GROUP BY " + columns.join(',') + " ORDER BY " + columns.join(',');
    QStringList seen;
    QSqlQuery query = dataMdl().run(sql, bindings);
    while (query.next()) {
        QStringList text;
        for (int i = 1; i <= columns.size(); ++i)
            text << query.value(i).toString();
        seen << text.join(',') + ": " + query.value(0).toString();
    }
    return seen;
}

} // namespace

class SummaryTest : public QObject {
    Q_OBJECT
private slots:
    void regionSumsBlockByBlock();
    void districtAddsFarmBlocks();
    void longRegionBreaksPages();
    void pageFitAtTheBoundary_data();
    void pageFitAtTheBoundary();
    void brokenLinkStopsTheRun();
    void keysAreCheckedInNameOrder();
    void keyWithoutItsFarmIsSummedUnchecked();
    void noDataAndMissingChoice_data();
    void noDataAndMissingChoice();
    void missingTemplateWritesNothing();
    void nestedGroupsAreThoseOfTheirOwnStatement();
};

void SummaryTest::regionSumsBlockByBlock()
{
    Workplace place;
    // Pedigree farm, type 11 of breed 1; ordinary farm of category 11, breed 1;
    // commodity farm of category 31, breed 2 with no type of its own.
    storeRow("tabl1", demoKey(1, 1, 21, 1, 11), table1Values(1));
    storeRow("tabl1", demoKey(1, 2, 11, 1, 1), table1Values(2));
    storeRow("tabl1", demoKey(2, 1, 31, 2, 2), table1Values(3));
    Books books;
    const SummaryOutcome out = runSummary({"Воронежская область", "", "2025"}, "stadmo_schet.xlsx", books.opener());

    QStringList expectedLog{
        "Проверка на межтабличные увязки. Подождите...",
        "Проверка на межтабличные увязки В ЦЕЛОМ  прошла успешно!",
        "В итоговую таблицу 1 добавлено 7 записей.",
        "Таблица 1 экспортирована в Excel.",
    };
    // Only table 1 holds data; every other summary adds nothing.
    for (const SummaryTableDef &table : summaryTables().mid(1))
        expectedLog.append("В итоговую таблицу " + table.label + " не добавлено записей.");
    expectedLog.append("Для Воронежская область   данные сохранены в файл "
                       + QDir::toNativeSeparators(place.path("doc/stadmo_schet.xlsx")));
    QCOMPARE(out.log, expectedLog);
    QVERIFY(out.written);
    // The workbook is saved after each table.
    QCOMPARE(books.saves, int(summaryTables().size()));
    QVERIFY(QFile::exists(place.path("doc/stadmo_schet.xlsx")));

    const MemorySheet &sheet = books.sheets.at("табл1");
    QCOMPARE(sheet.value(4, 8).toInt(), 2025);
    QCOMPARE(sheet.value(13, 2).toString(), QString("Воронежская область        "));
    QCOMPARE(sheet.value(2, 14).toString(), QString("Лист1"));
    // The total starts at row 16; the first breed heading follows in row 25.
    QCOMPARE(sheet.value(16, 3).toString(), QString("Всего КРС"));
    // Seven rows with data (row 3 is empty): 16 to 22, the heading in 24.
    QCOMPARE(sheet.value(24, 2).toString(), QString("Черно-пестрая"));
    QVERIFY(sheet.isSmall(16, 5));

    const QList<Block> blocks = readBlocks(sheet, 200);
    const QList<Block> want{
        expected("", {1, 2, 3}),
        expected("Черно-пестрая", {1, 2}),
        expected("      Воронежский тип", {1}),
        expected("Голштинская", {3}),
        expected("ПЛЕМЕННЫЕ ХОЗЯЙСТВА|ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", {1}),
        expected("Черно-пестрая", {1}),
        expected("      Воронежский тип", {1}),
        expected("ПЛЕМЕННЫЕ ЗАВОДЫ|ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", {1}),
        expected("Черно-пестрая", {1}),
        expected("      Воронежский тип", {1}),
        expected("ТОВАРНЫЕ ХОЗЯЙСТВА|ПОРОДЫ МОЛОЧНОГО НАПРАВЛ", {3}),
        expected("Голштинская", {3}),
    };
    QCOMPARE(blocks.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        QCOMPARE(blocks.at(i).heading, want.at(i).heading);
        QCOMPARE(blocks.at(i).rows, want.at(i).rows);
    }
    // The selection is what the key holds afterwards.
    QCOMPARE(appState().key.kobl, QString("36"));
    QCOMPARE(appState().key.krn, QString("0"));
}

void SummaryTest::districtAddsFarmBlocks()
{
    Workplace place;
    storeRow("tabl1", demoKey(1, 1, 21, 1, 11), table1Values(1));
    storeRow("tabl1", demoKey(1, 2, 11, 1, 1), table1Values(2));
    storeRow("tabl1", demoKey(2, 1, 31, 2, 2), table1Values(3));
    Books books;
    const SummaryOutcome out = runSummary({"Воронежская область", "Аннинский", "2025"}, "stadmo_schet.xlsx",
                                          books.opener());
    QVERIFY(out.log.contains("В итоговую таблицу 1 добавлено 7 записей."));
    const QList<Block> blocks = readBlocks(books.sheets.at("табл1"), 300);
    QCOMPARE(blocks.first().rows, expected("", {1, 2}).rows);
    const Block farm1 = blocks.at(blocks.size() - 2);
    const Block farm2 = blocks.last();
    QCOMPARE(farm1.heading, QString("      ООО \"Заря\"      Черно-пестрая"));
    QCOMPARE(farm1.rows, expected("", {1}).rows);
    QCOMPARE(farm2.heading, QString("      СХА Рассвет      Черно-пестрая"));
    QCOMPARE(farm2.rows, expected("", {2}).rows);
    QCOMPARE(books.sheets.at("табл1").value(13, 2).toString(), QString("Воронежская область        Аннинский"));
}

void SummaryTest::longRegionBreaksPages()
{
    Workplace place;
    storeRow("tabl1", demoKey(1, 1, 21, 1, 11), table1Values(1));
    storeRow("tabl1", demoKey(1, 2, 22, 1, 12), table1Values(2));
    storeRow("tabl1", demoKey(1, 3, 23, 2, 21), table1Values(3));
    storeRow("tabl1", demoKey(2, 1, 24, 3, 3), table1Values(4));
    Books books;
    MemorySheet &sheet = books.sheets.at("табл1");
    sheet.setCell(1, 1, "Таблица 1. Шапка", false);
    sheet.setCell(12, 14, "14", false);
    runSummary({"Воронежская область", "", "2025"}, "stadmo_schet.xlsx", books.opener());

    // Blocks of seven rows: the total ends at row 22, the first breed at 31,
    // the type at 40, the next breed at 49, its type at 58; the block after
    // it no longer fits (7 + 3 >= 66 - 58) and the page breaks at row 67.
    QVERIFY(!sheet.headerCopiesAt.isEmpty());
    QCOMPARE(sheet.headerCopiesAt.first(), 67);
    QCOMPARE(sheet.value(67, 1).toString(), QString("Таблица 1. Шапка"));
    QCOMPARE(sheet.value(68, 14).toString(), QString("Лист2"));
    QCOMPARE(sheet.value(2, 14).toString(), QString("Лист1"));
    // The next heading stands two rows below row 77.
    QVERIFY(!sheet.value(79, 2).toString().isEmpty());
}

void SummaryTest::pageFitAtTheBoundary_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("firstValueRow"); // of the total's eight rows
    QTest::addColumn<int>("headerCopyAt");  // 0: no break
    // Rows left on the page: 66 - start mod 66; a block of 8 rows breaks when
    // 8 + 3 >= rows left.
    QTest::newRow("60: 6 left") << 60 << 78 << 67;
    QTest::newRow("55: 11 left") << 55 << 78 << 67;
    QTest::newRow("54: 12 left") << 54 << 55 << 0;
    QTest::newRow("66: a whole page") << 66 << 67 << 0;
    QTest::newRow("130: 2 left") << 130 << 144 << 133;
}

void SummaryTest::pageFitAtTheBoundary()
{
    QFETCH(int, startRow);
    QFETCH(int, firstValueRow);
    QFETCH(int, headerCopyAt);
    Workplace place;
    QMap<QString, QVariant> values;
    for (int n = 1; n <= 80; ++n)
        values.insert(QString("T1%1").arg(n, 2, 10, QChar('0')), n);
    storeRow("tabl1", demoKey(1, 1, 11, 1, 1), values);
    SummaryTableDef table = summaryTables().first();
    table.startRow = startRow;
    MemorySheet sheet;
    SummaryChoice choice{36, std::nullopt, 2025, "Воронежская область", ""};
    // The total and the breed: two counted blocks.
    QCOMPARE(SummaryEngine(table, choice, sheet).run(), 2);
    QCOMPARE(sheet.value(firstValueRow, 3).toString(), QString("Всего КРС"));
    QCOMPARE(sheet.value(firstValueRow, 5).toInt(), 1);
    QCOMPARE(sheet.value(firstValueRow + 7, 3).toString(), QString("Телки старше 18 мес."));
    QCOMPARE(sheet.value(firstValueRow + 7, 14).toInt(), 80);
    if (headerCopyAt == 0) {
        // Only a later block may break.
        QVERIFY(sheet.headerCopiesAt.isEmpty() || sheet.headerCopiesAt.first() > firstValueRow);
    } else {
        QCOMPARE(sheet.headerCopiesAt.first(), headerCopyAt);
        QCOMPARE(sheet.value(headerCopyAt + 1, 14).toString(), QString("Лист2"));
        QCOMPARE(firstValueRow, headerCopyAt + 10 + 1);
    }
}

void SummaryTest::brokenLinkStopsTheRun()
{
    Workplace place;
    storeRow("tabl1", demoKey(1, 1, 21, 1, 11), table1Values(1));
    auto broken = table1Values(2);
    broken["T131"] = 5;
    storeRow("tabl1", demoKey(2, 2, 31, 2, 21), broken);
    Books books;
    const SummaryOutcome out = runSummary({"Воронежская область", "", "2025"}, "stadmo_schet.xlsx", books.opener());
    const QStringList tail = out.log.mid(out.log.size() - 3);
    QCOMPARE(tail, (QStringList{"Воронежская область  Бобровский  КФХ Петров  Товарные хозяйства  Голштинская Красно-пестрая голштинская",
                                "Проверка на межтабличные увязки НЕ ПРОШЛА!",
                                "Необходимо исправить межтабличные увязки, а только затем запускать Счет!"}));
    QVERIFY(out.log.at(1).contains("из Табл.2"));
    QCOMPARE(books.opened, 0);
    QVERIFY(!QFile::exists(place.path("doc/stadmo_schet.xlsx")));
    QVERIFY(!out.written);
}

void SummaryTest::keysAreCheckedInNameOrder()
{
    Workplace place;
    // A farm written in lower case sorts first for a Russian reader (and
    // last by its bytes).
    dataMdl().run("insert into kodxoz (kodr, kodraj, kodx, im) values (36, 1, 4, 'агрофирма Нива')");
    for (int farm : {1, 2, 4}) {
        auto broken = table1Values(farm);
        broken["T131"] = 5;
        storeRow("tabl1", demoKey(1, farm, 31, 2, 2), broken);
    }
    Books books;
    const SummaryOutcome out = runSummary({"Воронежская область", "", "2025"}, "stadmo_schet.xlsx", books.opener());
    QStringList farms;
    for (const QString &line : out.log)
        if (line.startsWith("Воронежская область  Аннинский  "))
            farms.append(line.section("  ", 2, 2));
    QCOMPARE(farms, (QStringList{"агрофирма Нива", "ООО \"Заря\"", "СХА Рассвет"}));
}

void SummaryTest::keyWithoutItsFarmIsSummedUnchecked()
{
    Workplace place;
    storeRow("tabl1", demoKey(1, 1, 31, 2, 2), table1Values(1));
    // Farm 9 is in no reference book: its broken links are not tested, its
    // figures still go into the sums.
    auto broken = table1Values(2);
    broken["T131"] = 5;
    storeRow("tabl1", demoKey(1, 9, 31, 2, 2), broken);
    Books books;
    const SummaryOutcome out = runSummary({"Воронежская область", "", "2025"}, "stadmo_schet.xlsx", books.opener());
    QCOMPARE(out.log.at(1), QString("Проверка на межтабличные увязки В ЦЕЛОМ  прошла успешно!"));
    QVERIFY(out.written);
    const QList<Block> blocks = readBlocks(books.sheets.at("табл1"), 200);
    QCOMPARE(blocks.first().heading, QString());
    Block total = expected("", {1, 2});
    total.rows["Коровы"][0] = 5;
    QCOMPARE(blocks.first().rows, total.rows);
}

void SummaryTest::noDataAndMissingChoice_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("error");
    QTest::newRow("no keys") << "Воронежская область" << "" << "2024"
                             << QStringList{"Проверка на межтабличные увязки. Подождите...",
                                            "Для Воронежская область   НЕТ ДАННЫХ."}
                             << "";
    QTest::newRow("no region") << " " << "" << "2025" << QStringList{"Нужно обязательно выбрать Регион и год."} << "";
    QTest::newRow("no year") << "Воронежская область" << "" << "" << QStringList{"Нужно обязательно выбрать Регион и год."} << "";
    QTest::newRow("unknown region") << "Тверская область" << "" << "2025" << QStringList{"Не найден код для: Тверская область"} << "";
    QTest::newRow("apostrophe") << "Кот-д'Ивуар" << "" << "2025" << QStringList{"Не найден код для: Кот-д'Ивуар"} << "";
    QTest::newRow("mixed case") << "воронежская ОБЛАСТЬ" << "Бобровский" << "2025"
                                << QStringList{"Проверка на межтабличные увязки. Подождите...",
                                               "Для воронежская ОБЛАСТЬ Бобровский  НЕТ ДАННЫХ."}
                                << "";
    QTest::newRow("year no number") << "Воронежская область" << "" << "20x5"
                                    << QStringList{"Проверка на межтабличные увязки. Подождите..."}
                                    << "'20x5' is not a valid integer value";
    QTest::newRow("unknown district") << "Воронежская область" << "Лискинский" << "20x5"
                                      << QStringList{"Не найден код для: Лискинский"} << "";
}

void SummaryTest::noDataAndMissingChoice()
{
    QFETCH(QString, region);
    QFETCH(QString, district);
    QFETCH(QString, year);
    QFETCH(QStringList, log);
    QFETCH(QString, error);
    Workplace place;
    storeRow("tabl1", demoKey(1, 1, 21, 1, 11), table1Values(1));
    Books books;
    const SummaryOutcome out = runSummary({region, district, year}, "stadmo_schet.xlsx", books.opener());
    QCOMPARE(out.log, log);
    QCOMPARE(out.error, error);
    QCOMPARE(books.opened, 0);
}

void SummaryTest::missingTemplateWritesNothing()
{
    Workplace place;
    storeRow("tabl1", demoKey(1, 1, 21, 1, 11), table1Values(1));
    Books books;
    const SummaryOutcome out =
        runSummary({"Воронежская область", "", "2025"}, "nowhere.xlsx", books.opener());
    QCOMPARE(out.log.last(), "Не удалось скопировать шаблон " + QDir::toNativeSeparators(place.path("nowhere.xlsx")));
    QVERIFY(!QFile::exists(place.path("doc/stadmo_schet.xlsx")));
    QCOMPARE(books.opened, 0);
    QVERIFY(!out.written);
}

void SummaryTest::nestedGroupsAreThoseOfTheirOwnStatement()
{
    // A level nested under a value is read once for every value and the
    // value's part taken from it: the groups must be those the level's own
    // statement for that value gives.
    Workplace place;
    const int keys[][5] = {{1, 1, 21, 1, 11}, {1, 2, 21, 1, 12}, {1, 3, 21, 2, 21}, {2, 1, 31, 1, 1},
                           {2, 2, 31, 2, 21}, {2, 4, 11, 1, 11}, {1, 5, 22, 3, 3}};
    int seed = 1;
    for (const auto &k : keys)
        storeRow("tabl1", demoKey(k[0], k[1], k[2], k[3], k[4]), table1Values(seed++));
    const SummaryTableDef table = summaryTables().first();
    SummaryChoice choice{36, std::nullopt, 2025, "Воронежская область", ""};
    MemorySheet sheet;
    GroupProbe probe(table, choice, sheet);
    struct Case {
        QStringList columns, conditions;
        QVariantList bindings;
    };
    const QList<Case> cases{
        {{"kpor"}, {}, {}},
        {{"kpor"}, {"kkh=?"}, {21}},
        {{"kpor"}, {"kkh=?"}, {31}}, // another part of the same level
        {{"kpor"}, {"kkh=?"}, {24}}, // a value without rows
        {{"kpor", "ktip"}, {"kkh=?", "kpor=?"}, {21, 1}},
        {{"ktip"}, {"kkh in (21, 22, 23, 24)", "kpor=?"}, {1}},
        {{"kpor"}, {"kkh<>?"}, {11}}, // a value bound otherwise: a statement of its own
        {{"kh", "kkh", "kpor", "ktip"}, {}, {}},
    };
    for (const Case &c : cases) {
        const QStringList expected = plainGroups(c.columns, c.conditions, c.bindings);
        QCOMPARE(probe.visit(c.columns, c.conditions, c.bindings), expected);
    }
    QVERIFY(!probe.visit({"kpor"}, {"kkh=?"}, {21}).isEmpty());
}

QTEST_GUILESS_MAIN(SummaryTest)
#include "tst_summary.moc"
