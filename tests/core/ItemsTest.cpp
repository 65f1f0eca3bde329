/*
 * Exercises the Items store of dated tasks and meetings. The fixture gives each test a data
 * folder, core objects, a fake prompter that records message boxes and a fake clock at nine in the
 * morning. A test writes items.xml by hand with item() and storeWith(), replaces the global gItems
 * through reload(), and checks queries, field reads and writes, id allocation, repeat copies and
 * saves. Saves are judged byte for byte, or by the copies they leave beside items.xml when the
 * file on disk is damaged or changed from outside. FileReadWatch lets the read-ahead tests wait
 * until the file has been opened and closed by a read.
 */
#include "core/Items.h"
#include "core/File.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/XML.h"
#include "platform/AtomicFile.h"
#include "platform/Failure.h"
#include "tests/support/CoreObjects.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePrompter.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An item as a person would write it by hand, after the Task template's layout.
QByteArray item(int id, const QByteArray& date, const QByteArray& title, const QByteArray& period = "1",
                const QByteArray& type = "Task", const QByteArray& done = "false",
                const QByteArray& extra = {}) {
    // Tasks get a timeleft of 12 where meetings get an obj2, so a setter aimed at the other kind's
    // element finds nothing. Extra text is spliced in after obj3, which is where tests add
    // meetingtime or processing instructions. Every item carries the same now stamp and an
    // estimate of 30.
    return "<item><id>" + QByteArray::number(id) + "</id><now>2026-12-01 08:00:00</now><date>" + date +
           "</date><title>" + title + "</title><period>" + period +
           "</period><estimate>30</estimate><status/><done>" + done +
           "</done><donedate>NotDone</donedate><doneperiod/><donetime/><note/><points/><penaltypoints/"
           "><type>" +
           type + "</type><obj1/>" + (type == "Meeting" ? "<obj2/>" : "<timeleft>12</timeleft>") + "<obj3/>" +
           extra + "<chairm/><timingbonus/><project>0</project></item>";
}

QByteArray storeWith(const QByteArray& items) {
    // Both templates come first, each on its own CRLF line, so user items start at the third item
    // element. Tests that count item nodes rely on that order.
    return "<root>\r\n" + Items::TaskTemplate + "\r\n" + Items::MeetingTemplate + "\r\n" + items + "</root>";
}

// Tells when a file has been read: opened, and closed again without being written.
class FileReadWatch {
public:
    // Only IN_CLOSE_NOWRITE is watched, so a file opened for writing and closed never wakes the
    // watch. If either call fails, the descriptor or watch is negative and waitUntilRead gives
    // false.
    explicit FileReadWatch(const QString& path)
        : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
          m_watch(::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE)) {}
    ~FileReadWatch() { ::close(m_fd); }
    // Copying is deleted because the destructor closes the descriptor, and two copies would close
    // it twice.
    FileReadWatch(const FileReadWatch&) = delete;
    FileReadWatch& operator=(const FileReadWatch&) = delete;

    // The queued events are never read, so once a read has closed the file, poll keeps returning 1
    // at once. A timeout or a poll error gives false.
    bool waitUntilRead(int timeoutMs = 30000) const {
        if (m_fd < 0 || m_watch < 0) return false;
        pollfd ready{m_fd, POLLIN, 0};
        return ::poll(&ready, 1, timeoutMs) == 1;
    }

private:
    // The inotify descriptor, negative if it could not be made.
    int m_fd;
    // The watch on the path, negative if the path could not be watched.
    int m_watch;
};

// Members are built before SetUp and destroyed after TearDown, so the core objects live only while
// env, prompts and clock exist.
class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override { objects.emplace(); }
    void TearDown() override { objects.reset(); }
    // Writes items.xml and makes a fresh store that loads it.
    Items& load(const QByteArray& fileText) {
        TestEnv::writeFile(itemsFile(), fileText);
        return reload();
    }
    Items& reload() {
        // The old store is deleted first, so a test may load several files in turn. An Items
        // reference taken earlier dangles after this, which is why tests switch to the one
        // returned.
        delete gItems;
        gItems = new Items();
        return *gItems;
    }
    QString itemsFile() const { return env.dataDir() + "items.xml"; }

    TestEnv env;
    std::optional<CoreObjects> objects;
    FakePrompter prompts;
    FakeClock clock{QDateTime(QDate(2026, 12, 7), QTime(9, 0))}; // a Monday
};

} // namespace

// A store made with no file holds only the two templates. The first save writes them exactly: CRLF
// between items and empty elements as self-closing tags.
TEST_F(ItemsTest, ANewStoreHoldsTheTwoTemplatesAndWritesThemToTheLetter) {
    Items& items = reload();
    EXPECT_TRUE(prompts.boxes.isEmpty());
    // The only ids present are the templates' 0, so the new id and the current id are both 1.
    EXPECT_EQ(items.getNewID().value(), 1);
    EXPECT_EQ(items.currentID().value(), 1);
    EXPECT_EQ(items.SelectedDate(), QDate(2026, 12, 7));
    EXPECT_FALSE(QFile::exists(itemsFile())); // nothing written until a save

    ASSERT_TRUE(items.saveItemXML());
    const QByteArray expected =
        "<root>\r\n"
        "<item><id>0</id><now/><date/><title/><period/><estimate/><status/><done/><donedate/><doneperiod/"
        "><donetime/>"
        "<note/><points/><penaltypoints/><type>Task</type><obj1/><timeleft/><obj3/><meetingtime/><chairm/>"
        "<timingbonus/><project/></item>\r\n"
        "<item><id>0</id><now/><date/><title/><period/><estimate/><status/><done/><donedate/><doneperiod/"
        "><donetime/>"
        "<note/><points/><penaltypoints/><type>Meeting</type><obj1/><obj2/><obj3/><meetingtime/><chairm/>"
        "<timingbonus/><project/></item>\r\n"
        "</root>";
    EXPECT_EQ(TestEnv::readFile(itemsFile()), expected);

    // Every query of an empty store gives one empty entry.
    const QStringList none{QString()};
    EXPECT_EQ(items.getMatchingIDs(1, QDate(2026, 12, 7)), none);
    EXPECT_EQ(items.getIDsMatchingString("a"), none);
    EXPECT_EQ(items.getIDsMatchingString(""), none);
    EXPECT_EQ(items.getMatchingMeetingIDs(QDate(2026, 12, 7)), none);
    EXPECT_EQ(items.getProjectMatchingIDs(0), none);
    // maxID counts the templates' id 0, so an empty store gives 0.
    EXPECT_EQ(items.maxID().value(), 0);
}

