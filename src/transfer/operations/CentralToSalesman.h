#pragma once

#include "transfer/operations/TransferAnswer.h"
#include "transfer/operations/TransferOperation.h"
#include "transfer/operations/TransferScreen.h"

namespace transfer {

// "Merkez --> Tablet" in salesman mode: the registry confirms the folder may still write the share (nothing
// written when refused); cards, groups, this salesman's processed staged rows and the journal rows for this
// tablet; the registry notes what the share gave the folder; then the stock totals (see StockTotals). The program
// ends after it.
class CentralToSalesman : public TransferOperation
{
public:
    using TransferOperation::TransferOperation;

    // Next: Exit when it went (its failures for the one message), Again or Stop otherwise.
    TransferAnswer run(TransferScreen &screen) const;
};

} // namespace transfer
