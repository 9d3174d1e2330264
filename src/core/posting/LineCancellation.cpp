/*
 * Takes back one posted journal line together with what its posting did to the account, stock,
 * serial and due-date rows. cancel looks up the movements and the cards they need before it
 * writes, then reverses them in one transaction. A line with a stock movement stays in the journal
 * marked as cancelled, and cancelling it again deletes it; a line without one is deleted straight
 * away. The balance handed back belongs to the customer named in the box and is read after the
 * corrections.
 */
#include "core/posting/LineCancellation.h"

#include "core/base/AmountHelpers.h"
#include "core/base/CardRules.h"
#include "core/base/JournalKinds.h"
#include "core/base/TableNames.h"
#include "core/posting/JournalCodes.h"
#include "core/posting/LineKeys.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"

#include <QMap>

#include <memory>
#include <vector>

namespace sales {

using line_keys::orZero;

namespace {

using core::tables::kCariKartlar;
const QString kCariKod = QStringLiteral("CariKod");

// Callers take an amount off by passing it negated, so adding and subtracting go through the same
// CalcAmount.
double plus(const QVariant &a, double b)
{
    return vb::CDbl(core::CalcAmount(core::AmountSum, QVariant(orZero(a)), QVariant(b)));
}

// A copy of one account movement, needed because the rows are deleted before the cards are
// corrected from them.
struct Movement
{
    QString cariKod;
    double borc = 0;
    double alacak = 0;
    bool sale = false;
};

} // namespace

const QString LineCancellation::kSentMessage = QStringLiteral("Veri Aktarımı Yapılmış Silinemez..!");

LineCancellation::LineCancellation(QString cariFile, QString stokFile, QString tabletFile, QString seriNoFile)
    : m_cariFile(std::move(cariFile)), m_stokFile(std::move(stokFile)), m_tabletFile(std::move(tabletFile)),
      m_seriNoFile(std::move(seriNoFile))
{
}

LineCancelled LineCancellation::cancel(const QString &digerId, const QString &customerBox) const
{
    db::Database cari(m_cariFile);
    db::Database stok(m_stokFile);
    db::Database tablet(m_tabletFile);
    db::Database serials(m_seriNoFile);
    db::Transaction cancellation(stok, db::Transaction::Mode::Immediate);

    const auto journal = line_keys::journalRow(tablet, digerId);
    if (!journal)
        throw PostingError(QStringLiteral("Satır bulunamadı: %1").arg(digerId));
    const auto field = [&journal](const char *name) { return journal->value(QString::fromLatin1(name)); };
    // A line an upload in flight may have handed over already counts as sent until the upload has marked it.
    if (field("Sube").toString() == codes::Sent || line_keys::inFlight(cari, stok, tablet, &serials, digerId))
        throw LineAlreadySent(kSentMessage);

    const QString durum = field("Durum").toString();
    // Copied now, because the journal row may be gone by the time the day's due amount is
    // corrected.
    const QString lineCariKod = field("CariKod").toString();
    const QVariant lineTarih = field("Tarih");
    LineCancelled result;
    if (durum == core::kinds::kCancelled) {
        // Its movements and figures went with the first cancellation; only the row is left to go.
        journal->Delete();
        result.rowDeleted = true;
    } else {
        const QString stokKod = field("StokKod").toString();
        const double tutar = orZero(field("Tutar"));
        const double miktar = orZero(field("Miktar"));

        // Everything is found first. A central line's identifier carries "T" in the journal only.
        QString accountId = digerId;
        // "T1042" becomes "1042" for the account rows; the stock and serial rows are looked up by
        // digerId as given.
        accountId.remove(QLatin1Char('T'));
        std::vector<Movement> movements;
        {
            const auto rows = cari.OpenRecordset(QStringLiteral("Select * From CariHareket Where DigerId=?"),
                                                 {accountId});
            for (; !rows->Eof(); rows->MoveNext()) {
                if (rows->value(QStringLiteral("DigerId")).toString() != accountId)
                    continue;
                // The card code is taken from column 0 of the select, so it depends on the table's
                // column order. The description decides whether the movement counts as a sale.
                movements.push_back({rows->value(0).toString(), orZero(rows->value(QStringLiteral("Borc"))),
                                     orZero(rows->value(QStringLiteral("Alacak"))),
                                     rows->value(QStringLiteral("Aciklama")).toString().contains(core::kinds::kSale)});
            }
        }
        // One recordset per card, so two movements on the same card are applied one after the
        // other to the same record. The pointer is shared because QMap needs values it can copy.
        QMap<QString, std::shared_ptr<db::Recordset>> cards;
        for (const Movement &m : movements) {
            if (cards.contains(m.cariKod))
                continue;
            auto card = line_keys::cardByCode(cari, kCariKartlar, kCariKod, m.cariKod);
            if (!card)
                throw PostingError(QStringLiteral("Cari kart bulunamadı: %1").arg(m.cariKod));
            cards.insert(m.cariKod, std::move(card));
        }
        auto stockMovement = stok.OpenRecordset(QStringLiteral("Select * From StokHareket Where DigerId=?"), {digerId});
        // Stops at the first row whose identifier is equal to the letter. Reaching the end means
        // the line moved no stock, which decides below whether the journal row is kept.
        while (!stockMovement->Eof() && stockMovement->value(QStringLiteral("DigerId")).toString() != digerId)
            stockMovement->MoveNext();
        const bool hasStock = !stockMovement->Eof();
        std::unique_ptr<db::Recordset> product;
        if (hasStock) {
            product = line_keys::cardByCode(stok, core::tables::kStokKartlar, QStringLiteral("StokKod"), stokKod);
            if (!product)
                throw PostingError(QStringLiteral("Ürün kartı bulunamadı: %1").arg(stokKod));
        }

        // A sale's movement comes off as it went on; any other is undone by posting it to the opposite sides.
        cari.Execute(QStringLiteral("Delete From CariHareket Where DigerId=?"), {accountId});
        for (const Movement &m : movements) {
            db::Recordset &card = *cards.value(m.cariKod);
            card.Edit();
            // A sale with Borc 100 lowers the card's Borc from 500 to 400. A collection with
            // Alacak 100 raises it from 500 to 600 and leaves Alacak as it was, so the totals keep
            // both the entry and its reversal.
            if (m.sale) {
                card.setValue(QStringLiteral("Borc"), plus(card.value(QStringLiteral("Borc")), -m.borc));
                card.setValue(QStringLiteral("Alacak"), plus(card.value(QStringLiteral("Alacak")), -m.alacak));
            } else {
                card.setValue(QStringLiteral("Borc"), plus(card.value(QStringLiteral("Borc")), m.alacak));
                card.setValue(QStringLiteral("Alacak"), plus(card.value(QStringLiteral("Alacak")), m.borc));
            }
            core::applyBalance(card);
            card.Update();
        }
        serials.Execute(QStringLiteral("Delete From SeriNo Where DigerId=?"), {digerId});

        if (hasStock) {
            stockMovement->Delete();
            product->Edit();
            const bool sale = durum == core::kinds::kSale;
            // A sale went out of stock and is taken off the Cikan totals; any other kind is taken
            // off the Giren ones.
            const QString qty = QString::fromLatin1(sale ? "CikanMik" : "GirenMik");
            const QString amount = QString::fromLatin1(sale ? "CikanTutar" : "GirenTutar");
            product->setValue(qty, plus(product->value(qty), -miktar));
            product->setValue(amount, plus(product->value(amount), -tutar));
            core::applyStock(*product, true);
            product->Update();
            journal->Edit();
            journal->setValue(QStringLiteral("Durum"), core::kinds::kCancelled);
            journal->Update();
        } else {
            journal->Delete();
            result.rowDeleted = true;
        }
        // Only a sale or a purchase added to its customer's day when it was posted.
        if (durum == core::kinds::kSale || durum == core::kinds::kPurchase)
            line_keys::addToDayDue(cari, lineCariKod, lineTarih, -tutar);
    }

    // The box may name another customer than the line's. When no title is equal to its text, the
    // result carries no balance and the cancellation still goes through.
    const auto shown = cari.OpenRecordset(QStringLiteral("Select * From CariKartlar Where Unvan=?"), {customerBox});
    while (!shown->Eof() && shown->value(QStringLiteral("Unvan")).toString() != customerBox)
        shown->MoveNext();
    if (!shown->Eof()) {
        result.customerFound = true;
        result.bakiye = orZero(shown->value(QStringLiteral("Bakiye")));
        result.hesap = shown->value(QStringLiteral("Hesap")).toString();
    }
    cancellation.commit();
    return result;
}

} // namespace sales
