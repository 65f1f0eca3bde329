#include "core/DateTexts.h"

#include "platform/Clock.h"

#include <QLocale>

namespace {

const char* const FullNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const ThreeLetter[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const TwoLetter[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
const char* const OneLetter[] = {"S", "M", "T", "W", "T", "F", "S"};
const char* const MonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString name(const char* const table[], int oneBased) {
    return QString::fromLatin1(table[oneBased - 1]);
}

} // namespace

int weekdayOf(const QDate& d) {
    // QDate counts 1 Monday to 7 Sunday.
    return d.dayOfWeek() % 7 + 1;
}

QString weekdayName(int n) {
    return name(FullNames, n);
}

QString dayText(const QDate& d) {
    const QDate today = appClock().today();
    const int wd = weekdayOf(d);
    QString text = name(FullNames, wd);
    if (d == today.addDays(1)) text = QStringLiteral("Tomorrow");
    if (d == today) text = QStringLiteral("Today");
    if (d > today.addDays(6) || d < today.addDays(-1))
        text = name(ThreeLetter, wd) + QLatin1Char(' ') + QString::number(d.day());
    if (d.month() != today.month())
        text = name(TwoLetter, wd) + QLatin1Char(' ') + QString::number(d.day()) + QLatin1Char(' ') +
               name(MonthAbbreviations, d.month());
    if (d.year() != today.year())
        text = name(OneLetter, wd) + QLatin1Char(' ') + QString::number(d.day()) + QLatin1Char('/') +
               QString::number(d.month()) + QLatin1Char('/') + QString::number(d.year()).right(2);
    return text;
}

QString shortDateText(const QDate& d) {
    return QLocale().toString(d, QLocale::ShortFormat);
}

namespace {

// A two-digit year names the year nearest to today's.
QDate nearestCentury(QDate d) {
    const int thisYear = appClock().today().year();
    while (d.year() < thisYear - 50)
        d = d.addYears(100);
    while (d.year() > thisYear + 49)
        d = d.addYears(-100);
    return d;
}

// The word with the dots of an abbreviation left out, in lower case: how names are compared.
QString plainWord(QString word) {
    return word.remove(QLatin1Char('.')).toLower();
}

// The number of the month (1 to 12) or of the weekday (1 Monday to 7 Sunday) that word names, in the
// locale's words or in English, long or short; 0 for none.
int nameNumber(const QString& word, bool months) {
    for (const QLocale& locale : {QLocale(), QLocale(QLocale::English)})
        for (const QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat})
            for (int i = 1; i <= (months ? 12 : 7); ++i) {
                const QStringList names =
                    months ? QStringList{locale.monthName(i, format), locale.standaloneMonthName(i, format)}
                           : QStringList{locale.dayName(i, format)};
                for (const QString& name : names)
                    if (plainWord(name) == word) return i;
            }
    return 0;
}

// One number typed as a day, month or year.
struct Part {
    int value;
    qsizetype digits;
};

// The year a number stands for: two digits (or one) the nearest, four as they are.
std::optional<int> yearOf(const Part& p) {
    if (p.digits <= 2) return nearestCentury(QDate(1900 + p.value, 1, 1)).year();
    if (p.digits == 4) return p.value;
    return std::nullopt;
}

std::optional<QDate> dateOf(const Part& day, int month, const Part& year) {
    if (day.digits > 2) return std::nullopt;
    const std::optional<int> y = yearOf(year);
    if (!y) return std::nullopt;
    const QDate d(*y, month, day.value);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

// A date in any of the usual ways of typing one: three numbers in the order of the locale's short date
// (day and month the other way round when only that makes a date), or with the year first; or a day, a
// year and the name of the month in any order; a weekday name beside them is passed over. Blanks, dots,
// slashes, dashes and commas part the pieces.
std::optional<QDate> readLoosely(const QString& text) {
    QList<Part> numbers;
    int month = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        qsizetype end = i;
        if (c.isDigit()) {
            int value = 0;
            while (end < text.size() && text.at(end).isDigit() && end - i < 6)
                value = value * 10 + text.at(end++).digitValue();
            if (end < text.size() && text.at(end).isDigit()) return std::nullopt;
            numbers.append({value, end - i});
        } else if (c.isLetter()) {
            while (end < text.size() && (text.at(end).isLetter() || text.at(end).isMark()))
                ++end;
            const QString word = plainWord(text.mid(i, end - i));
            if (const int m = nameNumber(word, true)) {
                if (month) return std::nullopt;
                month = m;
            } else if (!nameNumber(word, false)) {
                return std::nullopt;
            }
        } else if (c.isSpace() || QStringLiteral("./-,").contains(c)) {
            // A dash right before a number that follows no word or number is its sign ("23/12/-2026"):
            // no date's.
            if (c == QLatin1Char('-') && i + 1 < text.size() && text.at(i + 1).isDigit() &&
                (i == 0 || !text.at(i - 1).isLetterOrNumber()))
                return std::nullopt;
            ++end;
        } else {
            return std::nullopt;
        }
        i = end;
    }
    if (month) {
        if (numbers.size() != 2) return std::nullopt;
        // The day first, unless the first number can only be a year.
        const bool yearFirst = numbers[0].digits > 2;
        return dateOf(numbers[yearFirst ? 1 : 0], month, numbers[yearFirst ? 0 : 1]);
    }
    if (numbers.size() != 3) return std::nullopt;
    const Part& first = numbers[0];
    const Part& second = numbers[1];
    const Part& third = numbers[2];
    auto monthOf = [](const Part& p) { return p.digits <= 2 ? p.value : 0; };
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype d = format.indexOf(QLatin1Char('d')), m = format.indexOf(QLatin1Char('M')),
                    y = format.indexOf(QLatin1Char('y'));
    // The year first: four digits, or where the locale writes it first.
    if (first.digits > 2 || (y >= 0 && y < d && y < m)) return dateOf(third, monthOf(second), first);
    // The day before the month, unless the locale writes the month first.
    const bool monthFirst = m >= 0 && m < d;
    const Part& day = monthFirst ? second : first;
    const Part& ofMonth = monthFirst ? first : second;
    if (const std::optional<QDate> date = dateOf(day, monthOf(ofMonth), third)) return date;
    return dateOf(ofMonth, monthOf(day), third);
}

} // namespace

std::optional<QDate> readDateText(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QString fullYear = shortFormat;
    if (!fullYear.contains(QStringLiteral("yyyy")))
        fullYear.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    const QString formats[] = {fullYear, shortFormat, locale.dateFormat(QLocale::LongFormat),
                               QStringLiteral("yyyy-MM-dd")};
    for (const QString& format : formats) {
        const QDate d = locale.toDate(text, format);
        if (!d.isValid()) continue;
        // The toolkit reads a sign before the year as a year before Christ.
        if (d.year() < 1) return std::nullopt;
        return format == shortFormat && format != fullYear ? nearestCentury(d) : d;
    }
    return readLoosely(text);
}
