#pragma once

#include "platform/FormPort.h"

#include <QList>

// Where a window may stand on a desktop of one monitor or several, side by side or one above another. Each
// monitor is its rectangle on the desktop in twips; one left of or above the first stands at negative places.
// Every form that is placed by the program takes its place from here.
namespace screenplace {

using Rect = FormPort::Rect;

// True when no part of the rectangle lies off the monitors (it may stand across two of them).
bool liesOnMonitors(const Rect& r, const QList<Rect>& monitors);

// The monitor that holds the most of the rectangle; where none holds any of it, the nearest one.
Rect monitorOf(const Rect& r, const QList<Rect>& monitors);

// The rectangle moved wholly onto the monitor: first its right and bottom edges come in (a window larger
// than the monitor then keeps its left and top one twip inside it), then its left and top edges.
Rect pulledOnto(const Rect& r, const Rect& monitor);

// A place that lies on the monitors is kept; one that does not goes onto the monitor it belongs to.
Rect keptOnMonitors(const Rect& r, const QList<Rect>& monitors);

// A window of the given size at the given top beside another (the anchor): at the anchor's right edge where
// the anchor's monitor has room for it, else at its left edge; wholly on the anchor's monitor.
Rect besideOf(const Rect& anchor, double top, double width, double height, const QList<Rect>& monitors);

// A window of the given size at the given left, its top at `below` where the anchor's monitor has room for
// it there, else just above the anchor; wholly on the anchor's monitor.
Rect belowOrAbove(const Rect& anchor, double left, double below, double width, double height,
                  const QList<Rect>& monitors);

} // namespace screenplace
