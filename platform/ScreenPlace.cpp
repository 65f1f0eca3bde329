/*
 * Works on monitor rectangles whose right and bottom edges lie just outside them, as the "< right"
 * checks show. liesOnMonitors cuts a rectangle into cells to test it, and monitorOf picks the
 * monitor with the largest overlap, else the nearest one. pulledOnto moves a rectangle onto one
 * monitor. keptOnMonitors, besideOf and belowOrAbove are built from these.
 */
#include "platform/ScreenPlace.h"

#include <algorithm>
#include <cmath>

namespace screenplace {

namespace {

double right(const Rect& r) {
    return r.left + r.width;
}
double bottom(const Rect& r) {
    return r.top + r.height;
}

// Length of the stretch two spans share, 0 when they are apart: 0–10 and 5–20 share 5.
double overlap(double a0, double a1, double b0, double b1) {
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

// How far apart two rectangles stand; 0 when they touch or overlap.
double distance(const Rect& a, const Rect& b) {
    // Gaps on each axis, 0 where the spans meet; a at 0–100 and b at 150–300 give dx 50.
    const double dx = std::max({0.0, b.left - right(a), a.left - right(b)});
    const double dy = std::max({0.0, b.top - bottom(a), a.top - bottom(b)});
    return std::hypot(dx, dy);
}

} // namespace

bool liesOnMonitors(const Rect& r, const QList<Rect>& monitors) {
    // The monitors' edges that cross the rectangle cut it into cells, each of which lies wholly on a
    // monitor or wholly off every one: its centre tells which.
    QList<double> xs{r.left, right(r)}, ys{r.top, bottom(r)};
    for (const Rect& m : monitors) {
        for (const double x : {m.left, right(m)})
            if (x > r.left && x < right(r)) xs << x;
        for (const double y : {m.top, bottom(m)})
            if (y > r.top && y < bottom(r)) ys << y;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // Monitors 0–1000 and 1000–2000 with a rectangle at 900–1100 give edges 900, 1000 and 1100:
    // the centres 950 and 1050 each fall on a monitor, so the result is true.
    for (qsizetype i = 0; i + 1 < xs.size(); ++i)
        for (qsizetype j = 0; j + 1 < ys.size(); ++j) {
            const double cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[j] + ys[j + 1]) / 2;
            if (cx == xs[i] || cy == ys[j]) continue; // no cell between two equal edges
            const bool onOne = std::any_of(monitors.begin(), monitors.end(), [&](const Rect& m) {
                return cx >= m.left && cx < right(m) && cy >= m.top && cy < bottom(m);
            });
            if (!onOne) return false;
        }
    return true;
}

Rect monitorOf(const Rect& r, const QList<Rect>& monitors) {
    if (monitors.isEmpty()) return r;
    const Rect* best = &monitors.first();
    // Starting below 0 takes the first monitor even with no overlap; ties keep the earlier one.
    double bestArea = -1;
    for (const Rect& m : monitors) {
        const double area =
            overlap(r.left, right(r), m.left, right(m)) * overlap(r.top, bottom(r), m.top, bottom(m));
        if (area > bestArea) best = &m, bestArea = area;
    }
    if (bestArea > 0) return *best;
    // With no overlap anywhere, the nearest by gap wins, and a tie keeps the earlier one.
    for (const Rect& m : monitors)
        if (distance(r, m) < distance(r, *best)) best = &m;
    return *best;
}

Rect pulledOnto(const Rect& r, const Rect& monitor) {
    Rect p = r;
    // A window taller than the monitor stays one twip inside: with monitor top 0 and height 1000,
    // a window of height 1200 gets top max(-200, 1) = 1.
    if (bottom(p) > bottom(monitor)) p.top = std::max(bottom(monitor) - p.height, monitor.top + 1);
    if (right(p) > right(monitor)) p.left = std::max(right(monitor) - p.width, monitor.left + 1);
    // Then left and top edges come in; a window already inside is left as it was.
    p.top = std::max(p.top, monitor.top);
    p.left = std::max(p.left, monitor.left);
    return p;
}

Rect keptOnMonitors(const Rect& r, const QList<Rect>& monitors) {
    // With no monitors known, the place is kept as given.
    if (monitors.isEmpty() || liesOnMonitors(r, monitors)) return r;
    return pulledOnto(r, monitorOf(r, monitors));
}

Rect besideOf(const Rect& anchor, double top, double width, double height, const QList<Rect>& monitors) {
    const Rect m = monitorOf(anchor, monitors);
    const double roomRight = right(m) - right(anchor), roomLeft = anchor.left - m.left;
    // Right side when the window fits there or the right has at least as much room: with room 300
    // on the right, 500 on the left and width 400, the window goes left; pulledOnto then fixes
    // what still sticks out.
    const double left = roomRight >= width || roomRight >= roomLeft ? right(anchor) : anchor.left - width;
    return pulledOnto({left, top, width, height}, m);
}

Rect belowOrAbove(const Rect& anchor, double left, double below, double width, double height,
                  const QList<Rect>& monitors) {
    const Rect m = monitorOf(anchor, monitors);
    const double roomBelow = bottom(m) - below, roomAbove = anchor.top - m.top;
    // Same choice vertically: below when it fits or has at least as much room as above.
    const double top = roomBelow >= height || roomBelow >= roomAbove ? below : anchor.top - height;
    return pulledOnto({left, top, width, height}, m);
}

} // namespace screenplace
