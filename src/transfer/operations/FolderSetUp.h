#pragma once

#include "transfer/failures/ErrorFlag.h"
#include "transfer/operations/TransferScreen.h"
#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace transfer {

// The tablet's folder set up at the first activation: made when missing, then each missing file made. Missing tablet
// files come from the company's files (the layout file by name), the empty template from beside the program. A
// database file made from a company's file has the tables and indexes of the program's template of that name,
// filled with the company's rows: the company's file is another's, and its triggers, views and the central side's
// bookkeeping (the rows it received) have no place on the tablet. A file already there is never replaced, even by
// a newer central copy. Each copy goes through a temporary name, so a copy broken off leaves no half file under the
// name. A yearly counters file made here continues past the identifiers the terminal number left on the share.
class FolderSetUp
{
public:
    // `terminal`: none when the terminal setting named none (the counters are then left as made).
    FolderSetUp(TransferPaths paths, std::optional<Terminal> terminal, TransferProgress progress = {});

    // Each part runs under `errors` (the first activation's continue-after-error flag). The words for every file
    // not made, one a line ("" when all was).
    QString run(ErrorFlag &errors, TransferScreen &screen) const;

private:
    // Makes the missing file `name`; its failure noted in `failed` and thrown.
    void make(const QString &name, QStringList &failed, TransferScreen &screen) const;

    TransferPaths m_paths;
    std::optional<Terminal> m_terminal;
    TransferProgress m_progress;
};

} // namespace transfer
