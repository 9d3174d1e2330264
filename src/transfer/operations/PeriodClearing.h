#pragma once

#include "transfer/operations/TransferScreen.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>

namespace transfer {

// "Bilgileri Sil", once the operator said yes: a dated copy of the tablet's databases (C:\Ydk dd-mm-yyyy), then its
// period cleared (see TabletClearing), then the sales program's receipt numbers start again with the new period.
class PeriodClearing
{
public:
    enum class Outcome {
        Cleared,
        NotCopied,  // the copy failed: nothing was cleared
        NotCleared, // the copy was made, the clearing failed: the files are as they were
    };
    struct Answer
    {
        Outcome outcome = Outcome::Cleared;
        QString said; // why, when not cleared
    };

    explicit PeriodClearing(TransferPaths paths, TransferProgress progress = {});
    Answer run(TransferScreen &screen) const;

private:
    TransferPaths m_paths;
    TransferProgress m_progress;
};

} // namespace transfer
