/*
 * Books one collection or payment as two opposite movements in the customer file and one journal
 * line in the tablet file, under a single transaction. post checks the input, reads both cards,
 * draws a number, writes a movement and a new total for the payment type's account and for the
 * customer, and last settles the customer's due dates. The three rows share one DigerId. The
 * helpers throw CollectionRefused before anything is written.
 */
#include "core/posting/CollectionPosting.h"

#include "core/base/AmountHelpers.h"
#include "core/base/CardRules.h"
#include "core/base/JournalKinds.h"
#include "core/base/YearlyNumbers.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Math.h"

#include <memory>

namespace sales {

namespace {

const QString kPayment = QStringLiteral(" Ödeme");

// Codes compare as the database compares them (letter case folded); of the rows the key finds, only those that
// carry the code exactly as given belong to it.
std::unique_ptr<db::Recordset> rowsOf(db::Database &file, const QString &select, const QString &code)
{
    auto rows = file.OpenRecordset(select, {code});
    while (!rows->Eof() && rows->value(QStringLiteral("CariKod")).toString() != code)
        rows->MoveNext();
    return rows;
}

std::unique_ptr<db::Recordset> cardOf(db::Database &cari, const QString &code)
{
    auto card = rowsOf(cari, QStringLiteral("Select * From CariKartlar Where CariKod=?"), code);
    if (card->Eof())
        throw CollectionRefused(QStringLiteral("Cari kart bulunamadı: %1").arg(code));
    return card;
}

// The row must be in edit and hold the new sum before applyBalance runs, and Update comes last so
// that the sum and the balance are saved together.
void addToCard(db::Recordset &card, const QString &side, double amount)
{
    card.Edit();
    card.setValue(side, card.value(side).toDouble() + amount);
    core::applyBalance(card);
    card.Update();
}

void moveToNextOfCode(db::Recordset &rows, const QString &code)
{
    rows.MoveNext();
    while (!rows.Eof() && rows.value(QStringLiteral("CariKod")).toString() != code)
        rows.MoveNext();
}

// The amount still open on a due-date row after taking `amount` off it. Currency columns keep four decimals, so
// the difference is compared at that precision: a row settled to the cent is deleted, never kept at 0,0000.
double remainderOf(double open, double amount)
{
    return vb::Round(open - amount, 4);
}

// Takes the amount off the oldest due date first and what is left of it off the next. With 100 and
// 80 open, an amount of 150 deletes the first row, leaves 50 to take, and cuts the second to 30.
// For a balanced customer all rows of the code go, whatever the amount.
void settle(db::Database &cari, const QString &code, double amount, bool balanced)
{
    const auto due = rowsOf(cari, QStringLiteral("Select * From VadeGün Where CariKod=? Order By VadeTarih Asc"), code);
    if (balanced) {
        for (; !due->Eof(); moveToNextOfCode(*due, code))
            due->Delete();
        return;
    }
    double rest = amount;
    if (!due->Eof()) {
        const double oldest = due->value(QStringLiteral("VadeTutari")).toDouble();
        // An amount equal to the oldest row is not handled here: 100 against 100 goes on below,
        // where the remainder of 0 deletes the row.
        if (rest > oldest) {
            rest = remainderOf(rest, oldest);
            due->Delete();
            moveToNextOfCode(*due, code);
        }
    }
    if (due->Eof())
        return;
    const double left = remainderOf(due->value(QStringLiteral("VadeTutari")).toDouble(), rest);
    if (left == 0) {
        due->Delete();
        return;
    }
    due->Edit();
    due->setValue(QStringLiteral("VadeTutari"), left);
    due->Update();
}

double amountOf(const QString &text)
{
    // Text that is no number becomes 0 and meets the same refusal as zero or a negative amount;
    // the negated test also catches a NaN.
    const double amount = core::AmountOf(text).value_or(0.0);
    if (!(amount > 0))
        throw CollectionRefused(QStringLiteral("Tahsilat tutarı sıfırdan büyük bir sayı olmalı."));
    return amount;
}

} // namespace

CollectionPosting::CollectionPosting(QString cariFile, QString tabletFile, QString indexFile,
                                     core::YearlyNumbers &numbers)
    : m_cariFile(std::move(cariFile)), m_tabletFile(std::move(tabletFile)), m_indexFile(std::move(indexFile)),
      m_numbers(numbers)
{
}

// A payment type that matches none of the three texts exactly, an empty one included, is booked to
// =100.
QString CollectionPosting::accountOf(const QString &paymentType)
{
    if (paymentType == u"Kredi Kartı")
        return QStringLiteral("=150");
    if (paymentType == u"Çek")
        return QStringLiteral("=600");
    if (paymentType == u"Senet")
        return QStringLiteral("=500");
    return QStringLiteral("=100");
}

QString CollectionPosting::kindOf(const QString &paymentType)
{
    return paymentType == u"Kredi Kartı" ? core::kinds::kCard : paymentType;
}

CollectionPosting::Posted CollectionPosting::post(const CollectionValues &values) const
{
    if (values.cariKod.isEmpty())
        throw CollectionRefused(QStringLiteral("Müşteri seçilmedi."));
    const double amount = amountOf(values.amount);
    const bool payment = values.mode == kPayment;
    // A collection debits the cash side and credits the customer; a payment the other way round.
    const QString accountSide = payment ? QStringLiteral("Alacak") : QStringLiteral("Borc");
    const QString customerSide = payment ? QStringLiteral("Borc") : QStringLiteral("Alacak");
    const QString description = values.paymentType
                                + (values.listShown && payment ? kPayment : QStringLiteral(" Tahsilat"));
    const QString moment = values.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    // Every file is attached before the transaction begins: none can be attached inside it.
    db::Database cari(m_cariFile);
    db::Database tablet(m_tabletFile);
    // This handle is not used below, but NextYearlyNumber opens its own on the number file inside
    // the transaction, and by then the file has to be attached.
    db::Database index(m_indexFile);
    // The write lock is taken before the cards are read, so no other program can change their
    // totals between the read and the sums written back.
    db::Transaction posting(cari, db::Transaction::Mode::Immediate);

    // Both cards are looked up before the draw, so a missing one is refused without using up a
    // number.
    const auto account = cardOf(cari, accountOf(values.paymentType));
    const auto customer = cardOf(cari, values.cariKod);
    const QString accountCode = account->value(QStringLiteral("CariKod")).toString();
    const QString customerTitle = customer->value(QStringLiteral("Unvan")).toString();
    const QString customerGroup = customer->value(QStringLiteral("Gurup")).toString();

    const QString yearly = m_numbers.NextYearlyNumber(QString::number(values.now.date().year()));
    const QString digerId = core::digerIdOf(values.terminalNo, yearly);

    const bool withProduct = !values.listShown && values.product.has_value();
    // The side is a column name, which cannot be bound, so it is spliced in; it comes from the two
    // literals above and never from input.
    cari.Execute(QStringLiteral("Insert Into CariHareket (CariHarKod, Tarih, Aciklama, Bilgi1, Bilgi2, Birim, Gurup, ")
                     + accountSide
                     + QStringLiteral(", Carisi, Unvan, DigerId, Nerde, yeni) "
                                      "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'C', 1)"),
                 {accountCode, moment, description, withProduct ? values.product->stokKod : QString(),
                  withProduct ? values.product->stokAdi : QString(), withProduct ? values.product->birim : QString(),
                  !values.listShown ? account->value(QStringLiteral("Gurup")).toString() : QString(), amount,
                  accountCode, values.customerBox, digerId});
    addToCard(*account, accountSide, amount);

    // The number in Plasiyer is one below the terminal's: terminal 01 writes 0.
    tablet.Execute(QStringLiteral("Insert Into Datam (CariKod, CariAd, StokAd, Tarih, DigerId, Tahsilat, Durum, yeni, "
                                  "Plasiyer, Gurup) Values (?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                   {values.cariKod, customerTitle, description, moment, digerId, amount, kindOf(values.paymentType),
                    QStringLiteral("Dorvika") + QString::number(values.terminalNo.toInt() - 1), customerGroup});
    cari.Execute(QStringLiteral("Insert Into CariHareket (CariHarKod, Carisi, Unvan, Tarih, Aciklama, ") + customerSide
                     + QStringLiteral(", DigerId, Nerde, yeni) Values (?, ?, ?, ?, ?, ?, ?, 'C', 1)"),
                 {values.cariKod, values.cariKod, customerTitle, moment,
                  values.customerBox + values.mode + QStringLiteral(" İle"), amount, digerId});
    addToCard(*customer, customerSide, amount);

    // Read after addToCard, so the balance includes this posting; settle then takes a balance of 0
    // as the sign to delete every due date.
    Posted posted{digerId, customer->value(QStringLiteral("Bakiye")).toDouble(),
                  customer->value(QStringLiteral("Hesap")).toString()};
    settle(cari, values.cariKod, amount, posted.bakiye == 0);
    posting.commit();
    return posted;
}

} // namespace sales
