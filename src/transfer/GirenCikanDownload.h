#pragma once

#include "transfer/TransferPaths.h"
#include "transfer/TransferProgress.h"

namespace transfer {

// Copies Giren and Cikan of every central GirenCikan row into the tablet's copy, in the central table's order:
// the tablet row of the same StokKod (looked up with the code bound, so a code with an apostrophe matches only
// itself) gets the central values, replacing its own; a code the tablet lacks is added. Tablet rows without a
// central row keep their values. Stops at the first error (missing file or table, a refused write): the rows
// copied before it keep their new values. Returns whether every row was copied.
class GirenCikanDownload
{
public:
    explicit GirenCikanDownload(TransferPaths paths, TransferProgress progress = {});
    bool run();
    int rowsCopied() const { return m_copied; }

private:
    TransferPaths m_paths;
    TransferProgress m_progress;
    int m_copied = 0;
};

} // namespace transfer
