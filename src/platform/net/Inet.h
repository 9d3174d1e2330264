#pragma once

#include <QObject>
#include <QString>

namespace net {

// The internet transfer control of a window: the FTP server, user name and password it works with. The window's
// start-up and the FTP-mode dialog set them; the upload reads them.
class Inet : public QObject
{
    Q_OBJECT
public:
    explicit Inet(QObject *parent = nullptr);

    QString URL() const { return m_url; }
    void setURL(const QString &url) { m_url = url; }
    QString UserName() const { return m_userName; }
    void setUserName(const QString &userName) { m_userName = userName; }
    // Held in memory only; never written anywhere by this class.
    QString Password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }

private:
    QString m_url;
    QString m_userName;
    QString m_password;
};

} // namespace net
