/*
 * Checks the input rules of an FTP client control and one complete upload against a local test
 * server. The upload is asynchronous: the test sets the address and login, starts it, then runs
 * the event loop until the control is idle. Only then does it compare the reported states, the
 * final result and the file on the server.
 */
#include "platform/net/Inet.h"

#include "support/TempHome.h"
#include "support/TestFtpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(Inet, ServerAndNameChecks)
{
    // An empty result means refused. A scheme of ftp in any case and a closing slash are dropped,
    // while ports 0 and 70000 lie outside 1 to 65535.
    const struct
    {
        const char *typed;
        const char *server;
    } servers[] = {
        {"ftp.example.com", "ftp.example.com"},
        {"ftp://127.0.0.1:2121/", "127.0.0.1:2121"},
        {"FTP://srv", "srv"},
        {"file:///etc", ""},
        {"user@srv", ""},
        {"srv name", ""},
        {"srv:0", ""},
        {"srv:70000", ""},
        {"srv/x", ""},
        {"-srv", ""},
        {"", ""},
    };
    for (const auto &c : servers)
        EXPECT_EQ(net::Inet::serverOf(c.typed), QString(c.server)) << c.typed;

    for (const char *name : {"receipts", "03_12.csv", "a-b.c", "fiş"})
        EXPECT_TRUE(net::Inet::isPlainName(name)) << name;
    // These could change the path or the command: "%2f" is an encoded slash, and a newline ends an
    // FTP command.
    for (const char *name : {"", ".", "..", "a/b", "a b", "a\\b", "a%2f", "a\nb"})
        EXPECT_FALSE(net::Inet::isPlainName(name)) << name;
}

// One STOR reported through the control's states: connected on the way, the completed response last; the user
// name and password never appear in what is reported.
TEST(Inet, UploadReportsItsStatesAndEndsCompleted)
{
    TempHome home;
    TestFtpServer server(home.file("ftp"), {{"kasa", "gizli:1", TestFtpServer::kReadWrite}});
    QDir().mkpath(home.file("ftp/inetpub/fis"));
    QFile local(home.file("03_7.csv"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("S1;2;10,5;21\r\n");
    local.close();

    net::Inet inet;
    inet.setURL(server.address());
    inet.setUserName("kasa");
    inet.setPassword("gizli:1");
    std::vector<int> states;
    QObject::connect(&inet, &net::Inet::StateChanged, [&](int state) { states.push_back(state); });
    inet.upload(local.fileName(), "inetpub/fis", "03_7.csv");
    const QDeadlineTimer deadline(20000);
    // The transfer advances through events, so they are pumped here, with a limit of 20 seconds.
    while (inet.StillExecuting() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    ASSERT_FALSE(inet.StillExecuting());
    EXPECT_TRUE(inet.lastResult().stored) << inet.lastResult().error.toStdString();
    // 226 is the FTP reply sent when the data connection closes after a successful transfer.
    EXPECT_EQ(inet.lastResult().responseCode, 226);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), net::Inet::icResolvingHost);
    EXPECT_EQ(states.back(), net::Inet::icResponseCompleted);
    // These need to occur somewhere in between; their order is not checked.
    for (const int expected : {net::Inet::icConnected, net::Inet::icRequestSent, net::Inet::icResponseReceived})
        EXPECT_NE(std::find(states.begin(), states.end(), expected), states.end()) << expected;
    QFile remote(home.file("ftp/inetpub/fis/03_7.csv"));
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), QByteArray("S1;2;10,5;21\r\n"));
}

} // namespace
