#include "maintenance/exchange.h"

#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "tables/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QUrl>

#include <cmath>

namespace stadex {

const char kFirstSettingsNotice[] =
    "Выбирайте пункт меню НАСТРОЙКА и сделайте первоначальную настройку.";

namespace {
const QString kAttached = QStringLiteral("exchange");

QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Columns of a table in the given schema ("main" or the attached file), in
// table order; empty when the table is not there.
QStringList columnsOf(const QString &table, const QString &schema)
{
    QStringList columns;
    QSqlQuery query = dataMdl().run(
        QStringLiteral("select name from pragma_table_info(?, ?) order by cid"), {table, schema});
    while (query.next())
        columns.append(query.value(0).toString());
    return columns;
}

QString columnList(const QStringList &columns)
{
    QStringList parts;
    for (const QString &column : columns)
        parts.append(quoted(column));
    return parts.join(u',');
}

QString sqliteUri(const QString &path, const char *mode)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
           + QStringLiteral("?mode=") + QString::fromLatin1(mode);
}

// Attaches a file under the exchange name for the life of the object. The
// statements run on it must be finished before the object goes.
class Attachment {
public:
    Attachment(const QString &path, const char *mode)
    {
        dataMdl().run(QStringLiteral("attach database ? as exchange"), {sqliteUri(path, mode)});
    }
    ~Attachment()
    {
        try {
            dataMdl().run(QStringLiteral("detach database exchange"));
        } catch (const Error &) {
            // The connection is closed or already detached; nothing to undo.
        }
    }
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;
};

QStringList dataTableNames()
{
    QStringList names;
    for (const ReportTable &table : reportTables())
        names.append(table.dataTable);
    return names;
}

// Gives the attached outgoing file exactly the tables sent, each with the
// name and columns it has in the working database and no rows: whatever
// else the template holds goes, so a sent file never carries empty
// reference books that a receive would take.
void shapeOutgoingFile(const QStringList &tables)
{
    QStringList present;
    QSqlQuery list = dataMdl().run(QStringLiteral(
        "select name from exchange.sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\'"));
    while (list.next())
        present.append(list.value(0).toString());
    list.finish();
    for (const QString &table : std::as_const(present))
        dataMdl().run(QStringLiteral("drop table exchange.%1").arg(quoted(table)));
    for (const QString &table : tables) {
        QStringList columns;
        QSqlQuery info = dataMdl().run(
            QStringLiteral("select name, type from pragma_table_info(?, 'main') order by cid"), {table});
        while (info.next())
            columns.append((quoted(info.value(0).toString()) + u' ' + info.value(1).toString()).trimmed());
        if (columns.isEmpty())
            throw Error(QStringLiteral("В базе данных нет таблицы %1.").arg(table));
        dataMdl().run(QStringLiteral("create table exchange.%1 (%2)").arg(quoted(table), columns.join(u',')));
    }
}

// Copies the selected rows of one table into the attached outgoing file;
// the number of rows copied.
int SendTable(const QString &table, const QString &condition, const QVariantList &values)
{
    const QString columns = columnList(columnsOf(table, QStringLiteral("main")));
    QSqlQuery query = dataMdl().run(
        QStringLiteral("insert into exchange.%1 (%2) select %2 from main.%1 where %3")
            .arg(quoted(table), columns, condition),
        values);
    return query.numRowsAffected();
}

// Replaces one reference book by the attached incoming file's; districts and
// farms only of the region. The number of rows taken.
int ReceiveTable(const QString &book, int region)
{
    const bool byRegion = book == QStringLiteral("kodra") || book == QStringLiteral("kodxoz");
    const QString columns = columnList(columnsOf(book, QStringLiteral("main")));
    dataMdl().run(QStringLiteral("delete from main.%1").arg(quoted(book)));
    QSqlQuery query = dataMdl().run(
        QStringLiteral("insert into main.%1 (%2) select %2 from exchange.%1%3")
            .arg(quoted(book), columns, byRegion ? QStringLiteral(" where kodr=?") : QString()),
        byRegion ? QVariantList{region} : QVariantList{});
    return query.numRowsAffected();
}

// What a reference book's rows must hold: the columns that make a row's key
// (unique within the book), the names that must not be empty, and the
// numbers that may be left empty.
struct BookRules {
    QStringList key;
    QStringList names;
    QStringList mayBeEmpty;
};

const QHash<QString, BookRules> &bookRules()
{
    static const QHash<QString, BookRules> rules{
        {QStringLiteral("spobl"), {{"kod"}, {"im"}, {"okrug"}}},
        {QStringLiteral("kodra"), {{"kodr", "kodraj"}, {"im"}, {}}},
        {QStringLiteral("kodxoz"), {{"kodr", "kodraj", "kodx"}, {"im"}, {}}},
        {QStringLiteral("sppor"), {{"kod"}, {"im"}, {"breed", "gr"}}},
        {QStringLiteral("sklin"), {{"gr", "kod"}, {"im"}, {}}},
        {QStringLiteral("kodup"), {{"kodr", "kodu"}, {}, {}}},
        {QStringLiteral("kodst"), {{"kodr"}, {"im"}, {}}},
        {QStringLiteral("kodkx"), {{"kkx"}, {"imy"}, {}}},
        {QStringLiteral("kodkb"), {{"kodr"}, {"im"}, {}}},
        {QStringLiteral("kokr"), {{"kod"}, {"im"}, {}}},
    };
    return rules;
}

// A value as the working database's INTEGER column keeps it: a whole
// number, also when written as text or as a real without a fraction.
std::optional<qint64> wholeNumber(const QVariant &value, const QString &type)
{
    if (type == u"integer")
        return value.toLongLong();
    if (type == u"real") {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            return qint64(number);
        return std::nullopt;
    }
    if (type == u"text") {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

QString shown(const QVariant &value, const QString &type)
{
    if (type == u"null")
        return QStringLiteral("пусто");
    if (type == u"blob")
        return QStringLiteral("двоичные данные");
    return u'"' + value.toString() + u'"';
}

// Why the rows of one book in the attached file cannot be taken; empty when
// they can. Rows are counted from 1 in the file's order.
QString badRowOf(const QString &book)
{
    const BookRules &rules = bookRules().value(book);
    QStringList columns;
    QStringList types;
    QSqlQuery info = dataMdl().run(
        QStringLiteral("select lower(name), lower(type) from pragma_table_info(?, 'main') order by cid"), {book});
    while (info.next()) {
        columns.append(info.value(0).toString());
        types.append(info.value(1).toString());
    }
    info.finish();
    QStringList selected;
    for (const QString &column : std::as_const(columns))
        selected << QStringLiteral("typeof(%1)").arg(quoted(column)) << quoted(column);
    QSqlQuery rows = dataMdl().run(QStringLiteral("select %1 from exchange.%2 order by rowid")
                                       .arg(selected.join(u','), quoted(book)));
    QHash<QString, int> keys; // key -> first row holding it
    for (int row = 1; rows.next(); ++row) {
        const auto refuse = [&](const QString &why) {
            return QStringLiteral("в таблице %1, строка %2: %3").arg(book).arg(row).arg(why);
        };
        QStringList key;
        for (int i = 0; i < columns.size(); ++i) {
            const QString &column = columns.at(i);
            const QString type = rows.value(2 * i).toString();
            const QVariant value = rows.value(2 * i + 1);
            if (types.at(i) == u"integer") {
                if (type == u"null") {
                    if (!rules.mayBeEmpty.contains(column))
                        return refuse(QStringLiteral("пустой код в столбце %1").arg(column));
                    continue;
                }
                const std::optional<qint64> number = wholeNumber(value, type);
                if (!number)
                    return refuse(QStringLiteral("в столбце %1 не целое число: %2").arg(column, shown(value, type)));
                if (rules.key.contains(column))
                    key.append(QString::number(*number));
            } else if (type == u"blob") {
                return refuse(QStringLiteral("в столбце %1 двоичные данные вместо текста").arg(column));
            } else if (rules.names.contains(column) && (type == u"null" || value.toString().trimmed().isEmpty())) {
                return refuse(QStringLiteral("пустое наименование в столбце %1").arg(column));
            }
        }
        const QString joined = key.join(u',');
        const auto first = keys.constFind(joined);
        if (first != keys.cend())
            return refuse(QStringLiteral("повторяет ключ (%1) строки %2").arg(joined).arg(*first));
        keys.insert(joined, row);
    }
    return {};
}

// Why an incoming file cannot replace the books; empty when it can. A file
// may lack some books (a workstation's own outgoing file carries only
// districts and farms): those stay as they are. A file with none is foreign.
// Every value of the books it carries is checked before any is taken.
QString refusalOf()
{
    bool anyBook = false;
    for (const QString &book : receivedBooks()) {
        const QStringList wanted = columnsOf(book, QStringLiteral("main"));
        const QStringList present = columnsOf(book, kAttached);
        if (present.isEmpty())
            continue;
        anyBook = true;
        for (const QString &column : wanted)
            if (!present.contains(column, Qt::CaseInsensitive))
                return QStringLiteral("в таблице %1 нет столбца %2").arg(book, column);
    }
    if (!anyBook)
        return QStringLiteral("в файле нет справочников");
    for (const QString &book : receivedBooks()) {
        if (columnsOf(book, kAttached).isEmpty())
            continue;
        const QString bad = badRowOf(book);
        if (!bad.isEmpty())
            return bad;
    }
    return {};
}
} // namespace

bool awaitingFirstBooks()
{
    return !readSettings() && dataMdl().scalar(QStringLiteral("select count(*) from spobl")).toInt() == 0;
}

std::optional<Settings> readSettings()
{
    QSqlQuery query = dataMdl().run(QStringLiteral("select cobl, god from k1obl"));
    if (!query.next())
        return std::nullopt;
    bool regionOk = false;
    bool yearOk = false;
    Settings settings;
    settings.region = query.value(0).toString().trimmed().toInt(&regionOk);
    settings.year = query.value(1).toString().trimmed().toInt(&yearOk);
    if (!regionOk || !yearOk)
        return std::nullopt;
    return settings;
}

const QStringList &receivedBooks()
{
    static const QStringList books{"spobl", "kodra", "kodxoz", "sppor", "sklin",
                                   "kodup", "kodst", "kodkx", "kodkb", "kokr"};
    return books;
}

QString CreateNameForOutFile(int region, const QDateTime &time)
{
    return QString::number(region) + QStringLiteral("stadex")
           + time.toString(QStringLiteral("ddMMyyHHmm")) + QStringLiteral(".db");
}

SendResult sendRegion(const QString &exeDir, const QDateTime &time, const LogSink &log)
{
    const std::optional<Settings> settings = readSettings();
    if (!settings)
        throw Error(QString::fromUtf8(kFirstSettingsNotice));

    const QString outDir = exeDir + QStringLiteral("out");
    if (!QDir().mkpath(outDir))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(outDir)));
    const QString blankName = QStringLiteral("stadexblank.db");
    const QString blank = exeDir + blankName;
    if (!QFileInfo::exists(blank))
        TDataMdl::createDatabase(blank);
    const QString outFile = outDir + u'/' + CreateNameForOutFile(settings->region, time);
    QFile::remove(outFile);
    if (!QFile::copy(blank, outFile))
        throw Error(QStringLiteral("Не удалось скопировать шаблон ") + blankName);

