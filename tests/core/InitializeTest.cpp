/*
 * Runs Main and quitApplication against fakes for the prompter, launcher, shell and clock, with a
 * settings file written per test. The tests cover start-up with and without a password, the
 * first-use tour, confirmation at quit, error boxes and the trapping switch. They also cover quits
 * asked for from inside the login or a box. Globals such as gSettings, gItems, gQuitting and
 * gQuitRequested carry the state between the calls. Each Start forces a quit when it ends if none
 * has run yet.
 */
#include "core/Initialize.h"
#include "core/ErrorReport.h"
#include "core/Globals.h"
#include "core/PasswordScramble.h"
#include "core/Settings.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/FakeShell.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A start of the program against fakes: no windows, scripted boxes, a set clock.
struct Start {
    TestEnv env;
    FakeClock clock{QDateTime(QDate(2026, 12, 8), QTime(9, 30))};
    FakePrompter prompter;
    FakeLauncher launcher;
    FakeShell shell;

    // A forced quit at the end leaves the globals released for the next test, unless a quit has
    // already run.
    ~Start() {
        if (!gQuitting) quitApplication(true);
    }
    QString stored(const char* section, const char* name) const {
        IniStore store(env.settingsFile());
        return store.value(QString::fromLatin1(section), QString::fromLatin1(name))
            .value_or(QStringLiteral("<none>"));
    }
};

} // namespace

TEST(Startup, WithoutPasswordTheOrbinShowsAndTheTourStartsOnFirstUse) {
    Start s;
    Main();
    EXPECT_EQ(s.shell.logins, 0);
    ASSERT_TRUE(s.shell.orbin);
    EXPECT_TRUE(s.shell.orbin->visible);
    EXPECT_TRUE(s.shell.orbin->calls.contains(QStringLiteral("updateInfo")));
    ASSERT_EQ(s.launcher.started.size(), 1);
    // The Welcome article opens maximized only on first use. FirstTime is then written as false.
    EXPECT_EQ(s.launcher.started[0].first, s.env.programDir() + QStringLiteral("Articles/Welcome"));
    EXPECT_EQ(s.launcher.started[0].second, Launcher::WindowState::Maximized);
    EXPECT_EQ(s.stored("General", "FirstTime"), QStringLiteral("false"));
    EXPECT_TRUE(s.prompter.boxes.isEmpty());
    EXPECT_EQ(gHelpFile, s.env.programDir() + QStringLiteral("qvn_OnlineHelp.chm"));
}

TEST(Startup, TheTourIsTriedOnceEvenWhenItCannotStart) {
    Start s;
    // The launcher fails here, yet FirstTime is still written false and no box appears.
    s.launcher.startSucceeds = false;
    Main();
    EXPECT_EQ(s.stored("General", "FirstTime"), QStringLiteral("false"));
    EXPECT_TRUE(s.prompter.boxes.isEmpty());
}

TEST(Startup, FirstTimeInAnotherLetterCaseIsNeitherHonouredNorRewritten) {
    Start s;
    // Only lowercase true seems to count as first use. True leaves the tour unstarted and the
    // stored text unchanged.
    s.env.writeSettings("[General]\nFirstTime=True\n");
    Main();
    EXPECT_TRUE(s.launcher.started.isEmpty());
    EXPECT_EQ(s.stored("General", "FirstTime"), QStringLiteral("True"));
}

TEST(Startup, AWrongOrCancelledPasswordEndsTheProgramWithoutAQuestion) {
    for (const QString& typed : {QStringLiteral("Secret"), QString()}) {
        Start s;
        s.env.writeSettings("[General]\npassword=" + scramblePassword(QStringLiteral("secret")).toUtf8() +
                            "\n");
        // The fake login lets the start go on only when the typed text equals the stored password
        // after unscrambling. Secret differs from secret in case, and the empty string stands for
        // cancelling.
        s.shell.login = [&] {
            if (unscramblePassword(
                    gSettings->getMySetting(QStringLiteral("password"), QStringLiteral("General"))
                        .toString()) == typed)
                gSettings->setStopApplication(false);
        };
        Main();
        EXPECT_EQ(s.shell.logins, 1);
        EXPECT_TRUE(gQuitting);
        EXPECT_FALSE(s.shell.orbin) << "no orbin window";
        EXPECT_TRUE(s.prompter.boxes.isEmpty()) << "no question";
        EXPECT_EQ(gSettings, nullptr) << "objects released";
    }
}

TEST(Startup, TheRightPasswordOpensTheGate) {
    Start s;
    s.env.writeSettings(
        "[General]\nFirstTime=false\npassword=" + scramblePassword(QStringLiteral("s3cret")).toUtf8() + "\n");
    s.shell.login = [] { gSettings->setStopApplication(false); };
    Main();
    EXPECT_FALSE(gQuitting);
    ASSERT_TRUE(s.shell.orbin);
    EXPECT_TRUE(s.shell.orbin->visible);
}

