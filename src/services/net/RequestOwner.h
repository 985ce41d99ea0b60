#pragma once

#include <QObject>
#include <QPointer>

// Ties requests to the object that wants their answers (a page, a dialog).
// While a RequestOwnerScope is alive, every request that is started belongs
// to its owner, and so does every request started by the code that resumes
// when such a request has finished (a change followed by its reload). When
// the owner is destroyed, its requests still in flight are aborted.
//
// The scope is a plain thread-local: everything that starts requests runs on
// the user-interface thread, and coroutines start eagerly, so the request of
// `RequestOwnerScope scope(page); provider.fetch();` is sent inside the scope.
class RequestOwnerScope
{
public:
    explicit RequestOwnerScope(QObject *owner);
    ~RequestOwnerScope();
    RequestOwnerScope(const RequestOwnerScope &) = delete;
    RequestOwnerScope &operator=(const RequestOwnerScope &) = delete;

    // The owner of requests started now; null outside any scope.
    static QObject *current();

private:
    QPointer<QObject> m_previous;
};