// newItem copies the template of the type asked for, empties every field including type, gives it
// the next id and appends it after the last item.
TEST_F(ItemsTest, ANewItemIsAnEmptiedTemplateCopyAppendedLast) {
    Items& items = reload();
    const Integer id = items.newItem("Meeting");
    ASSERT_EQ(id.value(), 1);
    EXPECT_EQ(items.Type_(id), ""); // the creator sets the type
    EXPECT_TRUE(items.setType("Meeting", id));
    EXPECT_TRUE(items.setTitle("Standup", id));
    EXPECT_FALSE(items.setTimeLeft(5, id)); // a meeting has no time left
    EXPECT_EQ(items.Obj2(id), "");
    ASSERT_TRUE(items.saveItemXML());
    EXPECT_TRUE(
        TestEnv::readFile(itemsFile())
            .endsWith("</item>\r\n<item><id>1</id><now/><date/><title>Standup</title><period/><estimate/>"
                      "<status/><done/><donedate/><doneperiod/><donetime/><note/><points/><penaltypoints/>"
                      "<type>Meeting</type><obj1/><obj2/><obj3/><meetingtime/><chairm/><timingbonus/>"
                      "<project/></item></root>"));
    // Ids keep rising from the last one handed out: 1 was given, so this is 2.
    EXPECT_EQ(items.newItem("Task").value(), 2);
    // No template of the type: the id is handed out, nothing is made.
    EXPECT_EQ(items.newItem("Errand").value(), 3);
    // maxID looks only at items present, so the id 3 given out for the unknown type leaves no
    // trace and the largest stays 2.
    EXPECT_EQ(items.maxID().value(), 2);
    EXPECT_FALSE(items.setTitle("x", 3));
}

// Ids are signed sixteen-bit numbers. The new id is one past the largest, so 12 gives 13;
// duplicate zeros and items out of order make no difference.
TEST_F(ItemsTest, IdsFollowTheSixteenBitRule) {
    Items& items = load("<root>\r\n<item><id>0</id></item><item><id>0</id></item><item><id>3</id></item>"
                        "<item><id>12</id></item><item><id>5</id></item></root>");
    EXPECT_EQ(items.getNewID().value(), 13);
    EXPECT_EQ(items.maxID().value(), 12);

    Items& full = load(storeWith(item(32767, "20261207", "last")));
    EXPECT_EQ(full.maxID().value(), 32767);
    // One past 32767 does not fit in sixteen bits, so getNewID shows one error box and gives 0.
    EXPECT_EQ(full.getNewID().value(), 0);
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_EQ(prompts.boxes[0].text, "Error!\r\nQuorvane - Items.getNewID: 6 - Overflow");
    EXPECT_EQ(prompts.boxes[0].title, "Quorvane Error");
    // No item can be made without an id: none with id 0 appears.
    EXPECT_EQ(full.newItem("Task").value(), -1);
    EXPECT_EQ(full.getMatchingIDs(1, QDate(2026, 12, 7)), QStringList({"32767"}));
    // Three item nodes remain, the two templates and item 32767, so no copy was appended.
    EXPECT_EQ(full.document().select_nodes("/root/item").size(), 3u);
}

