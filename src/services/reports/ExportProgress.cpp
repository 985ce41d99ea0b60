/*
 * Scales steps into the current phase's percent range; a cancel takes effect as an exception at
 * the next step, not in setPhase or finish.
 */
#include "ExportProgress.h"

#include <algorithm>

ExportProgress::ExportProgress(Report report)
    : m_report(std::move(report))
{
}

void ExportProgress::throwIfCancelled() const
{
    if (isCancelled())
        throw ExportCancelled();
}

void ExportProgress::setPhase(int firstPercent, int lastPercent)
{
    m_first = firstPercent;
    m_last = lastPercent;
    publish(firstPercent);
}

void ExportProgress::step(qint64 done, qint64 total)
{
    throwIfCancelled();
    // In a phase from 20 to 80, 1 of 4 gives 20 + 60 * 1 / 4 = 35.
    if (total > 0)
        publish(m_first + int((m_last - m_first) * std::clamp<qint64>(done, 0, total) / total));
}

void ExportProgress::finish()
{
    publish(100);
}

void ExportProgress::publish(int percent)
{
    // Only rises, so two threads stepping one phase never make it jump back.
    int seen = m_percent.load(std::memory_order_relaxed);
    while (percent > seen) {
        // A failed exchange reloads seen, so the loop tests percent against the newer value.
        if (m_percent.compare_exchange_weak(seen, percent, std::memory_order_relaxed)) {
            if (m_report)
                m_report(percent);
            return;
        }
    }
}
