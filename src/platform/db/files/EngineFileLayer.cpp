#include "platform/db/files/EngineFileLayer.h"

#include "platform/db/files/EngineFileOpens.h"
#include "platform/db/files/SuperJournals.h"

#include <QByteArray>

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace db {

namespace {

// What a journal gathers before it hands a piece on. The engine's own file layer writes at most 128 KiB - 1 in
// one call (it masks the length): a larger piece would come out short, as a full disk.
constexpr int kPieceBytes = 1 << 16;

struct Layer
{
    sqlite3_vfs vfs;
    sqlite3_vfs *real;
    std::string name;
};

struct File
{
    sqlite3_file base;
    sqlite3_file *real; // lies right after this struct, in the same allocation
    bool journal;
    std::string *path; // the database file's path (a journal's: without "-journal"); owned
    char *pending;     // a journal's gathered writes: bytes [start, start + length) of the file
    sqlite3_int64 start;
    int length;
};

// The journals open now, by the path of the file they guard: that file's writes wait for them (see flushFor).
std::mutex g_mutex;
std::unordered_map<std::string, File *> &openJournals()
{
    static std::unordered_map<std::string, File *> journals;
    return journals;
}

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->real;
}

File *file(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f);
}

// A piece that could not be handed on (a full disk) stays gathered: the engine took those writes as done, and a
// journal with a hole where they belong would not restore the pages they saved. Each later call on the journal
// tries again and fails as long as the piece cannot go, and the file it guards is not written meanwhile.
int flush(File *f)
{
    if (f->length == 0)
        return SQLITE_OK;
    const int rc = f->real->pMethods->xWrite(f->real, f->pending, f->length, f->start);
    if (rc == SQLITE_OK)
        f->length = 0;
    return rc;
}

// A database file is written only after what its journal holds is in the file system: with synchronous=OFF the
// engine does not sync the journal first, and a process that dies must still leave a journal that restores
// every page it overwrote.
int flushFor(File *f)
{
    if (!f->path)
        return SQLITE_OK;
    std::lock_guard lock(g_mutex);
    const auto it = openJournals().find(*f->path);
    return it == openJournals().end() ? SQLITE_OK : flush(it->second);
}

int fileClose(sqlite3_file *f)
{
    File *self = file(f);
    int rc = SQLITE_OK;
    if (self->journal) {
        std::lock_guard lock(g_mutex);
        rc = flush(self);
        const auto it = openJournals().find(*self->path);
        if (it != openJournals().end() && it->second == self)
            openJournals().erase(it);
    }
    const int closed = self->real->pMethods ? self->real->pMethods->xClose(self->real) : SQLITE_OK;
    std::free(self->pending);
    delete self->path;
    self->pending = nullptr;
    self->path = nullptr;
    f->pMethods = nullptr;
    return rc != SQLITE_OK ? rc : closed;
}

int fileRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    if (file(f)->journal && file(f)->length > 0) {
        const int rc = flush(file(f));
        if (rc != SQLITE_OK)
            return rc;
    }
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int fileWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    File *self = file(f);
    if (!self->journal) {
        const int rc = flushFor(self);
        if (rc != SQLITE_OK)
            return rc;
        return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
    }
    const sqlite3_int64 end = self->start + self->length;
    const bool follows = self->length > 0 && offset >= self->start && offset <= end;
    if (self->length > 0 && (!follows || offset + amount - self->start > kPieceBytes)) {
        const int rc = flush(self);
        if (rc != SQLITE_OK)
            return rc;
    }
    if (amount > kPieceBytes)
        return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
    if (self->length == 0)
        self->start = offset;
    const int at = int(offset - self->start);
    std::memcpy(self->pending + at, buffer, std::size_t(amount));
    if (at + amount > self->length)
        self->length = at + amount;
    return SQLITE_OK;
}

int fileTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    File *self = file(f);
    // What is gathered beyond the new end is cut off with the file, never handed on.
    if (self->journal && self->length > 0 && self->start + self->length > size)
        self->length = self->start >= size ? 0 : int(size - self->start);
    const int rc = self->journal ? flush(self) : flushFor(self);
    if (rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}

