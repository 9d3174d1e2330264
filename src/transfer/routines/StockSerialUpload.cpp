/*
 * Moves new rows from the tablet's databases into the central ones in two walks, one for stock
 * movements and one for serials, and clears each tablet row's flag last. A movement touches two
 * central files: its own copy and the product card in one, the running total in the other.
 * SentKeys keeps the identities each file has taken, so a row met again is recognised in each file
 * separately. Row checks and amount reads come before a row's first write, and both walks report
 * into the same tally.
 */
#include "transfer/routines/StockSerialUpload.h"

#include "core/base/FileNames.h"
#include "core/base/JournalKinds.h"
#include "core/base/TableNames.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Math.h"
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
const QString kRoutine = QStringLiteral("StockSerialUpload");

using core::files::kStok;
const QString &kSerial = core::files::kSeriNo;

// Reads through amountOf, so an empty total starts from 0 (Null plus 5 gives 5) and a text that is
// no number throws instead of being overwritten. The row must already be in Edit or AddNew.
void add(db::Recordset &row, const QString &field, double amount)
{
    row.setValue(field, amountOf(row, field) + amount);
}

} // namespace

StockSerialUpload::StockSerialUpload(TransferPaths paths, Terminal terminal, TransferProgress progress)
    : m_paths(std::move(paths)), m_terminal(std::move(terminal)), m_progress(std::move(progress))
{
}

void StockSerialUpload::run()
{
    m_tally.phases({[this] { sendMovements(); }, [this] { sendSerials(); }});
    m_phaseFailed = m_tally.phaseFailed();
}

