#pragma once

#include <QString>

namespace transfer {

// How far a tablet data folder has got under its identity: a generation raised at the start of every transfer that
// writes the share, with a token drawn for it, kept in the folder (kFileName) and in the terminal registry on the
// share (see TerminalRegistry). The folder's file is written whole and synced before the registry's commit, so that
// a kill between the two leaves the folder one generation ahead, on the registry's token (`basis`): such a folder
// is the one that was transferring, and goes on. Any other folder of that identity is behind the registry, or on
// another token: a copy of the folder, or an older copy of it put back (a backup), which the registry refuses.
struct GenerationMark
{
    qint64 generation = 0;
    QString token; // "" before the first transfer that kept a generation
    QString basis; // the registry's token this generation was raised from

    bool operator==(const GenerationMark &other) const = default;
};

class FolderGeneration
{
public:
    static constexpr const char *kFileName = ".velmaris-kusak";

    // The folder's mark under `identity`: generation 0 when it has none, or when its file names another identity
    // (a folder copied without its identity file, which made a new one). The file is read as FolderFile reads;
    // one that holds anything but a mark is refused (TransferRefused, naming the file).
    static GenerationMark of(const QString &folder, const QString &identity);
    // Writes the folder's mark under `identity`, whole and synced. Throws TransferRefused when it cannot.
    static void write(const QString &folder, const QString &identity, const GenerationMark &mark);
    // The mark raised from the registry's `current`: the next generation, on a new token.
    static GenerationMark raisedFrom(const GenerationMark &current);
};

} // namespace transfer
