/*
 * Keeps at most one program window in the test process and imitates a process start and exit
 * around it. The chosen name decides which form start() builds, and a set m_window is what
 * running() means, so choose() and start() refuse while it is set and quit() refuses while it is
 * not. The window goes away through quit() or by closing itself, which noticeEnd() detects after a
 * step. Both ways copy the data path out of the shared program state first, so that dataPath() can
 * still answer afterwards.
 */
#include "ProgramHost.h"

#include "ScenarioError.h"
#include "ScenarioOutput.h"

#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/print/Printers.h"
#include "shell/DataFolder.h"
#include "shell/ProgramState.h"
#include "transfer/window/Form1.h"
#include "window/Form1.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

void settle()
{
    // Handling one event can post others, so a single round could leave work behind for a later
    // step.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

ProgramHost::ProgramHost(ScenarioOutput &output) : m_output(output)
{
    io::setExeName(m_name);
}

ProgramHost::~ProgramHost()
{
    // The window goes first, so that its destructor still finds the program state and exe name it
    // ran with.
    m_window.reset();
    shell::program() = shell::ProgramState{};
    io::setExeName({});
}

void ProgramHost::choose(const QString &name)
{
    if (running())
        throw ScenarioError(QStringLiteral("the program runs: choose it before start"));
    // "VelmarisRerizu12" passes, "VelmarisRerizu" without a number does not. isSales() takes every
    // name but "Tesvira" for the sales program, so other names must be stopped here.
    static const QRegularExpression names(QStringLiteral("^(VelmarisRerizu[0-9]+|Tesvira)$"));
    if (!names.match(name).hasMatch())
        throw ScenarioError(QStringLiteral("no program \"%1\" (VelmarisRerizu<N> or Tesvira)").arg(name));
    m_name = name;
    io::setExeName(name);
}

void ProgramHost::start()
{
    if (running())
        throw ScenarioError(QStringLiteral("the program runs already"));
    // A new start is a new process: nothing of the previous run's shared state is left.
    shell::program() = shell::ProgramState{};
    print::Printers::resetSelection();
    if (!isSales()) {
        auto form = std::make_unique<transfer::Form1>();
        // Any other load result ends the start before m_window is set, so running() stays false.
        if (form->Form_Load() != transfer::Form1::LoadResult::Loaded) {
            form.reset();
            m_output.message(QStringLiteral("program: ended"));
            return;
        }
        m_window = std::move(form);
    } else {
        auto form = std::make_unique<window::Form1>();
        const window::Form1::LoadResult result = form->Form_Load();
        // Taken before the result is looked at, so that a load that named a data folder and then
        // ended still leaves its path.
        rememberDataPath();
        if (result != window::Form1::LoadResult::Loaded) {
            form.reset();
            m_output.message(QStringLiteral("program: ended"));
            return;
        }
        m_window = std::move(form);
    }
    m_window->show();
    m_window->activateWindow();
    settle();
    // Asked again, since the events settle() ran may have set DataPath.
    rememberDataPath();
}

void ProgramHost::quit()
{
    if (!running())
        throw ScenarioError(QStringLiteral("the program is not running"));
    rememberDataPath();
    m_window->close();
    settle();
    m_window.reset();
    settle();
}

void ProgramHost::noticeEnd()
{
    if (running() && !m_window->isVisible()) {
        // A window may be hidden only for a moment: pending events get the chance to show it again
        // before the second check decides.
        settle();
        if (!m_window->isVisible())
            ended();
    }
}

void ProgramHost::ended()
{
    rememberDataPath();
    m_window.reset();
    settle();
    m_output.message(QStringLiteral("program: ended"));
}

void ProgramHost::rememberDataPath()
{
    // An empty DataPath is skipped, so the fresh state of a new start does not wipe the remembered
    // path.
    if (isSales() && !shell::program().DataPath.isEmpty())
        m_dataPath = shell::program().DataPath;
}

QString ProgramHost::dataPath() const
{
    return m_dataPath.isEmpty() ? shell::DataFolder::localPath() : m_dataPath;
}

QString ProgramHost::firstStartDataPath() const
{
    if (!isSales())
        return shell::DataFolder::localPath();
    const QString size = QStringLiteral("Size");
    const QString host = io::GetSetting(m_name, size, QStringLiteral("Online"));
    // Only a host without an FtpUrl leads to the network folder: "srv" with an empty FtpUrl gives
    // networkPath("srv", Firma), and with an FtpUrl the local path.
    if (host.isEmpty() || !io::GetSetting(m_name, size, QStringLiteral("FtpUrl")).isEmpty())
        return shell::DataFolder::localPath();
    return shell::DataFolder::networkPath(host, io::GetSetting(m_name, size, QStringLiteral("Firma")));
}
