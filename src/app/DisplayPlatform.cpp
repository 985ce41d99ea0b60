/*
 * Decides whether Qt should be steered to X11 and passes the decision on through the environment.
 * The decision works on a plain struct, so it can be run without touching the real process.
 */
#include "DisplayPlatform.h"

#include <QtGlobal>

QByteArray preferredPlatform(const DisplayEnvironment &environment)
{
    // Without DISPLAY there is no X11 server to ask for.
    if (!environment.qpaPlatform.isEmpty() || environment.display.isEmpty())
        return {};
    for (const QByteArray &argument : environment.arguments) {
        if (argument == "-platform" || argument == "--platform" || argument.startsWith("-platform=")
            || argument.startsWith("--platform="))
            return {};
    }
    // Either sign of Wayland is enough; a plain X11 session gets the empty array.
    const bool wayland = environment.sessionType == "wayland" || !environment.waylandDisplay.isEmpty();
    return wayland ? QByteArray("xcb") : QByteArray();
}

void choosePlatform(int argc, char *argv[])
{
    DisplayEnvironment environment{qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                                   qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), {}};
    for (int i = 1; i < argc; ++i)
        environment.arguments.append(QByteArray(argv[i]));
    const QByteArray platform = preferredPlatform(environment);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}
