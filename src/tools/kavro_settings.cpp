// Provisions the console's deployment settings from scripts:
//   kavro-settings [--profile <p>] set <name> <value>    a plain value (empty value removes it)
//   kavro-settings [--profile <p>] set-secret <name>     a secret, read from standard input
//   kavro-settings [--profile <p>] remove-secret <name>
//   kavro-settings [--profile <p>] show                  every name, secrets masked
//   kavro-settings use <p>                               makes a profile the active one
//   kavro-settings profiles                              the profiles, the active one marked
// Without --profile the active profile is meant. `set` on a profile that does
// not exist creates it; the first profile becomes the active one.
// Uses the console's own settings file and credential store.

#include "services/settings/CredentialStore.h"
#include "services/settings/DeploymentSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <QCoro/QCoroTask>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: kavro-settings [--profile <profile>] set <name> <value>\n"
               "       kavro-settings [--profile <profile>] set-secret <name>   (the value is read from standard input)\n"
               "       kavro-settings [--profile <profile>] remove-secret <name>\n"
               "       kavro-settings [--profile <profile>] show\n"
               "       kavro-settings use <profile>\n"
               "       kavro-settings profiles\n"
               "Without --profile the active profile is meant.\n",
               stderr);
    std::fprintf(stderr, "plain names: %s\nsecret names: %s\n",
                 qUtf8Printable(DeploymentSettings::plainNames().join(u' ')),
                 qUtf8Printable(DeploymentSettings::secretNames().join(u' ')));
    return 2;
}

int fail(const QString &text)
{
    std::fprintf(stderr, "kavro-settings: %s\n", qUtf8Printable(text));
    return 1;
}

QString readSecretFromStdin()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(input.readAll());
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

// QCoro::waitFor never returns when the awaited task throws, so every store
// operation below catches inside its own coroutine and reports a text.
// The store's error text, or an empty text when the operation succeeded.
QCoro::Task<QString> errorOf(QCoro::Task<void> operation)
{
    try {
        co_await std::move(operation);
    } catch (const CredentialStoreError &error) {
        co_return QString::fromStdString(error.what());
    }
    co_return QString();
}

// "(stored)", "(not set)" or "(unavailable: why)": never the value itself.
QCoro::Task<QString> secretState(CredentialStore store, QString name)
{
    try {
        const bool stored = (co_await store.read(name)).has_value();
        co_return stored ? QStringLiteral("(stored)") : QStringLiteral("(not set)");
    } catch (const CredentialStoreError &error) {
        co_return QStringLiteral("(unavailable: %1)").arg(QString::fromStdString(error.what()));
    }
}

int set(DeploymentSettings &settings, const QString &name, const QString &value)
{
    if (!DeploymentSettings::isPlainName(name))
        return fail(DeploymentSettings::isSecretName(name)
                        ? QStringLiteral("%1 is a secret: use set-secret and standard input").arg(name)
                        : QStringLiteral("unknown setting %1").arg(name));
    if (const auto refusal = DeploymentSettings::refusal(name, value))
        return fail(*refusal);
    settings.setValue(name, value);
    if (!settings.sync())
        return fail(QStringLiteral("cannot write %1").arg(settings.fileName()));
    return 0;
}

int setSecret(const DeploymentSettings &settings, const QString &name)
{
    if (!DeploymentSettings::isSecretName(name))
        return fail(QStringLiteral("%1 is not a secret setting").arg(name));
    // The profile's first plain value decides where its secrets live.
    if (!settings.profileNames().contains(settings.selectedProfile()))
        return fail(QStringLiteral("no profile named \"%1\" yet: set its apiBaseUrl first").arg(settings.selectedProfile()));
    const QString value = readSecretFromStdin();
    if (value.isEmpty())
        return fail(QStringLiteral("no value on standard input for %1").arg(name));
    const CredentialStore store = settings.credentialsFor(CredentialStore{});
    const QString error = QCoro::waitFor(errorOf(store.write(name, value)));
    return error.isEmpty() ? 0 : fail(error);
}

int removeSecret(const DeploymentSettings &settings, const QString &name)
{
    if (!DeploymentSettings::isSecretName(name))
        return fail(QStringLiteral("%1 is not a secret setting").arg(name));
    const CredentialStore store = settings.credentialsFor(CredentialStore{});
    const QString error = QCoro::waitFor(errorOf(store.remove(name)));
    return error.isEmpty() ? 0 : fail(error);
}

int show(const DeploymentSettings &settings)
{
    QTextStream out(stdout);
    out << "settings file: " << settings.fileName() << '\n';
    out << "profile: " << settings.selectedProfile()
        << (settings.selectedProfile() == settings.activeProfile() ? " (active)" : "") << '\n';
    for (const QString &name : DeploymentSettings::plainNames())
        out << name << " = " << settings.value(name) << '\n';
    for (const QString &refusal : settings.refusedValues())
        out << "refused: " << refusal << '\n';
    int status = settings.refusedValues().isEmpty() ? 0 : 1;
    const CredentialStore store = settings.credentialsFor(CredentialStore{});
    for (const QString &name : DeploymentSettings::secretNames()) {
        const QString shown = QCoro::waitFor(secretState(store, name));
        if (shown.startsWith(QStringLiteral("(unavailable")))
            status = 1;
        out << name << " = " << shown << '\n';
    }
    return status;
}

int use(DeploymentSettings &settings, const QString &profile)
{
    if (!settings.setActiveProfile(profile))
        return fail(QStringLiteral("no profile named %1").arg(profile));
    return settings.sync() ? 0 : fail(QStringLiteral("cannot write %1").arg(settings.fileName()));
}

int listProfiles(const DeploymentSettings &settings)
{
    QTextStream out(stdout);
    for (const QString &name : settings.profileNames())
        out << (name == settings.activeProfile() ? "* " : "  ") << name << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KAVRO"));
    QCoreApplication::setApplicationName(QStringLiteral("kavro-tool"));

    QStringList args = app.arguments().mid(1);
    DeploymentSettings settings;
    if (args.value(0) == u"--profile") {
        const QString profile = args.value(1);
        if (const auto refusal = DeploymentSettings::profileNameRefusal(profile))
            return fail(*refusal);
        settings.selectProfile(profile);
        args = args.mid(2);
    }
    const QString command = args.value(0);
    if (command == u"set" && args.size() == 3)
        return set(settings, args[1], args[2]);
    if (command == u"set-secret" && args.size() == 2)
        return setSecret(settings, args[1]);
    if (command == u"remove-secret" && args.size() == 2)
        return removeSecret(settings, args[1]);
    if (command == u"show" && args.size() == 1)
        return show(settings);
    if (command == u"use" && args.size() == 2)
        return use(settings, args[1]);
    if (command == u"profiles" && args.size() == 1)
        return listProfiles(settings);
    return usage();
}
