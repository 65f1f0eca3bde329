// Meetings falling due on the period clock: their reminders at their minutes, round midnight, after the
// machine slept, and read from whatever the store holds.
#include "tests/orbin/LiveDayFixture.h"

#include "core/Game.h"
#include "core/Items.h"
#include "orbin/OrbinTimers.h"
#include "orbin/frmReminder.h"
#include "platform/Failure.h"
#include "platform/gui/WindowProcs.h"

#include "tests/support/ItemXml.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

TEST_F(LiveDay, TwoMeetingsAtOneMinuteRaiseTwoRemindersInListOrderOnce) {
    tickAt(at(7, 10, 0, 30));
    EXPECT_TRUE(reminders().isEmpty());
    // The tick comes late, past 10:01: the meetings of 10:01 are not skipped.
    tickAt(at(7, 10, 2, 0, 250));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Standup")}));
    const QString text = log();
    EXPECT_EQ(text.count(QStringLiteral(": Meeting Reminder: Budget")), 1);
    EXPECT_EQ(text.count(QStringLiteral(": Meeting Reminder: Standup")), 1);
    EXPECT_LT(text.indexOf(QStringLiteral("Reminder: Budget")),
              text.indexOf(QStringLiteral("Reminder: Standup")));
    // The first at the orbin's left edge just below its top row, the second just below the first; above
    // other windows, shown without taking the focus.
    const FormPort::Rect orbin = floater->twipGeometry();
    const QList<frmReminder*> up = reminders();
    EXPECT_EQ(up[0]->twipGeometry().left, orbin.left);
    EXPECT_EQ(up[0]->twipGeometry().top, orbin.top + frmFloater::ShrunkHeight);
    EXPECT_EQ(up[1]->twipGeometry().left, orbin.left);
    EXPECT_EQ(up[1]->twipGeometry().top, orbin.top + frmFloater::ShrunkHeight + up[0]->twipGeometry().height);
    for (frmReminder* r : up) {
        EXPECT_FALSE(r->geometry().intersects(topRow()));
        EXPECT_TRUE(r->isVisible());
        EXPECT_TRUE(r->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(windowprocs::isTopMost(r));
    }
    // Ticks again in the same minute, early or from start-up: never a second time.
    tickAt(at(7, 10, 2, 30));
    floater->timCheckPeriod_Timer();
    EXPECT_EQ(reminders().size(), 2);
}

TEST_F(LiveDay, MeetingsAroundMidnightAreEachRaisedOnTheirOwnDay) {
    tickAt(at(7, 23, 58, 30));
    tickAt(at(8, 0, 0, 0, 250));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Late call"), QStringLiteral("Night shift")}));
}

TEST_F(LiveDay, AMachineThatSleptThroughAMeetingRaisesItOnWakingWhileTheMeetingLasts) {
    tickAt(at(7, 9, 30, 10));
    // Woken during the hour the meetings of 10:01 last: both come up, each where it hides no other.
    tickAt(at(7, 10, 40, 40));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Standup")}));
    const QList<frmReminder*> up = reminders();
    ASSERT_EQ(up.size(), 2);
    EXPECT_FALSE(up[0]->frameGeometry().intersects(up[1]->frameGeometry()));
    EXPECT_EQ(up[0]->twipGeometry().left, floater->twipGeometry().left);
    EXPECT_EQ(up[0]->twipGeometry().top, floater->twipGeometry().top + frmFloater::ShrunkHeight);
}

TEST_F(LiveDay, MeetingsThatEndedDuringALongSleepAreLoggedNotRaised) {
    tickAt(at(7, 9, 30, 10));
    tickAt(at(8, 13, 0, 40));
    EXPECT_TRUE(reminders().isEmpty());
    const QString text = log();
    for (const char* title : {"Budget", "Standup", "Late call", "Night shift"})
        EXPECT_EQ(text.count(QStringLiteral(": Meeting Reminder: %1 (ended before it could be shown)")
                                 .arg(QLatin1String(title))),
                  1)
            << title;
    EXPECT_EQ(gGame->CurrentPeriod(), Integer(2));
}

namespace {

// The period clock with its meeting lookups counted, and made to fail on one day while failingOn is set.
class CountedTimers final : public OrbinTimers {
public:
    using OrbinTimers::OrbinTimers;
    mutable QList<QDate> lookups;
    QDate failingOn;

protected:
    QList<DueMeeting> meetingsOn(const QDate& date, const QTime& from, const QTime& to) const override {
        lookups << date;
        if (date == failingOn) throw Failure(err::OutOfMemory);
        return OrbinTimers::meetingsOn(date, from, to);
    }
};

class CatchUp : public LiveDay {
protected:
    void seed() override {
        items +=
            meetingXml(7, QStringLiteral("Review"), QStringLiteral("20261220"), QStringLiteral("09:15")) +
            meetingXml(8, QStringLiteral("Loose time"), QStringLiteral("20261220"), QStringLiteral("9:15")) +
            meetingXml(9, QStringLiteral("New year"), QStringLiteral("20270105"), QStringLiteral("08:00")) +
            meetingXml(10, QStringLiteral("Early"), QStringLiteral("20261207"), QStringLiteral("09:00")) +
            meetingXml(11, QStringLiteral("Planning"), QStringLiteral("20261207"), QStringLiteral("10:00")) +
            meetingXml(14, QStringLiteral("Workshop"), QStringLiteral("20270106"), QStringLiteral("11:30"));
        LiveDay::seed();
    }
    void SetUp() override {
        LiveDay::SetUp();
        OrbinTimers::Face face;
        face.showReminder = [this](const QString& title) { raised << title; };
        timers = std::make_unique<CountedTimers>(&period, &task, &timeOut, face);
    }
    void TearDown() override {
        timers.reset();
        LiveDay::TearDown();
    }
    void tick(const QDateTime& t) {
        clock.set(t);
        timers->timCheckPeriod_Timer();
    }
    // The meetings that had ended by the time they were caught up with: logged, in the order handled.
    QStringList endedUnseen() const {
        QStringList titles;
        static const QRegularExpression line(
            QStringLiteral(": Meeting Reminder: (.*) \\(ended before it could be shown\\)"));
        for (const QString& l : log().split(QStringLiteral("\r\n")))
            if (const QRegularExpressionMatch m = line.match(l); m.hasMatch()) titles << m.captured(1);
        return titles;
    }

    QTimer period, task, timeOut;
    std::unique_ptr<CountedTimers> timers;
    QStringList raised;
};

} // namespace

TEST_F(CatchUp, AMonthAsleepLooksUpEachDayOnceAndRaisesEveryMeetingOnceInTimeOrder) {
    tick(at(7, 9, 30, 10));
    EXPECT_TRUE(raised.isEmpty());
    timers->lookups.clear();
    // Woken a month later: every day since is looked up once, not every minute.
    tick(QDateTime(QDate(2027, 1, 6), QTime(12, 0, 10)));
    EXPECT_EQ(timers->lookups.size(), 31);
    EXPECT_EQ(timers->lookups.first(), QDate(2026, 12, 7));
    EXPECT_EQ(timers->lookups.last(), QDate(2027, 1, 6));
    // 09:00 was handled before the sleep; "9:15" falls at 09:15, after "09:15" as the store holds them. Only
    // the meeting that still lasts comes up; those that ended are logged.
    EXPECT_EQ(raised, QStringList{QStringLiteral("Workshop")});
    EXPECT_EQ(endedUnseen(), (QStringList{QStringLiteral("Planning"), QStringLiteral("Budget"),
                                          QStringLiteral("Standup"), QStringLiteral("Late call"),
                                          QStringLiteral("Night shift"), QStringLiteral("Review"),
                                          QStringLiteral("Loose time"), QStringLiteral("New year")}));
    EXPECT_TRUE(prompter.boxes.isEmpty());
    tick(QDateTime(QDate(2027, 1, 6), QTime(12, 0, 40)));
    tick(QDateTime(QDate(2027, 1, 6), QTime(12, 1, 0, 250)));
    EXPECT_EQ(raised.size(), 1);
    EXPECT_EQ(endedUnseen().size(), 8);
}

TEST_F(CatchUp, AFailingLookupStopsTheCatchUpReportedOnceAndItsDaysComeNextTick) {
    tick(at(7, 9, 30, 10));
    timers->failingOn = QDate(2026, 12, 8);
    timers->lookups.clear();
    tick(at(9, 10, 0, 10));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("Error!\r\nQuorvane - frmFloater.timCheckPeriod_Timer: 7 - Out of memory"));
    EXPECT_EQ(timers->lookups, (QList<QDate>{QDate(2026, 12, 7), QDate(2026, 12, 8)}));
    EXPECT_EQ(endedUnseen(), (QStringList{QStringLiteral("Planning"), QStringLiteral("Budget"),
                                          QStringLiteral("Standup"), QStringLiteral("Late call")}));
    ASSERT_TRUE(timers->periodClock().lastHandled());
    EXPECT_EQ(*timers->periodClock().lastHandled(), (PeriodClock::Minute{QDate(2026, 12, 7), QTime(23, 59)}));

    // The store answers again: the day that failed comes now, and nothing twice.
    timers->failingOn = QDate();
    tick(at(9, 10, 1, 0, 250));
    EXPECT_EQ(endedUnseen().size(), 5);
    EXPECT_EQ(endedUnseen().last(), QStringLiteral("Night shift"));
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_EQ(prompter.boxes.size(), 1);
}

