/*
 * Serves a form's place, colours and life to the core through FormPort, changing pixels into twips
 * and back. A form joins the loaded forms when it is made. A close leads to unloadForm, which
 * leaves the list, runs formUnload, hides the form and deletes it later; m_unloaded makes that
 * happen once. Colour numbers are kept in a "BackColor" property beside the palette, so reads give
 * back what was set.
 */
#include "platform/gui/FormWidget.h"

#include "platform/Twips.h"
#include "platform/WindowProcedure.h"
#include "platform/gui/ColorCodec.h"
#include "platform/gui/WindowProcs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

FormWidget::FormWidget(const QString& name, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setObjectName(name);
    forms::add(this);
}

FormWidget::~FormWidget() {
    // Leaves the list also when deleted without an unload.
    forms::remove(this);
}

void placeTwips(QWidget* control, double left, double top, double width, double height) {
    // Sizes are at least one pixel, so a size that rounds to 0 still gives a widget.
    control->setGeometry(twips::toPixels(left), twips::toPixels(top), std::max(1, twips::toPixels(width)),
                         std::max(1, twips::toPixels(height)));
}

FormPort::Rect FormWidget::twipGeometry() const {
    const QPoint p = pos();
    return {twips::fromPixels(p.x()), twips::fromPixels(p.y()), twips::fromPixels(width()),
            twips::fromPixels(height())};
}

void FormWidget::moveTwips(double left, double top, double w, double h) {
    // On a top-level widget setGeometry places the client area and move places the frame, so the
    // final move puts the frame's corner at left/top, matching twipGeometry's use of pos().
    setGeometry(QRect(QPoint(twips::toPixels(left), twips::toPixels(top)),
                      QSize(std::max(1, twips::toPixels(w)), std::max(1, twips::toPixels(h)))));
    move(twips::toPixels(left), twips::toPixels(top));
}

void FormWidget::setTopMost(bool onTop) {
    windowprocs::setTopMost(this, onTop);
    // The native window took the flag; let the widget's own flags say the same without re-creating it.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
}

void FormWidget::showForm() {
    // Said again where it stands, a window that the user (not the program) had moved keeps that place:
    // otherwise the desktop may place it anew.
    if (QWindow* native = QWidget::windowHandle()) native->setPosition(geometry().topLeft());
    show();
}

void FormWidget::moveBy(double dxTwips, double dyTwips) {
    // Each step is rounded to pixels alone, so many small moves can drift from their twip sum.
    move(pos() + QPoint(twips::toPixels(dxTwips), twips::toPixels(dyTwips)));
}

QList<FormPort::Rect> FormWidget::monitorsTwips() const {
    QList<Rect> monitors;
    auto add = [&](const QScreen* s) {
        const QRect g = s->geometry();
        monitors << Rect{twips::fromPixels(g.x()), twips::fromPixels(g.y()), twips::fromPixels(g.width()),
                         twips::fromPixels(g.height())};
    };
    // The form's own screen goes first, so monitorOf gives it overlap ties and falls back to it.
    const QScreen* own = screen();
    if (own) add(own);
    for (const QScreen* s : QGuiApplication::screens())
        if (s != own) add(s);
    // With no screens reported, one 1024×768-pixel monitor at the origin stands in.
    if (monitors.isEmpty()) monitors << Rect{0, 0, twips::fromPixels(1024), twips::fromPixels(768)};
    return monitors;
}

// A colour number set through the program is kept as given (a system colour stays a system colour); a
// widget never recoloured answers with the number of its palette colour.
static qint64 backColorOf(const QWidget* w) {
    // A number set through paintBackColor comes back unchanged; otherwise the palette colour is
    // turned into one.
    const QVariant kept = w->property("BackColor");
    if (kept.isValid()) return kept.toLongLong();
    return colorcodec::fromColor(w->palette().color(w->backgroundRole()));
}

std::optional<qint64> FormWidget::formBackColor() const {
    return backColorOf(this);
}

void FormWidget::setFormBackColor(qint64 color) {
    paintBackColor(this, color);
}

void FormWidget::paintBackColor(QWidget* widget, qint64 color) {
    widget->setProperty("BackColor", color);
    QPalette p = widget->palette();
    p.setColor(widget->backgroundRole(), colorcodec::toColor(color, p));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

QList<QWidget*> FormWidget::controls() const {
    // Every descendant widget, in findChildren order; indexes are worked out anew on each call and
    // shift when children come or go.
    return findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively);
}

int FormWidget::controlCount() const {
    return static_cast<int>(controls().size());
}

std::optional<qint64> FormWidget::controlColor(int index, ColorProperty property) const {
    const QList<QWidget*> list = controls();
    if (index < 0 || index >= list.size()) return std::nullopt;
    const QWidget* w = list.at(index);
    if (property == ColorProperty::Color) {
        // Only widgets that carry a "Color" property have this colour; others give nullopt, and
        // setControlColor will not add one.
        const QVariant v = w->property("Color");
        if (!v.isValid()) return std::nullopt;
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    return backColorOf(w);
}

bool FormWidget::setControlColor(int index, ColorProperty property, qint64 color) {
    const QList<QWidget*> list = controls();
    if (index < 0 || index >= list.size()) return false;
    QWidget* w = list.at(index);
    if (property == ColorProperty::Color) {
        if (!w->property("Color").isValid()) return false;
        w->setProperty("Color", color);
        return true;
    }
    paintBackColor(w, color);
    return true;
}

void FormWidget::unloadForm() {
    // A second close or call does nothing.
    if (m_unloaded) return;
    m_unloaded = true;
    // The list is left before the handler runs; sharedForm, seeing isUnloaded, makes a fresh form.
    forms::remove(this);
    formUnload();
    hide();
    // deleteLater, since this runs inside the form's own closeEvent.
    deleteLater();
}

bool FormWidget::pressOnEnter(QKeyEvent* event, const std::function<void()>& pressDefault) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    // A focused push button is clicked; any other focus runs the default work.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
        button->click();
    else
        pressDefault();
    return true;
}

void FormWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    unloadForm();
}

std::optional<bool> FormWidget::askByName(const QString& operation) {
    // The operation name gets "()" added, so "ready" looks for ready(); only methods known to the
    // meta-object system are found.
    const QByteArray signature =
        QMetaObject::normalizedSignature((operation + QStringLiteral("()")).toLatin1());
    const int index = metaObject()->indexOfMethod(signature.constData());
    if (index < 0) return std::nullopt;
    const QMetaMethod method = metaObject()->method(index);
    // nullopt when there is no such method, it does not return bool, or the call fails.
    if (method.returnMetaType() != QMetaType::fromType<bool>()) return std::nullopt;
    bool answer = false;
    if (!method.invoke(this, Qt::DirectConnection, Q_RETURN_ARG(bool, answer))) return std::nullopt;
    return answer;
}

void FormWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    // Only the step into the minimised state counts, not a change while already minimised.
    if (!isMinimized() || before.testFlag(Qt::WindowMinimized)) return;
    const quintptr handle = internalWinId();
    // When the window procedure refuses, the old state is set back; without a native handle the
    // minimise stands.
    if (handle && !windowprocedure::send(handle, WindowMessage::MinimizeClick)) setWindowState(before);
}
