/*
 * Tests the meeting-editing dialog through a fixture that seeds four stored meetings, opens the
 * dialog for one by id, and checks its named child controls, the fake prompter's boxes and beeps,
 * the calls recorded on the orbin, the item store and the saved file. The helpers type into boxes,
 * send a focus-out so a typed time is taken, and fire single steps on the hour and minute scroll
 * bars. Those bars hold the negated hour and minute, so a later time is a lower bar value and the
 * upper arrow is a SingleStepSub. The tests cover showing a meeting, layout, time stepping and
 * parsing, Save, Delete, Done, replacing an open dialog, and Esc.
 */
#include "tests/dialogs/MeetingFixture.h"

#include "core/DateTexts.h"
#include "dialogs/DialogControls.h"
#include "dialogs/ItemOpeners.h"
#include "dialogs/TimeSpinners.h"
#include "dialogs/dlgEditMeetingDetails.h"
#include "platform/Twips.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QToolButton>

namespace {

const QString Today = QStringLiteral("20261207");
// Friday is the stored day that txtDate must show for meetings 1 and 4, as 2026-12-11.
const QString Friday = QStringLiteral("20261211");

class EditMeeting : public MeetingDialogs {
protected:
    // Meeting 2 stores its time without leading zeros, and meeting 4 stores text that is no time.
    // The three replace calls bind tighter than the plus signs, so only meeting 3 becomes a
    // repeating type with a first objective and a CRLF note.
    QByteArray seed() override {
        return meetingXml(1, QStringLiteral("Budget review"), Friday, QStringLiteral("09:30")) +
               meetingXml(2, QStringLiteral("Stand-up"), Today, QStringLiteral("8:5")) +
               meetingXml(3, QStringLiteral("Weekly"), Today, QStringLiteral("14:00"))
                   .replace("<type>Meeting</type>", "<type>wMeeting</type>")
                   .replace("<obj1/>", "<obj1>Ship it</obj1>")
                   .replace("<note/>", "<note>Room 4\r\nBring the slides</note>") +
               meetingXml(4, QStringLiteral("Typed by hand"), Friday, QStringLiteral("half past"));
    }
    // The dialog is fetched through instance() after opening, because opening another meeting
    // replaces any dialog already shown.
    dlgEditMeetingDetails* open(int id) {
        openEditMeeting(Integer(id));
        return dlgEditMeetingDetails::instance();
    }
    static QString timeText(QWidget* d) { return control<QLineEdit>(d, "txtTime")->text(); }
    static QScrollBar* bar(QWidget* d, const char* name) { return control<QScrollBar>(d, name); }
    // One click on the upper (count up) or lower arrow of a spinner.
    static void step(QWidget* d, const char* name, bool up) {
        // The bars run negated, so SliderSingleStepSub lowers the value and raises the time.
        bar(d, name)->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                       : QAbstractSlider::SliderSingleStepAdd);
    }
    // Types a time and leaves the box.
    static void typeTime(QWidget* d, const QString& text) {
        type(d, "txtTime", text);
        // The time box is read when it loses focus, so without this event neither the spinners nor
        // the beep counts change.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control(d, "txtTime"), &out);
    }
    static int outerHeight(QWidget* d) {
        // The dialog's height excludes the caption. Going through twips and adding the caption
        // allowance yields the same pixel rounding as the Height constants it is compared with.
        return twips::toPixels(twips::fromPixels(d->height()) + dialogcontrols::CaptionAllowance);
    }
};

} // namespace

