#pragma once

#include <curl/curl.h>

// The sockets of libcurl's connections, opened and closed through these
// callbacks, so that a kept connection can be looked at before a request
// goes out on it. Used on the transfer thread only.
namespace CurlSockets {

// Makes the transfer's new connections open and close through this registry.
void registerWith(CURL *handle);

enum class Connection {
    Fresh,   // no request went on it yet
    Idle,    // kept from an earlier request, nothing waiting on it
    Closing, // kept, and the server has begun to close it (its TLS close notice or the stream's end is there)
};

// What the connection between these ports is, as a request is about to go
// out on it; from then on it counts as having carried a request.
Connection beforeRequest(int localPort, int remotePort);

} // namespace CurlSockets
