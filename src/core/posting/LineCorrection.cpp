/*
 * Rewrites a posted sale line with new figures and moves every total it had fed by the difference,
 * without adding the totals up again. The new figures are read first; the journal row, both
 * movements and both cards are then looked up inside one transaction, starting from the line's
 * identifier and going on to the codes stored in the movements. Writing starts only when all of
 * them are found. Old figures are taken from the stored rows before these are overwritten, and the
 * commit comes last, so an exception on the way keeps nothing.
 */
#include "core/posting/LineCorrection.h"

#include "core/base/AmountHelpers.h"
#include "core/base/CardRules.h"
#include "core/base/JournalKinds.h"
#include "core/base/TableNames.h"
#include "core/posting/JournalCodes.h"
#include "core/posting/LineKeys.h"
#include "core/posting/PostingError.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"

#include <algorithm>

namespace sales {

using line_keys::orZero;

namespace {

// The first row of a movement table under the line's identifier, null when there is none.
std::unique_ptr<db::Recordset> movementOf(db::Database &database, const QString &table, const QString &digerId)
{
    // The table name goes into the text because a name cannot be bound; the identifier is bound.
    // The loop below compares it again in C++, since the database may count differently spelt
    // identifiers as equal.
    auto rows = database.OpenRecordset(QStringLiteral("Select * From %1 Where DigerId=?").arg(table), {digerId});
    while (!rows->Eof() && rows->value(QStringLiteral("DigerId")).toString() != digerId)
        rows->MoveNext();
    return rows->Eof() ? nullptr : std::move(rows);
}

// a − old + new, as the amount helpers add.
double moved(const QVariant &a, double oldValue, double newValue)
{
    const QString less = core::CalcAmount(core::AmountDifference, QVariant(orZero(a)), QVariant(oldValue));
    return vb::CDbl(core::CalcAmount(core::AmountSum, QVariant(less), QVariant(newValue)));
}

} // namespace

LineCorrection::LineCorrection(QString cariFile, QString stokFile, QString tabletFile)
    : m_cariFile(std::move(cariFile)), m_stokFile(std::move(stokFile)), m_tabletFile(std::move(tabletFile))
{
}

LineCorrected LineCorrection::correct(const CorrectionValues &v) const
{
    // Read before any file is opened, so a box that is no number ends the correction here.
    const line_keys::LineNumbers numbers = line_keys::requireNumbers(v.price, v.quantity, v.amount);
    const double newQuantity = numbers.quantity;
    const double newAmount = numbers.amount;

    db::Database cari(m_cariFile);
    db::Database stok(m_stokFile);
    db::Database tablet(m_tabletFile);
    // Begun after the three files are open and before the first lookup, so that the checks and the
    // writes work on the same state of the rows.
    db::Transaction correction(stok, db::Transaction::Mode::Immediate);

    // A line without a journal row gets the same refusal as one that is not a sale.
    const auto journal = line_keys::journalRow(tablet, v.digerId);
    if (!journal || journal->value(QStringLiteral("Durum")).toString() != core::kinds::kSale)
        throw PostingError(QStringLiteral("Yalnız satış satırları düzeltilebilir."));
    // One refusal covers three cases: the row is marked sent, its new-row flag is anything but 1
    // (null reads as 0), or an upload may be carrying one of its rows. No serial number file is
    // passed because the correction opens none.
    if (journal->value(QStringLiteral("Sube")).toString() == codes::Sent
        || orZero(journal->value(QStringLiteral("yeni"))) != 1
        || line_keys::inFlight(cari, stok, tablet, nullptr, v.digerId))
        throw PostingError(QStringLiteral("Veri Aktarımı Yapılmış Düzeltilemez..!"));
    // Both movements have to exist, since their stored figures are what gets taken off the cards.
    // Without one of them the old share of the line would be unknown.
    const auto stockMovement = movementOf(stok, core::tables::kStokHareket, v.digerId);
    const auto accountMovement = movementOf(cari, core::tables::kCariHareket, v.digerId);
    if (!stockMovement || !accountMovement)
        throw PostingError(QStringLiteral("Satırın hareketleri bulunamadı."));
    const QString stokKod = stockMovement->value(QStringLiteral("StokHarKod")).toString();
    const auto product = line_keys::cardByCode(stok, core::tables::kStokKartlar, QStringLiteral("StokKod"), stokKod);
    if (!product)
        throw PostingError(QStringLiteral("Ürün kartı bulunamadı: %1").arg(stokKod));
    // The card to correct is the one the account movement names in its first column, read by
    // position. The day's open amount further down goes by the code in the journal row instead.
    const QString cariKod = accountMovement->value(0).toString();
    const auto customer = line_keys::cardByCode(cari, core::tables::kCariKartlar, QStringLiteral("CariKod"), cariKod);
    if (!customer)
        throw PostingError(QStringLiteral("Cari kart bulunamadı: %1").arg(cariKod));

    // The line's cost is its quantity at the purchase price stored with the movement; no loss is booked as profit.
    double profit = 0;
    // The product card's cost only decides whether a profit is worked out; at 0 or null the profit
    // stays 0. The cost itself comes from the movement, so a purchase price changed on the card
    // since the sale does not alter it.
    if (orZero(product->value(QStringLiteral("Maliyet"))) != 0) {
        const QString cost = core::CalcAmount(core::AmountProduct, QVariant(newQuantity),
                                              stockMovement->value(QStringLiteral("Maliyet")));
        // 3 units at a cost of 10 sold for 40 give a profit of 10; sold for 25 they would give -5,
        // which is held at 0.
        profit = std::max(0.0, vb::CDbl(core::CalcAmount(core::AmountDifference, QVariant(newAmount), cost)));
    }
    const QString profitText = vb::Format(profit, QStringLiteral("#,##0.00"));

    // Kept before the row is edited, because the day's open amount is moved by the difference to
    // it: a line going from 40 to 30 takes 10 off the day.
    const double oldJournalAmount = orZero(journal->value(QStringLiteral("Tutar")));
    const QString lineCariKod = journal->value(QStringLiteral("CariKod")).toString();
    const QVariant lineTarih = journal->value(QStringLiteral("Tarih"));
    journal->Edit();
    journal->setValue(QStringLiteral("Fiyat"), numbers.price);
    journal->setValue(QStringLiteral("Miktar"), newQuantity);
    journal->setValue(QStringLiteral("Tutar"), newAmount);
    journal->setValue(QStringLiteral("Kar"), vb::CDbl(profitText));
    journal->Update();

    // The old stock figures are kept before the edit too; the product card below needs them after
    // the row already holds the new ones.
    const double oldQuantity = orZero(stockMovement->value(QStringLiteral("Miktar")));
    const double oldAmount = orZero(stockMovement->value(QStringLiteral("Tutar")));
    const double oldProfit = orZero(stockMovement->value(QStringLiteral("Kar")));
    stockMovement->Edit();
    stockMovement->setValue(QStringLiteral("Miktar"), newQuantity);
    stockMovement->setValue(QStringLiteral("Tutar"), newAmount);
    stockMovement->setValue(QStringLiteral("Kar"), vb::CDbl(profitText));
    stockMovement->Update();

    // With 100 issued in all, a line going from 5 to 3 leaves 98. The amount moves in the same
    // way.
    product->Edit();
    product->setValue(QStringLiteral("CikanMik"),
                      moved(product->value(QStringLiteral("CikanMik")), oldQuantity, newQuantity));
    product->setValue(QStringLiteral("CikanTutar"),
                      moved(product->value(QStringLiteral("CikanTutar")), oldAmount, newAmount));
    const double kar = orZero(product->value(QStringLiteral("Kar")));
    product->setValue(QStringLiteral("Kar"), kar - oldProfit + profit);
    // Has to follow the new issued figures and come before Update, so that what it sets on the
    // card is written with them.
    core::applyStock(*product, true);
    product->Update();

    // The customer's debit is reduced by what this movement had put there, not by the journal
    // row's amount.
    const double oldDebit = orZero(accountMovement->value(QStringLiteral("Borc")));
    accountMovement->Edit();
    accountMovement->setValue(QStringLiteral("Borc"), newAmount);
    accountMovement->Update();

    customer->Edit();
    customer->setValue(QStringLiteral("Borc"), moved(customer->value(QStringLiteral("Borc")), oldDebit, newAmount));
    core::applyBalance(*customer);
    customer->Update();
    // Read after the balance has been worked out again, so the caller gets the corrected one.
    LineCorrected result{cariKod, orZero(customer->value(QStringLiteral("Bakiye"))),
                         customer->value(QStringLiteral("Hesap")).toString()};

    // The day's open amount follows the line, so that a later cancellation brings it back to where it started.
    line_keys::addToDayDue(cari, lineCariKod, lineTarih, newAmount - oldJournalAmount);

    // Everything written above, in all three files, becomes lasting only here.
    correction.commit();
    return result;
}

} // namespace sales
