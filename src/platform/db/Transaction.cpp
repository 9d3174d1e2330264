#include "Transaction.h"

#include "Connection.h"
#include "Database.h"
#include "DatabaseError.h"

#include <QDebug>

namespace db {

Transaction::Transaction(Connection &connection, Mode mode) : connection_(connection)
{
    if (!connection_.inTransaction()) {
        connection_.exec(mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        connection_.depth_ = 1;
        return;
    }
    // An Immediate transaction nested in a Deferred one takes its write lock only on its first write; callers that
    // draw numbers inside a posting open the posting itself as Immediate.
    savepoint_ = QStringLiteral("vr_savepoint_%1").arg(++connection_.depth_);
    connection_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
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
            if (connection_.inTransaction())
                connection_.exec(QStringLiteral("ROLLBACK"));
            connection_.depth_ = 0;
        } else {
            connection_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_ + QStringLiteral("; RELEASE ") + savepoint_);
            --connection_.depth_;
        }
    } catch (const std::exception &e) {
        // A failed statement may already have rolled the engine back; nothing more to undo.
        qWarning() << "Rollback failed:" << e.what();
        if (isOuter())
            connection_.depth_ = 0;
    }
    connection_.noteRollback();
}

void Transaction::commit()
{
    if (done_)
        throw DatabaseError(DatabaseError::Code::Transaction, QStringLiteral("The transaction is already finished"));
    if (isOuter()) {
        connection_.exec(QStringLiteral("COMMIT"));
        connection_.depth_ = 0;
    } else {
        connection_.exec(QStringLiteral("RELEASE ") + savepoint_);
        --connection_.depth_;
    }
    done_ = true;
}

} // namespace db
