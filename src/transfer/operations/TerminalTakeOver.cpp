/*
 * Runs the registry's take-over and gives its outcome as words for the administrator, with a
 * second line when the folder turns out to lack rows the share once gave it.
 */
#include "transfer/operations/TerminalTakeOver.h"

#include "transfer/failures/DamagedFiles.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/registry/TerminalRegistry.h"

namespace transfer {

QString TerminalTakeOver::run() const
{
    try {
        // A throw from here does not mean that nothing changed: the registry is committed and the
        // folder's identity replaced before the records are handed over and the counters raised.
        const QString lacking = TerminalRegistry(m_paths, m_progress).takeOver(m_terminal);
        QString said = QStringLiteral("%1 Numaralı Terminal Bu Tablete Geçti").arg(m_terminal.digit());
        if (!lacking.isEmpty())
            said += QStringLiteral("\nBu Tablet Bir Yedekten Geri Yüklenmiş: Merkezin Ona Yedekten Sonra Verdiği %1 "
                                   "Artık Bu Tablette Yok, Bir Daha Gönderilmeyecek.")
                        .arg(lacking);
        return said;
    } catch (const std::exception &error) {
        noteDamaged(error);
        return failureCause(error);
    }
}

} // namespace transfer
