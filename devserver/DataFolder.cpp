/*
 * Sets up the folder a development server runs from: certificates, token and cookie, and a file
 * with its ports. prepare() comes first, since it creates what serverIdentity() reads and fills
 * the token and cookie. What an earlier run left is used again if it still holds up, so clients
 * can keep their settings across restarts. Mind the two meanings of nullopt: from the functions
 * that return an optional QString it means success and a text is the error, while from readFile()
 * and serverIdentity() it means failure.
 */
#include "DataFolder.h"

#include "DevCertificates.h"

#include <QFile>
#include <QRandomGenerator>
#include <QDateTime>
#include <QSaveFile>
#include <QSslCertificate>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// The alphabet must not be empty. bounded(n) yields 0 to n - 1, so each index is valid. The system
// generator needs no seed, so runs do not repeat a sequence.
QString randomText(int length, QStringView alphabet)
{
    QString text;
    text.reserve(length);
    auto *random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        text += alphabet[random->bounded(int(alphabet.size()))];
    return text;
}

// 69 lower-case letters and digits, like the production token.
QString makeToken()
{
    return randomText(69, u"abcdefghijklmnopqrstuvwxyz0123456789");
}

// An 80-character URL-encoded signed session id: "s%3A" + id + "." + signature.
QString makeCookie()
{
    const QStringView alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // 4 + 32 + 1 + 43 = 80 characters.
    return QStringLiteral("s%3A") + randomText(32, alphabet) + u'.' + randomText(43, alphabet);
}

// An empty file gives an empty array, not nullopt; only a file that cannot be opened does.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

// QSaveFile writes to a temporary file and renames it on commit(), so a failure leaves an existing
// file at the path as it was and readers never meet half a file.
std::optional<QString> writeWholeFile(const QString &path, const QByteArray &content, bool secret)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    // Set before the content goes in, so the file already has these permissions when the rename
    // puts it in place.
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The result needs no check: QSaveFile remembers a failed write, and commit() then returns
    // false.
    file.write(content);
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

DataFolder::DataFolder(const QString &path) : m_dir(path) {}

std::optional<QString> DataFolder::prepare()
{
    // mkpath(".") creates the folder itself, and both calls also succeed when the folders exist.
    if (!m_dir.mkpath(QStringLiteral(".")) || !m_dir.mkpath(QStringLiteral("logs")))
        return QStringLiteral("cannot create the data folder %1").arg(m_dir.absolutePath());
    if (auto error = prepareCertificates())
        return error;
    return prepareSecrets();
}

std::optional<QString> DataFolder::prepareCertificates()
{
    // Made again when missing or about to expire (they last two years).
    const QList<QSslCertificate> current = QSslCertificate::fromPath(serverCertificateFile());
    // With 30 days left the certificate is kept, with 5 it is replaced. A certificate file that is
    // missing or unreadable gives an empty list, which must be ruled out before constFirst().
    if (QFile::exists(caFile()) && QFile::exists(serverKeyFile()) && !current.isEmpty()
        && current.constFirst().expiryDate() > QDateTime::currentDateTimeUtc().addDays(7))
        return std::nullopt;
    // Everything is made anew together, because a new server certificate needs a new authority.
    // Clients must then load the new CA file.
    try {
        const auto authority = DevCertificates::makeAuthority(QStringLiteral("KAVRO-TOOL development CA"));
        const auto server = DevCertificates::issueServerCertificate(
            authority, {QStringLiteral("localhost")}, {QStringLiteral("127.0.0.1"), QStringLiteral("::1")});
        // The CA key is not kept: nothing else is ever issued from this CA.
        if (auto error = writeWholeFile(serverKeyFile(), server.privateKeyPem, true))
            return error;
        if (auto error = writeWholeFile(serverCertificateFile(), server.certificatePem))
            return error;
        return writeWholeFile(caFile(), authority.certificatePem);
    } catch (const std::runtime_error &error) {
        return QStringLiteral("cannot make the development certificates: %1").arg(QString::fromUtf8(error.what()));
    }
}

std::optional<DataFolder::ServerIdentity> DataFolder::serverIdentity() const
{
    const auto certificatePem = readFile(serverCertificateFile());
    const auto keyPem = readFile(serverKeyFile());
    if (!certificatePem || !keyPem)
        return std::nullopt;
    // The key is read as an elliptic-curve key; one of another kind gives a null key and so
    // nullopt.
    ServerIdentity identity{QSslCertificate(*certificatePem, QSsl::Pem), QSslKey(*keyPem, QSsl::Ec, QSsl::Pem)};
    if (identity.certificate.isNull() || identity.key.isNull())
        return std::nullopt;
    return identity;
}

// Token and cookie are kept or replaced as a pair: a file that holds only a usable apiToken gets
// new values for both.
std::optional<QString> DataFolder::prepareSecrets()
{
    const QString file = m_dir.filePath(QStringLiteral("secrets.json"));
    if (const auto stored = readFile(file)) {
        const auto json = nlohmann::json::parse(stored->toStdString(), nullptr, false);
        // contains() has to come first, since [] on a constant object requires the key to exist.
        const auto isText = [&json](const char *key) {
            return json.contains(key) && json[key].is_string() && !json[key].get<std::string>().empty();
        };
        if (json.is_object() && isText("apiToken") && isText("sessionCookie")) {
            m_token = QString::fromStdString(json["apiToken"].get<std::string>());
            m_cookie = QString::fromStdString(json["sessionCookie"].get<std::string>());
            return std::nullopt;
        }
    }
    m_token = makeToken();
    m_cookie = makeCookie();
    const nlohmann::ordered_json json = {{"apiToken", m_token.toStdString()},
                                         {"sessionCookie", m_cookie.toStdString()}};
    return writeWholeFile(file, QByteArray::fromStdString(json.dump(2)), true);
}

// Replaces the file at each call with one line such as {"backend":8443,"logs":8444}.
std::optional<QString> DataFolder::writePorts(quint16 backEnd, quint16 logs) const
{
    const nlohmann::ordered_json json = {{"backend", backEnd}, {"logs", logs}};
    return writeWholeFile(portsFile(), QByteArray::fromStdString(json.dump()));
}
