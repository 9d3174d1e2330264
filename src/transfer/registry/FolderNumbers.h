#pragma once

#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>

namespace transfer {

// The yearly counters of the tablet's folder (its Index.mdb) continued past every identifier that its terminal
// number has left on the share: the company's account and stock movements, invoices and their lines, serial
// numbers and staged rows, and the shared exchange journal (see core::UsedYearlyNumbers). A folder that takes up a
// number an earlier folder held (a replacement, or a folder made anew) would otherwise draw that folder's
// identifiers again: its lines would be taken for ones the share already has, and movements of one identifier would
// stand for two sales.
class FolderNumbers
{
public:
    // Reads the share's files (a missing one, table or column has nothing to add), then raises the counters in one
    // commit of the tablet's Index.mdb. Throws TabletFileError when the folder has no Index.mdb (a draw would start
    // one from nothing), and a file's errors as a transfer step meets them (busy beyond the wait, damaged).
    static void continuePastShare(const TransferPaths &paths, const Terminal &terminal,
                                  const TransferProgress &progress = {});
};

} // namespace transfer
