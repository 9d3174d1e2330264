#pragma once

#include "transfer/failures/FailureTally.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>

namespace transfer {

// The salesman-mode download: brings onto the tablet what the central side processed from its staged lines and
// every card of the company, in this order:
// 1. customer cards: a card the tablet lacks arrives whole with Yeni 0; a tablet card at a zero balance whose
//    central twin has a positive one takes the central Borc, Alacak and balance; any other card stays as it is;
// 2. customer groups the tablet lacks, except a name found in "PlasiyerElemanToptanPersonel" (case-sensitive);
// 3. this salesman's staged rows with Yeni 1: a "Satış" row adds its Tutar to the customer's Borc and its Miktar
//    and Tutar to the product's CikanMik and CikanTutar, any other kind to Alacak, GirenMik and GirenTutar; the
//    row gets Yeni 0 in the same unit as the cards it posted, found or not (the staging file claims the row first,
//    its mark and its values in one commit, and the tablet's cards commit after it; see Claims); only once step 1
//    ran to its end: after one that stopped, a row of a customer whose card is still to come would be taken
//    without it, so every staged row waits for the next download;
// 4. line deletions addressed to this tablet in its own journal (own delivery column 1, StokKod "Satır Sil"): the
//    first line of that DigerId that is not itself a deletion is deleted, the first two account movements of that
//    DigerId are reversed on their cards and deleted (the second card also loses the deletion row's Tutar from its
//    Borc); the deletion row keeps its place with its column 0;
// 5. the other rows addressed to this tablet: each gives a journal line, a customer movement (Tahsilat rows on
//    Alacak, others on Borc), a movement on the payment pseudo-account its StokAd names ("Kredi Kartı" =150,
//    "Senet" =500, "Çek" =600) whose card's Alacak takes the Tutar, and the product's totals; the customer card's
//    balance is set from its own totals; the row gets its column and Yeni 0;
// 6. product cards: a card the tablet lacks arrives whole; one it has takes the names, prices and group;
// 7. product groups the tablet lacks.
// Each row is one unit (see RowBatch) with its mark, so a row is marked exactly when it was taken and never taken
// twice. Balances are unrounded; stock figures follow the card rule (the other figure 0); an empty amount counts as
// 0. Codes and names are bound values. A step whose file is missing is skipped and the next one runs (step 3 only
// after step 1 ran to its end, see above).
class SalesmanDownload
{
public:
    SalesmanDownload(TransferPaths paths, Terminal terminal, TransferProgress progress = {});
    void run();

    int stagedTaken() const { return m_staged; }
    int deletionsTaken() const { return m_deletions; }
    int rowsTaken() const { return m_rows; }
    int rowsFailed() const { return m_tally.rowsLeft(); }
    // What failed, for the window's message after the routine.
    const FailureTally &failures() const { return m_tally; }

private:
    void customers();
    void customerGroups();
    void stagedRows();
    void deletions();
    void journalRows();
    void products();
    void productGroups();
    void copyGroups(const QString &file, bool excludeSalesmanGroups);
    QString ownColumn() const { return m_terminal.journalColumn(); }

    TransferPaths m_paths;
    Terminal m_terminal;
    TransferProgress m_progress;
    int m_staged = 0;
    int m_deletions = 0;
    int m_rows = 0;
    FailureTally m_tally;
};

} // namespace transfer
