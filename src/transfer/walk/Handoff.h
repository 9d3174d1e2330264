#pragma once

#include "platform/db/database/Database.h"
#include "transfer/rows/RowValues.h"
#include "transfer/walk/FarRows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace db {
class Recordset;
class Statement;
}

namespace transfer {

// What the rows a handoff carries are. The kind names the handoff's records in both files (see kindName), so a
// kind's name never changes: records an earlier run left under it would no longer be found.
enum class RowKind {
    CustomerCards,     // CariKartlar
    CustomerMovements, // CariHareket
    InvoiceHeaders,    // Faturalar
    InvoiceLines,      // FatHareket
    StockMovements,    // StokHareket
    StockTotals,       // GirenCikan
    Serials,           // SeriNo
    JournalLines,      // Datam
    StagedLines,       // Plasiyer
    LineDeletions,     // the journal's deletions of a line
    Corrections,       // the journal's corrections of a line's amount
};
// The name a kind's records carry.
QString kindName(RowKind kind);

// Whose records on the share a tablet's handoffs write and complete (see TerminalRegistry).
struct HandoffOwner
{
    QString id;          // the tablet folder's identity (see FolderIdentity): every record it writes carries it
    QStringList earlier; // what named its records before folders had identities (its terminal number): its own too
    QStringList adopted; // the folders it took over: their claims are applied to it, and their keys, which stand for
                         // rows that left with their folder, are dropped

    QStringList own() const { return QStringList{id} + earlier; }
};

// A row that crosses from one file to another in two commits, one per file (see WrittenFiles): the far file (a
// central or shared file, on a session of its own) commits first, the tablet (the near side) after it. What the far
// side took is recorded in its own commit, so that a process that dies, or a commit that fails, between the two
// leaves the row recognisable there, and the record is removed as soon as the near side's commit is done:
// - Every record names the tablet folder that made it (see HandoffOwner) and the batch (see RowBatch) it was made
//   in, a number drawn at random for each batch and never used again.
// - The near side's commit of a batch also records that batch as done in the tablet's own `vr_received`
//   ("<direction>␟<routine>␟<kind>␟<far file>␟<batch>", see nearName). After both commits, the far records of the
//   batch go in a commit of the far file, and then the near record in one of the tablet's.
// - No two handoffs share the name of their near records: each settles only its own, so that one handoff's settle
//   never takes another's batch for done, nor drops the record that tells the other its batch was applied.
// - settle(), before a walk, finishes what an earlier run left: the far records of a batch the tablet marked done
//   go; the others are of batches whose near commit never came, and are what the walk (or settle itself) completes.
// So a record never outlives the second commit of its row by more than one run, and a later row with the same
// content is never taken for one already done.
class Handoff
{
public:
    // far: the file committed first; near: a tablet file written in the same batch (it holds the batch records);
    // owner: the tablet folder, naming its records in files that every tablet writes; routine: the transfer
    // routine that hands the rows over; kind: what the rows are, one per far file and kind of row.
    Handoff(const db::Database &far, const db::Database &near, HandoffOwner owner, QString routine, RowKind kind);
    virtual ~Handoff() = default;
    Handoff(const Handoff &) = delete;
    Handoff &operator=(const Handoff &) = delete;

    // The bookkeeping of RowBatch: a batch begins; it is about to commit (the near side's record is written into
    // its open transaction); every side committed; it was rolled back; it was rolled back to be run again, what
    // the handoff keeps in memory of its rows going back to where it stood when the batch began.
    void begin(const QString &batch);
    void seal();
    void committed();
    void abandoned();
    void undone();

    // Before a walk: finishes what an earlier run left (see the derived classes).
    virtual void settle() = 0;
    // After a walk that went through every row without a failure: what no row of it needed any more goes.
    virtual void finish() {}

    // Runs `work` in a transaction of `file` (a far file, or one of the tablet's) alone, and commits it.
    static void committedIn(const db::Database &file, const std::function<void()> &work);

    // What names this handoff's batch records on the tablet: its direction, routine, kind and far file.
    QString nearName() const;
    const QString &routine() const { return m_routine; }

protected:
    // Settles the batches the near side recorded as done: their far records, then the near records.
    void dropDoneBatches();
    // "up" for rows the tablet hands to the far file, "down" for rows it takes from there.
    virtual QString direction() const = 0;
    // The far records of a batch, in the far file's open transaction.
    virtual void dropFar(const QString &batch) = 0;
    // Whether the far file still holds this handoff's records of the batch.
    virtual bool hasFar(const QString &batch) const = 0;
    // What the handoff keeps in memory of a batch's rows: noted as a batch begins, put back when it is undone.
    virtual void batchBegun() {}
    virtual void batchUndone() {}
    // Marks the batch as having far records (called by the writers of far records).
    void wrote() { m_wrote = true; }
    const QString &batch() const;
    void recordDone(const QString &batch) const; // in the near side's open transaction
    // Whether the tablet recorded the batch as done (under this handoff's name or the earlier one).
    bool done(const QString &batch) const;

    const db::Database m_far;
    const db::Database m_near;
    const HandoffOwner m_owner;
    const QString m_routine;
    const QString m_kind; // the kind's name (see kindName)

private:
    QString nearPrefix() const;
    // The name an earlier version gave the records ("<kind>␟<far file>␟<batch>"), which two handoffs could share.
    QString earlierPrefix() const;
    QStringList batchesUnder(const QString &prefix) const;

