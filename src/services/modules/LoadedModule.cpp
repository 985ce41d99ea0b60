/*
 * Turns a module name and symbol into an address: the running program's path gives the candidate
 * folders, and the first one whose library loads and has the symbol wins. Found addresses are
 * cached; failures are not, so a later call searches again.
 */
#include "services/modules/LoadedModule.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace {

QString runningExecutable()
{
    // Resolves the link to the real file, so the folders follow the program's own location.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

QStringList LoadedModule::searchFolders(const QString &executablePath)
{
    const QString binFolder = QFileInfo(executablePath).absolutePath();
    QStringList folders{QDir::cleanPath(binFolder + QStringLiteral("/" KAVRO_MODULE_RELATIVE_DIR))};
    const QString buildFolder = QDir::cleanPath(QStringLiteral(KAVRO_BUILD_DIR));
    // The added "/" keeps a sibling such as /src/build2 from counting as inside /src/build.
    if (QDir::cleanPath(executablePath).startsWith(buildFolder + u'/'))
        folders << QDir::cleanPath(QStringLiteral(KAVRO_BUILD_MODULE_DIR));
    return folders;
}

void *LoadedModule::entryPoint(const QString &name, const char *symbol, QString *error)
{
    static QMutex mutex;
    static QHash<QString, void *> found; // name + symbol → address; modules stay loaded
    const QString key = name + u'/' + QLatin1String(symbol);
    // Held through the load as well, so threads asking together search one after another.
    const QMutexLocker lock(&mutex);
    if (void *address = found.value(key))
        return address;

    QStringList reasons;
    for (const QString &folder : searchFolders(runningExecutable())) {
        const QString path = folder + u'/' + name + QStringLiteral(".so");
        if (!QFileInfo::exists(path)) {
            reasons << QStringLiteral("%1 does not exist").arg(path);
            continue;
        }
        QLibrary library(path);
        if (!library.load()) {
            reasons << library.errorString();
            continue;
        }
        // Destroying a QLibrary does not unload it, so the address outlives `library`.
        if (void *address = reinterpret_cast<void *>(library.resolve(symbol))) {
            found.insert(key, address);
            return address;
        }
        reasons << QStringLiteral("%1 has no entry point %2").arg(path, QLatin1String(symbol));
    }
    if (error)
        *error = QStringLiteral("The module %1 could not be loaded: %2").arg(name, reasons.join(QStringLiteral("; ")));
    return nullptr;
}
