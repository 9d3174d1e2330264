#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace db {

// Every file the engine opens, in this process and through any of its file system layers, is opened by the guarded
// open (see GuardedOpen.h): without blocking and without following a link at its last name, and is used only when the
// descriptor opened is a regular file (or a folder, which the engine opens to sync it): a FIFO, a device or a socket
// planted under a data file's, journal's or super-journal's name fails the open at once instead of hanging the program
// or feeding it bytes without end. Installed once per process, before the first connection opens a file; idempotent.
void guardEngineFileOpens();

// Where a file lies on the disk: its device and inode.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The identity of the file the engine last opened under this path on the calling thread (a default identity when it
// opened none there since the guard was installed): what a new file made by name turned out to be, once the engine
// holds it open.
FileIdentity lastEngineOpen(const QByteArray &path);

} // namespace db
