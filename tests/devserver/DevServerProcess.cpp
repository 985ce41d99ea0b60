/*
 * Runs the development server as a child process and learns from its printed text and two JSON
 * files where it can be reached. start() forgets the previous run, output then gathers as signals
 * arrive, and isListening() turns to the folder once the listening line has been seen. stop()
 * leaves the data folder in place, so another start() works on the same files.
 */
#include "DevServerProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

// A missing or unreadable file gives an empty object, whose values read as 0 or empty text.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

DevServerProcess::DevServerProcess(QString dataFolder, QStringList extraArguments)
    : m_dataFolder(std::move(dataFolder)), m_extraArguments(std::move(extraArguments))
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A suite killed on its timeout leaves no server behind.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
                     [this] { m_output += m_process.readAllStandardOutput(); });
}

DevServerProcess::~DevServerProcess()
{
    stop();
}

void DevServerProcess::start()
{
    m_output.clear();
    m_backEndPort = m_logPort = 0;
    // Ports left from an earlier run would otherwise be taken for those of the new one.
    QFile::remove(QDir(m_dataFolder).filePath(QStringLiteral("ports.json")));
    // Port 0 lets the system pick free ports; the numbers come back through ports.json.
    m_process.start(QStringLiteral(KAVRO_DEVSERVER_PATH),
                    QStringList{QStringLiteral("--data"), m_dataFolder, QStringLiteral("--port"), QStringLiteral("0"),
                                QStringLiteral("--log-port"), QStringLiteral("0")}
                        + m_extraArguments);
}

bool DevServerProcess::isListening()
{
    if (m_backEndPort != 0)
        return true;
    return m_output.contains("kavro-devserver: back end") && readFolder();
}

bool DevServerProcess::waitUntilListening(int timeoutMs)
{
    // An exit ends the wait early, and asking isListening() again tells the two outcomes apart.
    QTest::qWaitFor([this] { return isListening() || hasExited(); }, timeoutMs);
    return isListening();
}

bool DevServerProcess::readFolder()
{
    const QDir folder(m_dataFolder);
    const QJsonObject ports = readJson(folder.filePath(QStringLiteral("ports.json")));
    const QJsonObject secrets = readJson(folder.filePath(QStringLiteral("secrets.json")));
    m_token = secrets.value(QStringLiteral("apiToken")).toString();
    m_cookie = secrets.value(QStringLiteral("sessionCookie")).toString();
    m_backEndPort = quint16(ports.value(QStringLiteral("backend")).toInt());
    m_logPort = quint16(ports.value(QStringLiteral("logs")).toInt());
    return m_backEndPort != 0 && m_logPort != 0 && !m_token.isEmpty();
}

void DevServerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // It gets ten seconds to end by itself before it is killed; the last wait collects a killed
    // process.
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QString DevServerProcess::caFile() const
{
    return QDir(m_dataFolder).filePath(QStringLiteral("ca.pem"));
}
