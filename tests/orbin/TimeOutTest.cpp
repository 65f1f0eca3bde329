// The time-out: its countdown, its end and its button.
#include "tests/orbin/LiveDayFixture.h"

#include "core/Game.h"
#include "core/GameControls.h"
#include "platform/Prompter.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// A prompter that notes how the time-out stood whenever a box came up.
class TimeOutWitness final : public Prompter {
public:
    // Puts itself in as the prompter for its lifetime and takes itself out on destruction.
    TimeOutWitness() { setPrompter(this); }
    ~TimeOutWitness() override { setPrompter(nullptr); }
    Answer messageBox(const QString& text, Buttons, Icon icon, const QString& title) override {
        boxes << text + QStringLiteral(" | ") + title;
        icons << icon;
        // Records the game's time-out state and the watched timer's state as each box comes up.
        // With no timer set, the timer state is recorded as false.
        timeOutAtBox << gGame->isTimeOut();
        timerAtBox << (timer && timer->isActive());
        // Every box is answered OK.
        return OK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<qint64> chooseColor(qint64) override { return std::nullopt; }
    void beep() override {}

    QTimer* timer = nullptr;
    QStringList boxes;
    QList<Icon> icons;
    QList<bool> timeOutAtBox;
    QList<bool> timerAtBox;
};

} // namespace

TEST_F(LiveDay, WithTwoMinutesLeftTheTicksShowOneThenZeroThenEndTheTimeOutBeforeTheBox) {
    TimeOutWitness witness;
    witness.timer = control<QTimer>("timTimeOut");
    gGame->startPeriod(Integer(1));
    // Each tick takes a minute off: 2 becomes 1, then 0. The third tick, at 0, ends the time-out.
    gGame->setTimeoutMinutesLeft(Integer(2));
    floater->butTimeout_Click();
    ASSERT_TRUE(gGame->isTimeOut());
    EXPECT_TRUE(witness.timer->isActive());
    EXPECT_TRUE(control<QFrame>("fraTimeOut")->isVisibleTo(floater));

    floater->timTimeOut_Timer();
    EXPECT_EQ(control<QLabel>("lblTimeOut")->text(), QStringLiteral("1"));
    floater->timTimeOut_Timer();
    EXPECT_EQ(control<QLabel>("lblTimeOut")->text(), QStringLiteral("0"));
    EXPECT_TRUE(gGame->isTimeOut());
    EXPECT_TRUE(witness.boxes.isEmpty());

    floater->timTimeOut_Timer();
    ASSERT_EQ(witness.boxes, QStringList{QStringLiteral("Your timeout have ended! | QuorvaneTime out")});
    EXPECT_EQ(witness.icons, QList<Prompter::Icon>{Prompter::Icon::Information});
    EXPECT_EQ(witness.timeOutAtBox, QList<bool>{false}) << "ended before the box";
    EXPECT_EQ(witness.timerAtBox, QList<bool>{false}) << "its timer stopped before the box";
    EXPECT_EQ(gGame->timeoutMinutesLeft(), Integer(0));
    EXPECT_EQ(control<QPushButton>("butTimeout")->text(), QStringLiteral("T"));
    // The day's minutes are all used, so the button stays disabled.
    EXPECT_FALSE(control<QPushButton>("butTimeout")->isEnabled()) << "the day's budget is spent";
    EXPECT_FALSE(control<QFrame>("fraTimeOut")->isVisibleTo(floater));
}

TEST_F(LiveDay, TheTimeOutButtonEndsATimeOutUnlessItReadsACapitalT) {
    gGame->startPeriod(Integer(1));
    floater->butTimeout_Click();
    ASSERT_TRUE(gGame->isTimeOut());
    EXPECT_EQ(control<QPushButton>("butTimeout")->text(), QStringLiteral("R"));
    // The caption is set to a lower-case "t", and controlsChanged lets the button take it. Since
    // that is not a capital T, the click ends the time-out.
    gGame->controls().butTimeout.caption = QStringLiteral("t");
    floater->controlsChanged();
    floater->butTimeout_Click();
    EXPECT_FALSE(gGame->isTimeOut());
}
