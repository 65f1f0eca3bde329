/*
 * Holds the program's settings, read from an ini store under the sections General, Period, Colors,
 * Articles and WindowPos. The constructor loads every value in guarded steps, so that a value that
 * cannot be read keeps what the member held before. Later reads and writes all pass through
 * getMySetting and putMySetting, which fall back to defaults, apply minimums and obey the error
 * switch. Form places and sizes are stored in twips under the form's name and restored onto the
 * monitors present now. After removeMySettings no write reaches the store until setVariables
 * clears the flag again.
 */
#include "core/Settings.h"

#include "core/ErrorReport.h"
#include "platform/AppPaths.h"
#include "platform/Failure.h"
#include "platform/FormPort.h"
#include "platform/NumberText.h"
#include "platform/ScreenPlace.h"

#include <cmath>

namespace {

// Names of the store's sections; form geometry goes under WindowPos, keyed by the form's name plus
// "_top", "_left", "_height" or "_width".
const QString General = QStringLiteral("General");
const QString WindowPos = QStringLiteral("WindowPos");
const QString Colors = QStringLiteral("Colors");
const QString Articles = QStringLiteral("Articles");

// Runs one loading step; a step that fails leaves its member as it was, whatever the switch says (the
// switch itself is among what is read).
template <class Step> void tryStep(Step&& step) {
    underErrorSwitch(true, step, skipFailure);
}

} // namespace

// Defaults for the first nine colour slots only; loadColors makes room for at least eleven, so
// slots 9 and 10 stay empty unless the store fills them.
const QStringList& Settings::defaultColors() {
    static const QStringList colors = {
        QStringLiteral("255"),      QStringLiteral("0"),        QStringLiteral("192"),
        QStringLiteral("16777215"), QStringLiteral("128"),      QStringLiteral("-2147483634"),
        QStringLiteral("14737632"), QStringLiteral("16777215"), QStringLiteral("-2147483643")};
    return colors;
}

// Only periods 2, 3 and 4 have a stored start time; any other number gives an empty text.
QString Settings::defaultStartTime(int period) {
    switch (period) {
    case 2:
        return QStringLiteral("11:00");
    case 3:
        return QStringLiteral("14:00");
    case 4:
        return QStringLiteral("18:00");
    default:
        return {};
    }
}

Settings::Settings(const QString& storePath) : m_store(storePath) {
    setVariables();
    m_store.keepPasswordPrivate();
}

// Each read gives getMySetting the default for a key that is absent, so a fresh store yields 45,
// 5, true and so on; the converted value replaces the member only when the whole step succeeds.
void Settings::setVariables() {
    auto readBool = [&](const char* name, bool def, bool& member) {
        tryStep([&] { member = numtext::toBoolean(getMySetting(QString::fromLatin1(name), General, def)); });
    };
    auto readInt = [&](const char* name, int def, Integer& member) {
        tryStep([&] { member = numtext::toInteger(getMySetting(QString::fromLatin1(name), General, def)); });
    };
    readBool("ErrorHandling", true, m_bErrorHandling);
    readInt("PeriodLength", 45, m_iPeriodLength);
    readInt("DisplayLength", 5, m_iDisplayLength);
    readBool("BossKey", true, m_bBossKey);
    readInt("SaveInterval", 5, m_iSaveInterval);
    readBool("onTop", true, m_onTop);
    readInt("meetingReminderAdvance", 5, m_meetingReminderMinutes);
    readBool("confirmExit", true, m_confirmExit);

    const QString period = QStringLiteral("Period");
    tryStep([&] {
        m_startTimePeriod2 =
            getMySetting(QStringLiteral("StartTimePeriod2"), period, defaultStartTime(2)).toString();
    });
    tryStep([&] {
        m_startTimePeriod3 =
            getMySetting(QStringLiteral("StartTimePeriod3"), period, defaultStartTime(3)).toString();
    });
    tryStep([&] {
        m_startTimePeriod4 =
            getMySetting(QStringLiteral("StartTimePeriod4"), period, defaultStartTime(4)).toString();
    });

    // Cleared on each call, so that running setVariables again after removeMySettings lets
    // putMySetting write once more.
    m_settingsRemoved = false;
    m_stopApplication = false;

    // The result of loadColors is not looked at: a bad entry stops it part way, leaving the
    // defaults plus the stored entries read before it.
    tryStep([&] { loadColors(); });

    tryStep([&] { m_sDataDir = dataDirectory(m_store); });
}

QString Settings::dataDirectory(const IniStore& store) {
    return dataDirectoryFor(store.value(General, QStringLiteral("DataDirectory")).value_or(QString()));
}

QString Settings::dataDirectoryFor(const QString& setting) {
    // An empty folder would be the root of the file system: it stands for the default.
    if (!setting.trimmed().isEmpty()) return withTrailingSlash(inProgramFolder(setting));
    // The store that earlier versions kept beside the program serves until the desktop's folder holds one.
    return folderInUse(desktopDataFolder(), programFolder() + QStringLiteral("cvc/"),
                       QStringLiteral("items.xml"));
}

