#pragma once

#include "tests/orbin/OrbinFixture.h"

#include "orbin/frmReminder.h"
#include "platform/FormPort.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "tests/support/ItemXml.h"

#include <QList>
#include <QPushButton>
#include <QRect>
#include <functional>
#include <optional>
#include <utility>

// A day of the program running: tasks and meetings of Monday 7 December 2026 and the next day, the clock
// set by each test, reminders at their meetings' own minutes unless a test says otherwise. The tests of
// the orbin's clocks, reminders, running task, time-out, message board, hidden keys and scoreboard share it.
class LiveDay : public Orbin {
protected:
    static QByteArray task(int id, const QString& title, int estimate) {
        return taskXml(id, title, QStringLiteral("20261207"), 1, {}, QStringLiteral("false"), estimate);
    }
    static QDateTime at(int day, int h, int m, int s = 0, int ms = 0) {
        return QDateTime(QDate(2026, 12, day), QTime(h, m, s, ms));
    }
    // The reminder windows open now, oldest first.
    static QList<frmReminder*> reminders() {
        QList<frmReminder*> found;
        for (FormPort* f : forms::loaded())
            if (auto* r = dynamic_cast<frmReminder*>(f)) found << r;
        return found;
    }
    static QStringList reminderTitles() {
        QStringList titles;
        for (frmReminder* r : reminders())
            titles << r->reminderText();
        return titles;
    }
    void seed() override {
        writeItems(items);
        // Reminders at their meetings' own minutes, unless a test says otherwise.
        if (!lead.isNull()) env.writeSettings("[General]\nmeetingReminderAdvance=" + lead + "\n");
    }
    void TearDown() override {
        for (frmReminder* r : reminders())
            r->unloadForm();
        Orbin::TearDown();
    }
    QString log() const {
        return QString::fromUtf8(TestEnv::readFile(env.dataDir() + QStringLiteral("msglog.txt")));
    }
    // The orbin's top row on the screen: its handle, New, the running task's button, Search and the quit
    // cross.
    QRect topRow() const {
        return {floater->pos(), QSize(floater->width(), twips::toPixels(frmFloater::ShrunkHeight))};
    }
    void tickAt(const QDateTime& t) {
        clock.set(t);
        floater->timCheckPeriod_Timer();
    }
    qint64 periodColour(int index) const {
        const QList<QPushButton*> buttons = floater->findChildren<QPushButton*>(QStringLiteral("Morning"));
        for (QPushButton* b : buttons)
            if (b->property("Index").toInt() == index) return b->property("BackColor").toLongLong();
        return -1;
    }

    QByteArray lead = "0"; // null: the settings' default
    QByteArray items =
        task(5, QStringLiteral("Write the quarterly report"), 1) +
        task(12, QStringLiteral("Report &amp; summary"), 30) +
        taskXml(13, QStringLiteral("Tomorrow's task"), QStringLiteral("20261208"), 1) +
        meetingXml(3, QStringLiteral("Budget"), QStringLiteral("20261207"), QStringLiteral("10:01")) +
        meetingXml(2, QStringLiteral("Standup"), QStringLiteral("20261207"), QStringLiteral("10:01")) +
        meetingXml(4, QStringLiteral("Late call"), QStringLiteral("20261207"), QStringLiteral("23:59")) +
        meetingXml(6, QStringLiteral("Night shift"), QStringLiteral("20261208"), QStringLiteral("00:00"));
};

// A prompter that runs something while its box is open, as a timer firing behind a modal box would.
class BoxWithTicks final : public Prompter {
public:
    explicit BoxWithTicks(std::function<void()> meanwhile) : m_meanwhile(std::move(meanwhile)) {
        setPrompter(this);
    }
    ~BoxWithTicks() override { setPrompter(nullptr); }
    Answer messageBox(const QString& text, Buttons, Icon, const QString&) override {
        boxes << text;
        if (boxes.size() < 5) m_meanwhile();
        return OK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<qint64> chooseColor(qint64) override { return std::nullopt; }
    void beep() override {}
    QStringList boxes;

private:
    std::function<void()> m_meanwhile;
};
