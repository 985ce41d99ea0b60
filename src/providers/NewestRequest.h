#pragma once

#include "services/ApiException.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <optional>

// The fetches of one list. Fetches may overlap (Refresh pressed twice, a
// chip tapped while the last one loads); only the newest one's answer
// counts: an older answer that arrives later is dropped, and so is an older
// failure. busy() is true while the newest fetch runs, so a page can show
// that the list is loading and stop showing it whatever the outcome.
class NewestRequest : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool busy() const { return m_busy; }

    // The answer of `request`; nullopt when a newer request was started
    // meanwhile. The newest request's failure propagates.
    template<class T>
    QCoro::Task<std::optional<T>> run(QCoro::Task<T> request)
    {
        const quint64 ticket = ++m_newest;
        setBusy(true);
        std::optional<T> answer;
        try {
            answer.emplace(co_await std::move(request));
        } catch (const std::exception &) {
            if (ticket != m_newest)
                co_return std::nullopt;
            setBusy(false);
            throw;
        }
        if (ticket != m_newest)
            co_return std::nullopt;
        setBusy(false);
        co_return answer;
    }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void setBusy(bool busy)
    {
        if (busy == m_busy)
            return;
        m_busy = busy;
        Q_EMIT busyChanged(busy);
    }

    quint64 m_newest = 0;
    bool m_busy = false;
};
