/*
 * Drives the settings dialog through its widgets and keyboard as a user would, then checks what it
 * shows, what reaches gSettings, what reaches the settings file and which boxes or beeps the
 * prompter records. Each test starts from the SettingsDialog fixture, whose seed writes
 * settingsText as the settings file; tests that need other stored values set settingsText and
 * restart the fixture with TearDown and SetUp before opening the dialog. Save applies and stores,
 * Use applies without storing, and Cancel and Esc drop the changes. Numbers and start times are
 * checked before anything is applied.
 */
#include "core/PasswordScramble.h"
#include "dialogs/IntegerFieldGuard.h"
#include "dialogs/dlgSettings.h"
#include "dialogs/frmPassword.h"
#include "tests/dialogs/SettingsWorld.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <utility>

namespace {

// Title the tests expect on the boxes that refuse a bad number or start time.
const QString InputError = QStringLiteral("Input error");

class SettingsDialog : public SettingsWorld {
protected:
    // Runs when the fixture sets up, so a settingsText changed inside a test takes effect only
    // after TearDown and SetUp.
    void seed() override { env.writeSettings(settingsText); }

    static dlgSettings* open() { return SettingsWorld::open<dlgSettings>(); }
    // Clicks into the box and types over its text.
    static void retype(QLineEdit* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, text);
        // keyClicks with an empty string types nothing and would leave the old text selected, so
        // Delete removes it.
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    }
    // Tests use this to see whether a button or key closed the dialog.
    static bool isLoaded() { return forms::isLoaded(QStringLiteral("dlgSettings")); }

    // Settings file text seeded by default; tests that need other stored values replace it and
    // then restart the fixture.
    QByteArray settingsText = "[General]\nFirstTime=false\n";
};

} // namespace

TEST_F(SettingsDialog, ShowsTheSettingsAndSaveStoresTheFieldsAsShown) {
    settingsText =
        "[General]\nDisplayLength=7\nBossKey=0\nonTop=1\nconfirmExit=0\nmeetingReminderAdvance=15\n"
        "[Period]\nStartTimePeriod2=9:5\nStartTimePeriod3=14:35\nStartTimePeriod4=6 pm\n";
    // Restarts the fixture so that the file is seeded with the text just set.
    TearDown();
    SetUp();
    dlgSettings* form = open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quorvane - Settings"));
    EXPECT_EQ(form->txtPopupTime()->text(), QStringLiteral("7"));
    EXPECT_FALSE(form->chkBossKey()->isChecked());
    EXPECT_TRUE(form->chkOnTop()->isChecked());
    EXPECT_FALSE(form->chkConfirmExit()->isChecked());
    EXPECT_EQ(form->txtReminder()->text(), QStringLiteral("15"));
    EXPECT_FALSE(form->chkPassword()->isChecked());
    // txtTime(i) holds the start of period i + 2, so row 0 shows StartTimePeriod2, and the stored
    // 9:5 comes back padded as 09:05.
    EXPECT_EQ(form->txtTime(0)->text(), QStringLiteral("09:05"));
    EXPECT_EQ(form->txtTime(1)->text(), QStringLiteral("14:35"));
    // A stored time the rows cannot read shows as it stands, and goes back so.
    EXPECT_EQ(form->txtTime(2)->text(), QStringLiteral("6 pm"));
    EXPECT_EQ(form->txtPopupTime()->font().family(), QStringLiteral("Verdana"));

    // Typed with a leading zero: the file keeps the text 012 while gSettings reads it as the
    // number 12.
    retype(form->txtPopupTime(), QStringLiteral("012"));
    form->chkBossKey()->click();
    form->chkConfirmExit()->click();
    form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    // Save closes the dialog and, with every field valid, raises no box.
    EXPECT_FALSE(isLoaded());
    EXPECT_TRUE(prompter.boxes.isEmpty());

    EXPECT_EQ(stored("General", "DisplayLength"), QStringLiteral("012")); // as typed
    EXPECT_EQ(stored("General", "BossKey"), QStringLiteral("1"));
    EXPECT_EQ(stored("General", "onTop"), QStringLiteral("1"));
    EXPECT_EQ(stored("General", "meetingReminderAdvance"), QStringLiteral("15"));
    EXPECT_EQ(stored("General", "confirmExit"), QStringLiteral("1"));
    // Dropping the first letter matches both confirmExit and ConfirmExit, so a count of one means
    // no second key in another letter case was written.
    EXPECT_EQ(env.readSettings().count("onfirmExit="), 1); // one value, whatever its letter case
    EXPECT_EQ(stored("Period", "StartTimePeriod2"), QStringLiteral("09:05"));
    EXPECT_EQ(stored("Period", "StartTimePeriod3"), QStringLiteral("14:35"));
    EXPECT_EQ(stored("Period", "StartTimePeriod4"), QStringLiteral("6 pm"));
    // The password box was never checked, so Save leaves the stored password empty.
    EXPECT_EQ(stored("General", "password"), QString());
    EXPECT_EQ(gSettings->iDisplayLength(), Integer(12));
    EXPECT_TRUE(gSettings->bBossKey());
    EXPECT_TRUE(gSettings->confirmExit());
    EXPECT_EQ(gSettings->StartTimePeriod4(), QStringLiteral("6 pm"));
}

