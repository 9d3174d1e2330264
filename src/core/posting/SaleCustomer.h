#pragma once

#include <QString>

namespace db {
class Database;
}

namespace sales {

// The customer card a posting writes to, chosen from the code the screen holds and the customer box, never from
// whatever card a list shows.
struct SaleCustomer
{
    QString code;
    QString title;
    bool isNew = false; // no card yet: the posting creates it

    // The card of `currentCariKod`; failing that, the card coded with the box's first 20 characters when it carries
    // the box text as its name; failing that, a new card with that code and the box text as name. Throws
    // PostingError when the box is empty ("Müşteri seçilmedi.") or that code belongs to another name ("Bu kodla
    // başka bir cari kart var: <code>"). Reads only.
    static SaleCustomer resolve(db::Database &cari, const QString &currentCariKod, const QString &boxText);
    // Writes the card of a new customer: code, name and the new-card flag, the rest at the column defaults.
    void create(db::Database &cari) const;
};

} // namespace sales
