#include "console/terminal_posix.hpp"

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quendravo {

namespace {

// Caught as well, to learn that the program was stopped by a signal nobody can
// catch (SIGSTOP, SIGTTIN, SIGTTOU) and is running again.
constexpr int kContinueSignal = SIGCONT;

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

}  // namespace

bool fired(const int signal) {
    const std::size_t i = heldIndex(signal);
    return i < kHeldSignals.size() && heldSignalFired[i] != 0;
}

bool anyHeldSignalFired() {
    // The iterator forms: the C++ library of the web build has no ranges algorithms yet.
    return std::any_of(heldSignalFired.begin(), heldSignalFired.end(),
                       [](const volatile std::sig_atomic_t& flag) { return flag != 0; });
}

bool continuedDuringHold() { return continued != 0; }

namespace {

constexpr int watchedSignal(const std::size_t index) {
    return index < kHeldSignals.size() ? kHeldSignals[index] : kContinueSignal;
}

}  // namespace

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

termios modesAfterContinue(const int tty, const termios& saved, const tcflag_t changed) {
    termios modes{};
    if (tcgetattr(tty, &modes) != 0) {
        return saved;
    }
    modes.c_lflag = (modes.c_lflag & ~changed) | (saved.c_lflag & changed);
    modes.c_cc[VMIN] = saved.c_cc[VMIN];
    modes.c_cc[VTIME] = saved.c_cc[VTIME];
    return modes;
}

timespec asTimespec(const std::chrono::milliseconds span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    return timespec{.tv_sec = static_cast<time_t>(seconds.count()),
                    .tv_nsec = static_cast<long>(std::chrono::nanoseconds(span - seconds).count())};
}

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

}  // namespace quendravo
