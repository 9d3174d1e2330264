#pragma once

#include "transfer/operations/TransferScreen.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>

namespace transfer {

// The tablet's journal archived at the first activation (see JournalArchive), on the tablet and, unless the
// registry refuses the folder as a copy (or an older copy) of one that went on, in the central folder.
class TabletArchive
{
public:
    explicit TabletArchive(TransferPaths paths, TransferProgress progress = {});

    // A refusal of the central copy is said at once (see TransferScreen::say), and the archive still made on the
    // tablet. Returns the words for an archive that could not be made ("" when it was).
    QString run(TransferScreen &screen) const;

private:
    TransferPaths m_paths;
    TransferProgress m_progress;
};

} // namespace transfer
