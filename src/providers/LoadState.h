#pragma once

#include "services/net/ApiException.h"
#include "services/net/FailureReason.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// What a page can say about one thing it loads from a server: whether a load
// runs and for what, which query the value it holds belongs to and when it
// came, and why the newest load failed. Loads may overlap (Refresh pressed
// twice, a chip tapped while the last one loads): only the newest one counts;
// an older answer or failure that arrives later is dropped.
//
// Queries are described in the operator's words ("BANKNIFTY from 01-11-2026
// to 30-11-2026"), so a page can label what it shows with what it belongs to.
class LoadState : public QObject
{
    Q_OBJECT

public:
    struct Failure
    {
        FailureReason reason;
        QString query; // what the failed load asked for
    };

    using QObject::QObject;

    bool busy() const { return m_busy; }
    // The query of the running load; empty when none runs.
    const QString &pendingQuery() const { return m_pendingQuery; }
    // True once a load has succeeded: the value belongs to query().
    bool hasValue() const { return m_hasValue; }
    const QString &query() const { return m_query; }
    const QDateTime &loadedAt() const { return m_loadedAt; }
    // The newest load's failure; gone when a later load succeeds.
    const std::optional<Failure> &failure() const { return m_failure; }
    // A value is shown while the newest load for another query failed.
    bool isStale() const { return m_hasValue && m_failure.has_value(); }

    // What an empty answer to a query means: "the logins of A …" → "No logins of A …".
    static QString noneOf(const QString &description);

Q_SIGNALS:
    // Anything above changed: a load started or ended, a value came, a load failed.
    void changed();
    // A new value is in place (after changed()): what the holder shows changed.
    void stored();

protected:
    quint64 begin(QString query);
    bool isNewest(quint64 ticket) const { return ticket == m_newest; }
    // Records a value as belonging to `query`; the caller has stored it.
    // `endsLoad`: it is the newest load's answer, so nothing runs any more.
    void succeeded(QString query, bool endsLoad);
    void failed(QString query, FailureReason reason);
    // Nothing is held any more, and nothing failed to be said.
    void forgotten();
    // Like forgotten(), and a load still running counts no more: its answer
    // or failure, when it comes, is dropped.
    void discarded();
    // The newest load was given up by its owner: it no longer runs.
    void abandoned();

private:
    quint64 m_newest = 0;
    bool m_busy = false;
    bool m_hasValue = false;
    QString m_pendingQuery;
    QString m_query;
    QDateTime m_loadedAt;
    std::optional<Failure> m_failure;
};

// One loaded value with the query it belongs to. Query is what the holder
// computes with (a date range, an instrument); its description is given
// alongside. A failed load keeps the value and its query.
template<class T, class Query = QString>
class Loadable : public LoadState
{
public:
    using LoadState::LoadState;

    const T &value() const { return m_value; }
    // The query of value(); nullopt before the first successful load.
    const std::optional<Query> &valueQuery() const { return m_valueQuery; }

    // Called after a new value is stored and before anyone hears of it, so
    // whatever the holder derives from the value is ready when pages redraw.
    // `answered`: the value is a server's answer (load), not put in place (store).
    void onStored(std::function<void(bool answered)> derive) { m_derive = std::move(derive); }

    // Runs `request` for `query`. The newest load decides: its answer becomes
    // the value (true), its failure is recorded and raised again, so a caller
    // that waits (a dialog reloading after a change) learns of it. An older
    // load ends with false and changes nothing.
    QCoro::Task<bool> load(Query query, QString description, QCoro::Task<T> request)
    {
        const quint64 ticket = begin(description);
        // The holder may go while the request runs (a page's own holder):
        // then nothing of it is touched again.
        const QPointer<LoadState> self(this);
        std::optional<T> answer;
        try {
            answer.emplace(co_await std::move(request));
        } catch (const RequestAborted &) {
            if (self && isNewest(ticket))
                abandoned(); // nobody waits for it: nothing failed that anyone should be told
            throw;
        } catch (const std::exception &error) {
            if (!self)
                throw RequestAborted();
            if (!isNewest(ticket))
                co_return false;
            failed(description, failureReason(error));
            throw;
        }
        if (!self)
            throw RequestAborted();
        if (!isNewest(ticket))
            co_return false;
        put(std::move(*answer), std::move(query), true);
        succeeded(std::move(description), true);
        co_return true;
    }

    // Lets go of the value: the page shows nothing, and says nothing of it.
    void clear()
    {
        m_value = T{};
        m_valueQuery.reset();
        forgotten();
    }

    // Lets go of the value and of any load still running, as when the server
    // it came from is no longer the one in use: what the holder derives from
    // the value is derived again from nothing, and a late answer is dropped.
    void discard()
    {
        m_value = T{};
        m_valueQuery.reset();
        if (m_derive)
            m_derive(false);
        discarded();
    }

    // Puts a value in place without a request (an edit made here, an empty
    // start): it belongs to `query` from now on.
    void store(T value, Query query, QString description)
    {
        put(std::move(value), std::move(query), false);
        succeeded(std::move(description), false);
    }

private:
    void put(T value, Query query, bool answered)
    {
        m_value = std::move(value);
        m_valueQuery = std::move(query);
        if (m_derive)
            m_derive(answered);
    }

    T m_value{};
    std::optional<Query> m_valueQuery;
    std::function<void(bool)> m_derive;
};