TEST_F(ItemsTest, FieldAccessorsFollowTheirRules) {
    Items& items = load(storeWith(
        item(1, "20261207", "First", "2", "Task", "false", "<meetingtime/>") +
        "<item><id>2</id><now>garbage</now><date>20260229</date><title>Two</title><estimate>12.5</estimate>"
        "<note>note</note><points/><doneperiod>x</doneperiod><type>Task</type><timingbonus>3</timingbonus></"
        "item>" +
        "<item><id>3</id><estimate>13.5</estimate><note>Note</note><points>7</points></item>" +
        "<item><id>4</id><estimate/><note>notes</note></item>"));
    EXPECT_EQ(items.Title(0), "First"); // id 0 is the current item, 1 at creation
    items.setCurrentID(2);
    EXPECT_EQ(items.Title(0), "Two");
    // A date must be eight digits naming a real day. The 29th of February in a year that is not a
    // leap year reads as zeroDate.
    EXPECT_EQ(items.Date_(1), QDate(2026, 12, 7));
    EXPECT_EQ(items.Date_(2), Items::zeroDate());
    EXPECT_EQ(items.Now(1), QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    // A now that cannot be parsed reads as zeroDateTime rather than throwing.
    EXPECT_EQ(items.Now(2), Items::zeroDateTime());
    EXPECT_EQ(items.Period(1), "2");
    // Estimates round halves to the even number, so 12.5 gives 12 and 13.5 gives 14. An empty
    // estimate reads as 0.
    EXPECT_EQ(items.Estimate(2).value(), 12);
    EXPECT_EQ(items.Estimate(3).value(), 14);
    EXPECT_EQ(items.Estimate(4).value(), 0);
    // A note whose whole text is "note" reads as empty, while "Note" and "notes" come back as
    // written.
    EXPECT_EQ(items.Note(2), "");
    EXPECT_EQ(items.Note(3), "Note");
    EXPECT_EQ(items.Note(4), "notes");
    EXPECT_EQ(items.Points(3).value(), 7);
    EXPECT_EQ(items.TimingBonus(2).value(), 3);
    EXPECT_EQ(items.TimeLeft(1), "12");
    // The unary plus turns each captureless lambda into a plain function pointer, so both fit one
    // initializer list. An empty points element and a non-numeric doneperiod must throw Failure
    // rather than read as 0.
    for (auto read : {+[](Items& s) { s.Points(2); }, +[](Items& s) { s.DonePeriod(2); }}) {
        try {
            read(items);
            ADD_FAILURE() << "an empty or non-numeric whole-number field must fail";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), 13);
        }
    }

    // Writes: the element must exist; a missing one is not made.
    EXPECT_TRUE(items.setPoints(12, 1));
    EXPECT_EQ(items.Points(1).value(), 12);
    EXPECT_TRUE(items.setTimeLeft(40, 1));
    EXPECT_EQ(items.TimeLeft(1), "40");
    EXPECT_FALSE(items.setObj2("x", 1)); // a task has no obj2
    // Id 99 is absent: the write gives false and the read gives an empty string, with no box.
    EXPECT_FALSE(items.setTitle("x", 99));
    EXPECT_EQ(items.Title(99), "");
    EXPECT_TRUE(items.setStatus("started", 1));
    EXPECT_EQ(items.getStatus(1), "started");
    EXPECT_TRUE(items.setNow(QDateTime(QDate(2026, 12, 7), QTime(9, 30, 15)), 1));
    EXPECT_EQ(items.Now(1), QDateTime(QDate(2026, 12, 7), QTime(9, 30, 15)));
    // setDate stores the day as eight-digit text, checked here straight in the document.
    EXPECT_TRUE(items.setDate(QDate(2026, 3, 5), 1));
    EXPECT_EQ(items.document().select_node("//item[id='1']/date").node().text().as_string(),
              std::string("20260305"));

    // A period of 7 is not taken, and SelectedPeriod reads 1 after it; 4 is kept.
    items.setSelectedPeriod(7);
    EXPECT_EQ(items.SelectedPeriod().value(), 1);
    items.setSelectedPeriod(4);
    EXPECT_EQ(items.SelectedPeriod().value(), 4);
    // No box appeared in this test: failures came back only as false or as a thrown Failure.
    EXPECT_TRUE(prompts.boxes.isEmpty());
}

TEST_F(ItemsTest, QueriesFindWhatTheyShould) {
    Items& items = load(storeWith(
        item(3, "20261207", "Buy milk", "2") + item(7, "20261207", "Milkman call", "2", "Task", "true") +
        item(8, "20261207", "Review", "3") +
        item(9, "20261207", "Board", "1", "Meeting", "false", "<meetingtime>10:30</meetingtime>") +
        item(10, "20261208", "Lunch", "2", "Meeting", "false", "<meetingtime>10:30</meetingtime>") +
        "<item><id>11</id><date>20261207</date><title/><period>2</period><type>Task</type><project>4</"
        "project></item>"));
    const QDate today(2026, 12, 7);
    // Items of period 2 on the day are listed in file order. Done item 7 and item 11, whose title
    // is empty, are included.
    EXPECT_EQ(items.getMatchingIDs(2, today), QStringList({"3", "7", "11"}));
    // Item 7 is done and item 11 has no done element, so only 3 counts as undone.
    EXPECT_EQ(items.getMatchingUndoneIDs(2, today), QStringList({"3"}));
    EXPECT_EQ(items.getMatchingMeetingIDs(today), QStringList({"9"}));
    // The meeting time must match to the minute: 10:30 finds item 9, and 10:31 gives the single
    // empty entry.
    EXPECT_EQ(items.getTimeMatchingMeetingIDs(today, QTime(10, 30)), QStringList({"9"}));
    EXPECT_EQ(items.getTimeMatchingMeetingIDs(today, QTime(10, 31)), QStringList({""}));
    // Item 11 holds project 4 and is found only by 4. Project 0 lists the others.
    EXPECT_EQ(items.getProjectMatchingIDs(4), QStringList({"11"}));
    EXPECT_EQ(items.getProjectMatchingIDs(0), QStringList({"3", "7", "8", "9", "10"}));

    // The search ignores case and lists matches in reverse file order, so 7 comes before 3.
    EXPECT_EQ(items.getIDsMatchingString("MILK"), QStringList({"7", "3"}));
    // An empty search lists every item with a title, newest first. Item 11 and the templates have
    // empty titles and are left out.
    EXPECT_EQ(items.getIDsMatchingString(""), QStringList({"10", "9", "8", "7", "3"}));
    EXPECT_EQ(items.getIDsMatchingString("nothing"), QStringList({""}));

    items.removeItem(7);
    EXPECT_EQ(items.getIDsMatchingString("MILK"), QStringList({"3"}));
    EXPECT_TRUE(prompts.boxes.isEmpty());
    // The first removal of 7 was silent; removing it again finds nothing and shows one error box.
    items.removeItem(7);
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_TRUE(prompts.boxes[0].text.startsWith("Error!\r\nQuorvane - Items.removeItem: 5 - "));
}

