#include "platform/db/database/Transaction.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"

#include <QDebug>

#include <algorithm>

namespace db {

namespace {

std::shared_ptr<Connection> connectionOf(const std::vector<std::reference_wrapper<const Database>> &written)
{
    if (written.empty())
        throw DatabaseError(DatabaseError::Code::Transaction, QStringLiteral("A transaction names no file it writes"));
    return written.front().get().connection();
}

// The name of the savepoint at a depth, made once per depth.
QString savepointName(int depth)
{
    static const QStringList names = [] {
        QStringList made;
        for (int d = 0; d < 16; ++d)
            made << QStringLiteral("vr_savepoint_%1").arg(d);
        return made;
    }();
    return depth < names.size() ? names.at(depth) : QStringLiteral("vr_savepoint_%1").arg(depth);
}

} // namespace

Transaction::Transaction(Connection &connection, Mode mode) : m_connection(connection.shared_from_this())
{
    if (!m_connection->inTransaction()) {
        // Work still open on the connection whose transaction the engine ended: a new BEGIN here would let the
        // caller go on as if nothing happened, committing each later step on its own.
        m_connection->requireTransactionKept();
        m_connection->exec(mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        m_connection->beginWork();
        if (mode == Mode::Immediate)
            m_connection->noteWriteLocked();
        return;
    }
    // An Immediate transaction nested in a Deferred one takes its write lock only on its first write; callers that
    // draw numbers inside a posting open the posting itself as Immediate.
    m_savepoint = savepointName(m_connection->transactionDepth() + 1);
    // A loop opens one savepoint per row: the statement stays prepared rather than being parsed every time.
    m_connection->prepare(QStringLiteral("SAVEPOINT ") + m_savepoint).run();
    m_connection->beginWork();
}

Transaction::Transaction(const Database &database, Mode mode) : Transaction(*database.connection(), mode)
{
}

Transaction::Transaction(Lock lock, std::initializer_list<std::reference_wrapper<const Database>> written)
    : Transaction(lock, std::vector<std::reference_wrapper<const Database>>(written))
{
}

Transaction::Transaction(Lock, const std::vector<std::reference_wrapper<const Database>> &written)
    : Transaction(*connectionOf(written), lockStatements(written))
{
}

Transaction::Transaction(Connection &connection, const Locks &locks) : Transaction(connection, Mode::Deferred)
{
    for (const QString &lock : locks.statements)
        m_connection->exec(lock);
    // With every attached file locked, no other program can write to any of them until this transaction ends, as
    // after BEGIN IMMEDIATE: a row read from now on needs no check when it is written back.
    if (locks.everyFile && isOuter())
        m_connection->noteWriteLocked();
}

// A write that changes no row still begins the file's write transaction, and so takes its lock, waiting for another
// program's lock as any write does. The table it names is looked up before the transaction begins: a read inside
// it would hold the file's shared lock, and the engine does not wait for a lock that a transaction already
// reading the file asks for, but fails at once while another program writes.
Transaction::Locks Transaction::lockStatements(const std::vector<std::reference_wrapper<const Database>> &written)
{
    const std::shared_ptr<Connection> connection = connectionOf(written);
    QStringList locks;
    QStringList locked;
    for (const Database &file : written) {
        if (file.connection() != connection)
            throw DatabaseError(DatabaseError::Code::Transaction,
                                QStringLiteral("The files of one transaction must share its connection"), {},
                                file.path());
        const QString schema = quoteIdentifier(file.alias());
        Statement first = connection->prepare(
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' "
                           "LIMIT 1")
                .arg(schema),
            false);
        if (first.next()) {
            locks
                << QStringLiteral("DELETE FROM %1.%2 WHERE 0").arg(schema, quoteIdentifier(first.value(0).toString()));
            locked << file.alias();
        }
    }
    const QStringList attached = connection->aliases();
    const bool everyFile = std::all_of(attached.begin(), attached.end(),
                                       [&](const QString &alias) { return locked.contains(alias); });
    return {locks, everyFile};
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        if (isOuter()) {
            if (m_connection->inTransaction())
                m_connection->exec(QStringLiteral("ROLLBACK"));
        } else if (m_connection->inTransaction()) {
            // (The engine may have ended the enclosing transaction, and this savepoint with it.)
            m_connection->exec(QStringLiteral("ROLLBACK TO ") + m_savepoint + QStringLiteral("; RELEASE ")
                               + m_savepoint);
        }
    } catch (const std::exception &e) {
        // A failed statement may already have rolled the engine back; nothing more to undo.
        qWarning() << "Rollback failed:" << e.what();
    }
    // Whatever the engine reported, the work of this transaction is gone (the rows it added included).
    m_connection->rollBackWork();
}

void Transaction::commit()
{
    if (m_done)
        throw DatabaseError(DatabaseError::Code::Transaction, QStringLiteral("The transaction is already finished"));
    if (isOuter()) {
        m_connection->exec(QStringLiteral("COMMIT"));
    } else {
        m_connection->prepare(QStringLiteral("RELEASE ") + m_savepoint).run();
    }
    m_connection->commitWork();
    m_done = true;
}

} // namespace db
