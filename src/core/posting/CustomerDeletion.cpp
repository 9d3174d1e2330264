/*
 * Tells whether a customer has account movements and, when asked, wipes the ledger behind the
 * card. clearMovements attaches the three files, opens one transaction, refuses if an upload may
 * be holding one of the rows, and then works through accounts, stock and journal in turn. Nothing
 * is kept until the commit at its end, so a throw on the way undoes the steps before it. The
 * product cards are corrected from the stock movements, which is why each movement is read before
 * it is deleted.
 */
#include "core/posting/CustomerDeletion.h"

#include "core/base/CardRules.h"
#include "core/base/JournalKinds.h"
#include "core/base/TableNames.h"
#include "core/base/UploadsInFlight.h"
#include "core/posting/LineCancellation.h"
#include "core/posting/PostingError.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"

namespace catalogue {

CustomerDeletion::CustomerDeletion(QString cariFile, QString stokFile, QString tabletFile)
    : m_cariFile(std::move(cariFile)), m_stokFile(std::move(stokFile)), m_tabletFile(std::move(tabletFile))
{
}

bool CustomerDeletion::hasMovements(const QString &cariKod) const
{
    db::Database cari(m_cariFile);
    const auto movements = cari.OpenRecordset(QStringLiteral("Select CariHarKod From CariHareket Where CariHarKod=")
                                              + db::quote(cariKod));
    return movements->RecordCount() > 0;
}

void CustomerDeletion::clearMovements(const QString &cariKod) const
{
    // Every file is attached before the transaction begins: none can be attached inside it.
    db::Database cari(m_cariFile);
    db::Database stok(m_stokFile);
    db::Database tablet(m_tabletFile);
    db::Transaction transaction(cari);

    // A row of the customer's that an upload in flight may have handed over already stays until the upload has
    // marked it: cleared now, the rest of its posting would never follow it.
    using core::UploadsInFlight;
    // The three conditions pick out the unsent rows (Yeni = 1) among those the steps below delete;
    // the stock one names sales alone because other kinds of movement stay. A hit in one file
    // refuses the whole clearing, before the first write.
    if (UploadsInFlight::covers(cari, core::tables::kCariHareket, QStringLiteral("CariHarKod = ? AND Yeni = 1"),
                                {cariKod})
        || UploadsInFlight::covers(stok, core::tables::kStokHareket,
                                   QStringLiteral("Carisi = ? AND GirisCikis = ? AND Yeni = 1"),
                                   {cariKod, core::kinds::kSale})
        || UploadsInFlight::covers(tablet, core::tables::kDatam, QStringLiteral("CariKod = ? AND Yeni = 1"), {cariKod}))
        throw sales::PostingError(sales::LineCancellation::kSentMessage);

    cari.Execute(QStringLiteral("Delete * From CariHareket Where CariHarKod=?"), {cariKod});
    cari.Execute(QStringLiteral("Update CariKartlar Set Borc=0, Alacak=0, dBorc=0, eBorc=0, Bakiye=0, dBakiye=0, "
                                "eBakiye=0, Hesap='Borç' Where CariKod=?"),
                 {cariKod});

    const auto movements = stok.OpenRecordset(QStringLiteral("Select * From StokHareket Where Carisi=")
                                              + db::quote(cariKod));
    for (; !movements->Eof(); movements->MoveNext()) {
        // Other kinds of movement are passed over, so neither their rows nor the figures they gave
        // the product card change.
        if (movements->value(QStringLiteral("GirisCikis")).toString() != core::kinds::kSale)
            continue;
        const auto products = stok.OpenRecordset(
            QStringLiteral("Select * From StokKartlar Where StokKod=")
            + db::quote(movements->value(QStringLiteral("StokHarKod")).toString()));
        if (!products->Eof()) {
            products->Edit();
            // The sold totals go down by this movement alone: CikanMik 12 with a Miktar of 5
            // becomes 7. The card is opened anew for each sale, so a second sale of the same
            // product starts from the first one's result.
            products->setValue(QStringLiteral("CikanMik"), products->value(QStringLiteral("CikanMik")).toDouble()
                                                               - movements->value(QStringLiteral("Miktar")).toDouble());
            products->setValue(QStringLiteral("CikanTutar"),
                               products->value(QStringLiteral("CikanTutar")).toDouble()
                                   - movements->value(QStringLiteral("Tutar")).toDouble());
            core::applyStock(*products, false);
            products->Update();
        }
        movements->Delete();
    }

    tablet.Execute(QStringLiteral("Delete * From Datam Where CariKod=?"), {cariKod});
    transaction.commit();
}

} // namespace catalogue