// Titles and notes carrying quotes, markup, CRLF, a control character and XPath fragments must be
// stored and queried as plain text, and must survive a save and a reload.
TEST_F(ItemsTest, QuotesMarkupAndOddCharactersNeverBreakAQueryOrTheFile) {
    Items& items = reload();
    const QStringList titles = {"It's \"quoted\"",          "a < b && c > d",  "two\r\nlines",
                                QString("bell") + QChar(7), "']|//item[id='1", "\" or \"1\"=\"1"};
    QList<Integer> ids;
    for (const QString& t : titles) {
        const Integer id = items.newItem("Task");
        ids << id;
        items.setType("Task", id);
        items.setDate(QDate(2026, 12, 7), id);
        items.setPeriod("1", id);
        ASSERT_TRUE(items.setTitle(t, id));
        ASSERT_TRUE(items.setNote(t, id));
    }
    // A type or search text with quotes is only a text.
    EXPECT_EQ(items.newItem("Ta'sk\"").value(), 7);
    // Only titles 1 and 5 hold a single quote, listed newest first.
    EXPECT_EQ(items.getIDsMatchingString("'"), QStringList({"5", "1"}));
    // Only title 6 contains this text, so the quotes were matched, not taken as query syntax.
    EXPECT_EQ(items.getIDsMatchingString("\"1\"="), QStringList({"6"}));
    ASSERT_TRUE(items.saveItemXML());

    Items& back = reload();
    EXPECT_TRUE(prompts.boxes.isEmpty());
    // After the reload all six items are still in period 1 on the day, so no odd title split an
    // item or hid one.
    EXPECT_EQ(back.getMatchingIDs(1, QDate(2026, 12, 7)), QStringList({"1", "2", "3", "4", "5", "6"}));
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // The bell character is dropped from both title and note on the round trip; every other
        // text comes back unchanged.
        const QString expected = i == 3 ? QString("bell") : titles[i];
        EXPECT_EQ(back.Title(ids[i]), expected);
        EXPECT_EQ(back.Note(ids[i]), expected);
    }
}

// moveUndoneItems brings each undone task that lies earlier than the given day and period up to
// them. Tasks in a later period, done tasks and meetings stay where they were.
TEST_F(ItemsTest, UndoneTasksCarryOverToThePeriodInPlay) {
    Items& items = load(storeWith(
        item(1, "20261206", "yesterday p4", "4") + item(2, "20261207", "today p1", "1") +
        item(3, "20261207", "today p2", "2") + item(4, "20261207", "today p3", "3") +
        item(5, "20261201", "done", "1", "Task", "true") + item(6, "20261201", "meeting", "1", "Meeting")));
    items.setStatus("paused", 1);
    // Item 1, from the day before in period 4, and item 2, from period 1 of the day, both move to
    // period 2.
    EXPECT_TRUE(items.moveUndoneItems(QDate(2026, 12, 7), 2, "Task"));
    const QDate today(2026, 12, 7);
    EXPECT_EQ(items.getMatchingIDs(2, today), QStringList({"1", "2", "3"}));
    EXPECT_EQ(items.getMatchingIDs(3, today), QStringList({"4"}));
    EXPECT_EQ(items.Date_(5), QDate(2026, 12, 1));
    EXPECT_EQ(items.Date_(6), QDate(2026, 12, 1));
    EXPECT_EQ(items.getStatus(1), "paused"); // nothing else changes
    // A moved item keeps its time left of 12.
    EXPECT_EQ(items.TimeLeft(1), "12");
    EXPECT_EQ(items.Date_(0), today); // the templates stay as they are
    // Period 1 is now empty because item 2 moved out of it.
    EXPECT_EQ(items.getMatchingIDs(1, today), QStringList({""}));
}

TEST_F(ItemsTest, RepeatingItemsAreCopiedToTheirNextDay) {
    Items& items =
        load(storeWith(item(1, "20261231", "daily", "2", "Task", "false", "<meetingtime/>") +
                       item(2, "20261231", "weekly") + item(3, "20270131", "monthly") +
                       item(4, "20261231", "never") + item(5, "20270131", "meet", "1", "Meeting")));
    // obj3 holds the repeat rule: D, W and M give copies a day, a week and a month later. Item 4
    // has no rule and is still copied.
    items.setObj3("D", 1);
    items.setObj3("W", 2);
    items.setObj3("M", 3);
    items.setObj3("M", 5);
    items.setStatus("stopped", 1);
    // The clock is set so the copy's now stamp can be checked against it.
    clock.set(QDateTime(QDate(2026, 12, 31), QTime(17, 45, 3)));

    // The copy of item 1 gets id 6, one past the largest, and is dated one day later, across the
    // year's end. It keeps the title and rule, starts with an empty status and time left, and
    // takes the clock's time as now.
    items.CloneRepetitiveTask(1);
    EXPECT_EQ(items.maxID().value(), 6);
    EXPECT_EQ(items.Date_(6), QDate(2027, 1, 1));
    EXPECT_EQ(items.Title(6), "daily");
    EXPECT_EQ(items.getStatus(6), "");
    EXPECT_EQ(items.TimeLeft(6), "");
    EXPECT_EQ(items.TimeLeft(1), "12");
    EXPECT_EQ(items.Obj3(6), "D");
    EXPECT_EQ(items.Now(6), QDateTime(QDate(2026, 12, 31), QTime(17, 45, 3)));
    EXPECT_EQ(items.getStatus(1), "stopped");
    // The copy is appended as the last item element.
    EXPECT_EQ(XML::textOf(items.document().select_node("/root/item[last()]/id")), "6");

    items.CloneRepetitiveTask(2);
    // A weekly copy lands seven days after the 31st.
    EXPECT_EQ(items.Date_(7), QDate(2027, 1, 7));
    items.CloneRepetitiveTask(3);
    // A monthly copy from the 31st lands on the last day of the next, shorter month.
    EXPECT_EQ(items.Date_(8), QDate(2027, 2, 28));
    items.CloneRepetitiveTask(4);
    // With no rule the copy still appears, and its date element holds the fixed text checked here.
    EXPECT_EQ(XML::textOf(items.document().select_node("//item[id='9']/date")), "18991230");
    // Meetings are copied too, and keep their type.
    items.CloneRepetitiveTask(5);
    EXPECT_EQ(items.Date_(10), QDate(2027, 2, 28));
    EXPECT_EQ(items.Type_(10), "Meeting");
    items.CloneRepetitiveTask(42); // no such item: nothing happens
    EXPECT_EQ(items.maxID().value(), 10);
    EXPECT_TRUE(prompts.boxes.isEmpty());
}

