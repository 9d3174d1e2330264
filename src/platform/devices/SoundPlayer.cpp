/*
 * Hands each sound to one back end, the installed one or else a shared SystemSound, and does not
 * wait for playback.
 */
#include "platform/devices/SoundPlayer.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace devices {

namespace {

SoundBackEnd *g_installed = nullptr;

SoundBackEnd &current()
{
    static SystemSound system;
    return g_installed ? *g_installed : system;
}

} // namespace

// Only the pointer is kept: the caller still owns the back end and must replace it here before
// destroying it.
SoundBackEnd *SoundPlayer::install(SoundBackEnd *backEnd)
{
    return std::exchange(g_installed, backEnd);
}

void SoundPlayer::playAsync(const QString &file)
{
    current().play(file);
}

void SoundPlayer::beep()
{
    current().beep();
}

void SystemSound::beep()
{
    // Only a widget application has a bell to ring.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

void SystemSound::play(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return;
    const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (player.isEmpty())
        return;
    // No shell is involved, so a file name with spaces needs no quoting.
    QProcess::startDetached(player, {QStringLiteral("-q"), file});
}

} // namespace devices
