/*
 * Checks Settings against the folders and settings file that TestEnv sets up. Each test writes an
 * INI-style store, then builds Settings, then reads back values, folders, colours and form places.
 * Loading happens when Settings is built, so the store is always written first. Building a fresh
 * Settings() reads the store again, which is how tests show that a setter wrote at once. FakeForm
 * rectangles are left, top, width and height in twips, as the saved top=30 and left=120.5 show.
 * Failure is what escapes once bErrorHandling is switched off.
 */
#include "core/Settings.h"
#include "platform/Failure.h"
#include "tests/support/FakeForm.h"
#include "tests/support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// With no stored file, every getter must give its built-in value, and the constructor must leave
// the store empty.
TEST(Settings, EmptyStoreGivesEveryDefault) {
    TestEnv env;
    Settings s;
    EXPECT_TRUE(s.bErrorHandling());
    EXPECT_EQ(s.iPeriodLength().value(), 45);
    EXPECT_EQ(s.iDisplayLength().value(), 5);
    EXPECT_TRUE(s.bBossKey());
    EXPECT_EQ(s.iSaveInterval().value(), 5);
    EXPECT_TRUE(s.onTop());
    EXPECT_EQ(s.MeetingReminderMinutes().value(), 5);
    EXPECT_TRUE(s.confirmExit());
    EXPECT_FALSE(s.stopApplication());
    EXPECT_EQ(s.StartTimePeriod2(), QStringLiteral("11:00"));
    EXPECT_EQ(s.StartTimePeriod3(), QStringLiteral("14:00"));
    EXPECT_EQ(s.StartTimePeriod4(), QStringLiteral("18:00"));
    EXPECT_EQ(s.sDataDir(), env.dataDir());
    EXPECT_EQ(s.ArticlePath(), env.programDir() + QStringLiteral("Articles/"));
    EXPECT_EQ(s.LastArticleRead().value(), 0);
    EXPECT_EQ(s.LastArticleCreated(), QDate(1999, 1, 1));
    EXPECT_EQ(s.colorUpperBound(), 10);
    EXPECT_EQ(s.Color(5), QStringLiteral("-2147483634"));
    EXPECT_EQ(s.Color(8), QStringLiteral("-2147483643"));
    // Entry 9 is empty in the built-in table. Index 11 lies past colorUpperBound() of 10, and it
    // also gives an empty string rather than failing.
    EXPECT_EQ(s.Color(9), QString());
    EXPECT_EQ(s.Color(11), QString());
    EXPECT_TRUE(env.readSettings().isEmpty()) << "loading writes nothing";
}

// Section and key names match whatever their case: "[general]" serves General and
// "starttimeperiod3" serves StartTimePeriod3. A bad value is skipped without stopping the load.
TEST(Settings, StoredValuesAreReadWithoutRegardToCaseAndBadOnesAreSkipped) {
    TestEnv env;
    env.writeSettings("[general]\n"
                      "CONFIRMEXIT=0\n"
                      "PeriodLength=abc\n"
                      "DisplayLength=7\n"
                      "ontop=False\n"
                      "BossKey=maybe\n"
                      "DataDirectory=/data/plans\n"
                      "[Period]\n"
                      "starttimeperiod3=15:30\n");
    Settings s;
    EXPECT_FALSE(s.confirmExit());
    // The text "abc" does not parse, so the member stays at 0 and the default of 45 is not used.
    EXPECT_EQ(s.iPeriodLength().value(), 0) << "an unreadable number leaves the member at 0";
    EXPECT_EQ(s.iDisplayLength().value(), 7);
    // The text "False" is read as false, while "maybe" below counts as unreadable.
    EXPECT_FALSE(s.onTop());
    EXPECT_FALSE(s.bBossKey()) << "an unreadable Boolean leaves the member False";
    EXPECT_TRUE(s.bErrorHandling());
    EXPECT_EQ(s.StartTimePeriod3(), QStringLiteral("15:30"));
    // A DataDirectory without a final slash gets one, so callers can append file names directly.
    EXPECT_EQ(s.sDataDir(), QStringLiteral("/data/plans/"));
}

