#pragma once

#include "CurlTransfer.h"

#include <QFuture>

#include <chrono>

// Every HTTP request of the process runs on one transfer thread, in one
// libcurl multi handle: connections and TLS sessions are kept and reused per
// host (at most 6 at once per host; one unused for a minute is closed), and
// the authorities are made into one certificate store, again only when the
// trust changes. A change of trust lets the running requests end, then closes
// every connection and forgets the TLS sessions made under the old trust.

// Queues the request; the future ends with its result. The request's own
// deadline bounds everything, waiting for a connection included.
QFuture<HttpResult> startTransfer(TransferRequest request);

// Makes the transfer thread look at the requests' `cancelled` flags now.
void wakeTransfers();

// Makes every running and later transfer stop, as if cancelled, and waits for
// the transfer thread to end (at exit).
void stopAllTransfers();

// How long the connections are kept with no request running (tests shorten it).
void setIdleConnectionLifetime(std::chrono::milliseconds lifetime);
