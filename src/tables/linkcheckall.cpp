#include "tables/linkcheckall.h"

#include "platform/datamodule.h"
#include "platform/errors.h"
#include "tables/registry.h"
#include "tables/storedrow.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace stadex {

namespace {

qint32 toInt32(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw ConversionError::integer(value.toString());
    return static_cast<qint32>(v);
}

// Reads the named figures of one table for the key: 0 for each when the key
// has no row there, or the sum is empty.
QList<qint32> figures(const QString &select, const QString &table, const RecordKey &key, int count)
{
    QSqlQuery query = dataMdl().run(QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ")
                                        + table + keyCondition(),
                                    keyValues(key));
    QList<qint32> result(count, 0);
    if (query.next())
        for (int i = 0; i < count; ++i)
            result[i] = toInt32(query.value(i));
    return result;
}

qint32 add(qint32 a, qint32 b)
{
    qint32 r;
    if (__builtin_add_overflow(a, b, &r))
        throw Error(QStringLiteral("Integer overflow"));
    return r;
}

qint32 sub(qint32 a, qint32 b)
{
    qint32 r;
    if (__builtin_sub_overflow(a, b, &r))
        throw Error(QStringLiteral("Integer overflow"));
    return r;
}

} // namespace

AllLinksResult LinkCheckAllTables(const RecordKey &key, bool entryWindowOpen,
                                  std::optional<qint32> table15aTotalOnForm)
{
    const auto t1 = figures(QStringLiteral("t131, t101, t111, t121"), QStringLiteral("tabl1"), key, 4);
    const qint32 t131 = t1[0], t101 = t1[1], t111 = t1[2], t121 = t1[3];
    const auto t2 = figures(QStringLiteral("t201, t202, t203"), QStringLiteral("tabl2"), key, 3);
    const qint32 t201 = t2[0], t202 = t2[1], t203 = t2[2];
    const auto t3 = figures(QStringLiteral("t301, t308"), QStringLiteral("tabl3"), key, 2);
    const qint32 t301 = t3[0], t308 = t3[1];
    const qint32 t4229 = figures(QStringLiteral("t4229"), QStringLiteral("tabl4"), key, 1)[0];
    const qint32 t4a229 = figures(QStringLiteral("t4a229"), QStringLiteral("tabl4a"), key, 1)[0];
    const qint32 t5229 = figures(QStringLiteral("t5229"), QStringLiteral("tabl5"), key, 1)[0];
    const qint32 t5a229 = figures(QStringLiteral("t5a229"), QStringLiteral("tabl5a"), key, 1)[0];
    const qint32 t701 = figures(QStringLiteral("t701"), QStringLiteral("tabl7"), key, 1)[0];
    const auto t12 = figures(QStringLiteral("t1210, t1216, t1222, t1228"), QStringLiteral("tabl12"), key, 4);
    const auto t13 = figures(QStringLiteral("t1302, t1307, t1312, t1318, t1323, t1328, t1334, t1339, "
                                            "t1344, t1350, t1355, t1360"),
                             QStringLiteral("tabl13"), key, 12);
    const auto t14 = figures(QStringLiteral("sum(t144), sum(t145), sum(t146)"), QStringLiteral("tabl14"), key, 3);
    const qint32 sumt144 = t14[0], sumt145 = t14[1], sumt146 = t14[2];
    const qint32 t1564 = figures(QStringLiteral("t1564"), QStringLiteral("tabl15"), key, 1)[0];
    const qint32 t15a64 = table15aTotalOnForm
                              ? *table15aTotalOnForm
                              : figures(QStringLiteral("t15a64"), QStringLiteral("tabl15a"), key, 1)[0];

    struct Link {
        bool broken;
        const char *line;
    };
    const auto threeOf13 = [&](int first) { return add(add(t13[first], t13[first + 1]), t13[first + 2]); };
    const Link links[] = {
        {t131 != t201, "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(1) Количество коров из Табл.2."},
        {t131 != t701, "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(1) Коровы\\Всего в стаде из Табл.7."},
        {t131 != sumt144, "Значение ячейки(31) Коровы\\Всего пробонитировано из Табл.1 не равно Значению ячейки(4) Коровы\\Всех возрастов из Табл.14."},
        {sub(sub(sub(t101, t111), t121), t131) != sumt146, "Разность значений ячеек(1-11-21-31) из Табл.1 не равно Значению ячейки(6) Телки\\Всех возрастов из Табл.14."},
        {t111 != t1564, "Значение ячейки(11) Быки-производители\\Всего пробонитировано из Табл.1 не равно Значению ячейки(64) Итого быков\\Всего в группе из Табл.15."},
        {sub(t201, t203) != t301, "Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Разности значений ячеек(1 и 3) из Табл.2."},
        {t701 != t201, "Значение ячейки(1) Коровы\\Всего в стаде из Табл.7 не равно Значению ячейки(1) Количество коров из Табл.2."},
        {sumt145 != t202, "Значение ячейки(5) Коровы\\Из них первого отела из Табл.14 не равно Значению ячейки(2) 1 отел всего из Табл.2."},
        {sumt144 != t201, "Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) Количество коров из Табл.2."},
        {t301 != t4229, "Значение ячейки(1) Все поголовье\\Всего из Табл.3 не равно Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.4."},
        {t4a229 > t4229, "Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.4a не должно быть больше Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.4."},
        {t308 != t5229, "Значение ячейки(8) 1 лактация\\Всего из Табл.3 не равно Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.5."},
        {t5a229 > t5229, "Значению ячейки(229) Всего коров\\Всего коров в группе из Табл.5a не должно быть больше Значения ячейки(229) Всего коров\\Всего коров в группе из Табл.5."},
        {sumt144 != t701, "Значение ячейки(4) Коровы\\Всех возрастов из Табл.14 не равно Значению ячейки(1) Коровы\\Всего в стаде из Табл.7."},
        {threeOf13(0) > t12[0], "Значение ячейки(8) Коровы\\50% из Табл.12 не должно быть меньше Суммы значений ячеек(1,6 и 11) из Табл.13."},
        {threeOf13(3) > t12[1], "Значение ячейки(13) Коровы\\75% из Табл.12 не должно быть меньше Суммы значений ячеек(16,21 и 26) из Табл.13."},
        {threeOf13(6) > t12[2], "Значение ячейки(18) Коровы\\87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(31,36 и 41) из Табл.13."},
        {threeOf13(9) > t12[3], "Значение ячейки(23) Коровы\\более 87,5% из Табл.12 не должно быть меньше Суммы значений ячеек(46,51 и 56) из Табл.13."},
        {t15a64 > t1564, "Значению ячейки(64) Итого быков\\Всего в группе из Табл.15a не должно быть больше Значения ячейки(64) Итого быков\\Всего в группе из Табл.15."},
    };

    AllLinksResult result;
    for (const Link &link : links) {
        if (link.broken) {
            result.lines.append(QString::fromUtf8(link.line));
            result.passed = false;
        }
    }
    if (!entryWindowOpen)
        return result;
    if (!result.passed) {
        result.lines.append(QStringLiteral("ИСПРАВЬТЕ ОШИБКИ!"));
        return result;
    }
    result.lines.append(QStringLiteral("НЕТ ошибок межтабличной увязки.Продолжайте ввод!Переходите к счету!"));
    for (const ReportTable &table : reportTables()) {
        QSqlQuery query = dataMdl().run(
            QStringLiteral("SELECT kobl FROM ") + table.dataTable + keyCondition(), keyValues(key));
        if (!query.next())
            result.lines.append(table.dataTable + QStringLiteral(" не заполнена!"));
    }
    return result;
}

} // namespace stadex
