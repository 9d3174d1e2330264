#pragma once

#include <QString>

class QProcess;

namespace shell {

// Windows of other programs that this program started itself (the system's on-screen keyboard), known by the
// title their window carries. Only these may be closed by title: a window of the same title that some other
// program opened is never touched.
void registerStartedWindow(const QString &caption, QProcess *process);

// Asks the program this program started under the title to close (a polite terminate) and returns at once,
// without waiting for it to go. Nothing happens when there is none or it has already ended.
void CloseWindowByCaption(const QString &caption);

} // namespace shell
