#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Adds certificate authorities to the trust of every TLS connection the
// process makes (QSslConfiguration::defaultConfiguration()), next to the
// system's own roots. Runs before the first request: a connection that
// already failed its handshake keeps failing until the cache is cleared.
class TrustStore
{
public:
    // The application's bundled CA and, when given, the deployment's extra
    // CA file. Returns the error text when one of them cannot be read or added.
    static std::optional<QString> install(const QString &extraCaFile = {});

    // PEM certificates from `origin` (a path or a resource, for the error text).
    static std::optional<QString> addPem(const QByteArray &pem, const QString &origin);
    static std::optional<QString> addFile(const QString &path);

    static QString bundledCaPath();

    // Every authority the process trusts (the system's roots and the ones
    // added here), as one PEM text, for TLS clients outside Qt (SMTP).
    static QByteArray trustedPem();
};
