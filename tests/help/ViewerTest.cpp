/*
 * Each test runs on an Orbin fixture whose seed installs the help viewer and copies the shipped
 * help file into the program directory. Tests reach the viewer through the mnuHelp action, or
 * through the HTMLHelp object returned by help(), which first points it at that copy. Windows come
 * from chmViewer(), message boxes are checked in prompter.boxes, and opened addresses in
 * launcher.urls. TearDown flushes deferred deletes, clears MachineRegistry's provided entries and
 * unsets the viewer after the Orbin teardown.
 */
#include "tests/orbin/OrbinFixture.h"

#include "core/HTMLHelp.h"
#include "help/ChmViewer.h"
#include "help/HelpBrowser.h"
#include "help/HelpWindow.h"
#include "help/TextPopup.h"
#include "platform/MachineRegistry.h"
#include "platform/gui/WindowProcs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeWidget>

// The help as a person meets it: the orbin's Help entry, the viewer's window, its contents, index and
// search, and the help object's other commands against the help file that ships with the program.

namespace {

class Help : public Orbin {
protected:
    void seed() override {
        // The viewer is installed before the file is copied, and both happen in seed, ahead of any
        // request from a test.
        installHelpViewer();
        // The copy comes from beside the test binary, so each test works on its own copy and may
        // remove or overwrite it.
        QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/qvn_OnlineHelp.chm"),
                    helpFile());
    }
    void TearDown() override {
        Orbin::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Runs after the deferred deletes, so windows and popups scheduled for deletion are gone
        // before the viewer is unset.
        MachineRegistry::clearProvided();
        setHelpViewer(nullptr);
    }
    QString helpFile() const { return env.programDir() + QStringLiteral("qvn_OnlineHelp.chm"); }
    static QList<HelpWindow*> windows() { return chmViewer().windows(); }
    // Returns null both when no window and when several windows are open, so ASSERT_TRUE(only())
    // also checks that there is exactly one.
    static HelpWindow* only() {
        const QList<HelpWindow*> w = windows();
        return w.size() == 1 ? w.front() : nullptr;
    }
    // Searches the whole contents tree for an exact title and returns the first match, or null.
    static QTreeWidgetItem* entry(HelpWindow* w, const QString& name) {
        const QList<QTreeWidgetItem*> found =
            w->contentsTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // A picture of the shown page, as the page loaded it.
    static QImage picture(HelpWindow* w, const char* name) {
        // isNull() being false means the page's picture was found and decoded under that name.
        return w->page()
            ->document()
            ->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name)))
            .value<QImage>();
    }
    HTMLHelp* help() {
        // The file is set again on every call, so requests made after the copy is removed or
        // replaced see the current file.
        helpObject()->setCHMFile(helpFile());
        return helpObject();
    }
};

} // namespace

