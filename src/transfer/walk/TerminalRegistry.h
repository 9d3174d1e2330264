#pragma once

#include "platform/db/database/Database.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/Handoff.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>

#include <functional>
#include <optional>

namespace transfer {

// Which tablet data folder (see FolderIdentity) holds which terminal number, for every tablet of a central data
// folder: the table vr_tablets (Kimlik, Terminal, Devralan) of kFileName beside the shared exchange journal, a file
// of the transfers' own that the central side knows nothing of. A number is held by one folder, a folder holds one
// number; a folder that was taken over names the folder that took it over (Devralan). Each change is one commit of
// that file alone.
class TerminalRegistry
{
public:
    static constexpr const char *kFileName = "Tabletler.mdb";

    explicit TerminalRegistry(TransferPaths paths, TransferProgress progress = {});

    // At the start of a transfer: the tablet's folder holds `terminal` from then on. A folder that held another
    // number gives it up (its records on the share stay its own, named by its identity). A folder that did not hold
    // `terminal` continues its yearly counters past the number's identifiers on the share first (see
    // FolderNumbers), in a commit of its own before the registry's: a failure between the two leaves the folder
    // without the number, and the next transfer continues them again. Throws TransferRefused (see FailureCause.h)
    // naming the number, with nothing written, when another folder holds it or this folder was taken over; the
    // files' errors as a transfer step meets them (missing folder, busy, damaged).
    void enter(const Terminal &terminal) const;
    // The administrator's take-over, for a folder made anew for a tablet whose own folder is gone: this folder holds
    // `terminal` whoever held it, and the records of the folder that held it (and of every folder that one had taken
    // over) are this folder's to complete from then on. Its yearly counters go past the number's identifiers on the
    // share first, as enter() continues them.
    void takeOver(const Terminal &terminal) const;

    // For the handoffs of a step: the owner of the tablet folder `id` transferring as `terminal`, read from the open
    // registry (none: no folder has entered yet, and nothing is held). Throws TransferRefused as enter() does.
    static HandoffOwner ownerOf(const std::optional<db::Database> &registry, const QString &id,
                                const Terminal &terminal);

    // Refuses the registry file at `path` (DatabaseError Refused, naming it) when its vr_tablets is anything but a
    // table of its own (a view, a virtual table): asked before the file is opened, since opening it writes the cut
    // log into it. Whatever else keeps the file from use (a link, a FIFO, no database) its opening says.
    static void requireOwnTable(const QString &path);

private:
    // Runs `change` in a write transaction of the registry alone (made when missing), and commits it.
    void change(const std::function<void(db::Database &registry, const QString &id)> &change) const;

    TransferPaths m_paths;
    TransferProgress m_progress;
};

} // namespace transfer
