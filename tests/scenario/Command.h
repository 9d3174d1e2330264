#pragma once

#include <QString>
#include <QStringList>

// One line of a script: the command word and its arguments, quotes already taken off.
struct Command
{
    int line = 0;
    QString name;
    QStringList args;

    const QString &arg(int index) const { return args.at(index); }
    bool has(int index) const { return index < args.size(); }
};
