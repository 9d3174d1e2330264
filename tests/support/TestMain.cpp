#include "platform/db/files/FileCode.h"
#include "platform/io/LocalTimeZone.h"
#include "platform/ui/GuardedApplication.h"

#include <gtest/gtest.h>

// Every test binary runs with the programs' application object, so that windows,
// fonts, the event loop and the guard around the handlers behave as in the
// programs. The platform is offscreen unless the caller chose another.
int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    // The fault-injection tests plant triggers of these names to make a write fail as a full disk would.
    const db::TriggersAllowedForTests faults({"fault", "fail", "refuse", "refuse_third", "stop_journal"});
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
