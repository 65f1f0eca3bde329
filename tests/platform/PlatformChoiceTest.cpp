/*
 * Checks the choice of Qt platform plugin: with both a Wayland and an X display in the
 * environment, and no platform named by QT_QPA_PLATFORM or a -platform argument, the X11 plugin is
 * preferred with Wayland as fallback; otherwise nothing is chosen. PlatformArguments puts that
 * choice into an argument vector right after the program's name.
 */
#include "platform/PlatformChoice.h"

#include <gtest/gtest.h>

TEST(PlatformChoice, OnWaylandWithXWaylandTheX11OneUnlessTheUserNamesOne) {
    const QStringList plain{QStringLiteral("Quorvane")};
    QProcessEnvironment desktop;
    desktop.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    desktop.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    EXPECT_EQ(preferredPlatform(desktop, plain), QByteArray("xcb;wayland"));
    EXPECT_EQ(preferredPlatform(desktop, {QStringLiteral("Quorvane"), QStringLiteral("-platform"),
                                          QStringLiteral("wayland")}),
              QByteArray());
    QProcessEnvironment named = desktop;
    named.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    EXPECT_EQ(preferredPlatform(named, plain), QByteArray());
    QProcessEnvironment withoutX = desktop;
    withoutX.remove(QStringLiteral("DISPLAY"));
    EXPECT_EQ(preferredPlatform(withoutX, plain), QByteArray()) << "no XWayland: Wayland it is";
}

TEST(PlatformChoice, TheChoiceIsPutAmongTheArgumentsAfterTheProgramsName) {
    QProcessEnvironment desktop;
    desktop.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    desktop.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    char name[] = "Welcome", option[] = "-reverse";
    char* argv[] = {name, option, nullptr};
    auto texts = [](PlatformArguments& a) {
        QStringList t;
        for (int i = 0; i < a.count(); ++i)
            t << QString::fromLocal8Bit(a.values()[i]);
        // Like argv, the values end with a null pointer one past count().
        EXPECT_EQ(a.values()[a.count()], nullptr);
        return t;
    };
    PlatformArguments onWayland(2, argv, desktop);
    EXPECT_EQ(texts(onWayland), QStringList({"Welcome", "-platform", "xcb;wayland", "-reverse"}));
    desktop.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    PlatformArguments named(2, argv, desktop);
    // With a platform named in the environment, no -platform pair is inserted and the arguments
    // pass through unchanged.
    EXPECT_EQ(texts(named), QStringList({"Welcome", "-reverse"}));
}
