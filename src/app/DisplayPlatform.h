#pragma once

#include <QByteArray>
#include <QByteArrayList>

// Which of Qt's display platforms the console asks for when its caller chose
// none. A click outside a dialog closes the dialog; Qt drops presses on a
// window a dialog blocks before any filter sees them, and only X11 lets the
// console read them first (see OutsideClickCloser). So in a Wayland session
// that also offers X11 (XWayland, DISPLAY set) the console runs on X11, as Qt
// itself does on GNOME; QT_QPA_PLATFORM or -platform still choose otherwise.
struct DisplayEnvironment
{
    QByteArray qpaPlatform;    // QT_QPA_PLATFORM
    QByteArray sessionType;    // XDG_SESSION_TYPE
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray display;        // DISPLAY
    QByteArrayList arguments;  // the command line
};

// The platform to ask for, or an empty array to leave Qt's own choice.
QByteArray preferredPlatform(const DisplayEnvironment &environment);

// Reads the process's environment and command line and sets QT_QPA_PLATFORM
// when preferredPlatform() says so. Call before the application object exists.
void choosePlatform(int argc, char *argv[]);