    AppState &state = appState();
    state.key.kobl = QString::number(settings->region);
    state.key.god = QString::number(settings->year);
    const QString regionName =
        dataMdl().scalar(QStringLiteral("select im from spobl where kod=?"), {settings->region}).toString();

    log(QStringLiteral("Формируется информация для передачи в ЦЕНТР для ") + regionName
        + QStringLiteral(" за ") + state.key.god + QStringLiteral(" г."));
    log(QStringLiteral("Если нужна информация за другой год или от др. Региона - необходимо"));
    log(QStringLiteral("выбрать нужный год/Регион в пункте меню Настройка\\Выбор года."));

    struct Selection {
        QString table;
        QString condition;
        QVariantList values;
    };
    QList<Selection> selections{
        {QStringLiteral("kodra"), QStringLiteral("kodr=?"), {settings->region}},
        {QStringLiteral("kodxoz"), QStringLiteral("kodr=?"), {settings->region}}};
    for (const QString &table : dataTableNames())
        selections.append({table, QStringLiteral("god=? and kobl=?"), {settings->year, settings->region}});

    SendResult result;
    QStringList lines;
    try {
        Attachment attachment(outFile, "rw");
        {
            Transaction transaction(dataMdl().database());
            QStringList sent;
            for (const Selection &selection : selections)
                sent.append(selection.table);
            shapeOutgoingFile(sent);
            for (const Selection &selection : selections) {
                const int count = SendTable(selection.table, selection.condition, selection.values);
                if (count > 0) {
                    result.sentSomething = true;
                    lines.append(QStringLiteral("В таблицу %1 добавлено %2 записей.").arg(selection.table).arg(count));
                } else {
                    lines.append(QStringLiteral("В таблицу %1 ничего не добавлено.").arg(selection.table));
                }
            }
            transaction.commit();
        }
    } catch (...) {
        QFile::remove(outFile);
        throw;
    }
    for (const QString &line : lines)
        log(line);

