#pragma once

#include <QString>

#include <optional>

// The grammar of every command the runner knows: how many arguments it takes and what each must look like. The
// parser checks a script against it before anything runs, so that a script with a wrong line fails before the
// program starts.
class CommandTable
{
public:
    struct Spec
    {
        int minArgs;
        int maxArgs;   // -1: any number
        QString kinds; // one letter per argument, the last one repeating: 'w' any word, 'n' a whole number >= 0,
                       // 'd' a date yyyy-mm-dd, 't' a time hh:mm:ss
        bool drives;   // runs program code (message boxes may show, the program may end)
    };

    static std::optional<Spec> find(const QString &name);
    // Checks an argument against its kind; the reason when it does not fit.
    static std::optional<QString> misfit(QChar kind, const QString &argument);
};