// A processing instruction or a comment may carry a field's name in a file written by hand; only
// elements are fields, whichever way the store reaches the item.
TEST_F(ItemsTest, InstructionsNamedLikeFieldsAreNoFields) {
    QByteArray task = Items::TaskTemplate;
    // A processing instruction and a comment both named id are put before the Task template's id
    // element, so every new task copies them.
    task.replace("<id>0</id>", "<?id t?><!--id--><id>0</id>");
    const QByteArray text =
        "<root>\r\n" + task + "\r\n" + Items::MeetingTemplate + "\r\n" +
        item(4, "20261207", "Bread", "1", "Task", "false", "<?title milk?><?meetingtime 09:00?>")
            .replace("<id>4</id>", "<?id 7?><id>4</id>") +
        item(5, "20261207", "Standup", "1", "Meeting", "false",
             "<?meetingtime 09:00?><meetingtime>10:30</meetingtime><?p x?>") +
        "</root>";
    // The same store served by the index, and by XPath (an item inside a note turns the index aside).
    const QByteArray nested = QByteArray(text).replace(
        "</root>", "<item><id>99</id><note><root><item><id>98</id></item></root></note></item></root>");
    for (const QByteArray& store : {text, nested}) {
        SCOPED_TRACE(store == text ? "index" : "xpath");
        Items& items = load(store);
        // What a new task's dialog writes stays with the new task.
        const Integer id = items.newItem("Task");
        // Without the nested items the largest id is 5, so the new one is 6; with them the largest
        // is 99, so it is 100.
        ASSERT_EQ(id.value(), store == text ? 6 : 100);
        EXPECT_TRUE(items.setTitle("Call the bakery", id));
        EXPECT_EQ(items.Title(id), "Call the bakery");
        const pugi::xml_node made = items.document().select_node("/root/item[last()]").node();
        EXPECT_EQ(XML::textOf(made.select_node("id")), QString::number(id.value()));
        // The new item's first child is still the instruction copied from the template, so newItem
        // emptied only elements.
        EXPECT_STREQ(made.first_child().value(), "t") << "the instruction is left as it was";

        // The copy of a repeating task has its own id; the source keeps its day.
        items.setObj3("D", 4);
        items.CloneRepetitiveTask(4);
        // The repeat copy takes the next id after the new task.
        const Integer copy = id + Integer(1);
        EXPECT_EQ(items.Title(copy), "Bread");
        EXPECT_EQ(items.Date_(copy), QDate(2026, 12, 8));
        EXPECT_EQ(items.Date_(4), QDate(2026, 12, 7));
        // The source item 4 still comes first in period 1 on its own day.
        EXPECT_EQ(items.getMatchingIDs(1, QDate(2026, 12, 7)).first(), "4");

        // Neither the search nor the reminders read an instruction.
        EXPECT_EQ(items.getIDsMatchingString("milk"), QStringList{QString()});
        // meetingsOn lists only item 5, at its element's time, 10:30, not the instruction's 09:00.
        // Item 4's meetingtime instruction makes no meeting.
        const QList<Items::Meeting> due = items.meetingsOn(QDate(2026, 12, 7));
        ASSERT_EQ(due.size(), 1);
        EXPECT_EQ(due[0].id, "5");
        EXPECT_EQ(due[0].time, QTime(10, 30));
        EXPECT_TRUE(prompts.boxes.isEmpty());
    }
}

// A child's name is read no further than its end, whatever its length.
TEST(ItemIndexKeys, ANameIsReadNoFurtherThanItsEnd) {
    // Single letters and prefixes share their start with period, project and id, so each name must
    // be told apart by its whole length.
    for (const char* name : {"p", "d", "t", "i", "m", "pe", "pr", "period", "project", "id", "x"}) {
        // Exactly as long as the name, so that the sanitizer sees a read past it.
        const size_t size = std::strlen(name) + 1;
        const std::unique_ptr<char[]> exact(new char[size]);
        std::memcpy(exact.get(), name, size);
        const ItemIndex::Key key = ItemIndex::keyOf(exact.get());
        const QByteArray n(name);
        // Only the three exact names get their own key; every other name maps to Key::Count.
        EXPECT_EQ(key == ItemIndex::Key::Period, n == "period") << name;
        EXPECT_EQ(key == ItemIndex::Key::Project, n == "project") << name;
        EXPECT_EQ(key == ItemIndex::Key::Id, n == "id") << name;
        EXPECT_EQ(key == ItemIndex::Key::Count, n != "period" && n != "project" && n != "id") << name;
    }
}

// stringToDate takes only eight digits naming a real day and gives zeroDate for anything else.
// dateToString of an invalid QDate gives an empty string.
TEST_F(ItemsTest, DayTexts) {
    EXPECT_EQ(Items::stringToDate("20260229"), Items::zeroDate());
    EXPECT_EQ(Items::stringToDate("20240229"), QDate(2024, 2, 29));
    EXPECT_EQ(Items::stringToDate(""), Items::zeroDate());
    EXPECT_EQ(Items::stringToDate("2026-1-05"), Items::zeroDate());
    EXPECT_EQ(Items::stringToDate("20261301"), Items::zeroDate());
    EXPECT_EQ(Items::dateToString(QDate(2026, 3, 5)), "20260305");
    EXPECT_EQ(Items::dateToString(QDate()), "");
}

