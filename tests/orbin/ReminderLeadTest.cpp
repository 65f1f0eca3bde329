// Reminders ahead of their meetings, by the lead the settings give, and for a meeting booked within it.
#include "tests/orbin/LiveDayFixture.h"

#include "core/Game.h"
#include "core/Items.h"
#include "core/Settings.h"
#include "dialogs/ItemOpeners.h"
#include "dialogs/TimeSpinners.h"
#include "dialogs/dlgEditMeetingDetails.h"
#include "dialogs/dlgNewMeetingDetails.h"
#include "orbin/frmReminder.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class RemindedAhead : public LiveDay {
protected:
    RemindedAhead() { lead = "2"; }
    QStringList logged() const {
        QStringList lines;
        for (const QString& l : log().split(QStringLiteral("\r\n")))
            if (l.contains(QStringLiteral("Meeting Reminder: "))) lines << l.section(QStringLiteral(": "), 1);
        return lines;
    }
};

} // namespace

TEST_F(RemindedAhead, AReminderComesTheLeadBeforeItsMeetingOnce) {
    ASSERT_EQ(gSettings->MeetingReminderMinutes(), Integer(2));
    tickAt(at(7, 9, 57, 30));
    tickAt(at(7, 9, 58, 0, 250));
    EXPECT_TRUE(reminders().isEmpty());
    tickAt(at(7, 9, 59, 0, 250));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Standup")}));
    for (frmReminder* r : reminders())
        r->btnOK_Click();
    // Neither at the meeting's minute nor on any tick after it.
    for (const QDateTime& t :
         {at(7, 10, 0, 0, 250), at(7, 10, 1, 0, 250), at(7, 10, 1, 30), at(7, 10, 2, 0, 250)})
        tickAt(t);
    EXPECT_TRUE(reminders().isEmpty());
    EXPECT_EQ(logged(), (QStringList{QStringLiteral("Meeting Reminder: Budget"),
                                     QStringLiteral("Meeting Reminder: Standup")}));
}

// A lead lowered by hours while the program runs brings no reminder a second time, not even that of a
// meeting at the present minute.
TEST_F(RemindedAhead, ALeadLoweredByHoursRemindsOfNoMeetingTwice) {
    gSettings->setMeetingReminderMinutes(Integer(180));
    tickAt(at(7, 9, 59, 30));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Standup")}));
    gSettings->setMeetingReminderMinutes(Integer(0));
    for (const QDateTime& t : {at(7, 10, 0, 0, 250), at(7, 10, 1, 0, 250), at(7, 10, 2, 0, 250)})
        tickAt(t);
    EXPECT_EQ(reminders().size(), 2);
    EXPECT_EQ(logged().size(), 2);
}

// The lead reaches over midnight: a meeting early in the day is reminded the evening before.
TEST_F(RemindedAhead, AMeetingJustAfterMidnightIsRemindedTheEveningBefore) {
    gItems->setMeetingTime(QStringLiteral("00:01"), Integer(6));
    tickAt(at(7, 23, 56, 30));
    tickAt(at(7, 23, 57, 0, 250));
    EXPECT_EQ(reminderTitles(), QStringList{QStringLiteral("Late call")});
    tickAt(at(7, 23, 58, 0, 250));
    EXPECT_EQ(reminders().size(), 1);
    tickAt(at(7, 23, 59, 0, 250));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Late call"), QStringLiteral("Night shift")}));
    tickAt(at(8, 0, 0, 0, 250));
    tickAt(at(8, 0, 1, 0, 250));
    EXPECT_EQ(reminders().size(), 2);
}

// Started within the lead of a meeting, the program reminds of it at once; one already under way, at its
// own minute or before, is no business of a reminder.
TEST_F(RemindedAhead, AMeetingWithinTheLeadWhenTheClockStartsIsRemindedAtOnce) {
    gItems->setMeetingTime(QStringLiteral("09:59"), Integer(2));
    tickAt(at(7, 10, 0, 10));
    EXPECT_EQ(reminderTitles(), QStringList{QStringLiteral("Budget")});
    tickAt(at(7, 10, 1, 0, 250));
    tickAt(at(7, 10, 2, 0, 250));
    EXPECT_EQ(reminders().size(), 1);
}

