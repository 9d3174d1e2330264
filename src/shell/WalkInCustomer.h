#pragma once

#include <QString>

namespace shell {

// The walk-in customer "Muhtelif Müşteri": the card every cash sale without a named customer is posted to. It is
// looked up in the whole card table, not in the customer list, whose restored group filter may hide it: a start
// with another group chosen must not add a second card.
class WalkInCustomer
{
public:
    static QString title() { return QStringLiteral("Muhtelif Müşteri"); }

    // Adds the card to the customer file (Windows or local form) when no card has its title or its code, and says
    // whether it did. The card is new ("yeni" 1) and in the group "Müşteri"; every other field keeps its default.
    static bool ensure(const QString &customerFile);
};

} // namespace shell
