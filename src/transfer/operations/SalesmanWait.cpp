/*
 * Reads the pending rows again and turns their count into the next move; an exception becomes Stop
 * with its text.
 */
#include "transfer/operations/SalesmanWait.h"

#include <exception>

namespace transfer {

SalesmanWait::Answer SalesmanWait::check(TransferScreen &screen)
{
    int pending = 0;
    try {
        pending = screen.listPendingAgain();
    } catch (const std::exception &error) {
        return {Next::Stop, QString::fromStdString(error.what())};
    }
    return {pending != 0 ? Next::Wait : Next::Download, {}};
}

} // namespace transfer
