/*
 * Exercises the Qt form widget through a subclass that counts unloads: twip geometry at fifteen
 * twips a pixel, the registry of loaded forms kept by forms::, colour numbers read and written on
 * the form and its child controls, and toggling top-most on a shown window. The colour tests also
 * check colorcodec directly, where a number's low byte is red and its third byte is blue.
 */
#include "platform/gui/FormWidget.h"
#include "platform/Twips.h"
#include "platform/gui/ColorCodec.h"
#include "platform/gui/WindowProcs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class Probe : public FormWidget {
public:
    explicit Probe(const QString& name) : FormWidget(name) {}
    int unloads = 0;

protected:
    // Counts each call, so a test can see that a second unloadForm does not run the hook again.
    void formUnload() override { ++unloads; }
};

} // namespace

TEST(FormWidget, PlaceIsServedInTwipsAtFifteenAPixel) {
    Probe form(QStringLiteral("frmProbe"));
    // 1500/15 = 100 and 450/15 = 30 give the position; 7185/15 = 479 and 6330/15 = 422 give the
    // size; reading the place back yields the exact twips.
    form.moveTwips(1500, 450, 7185, 6330);
    EXPECT_EQ(form.geometry().size(), QSize(479, 422));
    EXPECT_EQ(form.pos(), QPoint(100, 30));
    const FormPort::Rect r = form.twipGeometry();
    EXPECT_DOUBLE_EQ(r.left, 1500);
    EXPECT_DOUBLE_EQ(r.top, 450);
    EXPECT_DOUBLE_EQ(r.width, 7185);
    EXPECT_DOUBLE_EQ(r.height, 6330);
    EXPECT_EQ(twips::toPixels(315), 21);
    EXPECT_GT(form.monitorsTwips().value(0).width, 0);
}

TEST(FormWidget, LoadedFormsKeepLoadOrderAndLoseAFormTheMomentItUnloads) {
    auto* first = new Probe(QStringLiteral("frmFirst"));
    QPointer<Probe> second = new Probe(QStringLiteral("frmSecond"));
    ASSERT_EQ(forms::loaded().size(), 2);
    EXPECT_EQ(forms::loaded()[0]->formName(), QStringLiteral("frmFirst"));
    // The name is matched without regard to case.
    EXPECT_TRUE(forms::isLoaded(QStringLiteral("FRMSECOND")));
    second->unloadForm();
    EXPECT_FALSE(forms::isLoaded(QStringLiteral("frmSecond")));
    EXPECT_EQ(second->unloads, 1);
    second->unloadForm();
    EXPECT_EQ(second->unloads, 1) << "unload runs once";
    first->close();
    EXPECT_TRUE(forms::loaded().isEmpty()) << "a close unloads";
    // Delivers deferred deletions; the test expects the unload to have scheduled the form's
    // deletion, so the QPointer is null afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST(FormWidget, ColoursKeepTheNumberTheyWereGiven) {
    Probe form(QStringLiteral("frmColours"));
    auto* label = new QLabel(&form);
    label->setProperty("Color", qint64(255));
    form.setFormBackColor(-2147483643); // the system window background
    EXPECT_EQ(form.formBackColor(), -2147483643);
    ASSERT_EQ(form.controlCount(), 1);
    EXPECT_EQ(form.controlColor(0, FormPort::ColorProperty::Color), 255);
    // 192 is red alone, so the label's background becomes QColor(192, 0, 0).
    EXPECT_TRUE(form.setControlColor(0, FormPort::ColorProperty::BackColor, 192));
    EXPECT_EQ(form.controlColor(0, FormPort::ColorProperty::BackColor), 192);
    EXPECT_EQ(label->palette().color(label->backgroundRole()), QColor(192, 0, 0));
}

TEST(ColorCodec, NumbersAreBlueGreenRedAndTheTopBitNamesASystemColour) {
    EXPECT_EQ(colorcodec::toColor(255), QColor(255, 0, 0));
    EXPECT_EQ(colorcodec::toColor(0xFF0000), QColor(0, 0, 255));
    // 14737632 is 0xE0E0E0, so each channel is 224.
    EXPECT_EQ(colorcodec::toColor(14737632), QColor(224, 224, 224));
    EXPECT_EQ(colorcodec::fromColor(QColor(0, 128, 0)), 32768);
    QPalette p;
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    EXPECT_TRUE(colorcodec::isSystemColor(-2147483646));
    EXPECT_EQ(colorcodec::toColor(-2147483646, p), QColor(1, 2, 3)); // &H80000002
    // The same bits, read as an unsigned 32-bit value held in 64 bits, name the same system
    // colour.
    EXPECT_EQ(colorcodec::toColor(0x80000002LL, p), QColor(1, 2, 3));
}

TEST(WindowProcs, TopMostTogglesWithoutHidingAShownWindow) {
    Probe form(QStringLiteral("frmTop"));
    form.show();
    windowprocs::setTopMost(&form, true);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(windowprocs::isTopMost(&form));
    windowprocs::setTopMost(&form, false);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(windowprocs::isTopMost(&form));
}
