#pragma once

#include "transfer/failures/FailureCause.h"
#include "transfer/failures/FailureTally.h"

#include <QString>

namespace transfer {

// What a transfer operation tells the window when it is over: what comes next, the words to say first, and what
// failed for the one message after the button's work.
struct TransferAnswer
{
    enum class Next {
        Download, // the upload went: "Merkez -> Tablet" is offered
        Wait,     // the salesman's upload went and the central side has rows of his still to process: "Devam"
        Again,    // refused before anything was written: `said` says why, and the button is offered again
        Stop,     // the central folder out of reach, busy or unusable: `said` says so, and the program ends
        Exit,     // the download went: the program ends after the one message of what failed
    };
    Next next = Next::Exit;
    QString said;
    FailureTally failures;

    static TransferAnswer again(const QString &why) { return {Next::Again, why, {}}; }
    static TransferAnswer stopped(StopKind stop, const QString &cause);
};

// What a transfer says when the central folder was not reached (no cause) or a central file was unusable (the cause
// names it).
QString notReachedWords(const QString &cause = {});

} // namespace transfer
