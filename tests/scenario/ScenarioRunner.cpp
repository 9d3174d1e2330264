#include "ScenarioRunner.h"

#include "CheckCommands.h"
#include "CommandTable.h"
#include "ControlResolver.h"
#include "EntryCommands.h"
#include "FtpCommands.h"
#include "LookCommands.h"
#include "MessageLog.h"
#include "ProgramClock.h"
#include "ProgramHost.h"
#include "ScannerCommands.h"
#include "ScenarioError.h"
#include "ScenarioOutput.h"
#include "ScriptParser.h"
#include "SetupCommands.h"
#include "TapCommands.h"
#include "TransferCommands.h"

#include "platform/ui/GuardedApplication.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

std::vector<QTimer *> programTimers(const ProgramHost &host)
{
    std::vector<QTimer *> timers;
    if (!host.running())
        return timers;
    QList<QWidget *> windows = QApplication::topLevelWidgets();
    if (!windows.contains(host.mainWindow()))
        windows << host.mainWindow();
    for (QWidget *window : windows) {
        for (QTimer *timer : window->findChildren<QTimer *>())
            timers.push_back(timer);
    }
    return timers;
}

// After a step that ran program code: a box that did not take its answer, the program that ended by itself, an
// answer nobody asked for.
void afterStep(MessageLog &messages, ProgramHost &host, ProgramClock &clock)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    clock.observe();
    if (const auto failure = messages.takeFailure())
        throw ScenarioError(*failure);
    host.noticeEnd();
    if (const auto left = messages.unused()) {
        messages.clearQueue();
        throw ScenarioError(left->second);
    }
}

// A step that reaches a handler without an event (a menu item triggered, a text set at once) meets the same guard
// as a tap: the program's error is shown in its box and the program goes on. The script's own errors stay its own.
void driveGuarded(const std::function<void(const Command &)> &step, const Command &command)
{
    std::exception_ptr scriptError;
    ui::GuardedApplication::runHandler([&] {
        try {
            step(command);
        } catch (const ScenarioError &) {
            scriptError = std::current_exception();
        }
    });
    if (scriptError)
        std::rethrow_exception(scriptError);
}

} // namespace

ScenarioRunner::ScenarioRunner(ScenarioHome &home) : m_home(home)
{
}

int ScenarioRunner::run(const QString &scriptPath)
{
    ScenarioOutput output;
    std::vector<Command> commands;
    try {
        commands = ScriptParser::parseFile(scriptPath);
    } catch (const ScenarioError &error) {
        output.error(error.line(), error.why());
        return 1;
    }

    MessageLog messages(output);
    ProgramHost host(output);
    ProgramClock clock([&host] { return programTimers(host); });
    const ControlResolver controls(host);
    ScenarioContext context{m_home, output, messages, host, clock, controls};
    CommandMap handlers;
    SetupCommands setup(context);
    TapCommands taps(context);
    EntryCommands entries(context);
    LookCommands looks(context);
    CheckCommands checks(context);
    FtpCommands ftp(context);
    ScannerCommands scanners(context);
    TransferCommands transfers(context);
    setup.registerInto(handlers);
    taps.registerInto(handlers);
    entries.registerInto(handlers);
    looks.registerInto(handlers);
    checks.registerInto(handlers);
    ftp.registerInto(handlers);
    scanners.registerInto(handlers);
    transfers.registerInto(handlers);

    for (const Command &command : commands) {
        try {
            const auto handler = handlers.find(command.name);
            if (handler == handlers.end())
                throw ScenarioError(QStringLiteral("%1 is not available yet").arg(command.name));
            const bool drives = CommandTable::find(command.name)->drives;
            if (drives)
                output.stepStarts();
            // The start runs as main() runs it, outside any event.
            if (drives && command.name != QLatin1String("start"))
                driveGuarded(handler->second, command);
            else
                handler->second(command);
            if (drives)
                afterStep(messages, host, clock);
        } catch (const std::exception &error) {
            const auto *scenario = dynamic_cast<const ScenarioError *>(&error);
            output.error(command.line, scenario ? scenario->why() : QString::fromUtf8(error.what()));
            return 1;
        }
    }
    if (const auto left = messages.unused()) {
        output.error(left->first, left->second);
        return 1;
    }
    return 0;
}
