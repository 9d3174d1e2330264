#pragma once

#include "transfer/operations/TransferOperation.h"

#include <QString>

namespace transfer {

// "Terminal Devral", the administrator's action: this tablet's folder takes its terminal number over from the
// folder that held it (a tablet replaced by this one), and with it that folder's records on the share (see
// TerminalRegistry::takeOver).
class TerminalTakeOver : public TransferOperation
{
public:
    using TransferOperation::TransferOperation;

    // The words for the administrator: the number now this tablet's (and what an older copy of the folder no longer
    // holds), or why it could not be taken.
    QString run() const;
};

} // namespace transfer
