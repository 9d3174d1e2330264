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
    // A kernel table reports a size of 0 and is at its end before the first read: read until a read brings nothing.
    QByteArray content;
    for (QByteArray chunk = table.read(4096); !chunk.isEmpty(); chunk = table.read(4096))
        content += chunk;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line is the header
        const QString line = QString::fromLatin1(lines.at(i)).trimmed();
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
