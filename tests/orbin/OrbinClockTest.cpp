// The orbin's period clock ticking through a day: the period in play by the clock and the start times,
// a clock put back, midnight, and ticks that come while an error report is open.
#include "tests/orbin/LiveDayFixture.h"

#include "core/Game.h"
#include "core/GameControls.h"
#include "core/Items.h"
#include "core/Settings.h"
#include "dialogs/dlgSettings.h"
#include "orbin/OrbinTimers.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

TEST_F(LiveDay, ThePeriodChangesOnlyAfterItsStartTimeAndItsButtonIsColoured) {
    tickAt(at(7, 11, 0, 0));
    EXPECT_TRUE(gGame->Running());
    EXPECT_TRUE(gGame->PeriodRunning());
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(1));
    EXPECT_EQ(periodColour(0), OrbinTimers::PeriodInPlayColor);
    EXPECT_EQ(periodColour(1), OrbinTimers::PeriodButtonColor);

    tickAt(at(7, 11, 0, 1));
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(2));
    EXPECT_EQ(periodColour(0), OrbinTimers::PeriodButtonColor);
    EXPECT_EQ(periodColour(1), OrbinTimers::PeriodInPlayColor);
    EXPECT_EQ(gGame->controls().lblRemainingOfPeriod.caption, QStringLiteral("45"));

    // The clock is armed again for just after the next full minute.
    auto* timer = control<QTimer>("timCheckPeriod");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 59000 + PeriodClock::TickDelayMs);
}

// Counts the drawings of the orbin's controls. A drawing of the orbin goes to every control it marked
// since the one before; a marker control that is always marked shows when a drawing has been done.
class Drawings : public QObject {
public:
    explicit Drawings(QWidget* window) : m_window(window), m_marker(new QWidget(window)) {
        // Opaque, so that what lies below it is not drawn with it.
        m_marker->setAttribute(Qt::WA_OpaquePaintEvent);
        m_marker->setGeometry(0, 0, 1, 1);
        m_marker->show();
        qApp->installEventFilter(this);
    }
    ~Drawings() override {
        qApp->removeEventFilter(this);
        delete m_marker;
    }
    // Lets the orbin draw what it has marked: afterwards drawn() counts the controls drawn since the last
    // call.
    void drawNow() {
        drawn.clear();
        m_markerDrawn = false;
        m_marker->update();
        QTRY_VERIFY_WITH_TIMEOUT(m_markerDrawn, 10000);
    }
    // Until the orbin stands drawn: what a redraw changed can take more than one drawing to reach.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            drawNow();
            if (drawn.isEmpty()) return;
        }
        ADD_FAILURE() << "the orbin keeps drawing: " << drawn.join(QLatin1Char(' ')).toStdString();
    }
    QStringList drawn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (watched == m_marker)
                m_markerDrawn = true;
            else if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == m_window)
                drawn << w->objectName();
        }
        return false;
    }

private:
    QWidget* m_window;
    QWidget* m_marker;
    bool m_markerDrawn = false;
};

TEST_F(LiveDay, AMinuteThatChangesNothingOnTheOrbinDrawsNothing) {
    tickAt(at(7, 10, 5, 0, 250));
    Drawings drawings(floater);
    drawings.settle();
    tickAt(at(7, 10, 6, 0, 250));
    drawings.drawNow();
    EXPECT_EQ(drawings.drawn, QStringList()) << "the same period in play, no meeting due";
    // A new period is drawn.
    tickAt(at(7, 11, 0, 1));
    drawings.drawNow();
    EXPECT_TRUE(drawings.drawn.contains(QStringLiteral("Morning"))) << drawings.drawn.join(QLatin1Char(' '));
}