// Stored keys are slot numbers, floored, so key "3.7" fills slot 3. The list has max(11, number of
// stored entries) slots: five entries give 11 slots, and a key "20" then returns false with the
// earlier entries already applied. An entry with an empty value is skipped, which keeps that
// slot's default.
bool Settings::loadColors() {
    const QList<QPair<QString, QString>> pairs = m_store.sectionValues(Colors);
    const qsizetype size = pairs.size() < 11 ? 11 : pairs.size();
    m_colors = QStringList(size, QString());
    const QStringList& defaults = defaultColors();
    for (qsizetype i = 0; i < defaults.size() && i < m_colors.size(); ++i)
        m_colors[i] = defaults[i];
    for (const auto& [name, value] : pairs) {
        if (value.isEmpty()) continue;
        const std::optional<double> n = numtext::parseNumber(name);
        if (!n) return false;
        const double index = std::floor(*n);
        if (index < 0 || index >= static_cast<double>(m_colors.size())) return false;
        m_colors[static_cast<qsizetype>(index)] = value;
    }
    return true;
}

// An index out of range reads as empty, just like an empty slot; setColor ignores it, so the list
// never grows beyond what loadColors made.
QString Settings::Color(int index) const {
    if (index < 0 || index >= m_colors.size()) return {};
    return m_colors.at(index);
}

void Settings::setColor(int index, const QString& value) {
    if (index < 0 || index >= m_colors.size()) return;
    m_colors[index] = value;
}

QString Settings::ArticlePath() const {
    return withTrailingSlash(programFolder()) + QStringLiteral("Articles/");
}

// A key that was never stored counts as article 0.
Integer Settings::LastArticleRead() const {
    return numtext::toInteger(getMySetting(QStringLiteral("LastRead"), Articles, 0));
}

void Settings::setLastArticleRead(Integer v) {
    putMySetting(QStringLiteral("LastRead"), QString::number(v.value()), Articles);
}

// getMySetting gives QVariant(false) when a read fails, and its text "false" is no date, so that
// case throws too, just as any text does that is neither an ISO date nor a year alone that is
// valid.
QDate Settings::LastArticleCreated() const {
    const QString text = getMySetting(QStringLiteral("LastCreatedDate"), Articles, QStringLiteral("1999"))
                             .toString()
                             .trimmed();
    QDate d = QDate::fromString(text, Qt::ISODate);
    // A year alone stands for the first day of that year: the default "1999" is no real today.
    if (!d.isValid() && text.size() == 4) d = QDate::fromString(text + QStringLiteral("-01-01"), Qt::ISODate);
    if (!d.isValid()) throw Failure(err::TypeMismatch);
    return d;
}

// Written as an ISO date, the form LastArticleCreated parses first.
void Settings::setLastArticleCreated(const QDate& d) {
    putMySetting(QStringLiteral("LastCreatedDate"), d.toString(Qt::ISODate), Articles);
}

// Stored values come back as text, while defaults keep their own type. With a minimum, a smaller
// value is raised to it: stored "2" with minimum 5 gives 5.0. When the read fails and the error
// switch is on, the result is QVariant(false), a bool, which positionForm uses to recognise a read
// that failed.
QVariant Settings::getMySetting(const QString& key, const QString& section, const QVariant& def,
                                std::optional<double> minimum) const {
    auto read = [&]() -> QVariant {
        const std::optional<QString> stored = m_store.value(section, key);
        QVariant result = stored ? QVariant(*stored) : def;
        if (minimum && *minimum > numtext::toDouble(result)) result = *minimum;
        return result;
    };
    QVariant result(false); // what a read that fails gives
    const auto readResult = [&] { result = read(); };
    underErrorSwitch(bErrorHandling(), readResult, skipFailure);
    return result;
}

// Returns false without writing after removeMySettings or for an empty key. A write that fails is
// always recorded in m_storeWriteFailed; it throws only when error handling is off.
bool Settings::putMySetting(const QString& key, const QString& value, const QString& section) {
    if (m_settingsRemoved) return false;
    if (key.isEmpty()) return false;
    const bool written = m_store.setValue(section, key, value);
    if (!written) m_storeWriteFailed = true;
    if (!written && !bErrorHandling()) throw Failure(err::PathFileAccess);
    return written;
}

// The flag makes every later putMySetting a no-op, so the emptied store stays empty.
void Settings::removeMySettings() {
    m_store.removeAll();
    m_settingsRemoved = true;
}

