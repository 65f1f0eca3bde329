/*
 * Drives the orbin's task slots as a person would: clicks on the numbered slot labels, the New
 * menu and the task dialogs. Results are checked against the stored items, the score label and the
 * message board. Each fixture class fills `items` with task XML in seed() before calling
 * Tasks::seed(). Article tasks go through the fake prompter and launcher. prompter.script queues
 * the answers to the boxes that come up, and prompter.boxes records those boxes. launcher.started
 * records every reader start, failed ones included, and startSucceeds decides whether a start
 * works.
 */
#include "tests/orbin/TaskFixture.h"

#include "core/GameControls.h"
#include "core/Settings.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

// Finds slot n by object name, with n padded to two digits: slot 1 is "txtTodo_01" and slot 16 is
// "txtTodo_16".
QLabel* slotOf(const frmFloater* floater, int n) {
    return floater->findChild<QLabel*>(QStringLiteral("txtTodo_%1").arg(n, 2, 10, QLatin1Char('0')));
}

} // namespace

TEST_F(Tasks, ATaskFromNewToDoneAsAPersonDoesIt) {
    // New -> Task, a title, Enter.
    control<QPushButton>("btnNew")->click();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // T picks the task entry of the New menu's popup by its key.
    QTest::keyClick(menu, Qt::Key_T);
    auto* d = dynamic_cast<dlgNewTaskDetails*>(forms::find(QStringLiteral("dlgNewTaskDetails")));
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->txtTaskTitle(), QStringLiteral("Call the bank"));
    QTest::keyClick(d->txtTaskTitle(), Qt::Key_Return);
    EXPECT_EQ(stored(1, "title"), QStringLiteral("Call the bank"));
    // No estimate was typed, so the stored one is 5, the "5" in the button text and the done
    // message below.
    EXPECT_EQ(stored(1, "estimate"), QStringLiteral("5"));
    QLabel* slot = slotOf(floater, 1);
    EXPECT_EQ(slot->text(), QStringLiteral("Call the bank"));

    // The slot opens the task; Start.
    QTest::mouseClick(slot, Qt::LeftButton);
    dlgEditTaskDetails* e = dlgEditTaskDetails::instance();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Call the bank"));
    EXPECT_EQ(child<QLabel>(e, "txtID")->text(), QStringLiteral("1"));
    child<QAbstractButton>(e, "butStart")->click();
    auto* running = control<QPushButton>("butStart");
    // The running task's button shows its title with its estimate in brackets.
    EXPECT_EQ(running->text(), QStringLiteral("Call the bank (5)"));

    // The running task's button opens it again; Done!
    running->click();
    e = dlgEditTaskDetails::instance();
    EXPECT_FALSE(child(e, "butStop")->isHidden());
    child<QAbstractButton>(e, "butDone")->click();
    // Done at once against an estimate of 5 gives 1 point and a timing bonus of 1, and the day's
    // score then reads 2.
    EXPECT_EQ(control<QLabel>("lblMessageBoard")->text(),
              QStringLiteral("Task done! Est. / actual time: 5 / 0 min. Points: 1. Timing bonus: 1"));
    EXPECT_EQ(gGame->controls().labTodayScore.caption, QStringLiteral("2"));
    EXPECT_EQ(gItems->Done(Integer(1)), QStringLiteral("true"));
    // With no task running, the button goes back to its hide caption.
    EXPECT_EQ(running->text(), QStringLiteral("&Hide tasks"));
}

class ArticleSlot : public Tasks {
protected:
    void seed() override {
        // Both titles hold "article" followed by two spaces; task 1 also takes the extra arguments
        // that make it the article task.
        items =
            taskXml(1, QStringLiteral("Read QVN article  10"), Today, 1, {}, QStringLiteral("false"), 15) +
            taskXml(2, QStringLiteral("read QVN article  2"), Today, 1);
        Tasks::seed();
    }
};

