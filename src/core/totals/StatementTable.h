#pragma once

#include <QDate>
#include <QString>

#include <stdexcept>

namespace reports {

// The statement work table could not be rebuilt: the work file is missing, locked or not a database, or the
// ledger could not be read. The work table is then as it was before the rebuild began.
class StatementError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The account statement of one customer, rebuilt from the ledger movements (CariHareket of Cari.mdb) into the
// work table CariHareket of the work file (DataTemp.Mdb beside the program).
//
// What a rebuild promises:
// - the work table holds this customer's statement and nothing else: it is emptied and refilled in one
//   transaction, so a failure leaves the previous content whole, never half of two statements;
// - the movements before the day are not listed; their debits and credits open the running balance;
// - from the day on, one row per movement whose debit is not zero, oldest first (credit-only movements are not
//   listed and do not move the balance): date, description cut to 50 characters, debit, credit, the running
//   balance rounded to two decimals half to even, never negative, and its side, "Alacak" when the credits
//   exceed the debits and "Borç" otherwise (also at zero).
// The work file is written through a connection of its own, never one that holds the ledger: the work table
// shares its name with the ledger table.
class StatementTable
{
public:
    // Rebuilds the work table; returns the number of rows written. Throws StatementError.
    static int rebuild(const QString &workFile, const QString &ledgerFile, const QString &cariKod, const QDate &from);

    // The Jet criterion of the movements from the day on ("Tarih>=#mm/dd/yyyy 00:00:00#"), and of those before it.
    static QString fromCriterion(const QDate &day);
    static QString beforeCriterion(const QDate &day);
    // The ledger query of the listed movements: the customer's code is its one parameter.
    static QString listedMovementsSql(const QDate &day);
};

} // namespace reports
