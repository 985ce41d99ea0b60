/*
 * Does the bookkeeping for Loadable: begin() hands out a rising ticket, and the load whose ticket
 * is still the newest ends with succeeded(), failed() or abandoned(), while an overtaken one calls
 * none of them.
 */
#include "LoadState.h"

#include "services/async/Clock.h"

QString LoadState::noneOf(const QString &description)
{
    static const QString the = QStringLiteral("the ");
    return QStringLiteral("No ") + (description.startsWith(the) ? description.mid(the.size()) : description);
}

quint64 LoadState::begin(QString query)
{
    m_busy = true;
    m_pendingQuery = std::move(query);
    Q_EMIT changed();
    return ++m_newest;
}

void LoadState::succeeded(QString query, bool endsLoad)
{
    // A value put in place by store() leaves a running load marked busy.
    if (endsLoad) {
        m_busy = false;
        m_pendingQuery.clear();
    }
    m_hasValue = true;
    m_query = std::move(query);
    m_loadedAt = Clock::now();
    m_failure.reset();
    Q_EMIT changed();
    Q_EMIT stored();
}

void LoadState::failed(QString query, FailureReason reason)
{
    m_busy = false;
    m_pendingQuery.clear();
    m_failure = Failure{std::move(reason), std::move(query)};
    Q_EMIT changed();
}

void LoadState::abandoned()
{
    m_busy = false;
    m_pendingQuery.clear();
    Q_EMIT changed();
}

void LoadState::forgotten()
{
    m_hasValue = false;
    m_query.clear();
    m_failure.reset();
    Q_EMIT changed();
    Q_EMIT stored();
}

void LoadState::discarded()
{
    // A load still running now holds an old ticket, so isNewest() turns its answer away.
    ++m_newest;
    m_busy = false;
    m_pendingQuery.clear();
    forgotten();
}
