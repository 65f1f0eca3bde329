/*
 * Checks how dates become short day texts relative to a fake clock, and how typed text is read
 * back into dates. dayText is tested against the clock's Monday 7 December 2026. readDateText is
 * tested under several default locales; each of those tests saves the default locale first and
 * sets it back at the end, so later tests read dates as before.
 */
#include "core/DateTexts.h"
#include "tests/support/FakeClock.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Builds a day in December 2026, the month the fake clock stands in.
QDate dec(int day) {
    return QDate(2026, 12, day);
}

} // namespace

TEST(DayText, AroundMondaySevenDecember) {
    FakeClock clock; // Monday 7 December 2026
    EXPECT_EQ(dayText(dec(7)), "Today");
    EXPECT_EQ(dayText(dec(8)), "Tomorrow");
    // Weekday names cover yesterday (the 6th) and the days up to the 13th, six days ahead. The
    // 14th, a week ahead, and the 5th, two days back, get the short weekday with the day number.
    EXPECT_EQ(dayText(dec(6)), "Sunday");
    EXPECT_EQ(dayText(dec(9)), "Wednesday");
    EXPECT_EQ(dayText(dec(13)), "Sunday");
    EXPECT_EQ(dayText(dec(14)), "Mon 14");
    EXPECT_EQ(dayText(dec(5)), "Sat 5");
    // A day in another month of the same year adds the month. A day in another year, even in the
    // same month, takes the numeric form with a two-digit year.
    EXPECT_EQ(dayText(QDate(2026, 11, 30)), "Mo 30 Nov");
    EXPECT_EQ(dayText(QDate(2027, 1, 1)), "F 1/1/27");
    EXPECT_EQ(dayText(QDate(2025, 12, 7)), "S 7/12/25"); // same month number, other year
}

// A change of month or year outranks Tomorrow. On 31 December the next day reads F 1/1/27, and on
// 30 November the next day reads Tu 1 Dec.
TEST(DayText, TomorrowGivesWayAcrossMonthAndYear) {
    FakeClock clock(QDateTime(QDate(2026, 12, 31), QTime(8, 0)));
    EXPECT_EQ(dayText(QDate(2027, 1, 1)), "F 1/1/27");
    clock.set(QDateTime(QDate(2026, 11, 30), QTime(8, 0)));
    EXPECT_EQ(dayText(dec(1)), "Tu 1 Dec");
}

TEST(DateText, ATypedDateIsReadInTheShortFormWithTheYearNearestToday) {
    FakeClock clock;
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // short dates as 12/24/26
    EXPECT_EQ(readDateText(shortDateText(dec(24))), dec(24));
    EXPECT_EQ(readDateText(QStringLiteral("12/24/26")), dec(24)); // not 1926
    // A two-digit year takes the century nearest today. 80 gives 1980, 46 years back, rather than
    // 2080, 54 years ahead.
    EXPECT_EQ(readDateText(QStringLiteral("1/2/80")), QDate(1980, 1, 2));
    EXPECT_EQ(readDateText(QStringLiteral(" 12/24/2026 ")), dec(24));
    EXPECT_EQ(readDateText(QStringLiteral("2026-12-24")), dec(24));
    for (const char* none : {"", "Start", "Today", "13/45/26", "2026-02-30"})
        EXPECT_EQ(readDateText(QString::fromLatin1(none)), std::nullopt) << none;
    QLocale::setDefault(before);
}

TEST(DateText, TheUsualWaysOfTypingADateAreReadInEveryLocale) {
    FakeClock clock;
    const QLocale before;
    const QDate christmasEve(2026, 12, 23);
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        // Each form should read as the same day under the C, US, UK and German locales, whether it
        // uses slashes, dots, month names, a weekday or ISO order.
        for (const char* typed : {"23/12/2026", "12/23/2026", "23.12.2026", "23.12.26", "Dec 23 2026",
                                  "23 December 2026", "Wednesday, 23 Dec. 2026", "2026-12-23", "2026/12/23"})
            EXPECT_EQ(readDateText(QString::fromLatin1(typed)), christmasEve) << typed;
        EXPECT_EQ(readDateText(QStringLiteral("31 Jan 2027")), QDate(2027, 1, 31));
        // Whatever the locale itself prints, in its long or short form, reads back to the same
        // day.
        EXPECT_EQ(readDateText(locale.toString(christmasEve, QLocale::LongFormat)), christmasEve);
        EXPECT_EQ(readDateText(locale.toString(christmasEve, QLocale::ShortFormat)), christmasEve);
        for (const char* none : {"Start", "Today", "23 Foo 2026", "Dec 2026", "23/12", "1/2/3/4", "13/45/26",
                                 "2026-02-30", "23/12/202", "23/12/-2026", "-23/12/2026"})
            EXPECT_EQ(readDateText(QString::fromLatin1(none)), std::nullopt) << none;
    }
    // Where day and month could both be either, the locale's order tells them apart.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // 01.02.2026 fits both orders, so the US locale takes the month first and the German locale
    // takes the day first.
    EXPECT_EQ(readDateText(QStringLiteral("01.02.2026")), QDate(2026, 1, 2));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(readDateText(QStringLiteral("01/02/2026")), QDate(2026, 2, 1));
    EXPECT_EQ(readDateText(QStringLiteral("23. Dezember 2026")), christmasEve);
    QLocale::setDefault(before);
}
