#pragma once

#include "ScenarioContext.h"

// What a scenario of the transfer program adds: `central-company HOST FIRM [exchange]` builds a central company
// under the UNC root, and `call NAME` runs one of Tesvira's routines as its caller would (the progress bar shown
// first, then the routine, which hides it at its end).
class TransferCommands
{
public:
    explicit TransferCommands(ScenarioContext &context);
    void registerInto(CommandMap &map);

private:
    void centralCompany(const Command &command);
    void call(const Command &command);

    ScenarioContext &m_context;
};
