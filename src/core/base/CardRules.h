#pragma once

#include <QString>

namespace db {
class Recordset;
}

namespace core {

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

// How a writer stores a card's balance. The sales program's own postings store it rounded to two decimals, the
// amount its screens and receipts show. Tesvira's routines, which carry totals written on another machine, and the
// invoice's VAT account store the difference of the totals as it is. Each keeps what it has always written: the
// files hold balances written both ways, and what reads a balance back compares it as stored (a salesman download
// brings the central totals only onto a tablet card whose balance is exactly 0), so a writer that changed its
// rounding would change what happens to cards already in the files.
enum class BalanceRounding { TwoDecimals, AsTheTotalsGive };

// Balance from the running debit and credit totals; equal totals are a zero debit balance.
Balance balanceOf(double borc, double alacak, BalanceRounding rounding = BalanceRounding::TwoDecimals);

// Stock from the received and sold quantities. roundToThree rounds the
// non-zero figure to three decimals, as sale postings store it; the stock
// receipt stores the difference as it is.
StockLevel stockOf(double girenMik, double cikanMik, bool roundToThree);

// Every writer that adds to or takes from a card's totals sets its balance here, on the row being edited, before
// Update: Bakiye and Hesap from the totals given (those the writer stores on the card, or keeps there). Returns the
// balance written.
Balance setBalance(db::Recordset &card, double borc, double alacak, BalanceRounding rounding);
// The sales program's postings: the balance of the card's own Borc and Alacak, rounded to two decimals.
void applyBalance(db::Recordset &card);
// Every writer of a product's quantities calls this on the row being edited, after changing GirenMik/CikanMik and
// before Update.
void applyStock(db::Recordset &product, bool roundToThree);

} // namespace core
