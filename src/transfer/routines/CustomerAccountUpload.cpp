#include "transfer/routines/CustomerAccountUpload.h"

#include "core/base/CardRules.h"
#include "core/base/FileNames.h"
#include "core/base/TableNames.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/rows/FieldCopy.h"
#include "transfer/rows/RowChecks.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/TransferSession.h"
#include "transfer/walk/TransferStep.h"

#include <stdexcept>

namespace transfer {

namespace {

// Names the records of the rows this routine hands over (see Handoff).
const QString kRoutine = QStringLiteral("CustomerAccountUpload");

using core::files::kCari;

} // namespace

CustomerAccountUpload::CustomerAccountUpload(TransferPaths paths, Terminal terminal, TransferProgress progress)
    : m_paths(std::move(paths)), m_terminal(std::move(terminal)), m_progress(std::move(progress))
{
}

void CustomerAccountUpload::run()
{
    m_tally.phases({[this] { sendCards(); }, [this] { sendMovements(); }, [this] { markJournal(); }});
    m_phaseFailed = m_tally.phaseFailed();
}

void CustomerAccountUpload::sendCards()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database tablet = step.tablet(kCari);
    db::Database central = step.central(kCari);
    // The central card commits before the tablet's mark: the file keeps the cards it took in, each by all it
    // holds, so that a card added by a run that died before its mark is marked by the rerun, not left new for good
    // as a card that was there before.
    SentKeys &taken = step.sentKeys(kRoutine, central, tablet, m_terminal, RowKind::CustomerCards);
    db::Recordset &cards = step.select(
        tablet, QStringLiteral("Select * From CariKartlar Where Yeni=1 And lcase(Gurup)<>'toptan'"),
        RowRead::ThroughEdit);
    auto added = appender(central, core::tables::kCariKartlar);
    Finder known(central, core::tables::kCariKartlar, QStringLiteral("CariKod"));
    step.undoneWithBatch(m_cards);
    // The look-up runs under the batch's write lock, so that two tablets never both add the same code.
    step.walk({central, tablet}, {added.get()}, [&] {
        const QString identity = rowIdentity(cards, {});
        // A card the company has under its code, other than this one sent before, stays new on the tablet.
        if (!taken.sentBefore(identity) && known.find(cards.value(QStringLiteral("CariKod"))))
            return;
        const bool copied = taken.send(identity, [&] {
            added->AddNew();
            copyFields(cards, *added);
            added->setValue(QStringLiteral("Hesap"), QStringLiteral("Borç"));
            added->setValue(QStringLiteral("Borc"), 0.0);
            added->setValue(QStringLiteral("Alacak"), 0.0);
            added->setValue(QStringLiteral("Bakiye"), 0.0);
            added->setValue(QStringLiteral("Yeni"), 0);
            added->Update();
        });
        cards.setValue(QStringLiteral("Yeni"), 0);
        cards.Update();
        m_cards += copied ? 1 : 0;
    });
}

void CustomerAccountUpload::sendMovements()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database tablet = step.tablet(kCari);
    db::Database central = step.central(kCari);
    SentKeys &posted = step.sentKeys(kRoutine, central, tablet, m_terminal, RowKind::CustomerMovements,
                                     postingKeys::kCustomerMovements);
    db::Recordset &moves = step.select(tablet, QStringLiteral("Select * From CariHareket Where Yeni=1"),
                                       RowRead::ThroughEdit);
    auto added = appender(central, core::tables::kCariHareket);
    const NumberFields numbers(moves, *added);
    Finder card(central, core::tables::kCariKartlar, QStringLiteral("CariKod"));
    // No yield between movements: the window gets control back only at the end.
    m_movements += step.walk(
        {central, tablet}, {added.get()},
        [&] {
            numbers.require(moves, moves.value(QStringLiteral("DigerId")).toString());
            // Posted by a run that died before marking it, or by another folder with this row: only the mark is
            // left to do.
            posted.send(rowIdentity(moves, {"DigerId", "CariHarKod"}), {moves}, *added, [&] {
                if (!card.find(moves.value(QStringLiteral("CariHarKod"))))
                    throw MalformedRow(QStringLiteral("CariHareket: '%1' Kodlu Merkez Kartı Yok")
                                           .arg(moves.value(QStringLiteral("CariHarKod")).toString()));
                db::Recordset &c = card.row();
                c.Edit(); // the card as the find read it under this lock: one read of it
                const double borc = amountOf(c, QStringLiteral("Borc")) + amountOf(moves, QStringLiteral("Borc"));
                const double alacak = amountOf(c, QStringLiteral("Alacak")) + amountOf(moves, QStringLiteral("Alacak"));
                c.setValue(QStringLiteral("Borc"), borc);
                c.setValue(QStringLiteral("Alacak"), alacak);
                // The movement keeps the card's balance after it; the card is stored after the movement.
                const core::Balance balance = core::setBalance(c, borc, alacak, core::BalanceRounding::AsTheTotalsGive);

                added->AddNew();
                copyFields(moves, *added);
                added->setValue(QStringLiteral("DigerId"), moves.value(QStringLiteral("DigerId")));
                added->setValue(QStringLiteral("Yeni"), 0);
                added->setValue(QStringLiteral("Bakiye"), balance.bakiye);
                added->Update();

                c.Update();
            });

            moves.setValue(QStringLiteral("Yeni"), 0);
            moves.Update();
        },
        {.yields = false});
}

// Only the lines the journal upload never sends are marked here: a line it selected but could not store must stay
// new, or it would never be sent again.
void CustomerAccountUpload::markJournal()
{
    TransferStep step(m_paths, m_progress, m_tally);
    step.tablet(core::files::kTablet)
        .Execute(QStringLiteral("UPDATE Datam Set Yeni=0 Where Yeni=1 And (Durum='Iptal' Or Durum Is Null)"));
}

} // namespace transfer
