/*
 * Bundles references to the parts one script run shares, which must outlive it, and defines the
 * map from command names to the handlers that work on them.
 */
#pragma once

#include "Command.h"

#include <QString>

#include <functional>
#include <map>

class ControlResolver;
class MessageLog;
class ProgramClock;
class ProgramHost;
class ScenarioHome;
class ScenarioOutput;

// What every group of commands works with.
struct ScenarioContext
{
    ScenarioHome &home;
    ScenarioOutput &output;
    MessageLog &messages;
    ProgramHost &host;
    ProgramClock &clock;
    const ControlResolver &controls;
};

using CommandHandler = std::function<void(const Command &)>;
using CommandMap = std::map<QString, CommandHandler>;
