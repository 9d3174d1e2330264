#pragma once

#include <QProcess>
#include <QString>

#include <vector>

// A real FTP server (pyftpdlib) on 127.0.0.1 serving one folder, for the upload tests and the scenario runner.
// It lives as long as the object, and also ends by itself when the process that started it goes.
class TestFtpServer
{
public:
    struct User
    {
        QString name;
        QString password;
        QString permissions; // pyftpdlib's letters
    };
    static constexpr const char *kReadWrite = "elradfmwMT";
    static constexpr const char *kReadOnly = "elr";

    // Starts the server; throws std::runtime_error when it does not come up.
    TestFtpServer(const QString &root, const std::vector<User> &users);
    ~TestFtpServer();
    TestFtpServer(const TestFtpServer &) = delete;
    TestFtpServer &operator=(const TestFtpServer &) = delete;

    int port() const { return m_port; }
    // "127.0.0.1:<port>", as the FTP dialog takes a server.
    QString address() const;
    // Ends the server now; the port then refuses connections.
    void stop();

private:
    QProcess m_process;
    int m_port = 0;
};
