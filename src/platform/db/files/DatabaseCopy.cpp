#include "platform/db/files/DatabaseCopy.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/files/EngineFileLayer.h"
#include "platform/db/files/EngineFileOpens.h"
#include "platform/db/files/SchemaCheck.h"
#include "platform/db/files/UntrustedFiles.h"
#include "platform/db/jet/JetFunctions.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

struct Closer
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

// A file the copy reads (`source` true) goes through the programs' own file system layer, as every connection's
// files do: no journal beside it naming a file not of the programs' is played back, no file is mapped. The copy
// itself is written through the engine's own: a copy broken off (a full disk) leaves no journal of it behind.
Handle open(const QString &file, int flags, const QString &target, bool source)
{
    guardEngineFileOpens();
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags,
                                   source ? engineFileLayer() : nullptr);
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

// Opens a file this process has just made, by its name, for the engine to write: it must be the file made (device
// and inode), not another put under its name in between (a hard link to a file the copy would then overwrite).
Handle openMade(const QString &file, FileIdentity made, int flags, const QString &target)
{
    Handle handle = open(file, flags, target, false);
    // Asked under the name the engine opened, its own resolution of the path.
    const char *opened = sqlite3_db_filename(handle.get(), "main");
    if (!opened || lastEngineOpen(QByteArray(opened)) != made)
        throw io::FileWriteError(target, QStringLiteral("another file was put in place of %1").arg(file));
    return handle;
}

FileIdentity identityOf(const std::pair<quint64, quint64> &identity)
{
    return {dev_t(identity.first), ino_t(identity.second)};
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
    struct stat made = {};
    const int status = ::fstat(fd, &made);
    ::close(fd);
    if (status != 0)
        throw io::FileWriteError(target, QStringLiteral("cannot create %1").arg(target));
    return openMade(path, {made.st_dev, made.st_ino}, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, target);
}

// A file made by prepare(): new, its rollback journal held in memory, every commit synced.
Handle openPrepared(const QString &target)
{
    Handle to = openNew(target);
    execute(to.get(), QStringLiteral("PRAGMA journal_mode=MEMORY"), target);
    execute(to.get(), QStringLiteral("PRAGMA synchronous=FULL"), target);
    return to;
}

void finishPrepared(sqlite3 *db, const QStringList &statements, const QString &target)
{
    for (const QString &statement : statements)
        execute(db, statement, target);
    check(db, target);
}

// Runs one statement of the copy's own, its placeholders bound to texts; returns the first column of its rows.
QStringList run(sqlite3 *db, const QString &sql, const QStringList &values, const QString &target)
{
    sqlite3_stmt *statement = nullptr;
    QStringList rows;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < values.size(); ++i) {
        const QByteArray value = values.at(i).toUtf8();
        rc = sqlite3_bind_text(statement, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK)
        throw io::FileWriteError(target, QStringLiteral("%1: %2").arg(sql, error));
    return rows;
}

