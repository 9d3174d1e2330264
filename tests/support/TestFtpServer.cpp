/*
 * Runs a Python FTP server as a child process and steers it through its pipes: the child's first
 * output line carries the port, and closing its input asks it to end.
 */
#include "support/TestFtpServer.h"

#include <QDir>

#include <stdexcept>

namespace {

// The distribution's interpreter, where the distribution's pyftpdlib is installed (another python3 may come first
// on the PATH).
QString interpreter()
{
    return QStringLiteral("/usr/bin/python3");
}

} // namespace

TestFtpServer::TestFtpServer(const QString &root, const std::vector<User> &users)
{
    QDir().mkpath(root);
    QStringList arguments{QStringLiteral(VR_SOURCE_DIR "/tests/support/ftp_server.py"), root};
    // Each account is one argument: user "a" with password "b" and kReadOnly becomes "a:b:elr".
    for (const User &user : users)
        arguments << user.name + u':' + user.password + u':' + user.permissions;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(interpreter(), arguments);
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("The test FTP server did not start");
    // A read can deliver only part of a line, so this loops until a whole one is there; the ten
    // seconds apply to each wait, not to the sum.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            throw std::runtime_error("The test FTP server did not report its port");
    }
    m_port = m_process.readLine().trimmed().toInt();
    // toInt() gives 0 for text that is no number, so such a line ends here too.
    if (m_port <= 0)
        throw std::runtime_error("The test FTP server reported no port");
}

TestFtpServer::~TestFtpServer()
{
    stop();
}

QString TestFtpServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void TestFtpServer::stop()
{
    // The destructor calls this again after an explicit stop(), which then has nothing to do.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
