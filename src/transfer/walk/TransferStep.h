#pragma once

#include "platform/db/database/Database.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/RowBatch.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace db {
class Recordset;
}

namespace transfer {

class FailureTally;
class TransferSession;

// How a walk shows itself on the window: the bar's minimum, and whether the window's events get through while it
// runs (without, the window answers only at the end).
struct WalkPace
{
    int barMinimum = 0;
    bool yields = true;
};

// How a walk's unit reads its row. ThroughEdit: the walk opens an Edit of the row before the unit (one read of the
// row as the file holds it now, not through the walk's cache: every write of the batch before it makes the cache
// read the rows around it again, which over a long walk costs far more than the writes themselves), and cancels
// the edit the unit leaves open (a row it read only, or passed over).
enum class RowRead { Cached, ThroughEdit };

// One step of a transfer routine, all but what the step itself does with a row: it opens the step's files, selects
// the rows it walks, walks them in batches and counts what failed into the routine's tally.
// The tablet's files share one session; each central or shared file has a session of its own (see WrittenFiles).
// Every session waits for a file another tablet holds as BusyWait says; a file that is missing or damaged throws
// where it is opened, which ends the step (or, opened as optional and missing, leaves it out). Open every file, and
// make every handoff, before the walk: the engine attaches nothing inside a transaction.
// Declare the step before the recordsets and finders on its files: it keeps their sessions.
class TransferStep
{
public:
    TransferStep(TransferPaths paths, TransferProgress progress, FailureTally &tally);
    ~TransferStep();
    TransferStep(const TransferStep &) = delete;
    TransferStep &operator=(const TransferStep &) = delete;

    // A file of the tablet's data folder.
    db::Database tablet(const QString &name);
    // A file of the company in the central folder.
    db::Database central(const QString &name);
    // A file shared by the tablets in the central data folder (the exchange journal).
    db::Database shared(const QString &name);
    // As above, for a file the step can do without: a missing file is none. A file that is there but cannot be
    // opened (damaged, held by another tablet beyond the wait) throws as above: a step that went on without it
    // would drop whatever that file guards.
    std::optional<db::Database> tabletIfThere(const QString &name);
    std::optional<db::Database> centralIfThere(const QString &name);
    std::optional<db::Database> sharedIfThere(const QString &name);

    // The company's file and table a row comes from, as the operator's messages name them ("01Cari.mdb CariKartlar").
    QString centralTable(const QString &file, const QString &table) const;

    // The far records of the rows a walk takes from the tablet into `far` (an upload; see SentKeys), or from `far`
    // into the tablet (rows only this tablet may take; see Claims, whose `apply` writes a row's values on the
    // tablet, inside the walk's unit and when settling what an earlier run left). `near` is a tablet file the walk
    // writes; `routine` names the routine (see Handoff). Their records name the tablet's folder (see
    // RegistryReads::ownerOf, which refuses a folder whose terminal number another folder holds). Made before the
    // walk, which settles them before its first row and finishes them after a walk in which no row failed; they live
    // as long as the step. Two handoffs whose records would share a name are a programming error (std::logic_error).
    // A walk that hands rows to far files (an upload) records itself in the walked table's file before its first
    // batch (see core::UploadsInFlight). When the walk ends, or stops by throwing, the record goes once no row a
    // far file took waits for its tablet mark; a failure between two commits leaves it covering those rows alone,
    // for a later transfer.
    // With a key (see PostingKey), each row is also looked for in the far table by it (see SentKeys::send).
    SentKeys &sentKeys(const QString &routine, const db::Database &far, const db::Database &near,
                       const Terminal &terminal, RowKind kind, std::optional<PostingKey> key = std::nullopt);
    Claims &claims(const QString &routine, const db::Database &far, const db::Database &near, const Terminal &terminal,
                   RowKind kind, std::function<void(const RowValues &)> apply);

    // Selects the rows the walk goes through (see selectRows), the parameters bound to its placeholders, and how
    // each unit reads its row (see RowRead).
    db::Recordset &select(db::Database &file, const QString &jetSelect, const QVariantList &parameters = {},
                          RowRead read = RowRead::Cached);
    db::Recordset &select(db::Database &file, const QString &jetSelect, RowRead read)
    {
        return select(file, jetSelect, {}, read);
    }

    // Walks the selected rows, as the select chose them at its start, each as one unit of a batch over the written
    // files (see RowBatch): the progress bar's range is the pace's minimum to the row count plus 1 and its value the
    // position reached, shown a few dozen times a second and at the end (see ProgressPacer). A unit that fails
    // leaves the selected rows and the `writers` (the appenders it writes through, see appender()) without an open
    // AddNew or Edit, and is counted into the tally with its cause (also when the walk then stops: a batch the engine
    // rolled back, a commit that failed). Between two rows the writers forget what they appended (see
    // forgetAppended), so that a walk's memory does not grow with its rows. Returns how many units were kept.
    // A unit runs only for a row that still meets the select's condition as its batch holds the row's file (another
    // program, the sales program among them, may have cancelled it, marked it or deleted it since the select): a row
    // that no longer does is passed over, neither kept nor failed. A row still selected is then read as the select
    // said (see RowRead), and only then given to the unit. An upload's units run only for rows its record
    // covers (see sentKeys; taken after the select, it reaches the rows listed): a row posted after the record under
    // the rowid of a listed row deleted before it is passed over as well.
    int walk(const WrittenFiles &written, std::initializer_list<db::Recordset *> writers,
             const std::function<void()> &unit, WalkPace pace = {});
    // The same over every file opened as the tablet's, one transaction for them all.
    int walkTablet(std::initializer_list<db::Recordset *> writers, const std::function<void()> &unit,
                   WalkPace pace = {});

