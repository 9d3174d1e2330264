#pragma once

#include "ScenarioContext.h"

#include <QStringList>

// The looking commands: show, grid, sql, settings, files, printed. Each prints its lines and leaves them for `expect`.
class LookCommands
{
public:
    explicit LookCommands(ScenarioContext &context);
    void registerInto(CommandMap &map);

    // The rows of a query as "row: v1<tab>v2..." lines.
    static QStringList rowLines(const QList<QStringList> &rows);

private:
    void show(const Command &command);
    void grid(const Command &command);
    void sql(const Command &command);
    void files(const Command &command);
    void printed();
    static QStringList prefixed(const QString &prefix, const QStringList &lines);

    ScenarioContext &m_context;
};
