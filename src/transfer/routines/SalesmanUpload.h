#pragma once

#include "transfer/failures/FailureTally.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>
#include <QVariant>

namespace transfer {

// The salesman-mode upload's database work: the tablet's new customer cards go to the central customer file with
// zero totals, and every new journal line is staged in the central staging table Plasiyer ("Plasiyer.mdb" of the
// company) for the central accounting program to process; the central side marks each processed row with a
// non-empty Guncel.
//
// Each central row is one unit with its tablet row's Yeni 0 (see RowBatch), so a card or line is flagged sent only
// when its copy is stored, and a row that failed is sent again by a later upload. Nothing is looked up before an
// append: that a row is sent once rests on its flag alone. A phase whose files cannot be opened sends nothing and
// leaves every flag as it was; the other phase still runs.
class SalesmanUpload
{
public:
    // The salesman code is "Plasiyer" followed by the terminal's digit.
    SalesmanUpload(TransferPaths paths, Terminal terminal, TransferProgress progress = {});

    // New cards (Yeni 1) appended centrally, every tablet field copied by name (one the central table lacks or
    // refuses is left out), then Yeni 0, Hesap "Borç", Borc, Alacak and Bakiye 0: the central side keeps balances.
    void sendCards();
    // New journal lines (Yeni 1, every kind) appended to the staging table with Yeni 1 and this salesman's code;
    // Guncel keeps the table's default (the empty text: pending). Sube and the delivery columns stay as they are.
    void stageLines();

    int cardsSent() const { return m_cards; }
    int linesStaged() const { return m_lines; }
    int rowsFailed() const { return m_tally.rowsLeft(); }
    // What failed, for the window's message after the routine.
    const FailureTally &failures() const { return m_tally; }

    static QString salesmanCode(const Terminal &terminal) { return QStringLiteral("Plasiyer") + terminal.digit(); }
    // The staged kind: a payment kind ("Nakit", "Senet", "Çek", "K.Kartı", or the empty text; any part of the text
    // "NakitSenetÇekK.Kartı", letter case kept) is staged as a sale; any other kind as it is, Null as Null.
    static QVariant stagedKind(const QVariant &durum);
    // The pending check's select over the staging table, with the salesman code as its one bound value: rows
    // whose Guncel is the empty text (Null never counts).
    static QString pendingSelect();

private:
    TransferPaths m_paths;
    Terminal m_terminal;
    TransferProgress m_progress;
    int m_cards = 0;
    int m_lines = 0;
    FailureTally m_tally;
};

} // namespace transfer
