/*
 * Wraps the engine's default file system layer and forwards each call to it, raising SIGKILL
 * before a chosen call is carried out. install registers the wrapper and must run before the
 * connections to be tested are opened; arm and armAtSync then set two independent countdowns.
 * vfsOpen places the real file object behind the wrapper's own, and the file functions reach it
 * through real(). Writes, truncates, syncs and deletes pass through step, while syncs are also
 * counted by kind of file.
 */
#include "platform/db/KillingVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace killingvfs {

namespace {

// Null until install has run, which is also how install knows that it has nothing left to do.
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;
std::atomic<long> g_left{0};
std::atomic<int> g_syncKinds{0};
std::atomic<long> g_syncLeft{0};
std::atomic<long> g_syncs[3]; // by kind: database, journal, super-journal

// The engine sees only a sqlite3_file pointer and the callbacks cast it back to File, so base has
// to stay the first member.
struct File
{
    sqlite3_file base;
    sqlite3_file *real; // lies right after this struct, in the same allocation
    int kind;           // a FileKind, 0 for any other file
};

int kindOf(int openFlags)
{
    if (openFlags & SQLITE_OPEN_MAIN_DB)
        return Database;
    if (openFlags & SQLITE_OPEN_MAIN_JOURNAL)
        return Journal;
    if (openFlags & SQLITE_OPEN_SUPER_JOURNAL)
        return SuperJournal;
    return 0;
}

// Turns the bits 1, 2 and 4 into the indexes 0, 1 and 2. Anything else would land on 2, so callers
// pass exactly one known kind, never 0.
int kindIndex(int kind)
{
    return kind == Database ? 0 : kind == Journal ? 1 : 2;
}

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file)->real;
}

// With n = 3 two operations pass and the third kills the process. At 0 or below the countdown is
// off. Callers run this before the real operation, so the fatal one never reaches the disk.
void step()
{
    if (g_left.load() > 0 && --g_left == 0)
        std::raise(SIGKILL);
}

int fileClose(sqlite3_file *f)
{
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int fileRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    step();
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    step();
    return real(f)->pMethods->xTruncate(real(f), size);
}
int fileSync(sqlite3_file *f, int flags)
{
    step();
    const int kind = reinterpret_cast<File *>(f)->kind;
    // A file of kind 0 matches no mask, so its syncs count for arm but not for armAtSync.
    if (kind & g_syncKinds.load()) {
        ++g_syncs[kindIndex(kind)];
        if (g_syncLeft.load() > 0 && --g_syncLeft == 0)
            std::raise(SIGKILL);
    }
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int fileLock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int fileUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int fileCheckReserved(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int fileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int fileSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
// The engine chooses some of its writes and syncs by what the device promises, so the real file's
// answer is passed on.
int fileCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1 methods only: no shared memory or memory mapping, which a rollback journal does not need.
sqlite3_io_methods makeMethods()
{
    sqlite3_io_methods methods{};
    methods.iVersion = 1;
    methods.xClose = fileClose;
    methods.xRead = fileRead;
    methods.xWrite = fileWrite;
    methods.xTruncate = fileTruncate;
    methods.xSync = fileSync;
    methods.xFileSize = fileSize;
    methods.xLock = fileLock;
    methods.xUnlock = fileUnlock;
    methods.xCheckReservedLock = fileCheckReserved;
    methods.xFileControl = fileControl;
    methods.xSectorSize = fileSectorSize;
    methods.xDeviceCharacteristics = fileCharacteristics;
    return methods;
}
const sqlite3_io_methods kMethods = makeMethods();

int vfsOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    // The engine calls xClose only when pMethods is set, so it stays null until the real open has
    // succeeded.
    file->base.pMethods = nullptr;
    file->kind = kindOf(flags);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc == SQLITE_OK && file->real->pMethods)
        file->base.pMethods = &kMethods;
    return rc;
}
int vfsDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    // With a rollback journal in delete mode, removing the journal is what commits. Dying just
    // before it leaves a journal that the next connection rolls back.
    step();
    return g_real->xDelete(g_real, name, syncDir);
}
int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return g_real->xFullPathname(g_real, name, size, out);
}
int vfsRandomness(sqlite3_vfs *, int size, char *out)
{
    return g_real->xRandomness(g_real, size, out);
}
int vfsSleep(sqlite3_vfs *, int microseconds)
{
    return g_real->xSleep(g_real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs *, double *out)
{
    return g_real->xCurrentTime(g_real, out);
}

} // namespace

void install()
{
    // After the first call the default layer is this one; looking it up again would make g_real
    // point to the wrapper, and every call would recurse without end.
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    std::memset(&g_vfs, 0, sizeof g_vfs);
    g_vfs.iVersion = 1;
    // The engine allocates this many bytes for each open file, and they must hold both File and
    // the real layer's object behind it.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "velmaris-killing";
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    sqlite3_vfs_register(&g_vfs, 1);
}

void arm(long n)
{
    g_left = n;
}

void armAtSync(int kinds, long n)
{
    // The old countdown is switched off before the counters and the mask change, and the new one
    // is set last, so a sync in between cannot kill by a mix of both.
    g_syncLeft = 0;
    for (auto &count : g_syncs)
        count = 0;
    g_syncKinds = kinds;
    g_syncLeft = n;
}

long syncsCounted(int kinds)
{
    long total = 0;
    // For Database | Journal, which is 3, the counts at indexes 0 and 1 are added.
    for (const int kind : {Database, Journal, SuperJournal})
        if (kinds & kind)
            total += g_syncs[kindIndex(kind)].load();
    return total;
}

} // namespace killingvfs
