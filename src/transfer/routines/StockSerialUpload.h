#pragma once

#include "transfer/failures/FailureTally.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

namespace transfer {

// Sends the tablet's new stock movements and serial numbers to the central company.
//
// Movements: each tablet movement with Yeni 1 is appended centrally (copied by field name, xMiktar = Miktar, Yeni 0)
// and posted onto the central product card of its code: a sale ("Satış" exactly) adds to CikanMik, CikanTutar and
// Kar; any other direction adds to GirenMik and GirenTutar. KalanA/KalanB are recomputed from the totals, rounded
// half to even to four decimals. The product's GirenCikan row (added when missing) gets the quantity added to
// Cikan, whatever the direction. Then the tablet movement gets Yeni 0. A movement whose product card is missing,
// or whose GirenCikan row cannot be written, writes nothing and stays new. Empty amounts count as 0.
// Serial numbers: each tablet serial row with Yeni 1 is appended centrally (Yeni 0); then the tablet row gets Yeni 0.
//
// Each movement and each serial row is one unit with its tablet flag (see RowBatch). The two phases are
// independent: a central file that is missing or not a database stops only its phase.
class StockSerialUpload
{
public:
    StockSerialUpload(TransferPaths paths, Terminal terminal, TransferProgress progress = {});
    void run();

    int movementsSent() const { return m_movements; }
    int serialsSent() const { return m_serials; }
    int rowsFailed() const { return m_tally.rowsLeft(); }
    // What failed, for the window's message after the routine.
    const FailureTally &failures() const { return m_tally; }
    bool phaseFailed() const { return m_phaseFailed; }

private:
    void sendMovements();
    void sendSerials();

    TransferPaths m_paths;
    Terminal m_terminal;
    TransferProgress m_progress;
    int m_movements = 0;
    int m_serials = 0;
    FailureTally m_tally;
    bool m_phaseFailed = false;
};

} // namespace transfer
