#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace net {

// The internet transfer control of a window: the FTP server, user name and password it works with, and one upload
// at a time. The window's start-up and the FTP-mode dialog set the server and credentials; the upload reads them.
//
// An upload is one STOR of a local file into a folder below the login folder, over libcurl, driven by a timer on
// the calling thread's event loop: the call returns at once, StateChanged reports the progress with the control's
// state numbers, and StillExecuting() stays true until the transfer has ended one way or the other. The user name
// and password reach the library through its options, never through the URL, and nothing here logs them. The
// connection asks for TLS and uses it when the server offers it (certificates checked); only ftp and ftps are
// allowed; a connect time-out and a low-speed abort end a transfer to a dead server. A missing remote folder is
// not created.
class Inet : public QObject
{
    Q_OBJECT
public:
    // The state numbers reported through StateChanged.
    enum State {
        icNone = 0,
        icResolvingHost = 1,
        icHostResolved = 2,
        icConnecting = 3,
        icConnected = 4,
        icRequesting = 5,
        icRequestSent = 6,
        icReceivingResponse = 7,
        icResponseReceived = 8,
        icDisconnecting = 9,
        icDisconnected = 10,
        icError = 11,
        icResponseCompleted = 12,
    };

    // How the last upload ended.
    struct Result
    {
        bool stored = false;  // the library succeeded and the server confirmed the STOR (226 or 250)
        int responseCode = 0; // the server's last reply code
        QString error;        // why it failed, without credentials; empty when stored
    };

    explicit Inet(QObject *parent = nullptr);
    ~Inet() override;

    QString URL() const { return m_url; }
    void setURL(const QString &url) { m_url = url; }
    QString UserName() const { return m_userName; }
    void setUserName(const QString &userName) { m_userName = userName; }
    // Held in memory only; never written anywhere by this class.
    QString Password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }

    // The server as the FTP dialog accepts it: a host name or address (letters, digits, ".", "-"), with an optional
    // ":port", and an "ftp://" in front dropped. Empty for anything else.
    static QString serverOf(const QString &typed);
    // A single folder or file name: letters, digits, ".", "_", "-", not "." or "..".
    static bool isPlainName(const QString &name);

    // Starts sending `localFile` as `remoteFolder`/`remoteName` (each folder level and the name plain names, the
    // levels separated by "/"). A transfer that cannot start (no server, a name refused, a file that cannot be
    // read, one still running) ends at once in icError and StillExecuting() answers false.
    void upload(const QString &localFile, const QString &remoteFolder, const QString &remoteName);
    bool StillExecuting() const;
    const Result &lastResult() const { return m_result; }

    // Seconds a connection may take before the transfer fails; seconds below the low-speed limit before it is
    // abandoned. Tests shorten them.
    void setTimeouts(int connectSeconds, int lowSpeedSeconds);

signals:
    void StateChanged(int state);

private:
    class Transfer;
    void report(int state);
    void poll();
    void finish();

    QString m_url;
    QString m_userName;
    QString m_password;
    int m_connectSeconds = 20;
    int m_lowSpeedSeconds = 30;
    std::unique_ptr<Transfer> m_transfer;
    Result m_result;
    int m_lastState = icNone;
};

} // namespace net
