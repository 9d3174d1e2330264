#include "shell/ConnectionCheck.h"

#include "platform/ui/Waits.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace shell {

namespace {

constexpr unsigned kRouteUp = 0x1; // RTF_UP

} // namespace

ConnectionCheck::ConnectionCheck()
    : ConnectionCheck(QStringLiteral("/proc/net/route"), QStringLiteral("/sys/class/net"))
{
}

ConnectionCheck::ConnectionCheck(QString routeTable, QString interfaceFolder)
    : m_routeTable(std::move(routeTable)), m_interfaceFolder(std::move(interfaceFolder))
{
}

bool ConnectionCheck::linkIsDown(const QString &interface) const
{
    QFile state(m_interfaceFolder + QLatin1Char('/') + interface + QStringLiteral("/operstate"));
    // Tunnels and point-to-point links often report "unknown"; only an explicit "down" counts against a route.
    if (!state.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLatin1(state.readAll()).trimmed() == u"down";
}

bool ConnectionCheck::connected() const
{
    QFile table(m_routeTable);
    if (!table.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    bool header = true;
    while (!table.atEnd()) {
        const QString line = QString::fromLatin1(table.readLine()).trimmed();
        if (header) {
            header = false;
            continue;
        }
        const QStringList columns = line.split(blanks, Qt::SkipEmptyParts);
        if (columns.size() < 4)
            continue;
        const QString &interface = columns.at(0);
        bool ok = false;
        const unsigned flags = columns.at(3).toUInt(&ok, 16);
        if (!ok || !(flags & kRouteUp) || interface == u"lo" || interface.contains(QLatin1Char('/')))
            continue;
        if (!linkIsDown(interface))
            return true;
    }
    return false;
}

bool CheckInternetConnection()
{
    const bool answer = ConnectionCheck().connected();
    ui::doEvents();
    return answer;
}

} // namespace shell