TEST_F(ArticleSlot, TheArticleTaskOffersItsReaderAndCountsAsDoneOnlyOnceItStarted) {
    prompter.script({Prompter::No});
    // One No is queued for the one box the article slot brings up.
    QTest::mouseClick(slotOf(floater, 1), Qt::LeftButton);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("Do you want to read the article now?"));
    // The box title carries the number from the task title, so "article  10" becomes "article10".
    EXPECT_EQ(prompter.boxes[0].title, QStringLiteral("Quorvane article10"));
    EXPECT_EQ(prompter.boxes[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(prompter.boxes[0].icon, Prompter::Icon::None);
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_EQ(gItems->Done(Integer(1)), QStringLiteral("false"));
    EXPECT_TRUE(floater->isShrunk());
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditTaskDetails")));

    // The text in another letter case is an ordinary task.
    floater->expandFloater();
    QTest::mouseClick(slotOf(floater, 2), Qt::LeftButton);
    EXPECT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(child<QLabel>(dlgEditTaskDetails::instance(), "txtID")->text(), QStringLiteral("2"));
    // An empty slot changes nothing, not even the current item.
    floater->Morning_Click(1);
    QTest::mouseClick(slotOf(floater, 1), Qt::LeftButton);
    // The current item is still 2, the task opened just before, and its dialog stays loaded.
    EXPECT_EQ(gItems->currentID(), Integer(2));
    EXPECT_TRUE(forms::isLoaded(QStringLiteral("dlgEditTaskDetails")));
    // Back to the period in play, where slot 1 holds the article again.
    floater->butReturnToPeriodInPlay_Click();

    // A reader that does not start is reported and the task stays open.
    launcher.startSucceeds = false;
    prompter.script({Prompter::Yes});
    QTest::mouseClick(slotOf(floater, 1), Qt::LeftButton);
    // Three boxes now: the earlier No, this Yes, and the report of the failed start.
    ASSERT_EQ(prompter.boxes.size(), 3);
    EXPECT_TRUE(prompter.boxes[2].text.contains(QStringLiteral(" - frmFloater.txtTodo_01_Click: 53")));
    EXPECT_EQ(gItems->Done(Integer(1)), QStringLiteral("false"));

    launcher.startSucceeds = true;
    prompter.script({Prompter::Yes});
    floater->expandFloater();
    QTest::mouseClick(slotOf(floater, 1), Qt::LeftButton);
    // Two starts are recorded: the failed one and this one.
    ASSERT_EQ(launcher.started.size(), 2);
    // The reader is given the article folder plus "Article10", with a capital A, unlike the box
    // title.
    EXPECT_EQ(launcher.started.last().first, gSettings->ArticlePath() + QStringLiteral("Article10"));
    EXPECT_EQ(launcher.started.last().second, Launcher::WindowState::Normal);
    EXPECT_EQ(gItems->Done(Integer(1)), QStringLiteral("true"));
    // The article task earns 3 points and no timing bonus.
    EXPECT_EQ(gItems->Points(Integer(1)), Integer(3));
    EXPECT_EQ(gItems->TimingBonus(Integer(1)), Integer(0));
}

TEST_F(ArticleSlot, TheArticleCountsOnceAndCanBeReadAgain) {
    // Counts the "Task done!" lines in the message log, so a second count would show as 2.
    auto countedInLog = [this] {
        return QString::fromUtf8(TestEnv::readFile(env.dataDir() + QStringLiteral("msglog.txt")))
            .count(QStringLiteral("Task done!"));
    };
    prompter.script({Prompter::Yes});
    QTest::mouseClick(slotOf(floater, 1), Qt::LeftButton);
    ASSERT_EQ(gGame->controls().labTodayScore.caption, QStringLiteral("3"));
    floater->hideMessage();

    // The done task still offers its reader, and counts nothing a second time.
    prompter.script({Prompter::Yes});
    QTest::mouseClick(slotOf(floater, 1), Qt::LeftButton);
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[1].text, QStringLiteral("Do you want to read the article now?"));
    // The reader opens again, so the launcher's count grows to 2 while the score stays at 3.
    EXPECT_EQ(launcher.started.size(), 2);
    EXPECT_EQ(gGame->controls().labTodayScore.caption, QStringLiteral("3"));
    EXPECT_FALSE(control("lblMessageBoard")->isVisible());
    EXPECT_EQ(countedInLog(), 1);
}

