#pragma once

#include "transfer/failures/FailureTally.h"
#include "transfer/operations/TransferAnswer.h"
#include "transfer/operations/TransferOperation.h"
#include "transfer/operations/TransferScreen.h"

namespace transfer {

// "Tablet -> Merkez": the tablet's journal is there; the folder enters the terminal registry under its number
// (nothing written when refused); the journal lines go to the shared journal; the connection test (the shared
// journal was there to write into, and the company's customer file opens); then customers and accounts, stock and
// serials, invoices. A shared journal or company file out of reach stops it, nothing after it sent.
//
// The registry comes before the journal: the journal's walk settles handoffs on the share, which name the folder
// that holds the number. The connection test comes after the journal, since it is the journal's reach of the share
// that it tests first (see SalesmanToCentral, which has no journal step and tests before anything is written).
class TabletToCentral : public TransferOperation
{
public:
    using TransferOperation::TransferOperation;

    // Next: Download when it went (its failures for the one message), Again or Stop otherwise.
    TransferAnswer run(TransferScreen &screen) const;

    // Its steps one by one, as the window runs one alone: what failed.
    FailureTally customerAccounts(TransferScreen &screen) const;
    FailureTally stockAndSerials(TransferScreen &screen) const;
    FailureTally invoices(TransferScreen &screen) const;
};

} // namespace transfer