TEST_F(EditMeeting, ShowsTheMeetingOnItsOwnDayWithItsTimeInTheSpinnersAndTheViewItsNoteNeeds) {
    // The orbin's day differs from the meeting's, so the date box must come from the meeting and
    // not from the shown day.
    gGame->controls().lblDate = today().addDays(1); // the orbin shows another day
    dlgEditMeetingDetails* d = open(1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Budget review"));
    EXPECT_EQ(control<QLineEdit>(d, "txtMeetingTitle")->text(), QStringLiteral("Budget review"));
    EXPECT_EQ(timeText(d), QStringLiteral("09:30"));
    // 09:30 sets the bars to -9 and -30.
    EXPECT_EQ(bar(d, "scrHour")->value(), -9);
    EXPECT_EQ(bar(d, "scrMinute")->value(), -30);
    EXPECT_EQ(control<QLineEdit>(d, "txtDate")->text(), shortDateText(QDate(2026, 12, 11)));
    EXPECT_EQ(control<QLineEdit>(d, "txtEstimate")->text(), QStringLiteral("60"));
    // No note: the simple view.
    EXPECT_FALSE(control(d, "txtMeetingBody")->isVisibleTo(d));
    EXPECT_EQ(outerHeight(d), twips::toPixels(dlgEditMeetingDetails::SimpleHeight));
    EXPECT_EQ(control(d, "butSave")->y(), twips::toPixels(dlgEditMeetingDetails::SimpleButtonTop));

    // A time stored without leading zeros shows with them.
    d = open(2);
    EXPECT_EQ(timeText(d), QStringLiteral("08:05"));

    d = open(3);
    EXPECT_TRUE(control(d, "txtMeetingBody")->isVisibleTo(d));
    EXPECT_EQ(outerHeight(d), twips::toPixels(dlgEditMeetingDetails::AdvancedHeight));
    EXPECT_EQ(control(d, "butDone")->y(), twips::toPixels(dlgEditMeetingDetails::AdvancedButtonTop));

    // A stored time that is none is reported; the rest of the meeting is shown, so a Save loses nothing.
    d = open(4);
    // Meeting 4's stored "half past" gives exactly one error box from Populate, while the estimate
    // and date are still filled in.
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes.first().text,
              QStringLiteral("Error!\r\nQuorvane - delEditMeetingDetails.Populate: 13 - Type mismatch"));
    EXPECT_EQ(control<QLineEdit>(d, "txtEstimate")->text(), QStringLiteral("60"));
    EXPECT_EQ(control<QLineEdit>(d, "txtDate")->text(), shortDateText(QDate(2026, 12, 11)));
}

TEST_F(EditMeeting, TheTitlesLabelStandsOffTheWindowsEdgeAndBesideItsBox) {
    dlgEditMeetingDetails* d = open(1);
    auto* label = control<QLabel>(d, "Label4");
    // The label sits at least 8 pixels from the left edge, and its text ends before the title box
    // begins.
    EXPECT_GE(label->x(), 8);
    EXPECT_LT(label->x() + label->fontMetrics().horizontalAdvance(label->text()),
              control(d, "txtMeetingTitle")->x());
}

TEST_F(EditMeeting, TheSpinnersStepWithCarryAndWrapAndATypedTimeIsTakenOrBeepedAway) {
    dlgEditMeetingDetails* d = open(1);
    struct Step {
        const char* from;
        const char* bar;
        bool up;
        const char* to;
    };
    // For example, 10:59 stepped up a minute carries to 11:00, and 00:00 stepped down wraps to
    // 23:59. Stepping the hour from 23:15 wraps only the hour and leaves the minutes alone.
    for (const Step& s :
         {Step{"10:59", "scrMinute", true, "11:00"}, Step{"00:00", "scrMinute", false, "23:59"},
          Step{"23:59", "scrMinute", true, "00:00"}, Step{"23:15", "scrHour", true, "00:15"},
          Step{"00:15", "scrHour", false, "23:15"}, Step{"10:30", "scrMinute", false, "10:29"}}) {
        SCOPED_TRACE(std::string(s.from) + (s.up ? " up " : " down ") + s.bar);
        typeTime(d, QString::fromLatin1(s.from));
        step(d, s.bar, s.up);
        EXPECT_EQ(timeText(d), QString::fromLatin1(s.to));
        // Reading the shown text back checks that both bars follow the box after every step.
        const TimeSpinners::HourMinute shown = *TimeSpinners::readTime(timeText(d));
        EXPECT_EQ(bar(d, "scrHour")->value(), -shown.hour);
        EXPECT_EQ(bar(d, "scrMinute")->value(), -shown.minute);
    }
    EXPECT_EQ(prompter.beeps, 0);

    // Values one past their range roll over: "10:60" becomes 11:00, "-1:30" becomes 23:30 and
    // "10:-1" becomes 09:59. Spaces around the parts are ignored.
    const std::pair<const char*, const char*> typed[] = {{"7:05", "07:05"},  {"24:00", "00:00"},
                                                         {"10:60", "11:00"}, {"-1:30", "23:30"},
                                                         {"10:-1", "09:59"}, {" 9 : 5 ", "09:05"}};
    for (const auto& [text, shown] : typed) {
        typeTime(d, QString::fromLatin1(text));
        EXPECT_EQ(timeText(d), QString::fromLatin1(shown)) << text;
    }
    EXPECT_EQ(prompter.beeps, 0);
    int beeps = 0;
    // 25:00 and 10:61 are refused although 24:00 and 10:60 are taken. Each refused text beeps once
    // and leaves 09:05, the last good time from the loop above.
    for (const char* bad : {"1845", "ab:10", "10:", "25:00", "10:61", "7.5:00", ""}) {
        typeTime(d, QString::fromLatin1(bad));
        EXPECT_EQ(timeText(d), QStringLiteral("09:05")) << bad;
        EXPECT_EQ(prompter.beeps, ++beeps) << bad;
    }
}