void StockSerialUpload::sendMovements()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database tablet = step.tablet(kStok);
    db::Database central = step.central(kStok);
    db::Database invoices = step.central(core::files::kFatura);
    // The stock card and the in/out totals are two central files, committed one after the other: each knows the
    // movements it has taken in.
    SentKeys &posted = step.sentKeys(kRoutine, central, tablet, m_terminal, RowKind::StockMovements,
                                     postingKeys::kStockMovements);
    SentKeys &counted = step.sentKeys(kRoutine, invoices, tablet, m_terminal, RowKind::StockTotals);
    db::Recordset &moves = step.select(tablet, QStringLiteral("Select * From StokHareket Where Yeni=1"),
                                       RowRead::ThroughEdit);
    auto added = appender(central, core::tables::kStokHareket);
    auto addedTotals = appender(invoices, core::tables::kGirenCikan);
    const NumberFields numbers(moves, *added);
    Finder product(central, core::tables::kStokKartlar, QStringLiteral("StokKod"));
    Finder totals(invoices, core::tables::kGirenCikan, QStringLiteral("StokKod"));
    const auto movement = [&] {
        // Has to run before the copy: copyFields is lenient here and would drop a refused value,
        // saving the row without it.
        numbers.require(moves, moves.value(QStringLiteral("DigerId")).toString());
        const QString identity = rowIdentity(moves, {"DigerId", "StokHarKod"});
        // Both files must know the movement for this shortcut. If just one does, control goes on
        // below, where each file is handled by its own SentKeys.
        if (posted.sentBefore(identity) && counted.sentBefore(identity)) {
            // Both files took the movement in a batch whose tablet commit never came: only its mark is left.
            posted.took(identity);
            counted.took(identity);
            moves.setValue(QStringLiteral("Yeni"), 0);
            moves.Update();
            return;
        }
        if (!product.find(moves.value(QStringLiteral("StokHarKod"))))
            throw MalformedRow(QStringLiteral("StokHareket: '%1' Kodlu Merkez Stok Kartı Yok")
                                   .arg(moves.value(QStringLiteral("StokHarKod")).toString()));
        // All three amounts are read before the first write, so a bad text in one throws while
        // nothing has changed yet. Kar is read for incoming movements too, though only a sale uses
        // it.
        const double miktar = amountOf(moves, QStringLiteral("Miktar"));
        const double tutar = amountOf(moves, QStringLiteral("Tutar"));
        const double kar = amountOf(moves, QStringLiteral("Kar"));
        // Read before the movement is saved: after it, a read would go to the file again.
        const bool sale = moves.value(QStringLiteral("GirisCikis")).toString() == core::kinds::kSale;

        db::Recordset &card = product.row();
        const QVariant code = card.value(QStringLiteral("StokKod"));
        // Has to be asked before send, which can change the answer. Known before: the stock file
        // is ahead and the totals may still lack the movement. Copied: it was appended just now,
        // so the totals need it too.
        const bool before = posted.sentBefore(identity);
        const bool copied = posted.send(identity, {moves}, *added, [&] {
            // The card as the find read it under this lock, before the movement's write makes it read again; it is
            // stored after the movement.
            card.Edit();
            if (sale) {
                add(card, QStringLiteral("CikanMik"), miktar);
                add(card, QStringLiteral("CikanTutar"), tutar);
                add(card, QStringLiteral("Kar"), kar);
            } else {
                add(card, QStringLiteral("GirenMik"), miktar);
                add(card, QStringLiteral("GirenTutar"), tutar);
            }
            // Read after the additions, so the remainders include this movement. With 10 in and 4
            // out, KalanB becomes 6 and KalanA 0; with 4 in and 10 out, KalanA becomes 6 and
            // KalanB 0. Equal totals give 0 in both.
            const double in = amountOf(card, QStringLiteral("GirenMik"));
            const double out = amountOf(card, QStringLiteral("CikanMik"));
            card.setValue(QStringLiteral("KalanA"), out > in ? vb::Round(out - in, 4) : 0.0);
            card.setValue(QStringLiteral("KalanB"), out > in ? 0.0 : vb::Round(in - out, 4));

            added->AddNew();
            copyFields(moves, *added);
            // Set again outside the lenient copy, so a refused DigerId fails the row instead of
            // being left out. Yeni is overwritten because the copy can bring the tablet's 1 along.
            added->setValue(QStringLiteral("DigerId"), moves.value(QStringLiteral("DigerId")));
            added->setValue(QStringLiteral("xMiktar"), miktar);
            added->setValue(QStringLiteral("Yeni"), 0);
            added->Update();
            card.Update();
        });
        // A movement the stock file held already (sent from another folder) was counted with it.
        if (!before && !copied)
            counted.took(identity);
        else
            counted.send(identity, [&] {
                if (totals.find(code)) {
                    totals.row().Edit();
                    add(totals.row(), QStringLiteral("Cikan"), miktar);
                    totals.row().Update();
                } else {
                    addedTotals->AddNew();
                    addedTotals->setValue(QStringLiteral("StokKod"), code);
                    addedTotals->setValue(QStringLiteral("Cikan"), miktar);
                    addedTotals->Update();
                }
            });
        // Reached only when the work on both central files went through; a throw above skips it.
        moves.setValue(QStringLiteral("Yeni"), 0);
        moves.Update();
    };
    m_movements += step.walk({central, invoices, tablet}, {added.get(), addedTotals.get()}, movement,
                             {.barMinimum = 1});
}

void StockSerialUpload::sendSerials()
{
    TransferStep step(m_paths, m_progress, m_tally);
    db::Database tablet = step.tablet(kSerial);
    db::Database central = step.central(kSerial);
    // A serial row has no identifier of its own: the file keeps the ones it took in.
    SentKeys &taken = step.sentKeys(kRoutine, central, tablet, m_terminal, RowKind::Serials, postingKeys::kSerials);
    db::Recordset &serials = step.select(tablet, QStringLiteral("Select * From Serino Where Yeni=1"),
                                         RowRead::ThroughEdit);
    auto added = appender(central, core::tables::kSeriNo);
    const NumberFields numbers(serials, *added);
    m_serials += step.walk({central, tablet}, {added.get()},
                           [&] {
                               numbers.require(serials, serials.value(QStringLiteral("DigerId")).toString());
                               taken.send(rowIdentity(serials, {}), {serials}, *added, [&] {
                                   added->AddNew();
                                   copyFields(serials, *added);
                                   added->setValue(QStringLiteral("DigerId"), serials.value(QStringLiteral("DigerId")));
                                   added->setValue(QStringLiteral("Yeni"), 0);
                                   added->Update();
                               });
                               // Runs whether or not send appended anything, as its result is not
                               // used: a serial row already taken in just loses its flag.
                               serials.setValue(QStringLiteral("Yeni"), 0);
                               serials.Update();
                           },
                           {.barMinimum = 1});
}

} // namespace transfer
