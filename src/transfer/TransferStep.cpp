/*
 * Carries one step of a transfer: it opens the files, holds one selection and walks it row by row
 * in batches. Tablet files share one connection, while each central or shared file gets a
 * connection of its own. A caller opens files, calls select once, and then calls one of the walks,
 * which throw when nothing was selected. The walks return the number of rows kept and report the
 * failed ones to the tally.
 */
#include "transfer/TransferStep.h"

#include "platform/db/Recordset.h"
#include "transfer/FailureCause.h"
#include "transfer/FailureTally.h"
#include "transfer/ProgressPacer.h"
#include "transfer/TransferSession.h"

#include <QFileInfo>

#include <exception>
#include <stdexcept>

namespace transfer {

// The session is built from the members, because the parameters have been moved from by then;
// m_paths and m_progress must therefore stay declared ahead of m_tablet.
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

namespace {

// Any std::exception while opening counts as not there, so an empty result does not prove that the
// file is missing.
std::optional<db::Database> ifThere(const std::function<db::Database()> &open)
{
    try {
        return open();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<db::Database> TransferStep::tabletIfThere(const QString &name)
{
    return ifThere([&] { return tablet(name); });
}

std::optional<db::Database> TransferStep::centralIfThere(const QString &name)
{
    return ifThere([&] { return central(name); });
}

std::optional<db::Database> TransferStep::sharedIfThere(const QString &name)
{
    return ifThere([&] { return shared(name); });
}

// Sessions are kept in m_own as long as the step lives. Each call adds one, so opening the same
// file twice gives two separate connections.
db::Database TransferStep::openOwn(PathKind kind, const QString &name)
{
    // Its own session, its own connection: a commit on it is of this file alone.
    m_own.push_back(std::make_unique<TransferSession>(transferPath(PathKind::LocalFile, m_paths), m_progress));
    return m_own.back()->open(transferPath(kind, m_paths, name));
}

// Names a table for a key or message by file name and table: a path ending in Stok.db with table
// Har gives "Stok.db Har", whatever folder it lies in.
QString TransferStep::centralTable(const QString &file, const QString &table) const
{
    return QFileInfo(transferPath(PathKind::CompanyFile, m_paths, file)).fileName() + QLatin1Char(' ') + table;
}

db::Recordset &TransferStep::select(db::Database &file, const QString &jetSelect, const QVariantList &parameters)
{
    // A second selection would destroy the recordset that callers already hold by reference.
    if (m_rows)
        throw std::logic_error("a transfer step walks one selection");
    m_rows = parameters.isEmpty() ? selectRows(file, jetSelect) : file.OpenRecordset(jetSelect, parameters);
    return *m_rows;
}

namespace {

int walkWith(RowBatch &batch, db::Recordset &rows, const TransferProgress &progress, FailureTally &tally,
             std::initializer_list<db::Recordset *> writers, const std::function<void()> &unit, WalkPace pace)
{
    // For 5 rows and a minimum of 0 the range is 0 to 6, so the last row leaves the bar one short
    // of its end.
    progress.setRange(pace.barMinimum, rows.RecordCount() + 1);
    ProgressPacer pacer(progress, pace.yields);
    int kept = 0;
    int failed = 0;
    int position = 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        if (batch.row(unit)) {
            ++kept;
        } else {
            ++failed;
            cancelEdits(writers);
            // The unit may have opened an Edit on the walked rows themselves, which must be closed
            // before MoveNext.
            cancelEdits({&rows});
        }
        pacer.reached(++position);
    }
    // The commit comes before the pacer and the tally: if it throws, neither is told that the walk
    // ended.
    batch.finish();
    pacer.finish();
    tally.rows(failed, batch.firstCause());
    return kept;
}

} // namespace

// The batch spans the files named in written, which must include every file the unit writes to if
// a row is to be kept or undone as a whole.
int TransferStep::walk(const WrittenFiles &written, std::initializer_list<db::Recordset *> writers,
                       const std::function<void()> &unit, WalkPace pace)
{
    RowBatch batch(written);
    return walkWith(batch, selected(), m_progress, m_tally, writers, unit, pace);
}

// The batch runs on the tablet's shared connection, so it covers the files opened through tablet()
// and none opened through central() or shared().
int TransferStep::walkTablet(std::initializer_list<db::Recordset *> writers, const std::function<void()> &unit,
                             WalkPace pace)
{
    RowBatch batch(*m_tablet->connection());
    return walkWith(batch, selected(), m_progress, m_tally, writers, unit, pace);
}

// For rows that must not be taken past a failed one: the first unit that fails ends the walk. A
// row that check finds malformed is only passed over.
int TransferStep::walkUntilFailure(const WrittenFiles &written, std::initializer_list<db::Recordset *> writers,
                                   const std::function<void()> &unit, const std::function<void()> &check)
{
    db::Recordset &rows = selected();
    const int count = rows.RecordCount();
    m_progress.setRange(0, count + 1);
    RowBatch batch(written);
    int kept = 0;
    int position = 0;
    for (; !rows.Eof(); rows.MoveNext()) {
        m_progress.setValue(++position);
        if (check) {
            // The check runs before the row's savepoint, so a malformed row has nothing to undo.
            // Any other exception leaves the method, and the batch's destructor then commits the
            // rows kept so far.
            try {
                check();
            } catch (const MalformedRow &malformed) {
                m_tally.rows(1, malformed.why());
                continue;
            }
        }
        if (!batch.row(unit)) {
            cancelEdits(writers);
            cancelEdits({&rows});
            // Counts the failed row and all those not tried: with 10 rows and a failure at row 4,
            // that is 10 - 4 + 1 = 7.
            m_tally.rows(count - position + 1, batch.firstCause());
            break;
        }
        ++kept;
    }
    // Also reached after a failure, so the rows kept ahead of the failed one are committed.
    batch.finish();
    return kept;
}

db::Recordset &TransferStep::selected() const
{
    if (!m_rows)
        throw std::logic_error("a transfer step walks what it selected");
    return *m_rows;
}

} // namespace transfer
