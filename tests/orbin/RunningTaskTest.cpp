// The running task's minute countdown, its button and the score beside it.
#include "tests/orbin/LiveDayFixture.h"

#include "core/Game.h"
#include "core/GameControls.h"
#include "core/Items.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

TEST_F(LiveDay, ARunningTasksMinutesGoBelowZeroOnTheButton) {
    gGame->startTask(Integer(5));
    ASSERT_EQ(gGame->controls().txtTaskMinutes.caption, QStringLiteral("1"));
    EXPECT_TRUE(control<QTimer>("TaskCountdown")->isActive());
    floater->TaskCountdown_Timer();
    EXPECT_EQ(gGame->controls().txtTaskMinutes.caption, QStringLiteral("0"));
    floater->TaskCountdown_Timer();
    EXPECT_EQ(gGame->controls().txtTaskMinutes.caption, QStringLiteral("-1"));
    EXPECT_EQ(control<QPushButton>("butStart")->text(), QStringLiteral("Write the quarterly report (-1)"));

    // A time-out holds the count; colouring and the score still run.
    gGame->controls().labTodayScore.caption = QStringLiteral("7");
    gGame->startTimeout();
    ASSERT_TRUE(gGame->isTimeOut());
    floater->TaskCountdown_Timer();
    EXPECT_EQ(gGame->controls().txtTaskMinutes.caption, QStringLiteral("-1"));
    EXPECT_EQ(control<QLabel>("lblStats")->text(), QStringLiteral("7 "));
}

TEST_F(LiveDay, ATitlesAmpersandStaysACharacterOnTheButtonEveryMinute) {
    auto* start = control<QPushButton>("butStart");
    gGame->startTask(Integer(12));
    EXPECT_EQ(start->text(), QStringLiteral("Report && summary (30)"));
    floater->TaskCountdown_Timer();
    EXPECT_EQ(start->text(), QStringLiteral("Report && summary (29)"));
    gGame->startTimeout();
    gGame->stopTimeout();
    EXPECT_EQ(start->text(), QStringLiteral("Report && summary (30)"));
}

TEST_F(LiveDay, StartTaskWithNoRunningTaskShowsAndHidesTheTasks) {
    // A time-out that ends with no task running leaves "&Start Task" on the button.
    gGame->startPeriod(Integer(1));
    gGame->startTimeout();
    gGame->stopTimeout();
    auto* start = control<QPushButton>("butStart");
    ASSERT_EQ(start->text(), QStringLiteral("&Start Task"));
    floater->shrinkFloater();
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_FALSE(floater->isShrunk());
    EXPECT_EQ(start->text(), QStringLiteral("&Hide tasks"));
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(floater->isShrunk());
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditTaskDetails")));
}

TEST_F(LiveDay, TheScoreKeepsOneBlankUpToNinetyNineAfterACountdownTick) {
    auto* stats = control<QLabel>("lblStats");
    gGame->controls().labTodayScore.caption = QStringLiteral("99");
    floater->TaskCountdown_Timer();
    EXPECT_EQ(stats->text(), QStringLiteral("99 "));
    gGame->controls().labTodayScore.caption = QStringLiteral("100");
    floater->TaskCountdown_Timer();
    EXPECT_EQ(stats->text(), QStringLiteral("100"));
    // No running task: the empty minutes are left alone.
    gGame->controls().txtTaskMinutes.caption = QString();
    floater->TaskCountdown_Timer();
    EXPECT_EQ(gGame->controls().txtTaskMinutes.caption, QString());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(LiveDay, TheRunningTaskButtonOpensTheRunningTask) {
    gGame->startTask(Integer(5));
    gItems->setCurrentID(Integer(1));
    gItems->setSelectedPeriod(Integer(3)); // another period shown
    control<QPushButton>("butStart")->click();
    EXPECT_EQ(gItems->currentID(), Integer(5));
    FormPort* dialog = forms::find(QStringLiteral("dlgEditTaskDetails"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dynamic_cast<QWidget*>(dialog)->isVisible());

    // A task caption whose id is gone is reported, and no dialog opens.
    dialog->unloadForm();
    gGame->controls().butStart.tag.clear();
    floater->controlsChanged();
    floater->butStart_Click();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral(" - frmFloater.butStart_Click: 13")));
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditTaskDetails")));
}

// The running task's minutes are on the disk with the day as they pass, for a run ended without its quit.
TEST_F(LiveDay, EachMinuteOfTheRunningTaskIsWrittenWithTheDay) {
    gGame->getStatus();
    gGame->startTask(Integer(12));
    floater->TaskCountdown_Timer();
    floater->TaskCountdown_Timer();
    const QByteArray status = TestEnv::readFile(env.dataDir() + QStringLiteral("status.ini"));
    EXPECT_TRUE(status.endsWith(",12,28,0\r\n")) << status.constData();
}
