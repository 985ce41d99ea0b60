#include "TrustStore.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

std::optional<QString> TrustStore::install(const QString &extraCaFile)
{
    if (!QSslSocket::supportsSsl())
        return QStringLiteral("TLS is not available in this build (no TLS backend could be loaded)");
    if (auto error = addFile(bundledCaPath()))
        return error;
    if (!extraCaFile.isEmpty()) {
        if (auto error = addFile(extraCaFile))
            return QStringLiteral("%1 (deployment setting extraCaFile)").arg(*error);
    }
    return std::nullopt;
}

std::optional<QString> TrustStore::addFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the CA certificate %1: %2").arg(path, file.errorString());
    return addPem(file.readAll(), path);
}

std::optional<QString> TrustStore::addPem(const QByteArray &pem, const QString &origin)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    if (certificates.isEmpty())
        return QStringLiteral("no PEM certificate in %1").arg(origin);
    for (const QSslCertificate &certificate : certificates) {
        if (certificate.isNull())
            return QStringLiteral("unreadable certificate in %1").arg(origin);
    }

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> trusted = configuration.caCertificates();
    // The system roots may still be loaded on demand; an explicit list replaces
    // that, so start it with them to keep trusting everything the system does.
    if (trusted.isEmpty())
        trusted = QSslConfiguration::systemCaCertificates();
    for (const QSslCertificate &certificate : certificates) {
        if (!trusted.contains(certificate))
            trusted.append(certificate);
    }
    configuration.setCaCertificates(trusted);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return std::nullopt;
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
    QByteArray pem;
    for (const QSslCertificate &certificate : trusted)
        pem += certificate.toPem();
    return pem;
}
