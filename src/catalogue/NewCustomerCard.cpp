/*
 * Refuses a new customer card that clashes with an existing one, and otherwise appends it to the
 * customer list's rows. check is meant to run before add, which does no checking of its own.
 */
#include "catalogue/NewCustomerCard.h"

#include "platform/db/database/Database.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/TurkishCase.h"

namespace catalogue {

namespace {

// These positions index CustomerCard::boxes, and the field names in add stand in the same order; a
// change to one needs the other changed too.
enum Box { Code, Title, Address, City, Email, TaxOffice, TaxNumber, Phone, Mobile, CardNumber };

QString codeCriterion(const QString &code)
{
    return QStringLiteral("CariKod Like ") + db::quote(NewCustomerCard::letterIPattern(code));
}

} // namespace

QString NewCustomerCard::letterIPattern(const QString &typed)
{
    // Escaping comes first, so that the question marks written below stay wildcards: "KIRIM"
    // becomes "K?R?M".
    QString pattern = db::likeEscape(typed);
    for (QChar &c : pattern) {
        if (c == u'İ' || c == u'ı' || c == u'i' || c == u'I')
            c = u'?';
    }
    return pattern;
}

CardRefusal NewCustomerCard::check(db::Recordset &listed, const QString &cariFile, const CustomerCard &card)
{
    if (listed.FindFirst(codeCriterion(card.boxes[Code])))
        return CardRefusal::CodeTaken;
    if (listed.FindFirst(QStringLiteral("Unvan Like ") + db::quote(letterIPattern(card.boxes[Title]))))
        return CardRefusal::TitleTaken;
    // An empty card number is not looked up, so cards without one do not clash.
    const QString cardNumber = card.boxes[CardNumber];
    if (!cardNumber.isEmpty() && listed.FindFirst(QStringLiteral("KartNo=") + db::quote(cardNumber)))
        return CardRefusal::CardNumberTaken;

    // Asked last and straight from the file, because the listed rows may be only one group's
    // cards.
    db::Database cari(cariFile);
    const auto everyCard = cari.OpenRecordset(QStringLiteral("Select CariKod From CariKartlar Where ")
                                              + codeCriterion(card.boxes[Code]));
    if (everyCard->RecordCount() > 0)
        return CardRefusal::CodeElsewhere;
    return CardRefusal::None;
}

void NewCustomerCard::add(db::Recordset &listed, const CustomerCard &card)
{
    static const char *const fields[] = {"CariKod", "Unvan",   "Adres1",  "Adres2", "Email",
                                         "VergiDa", "VergiNo", "Telefon", "Gsm",    "KartNo"};
    listed.AddNew();
    // A failure in any field or in Update drops the half-filled row, and the caller gets the
    // exception.
    try {
        for (int i = 0; i < 10; ++i) {
            const QString text = i == Email ? vb::LCase(card.boxes[i]) : card.boxes[i];
            listed.setValue(QString::fromLatin1(fields[i]), text);
        }
        listed.setValue(QStringLiteral("Hes"), QStringLiteral("C"));
        listed.setValue(QStringLiteral("Hesap"), QStringLiteral("Borç"));
        listed.setValue(QStringLiteral("Gurup"), card.group);
        listed.setValue(QStringLiteral("yeni"), 1);
        listed.Update();
    } catch (...) {
        listed.CancelUpdate();
        throw;
    }
}

} // namespace catalogue
