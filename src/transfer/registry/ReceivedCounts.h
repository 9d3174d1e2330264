#pragma once

#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QMap>
#include <QString>

namespace transfer {

// How many rows of each kind the share gave a tablet folder (central movements, shared journal rows, corrections,
// deletions, processed staged rows): counted on the tablet in the commit that applies each (see Claims), so a folder
// put back from a backup holds the counts as they stood when the backup was made. The terminal registry keeps the
// counts of the folder that went on (see TerminalRegistry), and the difference is what such a folder no longer holds:
// the share marked those rows taken, and does not give them again.
class ReceivedCounts
{
public:
    using Counts = QMap<QString, qint64>; // by the kind's name (see kindName)

    // The folder's counts, from its files that apply claims (a missing file or table counts none). Throws a file's
    // errors as a transfer step meets them.
    static Counts of(const TransferPaths &paths, const TransferProgress &progress = {});

    // As the registry keeps them, and back ("<kind>=<count>;…"; anything else in the text is passed over).
    static QString toText(const Counts &counts);
    static Counts fromText(const QString &text);

    // What `registered` counts beyond `held`, in the operator's words ("30 Merkez Hareketi, 2 Düzeltme"), "" when
    // nothing.
    static QString lacking(const Counts &registered, const Counts &held);
};

} // namespace transfer