TEST_F(SettingsDialog, UseAppliesAtOnceAndCancelOrEscChangeNothing) {
    // Copy taken before the dialog opens, to compare the reminder after Cancel.
    const Settings before = *gSettings;
    dlgSettings* form = open();
    form->chkOnTop()->click();
    retype(form->txtReminder(), QStringLiteral("20"));
    retype(form->txtTime(0), QStringLiteral("9:30"));
    form->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    EXPECT_FALSE(isLoaded());
    // The click was cancelled, so onTop stays as it started; 11:00 is the untouched default of
    // period 2.
    EXPECT_TRUE(gSettings->onTop());
    EXPECT_EQ(gSettings->MeetingReminderMinutes(), before.MeetingReminderMinutes());
    EXPECT_EQ(gSettings->StartTimePeriod2(), QStringLiteral("11:00"));
    EXPECT_TRUE(orbinForm.topMost);

    form = open();
    form->chkOnTop()->click();
    retype(form->txtReminder(), QStringLiteral("20"));
    // Esc in a field closes the dialog the way Cancel does.
    QTest::keyClick(form->txtReminder(), Qt::Key_Escape);
    EXPECT_FALSE(isLoaded());
    EXPECT_TRUE(gSettings->onTop());

    const QByteArray file = env.readSettings();
    form = open();
    form->chkOnTop()->click();
    retype(form->txtReminder(), QStringLiteral("20"));
    retype(form->txtTime(0), QStringLiteral("9:30"));
    // The U shortcut works Use from inside the time field being typed, so the 9:30 not yet left is
    // taken as well.
    pressShortcut(form->txtTime(0), Qt::Key_U);
    EXPECT_FALSE(isLoaded());
    // Use applies the changes and closes the dialog.
    EXPECT_FALSE(gSettings->onTop());
    EXPECT_FALSE(orbinForm.topMost); // the orbin lets go of the top at once
    EXPECT_EQ(gSettings->MeetingReminderMinutes(), Integer(20));
    EXPECT_EQ(gSettings->StartTimePeriod2(), QStringLiteral("09:30"));
    // Nothing of it reaches the file; only the dialog's place does.
    auto withoutPlace = [](QByteArray text) {
        // Cuts the text at the [WindowPos] header, dropping it and everything after it; text
        // without that header comes back whole.
        const qsizetype at = text.indexOf("[WindowPos]");
        return at < 0 ? text : text.left(at);
    };
    EXPECT_EQ(withoutPlace(env.readSettings()), withoutPlace(file));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(SettingsDialog, ComesBackWhereItWasLeft) {
    dlgSettings* form = open();
    // Keeps the size and moves the dialog to 3000, 1500 twips.
    form->moveTwips(3000, 1500, form->twipGeometry().width, form->twipGeometry().height);
    // Cancel drops the changes but still stores the dialog's place under WindowPos.
    form->btnCancel_Click();
    EXPECT_EQ(stored("WindowPos", "dlgSettings_left"), QStringLiteral("3000"));
    EXPECT_EQ(stored("WindowPos", "dlgSettings_top"), QStringLiteral("1500"));
    // Flushes deferred deletions so that the closed dialog is destroyed before instance() is asked
    // for the dialog again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = dlgSettings::instance();
    EXPECT_EQ(form->twipGeometry().left, 3000);
    EXPECT_EQ(form->twipGeometry().top, 1500);
}

TEST_F(SettingsDialog, PasswordBoxOpensThePasswordFormAndOnlySaveClearsThePassword) {
    dlgSettings* form = open();
    // No password yet: the form cancelled without one leaves the box unchecked.
    whenShown<frmPassword>("frmPassword", [](frmPassword* f) {
        EXPECT_EQ(f->parentWidget(), loaded<dlgSettings>("dlgSettings"));
        EXPECT_TRUE(f->isModal());
        f->cmdCancel_Click();
    });
    form->chkPassword()->click();
    EXPECT_FALSE(form->chkPassword()->isChecked());

    whenShown<frmPassword>("frmPassword", [](frmPassword* f) {
        f->txtPassword1()->setText(QStringLiteral("Abc1"));
        f->txtPassword2()->setText(QStringLiteral("Abc1"));
        f->cmdOK_Click();
    });
    form->chkPassword()->click();
    EXPECT_TRUE(form->chkPassword()->isChecked());
    // OK stores the scrambled password at once, before any Save.
    EXPECT_EQ(stored("General", "password"), scramblePassword(QStringLiteral("Abc1")));

    // Unchecked and checked again: cancelling keeps the box and the password.
    form->chkPassword()->click();
    EXPECT_FALSE(form->chkPassword()->isChecked());
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("frmPassword")));
    // Checking again shows the kept password in the form; cancelling leaves the box checked
    // because a password exists.
    whenShown<frmPassword>("frmPassword", [](frmPassword* f) {
        EXPECT_EQ(f->txtPassword1()->text(), QStringLiteral("Abc1"));
        f->cmdCancel_Click();
    });
    form->chkPassword()->click();
    EXPECT_TRUE(form->chkPassword()->isChecked());

    // Unchecked, Use and Cancel keep the password; Save clears it.
    form->chkPassword()->click();
    // Use with the box unchecked keeps the stored password, so the reopened dialog shows the box
    // checked again.
    form->btnApply_Click();
    form = open();
    EXPECT_TRUE(form->chkPassword()->isChecked());
    form->chkPassword()->click();
    form->btnCancel_Click();
    EXPECT_EQ(stored("General", "password"), scramblePassword(QStringLiteral("Abc1")));
    form = open();
    form->chkPassword()->click();
    // Only Save with the box unchecked empties the stored password.
    form->btnSave_Click();
    EXPECT_EQ(stored("General", "password"), QString());
}