// An empty or relative DataDirectory is resolved rather than taken literally.
TEST(Settings, DataDirectoryEndingInASlashIsKept) {
    TestEnv env;
    env.writeSettings("[General]\nDataDirectory=/data/plans/\n");
    EXPECT_EQ(Settings().sDataDir(), QStringLiteral("/data/plans/"));

    // Empty, it would be the root of the file system: the default serves. Relative, it lies in the program
    // folder, like the default, whatever folder the program was started from.
    env.writeSettings("[General]\nDataDirectory=\n");
    EXPECT_EQ(Settings().sDataDir(), env.dataDir());
    env.writeSettings("[General]\nDataDirectory=plans\n");
    EXPECT_EQ(Settings().sDataDir(), env.programDir() + QStringLiteral("plans/"));
}

// Without a DataDirectory the data lies in the desktop's data folder, not in the program's own folder: an
// installed program's folder is read-only, and a build folder goes with a clean build.
TEST(Settings, WithoutADataDirectoryTheDataLiesInTheDesktopsDataFolder) {
    TestEnv env;
    // TestEnv points XDG_DATA_HOME at its own root, so the default folder is that root's
    // share/Quorvane/.
    EXPECT_EQ(Settings().sDataDir(), env.root() + QStringLiteral("share/Quorvane/"));

    // With no usable XDG_DATA_HOME (none, or a relative one), the desktop's rule: ~/.local/share.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", (env.root() + QStringLiteral("home")).toUtf8());
    const QString standard = env.root() + QStringLiteral("home/.local/share/Quorvane/");
    // A relative XDG_DATA_HOME is ignored, just like an unset one, and HOME/.local/share is used
    // instead.
    qputenv("XDG_DATA_HOME", "share");
    EXPECT_EQ(Settings().sDataDir(), standard);
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Settings().sDataDir(), standard);
    // HOME and XDG_DATA_HOME are restored so that the checks below see TestEnv's folders again.
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", env.dataHome().toUtf8());

    // The one place that says where the data lies gives the same folder for the same setting.
    EXPECT_EQ(Settings::dataDirectoryFor(QString()), env.dataDir());
    EXPECT_EQ(Settings::dataDirectoryFor(QStringLiteral("/data/plans")), QStringLiteral("/data/plans/"));
}

// A store that an earlier version kept in cvc/ beside the program is not left behind: it serves until the
// desktop's data folder holds items of its own.
TEST(Settings, AStoreBesideTheProgramStaysInUseWhileTheDesktopsFolderHoldsNone) {
    TestEnv env;
    const QString beside = env.programDir() + QStringLiteral("cvc/");
    TestEnv::writeFile(beside + QStringLiteral("projects.xml"), "<root/>");
    // Only items.xml makes cvc/ count as a store, so a projects.xml alone there leaves the default
    // in place.
    EXPECT_EQ(Settings().sDataDir(), env.dataDir()) << "no items beside the program: no store there";

    TestEnv::writeFile(beside + QStringLiteral("items.xml"), "<root/>");
    EXPECT_EQ(Settings().sDataDir(), beside);
    env.writeSettings("[General]\nDataDirectory=\n");
    EXPECT_EQ(Settings().sDataDir(), beside) << "an empty setting stands for the default";
    // An explicit absolute DataDirectory wins over the store beside the program.
    env.writeSettings("[General]\nDataDirectory=" + env.root().toUtf8() + "mine\n");
    EXPECT_EQ(Settings().sDataDir(), env.root() + QStringLiteral("mine/"))
        << "a setting still names the folder";

    env.writeSettings("");
    // Once the desktop's data folder has an items.xml of its own, it wins over cvc/ again.
    TestEnv::writeFile(env.dataDir() + QStringLiteral("items.xml"), "<root/>");
    EXPECT_EQ(Settings().sDataDir(), env.dataDir());
}

// An installed program's cvc/ is root's, or at least not the user's to write: a user with no store of their
// own starts one in the desktop's folder rather than on it.
TEST(Settings, AStoreBesideTheProgramServesOnlyWhenItIsTheUsersOwnAndWritable) {
    TestEnv env;
    const QString beside = env.programDir() + QStringLiteral("cvc/");
    TestEnv::writeFile(beside + QStringLiteral("items.xml"), "<root/>");
    const QByteArray folder = QFile::encodeName(beside);
    // Root ignores permission bits, so chmod alone would not make the folder unwritable for root.
    // Root instead gives the folder to another owner, while other users drop write permission with
    // mode 0555.
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
    else
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    EXPECT_EQ(Settings().sDataDir(), env.dataDir());
    ::chmod(folder.constData(), 0700);
}

