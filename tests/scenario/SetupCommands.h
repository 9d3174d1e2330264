#pragma once

#include "ScenarioContext.h"

// What a scenario prepares, before the program starts or between its runs: program, clock, setting, file,
// unc-root, seed; and the commands that run it: start, quit, wait, answer.
class SetupCommands
{
public:
    explicit SetupCommands(ScenarioContext &context);
    void registerInto(CommandMap &map);

private:
    void clock(const Command &command);
    void setting(const Command &command);
    void file(const Command &command);
    void seed();
    void answer(const Command &command);
    void requireStopped(const QString &what) const;

    ScenarioContext &m_context;
};