TEST_F(EditMeeting, SaveWritesTheEditsAndKeepsTheMeetingsDayUnlessAnotherIsChosen) {
    dlgEditMeetingDetails* d = open(1);
    auto* save = control<QToolButton>(d, "butSave");
    // An empty title disables Save, yet a single typed space enables it again.
    type(d, "txtMeetingTitle", QString());
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(control(d, "txtMeetingTitle"), QStringLiteral(" "));
    EXPECT_TRUE(save->isEnabled()); // blanks may be saved
    type(d, "txtMeetingTitle", QStringLiteral("Budget review, part 2"));
    type(d, "txtObjective1", QStringLiteral("Agree"));
    typeTime(d, QStringLiteral("16:45"));
    QTest::mouseClick(save, Qt::LeftButton);
    // Save closes the dialog. No day was chosen, so the file keeps Friday, and the untouched
    // estimate stays 60.
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditMeetingDetails")));
    QString file = fileText();
    EXPECT_TRUE(file.contains(QStringLiteral("<date>20261211</date><title>Budget review, part 2</title>")))
        << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("<estimate>60</estimate>")));
    EXPECT_TRUE(file.contains(QStringLiteral("<obj1>Agree</obj1>")));
    EXPECT_TRUE(file.contains(QStringLiteral("<meetingtime>16:45</meetingtime>")));
    EXPECT_TRUE(orbin.calls.contains(QStringLiteral("updateInfo")));

    // A note left as it was goes back as stored; a day chosen moves the meeting.
    d = open(3);
    // Choosing Tomorrow moves meeting 3 to the day after today, while its CRLF note comes back
    // unchanged.
    chooseDay(d, QStringLiteral("Tomorrow"));
    click(d, "butSave");
    EXPECT_EQ(gItems->Date_(3), today().addDays(1));
    EXPECT_EQ(gItems->Note(3), QStringLiteral("Room 4\r\nBring the slides"));

    // A day that is none: told, nothing written, the dialog stays.
    d = open(2);
    type(d, "txtMeetingTitle", QStringLiteral("Changed"));
    // An unreadable day gives one beep and changes nothing in the store, not even the raw "8:5"
    // time, and the dialog stays open.
    type(d, "txtDate", QStringLiteral("someday"));
    click(d, "butSave");
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_EQ(gItems->Title(2), QStringLiteral("Stand-up"));
    EXPECT_EQ(gItems->MeetingTime(2), QStringLiteral("8:5"));
    EXPECT_TRUE(d->isVisible());
}

