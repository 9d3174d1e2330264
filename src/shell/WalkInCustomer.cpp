#include "shell/WalkInCustomer.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"

namespace shell {

bool WalkInCustomer::ensure(const QString &customerFile)
{
    db::Database database(customerFile);
    const QString name = title();
    // A card that kept the code under another title counts too: two cards sharing a code would share postings.
    const qint64 found = [&] {
        const QString quoted = db::quote(name);
        auto cards = database.OpenRecordset(
            QStringLiteral("Select Count(*) As n From CariKartlar Where Unvan=%1 Or CariKod=%1").arg(quoted));
        return cards->value(0).toLongLong();
    }();
    if (found > 0)
        return false;
    database.Execute(QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, yeni, Gurup) VALUES (?, ?, ?, ?)"),
                     {name, name, 1, QStringLiteral("Müşteri")});
    return true;
}

} // namespace shell
