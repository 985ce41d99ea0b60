/*
 * Keeps named deployment profiles in an INI file and checks values both when they are set and when
 * they are read. Each constructor first converts an older file and then selects the active
 * profile; from there m_selected decides which group value, setValue and credentialsFor work on.
 * The active profile is stored in the file, while a selection lives in this object alone. The same
 * refusal rules serve both directions, so a value edited by hand cannot get past them.
 */
#include "DeploymentSettings.h"

#include "services/net/ApiConfig.h"
#include "services/net/ServerAddress.h"

#include <QColor>
#include <QRegularExpression>
#include <QSettings>

namespace {
const QString profilesGroup = QStringLiteral("profiles");
// This key lies directly in the profiles group, beside the groups of the profiles themselves.
// Listing child groups therefore does not return it as a profile.
const QString activeKey = QStringLiteral("profiles/active");
// The group of a console from before profiles.
const QString olderGroup = QStringLiteral("deployment");
// Set on the first profile of a file: its secrets are the console's own entries.
const QString ownEntriesName = QStringLiteral("keyringOwnEntries");
const QString defaultProfile = QStringLiteral("Default");
const QString greyColour = QStringLiteral("#607d8b");

QString urlLabel(const QString &name)
{
    // Reached for names ending in "BaseUrl" only, so whatever is not the back end is the log
    // server.
    return name == u"apiBaseUrl" ? QStringLiteral("Back-end URL") : QStringLiteral("Log server URL");
}

bool isYes(const QString &text)
{
    const QString word = text.trimmed().toLower();
    return word == u"true" || word == u"yes" || word == u"1";
}

// Not the mere opposite of isYes: a word such as "maybe" is neither, which is how refusal
// recognises it. An empty text counts as no.
bool isNo(const QString &text)
{
    const QString word = text.trimmed().toLower();
    return word.isEmpty() || word == u"false" || word == u"no" || word == u"0";
}
} // namespace

DeploymentSettings::DeploymentSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("KAVRO"),
                                             QStringLiteral("kavro-tool")))
{
    // Must run before the active profile is read, since it may create the very profile that is
    // then selected.
    takeOverOlderSettings();
    m_selected = activeProfile();
}

DeploymentSettings::DeploymentSettings(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    takeOverOlderSettings();
    m_selected = activeProfile();
}

// Defined here because QSettings is only declared in the header, and the unique_ptr needs the full
// type to delete it.
DeploymentSettings::~DeploymentSettings() = default;

