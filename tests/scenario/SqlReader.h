#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Runs SQL on a data file with SQLite itself, on a connection of its own, so that it sees only what the program
// has committed. The connection has the programs' collation and functions, so text columns and Jet functions
// behave as in the programs. Several statements separated by ";" run in order; the rows of every query are
// returned, each value as SQLite gives it as text, NULL as "NULL". The file must exist; a statement SQLite refuses
// throws ScenarioError quoting SQLite's message.
class SqlReader
{
public:
    static QList<QStringList> run(const QString &file, const QString &statements);
};
