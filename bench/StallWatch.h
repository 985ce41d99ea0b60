#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The interface thread's longest gap between two ticks of a short timer
// while it runs: how long the event loop went without turning.
class StallWatch
{
public:
    explicit StallWatch(int intervalMs)
    {
        m_ticks.setInterval(intervalMs);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed());
            m_sinceTick.start();
        });
    }

    void start()
    {
        m_sinceTick.start();
        m_ticks.start();
    }
    void stop() { m_ticks.stop(); }
    double longestMs() const { return m_longestNs / 1e6; }

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longestNs = 0;
};
