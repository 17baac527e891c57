#include "platform/foundation/QuitSignals.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

namespace zvp {

namespace {

constexpr char kStopListening = 0;  // no signal has the number 0

// The pipe's write end while a QuitSignals lives; -1 otherwise.
std::atomic<int> signalPipe{-1};

void onQuitSignal(int signal) {
    const int savedErrno = errno;  // the thread the signal interrupted keeps its errno
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe.load(), &number, 1);
    errno = savedErrno;
}

}  // namespace

QuitSignals::QuitSignals(RunLoop& loop) {
    // Non-blocking writes: a handler must never wait (a full pipe already
    // holds a request to quit).
    const bool piped = ::pipe2(pipe_, O_CLOEXEC) == 0 && fcntl(pipe_[1], F_SETFL, O_NONBLOCK) == 0;
    assert(piped && signalPipe.load() < 0 && "one QuitSignals at a time, on a pipe");
    if (!piped) return;
    signalPipe = pipe_[1];

    listener_ = std::thread([this, &loop] {
        for (;;) {
            char number = kStopListening;
            const ssize_t n = ::read(pipe_[0], &number, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || number == kStopListening) return;
            trace::emit(std::string("quit ") + (number == SIGINT ? "SIGINT" : "SIGTERM"));
            loop.quit();
        }
    });

    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // other threads' calls go on
    for (size_t k = 0; k < std::size(kSignals); ++k) {
        // A signal the program was started with ignored stays ignored (a
        // shell's background job keeps Ctrl+C for the foreground).
        sigaction(kSignals[k], nullptr, &previous_[k]);
        if (previous_[k].sa_handler != SIG_IGN) sigaction(kSignals[k], &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    if (!listener_.joinable()) return;
    for (size_t k = 0; k < std::size(kSignals); ++k) sigaction(kSignals[k], &previous_[k], nullptr);
    signalPipe = -1;
    const char stop = kStopListening;
    while (::write(pipe_[1], &stop, 1) < 0 && (errno == EAGAIN || errno == EINTR))
        std::this_thread::yield();  // the listener is draining a full pipe
    listener_.join();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

}  // namespace zvp
