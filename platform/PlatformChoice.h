#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <vector>

// The window system the program asks the toolkit for, chosen before the application object is made. On a
// Wayland desktop that also runs X11 programs (XWayland: DISPLAY is set beside WAYLAND_DISPLAY), the X11
// one, and Wayland's only where the X server cannot be reached: only on X11 can the orbin and the pages of
// the tour and the readers keep themselves above the other windows, and the orbin open where it was left
// and take the hide key. A platform the user names (QT_QPA_PLATFORM, or -platform among the arguments) is
// honoured. Empty: the toolkit's own choice stands.
QByteArray preferredPlatform(const QProcessEnvironment& environment, const QStringList& arguments);

// The program's arguments with the preferred platform asked for among them (the toolkit takes it out of
// them) rather than in the environment, which the programs started from this one would inherit. Made before
// the application object, which keeps the count and the arguments: this outlives it.
class PlatformArguments {
public:
    PlatformArguments(int argc, char** argv,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    PlatformArguments(const PlatformArguments&) = delete;
    PlatformArguments& operator=(const PlatformArguments&) = delete;

    int& count() { return m_count; }
    char** values() { return m_values.data(); }

private:
    QByteArray m_platform;
    std::vector<char*> m_values;
    int m_count = 0;
};
