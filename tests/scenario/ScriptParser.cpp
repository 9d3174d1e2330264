/*
 * Turns script text into checked commands: words() splits a line with a small quoting state
 * machine, and check() holds the result against the command table. parse() takes the lines in
 * order and throws at the first wrong one, so a caller gets either the whole list or none of it.
 */
#include "ScriptParser.h"

#include "CommandTable.h"
#include "ScenarioError.h"

#include <QFile>

QStringList ScriptParser::words(const QString &text, int line)
{
    QStringList result;
    QString word;
    // Kept apart from word being empty, so that a pair of quotes with nothing between them still
    // gives an empty argument.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // A doubled quote is one quote character and the word stays open: "a""b" gives
                // a"b.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    word += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == u'\\' && i + 1 < text.size() && QStringLiteral("tn\\").contains(text.at(i + 1))) {
                // A backslash before another character stays as it is, so in quotes "C:\dir" is
                // unchanged while "C:\temp" gets a tab.
                const QChar next = text.at(++i);
                word += next == u't' ? u'\t' : next == u'n' ? u'\n' : u'\\';
            } else {
                word += c;
            }
            continue;
        }
        // Outside quotes this also cuts a word in the middle: a#b gives a.
        if (c == u'#')
            break;
        if (c.isSpace()) {
            if (inWord)
                result << word;
            word.clear();
            inWord = false;
            continue;
        }
        // A quote opens inside a word as well, so ab"c d" is the single word "abc d".
        inWord = true;
        if (c == u'"')
            quoted = true;
        else
            word += c;
    }
    if (quoted)
        throw ScenarioError(QStringLiteral("unclosed quote"), line);
    if (inWord)
        result << word;
    return result;
}

void ScriptParser::check(const Command &command)
{
    const auto spec = CommandTable::find(command.name);
    if (!spec)
        throw ScenarioError(QStringLiteral("unknown command \"%1\"").arg(command.name), command.line);
    const int count = int(command.args.size());
    if (count < spec->minArgs)
        throw ScenarioError(QStringLiteral("%1: missing argument").arg(command.name), command.line);
    // A negative maxArgs means no upper limit.
    if (spec->maxArgs >= 0 && count > spec->maxArgs)
        throw ScenarioError(QStringLiteral("%1: too many arguments").arg(command.name), command.line);
    for (int i = 0; i < count && !spec->kinds.isEmpty(); ++i) {
        // The last kind repeats for further arguments: with two kinds and four arguments the
        // indexes are 0, 1, 1, 1.
        const QChar kind = spec->kinds.at(std::min<qsizetype>(i, spec->kinds.size() - 1));
        if (const auto why = CommandTable::misfit(kind, command.args.at(i)))
            throw ScenarioError(command.name + QStringLiteral(": ") + *why, command.line);
    }
}

std::vector<Command> ScriptParser::parse(const QString &script)
{
    std::vector<Command> commands;
    const QStringList lines = script.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString text = lines.at(i);
        if (text.endsWith(u'\r'))
            text.chop(1);
        QStringList found = words(text, i + 1);
        if (found.isEmpty())
            continue;
        Command command;
        // Counted from 1 over all lines, blank and comment lines included, so errors name the line
        // an editor shows.
        command.line = i + 1;
        command.name = found.takeFirst();
        command.args = found;
        check(command);
        commands.push_back(command);
    }
    return commands;
}

std::vector<Command> ScriptParser::parseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScenarioError(QStringLiteral("cannot read the script %1").arg(path), 0);
    return parse(QString::fromUtf8(file.readAll()));
}
