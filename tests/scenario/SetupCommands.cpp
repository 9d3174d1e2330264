/*
 * Registers the commands that prepare a run, start and stop the program, move its clock and queue
 * answers. The handlers turn a command's words into values and pass them on, mostly to the parts
 * held by the context. They act at once on the state they find, so a script's order matters:
 * `seed` goes by the program name and settings in force when it runs. The handlers capture this,
 * so the object must outlive the use of the map.
 */
#include "SetupCommands.h"

#include "MessageLog.h"
#include "ProgramClock.h"
#include "ProgramHost.h"
#include "ScenarioError.h"
#include "ScenarioHome.h"

#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "shell/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

SetupCommands::SetupCommands(ScenarioContext &context) : m_context(context)
{
}

void SetupCommands::registerInto(CommandMap &map)
{
    map[QStringLiteral("program")] = [this](const Command &c) { m_context.host.choose(c.arg(0)); };
    map[QStringLiteral("clock")] = [this](const Command &c) { clock(c); };
    map[QStringLiteral("setting")] = [this](const Command &c) { setting(c); };
    map[QStringLiteral("file")] = [this](const Command &c) { file(c); };
    map[QStringLiteral("unc-root")] = [this](const Command &c) {
        requireStopped(QStringLiteral("unc-root"));
        m_context.home.setUncRoot(c.arg(0));
    };
    map[QStringLiteral("seed")] = [this](const Command &) { seed(); };
    map[QStringLiteral("start")] = [this](const Command &) { m_context.host.start(); };
    map[QStringLiteral("quit")] = [this](const Command &) { m_context.host.quit(); };
    map[QStringLiteral("wait")] = [this](const Command &c) { m_context.clock.advance(c.arg(0).toLongLong()); };
    map[QStringLiteral("answer")] = [this](const Command &c) { answer(c); };
}

void SetupCommands::requireStopped(const QString &what) const
{
    if (m_context.host.running())
        throw ScenarioError(QStringLiteral("%1 works only while the program is not running").arg(what));
}

void SetupCommands::clock(const Command &command)
{
    const QDate date = QDate::fromString(command.arg(0), QStringLiteral("yyyy-MM-dd"));
    // A date alone means midnight at the start of that day.
    const QTime time = command.has(1) ? QTime::fromString(command.arg(1), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
    m_context.clock.moveTo(QDateTime(date, time));
}

void SetupCommands::setting(const Command &command)
{
    // "-" stands for the program chosen at this point; a later `program` line does not move the
    // value.
    const QString application = command.arg(0) == QLatin1String("-") ? m_context.host.name() : command.arg(0);
    io::SaveSetting(application, command.arg(1), command.arg(2), command.arg(3));
}

void SetupCommands::file(const Command &command)
{
    const QString path = m_context.home.resolve(command.arg(0));
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile puts the new content in place only at commit(), so a failed write leaves an
    // existing file as it was. A folder that could not be made shows up here as a failed open.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(command.arg(1).toUtf8()) < 0 || !out.commit())
        throw ScenarioError(QStringLiteral("cannot write %1").arg(path));
}

// The data folder as the first start leaves it, without the window: made and seeded from the templates.
void SetupCommands::seed()
{
    // The data folder is not made or filled under a running program.
    requireStopped(QStringLiteral("seed"));
    const QString dataPath = m_context.host.firstStartDataPath();
    // Worked out from the path once and given to both calls, so that creating and seeding agree.
    // The folder is created before the templates go into it.
    const auto sharing = shell::DataFolder::sharingOf(dataPath);
    shell::DataFolder::create(dataPath, sharing);
    shell::DataFolder::seed(dataPath, io::programFolder(), sharing);
    // The host otherwise learns the path from a running program, so without this queries before
    // the first start could get another folder.
    m_context.host.useDataPath(dataPath);
}

void SetupCommands::answer(const Command &command)
{
    // The line number travels with the answer, so that one left unasked at the end of the script
    // is reported on its own line. A missing second word is passed as nullopt, which keeps it
    // distinct from an empty text.
    m_context.messages.queue(command.line, command.arg(0),
                             command.has(1) ? std::optional<QString>(command.arg(1)) : std::nullopt);
}
