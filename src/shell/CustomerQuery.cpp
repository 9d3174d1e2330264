/*
 * Builds the SQL text of the customer list and runs nothing itself; each query reads CariKartlar,
 * keeps rows with HesKullan=False and sorts by Unvan.
 */
#include "shell/CustomerQuery.h"

#include "platform/db/jet/SqlQuote.h"

namespace shell {

QString CustomerQuery::allGroups()
{
    return QStringLiteral("Select * From CariKartlar Where HesKullan=False And Gurup<>'Toptan' And "
                          "LCase(Gurup)<>'plasiyer' And Left(CariKod,1)<>'=' And CariKod<>'Merkez' "
                          "Order By Unvan Asc");
}

QString CustomerQuery::everyCardInUse()
{
    return QStringLiteral("Select * From CariKartlar Where HesKullan=False Order By Unvan Asc");
}

QString CustomerQuery::forGroup(const QString &group)
{
    // db::quote supplies the delimiters around the group, so the literal text must not carry its
    // own.
    return QStringLiteral("Select * From CariKartlar Where HesKullan=False And Gurup=") + db::quote(group)
           + QStringLiteral(" Order By Unvan Asc");
}

QString CustomerQuery::forStoredGroup(const QString &customerGroup)
{
    if (customerGroup.isEmpty() || customerGroup == u"Tüm Guruplar")
        return allGroups();
    return forGroup(customerGroup);
}

} // namespace shell
