#include "Transaction.h"

#include "Connection.h"
#include "Database.h"
#include "DatabaseError.h"

#include <QDebug>

namespace db {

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
    connection_->exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    connection_->beginWork();
}

Transaction::Transaction(const Database &database, Mode mode) : Transaction(*database.connection(), mode)
{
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
        connection_->exec(QStringLiteral("RELEASE ") + savepoint_);
    }
    connection_->commitWork();
    done_ = true;
}

} // namespace db
