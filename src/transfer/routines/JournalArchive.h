#pragma once

#include <QString>

namespace transfer {

// Packs the tablet journal into a ZIP archive on the tablet and places a copy in the central data folder when no
// archive lies there yet (the central side takes each archive away before the next can arrive).
//
// The journal is read through a consistent snapshot (the engine's backup API), so a journal being written by the
// sales program is packed as it was at one moment; the archive holds it as the one entry "Tablet.mdb". The archive
// is written under a temporary name and renamed into place. The central copy is written under a temporary name in
// the central folder and takes the name "Tablet.rar" only while no file of that name is there, so another tablet's
// archive is never replaced.
class JournalArchive
{
public:
    enum class Outcome {
        Placed,         // archive made and copied to the central folder
        CentralPresent, // archive made; the central folder already held one, left unchanged
        CopyFailed,     // archive made; the central copy failed (folder unreachable, no rights)
        ArchiveFailed,  // no archive: message() tells why
    };

    // journal: the database to pack; archive: the archive on the tablet; centralTarget: the central archive path.
    // Local paths. An empty centralTarget means the central folder could not be named: no copy is tried.
    static Outcome run(const QString &journal, const QString &archive, const QString &centralTarget,
                       QString *message = nullptr);
};

} // namespace transfer
