#pragma once

#include <QString>

namespace shell {

// Whether the machine has a way out: a route that is up over an interface other than the loopback one, whose link
// is not down. Reads the kernel's routing table (and the interfaces' states beside it), so it costs no traffic.
class ConnectionCheck
{
public:
    // The routing table and interface folder of the running system.
    ConnectionCheck();
    // Other files, for tests: a table in the /proc/net/route format and a folder laid out like /sys/class/net.
    ConnectionCheck(QString routeTable, QString interfaceFolder);

    bool connected() const;

private:
    bool linkIsDown(const QString &interface) const;

    QString m_routeTable;
    QString m_interfaceFolder;
};

// True when the machine reports a connection; yields to event processing once before answering, so that a loop
// asking it again and again keeps the window alive.
bool CheckInternetConnection();

} // namespace shell
