#pragma once

#include "Statement.h"

#include <QHash>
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

    // Moves whenever rows this connection reads may have changed: its own writes, a rollback, a detach.
    qint64 changeStamp() const;
    void noteRollback() { ++generation_; }

    bool inTransaction() const;
    int transactionDepth() const { return depth_; }

private:
    friend class Statement;
    friend class Transaction;
    void release(const QString &sql);
    void finalizeCache();
    QString newAlias(const QString &localPath) const;

    struct CachedStatement {
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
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
    int depth_ = 0;
};

} // namespace db
