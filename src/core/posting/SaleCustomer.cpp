/*
 * Settles which customer card a posting belongs to and, for a new customer, writes that card.
 * Resolving only reads, so it can serve a mere check; creating is a separate step for the caller,
 * to be taken before anything looks the new card up.
 */
#include "core/posting/SaleCustomer.h"

#include "core/posting/PostingError.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"

#include <optional>

namespace sales {

namespace {

// Two names alike in their first 20 characters lead to the same code; resolve refuses the second
// one.
constexpr int kCodeLength = 20;

struct Card
{
    QString code;
    QString title;
};

// The card with that code: the one spelt exactly so when letter case tells several apart, else the first the
// database counts as equal.
std::optional<Card> cardCoded(db::Database &cari, const QString &code)
{
    // An empty code means that the screen holds no customer, so it is not looked up.
    if (code.isEmpty())
        return std::nullopt;
    const auto cards = cari.OpenRecordset(QStringLiteral("Select CariKod, Unvan From CariKartlar Where CariKod=?"),
                                          {code});
    std::optional<Card> found;
    for (; !cards->Eof(); cards->MoveNext()) {
        const Card card{cards->value(0).toString(), cards->value(1).toString()};
        if (card.code == code)
            return card;
        if (!found)
            found = card;
    }
    return found;
}

} // namespace

SaleCustomer SaleCustomer::resolve(db::Database &cari, const QString &currentCariKod, const QString &boxText)
{
    // The held code wins without a look at the box text, which may then be empty or differ from
    // the card's name.
    if (const auto card = cardCoded(cari, currentCariKod))
        return {card->code, card->title, false};
    if (boxText.isEmpty())
        throw PostingError(QStringLiteral("Müşteri seçilmedi."));
    const QString code = boxText.left(kCodeLength);
    if (const auto card = cardCoded(cari, code)) {
        // The names are compared exactly, letter case and blanks included.
        if (card->title != boxText)
            throw PostingError(QStringLiteral("Bu kodla başka bir cari kart var: %1").arg(card->code));
        return {card->code, card->title, false};
    }
    // The code is cut to length but the name keeps the full box text, so the same text finds this
    // card again next time.
    return {code, boxText, true};
}

void SaleCustomer::create(db::Database &cari) const
{
    cari.Execute(QStringLiteral("Insert Into CariKartlar (CariKod, Unvan, yeni) Values (?, ?, 1)"), {code, title});
}

} // namespace sales
