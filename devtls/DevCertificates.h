#pragma once

#include <QByteArray>
#include <QStringList>

// Certificates for loopback servers that the console talks to in development
// and in tests: a private CA and server certificates issued by it. Nothing
// here is used by the console itself.
namespace DevCertificates {

struct KeyPair {
    QByteArray certificatePem;
    QByteArray privateKeyPem;
};

// A self-signed CA certificate with its key (EC P-256, valid ten years).
KeyPair makeAuthority(const QString &commonName);

// A server certificate for the given DNS names and IP addresses, signed by
// the authority (valid two years). Throws std::runtime_error on failure.
KeyPair issueServerCertificate(const KeyPair &authority, const QStringList &dnsNames,
                               const QStringList &ipAddresses);

} // namespace DevCertificates