// The clock put back by hand a little across a period start: the game stays in the period in play until the
// clock has caught up; no task is carried forward, the running one runs on, the day's score stays.
TEST_F(LiveDay, AClockPutBackAcrossAPeriodStartKeepsThePeriodInPlayAndMovesNoTask) {
    tickAt(at(7, 14, 30, 0, 250));
    ASSERT_EQ(gGame->CurrentPeriod(), Integer(3));
    ASSERT_EQ(gItems->Period(5), QStringLiteral("3")); // carried into the period in play
    gGame->startTask(Integer(12));
    gGame->controls().labTodayScore.caption = QStringLiteral("17");

    for (const QDateTime& back : {at(7, 13, 30, 0, 250), at(7, 12, 0, 0, 250), at(7, 14, 0, 0, 250)}) {
        SCOPED_TRACE(back.toString().toStdString());
        tickAt(back);
        EXPECT_EQ(gGame->CurrentPeriod(), Integer(3));
        EXPECT_TRUE(gGame->PeriodRunning());
        EXPECT_EQ(periodColour(2), OrbinTimers::PeriodInPlayColor);
        for (const int id : {5, 12})
            EXPECT_EQ(gItems->Period(Integer(id)), QStringLiteral("3")) << id;
        EXPECT_EQ(gGame->RunningItemID(), Integer(12));
        EXPECT_EQ(gItems->getStatus(Integer(12)), QStringLiteral("started"));
        EXPECT_TRUE(control<QTimer>("TaskCountdown")->isActive());
    }
    // Caught up, the day goes on as before: the evening takes the undone tasks.
    tickAt(at(7, 18, 0, 1, 250));
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(4));
    EXPECT_EQ(gItems->Period(Integer(5)), QStringLiteral("4"));

    // Put back from the evening: the day does not end, nor does its score go.
    tickAt(at(7, 17, 0, 0, 250));
    EXPECT_TRUE(gGame->Running());
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(4));
    EXPECT_EQ(gGame->controls().labTodayScore.caption, QStringLiteral("17"));
    EXPECT_FALSE(log().contains(QStringLiteral("The game and day have ended")));

    // The next day begins as ever, with the evening ended.
    tickAt(at(8, 0, 0, 0, 250));
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(1));
    EXPECT_TRUE(
        log().contains(QStringLiteral("The game and day have ended! Your total score for today: 17")));
    EXPECT_EQ(gItems->Date_(Integer(5)), QDate(2026, 12, 8));
}

// The clock put back further, a day for instance: the game takes the clock's period and day at once, and
// still carries no task forward nor ends the day.
TEST_F(LiveDay, AClockPutBackFarTakesTheClocksPeriodAndCarriesNoTaskForward) {
    tickAt(at(8, 15, 0, 0, 250));
    ASSERT_EQ(gGame->CurrentPeriod(), Integer(3));
    ASSERT_EQ(gItems->Date_(Integer(5)), QDate(2026, 12, 8)); // carried into the period in play
    gGame->startTask(Integer(12));
    gGame->controls().labTodayScore.caption = QStringLiteral("17");
    auto expectNothingMoved = [&] {
        for (const int id : {5, 12, 13}) {
            EXPECT_EQ(gItems->Date_(Integer(id)), QDate(2026, 12, 8)) << id;
            EXPECT_EQ(gItems->Period(Integer(id)), QStringLiteral("3")) << id;
        }
        EXPECT_EQ(gGame->RunningItemID(), Integer(12));
        EXPECT_TRUE(gGame->Running());
        EXPECT_EQ(gGame->controls().labTodayScore.caption, QStringLiteral("17"));
        EXPECT_FALSE(log().contains(QStringLiteral("The game and day have ended")));
    };

    tickAt(at(7, 10, 0, 0, 250)); // corrected back by a day and more
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(1));
    EXPECT_TRUE(gGame->PeriodRunning());
    EXPECT_EQ(periodColour(0), OrbinTimers::PeriodInPlayColor);
    expectNothingMoved();
    // From there the periods follow the clock as ever.
    tickAt(at(7, 11, 0, 1, 250));
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(2));
    expectNothingMoved();

    // Back within the day, five hours: the same.
    tickAt(at(7, 19, 0, 0, 250));
    ASSERT_EQ(gGame->CurrentPeriod(), Integer(4));
    tickAt(at(7, 14, 0, 1, 250));
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(3));
    expectNothingMoved();
    // A minute more than the step that is waited out (two hours before the afternoon starts).
    tickAt(at(7, 11, 59, 0, 250));
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(2));
    expectNothingMoved();
}

// Summer time ends where a period starts in the hour that comes round again.
TEST_F(LiveDay, TheHourThatComesRoundAgainInAutumnKeepsThePeriodInPlay) {
    gSettings->setStartTimePeriod2(QStringLiteral("02:30"));
    gSettings->setStartTimePeriod3(QStringLiteral("11:00"));
    tickAt(at(7, 2, 59, 0, 250));
    ASSERT_EQ(gGame->CurrentPeriod(), Integer(2));
    gGame->startTask(Integer(5));
    tickAt(at(7, 2, 0, 0, 250)); // 03:00 became 02:00
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(2));
    EXPECT_EQ(gItems->Period(Integer(5)), QStringLiteral("2"));
    EXPECT_EQ(gItems->Period(Integer(12)), QStringLiteral("2"));
    EXPECT_EQ(gGame->RunningItemID(), Integer(5));
    tickAt(at(7, 2, 31, 0, 250));
    tickAt(at(7, 3, 0, 0, 250));
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(2));
    EXPECT_EQ(gItems->Period(Integer(12)), QStringLiteral("2"));
}

