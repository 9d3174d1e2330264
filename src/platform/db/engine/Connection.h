#pragma once

#include "platform/db/base/DatabaseError.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/engine/TableTally.h"
#include "platform/db/files/SuperJournals.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace db {

class CommitFileLock;
struct KeysetLayout;
class LikeNarrowing;
class StatementDeadline;
struct TableSchema;

// One engine connection for one data folder. Every database file of the folder opened so far is ATTACHed under an
// alias, so that one transaction can span all of them. The main database is a small empty file of the layer's own
// in the folder (kMainFileName): SQLite commits several attached files through a super-journal only when the main
// database is a file, and only that makes a commit that touched two files all-or-nothing when the process dies
// half-way. The super-journal lies beside that file, in the data folder, where any program that later finds a
// hot journal in the folder can see it. The file may be one the process can only read: the engine writes beside
// it, never into it. Where it cannot be opened at all (a folder the process cannot write, something else in its
// place), a commit of several files could not be all-or-nothing: the connection then attaches every file
// read-only, refuses every write (DatabaseError::Code::ReadOnly) and says why in readOnlyReason().
// The first connection opened on the folder while no other connection (of any program) is open on it removes the
// super-journals of interrupted commits that no journal names any more (see SuperJournals.h).
// Shared through ConnectionRegistry (always owned by a shared_ptr); the last user to let go closes it. A connection
// is used by one thread at a time (the engine does not lock it per call); another thread opens its own.
//
// Its members are defined by job:
//   Connection.cpp              opening and closing: the commit file, the engine's settings, busy waits
//   ConnectionAttach.cpp        attaching and detaching files, their aliases, the limit on attached files
//   ConnectionStatements.cpp    preparing, caching and running statements; the engine's errors as DatabaseErrors
//   ConnectionChanges.cpp       the write hook, change stamps, other programs' commits, rowids given out again
//   ConnectionTransactions.cpp  the frames of open transactions and savepoints, and a transaction the engine ended
//   ConnectionCutLog.cpp        the cut log of each attached file
//   ConnectionKeysetNotes.cpp   what keysets keep on the connection: notes, layouts, offered tallies
// The attach has a file's old numeric checks rewritten by TypeCheckUpgrade; the engine's bounds on what a file can
// make it hold are EngineLimits.
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    static constexpr const char *kMainFileName = kCommitFileName;

    explicit Connection(QString folder);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &folder() const { return m_folder; }
    bool isOpen() const { return m_db != nullptr; }
    // Why the folder's files are open read-only (the commit file could not be opened); "" when they can be written.
    const QString &readOnlyReason() const { return m_readOnlyReason; }
    sqlite3 *handle() const; // throws DatabaseError(Closed) once closed

    // Attaches an existing database file (a local path) and returns its alias; a file attached already returns the
    // alias it has. Never creates a file: a missing file, or one that is not a database, is an error. The file's
    // schema is checked before anything is written into it (see SchemaCheck): one that holds more than the
    // programs run is refused (DatabaseError Refused), one that is not of its template's shape is not a database
    // of theirs (NotADatabase). The engine cannot attach inside a transaction: opening a new file then is an error
    // that says so (open the files a posting needs before it begins).
    QString attach(const QString &localPath);
    void detach(const QString &alias);
    QString aliasOf(const QString &localPath) const; // "" when the file is not attached
    QString fileOf(const QString &alias) const;
    QStringList aliases() const;
    // A number naming one attachment of a file; it changes when the file is detached (and maybe attached again), so
    // that recordsets notice that their rowids no longer mean anything.
    quint64 attachmentId(const QString &alias) const; // 0 when not attached
    // Moves whenever a file is detached or the connection closed (and at other times): while it stays, every
    // attachment keeps its id.
    qint64 generation() const { return m_generation; }
    int maxAttachedFiles() const;
    // How long a statement waits for another connection's lock before it fails with DatabaseError(Busy).
    void setBusyTimeout(int milliseconds);
    // Or how it waits, as the engine's busy handler: called with the count of waits so far, non-zero to wait again.
    // The look at a file's schema before it is attached waits the same way.
    using BusyHandler = int (*)(void *context, int count);
    void setBusyHandler(BusyHandler handler, void *context);

    // Closes the engine connection; every later use throws DatabaseError(Closed).
    void close();

    // No statement runs longer than StatementDeadline's limit. The error of one it stopped names the file whose
    // trigger was running then, or the connection's one file (a file of the share has a connection of its own);
    // failing both, the database that ran it names its own.
    DatabaseError interruption(const QString &sql);

    // The first statement of a text. Cached statements are kept prepared between uses. When rest is given, it
    // receives the text after the first statement (a text with more than one statement is never cached).
    Statement prepare(const QString &sql, bool cache = true, QString *rest = nullptr);
    // Runs one or more statements, ignoring any rows.
    void exec(const QString &sql);

    // Moves whenever rows this connection reads may have changed: its own writes, a rollback, a detach, and a
    // commit by another connection (the other program on the same files, another tablet on the central share).
    // Outside a transaction the others' commits are looked for at most once per interval, as a shared-file database
    // refreshes its cached pages on a timer: asking the files on every read would lock them on every read. Inside a
    // transaction the file named by alias is asked once, on its first read: that read takes the file's shared lock,
    // so no other program can commit to it until the transaction ends, and every row read in it is current.
    // With an alias, this program's own writes move only the stamp of the file they went to (a walk over the
    // central file keeps its cached rows while the tablet's file is written); without one, any write moves it.
    qint64 changeStamp(const QString &alias = {}) const;
    // How many commits of other programs to the file have been noticed so far (a counter that only grows).
    quint64 foreignCommits(const QString &alias) const { return m_foreign.value(alias, 0); }
    // The same over every file: while it stays, no file's count moved (asked on every read, it looks nothing up).
    quint64 foreignCommitsToAny() const { return m_foreignToAny; }
    void setExternalCheckInterval(int milliseconds) { m_externalCheckMs = milliseconds; }

    bool inTransaction() const;
    // True while a Transaction is open on this connection but the engine has ended it by itself: after SQLITE_FULL,
    // SQLITE_IOERR, SQLITE_NOMEM or a busy commit it may roll the whole transaction back, and every statement after
    // that would run in autocommit, each its own transaction. Every statement refuses to run then
    // (DatabaseError::Code::RolledBack) until the open Transactions are gone.
    bool transactionLost() const;
    // Throws DatabaseError(RolledBack) when transactionLost().
    void requireTransactionKept() const;

    // Statements that make, drop or alter tables through this connection count here, so that what caches the
    // files' schema knows to look again.
    void noteSchemaChange() { ++m_schemaChanges; }
    quint64 schemaChanges() const { return m_schemaChanges; }
    int transactionDepth() const { return int(m_frames.size()); }
    // The outer transaction's work when it began with the write lock (BEGIN IMMEDIATE) and is still open, else 0:
    // while it is the same, no other connection can have written to any attached file.
    quint64 writeLockedWork() const
    {
        return m_writeLocked && !m_frames.isEmpty() && inTransaction() ? m_frames.front().serial : 0;
    }
    void noteWriteLocked() { m_writeLocked = true; } // by Transaction, right after BEGIN IMMEDIATE

    // What the opens of a keyset select (its text) found: whether its keys fitted in one window of rows the last
    // time, and whether the select of the keys with their values walks the table as the select of the keys alone
    // does (asked once, at its second open: a select opened once, as most of a start's are, never pays for the
    // question). Where both hold, the next open reads the keys with their values in one pass. The notes of a select
    // of a stored table are kept for every connection (KeysetNotes); the connection keeps those of the others.
    struct KeysNote
    {
        bool listed = false; // opened before
        bool few = false;
        bool walkKnown = false;
        bool sameWalk = false;
        std::size_t keys = 0; // how many keys it listed the last time
    };
    KeysNote keysNote(const QString &keysetSql) const { return m_keysNotes.value(keysetSql); }
    void noteKeys(const QString &keysetSql, KeysNote note);
    // A count of a table of an attached file, made elsewhere (TallyAhead) or by the last keyset that counted it, for
    // the keysets that count it next. It serves while nothing was written through this connection since it was
    // offered and the file's change counter is still the tally's, and is dropped once it no longer does; the asker
    // must hold a read lock on the file (a keyset reads it in one read transaction).
    void offerTally(const QString &alias, const QString &table, const TableTally &tally);
    std::optional<TableTally> offeredTally(const QString &alias, const QString &table);
    // What the recordsets keep per connection, which the connection holds for them and never looks into (it knows
    // their types by name only; the shared pointers carry their own deleters). The last search list's keys, which
    // the next keystroke narrows (see LikeNarrowing), made by the first search list:
    std::shared_ptr<LikeNarrowing> &likeNarrowing() { return m_likeNarrowing; }
    // The layouts of keyset recordsets by stored table (see KeysetLayout).
    std::shared_ptr<const KeysetLayout> keysetLayout(const TableSchema *table) const
    {
        return m_keysetLayouts.value(table);
    }
    void keepKeysetLayout(const TableSchema *table, std::shared_ptr<const KeysetLayout> layout);

    // Work done inside a Transaction is tagged with the innermost open one (0 outside any). A rollback undoes the
    // rows such work added, and SQLite hands their rowids out again to the next insert: a recordset that appended
    // a row asks here whether it was withdrawn, so that it never reads or writes the stranger that reuses the id.
    quint64 currentWork() const { return m_frames.empty() ? 0 : m_frames.back().serial; }
    bool wasRolledBack(quint64 work) const { return work != 0 && m_rolledBack.contains(work); }
    qsizetype rollbackCount() const { return m_rolledBack.size(); } // moves with every rollback

    // SQLite gives a new row the highest rowid + 1, so deleting the last rows of a table and inserting again hands
    // their rowids to other rows. A recordset that still lists such a rowid must not read or write the newcomer:
    // once it has told the connection which table it reads (watchTable, which returns the table's key), every
    // insert at or below the table's highest rowid so far is remembered, and reinsertedSince() tells whether that
    // rowid was taken again after the given moment (rows taken again by work that was rolled back do not count:
    // the old row came back).
    QByteArray watchTable(const QString &alias, const QString &table);
    // Whether a table of an attached file is a virtual table or one its module keeps: the programs never read it,
    // since its module's code would run (see SchemaCheck).
    bool isLeftAlone(const QString &alias, const QString &table) const
    {
        const auto found = m_leftAlone.constFind(alias);
        return found != m_leftAlone.constEnd() && found->contains(table.toCaseFolded());
    }

    // Other programs are seen through the file itself: every file attached gets a cut log, a table filled by a
    // trigger on each of its tables whenever a deletion lowers the table's highest rowid (a "cut"), since only
    // then can SQLite hand a rowid out again. The triggers run in every program that writes the file, whether
    // it uses this layer or not. A file that cannot be written (read-only) goes without, and so does a table
    // created after the file was attached, until it is attached again. See CutLog.h.
    struct Cut
    {
        qint64 seq = 0;                                    // the last entry of the log read
        qint64 level = std::numeric_limits<qint64>::max(); // the lowest highest-rowid a cut left; max: no cut
    };
    qint64 lastCut(const QString &alias); // the log's newest entry, 0 when empty or absent
    Cut lowestCutSince(const QString &alias, const QString &table, qint64 seq);
    quint64 writeMoment() const { return m_writeMoment; }
    bool reinsertedSince(const QByteArray &table, qint64 rowid, quint64 moment) const
    {
        return m_anyReinsert && reinsertedInWatched(table, rowid, moment);
    }

