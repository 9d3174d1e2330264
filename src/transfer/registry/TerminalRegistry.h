#pragma once

#include "platform/db/database/Database.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/RegistryReads.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>

#include <functional>

namespace transfer {

// Which tablet data folder (see FolderIdentity) holds which terminal number, for every tablet of a central data
// folder: the table vr_tablets (Kimlik, Terminal, Devralan) of kFileName beside the shared exchange journal, a file
// of the transfers' own that the central side knows nothing of. A number is held by one folder, a folder holds one
// number; a folder that was taken over names the folder that took it over (Devralan). Each change is one commit of
// that file alone. Every step reads it before it settles a handoff (see RegistryReads); this is where it changes.
class TerminalRegistry
{
public:
    static constexpr const char *kFileName = RegistryReads::kFileName;

    explicit TerminalRegistry(TransferPaths paths, TransferProgress progress = {});

    // At the start of an upload: confirm(), then the tablet's folder holds `terminal` from then on. A folder that
    // held another number gives it up (its records on the share stay its own, named by its identity). Then the
    // folder's yearly counters continue past the number's identifiers on the share (see FolderNumbers), in a commit
    // of their own, at every upload: an Index.mdb put back from a backup never draws an identifier again.
    void enter(const Terminal &terminal) const;
    // At the start of anything else that writes the share (a download): raises the folder's generation (see
    // FolderGeneration), keeps what the share gave the folder so far (see noteReceived), then completes the
    // handovers a take-over left (see takeOver). Throws TransferRefused (see
    // FailureCause.h), naming the number or the files, with nothing written, when another folder holds the number,
    // this folder was taken over, or it is a copy (or an older copy) of a folder of its identity that went on; the
    // files' errors as a transfer step meets them (missing folder, busy, damaged).
    void confirm(const Terminal &terminal) const;
    // Before the tablet places anything else on the share (the journal's archive): refuses a folder that is a copy
    // (or an older copy) of one that went on, as confirm() does, reading the registry only (a missing one refuses
    // nothing).
    void check() const;
    // The administrator's take-over, for the folder that is to go on as `terminal`: a folder made anew for a tablet
    // whose own folder is gone, a folder refused as a copy, or one given its number back. The folder gets a new
    // identity, which holds the number whoever held it; the records on the share of the folder that held it, and of
    // the folder's former identity unless that is another folder's (this one being a copy of it), and of every folder
    // either had taken over, are handed to the new identity in each far file (see RecordsHandover), so that they are
    // this folder's to complete whatever becomes of the registry; those folders are refused from then on. The registry
    // commits first and records the handovers; a kill anywhere after it leaves them for the next take-over or
    // transfer to complete. Its yearly counters then go past the number's identifiers on the share, as enter()
    // continues them.
    // Returns what the folder, an older copy of itself put back (a backup), no longer holds of what the share gave it
    // since (see ReceivedCounts: "30 Merkez Cari Hareketi, …"), "" when nothing: the share does not give it again.
    QString takeOver(const Terminal &terminal) const;
    // At the end of a download: the registry keeps what the share gave the folder so far (see ReceivedCounts), when
    // the folder is the one that goes on under its identity.
    void noteReceived() const;

private:
    // Runs `change` in a write transaction of the registry alone (made when missing), and commits it.
    void change(const std::function<void(db::Database &registry, const QString &id)> &change) const;
    // confirm(), with `then` run in its transaction once the folder may go on.
    void confirm(const Terminal &terminal, const std::function<void(db::Database &, const QString &)> &then) const;
    // Hands over the records of the take-overs the registry lists, in every far file, then drops them from the list.
    void completeHandovers() const;

    TransferPaths m_paths;
    TransferProgress m_progress;
};

} // namespace transfer
