// Provisions the console's deployment settings from scripts:
//   kavro-settings set <name> <value>    a plain value (empty value removes it)
//   kavro-settings set-secret <name>     a secret, read from standard input
//   kavro-settings remove-secret <name>
//   kavro-settings show                  every name, secrets masked
// Uses the console's own settings file and credential store.

#include "services/CredentialStore.h"
#include "services/DeploymentSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <QCoro/QCoroTask>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: kavro-settings set <name> <value>\n"
               "       kavro-settings set-secret <name>   (the value is read from standard input)\n"
               "       kavro-settings remove-secret <name>\n"
               "       kavro-settings show\n",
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
QCoro::Task<QString> secretState(QString name)
{
    try {
        const bool stored = (co_await CredentialStore{}.read(name)).has_value();
        co_return stored ? QStringLiteral("(stored)") : QStringLiteral("(not set)");
    } catch (const CredentialStoreError &error) {
        co_return QStringLiteral("(unavailable: %1)").arg(QString::fromStdString(error.what()));
    }
}

int set(const QString &name, const QString &value)
{
    if (!DeploymentSettings::isPlainName(name))
        return fail(DeploymentSettings::isSecretName(name)
                        ? QStringLiteral("%1 is a secret: use set-secret and standard input").arg(name)
                        : QStringLiteral("unknown setting %1").arg(name));
    DeploymentSettings settings;
    settings.setValue(name, value);
    if (!settings.sync())
        return fail(QStringLiteral("cannot write %1").arg(settings.fileName()));
    return 0;
}

int setSecret(const QString &name)
{
    if (!DeploymentSettings::isSecretName(name))
        return fail(QStringLiteral("%1 is not a secret setting").arg(name));
    const QString value = readSecretFromStdin();
    if (value.isEmpty())
        return fail(QStringLiteral("no value on standard input for %1").arg(name));
    const CredentialStore store;
    const QString error = QCoro::waitFor(errorOf(store.write(name, value)));
    return error.isEmpty() ? 0 : fail(error);
}

int removeSecret(const QString &name)
{
    if (!DeploymentSettings::isSecretName(name))
        return fail(QStringLiteral("%1 is not a secret setting").arg(name));
    const CredentialStore store;
    const QString error = QCoro::waitFor(errorOf(store.remove(name)));
    return error.isEmpty() ? 0 : fail(error);
}

int show()
{
    DeploymentSettings settings;
    QTextStream out(stdout);
    out << "settings file: " << settings.fileName() << '\n';
    for (const QString &name : DeploymentSettings::plainNames())
        out << name << " = " << settings.value(name) << '\n';
    int status = 0;
    for (const QString &name : DeploymentSettings::secretNames()) {
        const QString shown = QCoro::waitFor(secretState(name));
        if (shown.startsWith(QStringLiteral("(unavailable")))
            status = 1;
        out << name << " = " << shown << '\n';
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KAVRO"));
    QCoreApplication::setApplicationName(QStringLiteral("kavro-tool"));

    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    if (command == u"set" && args.size() == 3)
        return set(args[1], args[2]);
    if (command == u"set-secret" && args.size() == 2)
        return setSecret(args[1]);
    if (command == u"remove-secret" && args.size() == 2)
        return removeSecret(args[1]);
    if (command == u"show" && args.size() == 1)
        return show();
    return usage();
}