// The rows' own stepping and wrapping is the time spinners' (held by the meeting dialog's tests); here
// each row is wired to its own bars, takes a typed time when left, and Save takes one never left.
TEST_F(SettingsDialog, EachStartTimeRowTakesItsTypedTimeAndStepsWithItsOwnBars) {
    dlgSettings* form = open();
    QLineEdit* time = form->txtTime(1);
    // Each case types into row 1 and leaves by Tab: a bad time beeps once and the row goes back to
    // the last good time, 09:30.
    const struct {
        const char* typed;
        const char* shown;
        bool beep;
    } cases[] = {{"9:30", "09:30", false},
                 {"930", "09:30", true},
                 {"10:ab", "09:30", true},
                 {"25:00", "09:30", true},
                 {"23:30", "23:30", false}};
    for (const auto& c : cases) {
        const int beeps = prompter.beeps;
        retype(time, QString::fromLatin1(c.typed));
        QTest::keyClick(time, Qt::Key_Tab);
        EXPECT_EQ(time->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(prompter.beeps - beeps, c.beep ? 1 : 0) << c.typed;
    }
    // The bars hold the negated hour and minute of 23:30.
    EXPECT_EQ(form->scrHour(1)->value(), -23);
    EXPECT_EQ(form->scrMinute(1)->value(), -30);
    // Lowering the minute bar's value from -30 to -31 adds a minute, and the hour step from 23
    // wraps to 00, giving 00:31; the other rows keep their defaults.
    form->scrMinute(1)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    form->scrHour(1)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(time->text(), QStringLiteral("00:31"));
    EXPECT_EQ(form->txtTime(0)->text(), QStringLiteral("11:00"));
    EXPECT_EQ(form->txtTime(2)->text(), QStringLiteral("18:00"));

    // A time being typed is taken before a click on a bar's upper arrow steps it.
    retype(time, QStringLiteral("12:15"));
    // At y = 3 the click lands on the upper arrow, which lowers the value and so adds a minute:
    // 12:15 is taken first, then stepped to 12:16.
    QTest::mouseClick(form->scrMinute(1), Qt::LeftButton, {}, QPoint(form->scrMinute(1)->width() / 2, 3));
    EXPECT_EQ(time->text(), QStringLiteral("12:16"));

    // Getting the focus selects the whole time, so that typing replaces it.
    QTest::mouseClick(form->txtTime(2), Qt::LeftButton);
    // Lets the events queued by the focus change run before the selection is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->txtTime(2)->selectedText(), QStringLiteral("18:00"));

    // Types over the selection and never leaves the field; Save still takes 19:5 and stores it
    // padded as 19:05.
    QTest::keyClicks(form->txtTime(2), QStringLiteral("19:5"));
    form->btnSave_Click();
    EXPECT_EQ(stored("Period", "StartTimePeriod3"), QStringLiteral("12:16"));
    EXPECT_EQ(stored("Period", "StartTimePeriod4"), QStringLiteral("19:05"));
}

TEST_F(SettingsDialog, ABadNumberKeepsTheFocusAndNoClickGoesThrough) {
    // Surrounding spaces and a leading zero pass, and 32767 is the largest value accepted.
    for (const char* good : {"1", "32767", " 08 "})
        EXPECT_TRUE(IntegerFieldGuard::isProperInteger(QString::fromLatin1(good))) << good;
    // Zero, negatives, any decimal point or comma, exponents, empty text and 32768 are refused.
    for (const char* bad : {"0", "-3", "2.5", "1,5", "2.0", "abc", "", "32768", "1e-1"})
        EXPECT_FALSE(IntegerFieldGuard::isProperInteger(QString::fromLatin1(bad))) << bad;

    dlgSettings* form = open();
    retype(form->txtPopupTime(), QStringLiteral("0"));
    // Leaving the field by Tab runs the check.
    QTest::keyClick(form->txtPopupTime(), Qt::Key_Tab);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].title, InputError);
    EXPECT_EQ(prompter.boxes[0].buttons, Prompter::Buttons::OK);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("Hey! That's not a proper integer value for the popup "
                             "time!\r\n(Must be an integer value greater than zero.)"));
    // The focus stays in the bad field.
    EXPECT_EQ(QApplication::focusWidget(), form->txtPopupTime());
    EXPECT_TRUE(orbin.calls.contains(QStringLiteral("shrink")));

    // A click elsewhere is refused once, and does not click.
    const bool onTop = form->chkOnTop()->isChecked();
    // The click is refused with one more box and leaves the check box as it was.
    QTest::mouseClick(form->chkOnTop(), Qt::LeftButton);
    EXPECT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(form->chkOnTop()->isChecked(), onTop);
    // A click on Save and its S shortcut are each refused with one box, bringing the count to 4;
    // nothing is stored and the dialog stays open.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    pressShortcut(form->txtPopupTime(), Qt::Key_S);
    EXPECT_EQ(prompter.boxes.size(), 4);
    EXPECT_TRUE(isLoaded());
    EXPECT_EQ(QApplication::focusWidget(), form->txtPopupTime());
    EXPECT_FALSE(stored("General", "DisplayLength").has_value());

    // Mended, the focus moves on.
    retype(form->txtPopupTime(), QStringLiteral("32767"));
    QTest::keyClick(form->txtPopupTime(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->chkBossKey());

    retype(form->txtReminder(), QStringLiteral("-3"));
    QTest::keyClick(form->txtReminder(), Qt::Key_Tab);
    ASSERT_EQ(prompter.boxes.size(), 5);
    EXPECT_EQ(prompter.boxes[4].text,
              QStringLiteral("Hey! That's not a proper integer value for the meeting "
                             "reminder!\r\n(Must be an integer value greater than zero.)"));
    EXPECT_EQ(QApplication::focusWidget(), form->txtReminder());

    // Cancel is never refused.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    EXPECT_FALSE(isLoaded());
    EXPECT_EQ(prompter.boxes.size(), 5);
}

