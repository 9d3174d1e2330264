#include "shell/ConnectionCheck.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

const QByteArray kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

} // namespace

// A route that is up over a link other than the loopback one, whose link is not down, is a connection.
TEST(ConnectionCheck, AnswersFromTheRoutingTable)
{
    struct Case
    {
        const char *name;
        QByteArray routes;
        QByteArray eth0State; // "" = no state file
        bool connected;
    };
    const Case cases[] = {
        {"no routes", "", "up", false},
        {"default route up", "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "up", true},
        {"local route up", "eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "up", true},
        {"route not up", "eth0\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "up", false},
        {"loopback only", "lo\t0000007F\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n", "up", false},
        {"link down", "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "down", false},
        {"tunnel state unknown", "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        write(home.file("route"), kHeader + c.routes);
        if (!c.eth0State.isEmpty())
            write(home.file("net/eth0/operstate"), c.eth0State + "\n");
        EXPECT_EQ(shell::ConnectionCheck(home.file("route"), home.file("net")).connected(), c.connected);
    }
    EXPECT_FALSE(shell::ConnectionCheck("/yok/route", "/yok").connected());
}

// The kernel's table reports a size of 0; it must read as the same table copied into an ordinary file does.
TEST(ConnectionCheck, ReadsTheKernelsOwnRoutingTable)
{
    QFile kernel("/proc/net/route");
    if (!kernel.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this system has no /proc/net/route";
    const QByteArray routes = kernel.readAll(); // Qt reads a zero-sized file to its end
    ASSERT_FALSE(routes.isEmpty());
    TempHome home;
    write(home.file("route"), routes);
    EXPECT_EQ(shell::ConnectionCheck("/proc/net/route", "/sys/class/net").connected(),
              shell::ConnectionCheck(home.file("route"), "/sys/class/net").connected());
}
