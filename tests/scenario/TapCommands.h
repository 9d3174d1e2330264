/*
 * Declares the handlers that act on a grid, a menu or a plain widget, each reached through one
 * entry of the command map.
 */
#pragma once

#include "ScenarioContext.h"

// The pointer commands: click, dblclick, rclick, press, row, tap, popup.
class TapCommands
{
public:
    explicit TapCommands(ScenarioContext &context);
    void registerInto(CommandMap &map);

private:
    void click(const Command &command);
    void doubleClick(const Command &command);
    void rightClick(const Command &command);
    void press(const Command &command);
    void row(const Command &command);
    void tapCell(const Command &command);
    void popup(const Command &command);

    // Borrowed, not owned: the context must live as long as the registered handlers.
    ScenarioContext &m_context;
};
