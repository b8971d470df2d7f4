/*
 * Checks and writes the districts (kodra, keyed by kodr and kodraj) and farms (kodxoz, keyed by
 * kodr, kodraj and kodx) for the two editors. Each add or rename keeps one order of steps.
 * checkInput looks for empty fields and a numeric code. An add then checks that the code is free
 * within its parent. Then comes a name check among the parent's other rows, and only after that
 * the INSERT or UPDATE. The first failing step fills the CodifierFinding and returns it. result
 * turns the write's row count into the finding's written flag and message.
 */
#include "refbooks/codifiers.h"

#include "platform/datamodule.h"
#include "platform/lookup.h"
#include "platform/errors.h"

#include <QSqlQuery>

namespace stadex {

namespace {

const QString kRecordAdded = QStringLiteral("Запись добавлена!");
const QString kRecordNotAdded = QStringLiteral("Запись не была добавлена!");
const QString kRecordChanged = QStringLiteral("Запись изменена!");
const QString kRecordNotChanged = QStringLiteral("Запись не была изменена!");
const QString kNameNotUnique = QStringLiteral("Наименование должно быть уникальным!");

// Holds the two notices that differ between districts and farms; the other notices are shared.
struct Texts {
    QString required;
    QString codeNotUnique;
};

const Texts kDistrictTexts{
    QStringLiteral("Код и наименование Района являются обязательными для ввода!"),
    QStringLiteral("Код Района должен быть уникальным!")};
const Texts kFarmTexts{
    QStringLiteral("Код и наименование Организации являются обязательными для ввода!"),
    QStringLiteral("Код Организации должен быть уникальным!")};

int nextCode(const QString &sql, const QVariantList &values)
{
    const QVariant max = dataMdl().scalar(sql, values);
    // max() over no rows gives null, read as 0, so the first code is 1. With codes 1, 2 and 5
    // present the proposal is 6, not the gap 3.
    return (max.isNull() ? 0 : max.toInt()) + 1;
}

// The code as a number: digits only (leading zeros drop away).
std::optional<int> parseCode(const QString &text)
{
    const QString digits = text.trimmed();
    // Nine digits at most keep the value within int: 999999999 fits, while ten digits might not.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return digits.toInt();
}

// The checks common to both modes; the parsed code when they pass.
std::optional<int> checkInput(const Texts &texts, const QString &codeText, const QString &name,
                              CodifierFinding &finding)
{
    // Whitespace-only input counts as empty. This notice leaves focusCode false, so the focus does
    // not move.
    if (codeText.trimmed().isEmpty() || name.trimmed().isEmpty()) {
        finding.message = texts.required;
        return std::nullopt;
    }
    const std::optional<int> code = parseCode(codeText);
    // A bad code takes its message from ConversionError for the raw text and asks for the code
    // edit's focus. The nullopt returned stops the caller before any database write.
    if (!code) {
        finding.message = ConversionError::integer(codeText).message();
        finding.focusCode = true;
    }
    return code;
}

// True when another row of the parent (code differs) bears the name, letter
// case aside. Rows come as (code, name).
bool nameTaken(const QString &sql, const QVariantList &values, std::optional<int> ownCode,
               const QString &name)
{
    // Rows are compared here rather than in SQL so that sameName decides equality, with both sides
    // trimmed.
    QSqlQuery query = dataMdl().run(sql, values);
    while (query.next()) {
        // Skipping the row's own code lets a rename keep its name or change only its letter case.
        // An add passes nullopt and compares every row.
        if (ownCode && query.value(0).toInt() == *ownCode)
            continue;
        if (sameName(query.value(1).toString().trimmed(), name.trimmed()))
            return true;
    }
    return false;
}

bool districtNameTaken(int region, std::optional<int> ownCode, const QString &name)
{
    return nameTaken(QStringLiteral("select kodraj, im from kodra where kodr=?"), {region}, ownCode,
                     name);
}

bool farmNameTaken(int region, int district, std::optional<int> ownCode, const QString &name)
{
    return nameTaken(QStringLiteral("select kodx, im from kodxoz where kodr=? and kodraj=?"),
                     {region, district}, ownCode, name);
}

CodifierFinding result(int affected, const QString &done, const QString &notDone)
{
    CodifierFinding finding;
    // numRowsAffected gives -1 when the driver cannot tell, and that too reads as not written.
    finding.written = affected > 0;
    finding.message = finding.written ? done : notDone;
    return finding;
}

} // namespace

int nextDistrictCode(int region)
{
    return nextCode(QStringLiteral("SELECT max(kodraj) FROM kodra WHERE kodr=?"), {region});
}

int nextFarmCode(int region, int district)
{
    return nextCode(QStringLiteral("SELECT max(kodx) FROM kodxoz WHERE kodr=? AND kodraj=?"),
                    {region, district});
}

CodifierFinding addDistrict(int region, const QString &codeText, const QString &name)
{
    CodifierFinding finding;
    const std::optional<int> code = checkInput(kDistrictTexts, codeText, name, finding);
    if (!code)
        return finding;
    // The code is checked before the name, so a taken code is reported first and focuses the code
    // edit. A valid value from the lookup means a row with this code exists.
    if (dataMdl().scalar(QStringLiteral("SELECT kodraj FROM kodra WHERE kodr=? AND kodraj=?"),
                         {region, *code}).isValid()) {
        finding.message = kDistrictTexts.codeNotUnique;
        finding.focusCode = true;
        return finding;
    }
    if (districtNameTaken(region, std::nullopt, name)) {
        finding.message = kNameNotUnique;
        return finding;
    }
    const QSqlQuery insert = dataMdl().run(
        QStringLiteral("INSERT INTO kodra (kodr,kodraj,im) VALUES (?,?,?)"), {region, *code, name});
    return result(insert.numRowsAffected(), kRecordAdded, kRecordNotAdded);
}

CodifierFinding renameDistrict(int region, const QString &codeText, const QString &name)
{
    CodifierFinding finding;
    const std::optional<int> code = checkInput(kDistrictTexts, codeText, name, finding);
    if (!code)
        return finding;
    // There is no code-exists check. When the code is absent, the UPDATE affects no rows and the
    // finding gives the not-changed notice.
    if (districtNameTaken(region, code, name)) {
        finding.message = kNameNotUnique;
        return finding;
    }
    const QSqlQuery update = dataMdl().run(
        QStringLiteral("UPDATE kodra SET im=? WHERE kodr=? AND kodraj=?"), {name, region, *code});
    return result(update.numRowsAffected(), kRecordChanged, kRecordNotChanged);
}

CodifierFinding addFarm(int region, int district, const QString &codeText, const QString &name)
{
    CodifierFinding finding;
    const std::optional<int> code = checkInput(kFarmTexts, codeText, name, finding);
    if (!code)
        return finding;
    // Farm codes need only be unique within their district: the lookup binds region, district and
    // code together.
    if (dataMdl().scalar(
            QStringLiteral("SELECT kodx FROM kodxoz WHERE kodr=? AND kodraj=? AND kodx=?"),
            {region, district, *code}).isValid()) {
        finding.message = kFarmTexts.codeNotUnique;
        finding.focusCode = true;
        return finding;
    }
    if (farmNameTaken(region, district, std::nullopt, name)) {
        finding.message = kNameNotUnique;
        return finding;
    }
    const QSqlQuery insert =
        dataMdl().run(QStringLiteral("INSERT INTO kodxoz (kodr,kodraj,kodx,im) VALUES (?,?,?,?)"),
                      {region, district, *code, name});
    return result(insert.numRowsAffected(), kRecordAdded, kRecordNotAdded);
}

CodifierFinding renameFarm(int region, int district, const QString &codeText, const QString &name)
{
    CodifierFinding finding;
    const std::optional<int> code = checkInput(kFarmTexts, codeText, name, finding);
    if (!code)
        return finding;
    if (farmNameTaken(region, district, code, name)) {
        finding.message = kNameNotUnique;
        return finding;
    }
    const QSqlQuery update =
        dataMdl().run(QStringLiteral("UPDATE kodxoz SET im=? WHERE kodr=? AND kodraj=? AND kodx=?"),
                      {name, region, district, *code});
    return result(update.numRowsAffected(), kRecordChanged, kRecordNotChanged);
}

QString deleteDistrict(int region, int district)
{
    // Farms are counted by the district's two key fields. Any farm at all refuses the delete, and
    // then nothing is deleted.
    if (dataMdl().scalar(QStringLiteral("SELECT count(*) FROM kodxoz WHERE kodr=? AND kodraj=?"),
                         {region, district}).toInt() > 0)
        return QStringLiteral("Удаление Района невозможно. Необходимо предварительно удалить все "
                              "организации этого района из справочника организаций.");
    // An empty text is returned after this DELETE, whatever number of rows it removed.
    dataMdl().run(QStringLiteral("DELETE FROM kodra WHERE kodr=? AND kodraj=?"), {region, district});
    return {};
}

void deleteFarm(int region, int district, int farm)
{
    // Makes no check for dependent rows, unlike deleteDistrict.
    dataMdl().run(QStringLiteral("DELETE FROM kodxoz WHERE kodr=? AND kodraj=? AND kodx=?"),
                  {region, district, farm});
}

} // namespace stadex
