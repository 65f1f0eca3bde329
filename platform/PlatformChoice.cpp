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
