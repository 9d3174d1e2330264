/*
 * Keeps one process per window title, where a later registration under the same title replaces the
 * earlier one.
 */
#include "shell/StartedWindows.h"

#include <QHash>
#include <QPointer>
#include <QProcess>

namespace shell {

namespace {

QHash<QString, QPointer<QProcess>> &started()
{
    static QHash<QString, QPointer<QProcess>> processes;
    return processes;
}

} // namespace

void registerStartedWindow(const QString &caption, QProcess *process)
{
    started().insert(caption, process);
}

void CloseWindowByCaption(const QString &caption)
{
    // Taking removes the entry, and the QPointer is null if the process object was already
    // deleted.
    const QPointer<QProcess> process = started().take(caption);
    if (process && process->state() != QProcess::NotRunning)
        process->terminate();
}

} // namespace shell