TEST(Quit, ConfirmationNoKeepsEverythingRunningAndALaterExitAsksAgain) {
    Start s;
    Main();
    s.prompter.boxes.clear();
    // No is scripted, so the quit returns false, the orbin shows again and nothing is saved.
    s.prompter.script({Prompter::No});
    EXPECT_FALSE(quitApplication(false));
    ASSERT_EQ(s.prompter.boxes.size(), 1);
    const auto& box = s.prompter.boxes[0];
    EXPECT_EQ(box.text, QStringLiteral("Do you really want to close down Quorvane?"));
    EXPECT_EQ(box.title, QStringLiteral("Quorvane!"));
    EXPECT_EQ(box.buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(box.icon, Prompter::Icon::Question);
    EXPECT_FALSE(gQuitting);
    EXPECT_TRUE(s.shell.orbin->visible) << "the orbin comes back";
    EXPECT_EQ(s.shell.savingNotices, 0) << "nothing saved";
    EXPECT_NE(gSettings, nullptr);

    s.prompter.script({Prompter::Yes});
    EXPECT_TRUE(quitApplication(false));
    EXPECT_EQ(s.prompter.boxes.size(), 2);
    EXPECT_EQ(s.shell.savingNotices, 1);
    EXPECT_EQ(gItems, nullptr);
    // After a quit has run, every further quit, forced or not, returns false without a question.
    EXPECT_FALSE(quitApplication(false)) << "a second quit returns at once";
    EXPECT_FALSE(quitApplication(true));
    EXPECT_EQ(s.prompter.boxes.size(), 2);
}

TEST(Quit, WithoutConfirmationOrWhenForcedNoQuestionIsAsked) {
    {
        Start s;
        s.env.writeSettings("[General]\nConfirmExit=0\n");
        Main();
        EXPECT_TRUE(quitApplication(false));
        EXPECT_TRUE(s.prompter.boxes.isEmpty());
        EXPECT_EQ(s.shell.savingNotices, 1);
    }
    {
        Start s;
        Main();
        EXPECT_TRUE(quitApplication(true));
        EXPECT_TRUE(s.prompter.boxes.isEmpty());
    }
}

TEST(ErrorReport, TextTitleAndShrinkFollowTheConvention) {
    Start s;
    Main();
    s.prompter.boxes.clear();
    s.shell.orbin->calls.clear();
    // The box text is Error! on its own line, then Quorvane, the context, the code and its
    // message. The title is Quorvane with the given suffix.
    reportError(Failure(13), QStringLiteral(" - Items.loadItemXML: "), QStringLiteral(" Error"));
    ASSERT_EQ(s.prompter.boxes.size(), 1);
    EXPECT_EQ(s.prompter.boxes[0].text,
              QStringLiteral("Error!\r\nQuorvane - Items.loadItemXML: 13 - Type mismatch"));
    EXPECT_EQ(s.prompter.boxes[0].title, QStringLiteral("Quorvane Error"));
    EXPECT_EQ(s.prompter.boxes[0].buttons, Prompter::Buttons::OK);
    EXPECT_EQ(s.prompter.boxes[0].icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(s.shell.orbin->calls, QStringList{QStringLiteral("shrink")});

    s.shell.orbin->calls.clear();
    {
        // Inside a redraw scope the report still shows its box but must not shrink the orbin.
        OrbinRedrawScope redraw;
        reportError(Failure(6), QStringLiteral(" - XML.archiveData: "), QStringLiteral(" error"));
    }
    EXPECT_TRUE(s.shell.orbin->calls.isEmpty()) << "no shrink from inside a redraw";
    EXPECT_EQ(s.prompter.boxes[1].title, QStringLiteral("Quorvane error"));
}

TEST(ErrorReport, TheSwitchDecidesWhetherFailuresAreTrapped) {
    Start s;
    s.env.writeSettings("[General]\nErrorHandling=False\n");
    Main();
    EXPECT_FALSE(gSettings->bErrorHandling());
    // With ErrorHandling off, the failure passes through trapped. With it on, trapped shows a box
    // and returns false.
    EXPECT_THROW(trapped(QStringLiteral(" - X.y: "), QStringLiteral(" Error"), [] { throw Failure(5); }),
                 Failure);
    gSettings->setBErrorHandling(true);
    EXPECT_FALSE(trapped(QStringLiteral(" - X.y: "), QStringLiteral(" Error"), [] { throw Failure(5); }));
    EXPECT_EQ(s.prompter.boxes.back().text,
              QStringLiteral("Error!\r\nQuorvane - X.y: 5 - Invalid procedure call or argument"));
}

TEST(Startup, AnUnreadableArticleDateIsReportedByThePostStartRoutine) {
    Start s;
    // 31/31/31 is no date, so checkWelcome reports a Type mismatch after start-up and the program
    // runs on.
    s.env.writeSettings("[General]\nFirstTime=false\n[Articles]\nLastCreatedDate=31/31/31\n");
    Main();
    ASSERT_EQ(s.prompter.boxes.size(), 1);
    EXPECT_EQ(s.prompter.boxes[0].text,
              QStringLiteral("Error!\r\nQuorvane - Initialize.checkWelcome: 13 - Type mismatch"));
    EXPECT_EQ(s.prompter.boxes[0].title, QStringLiteral("Quorvane error"));
    EXPECT_FALSE(gQuitting) << "the program goes on";
}

TEST(Quit, AQuitFromOutsideWhileTheLoginIsUpEndsStartUpCleanly) {
    Start s;
    s.env.writeSettings("[General]\npassword=" + scramblePassword(QStringLiteral("pw")).toUtf8() + "\n");
    // A forced quit during the login returns true and start-up stops without showing the orbin.
    s.shell.login = [] { EXPECT_TRUE(quitApplication(true)); };
    Main();
    EXPECT_TRUE(gQuitting);
    EXPECT_EQ(gSettings, nullptr);
    EXPECT_FALSE(s.shell.orbin);
}

TEST(Quit, AQuitFromOutsideWhileTheQuestionIsUpIsNotRunTwice) {
    Start s;
    Main();
    // A forced quit runs while the question is up. The asking quit then returns false and the save
    // happens only once.
    s.prompter.whileShown = [](const FakePrompter::Box&) { quitApplication(true); };
    s.prompter.script({Prompter::Yes});
    EXPECT_FALSE(quitApplication(false));
    EXPECT_EQ(s.shell.savingNotices, 1);
    EXPECT_EQ(gSettings, nullptr);
}

TEST(Quit, TheOrbinIsHiddenWhileTheQuestionIsAsked) {
    Start s;
    Main();
    bool visibleDuringQuestion = true;
    s.prompter.whileShown = [&](const FakePrompter::Box&) { visibleDuringQuestion = s.shell.orbin->visible; };
    s.prompter.script({Prompter::No});
    quitApplication(false);
    EXPECT_FALSE(visibleDuringQuestion);
    EXPECT_TRUE(s.shell.orbin->visible);
}

TEST(Quit, AQuitAskedForDuringAStartUpBoxRunsOnceStartUpIsWhole) {
    Start s;
    s.env.writeSettings("[General]\nFirstTime=false\n[Articles]\nLastCreatedDate=31/31/31\n");
    // The request is only flagged during the box. The quit runs once start-up is done and saves
    // items.xml on the way out.
    s.prompter.whileShown = [](const FakePrompter::Box&) { gQuitRequested = true; };
    Main();
    EXPECT_EQ(s.prompter.boxes.size(), 1) << "the post-start routine's report";
    EXPECT_TRUE(gQuitting);
    EXPECT_EQ(gSettings, nullptr);
    EXPECT_TRUE(QFile::exists(s.env.dataDir() + QStringLiteral("items.xml"))) << "saved on the way out";
}

TEST(Startup, AnUnreadableSettingsFileIsSaidAndLeftAsItIs) {
    Start s;
    QDir().mkpath(s.env.settingsFile()); // something is there, but no file that can be read
    Main();
    ASSERT_FALSE(s.prompter.boxes.isEmpty());
    EXPECT_TRUE(s.prompter.boxes[0].text.startsWith(
        QStringLiteral("The settings file ") + s.env.settingsFile() + QStringLiteral(" could not be read.")));
    EXPECT_FALSE(gQuitting) << "the program goes on";
    quitApplication(true);
    // The unreadable path is still a directory after the quit, so the settings were not written
    // over it.
    EXPECT_TRUE(QFileInfo(s.env.settingsFile()).isDir());
}

// A data folder that cannot be used is said at start, rather than found out when the day is lost at quit.
TEST(Startup, ADataFolderThatCannotBeUsedIsSaidInABox) {
    Start s;
    // A plain file sits where the data path needs a folder, so file/data cannot be made.
    TestEnv::writeFile(s.env.root() + QStringLiteral("file"), "");
    s.env.writeSettings("[General]\nDataDirectory=" + s.env.root().toUtf8() + "file/data\n");
    Main();
    ASSERT_FALSE(s.prompter.boxes.isEmpty());
    EXPECT_TRUE(s.prompter.boxes[0].text.startsWith(QStringLiteral("The data folder ") + s.env.root() +
                                                    QStringLiteral("file/data/ cannot be made")))
        << s.prompter.boxes[0].text;
    EXPECT_FALSE(gQuitting) << "the program goes on";
}

TEST(Quit, AQuestionThatFailsToBeAskedClosesNothing) {
    Start s;
    Main();
    // A failure thrown while the question is shown counts as no answer, so the quit returns false
    // and everything stays open.
    s.prompter.whileShown = [](const FakePrompter::Box&) { throw Failure(err::OutOfMemory); };
    EXPECT_FALSE(quitApplication(false));
    EXPECT_FALSE(gQuitting);
    EXPECT_TRUE(s.shell.orbin->visible);
}