// The password's settings file is the user's alone from the start, not only once the program writes it.
TEST(Settings, ASettingsFileHoldingThePasswordIsMadeTheUsersAloneAtStart) {
    TestEnv env;
    // A file containing a password key must be tightened by the constructor itself, before
    // anything is written.
    env.writeSettings("[General]\npassword=scrambled\n");
    const QByteArray file = QFile::encodeName(env.settingsFile());
    ASSERT_EQ(::chmod(file.constData(), 0644), 0);
    const Settings settings;
    struct stat s {};
    ASSERT_EQ(::stat(file.constData(), &s), 0);
    // Only the owner's read and write bits may remain, whatever mode the file had before, here
    // 0644.
    EXPECT_EQ(s.st_mode & 07777, 0600u);
}

// getMySetting takes a name, a section, a default and an optional minimum. A readable number below
// the minimum is raised to it: a height of 3 with minimum 5 gives 5.
TEST(Settings, GetMySettingAppliesTheMinimumAndGivesFalseOnAFailure) {
    TestEnv env;
    env.writeSettings("[WindowPos]\nfrmX_height=3\nfrmX_top=-40\nfrmX_left=abc\n");
    Settings s;
    EXPECT_EQ(s.getMySetting(QStringLiteral("frmX_height"), QStringLiteral("WindowPos"), 100, 5.0).toDouble(),
              5.0);
    // Here the key and section are given in other letter cases and still match. The stored -40 is
    // raised to the minimum of 0.
    EXPECT_EQ(s.getMySetting(QStringLiteral("frmx_TOP"), QStringLiteral("windowpos"), 100, 0.0).toDouble(),
              0.0);
    const QVariant failed =
        s.getMySetting(QStringLiteral("frmX_left"), QStringLiteral("WindowPos"), 100, 0.0);
    // With a minimum given, unreadable text gives a Bool false rather than a number or the
    // default.
    EXPECT_EQ(failed.typeId(), QMetaType::Bool);
    EXPECT_FALSE(failed.toBool());
    // Without a minimum, no number is parsed and the stored text comes back as it is.
    EXPECT_EQ(s.getMySetting(QStringLiteral("frmX_left"), QStringLiteral("WindowPos"), 100).toString(),
              QStringLiteral("abc"));
    // A missing key gives the default passed in, here 42.
    EXPECT_EQ(s.getMySetting(QStringLiteral("absent"), QStringLiteral("WindowPos"), 42).toInt(), 42);
}

TEST(Settings, PutMySettingWritesEmptyValuesButNotEmptyNames) {
    TestEnv env;
    Settings s;
    // An empty value still counts as a setting and is written as "note=". An empty name is refused
    // and writes nothing.
    EXPECT_TRUE(s.putMySetting(QStringLiteral("note"), QString(), QStringLiteral("General")));
    EXPECT_FALSE(s.putMySetting(QString(), QStringLiteral("x"), QStringLiteral("General")));
    EXPECT_EQ(env.readSettings(), QByteArray("[General]\nnote=\n"));
}

// After removeMySettings, the file is gone and every writer becomes a no-op. This covers
// putMySetting, form positions, article counters and colours.
TEST(Settings, NothingIsWrittenAfterRemoveMySettings) {
    TestEnv env;
    env.writeSettings("[General]\nconfirmExit=0\n");
    Settings s;
    // The form is needed only to call saveFormPosition. It must not bring the file back.
    FakeForm form(QStringLiteral("frmAbout"));
    s.removeMySettings();
    EXPECT_FALSE(QFile::exists(env.settingsFile()));
    EXPECT_FALSE(s.putMySetting(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("General")));
    s.saveFormPosition(&form, true, true);
    s.setLastArticleRead(Integer(3));
    s.setLastArticleCreated(QDate(2026, 12, 8));
    s.saveColors();
    EXPECT_FALSE(QFile::exists(env.settingsFile()));
    EXPECT_TRUE(Settings().confirmExit()) << "the next start finds every default";
}

