#include "transfer/share/ShareTemporary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

namespace transfer::ShareTemporary {

namespace {

bool running(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

const QString kNoBootId = QStringLiteral("noboot");

// Whether the writer of a temporary with this boot id and pid is certainly gone. A machine that tells no boot id
// writes the word noboot in its place, as every such machine does: such a temporary may be another's, whatever its
// pid, and waits as another machine's does.
bool writerGone(const QString &boot, qint64 pid, const QFileInfo &file)
{
    if (boot == bootId() && boot != kNoBootId)
        return pid != QCoreApplication::applicationPid() && !running(pid);
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-kStaleAfterSeconds);
    return file.lastModified().toUTC() <= settled;
}

QString machineBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
    // Without one, a fixed word: temporaries of this machine then wait like another machine's.
    return text.isEmpty() ? kNoBootId : text;
}

QString &ownBootId()
{
    static QString id = machineBootId();
    return id;
}

} // namespace

QString bootId()
{
    return ownBootId();
}

BootIdForTests::BootIdForTests(const QString &id) : m_before(std::exchange(ownBootId(), id))
{
}

BootIdForTests::~BootIdForTests()
{
    ownBootId() = m_before;
}

QString nameFor(const QString &target, const QString &suffix)
{
    // Joined in one step: a path holding a % and digits is never taken for a place to fill.
    return target + QLatin1Char('.') + bootId() + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid())
           + QLatin1Char('.') + suffix;
}

void removeDead(const QString &target, const QString &suffix)
{
    const QFileInfo info(target);
    const QString name = QRegularExpression::escape(info.fileName());
    const QString tail = QRegularExpression::escape(suffix) + QStringLiteral("(?:-journal)?");
    const QRegularExpression tagged(QStringLiteral("^%1\\.([0-9A-Za-z-]+)\\.(\\d+)\\.%2$").arg(name, tail));
    const QRegularExpression legacy(
        QStringLiteral("^\\.?%1\\.(\\d+)\\.%2(?:\\.[0-9a-z]+\\.tmp(?:-journal)?)?$").arg(name, tail));
    const QDir folder = info.absoluteDir();
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-kStaleAfterSeconds);
    // Regular files only: a link, a FIFO or a device under such a name was not made by a run, and stays.
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString entry = file.fileName();
        bool gone = false;
        if (const auto match = tagged.match(entry); match.hasMatch())
            gone = writerGone(match.captured(1), match.captured(2).toLongLong(), file);
        else if (legacy.match(entry).hasMatch())
            gone = file.lastModified().toUTC() <= settled;
        if (gone)
            QFile::remove(file.absoluteFilePath());
    }
}

} // namespace transfer::ShareTemporary
