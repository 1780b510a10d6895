#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <string_view>

#include "console/key_burst.hpp"
#include "console/key_wait.hpp"

namespace quendravo {

namespace {

// Every signal whose default action ends or stops the program: each is held
// back while the terminal is in key mode, until the modes are restored, and
// then takes its course. SIGTTIN and SIGTTOU are left alone: held, they would
// let a program in the background change the modes of a terminal that
// another job is using.
constexpr std::array kHeldSignals{SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGTSTP, SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
// Caught as well, to learn that the program was stopped by a signal nobody can
// catch (SIGSTOP, SIGTTIN, SIGTTOU) and is running again.
constexpr int kContinueSignal = SIGCONT;
constexpr std::size_t kWatchedCount = kHeldSignals.size() + 1;

constexpr tcflag_t kKeyModeFlags = ICANON | ECHO;
// Back to the start of the line, and the line cleared: understood by every
// terminal the program meets, whatever TERM says.
constexpr std::string_view kEraseLine = "\r\x1b[K";
constexpr std::size_t kReadSize = 4096;

// What the handler tells the program, one flag for each signal, so that two
// different signals in one wait both take their course: nothing else is safe
// to share with a handler.
std::array<volatile std::sig_atomic_t, kHeldSignals.size()> heldSignalFired{};
volatile std::sig_atomic_t continued = 0;

// The place of a held signal in kHeldSignals; kHeldSignals.size() for any other.
constexpr std::size_t heldIndex(const int signal) {
    std::size_t i = 0;
    while (i < kHeldSignals.size() && kHeldSignals[i] != signal) {
        ++i;
    }
    return i;
}

void noteSignal(const int signal) {
    if (signal == kContinueSignal) {
        continued = 1;
    } else if (const std::size_t i = heldIndex(signal); i < kHeldSignals.size()) {
        heldSignalFired[i] = 1;
    }
}

bool fired(const int signal) {
    const std::size_t i = heldIndex(signal);
    return i < kHeldSignals.size() && heldSignalFired[i] != 0;
}

bool anyHeldSignalFired() {
    // The iterator forms: the C++ library of the web build has no ranges algorithms yet.
    return std::any_of(heldSignalFired.begin(), heldSignalFired.end(),
                       [](const volatile std::sig_atomic_t& flag) { return flag != 0; });
}

struct SignalHold {
    sigset_t previousMask;
    sigset_t waitMask;  // the previous mask with the watched signals let through
    std::array<struct sigaction, kWatchedCount> previousActions;
    std::array<bool, kWatchedCount> caught;
};

constexpr int watchedSignal(const std::size_t index) {
    return index < kHeldSignals.size() ? kHeldSignals[index] : kContinueSignal;
}

SignalHold holdSignals() {
    std::fill(heldSignalFired.begin(), heldSignalFired.end(), 0);
    continued = 0;
    SignalHold hold{};
    sigset_t held;
    sigemptyset(&held);
    for (std::size_t i = 0; i < kWatchedCount; ++i) {
        sigaddset(&held, watchedSignal(i));
    }
    sigprocmask(SIG_BLOCK, &held, &hold.previousMask);
    hold.waitMask = hold.previousMask;
    for (std::size_t i = 0; i < kWatchedCount; ++i) {
        const int signal = watchedSignal(i);
        sigaction(signal, nullptr, &hold.previousActions[i]);
        // An ignored, handled or already blocked signal is left as the caller set it.
        if (hold.previousActions[i].sa_handler != SIG_DFL || sigismember(&hold.previousMask, signal) == 1) {
            continue;
        }
        struct sigaction noted {};
        noted.sa_handler = noteSignal;
        sigemptyset(&noted.sa_mask);
        hold.caught[i] = sigaction(signal, &noted, nullptr) == 0;
        if (hold.caught[i]) {
            sigdelset(&hold.waitMask, signal);
        }
    }
    return hold;
}

// Puts every action and the mask back; a signal that came during the wait is
// raised again first, so that it ends or stops the program as it would have.
void releaseSignals(const SignalHold& hold) {
    for (std::size_t i = 0; i < kWatchedCount; ++i) {
        if (hold.caught[i]) {
            sigaction(watchedSignal(i), &hold.previousActions[i], nullptr);
        }
    }
    for (const int signal : kHeldSignals) {
        if (fired(signal)) {
            raise(signal);
        }
    }
    sigprocmask(SIG_SETMASK, &hold.previousMask, nullptr);
}

bool setModes(const int tty, const termios& modes) {
    while (tcsetattr(tty, TCSANOW, &modes) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// One byte at a time, no echo; signals from the keyboard still work.
bool enterKeyMode(const int tty, const termios& saved) {
    termios keyMode = saved;
    keyMode.c_lflag &= ~kKeyModeFlags;
    keyMode.c_cc[VMIN] = 1;
    keyMode.c_cc[VTIME] = 0;
    return setModes(tty, keyMode);
}

// The modes to leave after a stop and a continue: as the terminal has them
// now, since a shell may have changed them while the program was stopped,
// but with what key mode changes as it was before, since a shell may also
// have put back the program's own key mode on continuing it.
termios modesAfterContinue(const int tty, const termios& saved) {
    termios modes{};
    if (tcgetattr(tty, &modes) != 0) {
        return saved;
    }
    modes.c_lflag = (modes.c_lflag & ~kKeyModeFlags) | (saved.c_lflag & kKeyModeFlags);
    modes.c_cc[VMIN] = saved.c_cc[VMIN];
    modes.c_cc[VTIME] = saved.c_cc[VTIME];
    return modes;
}

// Waits for input within timeout (none: for ever); false when it ran out, or
// when a signal or an error came first.
bool awaitInput(const int tty, const SignalHold& hold, const timespec* timeout) {
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(tty, &readable);
        const int ready = pselect(tty + 1, &readable, nullptr, nullptr, timeout, &hold.waitMask);
        if (ready > 0) {
            return true;
        }
        // A continue met while the burst is read does not end the burst.
        if (ready == 0 || errno != EINTR || anyHeldSignalFired() || (timeout == nullptr && continued != 0)) {
            return false;
        }
    }
}

// The count of bytes read, none at the end of input or on a hang-up.
std::size_t readAvailable(const int tty) {
    std::array<unsigned char, kReadSize> discarded{};
    for (;;) {
        const ssize_t count = read(tty, discarded.data(), discarded.size());
        if (count > 0) {
            return static_cast<std::size_t>(count);
        }
        if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            return 0;
        }
    }
}

timespec asTimespec(const std::chrono::milliseconds span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    return timespec{.tv_sec = static_cast<time_t>(seconds.count()),
                    .tv_nsec = static_cast<long>(std::chrono::nanoseconds(span - seconds).count())};
}

// The whole text, or as much as the terminal takes before it fails.
void writeToTerminal(const int tty, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = write(tty, text.data(), text.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

// Reads the first input of a key and the rest of its burst; false when a
// signal or a hang-up ended the wait before any key.
bool readKeyBurst(const int tty, const SignalHold& hold) {
    if (!awaitInput(tty, hold, nullptr)) {
        return false;
    }
    const BurstClock::time_point start = BurstClock::now();
    std::size_t inputs = readAvailable(tty);
    if (inputs == 0) {
        return false;
    }
    for (auto tail = burstTail(start, inputs); tail.count() > 0; tail = burstTail(start, inputs)) {
        const timespec timeout = asTimespec(tail);
        const std::size_t count = awaitInput(tty, hold, &timeout) ? readAvailable(tty) : 0;
        if (count == 0) {
            break;
        }
        inputs += count;
    }
    return true;
}

// What the terminal shows while the program waits: the hint, after `lead`.
struct WaitShown {
    std::string_view lead;
    std::string_view hint;
};

// One wait in key mode, from the modes as found to the same modes restored,
// the hint shown meanwhile and erased before the modes go back, after which
// a signal that came meanwhile takes its course. Returns whether the program
// was stopped during the wait and must now wait again.
bool waitOnce(const int tty, const WaitShown& shown) {
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) {
        return false;
    }
    const SignalHold hold = holdSignals();
    bool keyRead = false;
    if (enterKeyMode(tty, saved)) {
        writeToTerminal(tty, shown.lead);
        writeToTerminal(tty, shown.hint);
        keyRead = readKeyBurst(tty, hold);
        writeToTerminal(tty, kEraseLine);
        setModes(tty, continued != 0 ? modesAfterContinue(tty, saved) : saved);
    }
    const bool stopped = fired(SIGTSTP) || (!anyHeldSignalFired() && continued != 0);
    releaseSignals(hold);
    return stopped && !keyRead;
}

}  // namespace

void waitForKey(const std::string_view hint) {
    // The wait keeps the farewell on screen. With standard output in a file
    // or a pipe nobody sees it, and a script must not hang on a key.
    if (isatty(STDOUT_FILENO) != 1) {
        return;
    }
    // The controlling terminal, not standard input, which may be a file; the
    // hint goes there too, beside the key it asks for.
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        return;  // no terminal: a service, a job, a pipeline in a new session
    }
    // Stopped and continued, the program waits again, in modes taken afresh
    // from whatever the shell left meanwhile, on the hint's own line, which
    // the stop left empty.
    if (tty < FD_SETSIZE && waitOnce(tty, WaitShown{.lead = "\n", .hint = hint})) {
        while (waitOnce(tty, WaitShown{.lead = "", .hint = hint})) {
        }
    }
    close(tty);
}

}  // namespace quendravo