    if (result.sentSomething) {
        result.file = outFile;
        log(QStringLiteral("Не забудьте отправить файл ") + QDir::toNativeSeparators(outFile)
            + QStringLiteral("."));
    } else {
        QFile::remove(outFile);
        log(QStringLiteral("Все таблицы пустые. Нечего отправлять."));
    }
    return result;
}

void receiveFiles(const QString &exeDir, const LogSink &log)
{
    const std::optional<Settings> settings = readSettings();
    const bool firstBooks = !settings && awaitingFirstBooks();
    if (!settings && !firstBooks)
        throw Error(QString::fromUtf8(kFirstSettingsNotice));

    const QString inDir = exeDir + QStringLiteral("in");
    QDir().mkpath(inDir + QStringLiteral("/arch"));
    log(QStringLiteral("Прием информации. Подождите! Процесс может занять некоторое время."));

    const QStringList files = QDir(inDir).entryList({QStringLiteral("*.db")},
                                                    QDir::Files | QDir::Hidden | QDir::System,
                                                    QDir::Name);
    for (const QString &name : files) {
        log(QStringLiteral("Обрабатываем файл ") + name + QStringLiteral("."));
        QStringList lines;
        QString refusal;
        try {
            std::optional<Attachment> attachment;
            try {
                attachment.emplace(inDir + u'/' + name, "ro");
                refusal = refusalOf();
            } catch (const Error &e) {
                refusal = QStringLiteral("файл не читается как база данных (%1)").arg(e.message());
            }
            if (refusal.isEmpty()) {
                Transaction transaction(dataMdl().database());
                for (const QString &book : receivedBooks()) {
                    if (columnsOf(book, kAttached).isEmpty()) {
                        lines.append(QStringLiteral("Таблицы %1 нет в файле, справочник не изменен.").arg(book));
                        continue;
                    }
                    if (!settings && (book == QStringLiteral("kodra") || book == QStringLiteral("kodxoz"))) {
                        lines.append(QStringLiteral("Таблица %1 будет принята после настройки.").arg(book));
                        continue;
                    }
                    const int count = ReceiveTable(book, settings ? settings->region : 0);
                    if (count > 0)
                        lines.append(QStringLiteral("В таблицу %1 добавлено/изменено %2 записей.")
                                         .arg(book).arg(count));
                    else
                        lines.append(QStringLiteral("В таблицу %1 ничего не добавлено.").arg(book));
                }
                transaction.commit();
            }
        } catch (const Error &e) {
            refusal = e.message();
        }
        if (refusal.isEmpty()) {
            for (const QString &line : lines)
                log(line);
        } else {
            log(QStringLiteral("Файл %1 не принят, данные не изменены: %2.").arg(name, refusal));
        }
    }
    log(QStringLiteral("Прием закончен! Не забудьте сжать базу!"));
    if (firstBooks)
        log(QString::fromUtf8(kFirstSettingsNotice)
            + QStringLiteral(" Затем примите файл еще раз: районы и хозяйства принимаются для региона настройки."));
}

} // namespace stadex