TEST_F(Help, TheHelpEntryOpensTheContentsAndAClickedEntryShowsItsPageWithItsPictures) {
    action("mnuHelp")->trigger();
    HelpWindow* w = only();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvane Help"));
    // The orbin's floater must be on top for the next check to tell an ordinary window from a
    // top-most one.
    ASSERT_TRUE(windowprocs::isTopMost(floater));
    EXPECT_FALSE(windowprocs::isTopMost(w)) << "an ordinary window: the orbin alone is kept on top";
    EXPECT_EQ(w->panes()->currentIndex(), 0) << "at the contents";
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/index.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Welcome to Quorvane")));
    EXPECT_FALSE(picture(w, "images/orbin.png").isNull());
    // The help object reports the window's native id, narrowed to 32 bits.
    EXPECT_EQ(gHTMLHelp->HHWndHandle(), static_cast<qint32>(w->winId()));
    EXPECT_TRUE(prompter.boxes.isEmpty());

    QTreeWidgetItem* tasks = entry(w, QStringLiteral("Tasks"));
    ASSERT_TRUE(tasks);
    // Scrolling first keeps visualItemRect inside the viewport, so the click lands on the entry.
    w->contentsTree()->scrollToItem(tasks);
    QTest::mouseClick(w->contentsTree()->viewport(), Qt::LeftButton, {},
                      w->contentsTree()->visualItemRect(tasks).center());
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/tasks.htm"));
    EXPECT_TRUE(w->page()->toPlainText().contains(QStringLiteral("Follow-up tasks")));
    EXPECT_FALSE(picture(w, "images/newtask.png").isNull());

    // A link on the page leads on, and Back comes back.
    w->page()->setFocus();
    // The signal is emitted as a link click would be. The relative name resolves to /scoring.htm,
    // and the contents tree selection follows the page.
    Q_EMIT w->page()->anchorClicked(QUrl(QStringLiteral("scoring.htm")));
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/scoring.htm"));
    EXPECT_EQ(w->contentsTree()->currentItem(), entry(w, QStringLiteral("Scoring and the timing bonus")));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("butBack")), Qt::LeftButton);
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/tasks.htm"));
    // Web addresses open on the desktop; links to files or programs are not followed out of the help.
    Q_EMIT w->page()->anchorClicked(QUrl(QStringLiteral("https://quorvane.example.org/")));
    Q_EMIT w->page()->anchorClicked(QUrl(QStringLiteral("file:///usr/bin/xterm")));
    Q_EMIT w->page()->anchorClicked(QUrl(QStringLiteral("FILE:///tmp/run.desktop")));
    EXPECT_EQ(launcher.urls, QList<QString>{QStringLiteral("https://quorvane.example.org/")});
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/tasks.htm"));

    // Help again: the same object, the same window, at its contents again.
    HTMLHelp* first = gHTMLHelp;
    // Moving to the search pane first shows that a second Help request returns the window to its
    // contents.
    w->panes()->setCurrentIndex(2);
    action("mnuHelp")->trigger();
    EXPECT_EQ(gHTMLHelp, first);
    EXPECT_EQ(only(), w);
    EXPECT_EQ(w->panes()->currentIndex(), 0);

    // Quitting closes it.
    QPointer<HelpWindow> watched = w;
    quitApplication(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window may be deleted or only hidden; either counts as closed.
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_TRUE(windows().isEmpty());
}

TEST_F(Help, WithoutTheHelpFileOrWithADamagedOneNoWindowOpens) {
    QFile::remove(helpFile());
    action("mnuHelp")->trigger();
    EXPECT_TRUE(windows().isEmpty());
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].title, QStringLiteral("HTML Help Class"));
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(QStringLiteral("The file ") + helpFile() +
                                                  QStringLiteral(" does not exist.")));
    EXPECT_EQ(gHTMLHelp->HHWndHandle(), 0);

    // A file there but no help file (damaged, or something else under its name): no window either, and
    // the viewer says why, once for each request.
    TestEnv::writeFile(helpFile(), QByteArray("ITSF") + QByteArray(4096, '\x03'));
    // Two rounds show that the message comes again for the second request and is not shown only
    // once.
    for (int i = 0; i < 2; ++i) {
        prompter.boxes.clear();
        action("mnuHelp")->trigger();
        EXPECT_TRUE(windows().isEmpty());
        ASSERT_EQ(prompter.boxes.size(), 1);
        EXPECT_EQ(prompter.boxes[0].text,
                  QStringLiteral("The help file ") + helpFile() +
                      QStringLiteral(" cannot be read: it is damaged, or it is no help file."));
        QCoreApplication::processEvents();
    }
    prompter.boxes.clear();
    // A lookup through the help object with the damaged file also ends in exactly one message and
    // no window.
    help()->setHHKeyword(QStringLiteral("Tasks"));
    help()->HHDisplayKeyword(0);
    EXPECT_EQ(prompter.boxes.size(), 1);
    QCoreApplication::processEvents();
}

TEST_F(Help, LookupsFindTheirTopicsAndSayWhenNothingIsThere) {
    HTMLHelp* h = help();
    // The keyword's case differs from the index entry "Timing bonus", so the lookup ignores case.
    h->setHHKeyword(QStringLiteral("timing BONUS"));
    h->HHDisplayKeyword(0);
    HelpWindow* w = only();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/scoring.htm"));
    EXPECT_EQ(w->panes()->currentIndex(), 1) << "the index stands at the keyword";
    EXPECT_EQ(w->indexList()->currentItem()->text(), QStringLiteral("Timing bonus"));

    h->setHHALink(QStringLiteral("Reminders"));
    h->HHDisplayALink(0);
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/meetings.htm"));

    // The topic number is mapped to its page by the help file itself.
    h->setHHTopicID(1010);
    h->HHDisplayTopicID(0);
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/tray.htm"));

    h->setHHTopicURL(QStringLiteral("keys.htm"));
    h->HHDisplayTopicURL(0);
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/keys.htm"));

    // Nothing found: the caller's message, then the caller's fallback topic.
    h->setHHKeyword(QStringLiteral("no such word"));
    h->setHHMsgText(QStringLiteral("Nothing about that."));
    h->setHHMsgTitle(QStringLiteral("Quorvane Help"));
    h->setHHDefaultURL(QStringLiteral("files.htm"));
    // When the keyword finds no topic, the message set by setHHMsgText and setHHMsgTitle is shown,
    // then setHHDefaultURL's page.
    h->HHDisplayKeyword(0);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("Nothing about that."));
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/files.htm"));

    // A number the file does not know shows nothing.
    h->setHHTopicID(42);
    // An unknown number reports a handle of 0 but leaves the window already open.
    h->HHDisplayTopicID(0);
    EXPECT_EQ(h->HHWndHandle(), 0);
    EXPECT_EQ(windows().size(), 1);
}