TEST_F(LiveDay, ABadStartTimeIsReportedOnceATickAndTheRemindersStillCome) {
    gSettings->setStartTimePeriod3(QStringLiteral("two o'clock"));
    tickAt(at(7, 10, 1, 0, 250));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral(" - frmFloater.timCheckPeriod_Timer: 13")));
    EXPECT_EQ(prompter.boxes[0].title, QStringLiteral("Quorvane error"));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Standup")}));
    EXPECT_TRUE(control<QTimer>("timCheckPeriod")->isActive()) << "the clock keeps running";
}

TEST_F(LiveDay, AfterMidnightTheOrbinShowsTheNewDayUnlessAnotherDayWasChosen) {
    floater->expandFloater();
    tickAt(at(7, 23, 59, 0, 250));
    ASSERT_EQ(floater->shownDate(), QDate(2026, 12, 7));
    tickAt(at(8, 0, 0, 0, 250));
    EXPECT_EQ(floater->shownDate(), QDate(2026, 12, 8));
    EXPECT_EQ(control<QLabel>("lblDate")->text(),
              QLocale().toString(QDate(2026, 12, 8), QLocale::ShortFormat));
    EXPECT_EQ(gItems->SelectedPeriod(), gGame->CurrentPeriod());
    // The new day's own task, and yesterday's undone ones carried over to it.
    QStringList shown;
    for (int n = 1; n <= 4; ++n)
        shown << control<QLabel>(QStringLiteral("txtTodo_%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1())
                     ->text();
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("Write the quarterly report"), QStringLiteral("Report & summary"),
                           QStringLiteral("Tomorrow's task"), QString()}));

    // A day chosen by the user stays chosen over midnight.
    floater->setShownDate(QDate(2026, 12, 20));
    tickAt(at(9, 0, 0, 0, 250));
    EXPECT_EQ(floater->shownDate(), QDate(2026, 12, 20));
}

TEST_F(LiveDay, TicksBehindAnOpenErrorReportAreSkippedNotStacked) {
    gGame->controls().txtTaskMinutes.caption = QStringLiteral("10");
    gGame->controls().butStart.tag = QStringLiteral("no id");
    {
        BoxWithTicks boxes([&] { floater->TaskCountdown_Timer(); });
        floater->TaskCountdown_Timer();
        EXPECT_EQ(boxes.boxes.size(), 1);
    }
    {
        gSettings->setStartTimePeriod2(QStringLiteral("soon"));
        BoxWithTicks boxes([&] { floater->timCheckPeriod_Timer(); });
        floater->timCheckPeriod_Timer();
        EXPECT_EQ(boxes.boxes.size(), 1);
        EXPECT_TRUE(control<QTimer>("timCheckPeriod")->isActive());
    }
}

// The settings dialog takes only a lead above 0.
class StartTimes : public LiveDay {
protected:
    StartTimes() { lead = QByteArray(); }
};

// Start times moved by the user are no clock put back: the period they give comes into play at once, and
// the open tasks of the period that was in play go with it, whichever way the times moved.
TEST_F(StartTimes, NewStartTimesBringTheirPeriodIntoPlayWithTheOpenTasks) {
    tickAt(at(7, 11, 30, 0, 250));
    ASSERT_EQ(gGame->CurrentPeriod(), Integer(2));
    ASSERT_EQ(gItems->Period(Integer(5)), QStringLiteral("2"));
    gGame->getStatus();
    auto startPeriodTwoAt = [this](const char* time) {
        action("mnuSettings")->trigger();
        auto* settings = dynamic_cast<dlgSettings*>(forms::find(QStringLiteral("dlgSettings")));
        settings->txtTime(0)->setText(QString::fromLatin1(time));
        settings->btnApply_Click();
    };
    startPeriodTwoAt("13:45");
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(1));
    EXPECT_TRUE(gGame->PeriodRunning());
    EXPECT_EQ(periodColour(0), OrbinTimers::PeriodInPlayColor);
    for (const int id : {5, 12})
        EXPECT_EQ(gItems->Period(Integer(id)), QStringLiteral("1")) << id;
    EXPECT_TRUE(
        TestEnv::readFile(Items::itemsPath()).contains("<title>Write the quarterly report</title><period>1"));
    tickAt(at(7, 11, 31, 0, 250));
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(1));

    startPeriodTwoAt("11:00");
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(2));
    for (const int id : {5, 12})
        EXPECT_EQ(gItems->Period(Integer(id)), QStringLiteral("2")) << id;
}