TEST_F(ItemsTest, AnUnreadableFileIsReportedAndKeptAsideBeforeTheNextSave) {
    // The mismatched closing tag makes the file fail to parse.
    const QByteArray damaged = storeWith(item(1, "20261207", "precious")).replace("</title>", "</titel>");
    Items& items = load(damaged);
    ASSERT_EQ(prompts.boxes.size(), 2);
    EXPECT_TRUE(prompts.boxes[0].text.startsWith("Error! Items.loadItemXML: "))
        << prompts.boxes[0].text.toStdString();
    EXPECT_EQ(prompts.boxes[0].title, "Quorvane");
    EXPECT_EQ(prompts.boxes[1].text, "Error!\r\nCould not load data from item.xml!");
    EXPECT_EQ(prompts.boxes[1].title, "Quorvane Error");
    // The load gave up on the whole file, so not even a period-1 item is listed.
    EXPECT_EQ(items.getMatchingIDs(1, QDate(2026, 12, 7)), QStringList({""}));

    // What the user adds now is kept, and the unreadable file is not lost.
    const Integer id = items.newItem("Task");
    // Nothing of the damaged file was loaded, so the first new id is 1.
    EXPECT_EQ(id.value(), 1);
    items.setTitle("new", id);
    ASSERT_TRUE(items.saveItemXML());
    const QString keptAs = itemsFile() + ".damaged-20261207-090000";
    EXPECT_EQ(TestEnv::readFile(keptAs), damaged);
    ASSERT_EQ(prompts.boxes.size(), 3);
    EXPECT_TRUE(prompts.boxes[2].text.contains("items.xml.damaged-20261207-090000"));
    EXPECT_TRUE(TestEnv::readFile(itemsFile()).contains("<title>new</title>"));

    // Only once: the next save just writes.
    ASSERT_TRUE(items.saveItemXML());
    EXPECT_EQ(prompts.boxes.size(), 3);
    // Only items.xml and the one damaged copy exist, so the second save made no new copy.
    EXPECT_EQ(QDir(env.dataDir()).entryList({"items.xml*"}, QDir::Files).size(), 2);
}

