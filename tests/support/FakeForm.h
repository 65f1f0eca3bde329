/*
 * A FormPort test double that keeps geometry, colours, visibility and top-most state in public
 * fields and counts moves and redraws, so tests can set up a form and inspect what was asked of
 * it; LoadedFakeForm also enters itself in the forms registry for its lifetime.
 */
#pragma once

#include "platform/FormPort.h"

#include <QList>

// A form without a window: a name, a place in twips on a screen of a set size (or on set monitors), colours,
// and a record of what was asked of it.
class FakeForm : public FormPort {
public:
    explicit FakeForm(QString name, Rect place = {0, 0, 3000, 2000}, double screenW = 19200,
                      double screenH = 15360)
        : rect(place), monitors{{0, 0, screenW, screenH}}, m_name(std::move(name)) {}

    QString formName() const override { return m_name; }
    // Without a handle set, the object's address serves as a window handle distinct for each fake.
    quintptr windowHandle() const override { return handle ? handle : reinterpret_cast<quintptr>(this); }
    Rect twipGeometry() const override { return rect; }
    void moveTwips(double left, double top, double width, double height) override {
        rect = {left, top, width, height};
        ++moves;
    }
    QList<Rect> monitorsTwips() const override { return monitors; }

    std::optional<qint64> formBackColor() const override { return back; }
    void setFormBackColor(qint64 c) override { back = c; }
    int controlCount() const override { return static_cast<int>(controls.size()); }
    // i must be a valid index into controls; an unset optional reads back as no colour.
    std::optional<qint64> controlColor(int i, ColorProperty p) const override {
        const auto& c = controls.at(i);
        return p == ColorProperty::Color ? c.color : c.backColor;
    }
    bool setControlColor(int i, ColorProperty p, qint64 value) override {
        auto& c = controls[i];
        (p == ColorProperty::Color ? c.color : c.backColor) = value;
        return true;
    }
    void hideForm() override { visible = false; }
    void showForm() override { visible = true; }
    bool isFormVisible() const override { return visible; }
    // Removes the form from the registry as a real unload would, but leaves visible unchanged.
    void unloadForm() override {
        unloaded = true;
        forms::remove(this);
    }
    void setTopMost(bool onTop) override { topMost = onTop; }
    void redraw() override { ++redraws; }

    struct Control {
        std::optional<qint64> color;
        std::optional<qint64> backColor;
    };
    QList<Control> controls;
    Rect rect;
    QList<Rect> monitors;
    quintptr handle = 0;
    qint64 back = 0;
    int moves = 0;
    int redraws = 0;
    bool visible = true;
    bool unloaded = false;
    bool topMost = false;

private:
    QString m_name;
};

// The same form entered in the loaded forms for as long as it lives.
class LoadedFakeForm final : public FakeForm {
public:
    // Placed at 1000, 2000 with a size of 3000 x 4000 on one monitor of 15360 x 11520 twips.
    explicit LoadedFakeForm(QString name, quintptr windowHandle = 0)
        : FakeForm(std::move(name), {1000, 2000, 3000, 4000}, 15360, 11520) {
        handle = windowHandle;
        // Registered in the constructor and removed in the destructor, so the registry lists the
        // form only while it lives; copying is deleted so no second object is tied to that entry.
        forms::add(this);
    }
    ~LoadedFakeForm() override { forms::remove(this); }
    LoadedFakeForm(const LoadedFakeForm&) = delete;
    LoadedFakeForm& operator=(const LoadedFakeForm&) = delete;
};
