// The reminder window: where reminders stand beside the orbin and each other, snoozing, and a failing
// return.
#include "tests/orbin/LiveDayFixture.h"

#include "orbin/frmReminder.h"
#include "platform/Failure.h"
#include "platform/Twips.h"

#include <QPushButton>
#include <QScreen>
#include <QTimer>

// Twelve reminders are raised at once, each needing a place of its own; noneOverlap compares the
// frame geometry of every pair, so it is run again after each step that moves them.
TEST_F(LiveDay, SeveralRemindersUpAtOnceHideNoneOfEachOther) {
    QList<QPointer<frmReminder>> up;
    for (int i = 0; i < 12; ++i)
        up << frmReminder::raiseReminder(QStringLiteral("Meeting %1").arg(i));
    auto noneOverlap = [&] {
        for (int i = 0; i < up.size(); ++i)
            for (int j = i + 1; j < up.size(); ++j)
                EXPECT_FALSE(up[i]->frameGeometry().intersects(up[j]->frameGeometry())) << i << " " << j;
    };
    noneOverlap();
    // Dragging the orbin takes every reminder along, each keeping its place among the others.
    QList<QPoint> before;
    for (frmReminder* r : up)
        before << r->pos();
    // The drag presses the handle at (5,5), moves it to (15,45) and releases it there, so the
    // orbin moves by (10,40), and every reminder must move by exactly that offset.
    QWidget* handle = control("imgDragArrow");
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(15, 45), handle->mapToGlobal(QPointF(15, 45)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(15, 45));
    for (int i = 0; i < up.size(); ++i)
        EXPECT_EQ(up[i]->pos(), before[i] + QPoint(10, 40)) << i;
    noneOverlap();
    // One that is closed leaves its place to the next.
    const QRect freed = up[1]->geometry();
    up[1]->btnOK_Click();
    frmReminder* next = frmReminder::raiseReminder(QStringLiteral("Later"));
    EXPECT_EQ(next->geometry(), freed);
    // A snoozed one coming back takes a free place too.
    up[0]->btnSnooze_Click();
    frmReminder::raiseReminder(QStringLiteral("Meanwhile"));
    for (int i = 0; i < frmReminder::ComeBackTick; ++i)
        up[0]->timSnooze_Timer();
    for (frmReminder* other : reminders()) {
        if (other == up[0]) continue;
        EXPECT_FALSE(up[0]->frameGeometry().intersects(other->frameGeometry()));
    }
}

TEST_F(LiveDay, ASnoozedReminderComesBackEveryFifthMinuteAtTheOrbinUntilOK) {
    QPointer<frmReminder> r = frmReminder::raiseReminder(QStringLiteral("Budget"));
    EXPECT_FALSE(r->geometry().intersects(topRow())) << "the orbin's top row stays free to click";
    EXPECT_FALSE(r->timSnooze()->isActive()) << "never snoozed, never back by itself";
    r->findChild<QPushButton*>(QStringLiteral("btnSnooze"))->click();
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(r->timSnooze()->isActive());
    // One tick a minute: four ticks leave it hidden and the fifth brings it back.
    EXPECT_EQ(r->timSnooze()->interval(), 60000);

    const FormPort::Rect was = floater->twipGeometry();
    // The orbin is moved 600 twips right and 300 down while the reminder is away; the reminder
    // returns at the orbin's new left edge, its top one shrunk height below the orbin's top.
    floater->moveTwips(was.left + 600, was.top + 300, was.width, was.height);
    for (int i = 0; i < 4; ++i)
        r->timSnooze_Timer();
    EXPECT_FALSE(r->isVisible());
    r->timSnooze_Timer();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->twipGeometry().left, was.left + 600);
    EXPECT_EQ(r->twipGeometry().top, was.top + 300 + frmFloater::ShrunkHeight);

    EXPECT_FALSE(r->geometry().intersects(topRow()));

    // Left open, it is brought up again five minutes later; with the orbin at the foot of the screen, just
    // above it.
    r->hide();
    const QRect screen = floater->screen()->geometry();
    // The orbin's shrunk strip is set flush with the screen's foot, so no room is left below it;
    // the reminder then opens just above, its bottom edge meeting the orbin's top and all of it on
    // screen.
    floater->move(floater->x(), screen.bottom() + 1 - twips::toPixels(frmFloater::ShrunkHeight));
    for (int i = 0; i < 5; ++i)
        r->timSnooze_Timer();
    EXPECT_TRUE(r->isVisible());
    EXPECT_FALSE(r->geometry().intersects(topRow()));
    EXPECT_EQ(r->geometry().bottom() + 1, floater->y());
    EXPECT_TRUE(screen.contains(r->geometry()));

    r->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    // The OK click only schedules the window's deletion; flushing the deferred deletes lets the
    // QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(r.isNull());
}

TEST_F(LiveDay, AReminderWhoseComingBackFailsIsReportedOnceNotOnEveryTickBehindTheBox) {
    QPointer<frmReminder> r = frmReminder::raiseReminder(QStringLiteral("Budget"));
    r->findChild<QPushButton*>(QStringLiteral("btnSnooze"))->click();
    // An orbin whose place cannot be read: the reminder's load fails when it comes back.
    class PlacelessOrbin final : public OrbinWindow {
    public:
        FormPort* form() override { throw Failure(err::ObjectNotSet); }
        void updateInfo() override {}
        void shrinkFloater() override {}
        void expandFloater() override {}
        void showWindow() override {}
        void hideWindow() override {}
        bool isWindowVisible() const override { return true; }
    } placeless;
    gOrbinWindow = &placeless;
    BoxWithTicks boxes([&] { r->timSnooze_Timer(); });
    for (int i = 0; i < frmReminder::ComeBackTick; ++i)
        r->timSnooze_Timer();
    // The global is set back before any assertion, because a failing ASSERT returns at once and
    // would otherwise leave gOrbinWindow pointing at the local object after it is destroyed.
    gOrbinWindow = floater;
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_TRUE(boxes.boxes[0].contains(QStringLiteral(" - frmReminder.Form_Load: ")));
    // In spite of the failure, the reminder stays shown and its snooze timer keeps running.
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(r->timSnooze()->isActive());
}
