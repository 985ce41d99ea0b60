#include "TrustStore.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

std::optional<QString> TrustStore::install(const QString &extraCaFile)
{
    auto authorities = readAuthorities(extraCaFile);
    if (auto *error = std::get_if<QString>(&authorities))
        return *error;
    trust(std::get<QList<QSslCertificate>>(authorities));
    return std::nullopt;
}

std::variant<QString, TrustStore::Pending> TrustStore::prepare(const QString &extraCaFile)
{
    auto authorities = readAuthorities(extraCaFile);
    if (auto *error = std::get_if<QString>(&authorities))
        return *error;
    Pending pending;
    pending.m_authorities = std::get<QList<QSslCertificate>>(std::move(authorities));
    return pending;
}

QCoro::Task<void> TrustStore::Pending::install()
{
    // Read on a worker: the window stays live meanwhile.
    const QList<QSslCertificate> systemRoots = co_await QtConcurrent::run(&QSslConfiguration::systemCaCertificates);
    trust(m_authorities, systemRoots);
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

std::variant<QString, QList<QSslCertificate>> TrustStore::readAuthorities(const QString &extraCaFile)
{
    if (!QSslSocket::supportsSsl())
        return QStringLiteral("TLS is not available in this build (no TLS backend could be loaded)");
    auto authorities = readFile(bundledCaPath());
    if (extraCaFile.isEmpty() || std::holds_alternative<QString>(authorities))
        return authorities;
    auto extra = readFile(extraCaFile);
    if (auto *error = std::get_if<QString>(&extra))
        return QStringLiteral("%1 (deployment setting extraCaFile)").arg(*error);
    std::get<QList<QSslCertificate>>(authorities) += std::get<QList<QSslCertificate>>(extra);
    return authorities;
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
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    if (certificates.isEmpty())
        return QStringLiteral("no PEM certificate in %1").arg(origin);
    for (const QSslCertificate &certificate : certificates) {
        if (certificate.isNull())
            return QStringLiteral("unreadable certificate in %1").arg(origin);
    }
    return certificates;
}

void TrustStore::trust(const QList<QSslCertificate> &certificates, const QList<QSslCertificate> &systemRoots)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> trusted = configuration.caCertificates();
    // The system roots may still be loaded on demand; an explicit list replaces
    // that, so start it with them to keep trusting everything the system does.
    if (trusted.isEmpty())
        trusted = systemRoots.isEmpty() ? QSslConfiguration::systemCaCertificates() : systemRoots;
    for (const QSslCertificate &certificate : certificates) {
        if (!trusted.contains(certificate))
            trusted.append(certificate);
    }
    configuration.setCaCertificates(trusted);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

QString TrustStore::bundledCaPath()
{
    return QStringLiteral(":/assets/ca/isrg-root-x1.pem");
}

QByteArray TrustStore::trustedPem()
{
    QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
    if (trusted.isEmpty())
        trusted = QSslConfiguration::systemCaCertificates();
    // Every request asks; the text is made again only when the trust changed.
    static QList<QSslCertificate> s_madeFrom;
    static QByteArray s_pem;
    if (trusted != s_madeFrom || s_pem.isEmpty()) {
        QByteArray pem;
        for (const QSslCertificate &certificate : trusted)
            pem += certificate.toPem();
        s_madeFrom = std::move(trusted);
        s_pem = std::move(pem);
    }
    return s_pem;
}