// Also the list of names that value and setValue accept. The own-entries mark is not in it, so it
// cannot be changed through setValue.
QStringList DeploymentSettings::plainNames()
{
    return {QStringLiteral("apiBaseUrl"),  QStringLiteral("logServerBaseUrl"),      QStringLiteral("defaultMailHost"),
            QStringLiteral("defaultAdminEmail"), QStringLiteral("extraCaFile"), QStringLiteral("requestTimeoutSeconds"),
            QStringLiteral("colour"),      QStringLiteral("production")};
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

std::optional<QString> DeploymentSettings::refusal(const QString &name, const QString &value)
{
    const QString clean = value.trimmed();
    // Empty means unset, which is allowed for every name.
    if (clean.isEmpty())
        return std::nullopt;
    // Checked without trailing slashes, the form in which setValue stores it.
    if (name.endsWith(QStringLiteral("BaseUrl")))
        return ServerAddress::refusal(urlLabel(name), ApiConfig::withoutTrailingSlashes(clean));
    if (name == u"requestTimeoutSeconds" && !isUsableTimeout(clean))
        return QStringLiteral("Request timeout must be a whole number from 1 to 600.");
    if (name == u"colour" && !QColor::isValidColorName(clean))
        return QStringLiteral("Colour must be a colour such as #c62828.");
    if (name == u"production" && !isYes(clean) && !isNo(clean))
        return QStringLiteral("Production must be true or false.");
    return std::nullopt;
}

std::optional<QString> DeploymentSettings::profileNameRefusal(const QString &name)
{
    // One leading character and up to 39 more make the limit of 40. A slash is not among the
    // allowed characters because key() joins its parts with slashes, and one inside a name would
    // open a nested group.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9 ._-]{0,39}$"));
    if (!allowed.match(name).hasMatch() || name.endsWith(u' '))
        return QStringLiteral("A profile name is 1 to 40 letters, digits, spaces, \".\", \"_\" or \"-\", "
                              "beginning with a letter or digit.");
    // Refused in any letter case, because a profile of this name would share its path with the key
    // that records the active profile.
    if (name.compare(QStringLiteral("active"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\"%1\" cannot name a profile.").arg(name);
    return std::nullopt;
}

QStringList DeploymentSettings::profileNames() const
{
    m_settings->beginGroup(profilesGroup);
    const QStringList names = m_settings->childGroups();
    // The group prefix stays on the shared settings object until it is ended, and would otherwise
    // be put before every later key.
    m_settings->endGroup();
    return names;
}

QString DeploymentSettings::activeProfile() const
{
    const QStringList names = profileNames();
    const QString active = m_settings->value(activeKey).toString();
    if (names.contains(active))
        return active;
    // Reached when no active profile is recorded or the recorded one no longer exists. The first
    // profile then stands in; with no profiles at all the result is an empty text.
    return names.value(0);
}

bool DeploymentSettings::setActiveProfile(const QString &name)
{
    if (!profileNames().contains(name))
        return false;
    m_settings->setValue(activeKey, name);
    m_selected = name;
    return true;
}

bool DeploymentSettings::selectProfile(const QString &name)
{
    // Only the form of the name is checked, not whether the profile exists, and nothing is written
    // to the file. That lets a new profile be selected before its first value is set.
    if (profileNameRefusal(name))
        return false;
    m_selected = name;
    return true;
}

bool DeploymentSettings::removeProfile(const QString &name)
{
    if (!profileNames().contains(name))
        return false;
    // Removing a group's path removes every key below it.
    m_settings->remove(profilesGroup + u'/' + name);
    if (m_settings->value(activeKey).toString() == name)
        m_settings->remove(activeKey);
    // Comes after both removals, since activeProfile reads the remaining profiles. If "UAT" was
    // active and selected, the first profile left takes its place.
    if (m_selected == name)
        m_selected = activeProfile();
    return true;
}

// For example, "UAT" and "colour" give "profiles/UAT/colour".
QString DeploymentSettings::key(const QString &profile, const QString &name) const
{
    return profilesGroup + u'/' + profile + u'/' + name;
}

QString DeploymentSettings::value(const QString &name) const
{
    if (!isPlainName(name) || m_selected.isEmpty())
        return {};
    const QString text = m_settings->value(key(m_selected, name)).toString().trimmed();
    // A value written into the file by hand gets the same refusal as one set here.
    return refusal(name, text) ? QString() : text;
}

QStringList DeploymentSettings::refusedValues() const
{
    QStringList texts;
    if (m_selected.isEmpty())
        return texts;
    for (const QString &name : plainNames()) {
        // An unset value reads as empty, which is never refused, so only values really in the file
        // are reported.
        if (const auto why = refusal(name, m_settings->value(key(m_selected, name)).toString()))
            texts << *why;
    }
    return texts;
}

bool DeploymentSettings::setValue(const QString &name, const QString &value)
{
    if (!isPlainName(name) || refusal(name, value))
        return false;
    if (m_selected.isEmpty())
        m_selected = defaultProfile;
    if (!profileNames().contains(m_selected)) {
        // Has to be read before the mark is written, because that write already creates the
        // profile. In an empty file the new profile gets true and becomes active; a second one
        // gets false, and the active profile stays as it was.
        const bool first = profileNames().isEmpty();
        m_settings->setValue(key(m_selected, ownEntriesName), first);
        if (first)
            m_settings->setValue(activeKey, m_selected);
    }
    QString clean = value.trimmed();
    if (name.endsWith(QStringLiteral("BaseUrl")))
        clean = ApiConfig::withoutTrailingSlashes(std::move(clean));
    // Stored in one spelling: "Yes" and "1" become "true", "NO" and "0" become "false".
    if (name == u"production" && !clean.isEmpty())
        clean = isYes(clean) ? QStringLiteral("true") : QStringLiteral("false");
    // Setting an empty value deletes the key, so the getters fall back to their defaults.
    if (clean.isEmpty())
        m_settings->remove(key(m_selected, name));
    else
        m_settings->setValue(key(m_selected, name), clean);
    return true;
}

QString DeploymentSettings::colour() const
{
    const QString text = value(QStringLiteral("colour"));
    // Names and short forms are also valid colours, so the text is brought to the "#rrggbb" form:
    // "red" becomes "#ff0000".
    return text.isEmpty() ? greyColour : QColor(text).name();
}

bool DeploymentSettings::isProduction() const
{
    return isYes(value(QStringLiteral("production")));
}

int DeploymentSettings::requestTimeoutSeconds() const
{
    const QString text = value(QStringLiteral("requestTimeoutSeconds"));
    // An unset or refused value arrives here as an empty text, which is no number, and so gives
    // the default.
    return isUsableTimeout(text) ? text.toInt() : ApiConfig::kDefaultRequestTimeoutSeconds;
}

bool DeploymentSettings::isUsableTimeout(const QString &text)
{
    bool whole = false;
    const int seconds = text.toInt(&whole);
    // "30s" and "2.5" fail the conversion, as does a number too large for an int; 0 and 601
    // convert but lie outside the range.
    return whole && seconds >= 1 && seconds <= 600;
}

CredentialStore DeploymentSettings::credentialsFor(const CredentialStore &console) const
{
    // With the service "kavro-tool", the profile "UAT" gets "kavro-tool/UAT", so two profiles
    // never share a token. A profile without the mark reads as false and gets its own service too.
    if (m_selected.isEmpty() || m_settings->value(key(m_selected, ownEntriesName)).toBool())
        return console;
    return CredentialStore(console.service() + u'/' + m_selected);
}

void DeploymentSettings::takeOverOlderSettings()
{
    m_settings->beginGroup(olderGroup);
    const QStringList names = m_settings->childKeys();
    m_settings->endGroup();
    // Runs only while there are older values and no profile yet. A converted file has lost the
    // older group, so opening it again changes nothing.
    if (names.isEmpty() || !profileNames().isEmpty())
        return;
    // Every value is kept as it stands, refused ones too: the operator sees
    // the refusal and corrects it, nothing is dropped on the way.
    for (const QString &name : names)
        m_settings->setValue(key(defaultProfile, name), m_settings->value(olderGroup + u'/' + name));
    // The older console kept its secrets under the plain service name, and this mark makes the
    // converted profile go on reading them there.
    m_settings->setValue(key(defaultProfile, ownEntriesName), true);
    m_settings->setValue(activeKey, defaultProfile);
    m_settings->remove(olderGroup);
    m_settings->sync();
}

bool DeploymentSettings::sync()
{
    m_settings->sync();
    // Read after the sync, because a failed write shows in the status only then.
    return m_settings->status() == QSettings::NoError;
}

QString DeploymentSettings::fileName() const
{
    return m_settings->fileName();
}