TEST_F(Help, TheIndexAndTheSearchPageFindTopicsAsTheUserTypes) {
    HTMLHelp* h = help();
    h->HHDisplayIndex(0);
    HelpWindow* w = only();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->panes()->currentIndex(), 1);
    auto* typed = w->findChild<QLineEdit*>(QStringLiteral("txtIndex"));
    // Typing a prefix moves the index to the first matching entry; Return shows that entry's
    // topic.
    QTest::keyClicks(typed, QStringLiteral("snoo"));
    EXPECT_EQ(w->indexList()->currentItem()->text(), QStringLiteral("Snooze"));
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/meetings.htm"));

    h->HHDisplaySearch(0);
    EXPECT_EQ(w->panes()->currentIndex(), 2);
    auto* words = w->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    // Extra spaces and upper case in the words typed still find both topics.
    QTest::keyClicks(words, QStringLiteral("PERIOD   length"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("butListTopics")), Qt::LeftButton);
    QStringList found;
    for (int i = 0; i < w->searchResults()->count(); ++i)
        found << w->searchResults()->item(i)->text();
    EXPECT_EQ(found,
              (QStringList{QStringLiteral("Developer settings"), QStringLiteral("Welcome to Quorvane")}));
    Q_EMIT w->searchResults()->itemActivated(w->searchResults()->item(0));
    EXPECT_EQ(w->page()->topic(), QStringLiteral("/devsettings.htm"));
}

TEST_F(Help, WindowDefinitionsAndPopupsComeFromTheFile) {
    HTMLHelp* h = help();
    // A window name the file does not define opens nothing; "main" does.
    h->setHHWindow(QStringLiteral("nowhere"));
    h->HHDisplayContents(0);
    EXPECT_TRUE(windows().isEmpty()) << "the file defines no such window";
    h->setHHWindow(QStringLiteral("main"));
    h->HHDisplayContents(0);
    ASSERT_EQ(windows().size(), 1);

    // Type 1 takes the popup's text from a text file in the help file, by number, in bold.
    h->setHHPopupType(1);
    h->setHHPopupFile(QStringLiteral("controls.txt"));
    h->setHHPopupID(5);
    h->setHHPopupTextBold(true);
    h->HHDisplayPopup(0);
    TextPopup* popup = chmViewer().popup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->label()->text(), QStringLiteral("Search: find tasks and meetings by their title."));
    EXPECT_TRUE(popup->label()->font().bold());

    // The next popup replaces it, in the default style.
    h->setHHPopupType(4);
    h->setHHPopupText(QStringLiteral("Plain words"));
    h->HHDisplayPopup(0);
    // Delivering deferred deletes removes the first popup, so the pointer comparison below tests
    // for a new object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(chmViewer().popup());
    EXPECT_NE(chmViewer().popup(), popup);
    EXPECT_FALSE(chmViewer().popup()->label()->font().bold());
    EXPECT_EQ(chmViewer().popup()->label()->font().family(), QStringLiteral("Arial"));

    // HHClose removes both the help window and the popup.
    h->HHClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_FALSE(chmViewer().popup());
}

TEST_F(Help, TheViewerNamesTheLibrariesItLoads) {
    HTMLHelp* h = help();
    // The reported versions are checked by prefix only, and no query may raise a message box.
    EXPECT_TRUE(h->HHVersion().startsWith(QStringLiteral("1.00")));
    EXPECT_EQ(h->HHFriendlyName(), QStringLiteral("unknown"));
    EXPECT_TRUE(h->IEVersion().startsWith(QStringLiteral("6.")));
    EXPECT_EQ(h->IEFriendlyName(), QStringLiteral("unknown"));
    EXPECT_TRUE(h->HHInstalled());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}
