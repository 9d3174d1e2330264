#pragma once

#include <QString>

namespace transfer {

// A tablet data folder's own identity: 128 random bits, made once and kept beside the folder's databases in a small
// file (kFileName), written whole and synced before it takes its name, so that a kill never leaves half of one. The
// records a tablet leaves on the share carry it, so that they name the folder that made them whatever its terminal
// number is or becomes (see TerminalRegistry). A folder copied whole (identity file included) is the same folder
// to the share until one of the two transfers (see FolderGeneration): the other is refused from then on, until the
// administrator's take-over gives it an identity of its own.
class FolderIdentity
{
public:
    static constexpr const char *kFileName = ".velmaris-kimlik";

    // The folder's identity (32 lower-case hexadecimal digits), made when the folder has none. The file is read as a
    // regular file only, without following a link or waiting on it, and never beyond a few dozen bytes. Throws
    // TransferRefused (see FailureCause.h) when the file cannot be made or read, or holds anything but an identity:
    // no other identity is ever made in the place of one that is there.
    static QString of(const QString &folder);
    // The folder's identity, "" when it has none yet; refused as of() refuses.
    static QString existing(const QString &folder);
    // The administrator's take-over: the folder's identity from now on is `identity`, written whole in the place of
    // the one it had.
    static void replace(const QString &folder, const QString &identity);
    // A new identity, drawn at random.
    static QString drawn();
    // Whether `text` has the form of an identity.
    static bool isIdentity(const QString &text);
};

} // namespace transfer
