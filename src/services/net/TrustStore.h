#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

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

    // The deployment's extra CA file changed (empty: none any more): the
    // authorities the previous one added are trusted no longer, the new
    // file's are. Returns the error text, trusting as before, when the file
    // cannot be read. The next request uses the new trust.
    static std::optional<QString> setExtraCaFile(const QString &path);

    // Trust in two steps, for the start: the deployment's extra CA file is
    // read at once (a bad one stops the start); the bundled CA and the
    // system's roots, which take far longer to read, after the window is up
    // and before the first request.
    class Pending
    {
    public:
        // Reads the bundled CA and the system's roots on a worker and trusts
        // them with the extra file's authorities. The error text when TLS
        // cannot be used at all (nothing is trusted then).
        QCoro::Task<std::optional<QString>> install();

    private:
        friend class TrustStore;
        QList<QSslCertificate> m_extra;
    };
    static std::variant<QString, Pending> prepare(const QString &extraCaFile = {});

    // PEM certificates from `origin` (a path or a resource, for the error text).
    static std::optional<QString> addPem(const QByteArray &pem, const QString &origin);
    static std::optional<QString> addFile(const QString &path);

    static QString bundledCaPath();

    // Every authority the process trusts (the system's roots when none was
    // added yet), for a socket of its own (SMTP).
    static QList<QSslCertificate> trustedOrSystem();

    // The same authorities as Qt holds them, for the HTTP transfers; empty
    // while the system's roots alone are trusted and not yet read. The list
    // is the same object until the trust changes.
    static QList<QSslCertificate> trustedCertificates();

private:
    // The readable certificates of a PEM file, or the error text.
    static std::variant<QString, QList<QSslCertificate>> readPem(const QByteArray &pem, const QString &origin);
    static std::variant<QString, QList<QSslCertificate>> readFile(const QString &path);
    struct Authorities
    {
        QList<QSslCertificate> bundled;
        QList<QSslCertificate> extra;
    };
    // The bundled CA and the extra CA file's certificates, or the error text.
    static std::variant<QString, Authorities> readAuthorities(const QString &extraCaFile);
    static std::variant<QString, QList<QSslCertificate>> readExtra(const QString &extraCaFile);
    // Trusts `certificates` next to what is trusted already (the system's roots when nothing is yet).
    static void trust(const QList<QSslCertificate> &certificates, const QList<QSslCertificate> &systemRoots = {});
    // Trusts `extra` in place of what the previous extra CA file added.
    static void replaceExtra(const QList<QSslCertificate> &extra);
    // What is trusted now, the system's roots when nothing was added yet.
    static QList<QSslCertificate> trustedNow(const QList<QSslCertificate> &systemRoots = {});
};
