#pragma once

#include "transfer/failures/FailureTally.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"

namespace transfer {

// Sends the tablet's new invoices to the central company invoice file: first every header with Yeni 1, then every
// line with Yeni 1, each appended centrally with every tablet field copied into the central field of the same
// name. A central header gets Yeni 0 and FatTablet True; a central line stays as copied (Yeni 1, for the central
// side to post). Each central row is one unit with its tablet row's Yeni 0 (see RowBatch), the central file
// committed first.
//
// The first failure ends the routine: the row that failed and every later one keep Yeni 1 for the next upload; a
// failure among the headers leaves all lines unsent in this run. A tablet field the central table lacks fails its
// row (an invoice must not arrive with part of its data dropped). Nothing is reported; the counts tell. Nothing is
// looked up before an append but the central file's record of the rows it took in (see SentKeys): a header
// by its DigerId and number, a line by its own running number (SeriNoDiger).
class InvoiceUpload
{
public:
    InvoiceUpload(TransferPaths paths, Terminal terminal);
    // True when every new header and line was sent.
    bool run();

    int headersSent() const { return m_headers; }
    int linesSent() const { return m_lines; }
    // What failed, for the window's message after the routine.
    const FailureTally &failures() const { return m_tally; }

private:
    bool send(const QString &table, int &sent);

    TransferPaths m_paths;
    Terminal m_terminal;
    int m_headers = 0;
    int m_lines = 0;
    FailureTally m_tally;
};

} // namespace transfer
