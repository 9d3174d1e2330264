/*
 * Gathers the failures of a transfer run into one tally and words them for the operator. A phase's
 * exception goes through stopped(), failed rows through rows(), another tally through add(); each
 * offers its cause to cause(), which keeps the first non-empty one. The order of the calls
 * therefore decides which cause message() names first.
 */
#include "transfer/failures/FailureTally.h"

#include "transfer/failures/DamagedFiles.h"
#include "transfer/failures/FailureCause.h"

#include <exception>

namespace transfer {

bool FailureTally::phases(const std::function<void()> &run)
{
    try {
        run();
        return true;
    } catch (const std::exception &error) {
        stopped(error);
        return false;
    }
}

void FailureTally::phases(std::initializer_list<std::function<void()>> runs)
{
    for (const auto &run : runs)
        phases(run);
}

void FailureTally::stopped(const std::exception &error)
{
    m_phaseFailed = true;
    noteDamaged(error);
    const QString why = failureCause(error);
    cause(why);
    if (!m_stops.contains(why))
        m_stops << why;
}

void FailureTally::rows(int failed, const QString &why)
{
    // A count of zero or less is dropped with its cause, so a cause without failed rows does not
    // mark the tally as failed.
    if (failed <= 0)
        return;
    m_rowsLeft += failed;
    cause(why);
}

void FailureTally::add(const FailureTally &other)
{
    m_rowsLeft += other.m_rowsLeft;
    m_phaseFailed = m_phaseFailed || other.m_phaseFailed;
    cause(other.m_firstCause);
    for (const QString &why : other.m_stops)
        if (!m_stops.contains(why))
            m_stops << why;
}

void FailureTally::cause(const QString &why)
{
    if (m_firstCause.isEmpty())
        m_firstCause = why;
}

QString FailureTally::message() const
{
    if (!failed())
        return {};
    QString text = QStringLiteral("Aktarım Eksik Tamamlandı");
    if (m_rowsLeft > 0)
        text += QStringLiteral("\n%1 Kayıt Sonraki Aktarıma Kaldı").arg(m_rowsLeft);
    if (!m_firstCause.isEmpty())
        text += QStringLiteral("\nİlk Hata: ") + m_firstCause;
    // With first cause A and stops A and B, only B gets a line here, since A already stands above
    // as the first error.
    for (const QString &why : m_stops)
        if (why != m_firstCause)
            text += QStringLiteral("\nAşama Durdu: ") + why;
    return text;
}

} // namespace transfer
