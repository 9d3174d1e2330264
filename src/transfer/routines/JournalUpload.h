#pragma once

#include "transfer/failures/FailureCause.h"
#include "transfer/failures/FailureTally.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>

namespace transfer {

// Copies the tablet's new journal lines (Yeni 1, Durum not "Iptal") into the shared exchange journal "Tablet.mdb"
// of the central data folder, addressed to the other tablets, and marks each line sent on the tablet.
//
// The shared journal, when missing, is made from the tablet's own journal file: a checked copy under a temporary
// name in the central folder, emptied, checked empty, and given the name only while no file has it (another tablet
// may have made one meanwhile; that one is then used).
// A line whose DigerId the shared journal lacks is copied by field name (a field it lacks or refuses is skipped)
// with Yeni 0, 1 in Tablet1..Tablet5 up to the first column the table lacks, and 0 in the own delivery column
// (when the table has it); the other columns are as on the line. Either way the tablet line then gets Yeni 0 and
// Sube "X", committed after the shared row (see WrittenFiles), so a line is marked only when the shared journal holds
// it. The shared journal keeps a key of every line it took (see SentKeys) until the line's mark is done: a rerun
// after a failure between the two commits only marks the line, even when the other tablets have taken and purged the
// shared row meanwhile. A line without such a key whose DigerId the shared journal holds adds nothing when a row of
// that DigerId is the line itself (its customer, product, time and kind: sent from a copy of this folder, or by an
// earlier version that kept no keys; see postingKeys::kSharedJournal); when none is, another tablet's folder drew the
// same number, and the line is neither copied nor marked: it stays for the next transfer, counted as failed, the
// message naming its DigerId. A line holding a text in a number column is left and said the same way.
class JournalUpload
{
public:
    // The line's own delivery column is the terminal's (see Terminal::journalColumn).
    JournalUpload(TransferPaths paths, Terminal terminal, TransferProgress progress = {});
    // False when the shared journal could not be made or opened (no line was marked then); stop() then tells how.
    bool run();
    StopKind stop() const { return m_stop; }

    int linesCopied() const { return m_copied; }
    int linesMarked() const { return m_marked; }
    // What failed, for the window's message after the routine.
    const FailureTally &failures() const { return m_tally; }

    // Makes the shared journal from the tablet journal when it is missing; throws when it cannot.
    static void ensureSharedJournal(const QString &tabletJournal, const QString &sharedJournal);

    // A run killed while making the shared journal leaves its temporary behind: removed by the next run as
    // ShareTemporary::removeDead says (at once when it was this machine's, else once unwritten for 600 s).
    static void removeStaleTemporaries(const QString &sharedJournal);

private:
    TransferPaths m_paths;
    Terminal m_terminal;
    TransferProgress m_progress;
    int m_copied = 0;
    int m_marked = 0;
    FailureTally m_tally;
    StopKind m_stop = StopKind::Unreachable;
};

} // namespace transfer
