/*
 * Posts one sale, purchase or return line into the journal, stock, account and serial number files
 * as a single transaction. A preparing step reads and checks the figures, the product card and the
 * customer without writing, and hands one set of values to all the writes; a check on its own runs
 * that same step and stops. The writes then put in the rows, tied together by one identifier, and
 * add the line to the product and customer cards. The cards are brought up to date after the
 * customer is sure to exist, and the commit comes last, so a failure on the way keeps nothing.
 */
#include "core/posting/SaleLinePosting.h"

#include "core/base/AmountHelpers.h"
#include "core/base/CardRules.h"
#include "core/base/JournalKinds.h"
#include "core/base/YearlyNumbers.h"
#include "core/posting/JournalCodes.h"
#include "core/posting/LineKeys.h"
#include "core/posting/PostingError.h"
#include "core/posting/SaleCustomer.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"

#include <algorithm>
#include <memory>

namespace sales {

namespace {

// Named once because two places depend on it: the choice of price fields and the conversion of the
// quantity into units.
const QString kSecondPrice = QStringLiteral("2.Fiyat");

double orZero(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? 0.0 : value.toDouble();
}

// The product card of the line, found by its code: the one spelt exactly so, else the first the database counts as
// equal. Null when there is none.
std::unique_ptr<db::Recordset> productCard(db::Database &stok, const QString &code)
{
    // An empty code counts as no product chosen, even if a card without a code existed.
    if (code.isEmpty())
        return nullptr;
    auto cards = stok.OpenRecordset(QStringLiteral("Select * From StokKartlar Where StokKod=?"), {code});
    if (cards->Eof())
        return nullptr;
    // The code is compared with the first column, so the exactly spelt card wins over others the
    // database counts as equal.
    while (!cards->Eof() && cards->value(0).toString() != code)
        cards->MoveNext();
    // The walk ended without an exact match, so the first equal card is taken. This is looser than
    // the lookup the correction uses; the writes stay exact because they take the code as this
    // card spells it.
    if (cards->Eof())
        cards->MoveFirst();
    return cards;
}

// The list price a level's price is compared with and the special-price field it is remembered in.
struct LevelFields
{
    // Both stay null for a level that has no such fields, and the callers test for that before
    // using them.
    const char *listPrice = nullptr;
    const char *special = nullptr;
};

LevelFields levelFields(const QString &level)
{
    // Both levels share one list price and one remembered price, so a price given at either
    // replaces the other's.
    if (level == u"1.Fiyat" || level == u"Özel")
        return {"Fiyat", "0Fiyat"};
    if (level == kSecondPrice)
        return {"Fiyat2", "1Fiyat"};
    if (level == u"3.Fiyat")
        return {"Fiyat3", "2Fiyat"};
    // An unknown level is no error: the line is posted, but no list price is compared and no
    // special price remembered.
    return {};
}

// Everything the writes need, read and checked before the first of them.
struct Prepared
{
    SaleCustomer customer;
    double price = 0;
    double amount = 0;
    // Kept as text because the amount helpers take and return texts; it is turned into a number
    // once, for the rows.
    QString quantity; // in units
    QString stokKod;
    QString stokAdi;
    QString barkod;
    QString birim;     // the card's unit: the account movement's
    QString lineBirim; // the unit of the line's quantity: the second unit at "2.Fiyat"
    QString gurup;
    // Stays invalid when the level has no list price, which later keeps the special price from
    // being stored.
    QVariant listPrice; // of the line's price level
    // The purchase price per unit: the profit is worked out with it, and the stock movement stores
    // it as its cost, where a later correction reads it.
    QVariant gFiyat;
    double profit = 0;
};

// Runs from both check and post, so it must not write. The order of its tests decides which
// refusal comes first: figures, then product, then customer.
Prepared prepare(db::Database &cari, db::Database &stok, const SaleLineValues &v)
{
    // The quantity is only tested here; the one that is posted is worked out from its text further
    // down.
    const line_keys::LineNumbers numbers = line_keys::requireNumbers(v.price, v.quantity, v.amount);
    const auto card = productCard(stok, v.stokKod);
    if (!card)
        throw PostingError(QStringLiteral("Ürün seçilmedi."));

    Prepared p;
    // May describe a customer who has no card yet; creating it is left to post.
    p.customer = SaleCustomer::resolve(cari, v.currentCariKod, v.customerBox);
    p.price = numbers.price;
    p.amount = numbers.amount;
    const auto field = [&card](const char *name) { return card->value(QString::fromLatin1(name)); };
    p.stokKod = field("StokKod").toString();
    p.stokAdi = field("StokAdi").toString();
    p.barkod = field("Barkod").toString();
    p.birim = field("Birim").toString();
    p.gurup = field("Gurup").toString();
    p.gFiyat = field("gFiyat");
    if (const LevelFields level = levelFields(v.priceLevel); level.listPrice)
        p.listPrice = field(level.listPrice);

    // At the second price level the quantity is counted in units from here on: the journal row, the stock and
    // account movements and the card all get units. Worked out here, never written back into the box before the
    // commit, so that a retry after a failure cannot multiply twice.
    p.quantity = core::AmountText(v.quantity);
    p.lineBirim = p.birim;
    if (v.priceLevel == kSecondPrice) {
        p.lineBirim = field("Birim2").toString();
        const QVariant perUnit = field("Adet2");
        // 3 typed with 12 units in each become 36. When the card gives no count, or 0, the typed
        // quantity stands as it is.
        if (orZero(perUnit) != 0)
            p.quantity = core::CalcAmount(core::AmountProduct, v.quantity, perUnit);
    }
    // A return carries no profit, nor does a product whose card has no cost.
    if (v.kind != core::kinds::kReturn && orZero(field("Maliyet")) != 0) {
        // The quantity is already in units here, as the purchase price is. 36 units at 2 cost 72:
        // an amount of 90 leaves a profit of 18, one of 60 would leave -12 and is held at 0.
        const QString cost = core::CalcAmount(core::AmountProduct, p.quantity, p.gFiyat);
        p.profit = std::max(0.0, vb::CDbl(core::CalcAmount(core::AmountDifference, v.amount, cost)));
    }
    return p;
}

void rememberSpecialPrice(db::Database &cari, const SaleLineValues &v, const Prepared &p)
{
    const LevelFields level = levelFields(v.priceLevel);
    // A price equal to the list price, or a level without a list price, neither makes a row nor changes one.
    if (!level.special || p.listPrice.isNull() || !p.listPrice.isValid() || p.price == p.listPrice.toDouble())
        return;
    // The brackets are needed because these field names begin with a digit. The name comes from
    // the fixed table above, so no typed text enters the statement.
    const QString special = QLatin1Char('[') + QString::fromLatin1(level.special) + QLatin1Char(']');
    // One row per customer and product holds the prices of several levels, so an existing row gets
    // just this level's field changed. With a list price of 10 at "3.Fiyat", a line sold at 9
    // stores 9 in 2Fiyat.
    const qint64 edited = cari.Execute(
        QStringLiteral("Update Cari Set %1=? Where CariKod=? And StokKod=?").arg(special),
        {p.price, p.customer.code, p.stokKod});
    if (edited == 0)
        cari.Execute(QStringLiteral("Insert Into Cari (StokKod, CariKod, %1) Values (?, ?, ?)").arg(special),
                     {p.stokKod, p.customer.code, p.price});
}

// Collects a customer's lines of one day in one row: 40 and then 25 leave 65. The time is set to
// midnight because the row is found by an equal date, and the correction builds the same key to
// find it again.
void addToDayDue(db::Database &cari, const SaleLineValues &v, const Prepared &p)
{
    const QDateTime day(v.now.date(), QTime(0, 0));
    const qint64 edited = cari.Execute(
        QStringLiteral("Update [VadeGün] Set VadeTutari=VadeTutari+? Where CariKod=? And VadeTarih=?"),
        {p.amount, p.customer.code, day});
    if (edited == 0)
        cari.Execute(QStringLiteral("Insert Into [VadeGün] (CariKod, VadeTarih, VadeTutari) Values (?, ?, ?)"),
                     {p.customer.code, day, p.amount});
}

} // namespace

SaleLinePosting::SaleLinePosting(QString cariFile, QString stokFile, QString tabletFile, QString seriNoFile,
                                 QString indexFile, core::YearlyNumbers &numbers)
    : m_cariFile(std::move(cariFile)), m_stokFile(std::move(stokFile)), m_tabletFile(std::move(tabletFile)),
      m_seriNoFile(std::move(seriNoFile)), m_indexFile(std::move(indexFile)), m_numbers(numbers)
{
}

// Throws what post would throw for the same values and leaves the files unchanged. It gives no
// promise for later, as the cards may change in between, so post prepares everything again.
void SaleLinePosting::check(const SaleLineValues &values) const
{
    db::Database cari(m_cariFile);
    db::Database stok(m_stokFile);
    prepare(cari, stok, values);
}

SaleLinePosted SaleLinePosting::post(const SaleLineValues &v) const
{
    // Every file is attached before the transaction begins: none can be attached inside it.
    db::Database cari(m_cariFile);
    db::Database stok(m_stokFile);
    db::Database tablet(m_tabletFile);
    db::Database serials(m_seriNoFile);
    db::Database index(m_indexFile);
    // Begun before the preparing reads, so that the cards checked there are still the same when
    // they are written.
    db::Transaction posting(stok, db::Transaction::Mode::Immediate);

    const Prepared p = prepare(cari, stok, v);
    // The journal row, both movements and the card all start from this one converted quantity, so
    // they agree with each other.
    const double quantity = vb::CDbl(p.quantity);
    const QString &kind = v.kind;
    const bool isReturn = kind == core::kinds::kReturn;
    const bool isSale = kind == core::kinds::kSale;

    // Has to come before the customer's totals are added at the end, where a missing card is an
    // error.
    if (p.customer.isNew)
        p.customer.create(cari);
    // A return neither teaches a special price nor adds to what is due; sales and purchases do
    // both.
    if (!isReturn) {
        rememberSpecialPrice(cari, v, p);
        addToDayDue(cari, v, p);
    }

    // Drawn after all checks have passed, for the year of the line's own date. The identifier goes
    // into every row written below, and it is how a correction or cancellation finds them.
    const QString digerId = core::digerIdOf(v.terminalNo,
                                            m_numbers.NextYearlyNumber(QString::number(v.now.date().year())));
    const QString journalCode = codes::journalTabletCode(v.terminalNo);
    const QString stockCode = codes::stockTabletCode(v.terminalNo);
    // The customer's group stands in as salesman when there is one; a return, or a customer
    // without a group, gets the tablet's stock code.
    const QString salesman = !isReturn && !v.customerGroup.isEmpty() ? v.customerGroup : stockCode;
    const QDateTime day(v.now.date(), QTime(0, 0));

    // The closing 1 flags the row as new. A correction accepts the line only while that flag is
    // still 1.
    tablet.Execute(QStringLiteral("Insert Into Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, CariAd, "
                                  "StokAd, Birim, Kar, Durum, Gurup, Plasiyer, tGurup, SeriNo, yeni) "
                                  "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                   {digerId, p.stokKod, v.now, p.customer.code, p.price, quantity, p.amount, p.customer.title,
                    p.stokAdi, p.lineBirim, p.profit, kind, p.gurup, journalCode, journalCode, v.receiptNo});
    // Dated by the day alone, while the journal and account rows keep the time as well. The
    // purchase price is stored with the row, so a correction can work out the profit again with
    // the cost of the day of posting.
    stok.Execute(QStringLiteral("Insert Into StokHareket (StokHarKod, Tarih, SatTar, Aciklama, GirisCikis, Carisi, "
                                "Unvan, StokAd, Barkod, Birim, Miktar, Fiyat, Tutar, Maliyet, Kar, SeriNo, Gurup, "
                                "Plasiyer, tGurup, DigerId, Nerde, yeni) "
                                "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                 {p.stokKod,
                  day,
                  day,
                  p.stokAdi + QLatin1Char(' ') + kind + QStringLiteral(" İle"),
                  kind,
                  p.customer.code,
                  p.customer.title,
                  p.stokAdi,
                  p.barkod,
                  p.lineBirim,
                  quantity,
                  p.price,
                  p.amount,
                  orZero(p.gFiyat),
                  p.profit,
                  v.scannedSerial,
                  p.gurup,
                  salesman,
                  stockCode,
                  digerId,
                  codes::FromStock});
    // One row for each serial number, all under the line's identifier; an empty list writes none.
    for (const QString &serial : v.serials) {
        serials.Execute(QStringLiteral("Insert Into SeriNo (StokKod, CariKod, StokAd, CariAd, Tarih, alsat, AlFiyat, "
                                       "barcode, DigerId, yeni) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                        {p.stokKod, p.customer.code, p.stokAdi, p.customer.title, v.now, core::kinds::kPurchase,
                         p.price, serial, digerId});
    }

    // Looked up again under the code the card itself holds. It is used without a null test because
    // the preparing step found it inside this same transaction.
    const auto card = productCard(stok, p.stokKod);
    card->Edit();
    // Adds to what the card holds at that moment, so calling it twice for one field would count
    // the line twice.
    const auto sum = [&card](const char *name, const QVariant &add) {
        const QString field = QString::fromLatin1(name);
        card->setValue(field, vb::CDbl(core::CalcAmount(core::AmountSum, card->value(field), add)));
    };
    // A sale goes to the issued side and adds its profit; a purchase and a return both go to the
    // received side and leave the card's profit alone.
    if (isSale) {
        sum("CikanMik", p.quantity);
        sum("CikanTutar", p.amount);
        sum("Kar", p.profit);
    } else {
        sum("GirenMik", p.quantity);
        sum("GirenTutar", p.amount);
    }
    // Works on the sums just set, so it has to stand between them and Update.
    core::applyStock(*card, true);
    card->Update();

    // A sale of 40 is written as a debit of 40 and a credit of 0, a purchase or return of 40 the
    // other way round. The unit is the card's own, even where the journal row carries the second
    // one.
    cari.Execute(QStringLiteral("Insert Into CariHareket (CariHarKod, Tarih, Aciklama, Bilgi1, Bilgi2, Birim, Borc, "
                                "Alacak, Carisi, Unvan, DigerId, Nerde, Miktar, Fiyat, yeni) "
                                "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                 {p.customer.code, v.now, p.stokAdi + QLatin1Char(' ') + kind, p.stokKod, p.stokAdi, p.birim,
                  isSale ? p.amount : 0.0, isSale ? 0.0 : p.amount, p.stokKod, p.stokAdi, digerId, codes::FromSale,
                  quantity, p.price});

    const auto customer = cari.OpenRecordset(QStringLiteral("Select * From CariKartlar Where CariKod=?"),
                                             {p.customer.code});
    // Goes on to the exactly spelt card, so the amount cannot land on another one the database
    // counts as equal.
    while (!customer->Eof() && customer->value(0).toString() != p.customer.code)
        customer->MoveNext();
    // Thrown after rows have been written, which is harmless only because the commit has not been
    // reached.
    if (customer->Eof())
        throw PostingError(QStringLiteral("Cari kart bulunamadı: %1").arg(p.customer.code));
    customer->Edit();
    const QString side = QString::fromLatin1(isSale ? "Borc" : "Alacak");
    // Must be the side the account movement was booked on, or the card would no longer agree with
    // its movements. A null total, as a newly made card may have, starts from 0.
    customer->setValue(side, orZero(customer->value(side)) + p.amount);
    core::applyBalance(*customer);
    customer->Update();
    // Taken before the commit but after the balance is worked out, so the caller gets the new
    // balance without reading the card again.
    SaleLinePosted posted{digerId, p.customer.code, orZero(customer->value(QStringLiteral("Bakiye"))),
                          customer->value(QStringLiteral("Hesap")).toString()};

    // The last step that can fail; until it succeeds none of the rows, cards or amounts above is
    // kept.
    posting.commit();
    return posted;
}

} // namespace sales
