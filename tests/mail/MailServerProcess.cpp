/*
 * Runs the Python demo mail server as a child process and lets a test look at what reached it. The
 * constructor works in a fixed order: certificates and keys go into the temporary folder, the
 * options become a command line, the process starts, and only after its first line are the port
 * and account read from files in that folder. From then on messages(), journal() and clearMail()
 * work on the files there and do not talk to the server itself.
 */
#include "MailServerProcess.h"

#include "DevCertificates.h"
#include "services/net/TrustStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

// With KAVRO_SOURCE_DIR unset the path counts from the working directory, which is what an empty
// QDir stands for.
QString sourceFile(const QString &relative)
{
    return QDir(qEnvironmentVariable("KAVRO_SOURCE_DIR")).filePath(relative);
}

// Aborts the run on a failed or short write. The file closes on return, so its bytes are out
// before the server process opens it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

MailServerProcess::MailServerProcess() : MailServerProcess(Options())
{
}

MailServerProcess::MailServerProcess(Options options)
{
    const auto authority = DevCertificates::makeAuthority(QStringLiteral("mail test CA"));
    const auto server = options.certifiedForOtherHost
                            ? DevCertificates::issueServerCertificate(authority, {QStringLiteral("other.test")}, {})
                            : DevCertificates::issueServerCertificate(authority, {QStringLiteral("localhost")},
                                                                      {QStringLiteral("127.0.0.1")});
    writeFile(m_folder.filePath(QStringLiteral("server.pem")), server.certificatePem);
    writeFile(m_folder.filePath(QStringLiteral("server-key.pem")), server.privateKeyPem);
    // Written whether or not the CA is trusted below, so caFile() names a real file in both cases.
    writeFile(caFile(), authority.certificatePem);
    if (options.trusted) {
        if (const auto error = TrustStore::addPem(authority.certificatePem, QStringLiteral("mail test CA")))
            qFatal("%s", qPrintable(*error));
    }

    // Port 0 lets the system pick a free port, so servers running side by side do not collide; the
    // choice comes back through the port file.
    QStringList arguments{sourceFile(QStringLiteral("devserver/mailserver.py")),
                          QStringLiteral("--cert"), m_folder.filePath(QStringLiteral("server.pem")),
                          QStringLiteral("--key"), m_folder.filePath(QStringLiteral("server-key.pem")),
                          QStringLiteral("--credentials"), m_folder.filePath(QStringLiteral("account.json")),
                          QStringLiteral("--maildir"), maildir(),
                          QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--port-file"), m_folder.filePath(QStringLiteral("port"))};
    // The flag is repeated per address: two entries a and b give --refuse-recipient a
    // --refuse-recipient b.
    for (const QString &address : options.refuseRecipients)
        arguments << QStringLiteral("--refuse-recipient") << address;
    for (const QString &address : options.deferRecipients)
        arguments << QStringLiteral("--defer-recipient") << address;
    for (const QString &address : options.dropAtRecipients)
        arguments << QStringLiteral("--drop-at-recipient") << address;
    if (options.discard)
        arguments << QStringLiteral("--discard");
    if (options.dropAfterData)
        arguments << QStringLiteral("--drop-after-data");
    if (options.noStartTls)
        arguments << QStringLiteral("--no-starttls");
    arguments << QStringLiteral("--journal") << m_folder.filePath(QStringLiteral("journal"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A suite killed on its timeout leaves no server behind.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    // The server prints one line once it listens.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(20000)) {
    }
    if (!m_process.readLine().contains("listening"))
        qFatal("the demo mail server did not start");

    // Both files are read once, without a retry, so the server has to write them before it prints
    // its line.
    QFile port(m_folder.filePath(QStringLiteral("port")));
    port.open(QIODevice::ReadOnly);
    m_port = port.readAll().trimmed().toInt();
    QFile account(m_folder.filePath(QStringLiteral("account.json")));
    account.open(QIODevice::ReadOnly);
    const QJsonObject values = QJsonDocument::fromJson(account.readAll()).object();
    m_user = values.value(QStringLiteral("user")).toString();
    m_password = values.value(QStringLiteral("password")).toString();
}

MailServerProcess::~MailServerProcess()
{
    // Waits so that the server is gone before the folder it writes to is removed.
    m_process.terminate();
    m_process.waitForFinished(10000);
}

QJsonArray MailServerProcess::messages() const
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {sourceFile(QStringLiteral("tests/mail/read_mail.py")), maildir()});
    reader.waitForFinished(30000);
    const QByteArray out = reader.readAllStandardOutput();
    if (reader.exitCode() != 0)
        qWarning("read_mail.py: %s", reader.readAllStandardError().constData());
    // Output that does not parse as a JSON array gives an empty one, so a failed script looks like
    // an empty mailbox plus the warning above.
    return QJsonDocument::fromJson(out).array();
}

QStringList MailServerProcess::journal() const
{
    QFile file(m_folder.filePath(QStringLiteral("journal")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void MailServerProcess::clearMail() const
{
    QDir folder(maildir());
    // The journal is not touched: commands from before the call still show up in journal().
    for (const QString &name : folder.entryList({QStringLiteral("*.eml")}, QDir::Files))
        folder.remove(name);
}
