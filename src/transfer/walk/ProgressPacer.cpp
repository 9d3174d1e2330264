/*
 * Notes each position a walk reaches but redraws only once the interval has run out, with finish()
 * drawing a last position still unshown.
 */
#include "transfer/walk/ProgressPacer.h"

namespace transfer {

ProgressPacer::ProgressPacer(const TransferProgress &progress, bool yields, int intervalMs)
    : m_progress(progress), m_yields(yields), m_intervalMs(intervalMs)
{
}

void ProgressPacer::reached(int position)
{
    m_position = position;
    if (!m_since.isValid() || m_since.elapsed() >= m_intervalMs)
        show();
}

void ProgressPacer::finish()
{
    if (m_shown != m_position)
        show();
}

void ProgressPacer::show()
{
    m_progress.setValue(m_position);
    m_shown = m_position;
    if (m_yields)
        m_progress.doEvents();
    // Restarted after the events have run, so the time they take does not count towards the
    // interval.
    m_since.start();
}

} // namespace transfer