TEST_F(ItemsTest, AFileChangedOnDiskWhileTheProgramRunsIsKeptBesideTheSavedOneAndTheUserToldOnce) {
    Items& items = load(storeWith(item(1, "20261207", "Mine")));
    // Lists the copies the store leaves beside items.xml when it finds the file changed from
    // outside.
    const auto outside = [&] {
        return QDir(env.dataDir()).entryList({QStringLiteral("items.xml.outside-*")}, QDir::Files);
    };
    // Each CRLF in msglog.txt ends one logged line.
    const auto logLines = [&] { return TestEnv::readFile(env.dataDir() + "msglog.txt").count("\r\n"); };
    // The program's own saves are no change from outside.
    ASSERT_TRUE(items.saveItemXML());
    ASSERT_TRUE(items.saveItemXML());
    EXPECT_TRUE(outside().isEmpty());
    EXPECT_TRUE(prompts.boxes.isEmpty());

    // Edited by hand in its place.
    const QByteArray byHand = storeWith(item(1, "20261207", "Edited by hand") + item(2, "20261207", "Added"));
    {
        // The file is overwritten in place rather than replaced, so only its bytes differ.
        QFile f(itemsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(byHand);
    }
    items.setTitle("Mine again", 1);
    ASSERT_TRUE(items.saveItemXML());
    // The hand edit is kept under the clock's stamp, and items.xml gets the store's own items.
    ASSERT_EQ(outside(), QStringList{"items.xml.outside-20261207-090000"});
    EXPECT_EQ(TestEnv::readFile(env.dataDir() + outside()[0]), byHand);
    EXPECT_TRUE(TestEnv::readFile(itemsFile()).contains("<title>Mine again</title>"));
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_TRUE(prompts.boxes[0].text.contains("items.xml.outside-20261207-090000"))
        << prompts.boxes[0].text.toStdString();
    EXPECT_EQ(logLines(), 1);
    EXPECT_TRUE(
        TestEnv::readFile(env.dataDir() + "msglog.txt").contains("items.xml.outside-20261207-090000"));
    // A save with no new outside change makes no further copy and shows no box.
    ASSERT_TRUE(items.saveItemXML());
    EXPECT_EQ(outside().size(), 1) << "said once";
    EXPECT_EQ(prompts.boxes.size(), 1);

    // Replaced by a sync tool (a new file renamed into its place), while the program is asked from outside
    // to end: kept beside as well, and logged, without a box that nobody would answer.
    TestEnv::writeFile(itemsFile() + ".sync", storeWith(item(1, "20261207", "Synced")));
    // Removing the file and renaming another onto its name puts a different file at the same path.
    ASSERT_TRUE(QFile::remove(itemsFile()));
    ASSERT_TRUE(QFile::rename(itemsFile() + ".sync", itemsFile()));
    // With a quit requested, the change is kept and logged but no box is shown.
    gQuitRequested = true;
    ASSERT_TRUE(items.saveItemXML());
    // A second copy in the same clock second gets -2 appended.
    EXPECT_EQ(outside(),
              QStringList({"items.xml.outside-20261207-090000", "items.xml.outside-20261207-090000-2"}));
    EXPECT_TRUE(TestEnv::readFile(env.dataDir() + outside()[1]).contains("<title>Synced</title>"));
    EXPECT_EQ(prompts.boxes.size(), 1);
    EXPECT_EQ(logLines(), 2);
}

// A file whose content stands as the store left it is no change from outside, whatever was done to it
// besides: its mode set by the user (kept by the saves), a second name given to it by a backup tool.
TEST_F(ItemsTest, AFileOnlyGivenAnotherModeOrNameIsNoChangeFromOutside) {
    Items& items = load(storeWith(item(1, "20261207", "Mine")));
    ASSERT_TRUE(items.saveItemXML());
    const QByteArray file = QFile::encodeName(itemsFile());
    // Changing the mode alters neither the file's content nor its name, and the saves keep that
    // mode.
    ASSERT_EQ(::chmod(file.constData(), 0640), 0);
    // A hard link gives the same file a second name, raising its link count.
    ASSERT_EQ(::link(file.constData(), QFile::encodeName(env.root() + "backup.xml").constData()), 0);
    items.setTitle("Mine again", 1);
    ASSERT_TRUE(items.saveItemXML());
    EXPECT_TRUE(
        QDir(env.dataDir()).entryList({QStringLiteral("items.xml.outside-*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(prompts.boxes.isEmpty());
    EXPECT_TRUE(TestEnv::readFile(itemsFile()).contains("<title>Mine again</title>"));
    struct stat saved {};
    ASSERT_EQ(::stat(file.constData(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0640u) << "the mode the user gave stays";
}

// A touch, or the same bytes written again (as a sync tool does), is no change from outside; of the copies
// that real changes leave beside, the newest ten stay, and the user is told in a box once.
TEST_F(ItemsTest, OnlyOtherBytesAreAChangeFromOutsideAndTheNewestTenCopiesStay) {
    Items& items = load(storeWith(item(1, "20261207", "Mine")));
    ASSERT_TRUE(items.saveItemXML());
    const auto outside = [&] {
        return QDir(env.dataDir()).entryList({QStringLiteral("items.xml.outside-*")}, QDir::Files);
    };
    const QByteArray saved = TestEnv::readFile(itemsFile());
    // Both the access and modification times are set to one fixed stamp; the bytes are untouched.
    const timespec touched[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(itemsFile()).constData(), touched, 0), 0);
    ASSERT_TRUE(items.saveItemXML());
    // The same bytes go into a new file that is renamed over items.xml, so the file is new but its
    // content is not.
    TestEnv::writeFile(itemsFile() + ".sync", saved);
    ASSERT_EQ(::rename(QFile::encodeName(itemsFile() + ".sync").constData(),
                       QFile::encodeName(itemsFile()).constData()),
              0);
    ASSERT_TRUE(items.saveItemXML());
    EXPECT_TRUE(outside().isEmpty());
    EXPECT_TRUE(prompts.boxes.isEmpty());

    // Fourteen changes in one second: the copies are numbered, and the newest ten stay.
    for (int i = 1; i <= 14; ++i) {
        // Each round writes different text, so every save keeps a copy, and all fall in the same
        // clock second.
        TestEnv::writeFile(itemsFile(), storeWith(item(1, "20261207", "Synced " + QByteArray::number(i))));
        ASSERT_TRUE(items.saveItemXML());
    }
    const QStringList kept = outside();
    EXPECT_EQ(kept.size(), 10);
    // The first copy has no number and the later ones run from -2 to -14. The ten newest are -5 to
    // -14, so -4 is gone.
    EXPECT_TRUE(kept.contains("items.xml.outside-20261207-090000-14")) << kept.join(' ').toStdString();
    EXPECT_FALSE(kept.contains("items.xml.outside-20261207-090000-4")) << kept.join(' ').toStdString();
    // Fifteen changes from outside, yet the user saw a single box.
    EXPECT_EQ(prompts.boxes.size(), 1);
}

TEST_F(ItemsTest, AFileReadAheadOrMadeOutsideAfterTheLoadIsWatchedTheSame) {
    // None at the load; one made by hand before the first save.
    reload();
    // No file existed at the load, so one written before the first save counts as a change and is
    // kept beside.
    TestEnv::writeFile(itemsFile(), storeWith(item(1, "20261207", "Made by hand")));
    ASSERT_TRUE(gItems->saveItemXML());
    EXPECT_TRUE(TestEnv::readFile(itemsFile() + ".outside-20261207-090000").contains("Made by hand"));

    // Read ahead at start, then changed.
    TestEnv::writeFile(itemsFile(), storeWith(item(1, "20261207", "Read ahead")));
    // readAhead reads the file before the store exists, and the store made by reload takes over
    // what was read.
    Items::readAhead();
    Items& ahead = reload();
    ASSERT_EQ(ahead.Title(1), "Read ahead");
    ASSERT_TRUE(ahead.saveItemXML());
    // Saving what was read ahead is no change, so there is still only the one earlier copy.
    EXPECT_EQ(QDir(env.dataDir()).entryList({"items.xml.outside-*"}, QDir::Files).size(), 1);
    // The clock moves so that the next copy gets a stamp of its own.
    clock.set(QDateTime(QDate(2026, 12, 7), QTime(9, 5)));
    TestEnv::writeFile(itemsFile(), storeWith(item(1, "20261207", "Changed")));
    ASSERT_TRUE(ahead.saveItemXML());
    EXPECT_TRUE(TestEnv::readFile(itemsFile() + ".outside-20261207-090500").contains("Changed"));
    // items.xml keeps the store's text, and the outside change lives only in the copy.
    EXPECT_TRUE(TestEnv::readFile(itemsFile()).contains("Read ahead"));
}

namespace {
// A prompter that tries another save while the first save's error box is open.
class SavingAgainPrompter final : public Prompter {
public:
    // Installs itself as the prompter for its lifetime and removes itself when destroyed.
    SavingAgainPrompter() { setPrompter(this); }
    ~SavingAgainPrompter() override { setPrompter(nullptr); }
    SavingAgainPrompter(const SavingAgainPrompter&) = delete;
    SavingAgainPrompter& operator=(const SavingAgainPrompter&) = delete;
    // Records the box text and, while the box is open, tries a second save through gItems, keeping
    // its result.
    Answer messageBox(const QString& text, Buttons, Icon, const QString&) override {
        texts << text;
        if (gItems) secondSave = gItems->saveItemXML();
        return OK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<qint64> chooseColor(qint64) override { return std::nullopt; }
    void beep() override {}
    QStringList texts;
    // Starts true, so a test sees false only when a second save was tried and refused.
    bool secondSave = true;
};
} // namespace

TEST_F(ItemsTest, ASaveThatFailsIsReportedAndBlocksASecondSaveMeanwhile) {
    reload();
    // A directory at the file's path makes the save fail.
    QDir().mkpath(itemsFile()); // a folder where the file should go
    SavingAgainPrompter boxes;
    EXPECT_FALSE(gItems->saveItemXML());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("Error!\r\nQuorvane - Items.saveItemXML: "));
    // The save tried from inside the first save's error box is refused.
    EXPECT_FALSE(boxes.secondSave);
    QDir().rmdir(itemsFile());
    EXPECT_TRUE(gItems->saveItemXML()); // the flag is clear again
}

TEST_F(ItemsTest, APeriodsSlotsOnALargeStoreAreItsOwnItemsInFileOrder) {
    // How fast this reads is the benchmark's business; here only what it reads.
    QByteArray body;
    // Period is 1 + i % 4, so period 3 means i % 4 == 2. Of the multiples of ten past 1000, which
    // lie on the day, that holds for 1010, 1030 and so on up to 1990: fifty ids.
    for (int i = 1; i <= 2000; ++i) {
        body += item(i, i % 10 == 0 && i > 1000 ? "20261207" : "20261120",
                     "Task number " + QByteArray::number(i), QByteArray::number(1 + i % 4)) +
                "\r\n";
    }
    Items& items = load(storeWith(body));
    ASSERT_EQ(items.maxID().value(), 2000);

    const QStringList ids = items.getMatchingIDs(3, QDate(2026, 12, 7));
    ASSERT_EQ(ids.size(), 50); // all in the later half of the file
    EXPECT_EQ(ids.first(), "1010");
    EXPECT_EQ(ids.last(), "1990");
    // ids[15] is 1010 + 15 * 20 = 1310.
    EXPECT_EQ(items.Title(ids[15].toInt()), "Task number 1310");
    EXPECT_EQ(items.getMatchingMeetingIDs(QDate(2026, 12, 7)), QStringList({""}));
}

TEST_F(ItemsTest, AFileWrittenByHandInAnotherLayoutLoadsAndKeepsItsText) {
    // Indented, LF line ends, a declaration naming Latin-1: what a person might save from an editor.
    const QByteArray text =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        "<root>\n"
        "  <item>\n    <id>0</id>\n    <title/>\n    <type>Task</type>\n  </item>\n"
        "  <item>\n    <id>4</id>\n    <date>20261207</date>\n    <title>Caf\xe9</title>\n"
        "    <period>1</period>\n    <done>false</done>\n    <type>Task</type>\n  </item>\n"
        "</root>\n";
    // The Latin-1 byte for é is decoded through the declaration, so the title reads as é.
    Items& items = load(text);
    EXPECT_TRUE(prompts.boxes.isEmpty());
    EXPECT_EQ(items.getMatchingIDs(1, QDate(2026, 12, 7)), QStringList({"4"}));
    EXPECT_EQ(items.Title(4), QString::fromUtf8("Caf\xc3\xa9"));
    // Item 4 holds the largest id, so the next one is 5.
    EXPECT_EQ(items.getNewID().value(), 5);
    const Integer id = items.newItem("Task");
    EXPECT_TRUE(items.setTitle("added", id));
    ASSERT_TRUE(items.saveItemXML());

    // Written back in UTF-8, and saying so; the layout stays.
    const QByteArray saved = TestEnv::readFile(itemsFile());
    // The declaration now names UTF-8 and ends in CRLF, while the indentation and LF line ends
    // inside root stay.
    EXPECT_TRUE(
        saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\n  <item>\n    <id>0</id>"))
        << saved.constData();
    EXPECT_TRUE(saved.contains("<title>Caf\xc3\xa9</title>"));
    Items& back = reload();
    EXPECT_EQ(back.Title(4), QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(back.Title(5), "added");
}

TEST_F(ItemsTest, IdsThatAreNoNumbersOrTooLargeAreSkippedWhenTheLargestIsSought) {
    // x7, 99999, -4 and the empty id are skipped; 99999 is beyond sixteen bits.
    Items& items = load("<root>\r\n<item><id>0</id></item><item><id>x7</id></item><item><id>99999</id></item>"
                        "<item><id>-4</id></item><item><id>8</id></item><item><id/></item></root>");
    EXPECT_EQ(items.maxID().value(), 8);
    EXPECT_EQ(items.getNewID().value(), 9);
    EXPECT_TRUE(prompts.boxes.isEmpty());

    // The templates' id 0 takes part: an odd negative id never leads to one.
    Items& negative = load("<root><item><id>0</id></item><item><id>-7</id></item></root>");
    // The largest id is the template's 0, so the new id is 1.
    EXPECT_EQ(negative.getNewID().value(), 1);
}

TEST_F(ItemsTest, WhatIsReadAheadIsTakenOverOnlyWhileTheFileStandsAsItWasRead) {
    TestEnv::writeFile(itemsFile(), storeWith(item(1, "20261207", "First")));
    Items::readAhead();
    Items& ahead = reload();
    EXPECT_EQ(ahead.Title(1), "First");
    EXPECT_EQ(ahead.getMatchingIDs(1, QDate(2026, 12, 7)), QStringList{"1"});
    EXPECT_EQ(ahead.getNewID().value(), 2);

    // Written again after it was read ahead, as a new file or in its place (to the same length): read
    // afresh.
    for (const QByteArray title : {"Other", "Again"}) {
        // The watch is set before readAhead, so the close of that read cannot be missed.
        const FileReadWatch watch(itemsFile());
        Items::readAhead();
        ASSERT_TRUE(watch.waitUntilRead()) << "the file read ahead as it was";
        const QByteArray text = storeWith(item(1, "20261207", title));
        if (title == "Other") {
            // Writes a new file into place under the same name.
            atomicfile::write(itemsFile(), text);
        } else {
            // ReadWrite without truncation overwrites the bytes in place; the text has the same
            // length, so nothing is left over.
            QFile f(itemsFile());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_EQ(f.write(text), text.size());
        }
        // reload must show the new title, not the one read ahead.
        EXPECT_EQ(reload().Title(1), QString::fromLatin1(title));
    }
}