// The article setters write to the file at once, without any separate save call.
TEST(Settings, ArticleCountersGoStraightToTheStore) {
    TestEnv env;
    Settings s;
    s.setLastArticleRead(Integer(4));
    s.setLastArticleCreated(QDate(2026, 12, 8));
    EXPECT_EQ(Settings().LastArticleRead().value(), 4);
    EXPECT_EQ(Settings().LastArticleCreated(), QDate(2026, 12, 8));
    env.writeSettings("[Articles]\nLastCreatedDate=yesterday\n");
    // An unreadable LastCreatedDate throws Failure instead of falling back to a default, unlike
    // the settings loaded in the constructor.
    EXPECT_THROW((void)Settings().LastArticleCreated(), Failure);
}

TEST(Settings, ColourTableFromTheStore) {
    TestEnv env;
    env.writeSettings("[Colors]\n3=12345\n");
    // A stored entry replaces only its own index, and every other index keeps its built-in value.
    Settings only3;
    EXPECT_EQ(only3.colorUpperBound(), 10);
    EXPECT_EQ(only3.Color(3), QStringLiteral("12345"));
    EXPECT_EQ(only3.Color(0), QStringLiteral("255"));
    EXPECT_EQ(only3.Color(2), QStringLiteral("192"));
    EXPECT_EQ(only3.Color(4), QStringLiteral("128"));
    EXPECT_EQ(only3.Color(8), QStringLiteral("-2147483643"));

    // Stored indexes 0 to 11 widen the table, so colorUpperBound rises from 10 to 11.
    QByteArray twelve = "[Colors]\n";
    for (int i = 0; i < 12; ++i)
        twelve += QByteArray::number(i) + "=" + QByteArray::number(1000 + i) + "\n";
    env.writeSettings(twelve);
    Settings wide;
    EXPECT_EQ(wide.colorUpperBound(), 11);
    EXPECT_EQ(wide.Color(11), QStringLiteral("1011"));

    // Loading stops at the first key that is not a number. So 2=8, which comes after "red", is
    // never read.
    env.writeSettings("[Colors]\n1=7\nred=9\n2=8\n");
    Settings stopped;
    EXPECT_EQ(stopped.Color(1), QStringLiteral("7"));
    EXPECT_EQ(stopped.Color(2), QStringLiteral("192")) << "loading ends at a name that is not an index";

    env.writeSettings("[Colors]\n3=\n");
    EXPECT_EQ(Settings().Color(3), QStringLiteral("16777215")) << "an empty value keeps the built-in entry";
}

TEST(Settings, SaveColorsWritesEveryEntryAndReadsBackTheSame) {
    TestEnv env;
    Settings s;
    s.setColor(9, QStringLiteral("4210752"));
    // Index 11 lies outside the table of 0 to 10, so setColor ignores it and saveColors does not
    // write it.
    s.setColor(11, QStringLiteral("1")); // outside the table: nothing
    EXPECT_TRUE(s.saveColors());
    Settings again;
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(again.Color(i), s.Color(i)) << i;
    EXPECT_EQ(again.colorUpperBound(), 10);
}

// setColors(form, old, index) replaces every use of the old colour with the value of table entry
// index. Here that is entry 6's 14737632. A control without a foreground colour (nullopt) keeps
// none.
TEST(Settings, SetColorsRecoloursOnlyWhatHadTheOldColour) {
    TestEnv env;
    Settings s;
    FakeForm form(QStringLiteral("frmAbout"));
    form.back = 255;
    form.controls = {{255, 0}, {std::nullopt, 255}, {1, 2}};
    EXPECT_TRUE(s.setColors(&form, 255, 6));
    EXPECT_EQ(form.back, 14737632);
    EXPECT_EQ(form.controls[0].color, 14737632);
    EXPECT_EQ(form.controls[0].backColor, 0);
    EXPECT_FALSE(form.controls[1].color.has_value());
    EXPECT_EQ(form.controls[1].backColor, 14737632);
    EXPECT_EQ(form.controls[2].color, 1);
    // Entry 9 is empty, so nothing is recoloured, yet the call still reports success.
    EXPECT_TRUE(s.setColors(&form, 14737632, 9)) << "an empty entry changes nothing";
    EXPECT_EQ(form.back, 14737632);
}

