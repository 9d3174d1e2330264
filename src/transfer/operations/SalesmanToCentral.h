#pragma once

#include "transfer/operations/TransferAnswer.h"
#include "transfer/operations/TransferOperation.h"
#include "transfer/operations/TransferScreen.h"

namespace transfer {

// "Tablet --> Merkez" in salesman mode: the tablet's journal is there; the connection test (the company's customer
// file opens); the folder enters the terminal registry under its number; the new cards and journal lines are
// staged for the central side; invoices; then the rows of this salesman the central side has yet to process are
// listed.
//
// The connection test comes before the registry, unlike "Tablet -> Merkez": this upload has no journal step whose
// reach of the share the test could follow, so it tests before anything is written, the registry included, and a
// central folder out of reach leaves the share untouched.
class SalesmanToCentral : public TransferOperation
{
public:
    using TransferOperation::TransferOperation;

    // Next: Wait when rows of this salesman are still unprocessed centrally, else Download (its failures for the
    // one message); Again or Stop when it did not go.
    TransferAnswer run(TransferScreen &screen) const;
};

} // namespace transfer
