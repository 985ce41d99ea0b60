#include "TrustStore.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

// The authorities the deployment's extra CA file added to the trust (not
// those that were trusted already), taken out again when the file changes.
QList<QSslCertificate> s_addedByExtra;

void trustExactly(const QList<QSslCertificate> &authorities)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

} // namespace

std::optional<QString> TrustStore::install(const QString &extraCaFile)
{
    auto authorities = readAuthorities(extraCaFile);
    if (auto *error = std::get_if<QString>(&authorities))
        return *error;
    const Authorities &read = std::get<Authorities>(authorities);
    trust(read.bundled);
    replaceExtra(read.extra);
    return std::nullopt;
}

std::optional<QString> TrustStore::setExtraCaFile(const QString &path)
{
    auto extra = readExtra(path);
    if (auto *error = std::get_if<QString>(&extra))
        return *error;
    replaceExtra(std::get<QList<QSslCertificate>>(extra));
    return std::nullopt;
}

std::variant<QString, TrustStore::Pending> TrustStore::prepare(const QString &extraCaFile)
{
    // The bundled CA is part of the program: it is read with the system's
    // roots once the window is up. Only the deployment's own file can be
    // unreadable, and it stops the start before the window shows (without
    // one, nothing is read and TLS is not set up yet).
    auto extra = readExtra(extraCaFile);
    if (auto *error = std::get_if<QString>(&extra))
        return *error;
    Pending pending;
    pending.m_extra = std::get<QList<QSslCertificate>>(extra);
    return pending;
}

QCoro::Task<std::optional<QString>> TrustStore::Pending::install()
{
    struct Roots
    {
        QString error;
        QList<QSslCertificate> bundled;
        QList<QSslCertificate> system;
    };
    // Read on a worker: the window stays live meanwhile.
    const Roots roots = co_await QtConcurrent::run([]() -> Roots {
        auto bundled = readFile(bundledCaPath());
        if (auto *error = std::get_if<QString>(&bundled))
            return {*error, {}, {}};
        return {{}, std::get<QList<QSslCertificate>>(bundled), QSslConfiguration::systemCaCertificates()};
    });
    if (!roots.error.isEmpty())
        co_return roots.error;
    trust(roots.bundled, roots.system);
    replaceExtra(m_extra);
    co_return std::nullopt;
}

std::optional<QString> TrustStore::addFile(const QString &path)
{
    auto certificates = readFile(path);
    if (auto *error = std::get_if<QString>(&certificates))
        return *error;
    trust(std::get<QList<QSslCertificate>>(certificates));
    return std::nullopt;
}

std::optional<QString> TrustStore::addPem(const QByteArray &pem, const QString &origin)
{
    auto certificates = readPem(pem, origin);
    if (auto *error = std::get_if<QString>(&certificates))
        return *error;
    trust(std::get<QList<QSslCertificate>>(certificates));
    return std::nullopt;
}

std::variant<QString, TrustStore::Authorities> TrustStore::readAuthorities(const QString &extraCaFile)
{
    auto bundled = readFile(bundledCaPath());
    if (auto *error = std::get_if<QString>(&bundled))
        return *error;
    auto extra = readExtra(extraCaFile);
    if (auto *error = std::get_if<QString>(&extra))
        return *error;
    return Authorities{std::get<QList<QSslCertificate>>(bundled), std::get<QList<QSslCertificate>>(extra)};
}

std::variant<QString, QList<QSslCertificate>> TrustStore::readExtra(const QString &extraCaFile)
{
    if (extraCaFile.isEmpty())
        return QList<QSslCertificate>();
    auto extra = readFile(extraCaFile);
    if (auto *error = std::get_if<QString>(&extra))
        return QStringLiteral("%1 (deployment setting extraCaFile)").arg(*error);
    return extra;
}

std::variant<QString, QList<QSslCertificate>> TrustStore::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the CA certificate %1: %2").arg(path, file.errorString());
    return readPem(file.readAll(), path);
}

std::variant<QString, QList<QSslCertificate>> TrustStore::readPem(const QByteArray &pem, const QString &origin)
{
    // Without a TLS backend no certificate can be read: say that, not that the file is bad.
    if (!QSslSocket::supportsSsl())
        return QStringLiteral("TLS is not available in this build (no TLS backend could be loaded)");
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    if (certificates.isEmpty())
        return QStringLiteral("no PEM certificate in %1").arg(origin);
    for (const QSslCertificate &certificate : certificates) {
        if (certificate.isNull())
            return QStringLiteral("unreadable certificate in %1").arg(origin);
    }
    return certificates;
}

QList<QSslCertificate> TrustStore::trustedNow(const QList<QSslCertificate> &systemRoots)
{
    QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
    // The system roots may still be loaded on demand; an explicit list replaces
    // that, so start it with them to keep trusting everything the system does.
    if (trusted.isEmpty())
        trusted = systemRoots.isEmpty() ? QSslConfiguration::systemCaCertificates() : systemRoots;
    return trusted;
}

void TrustStore::trust(const QList<QSslCertificate> &certificates, const QList<QSslCertificate> &systemRoots)
{
    QList<QSslCertificate> trusted = trustedNow(systemRoots);
    for (const QSslCertificate &certificate : certificates) {
        if (!trusted.contains(certificate))
            trusted.append(certificate);
    }
    trustExactly(trusted);
}

void TrustStore::replaceExtra(const QList<QSslCertificate> &extra)
{
    if (extra.isEmpty() && s_addedByExtra.isEmpty())
        return;
    QList<QSslCertificate> trusted = trustedNow();
    for (const QSslCertificate &certificate : std::as_const(s_addedByExtra))
        trusted.removeOne(certificate);
    QList<QSslCertificate> added;
    for (const QSslCertificate &certificate : extra) {
        if (!trusted.contains(certificate)) {
            trusted.append(certificate);
            added.append(certificate);
        }
    }
    s_addedByExtra = added;
    trustExactly(trusted);
}

QString TrustStore::bundledCaPath()
{
    return QStringLiteral(":/assets/ca/isrg-root-x1.pem");
}

QList<QSslCertificate> TrustStore::trustedCertificates()
{
    return QSslConfiguration::defaultConfiguration().caCertificates();
}

QList<QSslCertificate> TrustStore::trustedOrSystem()
{
    QList<QSslCertificate> trusted = trustedCertificates();
    return trusted.isEmpty() ? QSslConfiguration::systemCaCertificates() : trusted;
}