TEST(Settings, PositionFormRestoresClampsAndCentres) {
    TestEnv env;
    env.writeSettings(
        "[WindowPos]\nfrmAbout_height=3\nfrmAbout_width=4000\nfrmAbout_top=-50\nfrmAbout_left=200.5\n");
    Settings s;
    // The last two arguments act as the screen's width and height in twips. The centring results
    // bear this out: 19200/2 = 9600.
    FakeForm about(QStringLiteral("frmAbout"), {0, 0, 3000, 2000}, 19200, 15360);
    // The stored height of 3 is raised to 5 and the top of -50 to 0. The width and the fractional
    // left are kept as stored. The form moves once, not once per value.
    ASSERT_TRUE(s.positionForm(&about, true, true));
    EXPECT_DOUBLE_EQ(about.twipGeometry().height, 5);
    EXPECT_DOUBLE_EQ(about.twipGeometry().width, 4000);
    EXPECT_DOUBLE_EQ(about.twipGeometry().top, 0);
    EXPECT_DOUBLE_EQ(about.twipGeometry().left, 200.5);
    EXPECT_EQ(about.moves, 1) << "one move";

    // With no stored place, the form is centred, and half its size loses its fraction. Width 3001
    // gives 9600 − 1500 = 8100, and height 2001 gives 7680 − 1000 = 6680.
    FakeForm fresh(QStringLiteral("frmSearch"), {0, 0, 3001, 2001}, 19200, 15360);
    ASSERT_TRUE(s.positionForm(&fresh, true, false));
    EXPECT_DOUBLE_EQ(fresh.twipGeometry().top, 7680 - 1000);
    EXPECT_DOUBLE_EQ(fresh.twipGeometry().left, 9600 - 1500);
    EXPECT_DOUBLE_EQ(fresh.twipGeometry().height, 2001);

    // frmFloater without a stored place is centred across only, and it goes to top 30. Its left is
    // 9600 − 7185/2 with the half truncated, giving 9600 − 3592.
    FakeForm orbin(QStringLiteral("frmFloater"), {0, 0, 7185, 6330}, 19200, 15360);
    ASSERT_TRUE(s.positionForm(&orbin, true, false));
    EXPECT_DOUBLE_EQ(orbin.twipGeometry().top, 30);
    EXPECT_DOUBLE_EQ(orbin.twipGeometry().left, 9600 - 3592);
}

TEST(Settings, PositionFormKeepsFormsOnTheScreen) {
    TestEnv env;
    // A stored place that would push the form off the screen is pulled back until its edge meets
    // the screen's edge. A top of 15000 becomes 15360 − 2000, and a left of 19000 becomes 19200 −
    // 3000.
    env.writeSettings("[WindowPos]\nfrmA_top=15000\nfrmA_left=19000\nfrmB_top=100\nfrmB_height=20000\n");
    Settings s;
    FakeForm a(QStringLiteral("frmA"), {0, 0, 3000, 2000}, 19200, 15360);
    s.positionForm(&a, true, false);
    EXPECT_DOUBLE_EQ(a.twipGeometry().top, 15360 - 2000);
    EXPECT_DOUBLE_EQ(a.twipGeometry().left, 19200 - 3000);
    FakeForm b(QStringLiteral("frmB"), {0, 0, 3000, 2000}, 19200, 15360);
    // Here the height of 20000 is taller than the screen of 15360. Pulling the form up would give
    // 15360 − 20000, which is negative, so the top stops at 1.
    s.positionForm(&b, true, true);
    EXPECT_DOUBLE_EQ(b.twipGeometry().top, 1) << "never above top 1";
}

