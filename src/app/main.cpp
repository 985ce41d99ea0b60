#include "models/MemoryPages.h"
#include "screens/MyApp.h"
#include "services/DeploymentSettings.h"
#include "services/TrustStore.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    returnLargeBuffersAtOnce();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KAVRO"));
    QApplication::setApplicationName(QStringLiteral("kavro-tool"));

    DeploymentSettings settings;
    // Trust comes before anything that could open a connection; without it
    // no window is shown.
    if (const auto error = TrustStore::install(settings.extraCaFile())) {
        std::fprintf(stderr, "kavro-tool: %s\n", qUtf8Printable(*error));
        return 1;
    }

    MyApp root(settings, CredentialStore{});
    root.start();
    return app.exec();
}
