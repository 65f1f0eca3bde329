// The orbin's small duties: the message board, the article menu and the quit question.
#include "tests/orbin/LiveDayFixture.h"

#include "core/Game.h"
#include "core/Settings.h"
#include "orbin/OrbinDuties.h"
#include "platform/Prompter.h"

#include <QLabel>
#include <QTimer>

// The board shows only the latest of two messages, yet the log keeps a "Message:" line for each;
// while it is up, the Start, New and Search buttons stand hidden under it, and its timer runs at
// 5000 ms.
TEST_F(LiveDay, TheBoardCoversTheTopStripLogsEachMessageAndGoesAway) {
    auto* board = control<QLabel>("lblMessageBoard");
    auto* timer = control<QTimer>("timShowTime");
    floater->showMessage(QStringLiteral("First"));
    floater->showMessage(QStringLiteral("Second"));
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->text(), QStringLiteral("Second"));
    for (const char* name : {"butStart", "btnNew", "btnSearch"})
        EXPECT_FALSE(control(name)->isVisible()) << name;
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(log().contains(QStringLiteral(": Message: First\r\n")));
    EXPECT_TRUE(log().contains(QStringLiteral(": Message: Second\r\n")));

    // Hiding it by hand empties the text, stops the timer and gives all three buttons back.
    floater->hideMessage();
    EXPECT_FALSE(board->isVisible());
    EXPECT_EQ(board->text(), QString());
    EXPECT_FALSE(timer->isActive());
    for (const char* name : {"butStart", "btnNew", "btnSearch"})
        EXPECT_TRUE(control(name)->isVisible()) << name;

    // The game's own messages reach the board.
    gGame->startTask(Integer(5));
    // The game's own messages go through the same board: starting task 5 puts a message that opens
    // with the task's title there, and a click on the board takes it away.
    EXPECT_TRUE(board->text().startsWith(QStringLiteral("Starting task Write the quarterly report")));
    QTest::mouseClick(board, Qt::LeftButton);
    EXPECT_FALSE(board->isVisible());
}

// Each case pairs the last article read with the menu entries expected; for example, 3 read gives
// 3 entries, 9 gives 10 and 12 still gives 10, while 0 and 1 leave only the first entry.
TEST_F(LiveDay, TheArticleMenuGrowsWithTheArticlesRead) {
    struct Case {
        int lastRead;
        int entries;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{8, 8}, Case{9, 10}, Case{12, 10}}) {
        SCOPED_TRACE(c.lastRead);
        gSettings->setLastArticleRead(Integer(c.lastRead));
        // A fresh menu each round, already holding the first entry as a designed form would, named
        // mnuReadArticle; makeMenu adds its entries after it.
        QMenu menu;
        menu.addAction(QStringLiteral("Read article &1"))->setObjectName(QStringLiteral("mnuReadArticle"));
        QList<int> read;
        orbinduties::makeMenu(&menu, [&](int i) { read << i; });
        orbinduties::makeMenu(&menu, [&](int i) { read << i; }); // a second run adds nothing
        ASSERT_EQ(menu.actions().size(), c.entries);
        EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("Read article &1"));
        if (c.entries > 1) {
            EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Read Article &2"));
            // The last entry hands its article number to the callback: with 10 entries that number
            // is 9.
            menu.actions().last()->trigger();
            EXPECT_EQ(read, QList<int>{c.entries - 1});
        }
    }
}

// The scripted answers come in order, Yes then No, so the first question confirms the quit and the
// second declines it.
TEST_F(LiveDay, OnlyNoDeclinesTheQuitQuestion) {
    prompter.script({Prompter::Yes, Prompter::No});
    EXPECT_TRUE(floater->confirmQuit());
    EXPECT_FALSE(floater->confirmQuit());
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("Do you really want to close down Quorvane?"));
    EXPECT_EQ(prompter.boxes[0].title, QStringLiteral("Quorvane!"));
    EXPECT_EQ(prompter.boxes[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(prompter.boxes[0].icon, Prompter::Icon::Question);
    // After both questions the orbin stands shrunk.
    EXPECT_TRUE(floater->isShrunk());
}
