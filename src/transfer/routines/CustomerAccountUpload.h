#pragma once

#include "transfer/failures/FailureTally.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

namespace transfer {

// Sends the tablet's new customer cards and account movements to the central company and posts the movements onto
// the central cards.
//
// Cards: every tablet card with Yeni 1 whose group is not "toptan" (in any letter case) and whose code has no
// central card yet is copied by field name with zero totals ("Borç", 0, 0, 0) and Yeni 0; then the tablet card gets
// Yeni 0. A card whose code exists centrally is not touched on either side and stays new.
// Movements: every tablet movement with Yeni 1 is appended centrally (copied by field name, Yeni 0, Bakiye the
// card's balance after it) and posted onto the central card of its code (Borc, Alacak, then Bakiye and Hesap by
// the balance rule); then the tablet movement gets Yeni 0. A movement whose central card is missing writes nothing
// and stays new. An empty Borc or Alacak counts as 0.
// Journal: the lines the journal upload never selects (Durum "Iptal" or without value) get Yeni 0.
//
// Each card and each movement is one unit with its tablet flag (see RowBatch): a row that fails rolls back alone
// and stays new. The central file commits first and the tablet's flags after it; the central file records the
// cards and movements it took in (see SentKeys), so that a rerun after a failure between the two commits only
// marks them, never adding a card or posting a movement twice. The three phases are independent: a central file that is
// missing or not a database stops only the phase that needs it. Nothing is reported; the counts tell.
class CustomerAccountUpload
{
public:
    CustomerAccountUpload(TransferPaths paths, Terminal terminal, TransferProgress progress = {});
    void run();

    int cardsSent() const { return m_cards; }
    int movementsSent() const { return m_movements; }
    int rowsFailed() const { return m_tally.rowsLeft(); }
    // What failed, for the window's message after the routine.
    const FailureTally &failures() const { return m_tally; }
    bool phaseFailed() const { return m_phaseFailed; }

private:
    void sendCards();
    void sendMovements();
    void markJournal();

    TransferPaths m_paths;
    Terminal m_terminal;
    TransferProgress m_progress;
    int m_cards = 0;
    int m_movements = 0;
    FailureTally m_tally;
    bool m_phaseFailed = false;
};

} // namespace transfer
