#include "Transaction.h"

#include "Connection.h"
#include "Database.h"
#include "DatabaseError.h"
#include "SqlIdentifier.h"
#include "Statement.h"

#include <QDebug>

namespace db {

namespace {

std::shared_ptr<Connection> connectionOf(std::initializer_list<std::reference_wrapper<const Database>> written)
{
    if (written.size() == 0)
        throw DatabaseError(DatabaseError::Code::Transaction, QStringLiteral("A transaction names no file it writes"));
    return written.begin()->get().connection();
}

} // namespace

Transaction::Transaction(Connection &connection, Mode mode) : connection_(connection.shared_from_this())
{
    if (!connection_->inTransaction()) {
        connection_->exec(mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        connection_->beginWork();
        if (mode == Mode::Immediate)
            connection_->noteWriteLocked();
        return;
    }
    // An Immediate transaction nested in a Deferred one takes its write lock only on its first write; callers that
    // draw numbers inside a posting open the posting itself as Immediate.
    savepoint_ = QStringLiteral("vr_savepoint_%1").arg(connection_->transactionDepth() + 1);
    // Kept prepared: a loop opens one savepoint per row.
    connection_->prepare(QStringLiteral("SAVEPOINT ") + savepoint_).run();
    connection_->beginWork();
}

Transaction::Transaction(const Database &database, Mode mode) : Transaction(*database.connection(), mode)
{
}

Transaction::Transaction(Lock, std::initializer_list<std::reference_wrapper<const Database>> written)
    : Transaction(*connectionOf(written), Mode::Deferred)
{
    for (const Database &file : written) {
        if (file.connection() != connection_)
            throw DatabaseError(DatabaseError::Code::Transaction,
                                QStringLiteral("The files of one transaction must share its connection"), {},
                                file.path());
        // A write that changes no row still begins the file's write transaction, and so takes its lock now,
        // waiting for another program's lock as any write does.
        const QString schema = quoteIdentifier(file.alias());
        QString table;
        {
            Statement first = connection_->prepare(
                QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' "
                               "LIMIT 1")
                    .arg(schema),
                false);
            if (first.next())
                table = first.value(0).toString();
        }
        if (!table.isEmpty())
            connection_->exec(QStringLiteral("DELETE FROM %1.%2 WHERE 0").arg(schema, quoteIdentifier(table)));
    }
}

Transaction::~Transaction()
{
    if (done_)
        return;
    try {
        if (isOuter()) {
            if (connection_->inTransaction())
                connection_->exec(QStringLiteral("ROLLBACK"));
        } else {
            connection_->exec(QStringLiteral("ROLLBACK TO ") + savepoint_ + QStringLiteral("; RELEASE ") + savepoint_);
        }
    } catch (const std::exception &e) {
        // A failed statement may already have rolled the engine back; nothing more to undo.
        qWarning() << "Rollback failed:" << e.what();
    }
    // Whatever the engine reported, the work of this transaction is gone (the rows it added included).
    connection_->rollBackWork();
}

void Transaction::commit()
{
    if (done_)
        throw DatabaseError(DatabaseError::Code::Transaction, QStringLiteral("The transaction is already finished"));
    if (isOuter()) {
        connection_->exec(QStringLiteral("COMMIT"));
    } else {
        connection_->prepare(QStringLiteral("RELEASE ") + savepoint_).run();
    }
    connection_->commitWork();
    done_ = true;
}

} // namespace db
