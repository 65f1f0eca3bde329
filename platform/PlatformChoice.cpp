/*
 * Chooses the window system before the application object exists and builds the argument list the
 * toolkit reads. preferredPlatform gives way to a platform the user named, and asks for nothing
 * without DISPLAY or off Wayland. PlatformArguments puts its answer after the program's name and
 * ends the list with a null.
 */
#include "platform/PlatformChoice.h"

QByteArray preferredPlatform(const QProcessEnvironment& environment, const QStringList& arguments) {
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) return {};
    for (const QString& a : arguments)
        if (a == QStringLiteral("-platform") || a == QStringLiteral("--platform")) return {};
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty()) return {};
    const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
    // Wayland itself where the X server cannot be reached after all.
    return wayland ? QByteArrayLiteral("xcb;wayland") : QByteArray();
}

PlatformArguments::PlatformArguments(int argc, char** argv, const QProcessEnvironment& environment)
    : m_values(argv, argv + argc) {
    QStringList given;
    for (const char* a : m_values)
        given << QString::fromLocal8Bit(a);
    m_platform = preferredPlatform(environment, given);
    // Static and writable, so the pointer stays valid as long as the program runs.
    static char platformOption[] = "-platform";
    // After the program's name.
    if (!m_platform.isEmpty() && !m_values.empty())
        m_values.insert(m_values.begin() + 1, {platformOption, m_platform.data()});
    // Counted before the closing null, so values()[count()] is null, as in main's own argv.
    m_count = static_cast<int>(m_values.size());
    m_values.push_back(nullptr);
}
