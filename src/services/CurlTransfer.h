#pragma once

#include "HttpExchange.h"

#include <atomic>
#include <memory>

// One HTTP request as libcurl sends it, with everything it needs copied in so
// that it can run on a worker thread.
struct TransferRequest
{
    QByteArray method;
    QByteArray url; // encoded as it goes on the wire
    HeaderList headers;
    std::optional<QByteArray> body;
    QByteArray trustedPem; // the only authorities the server's certificate may chain to
    int timeoutSeconds = 0; // no bytes moving for this long ends the request
    std::shared_ptr<const std::atomic<bool>> cancelled; // set from any thread to stop the transfer
};

// Sends the request and reads the whole answer on the calling thread.
// Redirects are not followed, no proxy or cookie engine is used, and the
// server's certificate and name are always verified against the request's
// authorities. The answer is read into one buffer sized from its
// Content-Length, with room for the JSON reader past its end.
HttpResult performTransfer(const TransferRequest &request);

// Makes every running and later transfer stop, as if cancelled (at exit).
void stopAllTransfers();
