#include "platform/gui/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
// Whether a byte waits in the socket for the event loop: one is enough, however many requests come.
std::atomic<bool> g_waiting{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is raised inside a signal handler");

void onSignal(int) {
    // Only async-signal-safe work here: wake the event loop. A burst of signals (a kill loop) once filled
    // the socket with a byte each, and every thread, the event loop's among them, then waited in write()
    // for good. Now a byte is written only when none waits, and the write never blocks.
    if (g_waiting.exchange(true)) return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void installTerminationHandler(std::function<void()> handler) {
    if (g_pipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        char bytes[64];
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        // A request that comes from here on writes a byte again; one that came since the byte was written
        // is answered by this run of the handler, which finds the quit on its way when it is.
        g_waiting = false;
        handler();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}
