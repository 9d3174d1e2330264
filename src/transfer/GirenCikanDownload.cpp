#include "transfer/GirenCikanDownload.h"

#include "platform/db/Recordset.h"
#include "transfer/RowBatch.h"
#include "transfer/TransferSession.h"

#include <exception>

namespace transfer {

GirenCikanDownload::GirenCikanDownload(TransferPaths paths, TransferProgress progress)
    : m_paths(std::move(paths)), m_progress(std::move(progress))
{
}

bool GirenCikanDownload::run()
{
    const QString name = QStringLiteral("Fatura.mdb");
    const QString table = QStringLiteral("GirenCikan");
    try {
        // Only the tablet's file is written; the company's is read, each read on its own.
        const TransferSession session(transferPath(PathKind::LocalFile, m_paths));
        const TransferSession centralSession(transferPath(PathKind::LocalFile, m_paths));
        db::Database tablet = session.open(transferPath(PathKind::LocalFile, m_paths, name));
        db::Database central = centralSession.open(transferPath(PathKind::CompanyFile, m_paths, name));
        auto rows = selectRows(central, QStringLiteral("Select * From GirenCikan"));
        auto added = appender(tablet, table);
        m_progress.setRange(0, rows->RecordCount() + 1);

        Finder own(tablet, table, QStringLiteral("StokKod"));
        RowBatch batch({tablet});
        int position = 0;
        for (; !rows->Eof(); rows->MoveNext()) {
            m_progress.setValue(++position);
            const bool kept = batch.row([&] {
                const QVariant code = rows->value(QStringLiteral("StokKod"));
                const bool known = own.find(code);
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
                cancelEdits({added.get()});
                batch.finish();
                return false;
            }
            ++m_copied;
        }
        batch.finish();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace transfer