// A bad value that came from the settings file is caught by Save although its field was never visited,
// and nothing at all is applied or stored.
TEST_F(SettingsDialog, EveryFieldIsCheckedBeforeAnythingIsApplied) {
    // The stored reminder is not a number, and the dialog shows it as 0.
    settingsText = "[General]\nDisplayLength=8\nmeetingReminderAdvance=abc\nonTop=1\n";
    TearDown();
    SetUp();
    const QByteArray file = env.readSettings();
    dlgSettings* form = open();
    EXPECT_EQ(form->txtReminder()->text(), QStringLiteral("0"));
    // The reminder field was never visited, so this click goes through.
    QTest::mouseClick(form->chkOnTop(), Qt::LeftButton);
    retype(form->txtPopupTime(), QStringLiteral("20"));
    // Save finds the reminder bad although it was never left and moves the focus there, applying
    // neither the onTop click nor the new popup time and leaving the file byte for byte.
    pressShortcut(form->txtPopupTime(), Qt::Key_S);
    EXPECT_EQ(boxesTitled(InputError), 1);
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral("meeting reminder")));
    EXPECT_TRUE(isLoaded());
    EXPECT_EQ(QApplication::focusWidget(), form->txtReminder());
    EXPECT_TRUE(gSettings->onTop());
    EXPECT_EQ(gSettings->iDisplayLength(), Integer(8));
    EXPECT_EQ(env.readSettings(), file);
    // Use is refused by the same check, with a second box.
    form->btnApply_Click();
    EXPECT_EQ(boxesTitled(InputError), 2);
    EXPECT_TRUE(gSettings->onTop());
}

