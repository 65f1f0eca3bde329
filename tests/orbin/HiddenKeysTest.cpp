// The orbin's hidden keys, and Esc to the tray and back.
#include "tests/orbin/LiveDayFixture.h"

#include "core/Tray.h"
#include "orbin/HiddenKeys.h"

#include <QLineEdit>

TEST_F(LiveDay, HiddenKeysWorkWhicheverControlHasTheFocus) {
    floater->btnSearch_Click();
    auto* search = control<QLineEdit>("txtSearch");
    const QString typed = search->text();
    QTest::keyClick(search, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(forms::isLoaded(QStringLiteral("dlgFormList")));
    EXPECT_EQ(search->text(), typed);
    QTest::keyClick(floater, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(forms::isLoaded(QStringLiteral("dlgDebugSettings")));
    QTest::keyClick(floater, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditTaskDetails")));
}

TEST_F(LiveDay, EscSendsTheOrbinToTheTrayAndBackAndOnlyEscTurnsTheFlag) {
    bool trayShown = false;
    setTrayFormLoader([&] {
        trayShown = true;
        return true;
    });
    QTest::keyClick(floater, Qt::Key_Escape);
    EXPECT_TRUE(floater->hiddenKeys()->inTray());
    EXPECT_TRUE(trayShown);
    EXPECT_FALSE(floater->isVisible());
    // Brought back another way (the tray menu): the next Esc restores, the one after sends it away again.
    floater->show();
    QTest::keyClick(floater, Qt::Key_Escape);
    EXPECT_FALSE(floater->hiddenKeys()->inTray());
    EXPECT_TRUE(floater->isVisible());
    QTest::keyClick(floater, Qt::Key_Escape);
    EXPECT_TRUE(floater->hiddenKeys()->inTray());
    EXPECT_FALSE(floater->isVisible());
    setTrayFormLoader(nullptr);
}
