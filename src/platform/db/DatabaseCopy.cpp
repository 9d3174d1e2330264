#include "platform/db/DatabaseCopy.h"

#include "platform/db/JetFunctions.h"
#include "platform/db/UntrustedFiles.h"
#include "platform/io/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace db {

namespace {

struct Closer
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

Handle open(const QString &file, int flags, const QString &target)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags, nullptr);
    Handle handle(raw);
    if (rc != SQLITE_OK || applyUntrustedFileSettings(raw) != SQLITE_OK)
        throw io::FileWriteError(target,
                                 QStringLiteral("cannot open %1: %2")
                                     .arg(file, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))));
    sqlite3_busy_timeout(raw, 5000);
    // Indexes on text use the layer's collation; checking them needs it.
    registerJetFunctions(raw);
    return handle;
}

void copyPages(sqlite3 *from, sqlite3 *to, const QString &source, const QString &target)
{
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw io::FileWriteError(target, QString::fromUtf8(sqlite3_errmsg(to)));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw io::FileWriteError(
            target, QStringLiteral("cannot copy %1: %2")
                        .arg(source, QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished))));
}

void check(sqlite3 *db, const QString &target)
{
    sqlite3_stmt *statement = nullptr;
    QString answer;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    else
        answer = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (answer != QLatin1String("ok"))
        throw io::FileWriteError(target, QStringLiteral("the copy is damaged: %1").arg(answer));
}

void execute(sqlite3 *db, const QString &sql, const QString &target)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_free(error);
        throw io::FileWriteError(target, QStringLiteral("%1: %2").arg(sql, text));
    }
}

// Replaces `target` with a new empty file of this process's own, for the engine to open as it is (an empty file
// is an empty database): made exclusively, never through a symbolic link planted under the name, readable by its
// owner alone. The engine would follow such a link, and write wherever it points.
Handle openNew(const QString &target)
{
    QFile::remove(target);
    // The links of the folders on the way are resolved first: any link the engine then meets on the path (and it
    // refuses every one) was planted since.
    const QFileInfo info(target);
    const QString folder = info.absoluteDir().canonicalPath();
    const QString path = folder.isEmpty() ? target : folder + QLatin1Char('/') + info.fileName();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        throw io::FileWriteError(
            target, QStringLiteral("cannot create %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
    return open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, target);
}

} // namespace

bool DatabaseCopy::createFrom(const QString &source, const QString &target, unsigned newFileMode)
{
    io::AtomicFile file(target, newFileMode);
    {
        const Handle from = open(source, SQLITE_OPEN_READONLY, target);
        const Handle to = open(file.temporaryPath(), SQLITE_OPEN_READWRITE, target);
        copyPages(from.get(), to.get(), source, target);
        check(to.get(), target);
    }
    return file.commit(io::AtomicFile::Existing::Keep);
}

void DatabaseCopy::snapshot(const QString &source, const QString &target)
{
    const Handle from = open(source, SQLITE_OPEN_READONLY, target);
    const Handle to = openNew(target);
    copyPages(from.get(), to.get(), source, target);
}

void DatabaseCopy::prepare(const QString &source, const QString &target, const QStringList &statements)
{
    const Handle from = open(source, SQLITE_OPEN_READONLY, target);
    const Handle to = openNew(target);
    execute(to.get(), QStringLiteral("PRAGMA journal_mode=MEMORY"), target);
    execute(to.get(), QStringLiteral("PRAGMA synchronous=FULL"), target);
    copyPages(from.get(), to.get(), source, target);
    for (const QString &statement : statements)
        execute(to.get(), statement, target);
    check(to.get(), target);
}

bool DatabaseCopy::isDatabase(const QString &file)
{
    QFile in(file);
    static const QByteArray header("SQLite format 3\0", 16);
    return in.open(QIODevice::ReadOnly) && in.read(header.size()) == header;
}

} // namespace db
