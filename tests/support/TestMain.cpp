#include "platform/io/LocalTimeZone.h"
#include <QApplication>
#include <gtest/gtest.h>

// Every test binary runs with a QApplication, so that windows, fonts and the
// event loop behave as in the programs. The platform is offscreen unless the
// caller chose another.
int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
