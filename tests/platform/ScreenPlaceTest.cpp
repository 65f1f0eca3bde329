#include "platform/ScreenPlace.h"

#include <gtest/gtest.h>
#include <utility>

using screenplace::Rect;

namespace {
std::pair<double, double> at(const Rect& r) {
    return {r.left, r.top};
}
} // namespace

// Two monitors of 1024 x 768 pixels side by side; an orbin of 480 x 21 and the day chooser, the search list
// beside it.
TEST(ScreenPlace, ACompanionStandsBesideTheOrbinWhollyOnTheOrbinsMonitor) {
    const QList<Rect> monitors{{0, 0, 15360, 11520}, {15360, 0, 15360, 11520}};
    const Rect middle{1000, 600, 7200, 315};
    EXPECT_EQ(at(screenplace::besideOf(middle, 915, 1290, 3255, monitors)), std::pair(8200.0, 915.0));
    // At the right edge of the left monitor, near its foot: on the orbin's left, not across onto the next
    // monitor, and raised to the monitor's foot.
    const Rect edge{15360 - 7200, 10800, 7200, 315};
    EXPECT_EQ(at(screenplace::besideOf(edge, 11115, 1290, 3255, monitors)),
              std::pair(8160.0 - 1290, 11520.0 - 3255));
    EXPECT_EQ(at(screenplace::belowOrAbove(edge, 11960, 11100, 3390, 2805, monitors)),
              std::pair(11960.0, 10800.0 - 2805))
        << "above the orbin where there is no room below";
    EXPECT_EQ(at(screenplace::belowOrAbove(middle, 4800, 900, 3390, 2805, monitors)),
              std::pair(4800.0, 900.0));
}
