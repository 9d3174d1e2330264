#pragma once

#include "transfer/failures/FailureTally.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

namespace transfer {

// Copies Giren and Cikan of every central GirenCikan row into the tablet's copy, in the central table's order:
// the tablet row of the same StokKod (looked up with the code bound, so a code with an apostrophe matches only
// itself) gets the central values, replacing its own; a code the tablet lacks is added. Tablet rows without a
// central row keep their values. A malformed central row (no code, a text in Giren or Cikan, a code that is an
// earlier row's under the Turkish text rule) is skipped alone and counted; any other error (missing file or table,
// a refused write) stops the copy: the rows copied before it keep their new values. Returns whether every row was
// copied.
class GirenCikanDownload
{
public:
    explicit GirenCikanDownload(TransferPaths paths, TransferProgress progress = {});
    bool run();
    // What failed, for the window's message after the routine.
    const FailureTally &failures() const { return m_tally; }

private:
    TransferPaths m_paths;
    TransferProgress m_progress;
    FailureTally m_tally;
};

} // namespace transfer
