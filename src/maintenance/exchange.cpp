#include "maintenance/exchange.h"

#include "maintenance/upkeep.h"
#include "platform/datamodule.h"
#include "platform/state.h"
#include "platform/errors.h"
#include "tables/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUrl>
#include <QUuid>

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

// A read that stopped on an error before its last row.
class ReadError : public Error {
public:
    explicit ReadError(const QSqlError &error) : Error(errorText(error)), m_error(error) {}
    const QSqlError &error() const { return m_error; }

private:
    QSqlError m_error;
};

// A loop over next() ends on the last row and on an error alike: this tells
// them apart, after the loop.
void checkReadToTheEnd(const QSqlQuery &query)
{
    if (query.lastError().isValid() || !query.isActive())
        throw ReadError(query.lastError());
}

// Why an incoming file cannot be read, in the operator's words; damage is
// named as such.
QString unreadable(const QSqlError &error)
{
    return error.isValid() ? errorText(error) : QStringLiteral("Чтение файла прервано.");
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
    checkReadToTheEnd(query);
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

// SQLite's own check of every page of an incoming file, read on a
// connection of its own before anything of it is taken; why the file cannot
// be taken, empty when the check finds nothing wrong.
QString incomingDamage(const QString &path)
{
    const QString name = QStringLiteral("stadex-incoming-") + QUuid::createUuid().toString();
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(sqliteUri(path, "ro"));
        if (!db.open()) {
            why = unreadable(db.lastError());
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("pragma quick_check(1)"))) {
                why = unreadable(query.lastError());
            } else if (!query.next()) {
                why = unreadable(query.lastError());
            } else {
                // The verdict on one line of the log, without the schema
                // name SQLite puts before it.
                const QString verdict = query.value(0)
                                            .toString()
                                            .remove(QStringLiteral("*** in database main ***"))
                                            .simplified();
                if (verdict != u"ok")
                    why = damagedText(verdict);
            }
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return why;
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
    checkReadToTheEnd(list);
    list.finish();
    for (const QString &table : std::as_const(present))
        dataMdl().run(QStringLiteral("drop table exchange.%1").arg(quoted(table)));
    for (const QString &table : tables) {
        QStringList columns;
        QSqlQuery info = dataMdl().run(
            QStringLiteral("select name, type from pragma_table_info(?, 'main') order by cid"), {table});
        while (info.next())
            columns.append((quoted(info.value(0).toString()) + u' ' + info.value(1).toString()).trimmed());
        checkReadToTheEnd(info);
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

// One reference book of the attached file as a receive takes it: the
// working database's columns and the file's rows, each whole-number column
// holding the number itself however the file stored it, so that the rows
// checked are the rows taken and the region is told by the number.
struct IncomingBook {
    QStringList columns;
    QList<QVariantList> rows;
    int regionColumn = -1; // kodr, the region of a district or farm
};

// Reads one book of the attached file into `incoming`; why its rows cannot
// be taken, empty when they can. Rows are counted from 1 in the file's order.
QString readBook(const QString &book, IncomingBook &incoming)
{
    const BookRules &rules = bookRules().value(book);
    QStringList columns;
    QStringList types;
    QSqlQuery info = dataMdl().run(
        QStringLiteral("select name, lower(type) from pragma_table_info(?, 'main') order by cid"), {book});
    while (info.next()) {
        incoming.columns.append(info.value(0).toString());
        columns.append(info.value(0).toString().toLower());
        types.append(info.value(1).toString());
    }
    checkReadToTheEnd(info);
    info.finish();
    incoming.regionColumn = int(columns.indexOf(QStringLiteral("kodr")));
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
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QString &column = columns.at(i);
            const QString type = rows.value(2 * i).toString();
            const QVariant value = rows.value(2 * i + 1);
            if (types.at(i) == u"integer") {
                if (type == u"null") {
                    if (!rules.mayBeEmpty.contains(column))
                        return refuse(QStringLiteral("пустой код в столбце %1").arg(column));
                    values.append(QVariant());
                    continue;
                }
                const std::optional<qint64> number = wholeNumber(value, type);
                if (!number)
                    return refuse(QStringLiteral("в столбце %1 не целое число: %2").arg(column, shown(value, type)));
                if (rules.key.contains(column))
                    key.append(QString::number(*number));
                values.append(*number);
            } else if (type == u"blob") {
                return refuse(QStringLiteral("в столбце %1 двоичные данные вместо текста").arg(column));
            } else if (rules.names.contains(column) && (type == u"null" || value.toString().trimmed().isEmpty())) {
                return refuse(QStringLiteral("пустое наименование в столбце %1").arg(column));
            } else if (type == u"null") {
                values.append(QVariant());
            } else if (type == u"text") {
                // An empty text stays empty, never becomes a missing value.
                values.append(value.toString().isEmpty() ? QVariant(QStringLiteral("")) : value);
            } else {
                values.append(value);
            }
        }
        const QString joined = key.join(u',');
        const auto first = keys.constFind(joined);
        if (first != keys.cend())
            return refuse(QStringLiteral("повторяет ключ (%1) строки %2").arg(joined).arg(*first));
        keys.insert(joined, row);
        incoming.rows.append(values);
    }
    // A damaged page ends the loop as the last row does; the rows read so
    // far are not the book.
    checkReadToTheEnd(rows);
    return {};
}

