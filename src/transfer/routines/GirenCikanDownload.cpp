/*
 * Brings the company's Giren and Cikan onto the tablet in one walk with two parts: a check that
 * settles the row's code and amounts, and a copy that writes the tablet row. Both use one code
 * variable, so the check has to run first on each row. Failures end in the tally, which decides
 * the result.
 */
#include "transfer/routines/GirenCikanDownload.h"

#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/rows/RowChecks.h"
#include "transfer/walk/TransferSession.h"
#include "transfer/walk/TransferStep.h"

#include <exception>

namespace transfer {

GirenCikanDownload::GirenCikanDownload(TransferPaths paths, TransferProgress progress)
    : m_paths(std::move(paths)), m_progress(std::move(progress))
{
}

bool GirenCikanDownload::run()
{
    const QString name = core::files::kFatura;
    const QString table = core::tables::kGirenCikan;
    try {
        // Only the tablet's file is written; the company's is read, each read on its own.
        TransferStep step(m_paths, m_progress, m_tally);
        db::Database tablet = step.tablet(name);
        db::Database central = step.central(name);
        db::Recordset &rows = step.select(central, QStringLiteral("Select * From GirenCikan"));
        auto added = appender(tablet, table);
        Finder own(tablet, table, QStringLiteral("StokKod"));
        const QString where = step.centralTable(name, table);
        CodeClaims claims(where);
        const QStringList amounts{QStringLiteral("Giren"), QStringLiteral("Cikan")};
        QString code;
        // A malformed row is skipped alone and said; the rows after it still arrive.
        const auto check = [&] {
            code = requireCode(rows, QStringLiteral("StokKod"), where);
            claims.claim(code);
            requireNumbers(rows, *added, amounts, where, code);
        };
        step.walkUntilFailure(
            {tablet}, {added.get()},
            [&] {
                const bool known = own.find(code);
                db::Recordset &target = known ? own.row() : *added;
                // Either branch leaves the target open for writing, and the one Update below
                // stores it. The code is set only on a new row; a found one keeps its own.
                if (known) {
                    target.Edit();
                } else {
                    target.AddNew();
                    target.setValue(QStringLiteral("StokKod"), code);
                }
                // Replaced, not summed: a tablet Giren of 3 that meets a central 5 ends at 5, so
                // repeating the download with the same central rows gives the same amounts.
                target.setValue(QStringLiteral("Giren"), rows.value(QStringLiteral("Giren")));
                target.setValue(QStringLiteral("Cikan"), rows.value(QStringLiteral("Cikan")));
                target.Update();
            },
            check);
        // A skipped row does not end the walk but is counted, so false can also mean that the
        // other rows arrived.
        return !m_tally.failed();
    } catch (const std::exception &error) {
        m_tally.stopped(error);
        return false;
    }
}

} // namespace transfer