class ArticleWithoutASlot : public Tasks {
protected:
    void seed() override {
        // Sixteen ordinary tasks fill every slot; the article, task 17, gets none.
        for (int i = 1; i <= 16; ++i)
            items += taskXml(i, QStringLiteral("Task %1").arg(i), Today, 1);
        items +=
            taskXml(17, QStringLiteral("Read QVN article  4"), Today, 1, {}, QStringLiteral("false"), 15);
        Tasks::seed();
    }
};

TEST_F(ArticleWithoutASlot, TheArticleAmongTheTasksWithoutASlotAsksToBeReadAsItsSlotWould) {
    floater->expandFloater();
    // With more tasks than slots, a click on slot 16 opens frmSearch. Its list holds 2 entries
    // here, and the second one is the article.
    QTest::mouseClick(slotOf(floater, 16), Qt::LeftButton);
    auto* list = dynamic_cast<QWidget*>(forms::find(QStringLiteral("frmSearch")))
                     ->findChild<QListWidget*>(QStringLiteral("lstSearch"));
    ASSERT_EQ(list->count(), 2);
    prompter.script({Prompter::Yes});
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].title, QStringLiteral("Quorvane article4"));
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditTaskDetails")));
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].first, gSettings->ArticlePath() + QStringLiteral("Article4"));
    EXPECT_EQ(gItems->Done(Integer(17)), QStringLiteral("true"));
}

class ArticleOfTheDay : public Tasks {
protected:
    void seed() override {
        // The settings say article 2 was the last one read. After the welcome check the last
        // article read is 3, and the popup offers that one.
        env.writeSettings("[General]\nFirstTime=false\n[Articles]\nLastRead=2\nLastCreatedDate=2026-12-06\n");
        Tasks::seed();
    }
};

TEST_F(ArticleOfTheDay, TheArticlesMenuOffersTheDaysArticleOnceItsTaskIsMade) {
    checkWelcome();
    ASSERT_EQ(gSettings->LastArticleRead(), Integer(3));
    floater->showPopupMenu();
    QStringList entries;
    for (const QAction* a : floater->mnuPopUp()->findChildren<QAction*>(QStringLiteral("mnuReadArticle")))
        entries << a->text();
    EXPECT_TRUE(entries.contains(QStringLiteral("Read Article &3"))) << entries.join(u',').toStdString();
}

class UntitledTask : public Tasks {
protected:
    void seed() override {
        // Task 2 has an empty title.
        items = taskXml(1, QStringLiteral("Named"), Today, 1) + taskXml(2, QString(), Today, 1);
        Tasks::seed();
    }
};

TEST_F(UntitledTask, ATaskWithoutATitleShowsAPlaceholderAndOpensOnAClick) {
    floater->expandFloater();
    QLabel* slot = slotOf(floater, 2);
    EXPECT_EQ(slot->text(), QStringLiteral("(no title)"));
    QTest::mouseClick(slot, Qt::LeftButton);
    ASSERT_TRUE(forms::isLoaded(QStringLiteral("dlgEditTaskDetails")));
    EXPECT_EQ(child<QLabel>(dlgEditTaskDetails::instance(), "txtID")->text(), QStringLiteral("2"));
    // The empty slot below it is still empty to a click.
    forms::find(QStringLiteral("dlgEditTaskDetails"))->unloadForm();
    QTest::mouseClick(slotOf(floater, 3), Qt::LeftButton);
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("dlgEditTaskDetails")));
}