TEST(Settings, PositionFormKeepsAPlaceOnAnyMonitorAndBringsBackOnlyOneOnNone) {
    TestEnv env;
    env.writeSettings(
        "[WindowPos]\nfrmFloater_left=30000\nfrmFloater_top=600\nfrmA_left=-20000\nfrmA_top=300\n"
        "frmB_left=22000\nfrmB_top=3000\nfrmC_left=30000\nfrmC_top=12000\n");
    Settings s;
    // A monitor left of the first, and a lower one right of it.
    const QList<FormPort::Rect> monitors{
        {0, 0, 24000, 16200}, {-24000, 0, 24000, 16200}, {24000, 0, 19200, 10800}};
    auto placed = [&](const char* name, FormPort::Rect size) {
        FakeForm form(QString::fromLatin1(name), size);
        form.monitors = monitors;
        s.positionForm(&form, true, false);
        return std::pair(form.twipGeometry().left, form.twipGeometry().top);
    };
    // The left edge of 30000 lies on the third monitor, so the stored place is kept.
    EXPECT_EQ(placed("frmFloater", {0, 0, 7200, 315}), std::pair(30000.0, 600.0)) << "on the right monitor";
    EXPECT_EQ(placed("frmA", {0, 0, 3000, 2000}), std::pair(-20000.0, 300.0)) << "on the left monitor";
    // A left of 22000 with width 3000 spans the first and third monitors, and it is still kept.
    EXPECT_EQ(placed("frmB", {0, 0, 3000, 2000}), std::pair(22000.0, 3000.0)) << "across two monitors";
    // A top of 12000 is below the third monitor's height of 10800, so the form lies on no monitor.
    // It is pulled up to 10800 − 2000 on the nearest monitor, with its left unchanged.
    EXPECT_EQ(placed("frmC", {0, 0, 3000, 2000}), std::pair(30000.0, 10800.0 - 2000))
        << "below the lower monitor, on none: back onto the nearest";
}

TEST(Settings, PositionFormCentresAFormWithoutAPlaceOnTheOrbinsMonitor) {
    TestEnv env;
    Settings s;
    const QList<FormPort::Rect> monitors{{0, 0, 24000, 16200}, {24000, 0, 24000, 16200}};
    // The loaded frmFloater sits at left 40000, which is on the second monitor (24000 to 48000).
    LoadedFakeForm orbin(QStringLiteral("frmFloater"));
    orbin.rect = {40000, 600, 7200, 315};
    FakeForm dialog(QStringLiteral("dlgNewTaskDetails"), {0, 0, 3000, 2000});
    dialog.monitors = monitors; // the form's own monitor, the first, is the other one
    s.positionForm(&dialog, true, false);
    // The dialog is centred on the floater's monitor, not on its own. Its left is 24000 + 24000/2
    // − 3000/2, and its top is 16200/2 − 2000/2.
    EXPECT_DOUBLE_EQ(dialog.twipGeometry().left, 24000 + 12000 - 1500);
    EXPECT_DOUBLE_EQ(dialog.twipGeometry().top, 8100 - 1000);
}

TEST(Settings, DamagedStoredPlaceFallsBackToTheDefaultInsteadOfANullSize) {
    TestEnv env;
    env.writeSettings("[WindowPos]\nfrmA_height=tall\nfrmA_top=high\n");
    Settings s;
    FakeForm a(QStringLiteral("frmA"), {0, 0, 3000, 2000}, 19200, 15360);
    s.positionForm(&a, true, true);
    // An unreadable stored height keeps the form's own 2000 rather than giving zero. The
    // unreadable top then leads to vertical centring: 7680 − 1000.
    EXPECT_DOUBLE_EQ(a.twipGeometry().height, 2000);
    EXPECT_DOUBLE_EQ(a.twipGeometry().top, 7680 - 1000);
}

