#include "DeploymentSettings.h"

#include "ApiConfig.h"

#include <QSettings>

namespace {
const QString group = QStringLiteral("deployment");
}

DeploymentSettings::DeploymentSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("KAVRO"),
                                             QStringLiteral("kavro-tool")))
{
}

DeploymentSettings::DeploymentSettings(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

DeploymentSettings::~DeploymentSettings() = default;

QStringList DeploymentSettings::plainNames()
{
    return {QStringLiteral("apiBaseUrl"), QStringLiteral("logServerBaseUrl"), QStringLiteral("defaultMailHost"),
            QStringLiteral("defaultAdminEmail"), QStringLiteral("extraCaFile"),
            QStringLiteral("requestTimeoutSeconds")};
}

QStringList DeploymentSettings::secretNames()
{
    return {QStringLiteral("apiToken"), QStringLiteral("sessionCookie")};
}

bool DeploymentSettings::isPlainName(const QString &name)
{
    return plainNames().contains(name);
}

bool DeploymentSettings::isSecretName(const QString &name)
{
    return secretNames().contains(name);
}

QString DeploymentSettings::value(const QString &name) const
{
    if (!isPlainName(name))
        return {};
    return m_settings->value(group + u'/' + name).toString().trimmed();
}

bool DeploymentSettings::setValue(const QString &name, const QString &value)
{
    if (!isPlainName(name))
        return false;
    QString clean = value.trimmed();
    if (name.endsWith(QStringLiteral("BaseUrl")))
        clean = ApiConfig::withoutTrailingSlashes(std::move(clean));
    if (clean.isEmpty())
        m_settings->remove(group + u'/' + name);
    else
        m_settings->setValue(group + u'/' + name, clean);
    return true;
}

int DeploymentSettings::requestTimeoutSeconds() const
{
    const QString text = value(QStringLiteral("requestTimeoutSeconds"));
    return isUsableTimeout(text) ? text.toInt() : ApiConfig::kDefaultRequestTimeoutSeconds;
}

bool DeploymentSettings::isUsableTimeout(const QString &text)
{
    bool whole = false;
    const int seconds = text.toInt(&whole);
    return whole && seconds >= 1 && seconds <= 600;
}

bool DeploymentSettings::sync()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString DeploymentSettings::fileName() const
{
    return m_settings->fileName();
}
