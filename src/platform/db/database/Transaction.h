#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace db {

class Connection;
class Database;

// All-or-nothing work on a data folder's connection, across every file attached to it. Rolls back in the
// destructor unless commit() ran, so an exception anywhere in a posting leaves no row changed. A transaction begun
// while another is open on the same connection joins it as a savepoint: its rollback undoes only its own part, its
// commit hands its work to the outer one, and only the outer commit writes to the files. Once the engine has ended
// the outer transaction by itself (see Connection::transactionLost), a nested one, a commit and every statement
// fail with DatabaseError::Code::RolledBack rather than begin anew.
class Transaction
{
public:
    enum class Mode {
        Deferred,  // takes the write lock on the first write
        Immediate, // takes the write lock at once: draws of running numbers, so that two tablets never draw alike
    };

    explicit Transaction(Connection &connection, Mode mode = Mode::Deferred);
    explicit Transaction(const Database &database, Mode mode = Mode::Deferred);
    // Takes the write lock at once on exactly the files the work writes (all on one connection), and on no other
    // attached file: Immediate locks every attached file, and each locked file joins the commit, so a commit that
    // wrote one file would still be tied to the others by a super-journal and its extra syncs. Files read only
    // take their shared lock when first read, as in Deferred. At least one file is named.
    enum class Lock { WrittenFiles };
    Transaction(Lock, std::initializer_list<std::reference_wrapper<const Database>> written);
    Transaction(Lock, const std::vector<std::reference_wrapper<const Database>> &written);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    bool isOuter() const { return m_savepoint.isEmpty(); }

private:
    // The statements that take the write locks of the files written, and whether they lock every file attached.
    struct Locks
    {
        QStringList statements;
        bool everyFile = false;
    };
    Transaction(Connection &connection, const Locks &locks);
    static Locks lockStatements(const std::vector<std::reference_wrapper<const Database>> &written);

    // Shared, so that a transaction that outlives every Database of its connection still rolls back on it.
    std::shared_ptr<Connection> m_connection;
    QString m_savepoint; // empty for the outer transaction
    bool m_done = false;
};

} // namespace db
