#pragma once

#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QList>
#include <QPair>
#include <QString>

namespace transfer {

// The records a tablet folder left on the share (see Handoff: its keys in `vr_received`, its claims in
// `vr_claimed`), handed to the folder that took its terminal number over: from then on they name that folder, so
// that it completes them whatever becomes of the terminal registry (see TerminalRegistry). Each far file is handed
// over in a commit of its own; a handover run again finds nothing left to move in a file already done.
class RecordsHandover
{
public:
    // From one folder's identity to another's.
    using Move = QPair<QString, QString>;

    // Every far file a tablet's records lie in (the company's Cari, Stok, Fatura, SeriNo and Plasiyer files and the
    // shared journal): a missing one holds none. Throws a file's errors as a transfer step meets them (busy beyond the
    // wait, damaged).
    static void handOver(const TransferPaths &paths, const QList<Move> &moves, const TransferProgress &progress = {});
};

} // namespace transfer
