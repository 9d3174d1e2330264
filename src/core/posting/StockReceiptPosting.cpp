/*
 * Books goods received from a supplier in four data files. check() answers beforehand whether the
 * save is acceptable and writes nothing. post() parses the boxes, opens the files and, inside one
 * transaction, writes the product card, credits the supplier, draws the journal number and adds
 * the three movement rows. The product card goes first because its values, read back after the
 * update, fill the later rows. post() does not call check(), so a caller that wants a refusal
 * instead of an exception has to ask check() first.
 */
#include "core/posting/StockReceiptPosting.h"

#include "core/base/AmountHelpers.h"
#include "core/base/CardRules.h"
#include "core/base/JournalKinds.h"
#include "core/base/YearlyNumbers.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"

#include <stdexcept>

namespace catalogue {

namespace {

// Two different names that share their first 20 characters give the same code, which is the case
// check() looks for.
constexpr int kCodeLength = 20;

// Null counts as 0, so the first receipt of 5 on a card without figures gives 0 + 5 instead of
// depending on a stored zero.
double orZero(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? 0.0 : value.toDouble();
}

// A box's number in whatever format the program wrote it; throws vb::ConversionError when it holds none.
double numberIn(const QString &box)
{
    return vb::CDbl(core::AmountText(box));
}

QString productCode(const ReceiptBoxes &boxes)
{
    return boxes.product.left(kCodeLength);
}

// Every card whose code equals `code` as the database compares (letter case folded).
std::unique_ptr<db::Recordset> cardsWithCode(db::Database &stok, const QString &code)
{
    return stok.OpenRecordset(QStringLiteral("Select * From StokKartlar Where StokKod=") + db::quote(code));
}

} // namespace

StockReceiptPosting::StockReceiptPosting(QString stokFile, QString cariFile, QString tabletFile, QString indexFile,
                                         core::YearlyNumbers &numbers)
    : m_stokFile(std::move(stokFile)), m_cariFile(std::move(cariFile)), m_tabletFile(std::move(tabletFile)),
      m_indexFile(std::move(indexFile)), m_numbers(numbers)
{
}

// The comparison is exact, letter case included: with "Elma" current, a typed "ELMA" means a new
// card.
bool StockReceiptPosting::editsCurrent(const ReceiptBoxes &boxes, const CurrentProduct &current)
{
    return current.present && current.name == boxes.product;
}

// The refusals are tested in a fixed order, and the code is looked up only for a new card, since
// an edited card keeps the code it has.
ReceiptRefusal StockReceiptPosting::check(const ReceiptBoxes &boxes, const CurrentProduct &current,
                                          bool supplierIsCard) const
{
    if (boxes.product.isEmpty())
        return ReceiptRefusal::BlankProduct;
    if (!supplierIsCard)
        return ReceiptRefusal::NoSupplier;
    if (editsCurrent(boxes, current))
        return ReceiptRefusal::None;
    db::Database stok(m_stokFile);
    const QString code = productCode(boxes);
    // The query folds letter case, so each hit is compared again exactly: a typed "elma" is not
    // refused because of a card "ELMA". The code is read by position, so StokKod has to be the
    // first column of StokKartlar.
    for (const auto cards = cardsWithCode(stok, code); !cards->Eof(); cards->MoveNext()) {
        if (cards->value(0).toString() == code)
            return ReceiptRefusal::CodeTaken;
    }
    return ReceiptRefusal::None;
}

StockReceiptPosting::Posted StockReceiptPosting::post(const ReceiptBoxes &boxes, const CurrentProduct &current,
                                                      const QString &supplierCode, const QString &terminalNo,
                                                      const QDateTime &now) const
{
    // All numbers are parsed before a file is opened, so a box that holds none throws with nothing
    // to undo.
    const double quantity = numberIn(boxes.quantity);
    // Only the purchase price may be left empty; the other boxes go straight to the conversion.
    const QString purchaseText = core::AmountText(boxes.purchase);
    const double purchase = purchaseText.isEmpty() ? 0.0 : vb::CDbl(purchaseText);
    const double sale = numberIn(boxes.sale);
    const double vat = numberIn(boxes.vat);
    // A sale price of 10 and a quantity of 2 give 20. This total goes to the product card, the
    // supplier and the three rows, while the price column of those rows carries the purchase
    // price.
    const double total = vb::CDbl(core::CalcAmount(core::AmountProduct, boxes.sale, boxes.quantity));

    // Every file is attached before the transaction begins: none can be attached inside it.
    db::Database stok(m_stokFile);
    db::Database cari(m_cariFile);
    db::Database tablet(m_tabletFile);
    // Nothing below names this file again, but it has to stay attached: the draw of the yearly
    // number belongs to the same transaction.
    db::Database index(m_indexFile);
    // A throw anywhere before commit() abandons the transaction, and the two "not found" throws
    // below rely on that to take back what was already written.
    db::Transaction posting(stok, db::Transaction::Mode::Immediate);

    const bool edit = editsCurrent(boxes, current);
    // An edit searches by the current card's own code, which need not be the start of its name.
    const auto cards = cardsWithCode(stok, edit ? current.code : productCode(boxes));
    if (edit) {
        // Several cards may match once letter case is folded, so the exact name picks the one to
        // edit.
        while (!cards->Eof() && cards->value(QStringLiteral("StokAdi")).toString() != boxes.product)
            cards->MoveNext();
        // The product list may be older than the file: a card deleted or renamed meanwhile ends
        // the posting rather than being added again.
        if (cards->Eof())
            throw std::runtime_error(QStringLiteral("Stok kartı bulunamadı: %1").arg(current.code).toStdString());
        cards->Edit();
    } else {
        cards->AddNew();
        cards->setValue(QStringLiteral("StokKod"), productCode(boxes));
        cards->setValue(QStringLiteral("StokAdi"), boxes.product);
    }
    // The tax rate, barcode and both prices are replaced on an edit too, so an empty purchase box
    // sets gFiyat to 0. The incoming quantity and amount accumulate instead: 10 on the card and 5
    // received give 15.
    cards->setValue(QStringLiteral("Kdv"), vat);
    cards->setValue(QStringLiteral("Barkod"), boxes.barcode);
    cards->setValue(QStringLiteral("Fiyat"), sale);
    cards->setValue(QStringLiteral("gFiyat"), purchase);
    cards->setValue(QStringLiteral("GirenMik"), orZero(cards->value(QStringLiteral("GirenMik"))) + quantity);
    cards->setValue(QStringLiteral("GirenTutar"), orZero(cards->value(QStringLiteral("GirenTutar"))) + total);
    // A card without an outgoing quantity gets 0 in place of Null before applyStock works on the
    // pending record.
    if (cards->value(QStringLiteral("CikanMik")).isNull())
        cards->setValue(QStringLiteral("CikanMik"), 0.0);
    core::applyStock(*cards, false);
    cards->Update();
    // Adding a row does not make it the current one, so the recordset is moved to it; otherwise
    // the reads below would not come from the new card.
    if (!edit)
        cards->SetBookmark(cards->LastModified());
    const QString stokKod = cards->value(QStringLiteral("StokKod")).toString();
    const QString stokAdi = cards->value(QStringLiteral("StokAdi")).toString();
    const QString birim = cards->value(QStringLiteral("Birim")).toString();
    const QString gurup = cards->value(QStringLiteral("Gurup")).toString();

    const auto supplier = cari.OpenRecordset(QStringLiteral("Select * From CariKartlar Where CariKod=")
                                             + db::quote(supplierCode));
    // The product card is already updated at this point, so this throw depends on the rollback.
    if (supplier->Eof())
        throw std::runtime_error(QStringLiteral("Cari kart bulunamadı: %1").arg(supplierCode).toStdString());
    supplier->Edit();
    // The credit is raised before applyBalance gets the record, and a single Update stores both:
    // 100 on the card and a total of 20 give 120.
    supplier->setValue(QStringLiteral("Alacak"), orZero(supplier->value(QStringLiteral("Alacak"))) + total);
    core::applyBalance(*supplier);
    supplier->Update();
    const QString supplierTitle = supplier->value(QStringLiteral("Unvan")).toString();

    // The number is drawn only after both cards were found and updated, for the year of `now`. The
    // identifier made from it is what ties the three rows together.
    const QString digerId = core::digerIdOf(terminalNo, m_numbers.NextYearlyNumber(QString::number(now.date().year())));
    const QString moment = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The suffix is one below the terminal number: "03" gives 2.
    const QString salesman = QStringLiteral("Dorvika") + QString::number(terminalNo.toInt() - 1);

    stok.Execute(QStringLiteral("Insert Into StokHareket (StokHarKod, Tarih, Aciklama, GirisCikis, Nerde, StokAd, "
                                "Fiyat, Miktar, Tutar, DigerId, Kdv) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {stokKod, moment, boxes.product + u' ' + core::kinds::kPurchase, core::kinds::kPurchase,
                  QStringLiteral("C"), boxes.product, purchase, quantity, total, digerId, vat});
    // CariHarKod holds the supplier, whereas Carisi and Unvan hold the product's code and name in
    // this row.
    cari.Execute(QStringLiteral("Insert Into CariHareket (CariHarKod, Tarih, Aciklama, Bilgi1, Bilgi2, Birim, "
                                "Alacak, Carisi, Unvan, DigerId, Nerde, Miktar, Fiyat, yeni) "
                                "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                 {supplierCode, moment, stokAdi + u' ' + core::kinds::kPurchase, stokKod, stokAdi, birim, total,
                  stokKod, stokAdi, digerId, QStringLiteral("S"), quantity, purchase});
    // The literal 1 for yeni stands between the tenth and eleventh bound values, so the value list
    // is one shorter than the column list; keep both in step when adding a column.
    tablet.Execute(QStringLiteral("Insert Into Datam (CariKod, StokKod, CariAd, StokAd, Fiyat, Miktar, Tutar, Tarih, "
                                  "DigerId, Birim, yeni, Durum, Gurup, Plasiyer, tGurup) "
                                  "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                   {supplierCode, stokKod, supplierTitle, stokAdi, purchase, quantity, total, moment, digerId, birim,
                    core::kinds::kPurchase, gurup, salesman, salesman});
    posting.commit();
    return {digerId, stokKod, stokAdi};
}

} // namespace catalogue
