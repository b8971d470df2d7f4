/*
 * Each ScriptedDialogs call records what it showed before it takes any scripted answer, and
 * RecordingPrinter keeps only its last successful job.
 */
#include "testdoubles.h"

#include "platform/errors.h"

namespace stadex {

// Both confirm kinds draw on this one queue in call order; an empty queue answers true.
bool ScriptedDialogs::nextAnswer() { return m_answers.isEmpty() ? true : m_answers.dequeue(); }

void ScriptedDialogs::information(const QString &text)
{
    m_shown.append({Kind::Information, QStringLiteral("Информация"), text});
}

void ScriptedDialogs::finding(const QString &text)
{
    // Same caption as information; only the Kind tells a finding apart.
    m_shown.append({Kind::Finding, QStringLiteral("Информация"), text});
}

bool ScriptedDialogs::confirmYesNo(const QString &caption, const QString &text)
{
    m_shown.append({Kind::YesNo, caption, text});
    return nextAnswer();
}

bool ScriptedDialogs::confirmOkCancel(const QString &caption, const QString &text)
{
    m_shown.append({Kind::OkCancel, caption, text});
    return nextAnswer();
}

void ScriptedDialogs::message(const QString &text) { m_shown.append({Kind::Message, {}, text}); }

void ScriptedDialogs::error(const QString &text) { m_shown.append({Kind::Error, {}, text}); }

// Directory and filter are ignored; the caption is recorded with an empty text.
QString ScriptedDialogs::openFile(const QString &caption, const QString &, const QString &)
{
    m_shown.append({Kind::OpenFile, caption, {}});
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Shown &s : m_shown)
        result.append(s.text);
    return result;
}

void RecordingPrinter::print(const QString &title_, const QStringList &lines_)
{
    // A failing printer throws before storing anything, so title, lines and jobs still show the
    // previous job.
    if (fail)
        throw Error(QStringLiteral("Принтер недоступен."));
    title = title_;
    lines = lines_;
    ++jobs;
}

} // namespace stadex