// Sizes are restored with a minimum of 5 twips and places with the desktop's top left corner as
// minimum, then the rectangle is passed through keptOnMonitors. A failure caught under the error
// switch moves the form to 10, 10 at its current size. The result is what underErrorSwitch
// returns.
bool Settings::positionForm(FormPort* form, bool restorePosition, bool restoreSize) {
    if (!form) return false;
    const FormPort::Rect current = form->twipGeometry();
    auto body = [&] {
        const QString n = form->formName();
        // A stored value that cannot be read as a number counts as absent, so that a damaged entry
        // never shrinks a form to nothing.
        auto stored = [&](const QString& name, double def, double minimum) {
            const QVariant v = getMySetting(n + name, WindowPos, def, minimum);
            if (v.typeId() == QMetaType::Bool) return def;
            return numtext::toDouble(v);
        };
        double height = numtext::roundHalfEven(current.height);
        double width = numtext::roundHalfEven(current.width);
        if (restoreSize) {
            height = numtext::roundHalfEven(stored(QStringLiteral("_height"), current.height, 5));
            width = numtext::roundHalfEven(stored(QStringLiteral("_width"), current.width, 5));
        }
        // Centred on the orbin's monitor, where the user looks (the orbin itself, and every form while
        // there is no orbin, on its own); a stored place is kept wherever it lies on one monitor or
        // another, and only one that lies on none comes back onto the nearest.
        const QList<FormPort::Rect> monitors = form->monitorsTwips();
        const FormPort* orbinForm = forms::find(QStringLiteral("frmFloater"));
        // The orbin's monitor is used only when the orbin exists, is another form and there are
        // monitors; otherwise the first monitor, or an empty rectangle when none are reported.
        const FormPort::Rect screen = orbinForm && orbinForm != form && !monitors.isEmpty()
                                          ? screenplace::monitorOf(orbinForm->twipGeometry(), monitors)
                                          : monitors.value(0, FormPort::Rect{});
        double top = current.top;
        double left = current.left;
        if (restorePosition) {
            // Example: a screen 14400 twips high and a form 3000 high give 7200 − 1500 = 5700
            // below the screen's top. fabs keeps the offset positive when the form is taller than
            // the screen.
            const double centreTop =
                screen.top + std::fabs(std::floor(screen.height / 2) - std::floor(current.height / 2));
            const double centreLeft =
                screen.left + std::fabs(std::floor(screen.width / 2) - std::floor(current.width / 2));
            const bool orbin = n == QStringLiteral("frmFloater");
            // No place above or left of the desktop's top left corner (0, 0 on a single monitor).
            double deskTop = screen.top, deskLeft = screen.left;
            // A monitor left of the main one, at left −28800, lowers deskLeft to −28800, so a
            // stored place on it survives the minimum in getMySetting.
            for (const FormPort::Rect& m : monitors) {
                deskTop = std::min(deskTop, m.top);
                deskLeft = std::min(deskLeft, m.left);
            }
            top = stored(QStringLiteral("_top"), orbin ? screen.top + 30 : centreTop, deskTop);
            left = stored(QStringLiteral("_left"), centreLeft, deskLeft);
        }
        const FormPort::Rect placed = screenplace::keptOnMonitors({left, top, width, height}, monitors);
        top = placed.top;
        left = placed.left;
        form->moveTwips(left, top, width, height);
    };
    // On failure the rectangle read before the body ran is used, so the form keeps its size.
    return underErrorSwitch(bErrorHandling(), body, [&](const std::exception&) {
        form->moveTwips(10, 10, current.width, current.height);
    });
}

// Writes the same keys that positionForm reads. The results of putMySetting are ignored, so a form
// that is present always gets true.
bool Settings::saveFormPosition(FormPort* form, bool savePosition, bool saveSize) {
    if (!form) return false;
    const QString n = form->formName();
    const FormPort::Rect r = form->twipGeometry();
    if (savePosition) {
        putMySetting(n + QStringLiteral("_top"), numtext::singleText(r.top), WindowPos);
        putMySetting(n + QStringLiteral("_left"), numtext::singleText(r.left), WindowPos);
    }
    if (saveSize) {
        putMySetting(n + QStringLiteral("_height"), numtext::singleText(r.height), WindowPos);
        putMySetting(n + QStringLiteral("_width"), numtext::singleText(r.width), WindowPos);
    }
    return true;
}

// Keys are the slot numbers as text, the form loadColors parses back into indices.
bool Settings::saveColors() {
    for (int i = colorLowerBound(); i <= colorUpperBound(); ++i)
        putMySetting(QString::number(i), m_colors.at(i), Colors);
    return true;
}

// Puts the colour stored at index in place of oldColour on the form's background and on each
// control's Color and BackColor. Each property is a separate step, so a control that lacks one is
// skipped and the rest still change. The text is parsed as a number and truncated to an integer.
// This returns true in every case, even when nothing changes.
bool Settings::setColors(FormPort* form, qint64 oldColour, int index) {
    if (!form) return true;
    const std::optional<double> number = numtext::parseNumber(Color(index));
    if (!number) return true; // an empty or unreadable entry recolours nothing
    const auto newColour = static_cast<qint64>(*number);
    tryStep([&] {
        if (form->formBackColor() == oldColour) form->setFormBackColor(newColour);
    });
    const int count = form->controlCount();
    for (int i = 0; i < count; ++i) {
        tryStep([&] {
            if (form->controlColor(i, FormPort::ColorProperty::Color) == oldColour)
                form->setControlColor(i, FormPort::ColorProperty::Color, newColour);
        });
        tryStep([&] {
            if (form->controlColor(i, FormPort::ColorProperty::BackColor) == oldColour)
                form->setControlColor(i, FormPort::ColorProperty::BackColor, newColour);
        });
    }
    return true;
}
