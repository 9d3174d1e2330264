#pragma once

#include <QString>

#include <array>

namespace db {
class Recordset;
}

namespace catalogue {

// What the new-customer frame holds: its ten boxes in order (code, title, address, city, e-mail, tax office, tax
// number, telephone, mobile, card number) and the group the card goes into.
struct CustomerCard
{
    std::array<QString, 10> boxes;
    QString group;
};

enum class CardRefusal {
    None,
    CodeTaken,       // a listed card has the code
    TitleTaken,      // a listed card has the title
    CardNumberTaken, // a listed card has the card number
    CodeElsewhere,   // a card the list does not show has the code
};

// The checks and the write of a new customer card. The code, title and card-number checks look at the cards the
// customer list selects; the code is then also looked for among every card of the file, since one code on two
// cards would split the customer's postings.
class NewCustomerCard
{
public:
    // The Like pattern of a typed code or title: its own wildcards match literally, and each of İ, ı, i and I
    // stands for any one letter, so "KIRIM" finds "kırım" and "Kirim".
    static QString letterIPattern(const QString &typed);

    // Moves the list's rows while it looks; returns the first refusal.
    static CardRefusal check(db::Recordset &listed, const QString &cariFile, const CustomerCard &card);
    // Appends the card to the list's rows: the texts as they stand, the e-mail in lower case, account kind "C",
    // balance side "Borç", new-card flag 1; the balances keep the table's defaults.
    static void add(db::Recordset &listed, const CustomerCard &card);
};

} // namespace catalogue