// Reads the books an incoming file carries into `books` (a book the file
// lacks is not there); why the file cannot replace the books, empty when it
// can. A file may lack some books (a workstation's own outgoing file carries
// only districts and farms): those stay as they are. A file with none is
// foreign. Every value of the books it carries is checked before any is taken.
QString readIncoming(QHash<QString, IncomingBook> &books)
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
        IncomingBook &incoming = books[book];
        const QString bad = readBook(book, incoming);
        if (!bad.isEmpty())
            return bad;
    }
    return {};
}

// Replaces one reference book by the incoming file's; districts and farms
// only of the region (all when no region is given). The number of rows taken.
int ReceiveTable(const QString &book, const IncomingBook &incoming, std::optional<int> region)
{
    const int regionColumn = region ? incoming.regionColumn : -1;
    dataMdl().run(QStringLiteral("delete from main.%1").arg(quoted(book)));
    QStringList marks;
    for (qsizetype i = 0; i < incoming.columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery insert = dataMdl().prepare(QStringLiteral("insert into main.%1 (%2) values (%3)")
                                             .arg(quoted(book), columnList(incoming.columns), marks.join(u',')));
    int count = 0;
    for (const QVariantList &row : incoming.rows) {
        if (regionColumn >= 0 && row.at(regionColumn).toLongLong() != *region)
            continue;
        for (int i = 0; i < row.size(); ++i)
            insert.bindValue(i, row.at(i));
        TDataMdl::exec(insert);
        ++count;
    }
    return count;
}

const QString kPartSuffix = QStringLiteral(".part");

// Removes a database file and the journals SQLite may have left beside it.
void removeWithJournals(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A file being built, removed with its journals unless it got its finished
// name first.
class PartFile {
public:
    explicit PartFile(const QString &path) : m_path(path) { removeWithJournals(m_path); }
    ~PartFile() { removeWithJournals(m_path); }
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;
    QString path() const { return m_path; }

private:
    QString m_path;
};

// The empty template, written beside its name and renamed into place, so
// that a send stopped meanwhile never leaves half a template behind.
void createBlank(const QString &blank)
{
    const PartFile part(blank + kPartSuffix);
    TDataMdl::createDatabase(part.path());
    QString why;
    if (!replaceFile(part.path(), blank, &why))
        throw Error(QStringLiteral("Не удалось записать шаблон %1: %2").arg(QDir::toNativeSeparators(blank), why));
}
} // namespace

void removeUnfinishedSends(const QString &exeDir)
{
    const QDir out(exeDir + QStringLiteral("out"));
    const QStringList parts = out.entryList({QStringLiteral("*.db.part"), QStringLiteral("*.db.part-journal"),
                                             QStringLiteral("*.db.part-wal"), QStringLiteral("*.db.part-shm")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : parts)
        QFile::remove(out.filePath(name));
}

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
        createBlank(blank);
    // The send is built under a name the office never takes and gets its
    // own name only once it is whole and closed; what a stopped send left
    // goes first.
    removeUnfinishedSends(exeDir);
    const QString outFile = outDir + u'/' + CreateNameForOutFile(settings->region, time);
    const PartFile part(outFile + kPartSuffix);
    if (!QFile::copy(blank, part.path())) {
        // A disk without room for the template is named as the cause.
        const bool full = QStorageInfo(outDir).bytesAvailable() < QFileInfo(blank).size();
        throw Error(QStringLiteral("Не удалось скопировать шаблон ") + blankName
                    + (full ? QStringLiteral(": ") + asClause(diskFullText()) + u'.' : QString()));
    }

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
    {
        Attachment attachment(part.path(), "rw");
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
    if (result.sentSomething) {
        QString why;
        if (!replaceFile(part.path(), outFile, &why))
            throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(outFile), why));
    } else {
        // As a send of the same minute overwrites an earlier one, an empty
        // one leaves no file of that name.
        QFile::remove(outFile);
    }
    for (const QString &line : lines)
        log(line);

    if (result.sentSomething) {
        result.file = outFile;
        log(QStringLiteral("Не забудьте отправить файл ") + QDir::toNativeSeparators(outFile)
            + QStringLiteral("."));
    } else {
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

    // Regular files only: opening a pipe or a device named *.db would wait
    // for a writer that never comes.
    QStringList files;
    const QFileInfoList entries = QDir(inDir).entryInfoList({QStringLiteral("*.db")},
                                                            QDir::Files | QDir::Hidden | QDir::System,
                                                            QDir::Name);
    for (const QFileInfo &entry : entries)
        if (entry.isFile())
            files.append(entry.fileName());
    for (const QString &name : std::as_const(files)) {
        log(QStringLiteral("Обрабатываем файл ") + name + QStringLiteral("."));
        QStringList lines;
        QString refusal;
        try {
            QHash<QString, IncomingBook> books;
            const QString path = inDir + u'/' + name;
            // A damaged file is refused whole, before any of it is read.
            refusal = incomingDamage(path);
            if (refusal.isEmpty()) {
                try {
                    const Attachment attachment(path, "ro");
                    refusal = readIncoming(books);
                } catch (const ReadError &e) {
                    refusal = unreadable(e.error());
                } catch (const Error &e) {
                    refusal = e.message();
                }
            }
            if (refusal.isEmpty()) {
                Transaction transaction(dataMdl().database());
                for (const QString &book : receivedBooks()) {
                    const auto incoming = books.constFind(book);
                    if (incoming == books.cend()) {
                        lines.append(QStringLiteral("Таблицы %1 нет в файле, справочник не изменен.").arg(book));
                        continue;
                    }
                    const bool byRegion = book == QStringLiteral("kodra") || book == QStringLiteral("kodxoz");
                    if (!settings && byRegion) {
                        lines.append(QStringLiteral("Таблица %1 будет принята после настройки.").arg(book));
                        continue;
                    }
                    const int count = ReceiveTable(book, *incoming,
                                                   byRegion ? std::optional<int>(settings->region) : std::nullopt);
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
            log(QStringLiteral("Файл %1 не принят, данные не изменены: %2.").arg(name, asClause(refusal)));
        }
    }
    log(QStringLiteral("Прием закончен! Не забудьте сжать базу!"));
    if (firstBooks)
        log(QString::fromUtf8(kFirstSettingsNotice)
            + QStringLiteral(" Затем примите файл еще раз: районы и хозяйства принимаются для региона настройки."));
}

} // namespace stadex
