#pragma once

#include "Command.h"

#include <QString>
#include <QStringList>

#include <vector>

// Reads a script into commands. One command a line; "#" starts a comment outside quotes; blank lines are skipped.
// Words are separated by blanks; a word in double quotes may hold blanks, "" inside quotes is one quote, and \t,
// \n and \\ inside quotes are a tab, a line break and a backslash (outside quotes a backslash is just itself, so
// Windows paths need no quotes). An unknown command, a wrong number of arguments or an argument of the wrong form
// throws ScenarioError naming the line.
class ScriptParser
{
public:
    static std::vector<Command> parse(const QString &script);
    static std::vector<Command> parseFile(const QString &path);

    // The words of one line (throws ScenarioError with the line for an unclosed quote).
    static QStringList words(const QString &text, int line);

private:
    static void check(const Command &command);
};
