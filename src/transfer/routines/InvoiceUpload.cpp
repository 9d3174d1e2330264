#include "transfer/routines/InvoiceUpload.h"

#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/rows/FieldCopy.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/TransferSession.h"
#include "transfer/walk/TransferStep.h"

#include <exception>

namespace transfer {

namespace {

// Names the records of the rows this routine hands over (see Handoff).
const QString kRoutine = QStringLiteral("InvoiceUpload");

} // namespace

InvoiceUpload::InvoiceUpload(TransferPaths paths, Terminal terminal)
    : m_paths(std::move(paths)), m_terminal(std::move(terminal))
{
}

bool InvoiceUpload::run()
{
    return send(core::tables::kFaturalar, m_headers) && send(core::tables::kFatHareket, m_lines);
}

bool InvoiceUpload::send(const QString &table, int &sent)
{
    const QString name = core::files::kFatura;
    const bool header = table == QLatin1String("Faturalar");
    try {
        TransferStep step(m_paths, {}, m_tally);
        db::Database tablet = step.tablet(name);
        db::Database central = step.central(name);
        // Committed before the tablet's marks: the file keeps the rows it took in, for a rerun after a death
        // between the two.
        SentKeys &taken = step.sentKeys(kRoutine, central, tablet, m_terminal,
                                        header ? RowKind::InvoiceHeaders : RowKind::InvoiceLines,
                                        header ? postingKeys::kInvoiceHeaders : postingKeys::kInvoiceLines);
        db::Recordset &rows = step.select(tablet, QStringLiteral("Select * From [%1] Where Yeni=1").arg(table),
                                          RowRead::ThroughEdit);
        auto added = appender(central, table);
        // The failing row and every later one stay for the next upload.
        sent += step.walkUntilFailure({central, tablet}, {added.get()}, [&] {
            const QString identity = header ? rowIdentity(rows, {"DigerId", "FaturaNo"})
                                            : rowIdentity(rows, {"SeriNoDiger"});
            taken.send(identity, {rows}, *added, [&] {
                added->AddNew();
                copyFields(rows, *added, CopyMode::Complete);
                if (header) {
                    added->setValue(QStringLiteral("Yeni"), 0);
                    added->setValue(QStringLiteral("FatTablet"), true);
                }
                added->Update();
            });
            rows.setValue(QStringLiteral("Yeni"), 0);
            rows.Update();
        });
        return !m_tally.failed();
    } catch (const std::exception &error) {
        m_tally.stopped(error);
        return false;
    }
}

} // namespace transfer
