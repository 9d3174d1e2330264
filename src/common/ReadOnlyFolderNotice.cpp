/*
 * Turns a connection's read-only reason into one warning box and a yes-or-no answer for the
 * caller.
 */
#include "common/ReadOnlyFolderNotice.h"

#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/ui/MessageService.h"

namespace common {

bool sayIfReadOnly(const db::Database &anyFileOfTheFolder)
{
    const auto connection = anyFileOfTheFolder.connection();
    if (connection->readOnlyReason().isEmpty())
        return true;
    // Both texts go into one arg call, so a "%2" inside the folder path is not taken for a
    // placeholder.
    ui::MsgBox(QStringLiteral("Veri klasörüne yazılamıyor: %1\nDosyalar yalnızca okunmak üzere açıldı; "
                              "hiçbir kayıt yapılamaz.\n(%2)")
                   .arg(connection->folder(), connection->readOnlyReason()),
               ui::vbExclamation, QStringLiteral("Dikkat"));
    return false;
}

} // namespace common