    QString m_batch;
    bool m_wrote = false;
};

// Rows of the tablet that a far file takes in (an upload). The far file keeps a key per row it took, in its
// `vr_received` ("<folder>␟<batch>␟<kind>␟<identity>"), in the commit that takes the row; the tablet's mark
// follows. A rerun after a failure between the two finds the key and only marks the row.
// Those keys are this folder's own, and live only until the row's mark: a folder copied or restored with rows
// unsent, or one whose keys went, knows nothing of them. With the far table's key (see PostingKey), a row is also
// looked for as the far table holds it, so that a row the far side has is never taken in again, whichever folder
// sends it and whatever its marks say.
class SentKeys : public Handoff
{
public:
    // The far file's table of the keys.
    static constexpr char kTable[] = "vr_received";

    SentKeys(const db::Database &far, const db::Database &near, HandoffOwner owner, QString routine, RowKind kind,
             std::optional<PostingKey> key = std::nullopt);

    // The rows (their places in the walked table) whose keys of this folder's the far file holds under batches the
    // tablet has not recorded done: rows the far file took that the tablet has not marked yet. None (nullopt) when a
    // key does not tell its row's place: the far file may then hold any row.
    std::optional<QList<qint64>> waitingRows() const;

    // Before the walk: settles the done batches and reads this folder's keys of batches whose near commit never
    // came (at most a batch or two: each run settles what the one before left); the keys of folders it took over go.
    void settle() override;

    // The send-once protocol of a row, inside its unit: a row the far file took in a batch whose tablet commit
    // never came has only its key moved into this batch; any other row is written to the far file by `copy`, and
    // its key is recorded with it. Returns whether `copy` ran. The row's mark on the tablet is the unit's either way.
    bool send(const QString &identity, const std::function<void()> &copy);
    // The same, a row not sent before first looked for in the far table by its key (see FarRows), `row` giving what
    // its copy writes there with `added`: a row the far table holds as this row is only marked (its key recorded all
    // the same); one whose key the far table holds for another row throws MalformedRow naming it, and stays unsent.
    // Without a key, as above.
    bool send(const QString &identity, const FarValues &row, const db::Recordset &added,
              const std::function<void()> &copy);
    // Whether the far file took this row in a batch whose tablet commit never came: only its mark is left to do.
    // Asks only: what the far file holds changes with took() or send().
    bool sentBefore(const QString &identity) const;
    // Inside the row's unit, with its far writes (for a row sent before, with its mark): the far file holds the row
    // in this batch. A key an earlier batch left for it moves into this batch: should the unit fail, the old key is
    // back with the rollback and stays for the next transfer (finish() drops it no more).
    void took(const QString &identity);
    // The keys of earlier batches that no row of a whole walk matched belong to rows that are gone: they go.
    void finish() override;

private:
    QString direction() const override { return QStringLiteral("up"); }
    void batchBegun() override;
    void batchUndone() override;
    void dropFar(const QString &batch) override;
    bool hasFar(const QString &batch) const override;
    // "<owner>␟<batch>␟", this folder's own identity by default.
    QString keyPrefix(const QString &batch, const QString &owner = {}) const;
    // The owner's keys of this kind in the far file, by the identity of the row each stands for.
    QHash<QString, QString> keysOf(const QString &owner) const;

    QHash<QString, QString> m_waiting;        // identity -> the key an earlier batch left for it
    QHash<QString, QString> m_waitingAtBatch; // m_waiting as the open batch began
    std::unique_ptr<FarRows> m_rows;          // the far table's rows by their key, when it has one
};

// Rows of a far file that only this tablet may take (a download of central movements, staged rows, or the shared
// journal's rows addressed to it). The far file claims the row first: its own mark (taken) and a claim that keeps
// the row's values, in its `vr_claimed` (folder, batch, kind, values); the tablet then applies the values. A
// claim whose tablet commit never came is applied by settle() from the values it kept, whatever became of the row.
class Claims : public Handoff
{
public:
    // The far file's table of the claims.
    static constexpr char kTable[] = "vr_claimed";
    // The near file's tally of the rows it applied, by kind (see ReceivedCounts).
    static constexpr char kCountsTable[] = "vr_alinan";

    using Apply = std::function<void(const RowValues &)>;
    Claims(const db::Database &far, const db::Database &near, HandoffOwner owner, QString routine, RowKind kind,
           Apply apply);

    // Before the walk: applies, in one commit of the tablet, the claims of this folder (and of the folders it took
    // over) whose tablet commit never came, then drops every such claim of this kind.
    void settle() override;
    // Inside a row's unit, with the far row's mark: claims the row and applies it to the tablet.
    void take(const RowValues &row);

private:
    QString direction() const override { return QStringLiteral("down"); }
    void dropFar(const QString &batch) override;
    bool hasFar(const QString &batch) const override;
    // Counts a row applied to the tablet, in the near side's open transaction (see ReceivedCounts).
    void count();
    // A statement on the claims of this kind of every folder whose claims this one completes: `sql` names the table
    // %1 and the owners' placeholders %2, then the kind's and, when given, the batch's.
    db::Statement claimsOf(const QString &sql, bool cache, const QString &batch = {}) const;

    Apply m_apply;
};

// The identity of a tablet row for SentKeys: its identifiers in order (or, with none named or the first empty,
// every value but its marks), and its place in its table, which stays while the row waits to be sent.
QString rowIdentity(const db::Recordset &row, std::initializer_list<const char *> identifiers);

} // namespace transfer
