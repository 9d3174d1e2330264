/*
 * Walks the rows of one selection and hands each to a unit of work inside a batch, keeping the
 * tally, the progress bar and the handoff records in step. A step opens its files, registers its
 * handoffs and calls select() once, then one of the walks. A walk of central files settles the
 * handoffs, records how far an upload reaches, runs the rows, and finishes the handoffs when no
 * row failed; sending() then trims the upload's record however the walk ended. Each row is checked
 * against the selection's condition again before its unit runs, and rows that no longer match are
 * left out of the result.
 */
#include "transfer/walk/TransferStep.h"

#include "core/base/UploadsInFlight.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/failures/DamagedFiles.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/failures/FailureTally.h"
#include "transfer/rows/RowChecks.h"
#include "transfer/share/FolderIdentity.h"
#include "transfer/walk/ProgressPacer.h"
#include "transfer/walk/RegistryReads.h"
#include "transfer/walk/TransferSession.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace transfer {

namespace {

std::function<void(const QString &)> &beforeWalkHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

// The hook that was set before is kept and put back by the destructor, so nested hooks unwind in
// reverse order.
TransferStep::BeforeWalkForTests::BeforeWalkForTests(std::function<void(const QString &table)> hook)
    : m_before(std::exchange(beforeWalkHook(), std::move(hook)))
{
}

TransferStep::BeforeWalkForTests::~BeforeWalkForTests()
{
    beforeWalkHook() = std::move(m_before);
}

TransferStep::TransferStep(TransferPaths paths, TransferProgress progress, FailureTally &tally)
    : m_paths(std::move(paths)), m_progress(std::move(progress)), m_tally(tally),
      m_tablet(std::make_unique<TransferSession>(transferPath(PathKind::LocalFile, m_paths), m_progress))
{
}

TransferStep::~TransferStep() = default;

db::Database TransferStep::tablet(const QString &name)
{
    return m_tablet->open(transferPath(PathKind::LocalFile, m_paths, name));
}

db::Database TransferStep::central(const QString &name)
{
    return openOwn(PathKind::CompanyFile, name);
}

db::Database TransferStep::shared(const QString &name)
{
    return openOwn(PathKind::ExchangeFile, name);
}

// Only a missing file gives none. One that is there but unusable still goes to `open`, so its
// error is not mistaken for absence.
std::optional<db::Database> TransferStep::ifThere(PathKind kind, const QString &name,
                                                  const std::function<db::Database()> &open) const
{
    if (db::inspectDatabaseFile(transferPath(kind, m_paths, name)) == db::FileState::Missing)
        return std::nullopt;
    return open();
}

std::optional<db::Database> TransferStep::tabletIfThere(const QString &name)
{
    return ifThere(PathKind::LocalFile, name, [&] { return tablet(name); });
}

std::optional<db::Database> TransferStep::centralIfThere(const QString &name)
{
    return ifThere(PathKind::CompanyFile, name, [&] { return central(name); });
}

std::optional<db::Database> TransferStep::sharedIfThere(const QString &name)
{
    return ifThere(PathKind::ExchangeFile, name, [&] { return shared(name); });
}

// The list holds pointers, so the reference returned stays valid when later handoffs make the list
// grow.
Handoff &TransferStep::keep(std::unique_ptr<Handoff> handoff)
{
    for (const auto &other : m_handoffs)
        if (other->nearName() == handoff->nearName())
            throw std::logic_error("two handoffs of a step would settle each other's records");
    m_handoffs.push_back(std::move(handoff));
    return *m_handoffs.back();
}

const HandoffOwner &TransferStep::owner(const Terminal &terminal)
{
    // The last answer is reused while it is for the same terminal; the first call, or another
    // terminal, reads the registry again.
    if (!m_owner || m_owner->earlier != QStringList{terminal.digit()}) {
        const QString id = FolderIdentity::of(transferPath(PathKind::LocalFile, m_paths));
        const QString registry = QString::fromLatin1(RegistryReads::kFileName);
        RegistryReads::requireOwnTable(transferPath(PathKind::ExchangeFile, m_paths, registry));
        m_owner = RegistryReads::ownerOf(sharedIfThere(registry), id, terminal);
    }
    return *m_owner;
}

SentKeys &TransferStep::sentKeys(const QString &routine, const db::Database &far, const db::Database &near,
                                 const Terminal &terminal, RowKind kind, std::optional<PostingKey> key)
{
    // keep() returns the very object passed to it, so the cast restores a type already known.
    return static_cast<SentKeys &>(
        keep(std::make_unique<SentKeys>(far, near, owner(terminal), routine, kind, std::move(key))));
}

Claims &TransferStep::claims(const QString &routine, const db::Database &far, const db::Database &near,
                             const Terminal &terminal, RowKind kind, std::function<void(const RowValues &)> apply)
{
    return static_cast<Claims &>(
        keep(std::make_unique<Claims>(far, near, owner(terminal), routine, kind, std::move(apply))));
}

// The order matters: all handoffs settle before beginSending() reads the highest rowid, and the
// batch follows them only after that. select() must have run, since both the hook and an upload's
// record need the selected table.
std::unique_ptr<RowBatch> TransferStep::batchFor(const WrittenFiles &written)
{
    beforeWalk();
    for (const auto &handoff : m_handoffs)
        handoff->settle();
    beginSending();
    auto batch = std::make_unique<RowBatch>(written);
    for (const auto &handoff : m_handoffs)
        batch->follow(*handoff);
    return batch;
}

void TransferStep::finishHandoffs(const RowBatch &batch, bool complete)
{
    // A single failed row leaves all the handoffs of the step unfinished.
    if (complete && batch.rowsFailed() == 0)
        for (const auto &handoff : m_handoffs)
            handoff->finish();
}

int TransferStep::sending(const std::function<int()> &walk)
{
    int kept = 0;
    try {
        kept = walk();
    } catch (...) {
        // A walk that stops leaves on the tablet only the record of the rows a far file took and holds unmarked.
        endSending();
        // endSending() swallows its own standard exceptions, so the error passed on here is the
        // one that stopped the walk.
        throw;
    }
    endSending();
    return kept;
}

// Does nothing for a step without SentKeys. With several, the first one's routine names the single
// record they share.
void TransferStep::beginSending()
{
    const auto upload = std::find_if(m_handoffs.begin(), m_handoffs.end(), [](const std::unique_ptr<Handoff> &h) {
        return dynamic_cast<const SentKeys *>(h.get()) != nullptr;
    });
    if (upload == m_handoffs.end())
        return;
    const QString table = selected().tableName();
    if (!m_selectedFile || table.isEmpty())
        throw std::logic_error("an upload walks the rows of one table");
    // The recheck is empty when select() could not address single rows by rowid, and then the
    // limit below could not be applied.
    if (m_recheck.isEmpty())
        throw std::logic_error("an upload walks rows it can address");
    m_sending = (*upload)->routine() + QLatin1Char('.') + table;
    const db::Database &file = *m_selectedFile;
    qint64 reach = 0;
    // Reach and record belong to the same committedIn() call, so that the reach written is the one
    // read.
    Handoff::committedIn(file, [&] {
        reach = core::UploadsInFlight::lastRowid(file, table);
        core::UploadsInFlight::record(file, m_sending, table, reach);
    });
    // The record covers the rows up to its reach, and no unit sends a row above it: a row posted after the record
    // that was given the rowid of a listed row deleted before it lies above.
    m_condition += QStringLiteral(" AND rowid <= %1").arg(reach);
    // The recheck holds a copy of the condition and is rebuilt to take in the limit. With a reach
    // of 120 it ends in "AND rowid <= 120 AND rowid = ?", so a row listed as 121 is passed over.
    m_recheck = recheckOf(m_conditionTable, m_condition);
}

void TransferStep::endSending()
{
    if (m_sending.isEmpty())
        return;
    // The rows still waiting are gathered from every SentKeys of the step before anything is
    // written: one that cannot name its rows leaves the whole record standing, whatever the others
    // answered.
    try {
        QList<qint64> held;
        for (const auto &handoff : m_handoffs)
            if (const auto *keys = dynamic_cast<const SentKeys *>(handoff.get())) {
                const std::optional<QList<qint64>> rows = keys->waitingRows();
                if (!rows)
                    return; // the far file may hold any row: the record stays whole
                held += *rows;
            }
        const db::Database &file = *m_selectedFile;
        Handoff::committedIn(file,
                             [&] { core::UploadsInFlight::keepOnly(file, m_sending, selected().tableName(), held); });
        // While rows are held, the name of the record stays set.
        if (held.isEmpty())
            m_sending.clear();
    } catch (const std::exception &error) {
        // A far file that cannot be read may hold any row of the upload's, and a tablet that cannot be written
        // keeps what it holds: either way the record stays as it is, for the next transfer.
        qWarning() << "The upload's record is left for the next transfer:" << error.what();
    }
}

db::Database TransferStep::openOwn(PathKind kind, const QString &name)
{
    // Its own session, its own connection: a commit on it is of this file alone.
    m_own.push_back(std::make_unique<TransferSession>(transferPath(PathKind::LocalFile, m_paths), m_progress));
    return m_own.back()->open(transferPath(kind, m_paths, name));
}

QString TransferStep::centralTable(const QString &file, const QString &table) const
{
    return QFileInfo(transferPath(PathKind::CompanyFile, m_paths, file)).fileName() + QLatin1Char(' ') + table;
}

db::Recordset &TransferStep::select(db::Database &file, const QString &jetSelect, const QVariantList &parameters,
                                    RowRead read)
{
    // The condition, its values and the recheck describe a single selection, so a second one would
    // leave them out of step with the rows.
    if (m_rows)
        throw std::logic_error("a transfer step walks one selection");
    m_rows = parameters.isEmpty() ? selectRows(file, jetSelect) : file.OpenRecordset(jetSelect, parameters);
    m_selectedFile.emplace(file);
    // The same condition for one row, by the rowid the walk lists it under.
    const db::TranslatedSelect translated = file.translator().select(jetSelect);
    // Without a keyset and a table name the recheck stays empty: stillSelected() then accepts
    // every row, and an upload is refused by beginSending().
    if (translated.keyset && !translated.table.isEmpty()) {
        // The parentheses hold the select's own condition together when more is added. Without
        // them "a = 1 OR b = 2" followed by "AND rowid = 7" would tie the rowid to b alone and
        // accept any row where a is 1. A select with no condition becomes 1, which is true for
        // each row.
        m_condition = translated.where.isEmpty() ? QStringLiteral("1")
                                                 : QLatin1Char('(') + translated.where + QLatin1Char(')');
        m_conditionTable = translated.table;
        m_recheck = recheckOf(m_conditionTable, m_condition);
    }
    m_selectValues = parameters;
    m_read = read;
    return *m_rows;
}

QString TransferStep::recheckOf(const QString &table, const QString &condition)
{
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND rowid = ?").arg(table, condition);
}

bool TransferStep::stillSelected() const
{
    if (m_recheck.isEmpty())
        return true;
    db::Statement row = m_selectedFile->connection()->prepare(m_recheck);
    // The select's values come first and the rowid last, in the order of the placeholders: with
    // two values they take 1 and 2, and the rowid takes 3.
    int at = 1;
    for (const QVariant &value : m_selectValues)
        row.bind(at++, value);
    row.bind(at, selected().Bookmark());
    return row.next();
}

// The function returned refers to `unit` rather than copying it, so the caller's unit must outlive
// it. Making it also resets the count of rows passed over, so it is made once per walk.
std::function<void()> TransferStep::selectedOnly(const std::function<void()> &unit)
{
    m_passedOver = 0;
    return [this, &unit] {
        if (m_read == RowRead::Cached) {
            if (!stillSelected()) {
                // Returning without an error makes the batch count the row as kept, which is why
                // the walks subtract m_passedOver from their result.
                ++m_passedOver;
                return;
            }
            unit();
            return;
        }
        // The row read for its edit is checked against the select by the same statement.
        db::Recordset &rows = selected();
        // With no condition to check by rowid, the row is opened for editing as it is listed.
        if (m_recheck.isEmpty()) {
            rows.Edit();
        } else if (!rows.EditWhere(m_condition, m_selectValues)) {
            ++m_passedOver;
            return;
        }
        unit();
        // A unit that did not save its edit leaves it open; it is dropped so that the next row can
        // open its own.
        if (rows.EditMode() != db::EditState::None)
            rows.CancelUpdate();
    };
}

void TransferStep::beforeWalk() const
{
    if (const auto &hook = beforeWalkHook())
        hook(selected().tableName());
}

int TransferStep::walkAhead(RowBatch &batch, std::initializer_list<db::Recordset *> writers,
                            const std::function<void()> &unit, WalkPace pace)
{
    db::Recordset &rows = selected();
    // The range ends one past the rows: with 10 rows it ends at 11 while the last row is position
    // 10.
    m_progress.setRange(pace.barMinimum, rows.RecordCount() + 1);
    ProgressPacer pacer(m_progress, pace.yields);
    int kept = 0;
    int position = 0;
    const QString where = whereOf(rows);
    // Kept in a named variable because `named` refers to it for as long as the rows run.
    const std::function<void()> selectedUnit = selectedOnly(unit);
    const auto named = [&] { readingRowOf(where, selectedUnit); };
    // Where the open batch began, and what puts back what its units kept in memory.
    struct BatchStart
    {
        int row = 0;
        int kept = 0;
        int position = 0;
        int passedOver = 0;
        std::vector<std::function<void()>> back;
    } start;
    batch.runAhead();
    try {
        while (!rows.Eof()) {
            // With no batch open, the coming row begins one, so the place and the counts are taken
            // before it runs. Each mark captures its state now and returns the function that
            // restores it.
            if (!batch.open()) {
                start = {rows.AbsolutePosition(), kept, position, m_passedOver, {}};
                for (const BatchMark &mark : m_batchState)
                    start.back.push_back(mark());
            }
            const RowEnd end = batch.row(named);
            if (end != RowEnd::Kept) {
                // A row that was not kept may have left an edit open on the writers or on the
                // selection itself; both must be closed before the position changes.
                cancelEdits(writers);
                cancelEdits({&rows});
            }
            if (end == RowEnd::BatchUndone) {
                // The batch's rows run again from its first, as they stood when it began. A selected row a unit of
                // the batch deleted is back in its file but no longer listed: it waits for the next transfer.
                forgetAppended(writers);
                for (const auto &back : start.back)
                    back();
                // If the batch began with 40 kept at position 42 and is undone three rows later,
                // both counts return to 40 and 42. Otherwise the rows run again would be counted
                // twice. The `continue` skips MoveNext(), as the position has just been set.
                kept = start.kept;
                position = start.position;
                m_passedOver = start.passedOver;
                rows.SetAbsolutePosition(start.row);
                continue;
            }
            // A failed row moves the position on but is not counted here; the batch counts it.
            if (end == RowEnd::Kept)
                ++kept;
            forgetAppended(writers);
            pacer.reached(++position);
            rows.MoveNext();
        }
        // Inside the try, so that an error while the last batch is closed reaches the tally too.
        batch.finish();
    } catch (const std::exception &error) {
        // The rows that failed before the walk stopped stay for the next transfer as much as those it never
        // reached: the tally says so, with why the walk stopped.
        noteDamaged(error);
        m_tally.rows(batch.rowsFailed(), failureCause(error));
        throw;
    }
    pacer.finish();
    m_tally.rows(batch.rowsFailed(), batch.firstCause());
    // Of 10 rows with 1 failed and 2 passed over, 9 ended as kept and 7 are returned.
    return kept - m_passedOver;
}

int TransferStep::walk(const WrittenFiles &written, std::initializer_list<db::Recordset *> writers,
                       const std::function<void()> &unit, WalkPace pace)
{
    // The batch is made inside sending(), so a record begun by batchFor() is trimmed even when the
    // walk throws.
    return sending([&] {
        const std::unique_ptr<RowBatch> batch = batchFor(written);
        const int kept = walkAhead(*batch, writers, unit, pace);
        finishHandoffs(*batch, true);
        return kept;
    });
}

int TransferStep::walkTablet(std::initializer_list<db::Recordset *> writers, const std::function<void()> &unit,
                             WalkPace pace)
{
    if (!m_handoffs.empty())
        throw std::logic_error("a walk of the tablet alone hands nothing off");
    // With no handoffs there is nothing to settle or record, so batchFor() and sending() are left
    // out and the batch runs on the tablet's connection alone.
    beforeWalk();
    RowBatch batch(*m_tablet->connection());
    return walkAhead(batch, writers, unit, pace);
}

int TransferStep::walkUntilFailure(const WrittenFiles &written, std::initializer_list<db::Recordset *> writers,
                                   const std::function<void()> &unit, const std::function<void()> &check)
{
    return sending([&] { return walkInOrder(written, writers, unit, check); });
}

// Unlike walkAhead(), stops at the first row the batch does not keep, so no later row is written
// past a failed one. Rows that `check` finds malformed are the exception: they are skipped and the
// walk goes on.
int TransferStep::walkInOrder(const WrittenFiles &written, std::initializer_list<db::Recordset *> writers,
                              const std::function<void()> &unit, const std::function<void()> &check)
{
    db::Recordset &rows = selected();
    const int count = rows.RecordCount();
    m_progress.setRange(0, count + 1);
    const std::unique_ptr<RowBatch> batch = batchFor(written);
    const std::function<void()> selectedUnit = selectedOnly(unit);
    int kept = 0;
    int position = 0;
    bool malformed = false;
    const QString where = whereOf(rows);
    const auto named = [&] { readingRowOf(where, selectedUnit); };
    try {
        for (; !rows.Eof(); rows.MoveNext()) {
            m_progress.setValue(++position);
            if (check) {
                // Runs before the batch sees the row, so a malformed one costs only itself. Any
                // other error leaves the loop and stops the walk.
                try {
                    check();
                } catch (const MalformedRow &row) {
                    m_tally.rows(1, row.why());
                    malformed = true;
                    continue;
                }
            }
            if (batch->row(named) != RowEnd::Kept) {
                cancelEdits(writers);
                cancelEdits({&rows});
                // Counts the failed row and all those after it: failing at position 4 of 10 gives
                // 10 - 4 + 1 = 7. Leaving the loop still reaches finish() for the rows kept before
                // it.
                m_tally.rows(count - position + 1, batch->firstCause());
                break;
            }
            forgetAppended(writers);
            ++kept;
        }
        batch->finish();
    } catch (const std::exception &error) {
        noteDamaged(error);
        m_tally.rows(batch->rowsFailed(), failureCause(error));
        throw;
    }
    // Malformed rows never reached the batch, so its failure count misses them; the flag keeps the
    // handoffs unfinished for their sake.
    finishHandoffs(*batch, !malformed);
    return kept - m_passedOver;
}

db::Recordset &TransferStep::selected() const
{
    if (!m_rows)
        throw std::logic_error("a transfer step walks what it selected");
    return *m_rows;
}

} // namespace transfer