// A time typed without its leading zeros stands on the face at 08:05, so it reminds then too.
TEST_F(LiveDay, AMeetingStoredWithoutLeadingZerosRemindsAtItsTime) {
    gItems->setMeetingTime(QStringLiteral("8:5"), Integer(3));
    tickAt(at(7, 8, 4, 30));
    EXPECT_TRUE(reminders().isEmpty());
    tickAt(at(7, 8, 5, 0, 250));
    EXPECT_EQ(reminderTitles(), QStringList{QStringLiteral("Budget")});
}

namespace {

// Meetings of a hand-edited store: one whose id is no number, and two that share an id.
class OddMeetings : public LiveDay {
protected:
    void seed() override {
        items += QByteArray(meetingXml(20, QStringLiteral("Dentist"), Today, QStringLiteral("08:30")))
                     .replace("<id>20</id>", "<id>x20</id>") +
                 meetingXml(21, QStringLiteral("Choir"), Today, QStringLiteral("08:40")) +
                 meetingXml(21, QStringLiteral("Chess club"), Today, QStringLiteral("08:45"));
        LiveDay::seed();
    }
};

} // namespace

// Each meeting stands on the face and reminds with its own time and title, and none raises an error.
TEST_F(OddMeetings, EachMeetingIsShownAndRemindedWithItsOwnTimeAndTitle) {
    floater->expandFloater();
    QStringList captions;
    for (QLabel* l : floater->meetingLabels())
        captions << l->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("08:40 - Choir"))) << captions.join(QLatin1Char(','));
    EXPECT_TRUE(captions.contains(QStringLiteral("08:45 - Chess club"))) << captions.join(QLatin1Char(','));
    tickAt(at(7, 8, 29, 30));
    tickAt(at(7, 8, 46, 0, 250));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Dentist"), QStringLiteral("Choir"),
                                             QStringLiteral("Chess club")}));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}