// Asleep at a reminder's due moment: it comes on waking while its meeting lasts, else the log keeps it.
TEST_F(RemindedAhead, AReminderSleptThroughComesOnWakingWhileItsMeetingLasts) {
    gItems->setEstimate(QStringLiteral("0"), Integer(2)); // Standup: its own minute only
    tickAt(at(7, 9, 50, 10));
    tickAt(at(7, 10, 0, 40)); // both reminders fell due at 09:59; neither meeting has begun
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Standup")}));
    // Asleep over the evening's due moments and the meetings themselves (an hour each).
    tickAt(at(7, 23, 0, 10));
    tickAt(at(8, 1, 30, 10));
    EXPECT_EQ(reminders().size(), 2);
    EXPECT_EQ(
        logged().mid(2),
        (QStringList{QStringLiteral("Meeting Reminder: Late call (ended before it could be shown)"),
                     QStringLiteral("Meeting Reminder: Night shift (ended before it could be shown)")}));
}

// A lead made shorter reminds of nothing twice; one made longer skips nothing.
TEST_F(RemindedAhead, AChangedLeadRemindsOfEachMeetingOnce) {
    tickAt(at(7, 9, 58, 30));
    tickAt(at(7, 9, 59, 0, 250));
    ASSERT_EQ(reminders().size(), 2);
    for (frmReminder* r : reminders())
        r->btnOK_Click();
    gSettings->setMeetingReminderMinutes(Integer(0));
    for (const QDateTime& t : {at(7, 10, 0, 0, 250), at(7, 10, 1, 0, 250), at(7, 10, 2, 0, 250)})
        tickAt(t);
    EXPECT_TRUE(reminders().isEmpty());

    gItems->setMeetingTime(QStringLiteral("10:20"), Integer(3));
    tickAt(at(7, 10, 15, 0, 250));
    gSettings->setMeetingReminderMinutes(Integer(10));
    tickAt(at(7, 10, 16, 0, 250)); // 10:20 lies within the new lead: due already
    EXPECT_EQ(reminderTitles(), QStringList{QStringLiteral("Budget")});
}

class DefaultLead : public RemindedAhead {
protected:
    DefaultLead() { lead = QByteArray(); }
};

TEST_F(DefaultLead, WithoutASettingAReminderComesFiveMinutesAhead) {
    tickAt(at(7, 9, 55, 30));
    EXPECT_TRUE(reminders().isEmpty());
    tickAt(at(7, 9, 56, 0, 250));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Budget"), QStringLiteral("Standup")}));
}

// A meeting booked, or moved, inside the lead while the program runs: the clock has passed over its
// reminder's minute, so the reminder comes as it is saved. One already begun gets none, nor does a
// meeting saved again at the same time; one beyond the lead comes at its minute.
TEST_F(DefaultLead, AMeetingBookedOrMovedWithinTheLeadIsRemindedAsItIsSaved) {
    clock.set(at(7, 10, 20, 10));
    gGame->getStatus();
    ASSERT_TRUE(reminders().isEmpty());
    auto book = [](const char* title, const char* hour, const char* minute) {
        dlgNewMeetingDetails* d = openNewMeeting();
        d->findChild<QLineEdit*>(QStringLiteral("txtMeetingTitle"))->setText(QString::fromLatin1(title));
        d->findChild<QLineEdit*>(QStringLiteral("txtHour"))->setText(QString::fromLatin1(hour));
        d->findChild<QLineEdit*>(QStringLiteral("txtMin"))->setText(QString::fromLatin1(minute));
        d->findChild<QPushButton*>(QStringLiteral("but_15_Min"))->click();
    };
    book("Call the bank", "10", "24");
    EXPECT_EQ(reminderTitles(), QStringList{QStringLiteral("Call the bank")});
    book("Begun already", "10", "19");
    book("Later on", "10", "40");
    EXPECT_EQ(reminders().size(), 1);

    // Budget moved from 10:01, gone by, to 10:23.
    auto save = [](int id, const QString& time) {
        openEditMeeting(Integer(id));
        dlgEditMeetingDetails* d = dlgEditMeetingDetails::instance();
        d->findChild<QLineEdit*>(QStringLiteral("txtTime"))->setText(time);
        d->time()->txtTime_LostFocus();
        d->butSave_Click();
    };
    save(3, QStringLiteral("10:23"));
    EXPECT_EQ(reminderTitles(), (QStringList{QStringLiteral("Call the bank"), QStringLiteral("Budget")}));
    save(3, QStringLiteral("10:23"));
    EXPECT_EQ(reminders().size(), 2);
    tickAt(at(7, 10, 35, 0, 250));
    EXPECT_EQ(reminderTitles().last(), QStringLiteral("Later on"));
    EXPECT_EQ(reminders().size(), 3);
}