int fileSync(sqlite3_file *f, int flags)
{
    const int rc = file(f)->journal ? flush(file(f)) : flushFor(file(f));
    if (rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}

int fileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    if (file(f)->journal) {
        const int rc = flush(file(f));
        if (rc != SQLITE_OK)
            return rc;
    }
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
int fileCheckReservedLock(sqlite3_file *f, int *out)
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
int fileDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// The methods of a file. Version 1 only: without the shared-memory methods the engine opens no file in WAL mode
// (it would map the "-shm" file beside it into memory, shared with whatever machine wrote it), and without the
// fetch methods it maps no file.
sqlite3_io_methods methods()
{
    sqlite3_io_methods m{};
    m.iVersion = 1;
    m.xClose = fileClose;
    m.xRead = fileRead;
    m.xWrite = fileWrite;
    m.xTruncate = fileTruncate;
    m.xSync = fileSync;
    m.xFileSize = fileSize;
    m.xLock = fileLock;
    m.xUnlock = fileUnlock;
    m.xCheckReservedLock = fileCheckReservedLock;
    m.xFileControl = fileControl;
    m.xSectorSize = fileSectorSize;
    m.xDeviceCharacteristics = fileDeviceCharacteristics;
    return m;
}

const sqlite3_io_methods g_methods = methods();

sqlite3_vfs *realVfs(sqlite3_vfs *vfs)
{
    return static_cast<Layer *>(vfs->pAppData)->real;
}

bool endsWith(const std::string &text, const char *suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Whether an existing rollback journal, opened to be played back, names a super-journal the engine may act on (or
// none at all).
bool namesOnlyOwnSuperJournal(sqlite3_file *journal, const char *name)
{
    sqlite3_int64 size = 0;
    if (journal->pMethods->xFileSize(journal, &size) != SQLITE_OK)
        return false;
    const std::string superJournal = superJournalIn(size, [&](qint64 at, qint64 length) {
        QByteArray bytes(length, '\0');
        if (journal->pMethods->xRead(journal, bytes.data(), int(length), at) != SQLITE_OK)
            bytes.clear();
        return bytes;
    });
    return superJournal.empty() || mayNameSuperJournal(name, superJournal);
}

int vfsOpen(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    File *self = file(f);
    self->real = reinterpret_cast<sqlite3_file *>(self + 1);
    self->journal = false;
    self->path = nullptr;
    self->pending = nullptr;
    self->start = 0;
    self->length = 0;
    f->pMethods = nullptr;
    // The engine opens a super-journal, and the journals it lists, when it plays back a journal that names it: only a
    // super-journal of the programs' own naming, or a rollback journal, is opened so.
    if ((flags & SQLITE_OPEN_SUPER_JOURNAL) != 0 && name && !hasSuperJournalName(name) && !endsWith(name, "-journal"))
        return SQLITE_CANTOPEN;
    const int rc = realVfs(vfs)->xOpen(realVfs(vfs), name, self->real, flags, outFlags);
    if (rc != SQLITE_OK || !self->real->pMethods)
        return rc;
    // A journal found beside its database is played back: one that names a super-journal the programs did not make
    // (elsewhere, under another name, not a regular file) is not, and its database reads as damaged.
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 && (flags & SQLITE_OPEN_CREATE) == 0 && name
        && !namesOnlyOwnSuperJournal(self->real, name)) {
        self->real->pMethods->xClose(self->real);
        return SQLITE_CORRUPT;
    }
    const bool journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 && name;
    const bool database = (flags & SQLITE_OPEN_MAIN_DB) != 0 && name;
    if (journal) {
        self->pending = static_cast<char *>(std::malloc(kPieceBytes));
        std::string path(name);
        constexpr std::size_t suffix = sizeof("-journal") - 1;
        if (self->pending && path.size() > suffix && path.compare(path.size() - suffix, suffix, "-journal") == 0) {
            path.resize(path.size() - suffix);
            self->path = new std::string(std::move(path));
            self->journal = true;
            std::lock_guard lock(g_mutex);
            openJournals()[*self->path] = self;
        } else {
            std::free(self->pending);
            self->pending = nullptr;
        }
    } else if (database) {
        self->path = new std::string(name);
    }
    f->pMethods = &g_methods;
    return rc;
}

int vfsDelete(sqlite3_vfs *vfs, const char *name, int syncDir)
{
    // The engine deletes rollback journals, WAL files and super-journals, nothing else; a super-journal only when it
    // is a regular file (the journal that named it was checked when it was opened).
    const std::string path(name ? name : "");
    const bool journal = endsWith(path, "-journal") || endsWith(path, "-wal");
    struct stat status = {};
    const bool superJournal = hasSuperJournalName(path) && ::lstat(name, &status) == 0 && S_ISREG(status.st_mode);
    if (!journal && !superJournal)
        return SQLITE_IOERR_DELETE;
    return realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir);
}
int vfsAccess(sqlite3_vfs *vfs, const char *name, int flags, int *out)
{
    return realVfs(vfs)->xAccess(realVfs(vfs), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out)
{
    return realVfs(vfs)->xFullPathname(realVfs(vfs), name, size, out);
}
void *vfsDlOpen(sqlite3_vfs *vfs, const char *name)
{
    return realVfs(vfs)->xDlOpen(realVfs(vfs), name);
}
void vfsDlError(sqlite3_vfs *vfs, int size, char *out)
{
    realVfs(vfs)->xDlError(realVfs(vfs), size, out);
}
void (*vfsDlSym(sqlite3_vfs *vfs, void *handle, const char *symbol))(void)
{
    return realVfs(vfs)->xDlSym(realVfs(vfs), handle, symbol);
}
void vfsDlClose(sqlite3_vfs *vfs, void *handle)
{
    realVfs(vfs)->xDlClose(realVfs(vfs), handle);
}
int vfsRandomness(sqlite3_vfs *vfs, int size, char *out)
{
    return realVfs(vfs)->xRandomness(realVfs(vfs), size, out);
}
int vfsSleep(sqlite3_vfs *vfs, int microseconds)
{
    return realVfs(vfs)->xSleep(realVfs(vfs), microseconds);
}
int vfsCurrentTime(sqlite3_vfs *vfs, double *out)
{
    return realVfs(vfs)->xCurrentTime(realVfs(vfs), out);
}
int vfsGetLastError(sqlite3_vfs *vfs, int size, char *out)
{
    return realVfs(vfs)->xGetLastError ? realVfs(vfs)->xGetLastError(realVfs(vfs), size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *out)
{
    return realVfs(vfs)->xCurrentTimeInt64(realVfs(vfs), out);
}

} // namespace

const char *engineFileLayer()
{
    // One layer for each file system layer that has been the default; never freed, as the engine keeps them.
    static std::mutex mutex;
    static std::vector<Layer *> layers;
    std::lock_guard lock(mutex);
    guardEngineFileOpens();
    sqlite3_vfs *current = sqlite3_vfs_find(nullptr);
    if (!current)
        return nullptr;
    for (Layer *layer : layers)
        if (layer->real == current)
            return layer->name.c_str();
    auto *layer = new Layer{};
    layer->real = current;
    layer->name = "velmaris-file-layer-" + std::to_string(layers.size());
    sqlite3_vfs &vfs = layer->vfs;
    vfs.iVersion = current->iVersion >= 2 ? 2 : 1;
    vfs.szOsFile = int(sizeof(File)) + current->szOsFile;
    vfs.mxPathname = current->mxPathname;
    vfs.zName = layer->name.c_str();
    vfs.pAppData = layer;
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xDlOpen = current->xDlOpen ? vfsDlOpen : nullptr;
    vfs.xDlError = current->xDlError ? vfsDlError : nullptr;
    vfs.xDlSym = current->xDlSym ? vfsDlSym : nullptr;
    vfs.xDlClose = current->xDlClose ? vfsDlClose : nullptr;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsGetLastError;
    if (vfs.iVersion >= 2 && current->xCurrentTimeInt64)
        vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    else
        vfs.iVersion = 1;
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) {
        delete layer;
        return nullptr;
    }
    layers.push_back(layer);
    return layer->name.c_str();
}

} // namespace db