TEST(Settings, TheSwitchDecidesWhetherAFailingReadOrPlacementIsCaught) {
    TestEnv env;
    env.writeSettings("[WindowPos]\nfrmA_left=abc\n");
    // Unmeasurable throws from monitorsTwips, so every positionForm call fails inside placement.
    struct Unmeasurable : FakeForm {
        using FakeForm::FakeForm;
        QList<Rect> monitorsTwips() const override { throw Failure(5); }
    };
    Settings s;
    const QString left = QStringLiteral("frmA_left");
    const QString windowPos = QStringLiteral("WindowPos");
    Unmeasurable form(QStringLiteral("frmA"), {500, 600, 3000, 2000});
    // On: the read gives False, and the form goes to the corner with its size kept.
    EXPECT_EQ(s.getMySetting(left, windowPos, 100, 0.0), QVariant(false));
    // With error handling on, the failure is caught and reported as false. The form goes to 10, 10
    // with its size untouched.
    EXPECT_FALSE(s.positionForm(&form, true, true));
    EXPECT_DOUBLE_EQ(form.twipGeometry().left, 10);
    EXPECT_DOUBLE_EQ(form.twipGeometry().top, 10);
    EXPECT_DOUBLE_EQ(form.twipGeometry().width, 3000);
    EXPECT_DOUBLE_EQ(form.twipGeometry().height, 2000);
    // Off: both failures pass on, and the form stays where it was.
    s.setBErrorHandling(false);
    EXPECT_THROW(s.getMySetting(left, windowPos, 100, 0.0), Failure);
    EXPECT_THROW(s.positionForm(&form, true, true), Failure);
    // The only move is the one from the caught case above, so the thrown call moved nothing.
    EXPECT_EQ(form.moves, 1);
}

TEST(Settings, SaveFormPositionWritesTwipsAsText) {
    TestEnv env;
    Settings s;
    FakeForm a(QStringLiteral("frmA"), {120.5, 30, 7185, 315});
    // The flags select position, size or both. Position alone writes top, then left, and a
    // fraction such as 120.5 is written as text.
    s.saveFormPosition(&a, true, false);
    EXPECT_EQ(env.readSettings(), QByteArray("[WindowPos]\nfrmA_top=30\nfrmA_left=120.5\n"));
    s.saveFormPosition(&a, false, true);
    // The second call, with size only, wrote the height, here read back with the key in capitals.
    EXPECT_EQ(Settings().getMySetting(QStringLiteral("FRMA_HEIGHT"), QStringLiteral("WindowPos")).toString(),
              QStringLiteral("315"));
}

TEST(Settings, WritingOneValueKeepsAHandEditedFile) {
    TestEnv env;
    // The file has a comment, a line without "=" and no final newline.
    const QByteArray hand = "; mine\n[General]\nconfirmExit=0\nodd line\n[Period]\nStartTimePeriod2=10:00";
    env.writeSettings(hand);
    Settings s;
    EXPECT_EQ(s.StartTimePeriod2(), QStringLiteral("10:00"));
    s.putMySetting(QStringLiteral("FirstTime"), QStringLiteral("false"), QStringLiteral("General"));
    // The new key goes to the end of its own section, before [Period]. All other lines stay in
    // place, and a final newline is added.
    EXPECT_EQ(env.readSettings(), QByteArray("; mine\n[General]\nconfirmExit=0\nodd "
                                             "line\nFirstTime=false\n[Period]\nStartTimePeriod2=10:00\n"));
}

TEST(Settings, DamagedSettingsFilesLoadDefaultsAndKeepTheirOtherLines) {
    // The cases are empty text, keys outside any section, broken quotes and separators, bytes that
    // include NUL and 0xFF, and CRLF line ends without a final newline.
    const QList<QByteArray> damaged = {
        QByteArray(),
        QByteArray("no section at all\nconfirmExit=0\n"),
        QByteArray("[General]\nPeriodLength=\"50\nDisplayLength=7;8\nonTop=,\n=\n[\n"),
        QByteArray("\x00\x01\x02\xff\xfe[General]\n", 10),
        QByteArray("[General]\r\nPeriodLength=30"),
    };
    for (const QByteArray& text : damaged) {
        // A new TestEnv for each case means no file is carried over from one case to the next.
        TestEnv env;
        env.writeSettings(text);
        Settings s;
        EXPECT_TRUE(
            s.putMySetting(QStringLiteral("FirstTime"), QStringLiteral("false"), QStringLiteral("General")));
        const QByteArray after = env.readSettings();
        // Each non-empty line of the damaged text must still be found somewhere in the rewritten
        // file.
        for (const QByteArray& line : text.split('\n'))
            if (!line.isEmpty()) {
                EXPECT_TRUE(after.contains(line)) << line.constData();
            }
        EXPECT_EQ(Settings().getMySetting(QStringLiteral("firsttime"), QStringLiteral("GENERAL")).toString(),
                  QStringLiteral("false"));
    }
}
