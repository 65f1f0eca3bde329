#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// The window system the program asks the toolkit for, chosen before the application object is made. On a
// Wayland desktop that also runs X11 programs (XWayland: DISPLAY is set beside WAYLAND_DISPLAY), the X11
// one, and Wayland's only where the X server cannot be reached: only on X11 can the orbin keep itself above
// the other windows, open where it was left, and take the hide key. A platform the user names
// (QT_QPA_PLATFORM, or -platform among the arguments) is honoured. Empty: the toolkit's own choice stands.
QByteArray preferredPlatform(const QProcessEnvironment& environment, const QStringList& arguments);
