/*
 * Prints lines to standard output and keeps the ones a later check may search. look() replaces its
 * lines while message() adds to its own, and stepStarts() drops the messages only if checked() was
 * called since the last step, so unchecked messages pile up over several steps.
 */
#include "ScenarioOutput.h"

#include <cstdio>

void ScenarioOutput::print(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed after each line, so that what was printed survives a crash in a later step.
    std::fflush(stdout);
}

void ScenarioOutput::look(const QStringList &lines)
{
    m_look = lines;
    for (const QString &line : lines)
        print(line);
}

void ScenarioOutput::message(const QString &line)
{
    m_messages << line;
    print(line);
}

void ScenarioOutput::stepStarts()
{
    if (m_checked)
        m_messages.clear();
    m_checked = false;
}

void ScenarioOutput::error(int line, const QString &why)
{
    print(QStringLiteral("error: line %1: %2").arg(line).arg(why));
}

QString ScenarioOutput::oneLine(const QString &value)
{
    QString result = value;
    // The pair goes first: replaced singly, CR LF would give two "\n" instead of one.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\n', QStringLiteral("\\n"));
    result.replace(u'\r', QStringLiteral("\\n"));
    result.replace(u'\t', QStringLiteral("\\t"));
    return result;
}

bool ScenarioOutput::holds(const QString &text) const
{
    const QString escaped = QString(text).replace(u'\n', QStringLiteral("\\n"));
    for (const QStringList *lines : {&m_look, &m_messages}) {
        const QString joined = lines->join(u'\n');
        if (joined.contains(text) || joined.contains(escaped))
            return true;
    }
    return false;
}