TEST_F(EditMeeting, DeleteAsksWithNoAsTheDefaultAndRemovesOnlyOnYes) {
    dlgEditMeetingDetails* d = open(1);
    // The scripted No is the answer to the one confirmation box. The meeting and the dialog both
    // survive, and the orbin was told to shrink.
    prompter.script({Prompter::No});
    click(d, "butDelete");
    ASSERT_EQ(prompter.boxes.size(), 1);
    const FakePrompter::Box& box = prompter.boxes.first();
    EXPECT_EQ(box.text, QStringLiteral("Are you sure you want to delete this meeting \"Budget review\"?"));
    EXPECT_EQ(box.title, QStringLiteral("Delete meeting"));
    EXPECT_EQ(box.buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(box.icon, Prompter::Icon::Information);
    EXPECT_EQ(box.defaultAnswer, Prompter::No);
    EXPECT_TRUE(orbin.calls.contains(QStringLiteral("shrink")));
    EXPECT_EQ(gItems->Title(1), QStringLiteral("Budget review"));
    EXPECT_TRUE(d->isVisible());

    prompter.script({Prompter::Yes});
    click(d, "butDelete");
    // Yes clears the item and closes the dialog. The file still holds the meeting because deletion
    // is written only on the next save.
    EXPECT_TRUE(gItems->Title(1).isEmpty());
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditMeetingDetails")));
    EXPECT_TRUE(fileText().contains(QStringLiteral("<title>Budget review</title>"))); // until the next save
}

TEST_F(EditMeeting, DoneAsksAboutTheObjectiveWhenThereIsOneAndMarksTheMeetingButNotItsNextOne) {
    // The current period and the remaining-of-period caption become DonePeriod 3 and DoneTime
    // "17".
    gGame->setCurrentPeriod(Integer(3));
    gGame->controls().lblRemainingOfPeriod.caption = QStringLiteral("17");
    click(open(1), "butDone");
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(gItems->Done(1), QStringLiteral("True"));
    EXPECT_EQ(gItems->DoneDate(1), QStringLiteral("2026-12-07"));
    EXPECT_EQ(gItems->DonePeriod(1).value(), 3);
    EXPECT_EQ(gItems->DoneTime(1), QStringLiteral("17"));
    // The count stays 4 because a plain meeting makes no next one.
    EXPECT_EQ(gItems->maxID().value(), 4); // a plain meeting comes once
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditMeetingDetails")));

    // Meeting 3 has an objective, so a question box appears, and even the answer No marks it done.
    prompter.script({Prompter::No}); // either answer marks it done
    click(open(3), "butDone");
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes.first().text,
              QStringLiteral("Did you achieve the first objective:\r\n\r\n'Ship it'"));
    EXPECT_EQ(prompter.boxes.first().title, QStringLiteral("Meeting Objective 1!"));
    EXPECT_EQ(prompter.boxes.first().buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(prompter.boxes.first().icon, Prompter::Icon::Question);
    EXPECT_EQ(gItems->Done(3), QStringLiteral("True"));
    // The repeating meeting's next one is made before this one is marked.
    EXPECT_EQ(gItems->maxID().value(), 5);
    EXPECT_EQ(gItems->Title(5), QStringLiteral("Weekly"));
    EXPECT_EQ(gItems->Done(5), QStringLiteral("false"));
    EXPECT_EQ(gItems->DoneDate(5), QStringLiteral("NotDone"));
    // On the disk at once, the next one too: a run ended without its quit keeps them.
    EXPECT_EQ(fileText().count(QStringLiteral("<done>True</done>")), 2);
    EXPECT_EQ(fileText().count(QStringLiteral("<title>Weekly</title>")), 2);
}

TEST_F(EditMeeting, OpeningAnotherMeetingDropsTheEditsOfTheFirstAndEscStoresNothing) {
    QPointer<dlgEditMeetingDetails> first = open(1);
    type(first, "txtMeetingTitle", QStringLiteral("Not kept"));
    dlgEditMeetingDetails* second = open(2);
    // The replaced dialog is deleted later, so posted deferred deletes are run before the QPointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(forms::loaded().size(), 1);
    // The Tag property holds the open meeting's id as text.
    EXPECT_EQ(second->property("Tag").toString(), QStringLiteral("2"));
    EXPECT_EQ(gItems->Title(1), QStringLiteral("Budget review"));

    type(second, "txtMeetingTitle", QStringLiteral("Not kept either"));
    // Esc sent to a child box closes the whole dialog without storing the typed title.
    QTest::keyClick(control(second, "txtObjective1"), Qt::Key_Escape);
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditMeetingDetails")));
    EXPECT_EQ(gItems->Title(2), QStringLiteral("Stand-up"));
}

TEST_F(EditMeeting, ATimeTypedAndThenSteppedWithTheMouseIsTakenBeforeTheStep) {
    dlgEditMeetingDetails* d = open(1);
    // The window must be active for the click to move the focus. That click is what takes the
    // typed text, which gets no focus-out here.
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    auto* box = control<QLineEdit>(d, "txtTime");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("10:59"));
    // A click on the minute spinner's upper arrow, as the user makes it.
    QScrollBar* minute = bar(d, "scrMinute");
    // These style options describe the bar as drawn, so subControlRect returns where its SubLine
    // arrow sits, the upper arrow of this vertical bar.
    QStyleOptionSlider option;
    option.initFrom(minute);
    option.orientation = Qt::Vertical;
    option.minimum = minute->minimum();
    option.maximum = minute->maximum();
    option.sliderPosition = option.sliderValue = minute->value();
    option.singleStep = option.pageStep = 1;
    const QRect up =
        minute->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, minute);
    QTest::mouseClick(minute, Qt::LeftButton, {}, up.center());
    // Leaving the box takes 10:59 first, and the step then carries it to 11:00.
    EXPECT_EQ(timeText(d), QStringLiteral("11:00"));
    // The clicked spinner has the focus now, and its arrow keys count the same way as its arrows.
    QTest::keyClick(minute, Qt::Key_Up);
    EXPECT_EQ(timeText(d), QStringLiteral("11:01"));
    EXPECT_EQ(prompter.beeps, 0);
}
