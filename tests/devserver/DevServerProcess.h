#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A kavro-devserver process on free loopback ports over a data folder, for
// tests that run the console's client against the real development back end.
class DevServerProcess
{
public:
    // `extraArguments` go to the server as given (e.g. {"--users", "100000"}).
    explicit DevServerProcess(QString dataFolder, QStringList extraArguments = {});
    ~DevServerProcess();

    void start();
    // True once the server has printed that it listens; reads ports and secrets then.
    bool isListening();
    bool hasExited() const { return m_process.state() == QProcess::NotRunning; }
    // Runs the event loop until the server listens, exits or `timeoutMs` has
    // passed; true when it listens.
    bool waitUntilListening(int timeoutMs);
    void stop();

    QString backEndUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_backEndPort); }
    QString logServerUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_logPort); }
    QString token() const { return m_token; }
    QString cookie() const { return m_cookie; }
    QString caFile() const;
    QString dataFolder() const { return m_dataFolder; }
    QByteArray output() const { return m_output; }

private:
    bool readFolder();

    QString m_dataFolder;
    QStringList m_extraArguments;
    QProcess m_process;
    QByteArray m_output;
    quint16 m_backEndPort = 0;
    quint16 m_logPort = 0;
    QString m_token;
    QString m_cookie;
};
