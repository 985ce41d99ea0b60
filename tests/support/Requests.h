#pragma once

#include "services/net/HttpExchange.h"

#include <QCoreApplication>
#include <QTest>

// Waiting on requests instead of sleeping.
namespace Requests {

// Every request started so far has been answered and its answer taken in
// by the code that asked (or it failed, or was stopped).
inline bool allAnswered(int timeoutMs = 10000)
{
    return QTest::qWaitFor([] { return httpExchangesWaiting() == 0; }, timeoutMs);
}

// What was just done sent no request. Requests start at once when asked for,
// and the events the action left are handled first; a test's server answers
// only from the event loop, so no request can have been answered meanwhile.
inline bool noneWaiting()
{
    QCoreApplication::sendPostedEvents();
    return httpExchangesWaiting() == 0;
}

} // namespace Requests
