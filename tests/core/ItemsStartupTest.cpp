/*
 * Runs the whole program against a scratch environment, starting through Main and ending with a
 * forced quitApplication, with the clock, prompter, launcher and shell faked. Each test writes the
 * data or settings files first, runs once or several times, then reads back items.xml,
 * archive.xml, the settings and any message boxes. The checks cover the one article task a day,
 * driven by the LastRead and LastCreatedDate settings, the move of items more than a week old to
 * the archive, damaged, leftover, pipe, oversized and linked files in the data folder, and the
 * modes of the files a first start makes.
 */
#include "core/File.h"
#include "core/Globals.h"
#include "core/Initialize.h"
#include "core/Items.h"
#include "platform/InstanceLock.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeLauncher.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/FakeShell.h"
#include "tests/support/ItemXml.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Start-up and quit with the real item store: the daily article task and the move to the archive.
namespace {

class ItemsStartupTest : public ::testing::Test {
protected:
    // One run of the program: start, then the forced quit that saves everything.
    void runOnce() {
        // Each run starts with gQuitting false, whatever an earlier quit left.
        gQuitting = false;
        Main();
        ASSERT_NE(gItems, nullptr);
        quitApplication(true);
        // The forced quit must leave no store behind, so the next runOnce builds a new one from
        // the file.
        ASSERT_EQ(gItems, nullptr);
    }
    QByteArray itemsFile() const { return TestEnv::readFile(env.dataDir() + "items.xml"); }

    TestEnv env;
    FakePrompter prompts;
    FakeLauncher launcher;
    FakeShell shell;
    // 2026-12-07 09:00 is also the stamp in the damaged file's name in
    // AnUnreadableItemsFileSurvivesAStartAndQuit.
    FakeClock clock{QDateTime(QDate(2026, 12, 7), QTime(9, 0))};
};

// A done meeting with every field; only the id and the date vary between calls.
QByteArray oldItem(int id, const QByteArray& date) {
    return "<item><id>" + QByteArray::number(id) + "</id><now/><date>" + date +
           "</date><title>old</title><period>1</period><estimate/><status/><done>true</done><donedate/>"
           "<doneperiod/><donetime/><note/><points/><penaltypoints/><type>Meeting</type><obj1/><obj2/><obj3/>"
           "<meetingtime/><chairm/><timingbonus/><project/></item>";
}

} // namespace

TEST_F(ItemsStartupTest, FirstStartMakesOneArticleTaskADay) {
    runOnce();
    EXPECT_TRUE(prompts.boxes.isEmpty());
    const QByteArray first = itemsFile();
    // The saved file keeps the two templates first, each on its own CR LF line.
    EXPECT_TRUE(
        first.startsWith("<root>\r\n" + Items::TaskTemplate + "\r\n" + Items::MeetingTemplate + "\r\n"))
        << first.constData();
    // The new task takes id 1, its now from the fake clock and its date today, and closes the
    // file.
    EXPECT_TRUE(
        first.endsWith("\r\n<item><id>1</id><now>2026-12-07 09:00:00</now><date>20261207</date>"
                       "<title>Read QVN article  1</title><period>1</period><estimate>15</estimate>"
                       "<status/><done>false</done><donedate>NotDone</donedate><doneperiod/><donetime/>"
                       "<note/><points>0</points><penaltypoints/><type>Task</type><obj1/><timeleft/>"
                       "<obj3/><meetingtime/><chairm/><timingbonus>0</timingbonus><project/></item>"
                       "</root>"))
        << first.constData();
    EXPECT_TRUE(env.readSettings().contains("LastRead=1"));

    // Later the same day: no second task.
    clock.set(QDateTime(QDate(2026, 12, 7), QTime(16, 0)));
    // A second run the same day leaves the file byte for byte as the first left it.
    runOnce();
    EXPECT_EQ(itemsFile(), first);

    // The next day: the second article.
    clock.set(QDateTime(QDate(2026, 12, 8), QTime(8, 0)));
    runOnce();
    EXPECT_TRUE(itemsFile().contains("<title>Read QVN article  2</title>"));
    EXPECT_EQ(itemsFile().count("Read QVN article"), 2);
}

TEST_F(ItemsStartupTest, StartUpMovesItemsOlderThanAWeekToTheArchive) {
    TestEnv::writeFile(env.dataDir() + "items.xml",
                       "<root>\r\n" + Items::TaskTemplate + "\r\n" + Items::MeetingTemplate + "\r\n" +
                           oldItem(5, "20261129") + oldItem(6, "20261130") + "</root>");
    runOnce();
    EXPECT_TRUE(prompts.boxes.isEmpty());
    const QByteArray archive = TestEnv::readFile(env.dataDir() + "archive.xml");
    EXPECT_EQ(archive, "<root>\r\n" + oldItem(5, "20261129") + "</root>");
    EXPECT_FALSE(itemsFile().contains("<id>5</id>"));
    EXPECT_TRUE(itemsFile().contains(oldItem(6, "20261130")));
    // The highest remaining id is 6, so the new task gets 7.
    EXPECT_TRUE(itemsFile().contains("<id>7</id>")); // the article task took the next id
}

