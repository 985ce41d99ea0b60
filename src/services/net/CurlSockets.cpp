/*
 * Keeps a record of libcurl's open sockets so that a kept connection can be checked before it is
 * reused. The open and close callbacks add and remove entries; beforeRequest finds the entry by
 * its port pair, marks it used and polls it if it was used before. The map has no lock, so all of
 * this must run on one thread.
 */
#include "CurlSockets.h"

#include "CurlLibrary.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <unordered_map>
#include <utility>

namespace {

// Every open connection socket, and whether a request went out on it.
std::unordered_map<curl_socket_t, bool> s_carriedRequest;

int portOf(const sockaddr_storage &address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    // No real port is negative, so a socket of another family matches no connection.
    return -1;
}

bool joins(curl_socket_t socket, int localPort, int remotePort)
{
    sockaddr_storage local{};
    sockaddr_storage remote{};
    socklen_t localSize = sizeof local;
    socklen_t remoteSize = sizeof remote;
    return getsockname(socket, reinterpret_cast<sockaddr *>(&local), &localSize) == 0
        && getpeername(socket, reinterpret_cast<sockaddr *>(&remote), &remoteSize) == 0
        && portOf(local) == localPort && portOf(remote) == remotePort;
}

// Between two requests a connection has nothing to read: anything there
// means the server is closing it.
bool hasInput(curl_socket_t socket)
{
    // The zero timeout makes this a look, not a wait. A hang-up or socket error counts too, as
    // poll reports those unasked.
    pollfd readable{socket, POLLIN, 0};
    return ::poll(&readable, 1, 0) > 0;
}

curl_socket_t openSocket(void *, curlsocktype, curl_sockaddr *address)
{
    const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        s_carriedRequest[socket] = false;
    return socket;
}

int closeSocket(void *, curl_socket_t socket)
{
    // The system may give this number to a later socket, so the entry must not outlive it.
    s_carriedRequest.erase(socket);
    return ::close(socket);
}

} // namespace

void CurlSockets::registerWith(CURL *handle)
{
    curl().easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &openSocket);
    curl().easy_setopt(handle, CURLOPT_OPENSOCKETDATA, nullptr);
    curl().easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &closeSocket);
    curl().easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, nullptr);
}

CurlSockets::Connection CurlSockets::beforeRequest(int localPort, int remotePort)
{
    for (auto &[socket, carried] : s_carriedRequest) {
        if (!joins(socket, localPort, remotePort))
            continue;
        // Sets the mark and reads the old one in one step: the first request gets Fresh without a
        // poll.
        if (!std::exchange(carried, true))
            return Connection::Fresh;
        return hasInput(socket) ? Connection::Closing : Connection::Idle;
    }
    return Connection::Fresh;
}
