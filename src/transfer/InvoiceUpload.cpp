/*
 * Sends the tablet's rows marked Yeni=1 to the company's file, headers first and then lines. Each
 * row is added centrally, its key is recorded in ReceivedKeys, and the tablet's mark is cleared,
 * all as one row of the batch. When the key is already recorded, only the mark is cleared, so a
 * rerun does not add the row again.
 */
#include "transfer/InvoiceUpload.h"

#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/Recordset.h"
#include "transfer/FieldCopy.h"
#include "transfer/ReceivedKeys.h"
#include "transfer/RowBatch.h"
#include "transfer/TransferSession.h"

#include <exception>

namespace transfer {

InvoiceUpload::InvoiceUpload(TransferPaths paths)
    : m_paths(std::move(paths))
{
}

bool InvoiceUpload::run()
{
    // The lines are tried only if the headers all went through, so a failed header pass holds them
    // back.
    return send(common::tables::kFaturalar, m_headers) && send(common::tables::kFatHareket, m_lines);
}

bool InvoiceUpload::send(const QString &table, int &sent)
{
    const QString name = common::files::kFatura;
    const bool header = table == QLatin1String("Faturalar");
    try {
        const TransferSession session(transferPath(PathKind::LocalFile, m_paths));
        const TransferSession centralSession(transferPath(PathKind::LocalFile, m_paths));
        db::Database tablet = session.open(transferPath(PathKind::LocalFile, m_paths, name));
        db::Database central = centralSession.open(transferPath(PathKind::CompanyFile, m_paths, name));
        // Committed before the tablet's marks: the file keeps the rows it took in, for a rerun after a death
        // between the two.
        const ReceivedKeys taken(central);
        auto rows = selectRows(tablet, QStringLiteral("Select * From [%1] Where Yeni=1").arg(table));
        auto added = appender(central, table);
        RowBatch batch({central, tablet});
        // Counts this call alone, because sent refers to a member that keeps adding up over runs.
        // With 10 rows and 3 sent, a failure tallies 10 - 3 = 7.
        int sentHere = 0;
        for (; !rows->Eof(); rows->MoveNext()) {
            const bool kept = batch.row([&] {
                const QString key = header ? rowKey(table, *rows, {"DigerId", "FaturaNo"})
                                           : rowKey(table, *rows, {"SeriNoDiger"});
                if (!taken.contains(key)) {
                    added->AddNew();
                    // Complete throws on a missing field or a refused value, so a row that would
                    // arrive only in part keeps its mark on the tablet.
                    copyFields(*rows, *added, CopyMode::Complete);
                    // Must follow the copy, which has just carried over the tablet's Yeni of 1.
                    // Lines keep that 1 in the central file.
                    if (header) {
                        added->setValue(QStringLiteral("Yeni"), 0);
                        added->setValue(QStringLiteral("FatTablet"), true);
                    }
                    added->Update();
                    taken.add(key);
                }
                rows->Edit();
                rows->setValue(QStringLiteral("Yeni"), 0);
                rows->Update();
            });
            if (!kept) {
                // The row may have failed with an edit open on either recordset, so both are
                // cancelled before the batch is finished.
                cancelEdits({added.get(), rows.get()});
                // The failing row and every later one stay for the next upload.
                m_tally.rows(rows->RecordCount() - sentHere, batch.firstCause());
                batch.finish();
                return false;
            }
            ++sent;
            ++sentHere;
        }
        batch.finish();
        return true;
    } catch (const std::exception &error) {
        m_tally.stopped(error);
        return false;
    }
}

} // namespace transfer