TEST_F(ItemsStartupTest, AnUnreadableItemsFileSurvivesAStartAndQuit) {
    // Neither the item nor the root is closed, so the file cannot be parsed.
    const QByteArray damaged = "<root>\r\n<item><id>4</id><title>keep me</title>\r\n";
    TestEnv::writeFile(env.dataDir() + "items.xml", damaged);
    runOnce();
    // The bytes are kept unchanged under a name carrying the clock's date and time.
    EXPECT_EQ(TestEnv::readFile(env.dataDir() + "items.xml.damaged-20261207-090000"), damaged);
    EXPECT_TRUE(itemsFile().contains("<title>Read QVN article  1</title>"));
    // Three boxes in order: the load error, the general notice, and where the damaged file was
    // put.
    ASSERT_EQ(prompts.boxes.size(), 3);
    EXPECT_TRUE(prompts.boxes[0].text.startsWith("Error! Items.loadItemXML: "));
    EXPECT_EQ(prompts.boxes[1].text, "Error!\r\nCould not load data from item.xml!");
    EXPECT_TRUE(prompts.boxes[2].text.contains("items.xml.damaged-20261207-090000"));
}

TEST_F(ItemsStartupTest, WithoutAFreeIdTheArticleTaskAndItsCountersWait) {
    TestEnv::writeFile(env.dataDir() + "items.xml", "<root>\r\n" + Items::TaskTemplate + "\r\n" +
                                                        Items::MeetingTemplate + "\r\n" +
                                                        oldItem(32767, "20261207") + "</root>");
    runOnce();
    ASSERT_FALSE(prompts.boxes.isEmpty());
    EXPECT_TRUE(prompts.boxes[0].text.contains(QStringLiteral(" - Items.getNewID: ")))
        << prompts.boxes[0].text;
    EXPECT_FALSE(itemsFile().contains("Read QVN article"));
    // LastRead stays unwritten, so a later start still makes the first article.
    EXPECT_FALSE(env.readSettings().contains("LastRead="));
}

TEST_F(ItemsStartupTest, TheTenthArticleIsTheLast) {
    // Nine read, the last made yesterday: today's start makes the tenth, and the next day makes
    // none.
    env.writeSettings("[General]\nFirstTime=false\n[Articles]\nLastRead=9\nLastCreatedDate=2026-12-06\n");
    runOnce();
    EXPECT_TRUE(itemsFile().contains("<title>Read QVN article  10</title>"));
    EXPECT_TRUE(env.readSettings().contains("LastRead=10"));
    clock.set(QDateTime(QDate(2026, 12, 8), QTime(8, 0)));
    runOnce();
    EXPECT_EQ(itemsFile().count("Read QVN article"), 1) << "no eleventh article";
}

TEST_F(ItemsStartupTest, AClockSetBackToAnEarlierDayAlsoMakesATask) {
    // LastCreatedDate lies two days after the clock, and a task is still made.
    env.writeSettings("[General]\nFirstTime=false\n[Articles]\nLastRead=3\nLastCreatedDate=2026-12-09\n");
    runOnce();
    EXPECT_TRUE(itemsFile().contains("<title>Read QVN article  4</title>"));
}

TEST_F(ItemsStartupTest, AnItemHoldingAnotherStartsAndQuitsTwiceAndIsArchivedOnce) {
    // Neither item has an id or a real date; the whole top-level item, its nested copy included,
    // goes to the archive.
    const QByteArray foreign =
        "<root><item><date>2</date><note><root><item><date>2</date></item></root></note></item></root>";
    TestEnv::writeFile(env.dataDir() + "items.xml", foreign);
    runOnce();
    const QByteArray archive = TestEnv::readFile(env.dataDir() + "archive.xml");
    EXPECT_EQ(archive, "<root>\r\n<item><date>2</date><note><root><item><date>2</date></item></root></note>"
                       "</item></root>");
    // The second run finds nothing left to move, so the archive stays as it was and the items file
    // stays an empty root.
    runOnce();
    EXPECT_EQ(TestEnv::readFile(env.dataDir() + "archive.xml"), archive);
    EXPECT_EQ(itemsFile(), "<root/>");
}

