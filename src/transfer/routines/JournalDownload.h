#pragma once

#include "transfer/failures/FailureTally.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>
#include <QStringList>

namespace transfer {

// Brings onto the tablet what the central side has for it, in this order:
// 1. from the shared exchange journal, the rows whose own delivery column holds 1: new rows (copied into the
//    journal by field name unless the DigerId is there, with Yeni 0, the own column 0, Sube "X", and a "Borç" row's
//    Tahsilat moved into Tutar; the first central account movement (code not "=...") and stock movement of that
//    DigerId, and for a copied row every central movement whose SeriNoDiger names it, get Yeni 0), then line
//    deletions (StokKod "Satır Sil": the first tablet account movement and the first journal line of that DigerId
//    are deleted) and corrections (Durum "Düzelt": the journal line's Tutar less the row's). A deletion or a
//    correction is taken only after the new rows phase ran to its end, and only while no new row of its line still
//    waits for this tablet: otherwise it waits for its line (one whose line the tablet lacks and will not get is
//    taken, changing nothing, so that the purge can go). Each row is one unit with its central marks, its own
//    delivery mark 0 and its tablet change (see RowBatch): the central files commit first, then the shared journal,
//    which claims the row for this tablet with its values (see Claims), and the tablet last, so a row is marked only
//    when it was claimed, and a claim whose tablet commit never came is applied by the next run from its values: a
//    deletion, a copy and a correction each count exactly once. A row whose StokKod or Durum has no value is a new
//    row. Then every row whose delivery columns (those the table has) add up to 0 is deleted.
//    A missing shared journal skips this step; one that cannot be opened stops it.
// 2. the central account movements entered centrally (Yeni 1, Server 1, code not "=100"): each becomes a journal
//    line "T" + DigerId with Plasiyer "Dorvika" + terminal. Only one tablet may take a movement: the company's file
//    claims it first (Yeni 0 and the line's values, see Claims) and the tablet writes the line after it, so a
//    movement another tablet claimed is never taken, and a claim whose tablet commit never came is completed by the
//    next run. One whose SeriNoDiger names a shared row still waiting for this tablet is left for that row's take to
//    mark (a shared journal that is there but cannot be read stops this phase);
// 3. the customer cards in use and the product cards not hidden: a card the tablet lacks is added with its code,
//    names and group; every card then takes the central balances, prices and figures.
// Each phase runs whatever the others did (but the deletions and corrections, see 1); a file that is missing stops
// only the phases that need it. Identifiers and codes are always bound values. Nothing is reported; the counts tell.
class JournalDownload
{
public:
    JournalDownload(TransferPaths paths, Terminal terminal, TransferProgress progress = {});
    void run();

    int deletionsTaken() const { return m_deletions; }
    int rowsTaken() const { return m_rows; }
    int correctionsTaken() const { return m_corrections; }
    int rowsPurged() const { return m_purged; }
    int movementsTaken() const { return m_movements; }
    int rowsFailed() const { return m_tally.rowsLeft(); }
    // What failed, for the window's message after the routine.
    const FailureTally &failures() const { return m_tally; }
    bool phaseFailed() const { return m_phaseFailed; }

private:
    void deletions();
    void newRows();
    void corrections();
    void purge();
    void centralMovements();
    void customers();
    void products();
    void copyCards(const QString &file, const QString &table, const QString &key, const QString &select,
                   const QStringList &newCard, const QStringList &always);
    QString ownColumn() const { return m_terminal.journalColumn(); }

    TransferPaths m_paths;
    Terminal m_terminal;
    TransferProgress m_progress;
    int m_deletions = 0;
    int m_rows = 0;
    int m_corrections = 0;
    int m_purged = 0;
    int m_movements = 0;
    FailureTally m_tally;
    bool m_phaseFailed = false;
};

} // namespace transfer
