#pragma once

#include <QString>

namespace shell {

// The record sources of the customer list.
class CustomerQuery
{
public:
    // Every card in use except the wholesale and salesman groups, the payment pseudo-accounts and the central
    // office.
    static QString allGroups();
    // Every card in use, the wholesale and salesman accounts, the pseudo-accounts and the central office included.
    static QString everyCardInUse();
    // The cards in use of one group; the group enters the query quoted, so any name is safe.
    static QString forGroup(const QString &group);
    // The list the start-up shows for the stored group: all groups for "" and "Tüm Guruplar" (exactly so, without
    // the leading blank the product-group combo shows), else that group.
    static QString forStoredGroup(const QString &customerGroup);
};

} // namespace shell