// Fills the template's tables on `db` with the rows of the same tables in `source` (see createFromTemplate).
void takeRows(sqlite3 *db, const QString &source, const QString &target)
{
    // Read-only, and never created: a source missing now fails the copy.
    const QString uri = QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(source, "/"))
                        + QStringLiteral("?mode=ro&vfs=") + QString::fromUtf8(engineFileLayer());
    run(db, QStringLiteral("ATTACH DATABASE ? AS source"), {uri}, target);
    // The rows come as the source holds them, as a copy of its pages brought them: a row another program stored
    // past a check is the transfers' to say, not a reason for the tablet to have no file.
    run(db, QStringLiteral("PRAGMA ignore_check_constraints=ON"), {}, target);
    run(db, QStringLiteral("BEGIN"), {}, target);
    const QStringList tables = run(
        db, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"), {},
        target);
    for (const QString &table : tables) {
        const QStringList theirs = run(db,
                                       QStringLiteral("SELECT name FROM source.sqlite_master WHERE type = 'table' "
                                                      "AND name = ? COLLATE NOCASE AND sql NOT LIKE 'CREATE VIRTUAL%'"),
                                       {table}, target);
        if (theirs.size() != 1)
            continue;
        const QString from = QStringLiteral("source.") + quoteIdentifier(theirs.front());
        const QString into = QStringLiteral("main.") + quoteIdentifier(table);
        QStringList readable; // the source's stored columns, by key
        for (const QString &name : run(db,
                                       QStringLiteral("SELECT name FROM pragma_table_xinfo(?, 'source') "
                                                      "WHERE hidden = 0"),
                                       {theirs.front()}, target))
            readable << identifierKey(name);
        QStringList columns;
        for (const QString &name :
             run(db, QStringLiteral("SELECT name FROM pragma_table_info(?, 'main')"), {table}, target))
            if (readable.contains(identifierKey(name)))
                columns << quoteIdentifier(name);
        sqlite3_stmt *probe = nullptr;
        const bool rowids = sqlite3_prepare_v2(db,
                                               QStringLiteral("SELECT rowid FROM %1").arg(from).toUtf8().constData(),
                                               -1, &probe, nullptr)
                            == SQLITE_OK;
        sqlite3_finalize(probe);
        if (rowids)
            columns.prepend(QStringLiteral("rowid"));
        run(db, QStringLiteral("DELETE FROM %1").arg(into), {}, target);
        if (!columns.isEmpty())
            run(db,
                QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3%4")
                    .arg(into, columns.join(QStringLiteral(", ")), from,
                         rowids ? QStringLiteral(" ORDER BY rowid") : QString()),
                {}, target);
    }
    run(db, QStringLiteral("COMMIT"), {}, target);
    run(db, QStringLiteral("DETACH DATABASE source"), {}, target);
}

} // namespace

bool DatabaseCopy::createFrom(const QString &source, const QString &target, unsigned newFileMode)
{
    io::AtomicFile file(target, newFileMode);
    {
        const Handle from = open(source, SQLITE_OPEN_READONLY, target, true);
        const Handle to = openMade(file.temporaryPath(), identityOf(file.temporaryIdentity()), SQLITE_OPEN_READWRITE,
                                   target);
        copyPages(from.get(), to.get(), source, target);
        check(to.get(), target);
    }
    return file.commit(io::AtomicFile::Existing::Keep);
}

bool DatabaseCopy::createFromTemplate(const QString &templateFile, const QString &source, const QString &target,
                                      unsigned newFileMode)
{
    io::AtomicFile file(target, newFileMode);
    {
        const Handle from = open(templateFile, SQLITE_OPEN_READONLY, target, true);
        const Handle to = openMade(file.temporaryPath(), identityOf(file.temporaryIdentity()),
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, target);
        copyPages(from.get(), to.get(), templateFile, target);
        takeRows(to.get(), source, target);
        check(to.get(), target);
    }
    return file.commit(io::AtomicFile::Existing::Keep);
}

void DatabaseCopy::snapshot(const QString &source, const QString &target)
{
    const Handle from = open(source, SQLITE_OPEN_READONLY, target, true);
    const Handle to = openNew(target);
    copyPages(from.get(), to.get(), source, target);
}

void DatabaseCopy::prepare(const QString &source, const QString &target, const QStringList &statements)
{
    // The engine loads the source's schema at its first statement, running part of it: read first as data.
    checkSchemaBeforeLoad(source);
    const Handle from = open(source, SQLITE_OPEN_READONLY, target, true);
    // The statements write the copy, which carries the source's schema: checked first, as an attach would, since
    // an index's condition or a check would run in them.
    SchemaCheck::check(from.get(), QStringLiteral("main"), source);
    const Handle to = openPrepared(target);
    copyPages(from.get(), to.get(), source, target);
    finishPrepared(to.get(), statements, target);
}

void DatabaseCopy::prepareNew(const QString &target, const QStringList &statements)
{
    const Handle to = openPrepared(target);
    finishPrepared(to.get(), statements, target);
}

bool DatabaseCopy::isDatabase(const QString &file)
{
    static const QByteArray header("SQLite format 3\0", 16);
    const io::RegularFile in(file);
    return in.isOpen() && in.read(0, header.size()) == header;
}

} // namespace db
