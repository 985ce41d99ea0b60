#include "FirstFrameReport.h"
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
    reportFirstFrame(app);

    DeploymentSettings settings;
    // A CA that cannot be read stops the start before any window; the system's
    // roots finish loading before the first request.
    auto trust = TrustStore::prepare(settings.extraCaFile());
    if (const auto *error = std::get_if<QString>(&trust)) {
        std::fprintf(stderr, "kavro-tool: %s\n", qUtf8Printable(*error));
        return 1;
    }

    MyApp root(settings, CredentialStore{});
    root.start(std::get<TrustStore::Pending>(std::move(trust)));
    return app.exec();
}
