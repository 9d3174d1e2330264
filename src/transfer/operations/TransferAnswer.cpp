/*
 * Picks the operator's words for a transfer that ended early and wraps them in a Stop answer with
 * no failures.
 */
#include "transfer/operations/TransferAnswer.h"

namespace transfer {

QString notReachedWords(const QString &cause)
{
    return cause.isEmpty() ? QStringLiteral("KontaroData Directory ile Bağlantı kurulamadı")
                           : QStringLiteral("Aktarım Yapılamadı\n") + cause;
}

TransferAnswer TransferAnswer::stopped(StopKind stop, const QString &cause)
{
    // Only Damaged passes its cause on; with Unreachable a given cause is dropped and the plain
    // connection message is said.
    const QString said = stop == StopKind::Busy      ? filesInUseMessage()
                         : stop == StopKind::Damaged ? notReachedWords(cause)
                                                     : notReachedWords();
    return {Next::Stop, said, {}};
}

} // namespace transfer