TEST_F(SettingsDialog, SaveAfterTheSettingsWereRemovedStoresNothingAndAFailedWriteIsTold) {
    // With the settings removed, Save still applies onTop but writes no file and tells nothing.
    gSettings->removeMySettings();
    dlgSettings* form = open();
    form->chkOnTop()->click();
    form->btnSave_Click();
    EXPECT_FALSE(gSettings->onTop());
    EXPECT_FALSE(QFile::exists(env.settingsFile()));
    EXPECT_TRUE(prompter.boxes.isEmpty());

    // A settings file that cannot be written: the settings apply, and the user is told.
    TestEnv::writeFile(env.root() + QStringLiteral("blocked"), "not a folder");
    delete gSettings;
    // gSettings is replaced by a Settings object on that unwritable path.
    gSettings = new Settings(env.root() + QStringLiteral("blocked/Quorvane.ini"));
    form = open();
    form->chkOnTop()->click();
    // The write fails after the change is applied; the dialog still closes, and one box names the
    // path.
    form->btnSave_Click();
    EXPECT_FALSE(isLoaded());
    EXPECT_FALSE(gSettings->onTop());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("The settings could not be written")));
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral("blocked")));
}

TEST_F(SettingsDialog, TheTabKeyGoesThroughTheFieldsInOrderAndThePasswordBoxLast) {
    dlgSettings* form = open();
    // Tab order from the popup time field, which holds the focus on opening; the last entry brings
    // the focus back to it, closing the cycle.
    const QList<QWidget*> expected = {form->chkBossKey(),
                                      form->chkOnTop(),
                                      form->chkConfirmExit(),
                                      form->txtReminder(),
                                      form->txtTime(0),
                                      form->txtTime(1),
                                      form->txtTime(2),
                                      form->findChild<QPushButton*>(QStringLiteral("btnSave")),
                                      form->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                                      form->findChild<QPushButton*>(QStringLiteral("btnApply")),
                                      form->chkPassword(),
                                      form->txtPopupTime()};
    EXPECT_EQ(QApplication::focusWidget(), form->txtPopupTime());
    for (QWidget* next : expected) {
        // Each Tab goes from whichever widget holds the focus at the time.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName();
    }
    // Passing through untouched fields refuses nothing.
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(prompter.beeps, 0);
}

