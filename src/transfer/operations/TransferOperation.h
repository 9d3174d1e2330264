#pragma once

#include "transfer/share/Terminal.h"
#include "transfer/share/TransferPaths.h"
#include "transfer/walk/TransferProgress.h"

#include <utility>

namespace transfer {

// What every transfer of this tablet's terminal is given: the central and tablet paths, the terminal number, and
// the progress the window shows (none for a caller without a window).
class TransferOperation
{
public:
    TransferOperation(TransferPaths paths, Terminal terminal, TransferProgress progress = {})
        : m_paths(std::move(paths)), m_terminal(std::move(terminal)), m_progress(std::move(progress))
    {
    }

protected:
    TransferPaths m_paths;
    Terminal m_terminal;
    TransferProgress m_progress;
};

} // namespace transfer