TEST_F(ItemsStartupTest, AnItemNestedFiftyThousandLevelsDeepStartsAndQuitsWithNothingLost) {
    const int depth = 50000;
    // 50000 nested elements inside one note, which must come back unchanged after two starts and
    // quits.
    const QByteArray deep = QByteArray("<n>").repeated(depth) + "kept" + QByteArray("</n>").repeated(depth);
    TestEnv::writeFile(
        env.dataDir() + "items.xml",
        itemsFileWith(taskXml(1, "deep", "20261207", 1).replace("<note/>", "<note>" + deep + "</note>")));
    runOnce();
    runOnce();
    EXPECT_TRUE(itemsFile().contains("<note>" + deep + "</note>"));
    EXPECT_TRUE(itemsFile().contains("Read QVN article  1"));
}

TEST_F(ItemsStartupTest, AProgramEndedAfterStartUpMovesNoItemTwice) {
    TestEnv::writeFile(env.dataDir() + "items.xml", "<root>\r\n" + Items::TaskTemplate + "\r\n" +
                                                        Items::MeetingTemplate + "\r\n" +
                                                        oldItem(5, "20261101") + oldItem(6, "20261102") +
                                                        oldItem(7, "20261207") + "</root>");
    // Killed twice after start-up: nothing of the quit ran.
    for (int run = 0; run < 2; ++run) {
        // Main runs, then the objects are released without quitApplication, as if the program had
        // been killed after start-up.
        gQuitting = false;
        Main();
        ASSERT_NE(gItems, nullptr);
        releaseObjects();
        gOrbinWindow = nullptr;
    }
    // The normal run after the two kills must still hold ids 5 and 6 once in the archive and id 7,
    // dated today, once in the items file.
    runOnce();
    const QByteArray archive = TestEnv::readFile(env.dataDir() + "archive.xml");
    EXPECT_EQ(archive, "<root>\r\n" + oldItem(5, "20261101") + oldItem(6, "20261102") + "</root>");
    EXPECT_FALSE(itemsFile().contains("<id>5</id>"));
    EXPECT_EQ(itemsFile().count(oldItem(7, "20261207")), 1);
}

TEST_F(ItemsStartupTest, WhatASaveCutShortLeftIsClearedAtStart) {
    const QString data = env.dataDir();
    // Leftovers of saves cut short, one for each store file plus one beside the settings;
    // items.xml.backup must survive.
    for (const char* name : {"items.xml.saving-Ab12Cd", "archive.xml.saving-000000",
                             "status.ini.saving-q1w2e3", "projects.xml.saving-ZZZZZZ", "items.xml.backup"})
        TestEnv::writeFile(data + name, "<root>\r\n</root>");
    TestEnv::writeFile(env.settingsFile() + ".saving-x1y2z3", "[General]\n");
    runOnce();
    EXPECT_EQ(QDir(data).entryList({"*.saving-*", "*.backup"}, QDir::Files), QStringList{"items.xml.backup"});
    EXPECT_FALSE(QFile::exists(env.settingsFile() + ".saving-x1y2z3"));
}

TEST_F(ItemsStartupTest, SettingsThatCannotBeSavedStillGetOneArticleTaskADayAndAreToldOnce) {
    // The settings folder cannot be made: a file stands where it should be.
    TestEnv::writeFile(env.root() + "blocked", "");
    qputenv("QUORVANE_SETTINGS_FILE", (env.root() + "blocked/Quorvane/Quorvane.ini").toUtf8());
    for (int run = 0; run < 2; ++run) {
        prompts.boxes.clear();
        runOnce();
        EXPECT_EQ(itemsFile().count("Read QVN article"), 1);
        // One box a run, and each run still makes exactly one article task.
        ASSERT_EQ(prompts.boxes.size(), 1);
        EXPECT_TRUE(prompts.boxes[0].text.startsWith("The settings cannot be saved to "));
    }

    // A settings file that cannot be read has said so already.
    qputenv("QUORVANE_SETTINGS_FILE", env.dataDir().toUtf8()); // a folder, not a file
    prompts.boxes.clear();
    runOnce();
    EXPECT_EQ(itemsFile().count("Read QVN article"), 1);
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_TRUE(prompts.boxes[0].text.contains("could not be read")) << prompts.boxes[0].text;
}

