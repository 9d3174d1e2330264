#include "shell/WalkInCustomer.h"

#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/recordsets/Recordset.h"

namespace shell {

bool WalkInCustomer::ensure(const QString &customerFile)
{
    db::Database database(customerFile);
    const QString name = title();
    // Terminals sharing a central folder start together: the look-up and the insert are one statement under the
    // write lock, so the card is added once. A card that kept the code under another title counts too: two cards
    // sharing a code would share postings.
    db::Transaction write(database, db::Transaction::Mode::Immediate);
    const qint64 added = database.Execute(
        QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, yeni, Gurup) SELECT ?, ?, 1, 'Müşteri' "
                       "WHERE NOT EXISTS (SELECT * FROM CariKartlar WHERE Unvan=? Or CariKod=?)"),
        {name, name, name, name});
    write.commit();
    return added > 0;
}

} // namespace shell
