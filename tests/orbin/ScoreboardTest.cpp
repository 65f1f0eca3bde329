// The scoreboard: the period's countdown and when it hides itself.
#include "tests/orbin/LiveDayFixture.h"

#include "core/Game.h"
#include "core/GameControls.h"
#include "core/Settings.h"
#include "orbin/frmScoreboard.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>

TEST_F(LiveDay, TheScoreboardCountsThePeriodDownToZeroAndNoFurther) {
    frmScoreboard* board = frmScoreboard::instance();
    // Before any period the caption is "---", and a tick leaves it as it is.
    board->timPeriodCounter_Timer(); // "---": nothing to count
    EXPECT_EQ(gGame->controls().lblRemainingOfPeriod.caption, QStringLiteral("---"));

    // Starting period 1 starts the counting timer and turns on the game's switch for the hiding
    // timer, whose interval is 5001 ms.
    gGame->startPeriod(Integer(1));
    EXPECT_TRUE(board->timPeriodCounter()->isActive());
    EXPECT_TRUE(gGame->controls().timDisplayCounter.enabled);
    EXPECT_EQ(board->timDisplayCounter()->interval(), 5001);
    // One tick writes the same count, 44, to the scoreboard's label and to the orbin's
    // txtMinLeftOfPeriod.
    board->timPeriodCounter_Timer();
    EXPECT_EQ(board->findChild<QLabel*>(QStringLiteral("lblRemainingOfPeriod"))->text(),
              QStringLiteral("44"));
    EXPECT_EQ(control<QLabel>("txtMinLeftOfPeriod")->text(), QStringLiteral("44"));

    // Forced to 1, the count goes to 0 on the first tick and stays at 0 on the second, while the
    // period itself goes on running.
    gGame->controls().lblRemainingOfPeriod.caption = QStringLiteral("1");
    board->timPeriodCounter_Timer();
    board->timPeriodCounter_Timer();
    EXPECT_EQ(gGame->controls().lblRemainingOfPeriod.caption, QStringLiteral("0"));
    EXPECT_TRUE(gGame->PeriodRunning()) << "the countdown does not end the period";

    // A time-out pauses it.
    gGame->startTimeout();
    // The time-out stops the counting timer.
    EXPECT_FALSE(board->timPeriodCounter()->isActive());
}

// Nothing shows the scoreboard: while it is hidden, the timer that would hide it sleeps, and wakes nobody.
TEST_F(LiveDay, TheScoreboardsHidingTimerRunsOnlyWhileItIsUp) {
    // The game's enabled flag and the widget's timer are separate: the timer runs only while the
    // board is shown, and a tick that hides the board also stops it.
    gGame->startPeriod(Integer(1));
    frmScoreboard* board = frmScoreboard::instance();
    EXPECT_FALSE(board->isVisible());
    EXPECT_FALSE(board->timDisplayCounter()->isActive());
    board->show();
    EXPECT_TRUE(board->timDisplayCounter()->isActive());
    EXPECT_EQ(board->timDisplayCounter()->interval(), 5001);
    board->timDisplayCounter_Timer();
    EXPECT_FALSE(board->isVisible());
    EXPECT_FALSE(board->timDisplayCounter()->isActive());
    EXPECT_TRUE(gGame->controls().timDisplayCounter.enabled) << "the game's own switch stays as it set it";
}

// KeepOpen is read from the "ScoreBoard" section when the form activates; once it is set, the
// hiding tick leaves the board up, yet a click on the frame still hides it.
TEST_F(LiveDay, TheScoreboardHidesItselfUnlessKeptOpenAndKeepsTheBoxInTheSettings) {
    frmScoreboard* board = frmScoreboard::instance();
    EXPECT_FALSE(board->isVisible()) << "made hidden";
    board->show();
    board->timDisplayCounter_Timer();
    EXPECT_FALSE(board->isVisible());

    gSettings->putMySetting(QStringLiteral("KeepOpen"), QStringLiteral("1"), QStringLiteral("ScoreBoard"));
    board->Form_Activate();
    EXPECT_TRUE(board->keepOpen());
    board->show();
    board->timDisplayCounter_Timer();
    EXPECT_TRUE(board->isVisible());
    board->fraScoreBoard_Click();
    EXPECT_FALSE(board->isVisible());

    board->findChild<QCheckBox*>(QStringLiteral("chkKeepOpen"))->setChecked(false);
    board->unloadForm();
    // The value is read back with a default of 1, so the "0" can only have come from the unload
    // writing the cleared box.
    EXPECT_EQ(gSettings->getMySetting(QStringLiteral("KeepOpen"), QStringLiteral("ScoreBoard"), 1).toString(),
              QStringLiteral("0"));
}
