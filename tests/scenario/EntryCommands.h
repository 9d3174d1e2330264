#pragma once

#include "ScenarioContext.h"

class QWidget;

// The keyboard and entry commands: type, set, key, focus, blur, choose.
class EntryCommands
{
public:
    explicit EntryCommands(ScenarioContext &context);
    void registerInto(CommandMap &map);

private:
    QWidget &reach(const Command &command) const;
    void type(const Command &command);
    void set(const Command &command);
    void key(const Command &command);
    void focus(const Command &command);
    void blur(const Command &command);
    void choose(const Command &command);

    ScenarioContext &m_context;
};