TEST_F(ItemsStartupTest, TheFilesAndTheDataFolderAFirstStartMakesAreTheUsersAlone) {
    // With umask 022, files would default to 0644 and folders to 0755, so the 0600 and 0700 checks
    // show the modes are set by the program.
    const mode_t mask = ::umask(022);
    const auto mode = [](const QString& path) {
        struct stat s {};
        return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_mode & 07777 : 0;
    };
    gQuitting = false;
    Main();
    ASSERT_NE(gFile, nullptr);
    gFile->writeToLog(QStringLiteral("Message: hello"));
    // The meeting is dated weeks back so the next start moves it and archive.xml is made too.
    const Integer meeting = gItems->newItem(QStringLiteral("Meeting"));
    gItems->setDate(QDate(2026, 11, 2), meeting); // for the archive at the next start
    quitApplication(true);
    runOnce();
    ::umask(mask);

    const QString data = env.dataDir();
    EXPECT_EQ(mode(data), 0700u);
    for (const char* name : {"items.xml", "projects.xml", "status.ini", "msglog.txt", "archive.xml"})
        EXPECT_EQ(mode(data + QLatin1String(name)), 0600u) << name;
    EXPECT_EQ(mode(env.settingsFile()), 0600u) << "the settings file";
}

// Pipes in place of the store's files hold nothing up, and a file larger than any store is not read: each
// is refused as the damaged file it stands for, and the quit writes regular files in their place.
TEST_F(ItemsStartupTest, PipesAndHugeFilesInPlaceOfTheStoreHoldNothingUp) {
    // Opening a FIFO for reading waits for a writer, so a plain read of any of these would hang
    // the test.
    ASSERT_TRUE(QDir().mkpath(env.dataDir()));
    for (const char* name : {"items.xml", "status.ini", "stats.xml", "msglog.txt"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(env.dataDir() + name).constData(), 0600), 0) << name;
    {
        QFile huge(env.dataDir() + "projects.xml");
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(257) << 20)); // without taking the room
    }
    // The read-ahead meets the pipes and the oversized file as well.
    Items::readAhead();
    runOnce();
    QStringList texts;
    for (const FakePrompter::Box& box : prompts.boxes)
        texts << box.text;
    EXPECT_TRUE(texts.join(' ').contains("Items.loadItemXML: 2: Error reading from file/stream: it is not a "
                                         "regular file"))
        << texts.join('\n');
    EXPECT_TRUE(texts.join(' ').contains("it is larger than any store could be")) << texts.join('\n');
    // Each of these is replaced by a regular file, with one damaged copy kept beside it;
    // QDir::System lets the listing count a FIFO.
    for (const char* name : {"items.xml", "status.ini", "projects.xml"}) {
        EXPECT_TRUE(QFileInfo(env.dataDir() + name).isFile()) << name;
        EXPECT_EQ(QDir(env.dataDir())
                      .entryList({QString::fromLatin1(name) + ".damaged-*"}, QDir::Files | QDir::System)
                      .size(),
                  1)
            << name;
    }
}

// Links another user left in a data folder that others may write in (a group's shared folder) reach
// nothing outside it: every file they point to stays byte for byte as it was, and nothing is made where
// they point. The program's own files take their places.
TEST_F(ItemsStartupTest, LinksAnotherUserLeftInTheDataFolderReachNothingOutsideIt) {
    // Changing a link's owner to another user id needs root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
    const QString mine = env.root() + "home/.bashrc";
    TestEnv::writeFile(mine, "echo mine\n");
    const QString nowhere = env.root() + "home/made-";
    ASSERT_TRUE(QDir().mkpath(env.dataDir()));
    // A link in the data folder, owned by user and group 65534 rather than the test.
    const auto plant = [&](const char* name, const QString& target) {
        const QByteArray link = QFile::encodeName(env.dataDir() + name);
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), link.constData()), 0);
        ASSERT_EQ(::lchown(link.constData(), 65534, 65534), 0);
    };
    // Four links point at one existing file and two at paths that do not exist.
    for (const char* name : {"Quorvane.lock", "msglog.txt", "items.xml", "stats.xml"})
        plant(name, mine);
    for (const char* name : {"status.ini", "projects.xml"})
        plant(name, nowhere + name);

    // A lock file that is another user's link refuses the lock.
    EXPECT_EQ(InstanceLock(env.settingsFile(), env.dataDir()).state(), InstanceLock::State::Refused);
    gQuitting = false;
    Main();
    ASSERT_NE(gFile, nullptr);
    // msglog.txt is a link, so the write of a message holding quotes and a semicolon must fail.
    EXPECT_FALSE(gFile->writeToLog(QStringLiteral("Meeting Reminder: x\"; touch pwned; echo \"")));
    quitApplication(true);

    // The linked file keeps its bytes, and no file appears at the missing targets.
    EXPECT_EQ(TestEnv::readFile(mine), "echo mine\n");
    EXPECT_TRUE(QDir(env.root() + "home").entryList(QDir::Files | QDir::Hidden | QDir::System) ==
                QStringList{".bashrc"});
    for (const char* name : {"status.ini", "projects.xml", "items.xml"})
        EXPECT_FALSE(QFileInfo(env.dataDir() + name).isSymLink()) << name;
}
