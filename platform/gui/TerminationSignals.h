#pragma once

#include <functional>

// A request to end the program from outside (the session ending, a kill with SIGTERM, Ctrl+C in a
// terminal) runs the handler on the event loop, so that the program quits through its own quit routine
// and saves what it holds. Requests that come together run it once; one that comes after it ran, also
// while the quit is on its way, runs it again. However many come, the signal handler never waits.
void installTerminationHandler(std::function<void()> handler);
