#pragma once

#include "platform/db/database/Database.h"
#include "transfer/share/Terminal.h"
#include "transfer/walk/Handoff.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace transfer {

// The terminal registry's table (vr_tablets of kFileName, see TerminalRegistry) as every step reads it before it
// settles a handoff: who owns the records the step makes, and the refusal of a folder that may not transfer under
// its number. The registry's changes (entering, confirming, taking over) lie above the walk; they read the table
// with these same reads.
class RegistryReads
{
public:
    static constexpr const char *kFileName = "Tabletler.mdb";
    // Its tables: the folders and the numbers they hold, and the take-overs whose records are not yet handed over.
    static constexpr char kTable[] = "vr_tablets";
    static constexpr char kHandoversTable[] = "vr_devir";

    // For the handoffs of a step: the owner of the tablet folder `id` transferring as `terminal`, read from the open
    // registry (none: no folder has entered yet, and nothing is held). Throws TransferRefused as requireFree does.
    static HandoffOwner ownerOf(const std::optional<db::Database> &registry, const QString &id,
                                const Terminal &terminal);
    // Refuses the registry file at `path` (DatabaseError Refused, naming it) when its vr_tablets is anything but a
    // table of its own (a view, a virtual table): asked before the file is opened, since opening it writes the cut
    // log into it. Whatever else keeps the file from use (a link, a FIFO, no database) its opening says.
    static void requireOwnTable(const QString &path);
    // Throws TransferRefused, naming the number and the file, when the folder `id` may not transfer as `terminal`:
    // another folder took it over, or another folder holds the number.
    static void requireFree(const db::Database &registry, const QString &id, const QString &terminal);

    // A table of the registry (vr_tablets, or vr_devir) as its statements name it.
    static QString table(const db::Database &registry, const char *name = kTable);
    // The first column of every row of a statement on vr_tablets (%1), its placeholders bound to texts.
    static QStringList texts(const db::Database &registry, const QString &sql, const QStringList &values);
    // The folder that holds the number, "" when none.
    static QString holderOf(const db::Database &registry, const QString &terminal);
    static bool takenOver(const db::Database &registry, const QString &id);
};

} // namespace transfer
