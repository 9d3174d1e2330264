#include "platform/db/files/DatabaseFileCheck.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/files/EngineFileLayer.h"
#include "platform/db/files/EngineLimits.h"
#include "platform/db/files/EngineTables.h"
#include "platform/db/files/SchemaPages.h"
#include "platform/db/files/UntrustedFiles.h"
#include "platform/io/GuardedOpen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

constexpr int kHeaderSize = 100;
const char kMagic[] = "SQLite format 3"; // followed by a zero byte

std::atomic<int> g_pauseMicroseconds{0};

quint32 bigEndian(const unsigned char *bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

bool anyFile(const char *, const struct stat &)
{
    return true;
}

struct Closer
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};

// A shared lock taken through the engine's own handle of the file, and given back. The engine's file layer keeps
// the locks of every handle of one file in this process together, so neither this handle's lock nor its close
// takes away a lock another connection holds on the file.
class SharedLock
{
public:
    explicit SharedLock(sqlite3_file *file) : m_file(file)
    {
        QElapsedTimer waited;
        waited.start();
        for (int pause = 1;; pause = std::min(pause * 2, 20)) {
            const int rc = m_file->pMethods->xLock(m_file, SQLITE_LOCK_SHARED);
            if (rc == SQLITE_OK) {
                m_held = true;
                return;
            }
            // Another program writes the file now: its commit ends soon, or the engine says busy itself.
            if (rc != SQLITE_BUSY || waited.elapsed() >= kLockWaitMs)
                return;
            QThread::msleep(pause);
        }
    }
    ~SharedLock()
    {
        if (m_held)
            m_file->pMethods->xUnlock(m_file, SQLITE_LOCK_NONE);
    }
    SharedLock(const SharedLock &) = delete;
    SharedLock &operator=(const SharedLock &) = delete;
    bool held() const { return m_held; }

private:
    sqlite3_file *m_file;
    bool m_held = false;
};

// The verdict on a file of this size and header (the header as far as the file holds one).
FileState judge(const QString &path, sqlite3_int64 size, const unsigned char *header, int headerBytes)
{
    if (size == 0)
        return FileState::Empty;
    if (headerBytes < int(sizeof kMagic) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return FileState::NotADatabase;
    if (headerBytes < kHeaderSize)
        return FileState::Truncated;
    // Format numbers 2 (both) are WAL mode's.
    if (header[18] == 2 || header[19] == 2)
        return FileState::WalMode;
    // The engine attaches a file only in the main database's encoding (UTF-8; 0 where no table was made yet).
    if (bigEndian(header, 56, 4) > 1)
        return FileState::Damaged;
    // A crash while the file grew can leave it short of the count its header already holds; the journal beside it
    // puts that right when the engine opens the file.
    if (QFileInfo::exists(path + QStringLiteral("-journal")))
        return FileState::Usable;
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = bigEndian(header, 28, 4);
    // The page count is kept by every writer since 2010; older writers leave the two counters apart.
    const bool countKept = pages != 0 && bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    if (countKept && size < sqlite3_int64(pages) * pageSize)
        return FileState::Truncated;
    return FileState::Usable;
}

} // namespace

