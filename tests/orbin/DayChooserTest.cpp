#include "tests/orbin/OrbinFixture.h"

#include "core/DayButtons.h"
#include "dialogs/DialogPicture.h"
#include "dialogs/dlgDays.h"
#include "platform/Twips.h"
#include "tests/support/ItemXml.h"

#include <QLabel>
#include <QPushButton>

namespace {

class DayChooser : public Orbin {
protected:
    // The second task lies exactly one week after the first, so paging one week and pressing the
    // first day button should swap the slot list from one task to the other.
    void seed() override {
        TestEnv::writeFile(
            env.dataDir() + QStringLiteral("items.xml"),
            itemsFileWith(taskXml(1, QStringLiteral("Today's task"), QStringLiteral("20261207"), 1) +
                          taskXml(2, QStringLiteral("A task next week"), QStringLiteral("20261214"), 1)));
    }
    // Opens the chooser as the calendar button does.
    dlgDays* openChooser() const {
        floater->expandFloater();
        QTest::mouseClick(control("cmdShowCalendar"), Qt::LeftButton);
        // The chooser is fetched through its single-instance accessor rather than from the click,
        // so later tests reuse the same dialog.
        return dlgDays::instance();
    }
    // Captions are returned in button order; index 0 is the Monday of the week shown.
    static QStringList captions(const dlgDays* days) {
        QStringList list;
        for (int i = 0; i < 7; ++i)
            list << days->butCalDay(i)->text();
        return list;
    }
    // A missing BackColor property gives an invalid QVariant, which converts to 0.
    static qint64 backColor(const QWidget* w) { return w->property("BackColor").toLongLong(); }
    QString shownDay() const { return control<QLabel>("lblDate")->text(); }
    // Only non-empty slots are listed, in slot order; arg(n, 2, 10, '0') pads 1 to "01", matching
    // names such as txtTodo_01.
    QStringList slotTexts() const {
        QStringList texts;
        for (int n = 1; n <= frmFloater::SlotCount; ++n)
            if (auto* slot =
                    control<QLabel>(QStringLiteral("txtTodo_%1").arg(n, 2, 10, QLatin1Char('0')).toLatin1());
                !slot->text().isEmpty())
                texts << slot->text();
        return texts;
    }
};

QString shortDate(const QDate& d) {
    // The same default-locale short format is expected in lblDate, so the comparison does not
    // depend on the machine's locale.
    return QLocale().toString(d, QLocale::ShortFormat);
}

} // namespace

TEST_F(DayChooser, OpensBesideTheOrbinOnTheCurrentWeekAndPagesByWeeks) {
    floater->move(120, 80);
    dlgDays* days = openChooser();
    ASSERT_TRUE(days->isVisible());
    // With the floater at (120, 80), the chooser's left edge meets the floater's right edge and
    // its top is 315 twips lower, converted to pixels.
    EXPECT_EQ(days->pos(), QPoint(120 + floater->width(), 80 + twips::toPixels(315)));
    // Monday 7 December 2026.
    EXPECT_EQ(captions(days),
              (QStringList{"Today", "Tomorrow", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
    // Only today's button is bold and uses TodayBackColor; index 5 is Saturday and uses
    // WeekendBackColor.
    EXPECT_TRUE(days->butCalDay(0)->font().bold());
    EXPECT_EQ(backColor(days->butCalDay(0)), TodayBackColor);
    EXPECT_EQ(backColor(days->butCalDay(5)), WeekendBackColor);

    QTest::mouseClick(days->findChild<QPushButton*>(QStringLiteral("butCalNextWeek")), Qt::LeftButton);
    // One week on, the day names give way to a short day name and the day of the month, and no
    // button is marked as today.
    EXPECT_EQ(captions(days),
              (QStringList{"Mon 14", "Tue 15", "Wed 16", "Thu 17", "Fri 18", "Sat 19", "Sun 20"}));
    EXPECT_FALSE(days->butCalDay(0)->font().bold());
    EXPECT_EQ(backColor(days->butCalDay(0)), TitleBarTextColor);
    QTest::mouseClick(days->findChild<QPushButton*>(QStringLiteral("butCalPreviousWeek")), Qt::LeftButton);
    QTest::mouseClick(days->findChild<QPushButton*>(QStringLiteral("butCalPreviousWeek")), Qt::LeftButton);
    // Two weeks back from 14 December is the week of Monday 30 November, whose first caption takes
    // a form that includes the month.
    EXPECT_EQ(captions(days).first(), QStringLiteral("Mo 30 Nov"));

    // The close picture hides the chooser; opening it again starts on today.
    QTest::mouseClick(days->findChild<DialogPicture*>(QStringLiteral("imgCloseSearch")), Qt::LeftButton);
    EXPECT_FALSE(days->isVisible());
    // Hiding the chooser keeps the form loaded, so the same instance comes back, reset to today's
    // week.
    EXPECT_TRUE(forms::isLoaded(QStringLiteral("dlgDays")));
    QTest::mouseClick(control("cmdShowCalendar"), Qt::LeftButton);
    EXPECT_TRUE(days->isVisible());
    EXPECT_EQ(captions(days).first(), QStringLiteral("Today"));
}

TEST_F(DayChooser, BesideAnOrbinAtTheScreensRightEdgeItOpensOnTheOrbinsLeftWhollyOnTheScreen) {
    const QRect screen = floater->screen()->geometry();
    // QRect::right() is one pixel short of the edge, hence the + 1 to put the floater flush with
    // the screen's right side.
    floater->move(screen.right() + 1 - floater->width(), screen.bottom() - 100);
    dlgDays* days = openChooser();
    ASSERT_TRUE(days->isVisible());
    // Unable to open on the right, the chooser ends exactly at the floater's left edge and still
    // lies wholly on the screen.
    EXPECT_EQ(days->x() + days->width(), floater->x());
    EXPECT_TRUE(screen.contains(days->geometry()));
}

TEST_F(DayChooser, ADayButtonMakesTheOrbinShowThatDayAndPagingAloneDoesNot) {
    dlgDays* days = openChooser();
    EXPECT_EQ(slotTexts(), QStringList{QStringLiteral("Today's task")});
    QTest::mouseClick(days->findChild<QPushButton*>(QStringLiteral("butCalNextWeek")), Qt::LeftButton);
    // Paging changes only the chooser's week; the floater still shows 7 December and its task.
    EXPECT_EQ(shownDay(), shortDate(QDate(2026, 12, 7)));
    EXPECT_EQ(slotTexts(), QStringList{QStringLiteral("Today's task")});

    // Day 0 of the paged week is 14 December, whose task replaces today's, and the chooser stays
    // open.
    QTest::mouseClick(days->butCalDay(0), Qt::LeftButton);
    EXPECT_EQ(shownDay(), shortDate(QDate(2026, 12, 14)));
    EXPECT_EQ(slotTexts(), QStringList{QStringLiteral("A task next week")});
    EXPECT_TRUE(days->isVisible());

    QTest::mouseClick(days->butCalDay(3), Qt::LeftButton);
    // Index 3 is Thursday 17 December, which has no tasks, so every slot is empty.
    EXPECT_EQ(shownDay(), shortDate(QDate(2026, 12, 17)));
    EXPECT_TRUE(slotTexts().isEmpty());
}
