#pragma once

#include "Statement.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

struct sqlite3;

namespace db {

// One engine connection for one data folder. Its main database is in memory; every database file of the folder
// opened so far is ATTACHed under an alias, so that one transaction can span all of them and commits atomically.
// Shared through ConnectionRegistry; the last user to let go closes it.
class Connection {
public:
    explicit Connection(QString folder);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &folder() const { return folder_; }
    bool isOpen() const { return db_ != nullptr; }
    sqlite3 *handle() const; // throws DatabaseError(Closed) once closed

    // Attaches an existing database file (a local path) and returns its alias; a file attached already returns the
    // alias it has. Never creates a file: a missing file, or one that is not a database, is an error.
    QString attach(const QString &localPath);
    void detach(const QString &alias);
    QString aliasOf(const QString &localPath) const; // "" when the file is not attached
    QString fileOf(const QString &alias) const;
    QStringList aliases() const;
    // A number naming one attachment of a file; it changes when the file is detached (and maybe attached again), so
    // that recordsets notice that their rowids no longer mean anything.
    quint64 attachmentId(const QString &alias) const; // 0 when not attached
    int maxAttachedFiles() const;
    // How long a statement waits for another connection's lock before it fails with DatabaseError(Busy).
    void setBusyTimeout(int milliseconds);

    // Closes the engine connection; every later use throws DatabaseError(Closed).
    void close();

    // The first statement of a text. Cached statements are kept prepared between uses. When rest is given, it
    // receives the text after the first statement (a text with more than one statement is never cached).
    Statement prepare(const QString &sql, bool cache = true, QString *rest = nullptr);
    // Runs one or more statements, ignoring any rows.
    void exec(const QString &sql);

    // Moves whenever rows this connection reads may have changed: its own writes, a rollback, a detach, and a
    // commit by another connection (the other program on the same files, another tablet on the central share).
    // The others' commits are looked for at most once per interval and outside transactions, as a shared-file
    // database refreshes its cached pages on a timer: asking the files on every read would lock them on every read.
    qint64 changeStamp() const;
    void setExternalCheckInterval(int milliseconds) { externalCheckMs_ = milliseconds; }

    bool inTransaction() const;
    int transactionDepth() const { return int(frames_.size()); }

    // Work done inside a Transaction is tagged with the innermost open one (0 outside any). A rollback undoes the
    // rows such work added, and SQLite hands their rowids out again to the next insert: a recordset that appended
    // a row asks here whether it was withdrawn, so that it never reads or writes the stranger that reuses the id.
    quint64 currentWork() const { return frames_.empty() ? 0 : frames_.back().serial; }
    bool wasRolledBack(quint64 work) const { return work != 0 && rolledBack_.contains(work); }
    qsizetype rollbackCount() const { return rolledBack_.size(); } // moves with every rollback

    // SQLite gives a new row the highest rowid + 1, so deleting the last rows of a table and inserting again hands
    // their rowids to other rows. A recordset that still lists such a rowid must not read or write the newcomer:
    // once it has told the connection which table it reads (watchTable, which returns the table's key), every
    // insert at or below the table's highest rowid so far is remembered, and reinsertedSince() tells whether that
    // rowid was taken again after the given moment (rows taken again by work that was rolled back do not count:
    // the old row came back).
    QByteArray watchTable(const QString &alias, const QString &table);
    quint64 writeMoment() const { return writeMoment_; }
    bool reinsertedSince(const QByteArray &table, qint64 rowid, quint64 moment) const;

private:
    friend class Statement;
    friend class Transaction;
    void release(const QString &sql);
    void finalizeCache();
    QString newAlias(const QString &localPath) const;
    // Bookkeeping of Transaction: a frame per open transaction or savepoint, innermost last.
    quint64 beginWork();
    void commitWork();
    void rollBackWork();
    bool othersCommitted() const;
    // The engine's hook on every row written through this connection.
    static void rowWritten(void *self, int operation, const char *alias, const char *table, long long rowid);

    struct CachedStatement {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
    };
    struct Frame {
        quint64 serial = 0;
        QList<quint64> committedInside; // savepoints released into this frame: undone with it
    };
    struct Reinsert {
        quint64 moment = 0;
        quint64 work = 0;
    };
    struct WatchedTable {
        qint64 highest = 0;               // the highest rowid the table has held as far as we know
        QHash<qint64, Reinsert> reinserts; // rowid -> the last time it was given out again
    };
    struct Attachment {
        QString alias;
        QString file;
        quint64 id = 0;
    };

    QString folder_;
    sqlite3 *db_ = nullptr;
    QHash<QString, CachedStatement> cache_;
    QList<Attachment> attached_;
    quint64 nextAttachmentId_ = 1;
    qint64 generation_ = 0;
    QList<Frame> frames_;
    QSet<quint64> rolledBack_;
    quint64 nextWork_ = 1;
    QHash<QByteArray, WatchedTable> watched_; // "alias.table"
    quint64 writeMoment_ = 0;
    int externalCheckMs_ = 250;
    mutable QElapsedTimer sinceExternalCheck_;
    mutable QHash<QString, qint64> dataVersions_; // per alias, as last seen
    mutable qint64 external_ = 0;
};

} // namespace db