bool leaveWalMode(const QString &path)
{
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, engineFileLayer());
    const std::unique_ptr<sqlite3, Closer> engine(raw);
    if (opened != SQLITE_OK || applyUntrustedFileSettings(raw) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(raw, kLockWaitMs);
    // Held alone from its first read on: the engine then reads the WAL without a shared-memory index.
    if (sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt *statement = nullptr;
    bool left = false;
    if (sqlite3_prepare_v2(raw, "PRAGMA journal_mode=DELETE", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        left = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "delete") == 0;
    sqlite3_finalize(statement);
    return left;
}

PauseBetweenSizeAndHeaderForTests::PauseBetweenSizeAndHeaderForTests(int microseconds)
    : m_before(g_pauseMicroseconds.exchange(microseconds))
{
}

PauseBetweenSizeAndHeaderForTests::~PauseBetweenSizeAndHeaderForTests()
{
    g_pauseMicroseconds = m_before;
}

FileState inspectDatabaseFile(const QString &path)
{
    // What lies under the name, the link itself where it is one; nothing is opened for reading (O_PATH), so no
    // permission on the file is needed and no device is touched. The engine's own open is guarded again.
    const io::GuardedOpen look = io::openGuarded(QFile::encodeName(path).constData(), O_PATH, &anyFile);
    if (!look.opened())
        return FileState::Missing;
    ::close(look.fd);
    const struct stat &status = look.status;
    if (S_ISLNK(status.st_mode))
        return FileState::Link;
    if (S_ISDIR(status.st_mode))
        return FileState::Folder;
    if (!S_ISREG(status.st_mode))
        return FileState::NotAFile;
    // Read as the engine reads it: through its own handle of the file, under its shared lock.
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, engineFileLayer());
    const std::unique_ptr<sqlite3, Closer> engine(raw);
    sqlite3_file *file = nullptr;
    if (opened != SQLITE_OK || sqlite3_file_control(raw, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return FileState::Usable; // unreadable: the engine says why
    const SharedLock lock(file);
    if (!lock.held())
        return FileState::Usable;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return FileState::Usable;
    if (const int pause = g_pauseMicroseconds.load(); pause > 0)
        QThread::usleep(pause);
    unsigned char header[kHeaderSize] = {};
    const int headerBytes = int(std::min<sqlite3_int64>(size, kHeaderSize));
    const int read = file->pMethods->xRead(file, header, headerBytes, 0);
    if (read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ)
        return FileState::Usable;
    return judge(path, size, header, headerBytes);
}

void checkSchemaBeforeLoad(const QString &path, const std::function<bool(int count)> &waitOnce)
{
    sqlite3 *raw = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // Read-write where it may be, so that the engine can put back what an interrupted commit left.
    int opened = sqlite3_open_v2(name.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 engineFileLayer());
    if (opened != SQLITE_OK) {
        sqlite3_close_v2(raw);
        raw = nullptr;
        opened = sqlite3_open_v2(name.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, engineFileLayer());
    }
    const std::unique_ptr<sqlite3, Closer> engine(raw);
    if (opened != SQLITE_OK || applyUntrustedFileSettings(raw) != SQLITE_OK)
        return;
    if (waitOnce)
        sqlite3_busy_handler(
            raw,
            [](void *wait, int count) { return (*static_cast<const std::function<bool(int)> *>(wait))(count) ? 1 : 0; },
            const_cast<std::function<bool(int)> *>(&waitOnce));
    else
        sqlite3_busy_timeout(raw, kLockWaitMs);
    // A read of the header holds the file's shared lock until the transaction ends, and loads no schema.
    const int began = sqlite3_exec(raw, "BEGIN; PRAGMA schema_version", nullptr, nullptr, nullptr);
    if (began != SQLITE_OK) {
        const int primary = began & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            throw DatabaseError(DatabaseError::Code::Busy, QStringLiteral("The file is being written"), {}, path);
        return; // the attach names what the engine finds
    }
    sqlite3_file *file = nullptr;
    std::optional<SchemaPages::Read> read;
    if (sqlite3_file_control(raw, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK)
        read = SchemaPages::read(file, std::size_t(EngineLimits::kSchemaObjects));
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    if (!read)
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QStringLiteral("Not a usable database: its schema cannot be read"), {}, path);
    if (read->more)
        throw DatabaseError(DatabaseError::Code::Refused,
                            QStringLiteral("The file holds more than %1 tables, indexes, views and triggers")
                                .arg(EngineLimits::kSchemaObjects),
                            {}, path);
    for (const SchemaPages::Row &row : read->rows) {
        const QString stray = enginetables::misused(QString::fromUtf8(row.type), QString::fromUtf8(row.name),
                                                    row.hasSql, QString::fromUtf8(row.sql));
        if (!stray.isEmpty())
            throw DatabaseError(DatabaseError::Code::Refused,
                                QStringLiteral("The file holds what the programs do not run: %1").arg(stray), {}, path);
    }
}

} // namespace db
