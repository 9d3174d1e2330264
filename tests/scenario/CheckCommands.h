#pragma once

#include "ScenarioContext.h"

// The checks: expect, expect-not, expect-row. A check that does not hold stops the scenario.
class CheckCommands
{
public:
    explicit CheckCommands(ScenarioContext &context);
    void registerInto(CommandMap &map);

private:
    void expect(const Command &command, bool present);
    void expectRow(const Command &command);

    ScenarioContext &m_context;
};
