#pragma once

#include <QString>

#include <optional>

// Which server addresses the console may send its access token to. The token
// is a path segment of every back-end request, so a server is reached over
// https; plain http only to this computer ("localhost", an IPv4 address in
// 127.0.0.0/8, or ::1), where nothing crosses a network. Other names and
// forms that may lead there (a host name in /etc/hosts, "::ffff:127.0.0.1")
// are refused: the check reads the address as written and resolves nothing. Every way a base URL comes in (the connection dialog,
// the settings tool, the settings file) and every request goes through here.
namespace ServerAddress {

// Why `url` is refused as the base of requests, or nullopt when it is usable.
// `label` names the setting in the text ("Back-end URL").
std::optional<QString> refusal(const QString &label, const QString &url);

bool isLoopbackHost(const QString &host);

} // namespace ServerAddress