    // Those two walks run their batches ahead (see RowBatch::runAhead): the first unit that fails undoes its whole
    // batch, and the walk runs the batch's rows again from its first, each unit under savepoints. Whatever a unit
    // keeps in memory besides its writes (a count, the codes it met) must then go back as it was when the batch
    // began: a unit names it here before the walk. A mark is taken as each batch begins and answers what puts it
    // back; a plain value is copied.
    using BatchMark = std::function<std::function<void()>()>;
    void undoneWithBatch(BatchMark mark) { m_batchState.push_back(std::move(mark)); }
    template <typename... Values>
    void undoneWithBatch(Values &...values) requires(sizeof...(Values) > 0
                                                     && (!std::is_convertible_v<Values &, BatchMark> && ...))
    {
        (m_batchState.push_back([&values] { return [&values, kept = values] { values = kept; }; }), ...);
    }

    // Walks the selected rows until the first unit that fails, for a routine whose rows must arrive in order: that
    // row and every row after it stay for the next transfer (counted into the tally with the unit's cause), and the
    // units before it are committed. The bar's range is 0 to the row count plus 1 and each row's position is shown
    // as it is reached. `check`, when given, runs before each row's unit and outside it: a MalformedRow it throws
    // skips that row alone (counted with its cause) and the walk goes on. Returns how many units were kept.
    int walkUntilFailure(const WrittenFiles &written, std::initializer_list<db::Recordset *> writers,
                         const std::function<void()> &unit, const std::function<void()> &check = {});

    // For tests: while one lives, `hook` runs at the start of every walk, after its select and before anything of
    // the walk is written (its handoffs settled, an upload recorded), with the walked table's name. Its end puts back
    // the hook before it. None (the default) runs nothing. Not for use by the programs.
    class BeforeWalkForTests
    {
    public:
        explicit BeforeWalkForTests(std::function<void(const QString &table)> hook);
        ~BeforeWalkForTests();
        BeforeWalkForTests(const BeforeWalkForTests &) = delete;
        BeforeWalkForTests &operator=(const BeforeWalkForTests &) = delete;

    private:
        std::function<void(const QString &)> m_before;
    };

private:
    db::Database openOwn(PathKind kind, const QString &name);
    std::optional<db::Database> ifThere(PathKind kind, const QString &name,
                                        const std::function<db::Database()> &open) const;
    db::Recordset &selected() const;
    // Whether the walk's current row still meets the select's condition, and for an upload lies under its record (a
    // select the walk cannot address by row is taken as it stands).
    bool stillSelected() const;
    static QString recheckOf(const QString &table, const QString &condition);
    // The unit of every walk: `unit` for a row still selected, read as the select said (see RowRead); any other row
    // is passed over and counted in m_passedOver (from 0 at each call), which the walk's count of kept units leaves
    // out.
    std::function<void()> selectedOnly(const std::function<void()> &unit);
    // Runs the tests' hook (see BeforeWalkForTests).
    void beforeWalk() const;
    // A batch over the written files that follows the step's handoffs, settled before it begins.
    std::unique_ptr<RowBatch> batchFor(const WrittenFiles &written);
    // The upload in flight from the walked table: recorded before the first batch. Once the walk ended or stopped,
    // its record covers only the rows a far file took that wait for their tablet mark, and goes when there are none
    // (a far file that cannot be read leaves it whole).
    void beginSending();
    void endSending();
    // Runs a walk, whose batch is gone by its end, then settles the upload's record however the walk ended.
    int sending(const std::function<int()> &walk);
    int walkInOrder(const WrittenFiles &written, std::initializer_list<db::Recordset *> writers,
                    const std::function<void()> &unit, const std::function<void()> &check);
    Handoff &keep(std::unique_ptr<Handoff> handoff);
    // The owner of the records of a tablet transferring as `terminal`, read once per step.
    const HandoffOwner &owner(const Terminal &terminal);
    // complete: the walk went through every row it selected.
    void finishHandoffs(const RowBatch &batch, bool complete);
    // Walks the selected rows through a batch run ahead, putting back what the units keep when it is undone.
    int walkAhead(RowBatch &batch, std::initializer_list<db::Recordset *> writers, const std::function<void()> &unit,
                  WalkPace pace);

    TransferPaths m_paths;
    TransferProgress m_progress;
    FailureTally &m_tally;
    std::unique_ptr<TransferSession> m_tablet;
    std::vector<std::unique_ptr<TransferSession>> m_own;
    std::vector<std::unique_ptr<Handoff>> m_handoffs;
    std::optional<HandoffOwner> m_owner;
    std::optional<db::Database> m_selectedFile;
    // The select's condition on one row ("" when the walk cannot address its rows), and the statement that asks it.
    QString m_condition;
    QString m_conditionTable; // the table the condition reads, as the connection names it
    QString m_recheck;
    QVariantList m_selectValues; // the select's parameters
    RowRead m_read = RowRead::Cached;
    int m_passedOver = 0;                  // rows of the current walk passed over (see selectedOnly)
    std::vector<BatchMark> m_batchState;   // see undoneWithBatch
    QString m_sending;                     // the upload in flight recorded in m_selectedFile, "" when none
    std::unique_ptr<db::Recordset> m_rows; // last, so it goes before the sessions it reads through
};

} // namespace transfer
