#pragma once

#include <QString>

namespace db {
class Recordset;
}

namespace common {

// The balance of an account card: a non-negative amount and its side.
struct Balance
{
    double bakiye = 0;
    QString hesap; // "Borç" or "Alacak"
};

// The stock of a product card: on hand, or the shortfall sold beyond what came in.
struct StockLevel
{
    double kalanB = 0;
    double kalanA = 0;
};

// Balance from the running debit and credit totals, rounded to two decimals;
// equal totals are a zero debit balance.
Balance balanceOf(double borc, double alacak);

// Stock from the received and sold quantities. roundToThree rounds the
// non-zero figure to three decimals, as sale postings store it; the stock
// receipt stores the difference as it is.
StockLevel stockOf(double girenMik, double cikanMik, bool roundToThree);

// Every writer of a card's totals calls these on the row being edited, after
// changing Borc/Alacak or GirenMik/CikanMik and before Update.
void applyBalance(db::Recordset &card);
void applyStock(db::Recordset &product, bool roundToThree);

} // namespace common
