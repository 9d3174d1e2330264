#include "ScenarioHome.h"
#include "ScenarioRunner.h"

#include "platform/db/files/FileCode.h"
#include "platform/io/LocalTimeZone.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/Waits.h"

#include <cstdio>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says at every popup that it cannot raise windows or grab the keyboard; that is no news.
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

// velmaris-scenario SCRIPT: runs one scenario script; exit status 0 when it held, 1 when a line failed.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: velmaris-scenario SCRIPT\n", stderr);
        return 2;
    }
    io::pinLocalTimeZone();
    // A script may plant a trigger of this name to make a write fail as a full disk would.
    const db::TriggersAllowedForTests faults({"fault"});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    ScenarioHome home(QStringLiteral(VR_BIN_DIR));
    // As in the programs: a handler's failure is shown in a box, and the script goes on.
    ui::GuardedApplication app(argc, argv);
    // The programs end when the script says so or their window closes; never because no window is left.
    QApplication::setQuitOnLastWindowClosed(false);
    // Deliberate pauses (the please-wait second, the polls of a wait) are cut to a thousandth.
    ui::setWaitScale(0.001);
    ScenarioRunner runner(home);
    return runner.run(QString::fromLocal8Bit(argv[1]));
}
