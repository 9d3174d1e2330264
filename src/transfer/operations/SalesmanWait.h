#pragma once

#include "transfer/operations/TransferScreen.h"

#include <QString>

namespace transfer {

// "Devam", while the salesman waits for the central side to process his staged rows: the rows listed again (see
// TransferScreen::listPendingAgain).
class SalesmanWait
{
public:
    enum class Next {
        Wait,     // rows are still pending: nothing changes
        Download, // none pending: "Merkez --> Tablet" is offered
        Stop,     // the list could not be read: `said` says why, and the program ends
    };
    struct Answer
    {
        Next next = Next::Wait;
        QString said;
    };

    static Answer check(TransferScreen &screen);
};

} // namespace transfer
