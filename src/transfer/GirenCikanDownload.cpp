/*
 * Brings the Giren and Cikan values of the company's table into the tablet's, one row at a time.
 * Each row is checked, looked up on the tablet by StokKod, and then edited or added inside a
 * RowBatch. A malformed row is tallied and passed over, while a row the batch does not keep ends
 * the run. Standard exceptions end in the tally and a false result.
 */
#include "transfer/GirenCikanDownload.h"

#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/Recordset.h"
#include "transfer/FailureCause.h"
#include "transfer/RowBatch.h"
#include "transfer/RowChecks.h"
#include "transfer/TransferSession.h"

#include <QFileInfo>

#include <exception>

namespace transfer {

GirenCikanDownload::GirenCikanDownload(TransferPaths paths, TransferProgress progress)
    : m_paths(std::move(paths)), m_progress(std::move(progress))
{
}

bool GirenCikanDownload::run()
{
    const QString name = common::files::kFatura;
    const QString table = common::tables::kGirenCikan;
    try {
        // Only the tablet's file is written; the company's is read, each read on its own.
        const TransferSession session(transferPath(PathKind::LocalFile, m_paths), m_progress);
        const TransferSession centralSession(transferPath(PathKind::LocalFile, m_paths), m_progress);
        db::Database tablet = session.open(transferPath(PathKind::LocalFile, m_paths, name));
        db::Database central = centralSession.open(transferPath(PathKind::CompanyFile, m_paths, name));
        auto rows = selectRows(central, QStringLiteral("Select * From GirenCikan"));
        auto added = appender(tablet, table);
        // One more than the row count, so the loop stops short of the maximum: with 20 rows the
        // range ends at 21 and the last value set is 20.
        m_progress.setRange(0, rows->RecordCount() + 1);

        Finder own(tablet, table, QStringLiteral("StokKod"));
        const QString where = QFileInfo(transferPath(PathKind::CompanyFile, m_paths, name)).fileName() +
                              QLatin1Char(' ') + table;
        CodeClaims claims(where);
        const QStringList amounts{QStringLiteral("Giren"), QStringLiteral("Cikan")};
        RowBatch batch({tablet});
        int position = 0;
        for (; !rows->Eof(); rows->MoveNext()) {
            m_progress.setValue(++position);
            // A malformed row is skipped alone and said; the rows after it still arrive.
            QString code;
            try {
                // All checks come before the batch touches the tablet, so a malformed row leaves
                // no edit open there.
                code = requireCode(*rows, QStringLiteral("StokKod"), where);
                claims.claim(code);
                requireNumbers(*rows, *added, amounts, where, code);
            } catch (const MalformedRow &malformed) {
                m_tally.rows(1, malformed.why());
                continue;
            }
            const bool kept = batch.row([&] {
                const bool known = own.find(code);
                // Both cases write through the same reference: the tablet row just found, or the
                // appender, whose new row also needs its key.
                db::Recordset &target = known ? own.row() : *added;
                if (known) {
                    target.Edit();
                } else {
                    target.AddNew();
                    target.setValue(QStringLiteral("StokKod"), code);
                }
                target.setValue(QStringLiteral("Giren"), rows->value(QStringLiteral("Giren")));
                target.setValue(QStringLiteral("Cikan"), rows->value(QStringLiteral("Cikan")));
                target.Update();
            });
            if (!kept) {
                // The row may have stopped between AddNew and Update, which would leave the new
                // row pending.
                cancelEdits({added.get()});
                // Counts the failing row and those after it: failing at position 4 of 10 gives 10
                // - 4 + 1 = 7.
                m_tally.rows(rows->RecordCount() - position + 1, batch.firstCause());
                batch.finish();
                return false;
            }
            // Skipped rows never get here, so rowsCopied leaves them out.
            ++m_copied;
        }
        batch.finish();
        return !m_tally.failed();
    } catch (const std::exception &error) {
        m_tally.stopped(error);
        return false;
    }
}

} // namespace transfer
