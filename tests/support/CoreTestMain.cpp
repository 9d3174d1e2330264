#include "platform/db/files/FileCode.h"
#include "platform/io/LocalTimeZone.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The core's tests run with a plain application object: nothing they test may need a window, a font or the
// platform plugin, and linking no widget library keeps it so.
int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    // The fault-injection tests plant triggers of these names to make a write fail as a full disk would.
    const db::TriggersAllowedForTests faults({"fault", "fail", "refuse", "refuse_third", "stop_journal"});
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
