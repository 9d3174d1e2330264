#pragma once

#include "transfer/failures/FailureTally.h"
#include "transfer/operations/TransferScreen.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

namespace transfer {

// The stock totals (the company's GirenCikan) downloaded to the tablet: the last step of both downloads, after
// which the program ends.
class StockTotals
{
public:
    explicit StockTotals(TransferPaths paths, TransferProgress progress = {});
    // What failed, for the one message.
    FailureTally run(TransferScreen &screen) const;

private:
    TransferPaths m_paths;
    TransferProgress m_progress;
};

} // namespace transfer
