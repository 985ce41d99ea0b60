#pragma once

#include <QByteArray>
#include <QDir>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>

// The development back end's folder: its database, its certificates, the
// access token and session cookie it accepts, the engine log files it serves,
// and the ports it listens on. Everything is made on first start and reused.
class DataFolder
{
public:
    explicit DataFolder(const QString &path);

    // Creates the folder and what is missing in it. Returns the error text.
    std::optional<QString> prepare();

    QString path() const { return m_dir.absolutePath(); }
    QString databaseFile() const { return m_dir.filePath(QStringLiteral("demo.sqlite")); }
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    QString serverCertificateFile() const { return m_dir.filePath(QStringLiteral("server.pem")); }
    QString serverKeyFile() const { return m_dir.filePath(QStringLiteral("server-key.pem")); }
    // Below this folder lies the log server's disk, drive letter dropped.
    QString logsRoot() const { return m_dir.filePath(QStringLiteral("logs")); }
    QString portsFile() const { return m_dir.filePath(QStringLiteral("ports.json")); }

    // The servers' certificate and key, read once for both servers; nullopt
    // when either cannot be read.
    struct ServerIdentity
    {
        QSslCertificate certificate;
        QSslKey key;
    };
    std::optional<ServerIdentity> serverIdentity() const;

    QString token() const { return m_token; }
    QString cookie() const { return m_cookie; }

    // Writes {"backend": port, "logs": port} for scripts that started us on port 0.
    std::optional<QString> writePorts(quint16 backEnd, quint16 logs) const;

private:
    std::optional<QString> prepareCertificates();
    std::optional<QString> prepareSecrets();

    QDir m_dir;
    QString m_token;
    QString m_cookie;
};

// Writes a file whole, readable by its owner only when `secret` is set.
std::optional<QString> writeWholeFile(const QString &path, const QByteArray &content, bool secret = false);