private:
    bool reinsertedInWatched(const QByteArray &table, qint64 rowid, quint64 moment) const;

    // Statements kept prepared, and the keysets' notes and layouts kept, before the caches start over.
    static constexpr qsizetype kMaxCachedStatements = 128;

    friend class Statement;
    friend class Transaction;
    // A cached statement's user lets go of it; false when the cache no longer holds it (the connection closed
    // meanwhile): its user then finalizes it.
    bool release(sqlite3_stmt *stmt) { return m_cachedInUse.remove(stmt); }
    // The statement the cache holds for the text, in use or not; nullptr when none.
    sqlite3_stmt *cachedStatement(const QString &sql);
    // The error of a statement the engine refused with the result code rc: a damaged file (or no database) is
    // NotADatabase, named where the connection holds that one file alone.
    DatabaseError engineError(int rc, const QString &message, const QString &sql) const;
    // The attached file a write failed on as read-only: `only` when the connection holds that one file, else the
    // first the engine holds read-only ("" when none).
    QString readOnlyFile(const QString &only) const;
    // The file of an attached database that holds a trigger or view of this name ("" when none does).
    QString fileHolding(const QByteArray &object) const;
    void finalizeCache();
    QString newAlias(const QString &localPath) const;
    QString openMain(const QString &path); // "" when opened, else why not
    // Puts the cut log's trigger on each of the tables that lacks it (and takes ours off any other table).
    void ensureCutLog(const QString &alias, const QStringList &logged);
    // One wait for another program's lock, as this connection's statements wait; false when it waits no more.
    bool waitOnBusy(int count) const;
    void noteCutLog(const QString &alias);
    bool hasCutLog(const QString &alias) const;
    // Bookkeeping of Transaction: a frame per open transaction or savepoint, innermost last.
    quint64 beginWork();
    void commitWork();
    void rollBackWork();
    bool othersCommitted(const QString &onlyAlias = {}) const;
    // The engine's hook on every row written through this connection.
    static void rowWritten(void *self, int operation, const char *alias, const char *table, long long rowid);
    qint64 writesTo(const QString &alias) const;
    // The rows of the file's cut log written through this connection, as the hook reports them.
    qint64 cutLogWritesTo(const QString &alias) const;

    // A text the cache was last asked for, held so that its characters stay where they are: the same text asked
    // again (a member the caller keeps) is known by where its characters lie, without hashing them.
    struct RecentText
    {
        QString sql;
        sqlite3_stmt *stmt = nullptr;
    };
    static constexpr int kRecentTextBits = 7;
    static constexpr std::size_t kRecentTexts = std::size_t(1) << kRecentTextBits;
    struct Frame
    {
        quint64 serial = 0;
        QList<quint64> committedInside; // savepoints released into this frame: undone with it
    };
    struct Reinsert
    {
        quint64 moment = 0;
        quint64 work = 0;
    };
    struct WatchedTable
    {
        qint64 highest = 0;                // the highest rowid the table has held as far as we know
        QHash<qint64, Reinsert> reinserts; // rowid -> the last time it was given out again
    };
    struct Attachment
    {
        QString alias;
        QString file;
        quint64 id = 0;
    };

    QString m_folder;
    sqlite3 *m_db = nullptr;
    QString m_readOnlyReason;
    int m_busyTimeoutMs = 0;
    BusyHandler m_busyHandler = nullptr; // when set, how the connection waits instead of m_busyTimeoutMs
    void *m_busyContext = nullptr;
    std::unique_ptr<CommitFileLock> m_commitLock;
    std::unique_ptr<StatementDeadline> m_deadline;
    QHash<QString, sqlite3_stmt *> m_cache;
    QSet<sqlite3_stmt *> m_cachedInUse; // the cached statements a Statement holds now
    std::array<RecentText, kRecentTexts> m_recentTexts;
    QList<Attachment> m_attached;
    quint64 m_nextAttachmentId = 1;
    qint64 m_generation = 0;
    // Rows written through this connection, as the write hook reports them: in all, and per file alias. A file's
    // change stamp moves with its own writes, so that a walk over one file keeps its cache while another is written.
    struct AliasWrites
    {
        QByteArray alias;
        qint64 count = 0;
        qint64 cutLog = 0; // of them, rows of the cut log (a trigger's entry for each row deleted)
    };
    std::vector<AliasWrites> m_writesByAlias;
    // The alias writesTo was last asked about, as text and as the hook spells it: every read of a recordset asks
    // about its own file, so the conversion is done once rather than per value.
    mutable QString m_lastAskedAlias;
    mutable QByteArray m_lastAskedAliasUtf8;
    mutable int m_lastAskedIndex = -1;         // its entry in m_writesByAlias, -1 until it has one
    mutable std::size_t m_lastAskedMissed = 0; // the entries it was looked for among without being found
    qint64 m_hookedWrites = 0;
    // Changes the engine counted that the hook never reported (a whole-table delete, a table without rowid): each
    // time some are noticed, every file's stamp moves.
    mutable qint64 m_lastTotal = 0;
    mutable qint64 m_lastHooked = 0;
    mutable qint64 m_unhooked = 0;
    QList<Frame> m_frames;
    bool m_writeLocked = false; // the outer frame began with the write lock
    QSet<quint64> m_rolledBack;
    quint64 m_nextWork = 1;
    QHash<QByteArray, WatchedTable> m_watched; // "alias.table"
    bool m_anyReinsert = false; // some watched table gave a rowid out again: until then none was taken again
    quint64 m_writeMoment = 0;
    int m_externalCheckMs = 250;
    // When the files were last asked about other programs' commits, on the coarse monotonic clock (ms, -1 never):
    // every read asks whether the interval is over, and the coarse clock answers without reading the hardware.
    mutable qint64 m_lastExternalCheck = -1;
    mutable QHash<QString, qint64> m_dataVersions; // per alias, as last seen
    mutable qint64 m_external = 0;
    mutable QHash<QString, quint64> m_foreign;    // per alias: commits of others noticed
    mutable quint64 m_foreignToAny = 0;           // their sum
    mutable QSet<QString> m_checkedInTransaction; // aliases asked since the current transaction began
    quint64 m_schemaChanges = 0;
    QSet<QString> m_cutLogs;                   // aliases whose file has the cut log
    QHash<QString, QSet<QString>> m_leftAlone; // alias -> its virtual tables and their modules' (folded names)
    QHash<QString, QString> m_lastCutSql;      // alias -> the statement lastCut runs
    // What lastCut read under this connection's write lock, and what moves the log then (its own rows written, the
    // changes the hook never saw, the rollbacks).
    struct LastCut
    {
        quint64 work = 0;
        qint64 stamp = 0;
        qsizetype rollbacks = 0;
        qint64 seq = 0;
    };
    QHash<QString, LastCut> m_lastCuts; // by alias
    QHash<QString, KeysNote> m_keysNotes;
    struct OfferedTally
    {
        TableTally tally;
        qint64 writesSoFar = 0; // the engine's count of this connection's changes when it was offered
        qint64 generation = 0;
    };
    QHash<QString, OfferedTally> m_tallies; // by alias and folded table name
    std::shared_ptr<LikeNarrowing> m_likeNarrowing;
    QHash<const TableSchema *, std::shared_ptr<const KeysetLayout>> m_keysetLayouts;
};

} // namespace db