// The day's periods follow one another: start times that do not rise, or that lie past the day's end, are
// refused by name before anything is applied or stored.
TEST_F(SettingsDialog, StartTimesMustBeTimesOfTheDayAndRiseFromPeriodTwoToFour) {
    const QByteArray file = env.readSettings();
    dlgSettings* form = open();
    auto* use = form->findChild<QPushButton*>(QStringLiteral("btnApply"));
    retype(form->txtTime(0), QStringLiteral("09:30"));
    // Period 4 at 08:00 lies before period 3's default 14:00, so Use is refused for period 4, the
    // focus moves to its row and nothing is applied.
    retype(form->txtTime(2), QStringLiteral("08:00"));
    QTest::mouseClick(use, Qt::LeftButton);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].title, InputError);
    EXPECT_EQ(prompter.boxes[0].text,
              QStringLiteral("Hey! That's not a proper start time for period 4!\r\n"
                             "(Each period must start later than the one before it.)"));
    EXPECT_TRUE(isLoaded());
    EXPECT_EQ(QApplication::focusWidget(), form->txtTime(2));
    EXPECT_EQ(gSettings->StartTimePeriod2(), QStringLiteral("11:00"));
    EXPECT_EQ(gSettings->StartTimePeriod4(), QStringLiteral("18:00"));

    // Two periods starting at once leave the first of them no time either.
    retype(form->txtTime(2), QStringLiteral("14:00"));
    pressShortcut(form->txtTime(2), Qt::Key_S);
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_TRUE(prompter.boxes[1].text.startsWith(
        QStringLiteral("Hey! That's not a proper start time for period 4!")));
    EXPECT_EQ(env.readSettings(), file);

    // Past the day's end is no start of a period: refused as the focus leaves, and kept in the box as
    // typed. A minute or an hour one beyond its end within the day wraps as a step of the bars does.
    const QString pastTheDay = QStringLiteral("Hey! That's not a proper start time for period 3!\r\n"
                                              "(Must be a time of day from 00:00 to 23:59.)");
    // Both lie past 23:59, so each is refused on Tab, with the text kept and the focus held.
    for (const char* typed : {"24:00", "23:60"}) {
        const qsizetype boxes = prompter.boxes.size();
        retype(form->txtTime(1), QString::fromLatin1(typed));
        QTest::keyClick(form->txtTime(1), Qt::Key_Tab);
        ASSERT_EQ(prompter.boxes.size(), boxes + 1) << typed;
        EXPECT_EQ(prompter.boxes.last().text, pastTheDay) << typed;
        EXPECT_EQ(form->txtTime(1)->text(), QString::fromLatin1(typed));
        EXPECT_EQ(QApplication::focusWidget(), form->txtTime(1)) << typed;
    }
    // Use repeats the same refusal, and period 3 stays at 14:00.
    pressShortcut(form->txtTime(1), Qt::Key_U);
    EXPECT_EQ(prompter.boxes.last().text, pastTheDay);
    EXPECT_TRUE(isLoaded());
    EXPECT_EQ(gSettings->StartTimePeriod3(), QStringLiteral("14:00"));
    const qsizetype refused = prompter.boxes.size();
    // Within the day an out-of-range minute or hour wraps: 10:60 gives 11:00, 10:-1 gives 09:59
    // and -1:30 gives 23:30, with no box or beep.
    for (const auto& [typed, shown] : {std::pair{"10:60", "11:00"}, {"10:-1", "09:59"}, {"-1:30", "23:30"}}) {
        retype(form->txtTime(1), QString::fromLatin1(typed));
        QTest::keyClick(form->txtTime(1), Qt::Key_Tab);
        EXPECT_EQ(form->txtTime(1)->text(), QString::fromLatin1(shown)) << typed;
    }
    EXPECT_EQ(prompter.boxes.size(), refused);
    EXPECT_EQ(prompter.beeps, 0);

    // Put right, the times are stored.
    retype(form->txtTime(1), QStringLiteral("13:00"));
    retype(form->txtTime(2), QStringLiteral("19:00"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    EXPECT_FALSE(isLoaded());
    EXPECT_EQ(stored("Period", "StartTimePeriod2"), QStringLiteral("09:30"));
    EXPECT_EQ(stored("Period", "StartTimePeriod3"), QStringLiteral("13:00"));
    EXPECT_EQ(stored("Period", "StartTimePeriod4"), QStringLiteral("19:00"));
    EXPECT_EQ(gSettings->StartTimePeriod4(), QStringLiteral("19:00"));
}

// A start time stored past the day's ends is shown as it stands and goes back so, unless it is changed.
TEST_F(SettingsDialog, AStoredStartTimeTheRowsCannotHoldIsKeptUntilChanged) {
    // 24:00 lies past the day's end, beyond what the rows step through.
    settingsText = "[General]\nFirstTime=false\n[Period]\nStartTimePeriod4=24:00\n";
    TearDown();
    SetUp();
    dlgSettings* form = open();
    EXPECT_EQ(form->txtTime(2)->text(), QStringLiteral("24:00"));
    // Passing through it changes nothing and asks nothing.
    QTest::mouseClick(form->txtTime(2), Qt::LeftButton);
    QTest::keyClick(form->txtTime(2), Qt::Key_Tab);
    EXPECT_EQ(form->txtTime(2)->text(), QStringLiteral("24:00"));
    form->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    EXPECT_FALSE(isLoaded());
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(prompter.beeps, 0);
    EXPECT_EQ(stored("Period", "StartTimePeriod4"), QStringLiteral("24:00"));

    // A step of its bars starts from the period's own start.
    form = open();
    // The step starts from 18:00, the period's own start, not from 24:00, so one minute gives
    // 18:01.
    form->scrMinute(2)->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(form->txtTime(2)->text(), QStringLiteral("18:01"));
    form->btnSave_Click();
    EXPECT_EQ(stored("Period", "StartTimePeriod4"), QStringLiteral("18:01"));
}
