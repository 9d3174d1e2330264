#pragma once

#include <QString>

namespace transfer {

// A tablet data folder's own identity: 128 random bits, made once and kept beside the folder's databases in a small
// file (kFileName), written whole and synced before it takes its name, so that a kill never leaves half of one. The
// records a tablet leaves on the share carry it, so that they name the folder that made them whatever its terminal
// number is or becomes (see TerminalRegistry). A folder copied whole (identity file included) is the same folder
// to the share: a new tablet is set up from a folder without the file, or from none.
class FolderIdentity
{
public:
    static constexpr const char *kFileName = ".velmaris-kimlik";

    // The folder's identity (32 lower-case hexadecimal digits), made when the folder has none. The file is read as a
    // regular file only, without following a link or waiting on it, and never beyond a few dozen bytes. Throws
    // TransferRefused (see FailureCause.h) when the file cannot be made or read, or holds anything but an identity:
    // no other identity is ever made in the place of one that is there.
    static QString of(const QString &folder);
};

} // namespace transfer
