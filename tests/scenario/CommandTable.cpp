/*
 * Holds the command grammar as a constant table and answers two questions about it: which rule
 * belongs to a command word, and whether one argument fits its kind letter. Both answers are
 * optionals with opposite senses: an empty one from find means the command is unknown, while an
 * empty one from misfit means the argument is fine. Nothing here counts arguments or picks the
 * letter for a position; that is left to the caller, who has the numbers in the Spec.
 */
#include "CommandTable.h"

#include <QDate>
#include <QTime>

#include <map>

namespace {

// The table is built on the first call and kept for the rest of the run, so it does not depend on
// the order in which static objects are set up.
const std::map<QString, CommandTable::Spec> &table()
{
    // Each entry reads: fewest arguments, most arguments, kinds, drives. "clock" with 1, 2, "dt"
    // takes a date and optionally a time; "tap" with "wnw" wants a whole number in the middle;
    // "expect-row" with 3, -1 needs at least three words and has no upper limit. The kinds are
    // empty just where no argument is allowed, since there would be no last letter to repeat.
    static const std::map<QString, CommandTable::Spec> specs = {
        // before the program starts
        {QStringLiteral("program"), {1, 1, QStringLiteral("w"), false}},
        {QStringLiteral("clock"), {1, 2, QStringLiteral("dt"), true}},
        {QStringLiteral("setting"), {4, 4, QStringLiteral("w"), false}},
        {QStringLiteral("file"), {2, 2, QStringLiteral("w"), false}},
        {QStringLiteral("unc-root"), {1, 1, QStringLiteral("w"), false}},
        {QStringLiteral("seed"), {0, 0, QString(), false}},
        {QStringLiteral("ftp-server"), {0, 2, QStringLiteral("w"), false}},
        {QStringLiteral("scanner"), {0, 0, QString(), false}},
        {QStringLiteral("central-company"), {2, 3, QStringLiteral("w"), false}},
        // driving the program
        {QStringLiteral("start"), {0, 0, QString(), true}},
        {QStringLiteral("click"), {1, 1, QStringLiteral("w"), true}},
        {QStringLiteral("dblclick"), {1, 1, QStringLiteral("w"), true}},
        {QStringLiteral("rclick"), {1, 1, QStringLiteral("w"), true}},
        {QStringLiteral("press"), {2, 2, QStringLiteral("wn"), true}},
        {QStringLiteral("type"), {2, 2, QStringLiteral("w"), true}},
        {QStringLiteral("set"), {2, 2, QStringLiteral("w"), true}},
        {QStringLiteral("key"), {2, 2, QStringLiteral("w"), true}},
        {QStringLiteral("focus"), {1, 1, QStringLiteral("w"), true}},
        {QStringLiteral("blur"), {1, 1, QStringLiteral("w"), true}},
        {QStringLiteral("row"), {2, 2, QStringLiteral("wn"), true}},
        {QStringLiteral("tap"), {3, 3, QStringLiteral("wnw"), true}},
        {QStringLiteral("choose"), {2, 2, QStringLiteral("w"), true}},
        {QStringLiteral("popup"), {2, 3, QStringLiteral("w"), true}},
        {QStringLiteral("answer"), {1, 2, QStringLiteral("w"), false}},
        {QStringLiteral("wait"), {1, 1, QStringLiteral("n"), true}},
        {QStringLiteral("scan"), {1, 1, QStringLiteral("w"), true}},
        {QStringLiteral("call"), {1, 1, QStringLiteral("w"), true}},
        {QStringLiteral("quit"), {0, 0, QString(), true}},
        // looking
        {QStringLiteral("show"), {1, 1, QStringLiteral("w"), false}},
        {QStringLiteral("grid"), {1, 2, QStringLiteral("wn"), false}},
        {QStringLiteral("sql"), {2, 2, QStringLiteral("w"), false}},
        {QStringLiteral("settings"), {0, 1, QStringLiteral("w"), false}},
        {QStringLiteral("files"), {1, 1, QStringLiteral("w"), false}},
        {QStringLiteral("printed"), {0, 0, QString(), false}},
        {QStringLiteral("ftp-files"), {0, 0, QString(), false}},
        // checking
        {QStringLiteral("expect"), {1, 1, QStringLiteral("w"), false}},
        {QStringLiteral("expect-not"), {1, 1, QStringLiteral("w"), false}},
        {QStringLiteral("expect-row"), {3, -1, QStringLiteral("w"), false}},
    };
    return specs;
}

} // namespace

std::optional<CommandTable::Spec> CommandTable::find(const QString &name)
{
    const auto found = table().find(name);
    if (found == table().end())
        return std::nullopt;
    // The caller gets a copy, so changing it leaves the table as it is.
    return found->second;
}

std::optional<QString> CommandTable::misfit(QChar kind, const QString &argument)
{
    switch (kind.unicode()) {
    case 'n': {
        bool ok = false;
        const int value = argument.toInt(&ok);
        // The conversion accepts a minus sign, so "-3" has to be turned away by the range test;
        // "2.5", "abc" and a number too big for an int already fail through ok.
        if (!ok || value < 0)
            return QStringLiteral("\"%1\" is not a whole number").arg(argument);
        return std::nullopt;
    }
    case 'd':
        // The calendar is checked along with the pattern: 2023-02-30 has the right form but is
        // refused.
        if (!QDate::fromString(argument, QStringLiteral("yyyy-MM-dd")).isValid())
            return QStringLiteral("\"%1\" is not a date yyyy-mm-dd").arg(argument);
        return std::nullopt;
    case 't':
        if (!QTime::fromString(argument, QStringLiteral("HH:mm:ss")).isValid())
            return QStringLiteral("\"%1\" is not a time hh:mm:ss").arg(argument);
        return std::nullopt;
    // 'w' ends here and takes any text, the empty one included. An unknown letter is accepted in
    // the same way.
    default:
        return std::nullopt;
    }
}
