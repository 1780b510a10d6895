#include "console/terminal_posix.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>

namespace quendravo {

namespace {

// The signals that end the program and can wait until its modes are put
// back (signal(7); the real-time ones are added at run time, as the C
// library reserves a few of them for itself), and SIGTSTP, which stops it.
constexpr std::array kHeldSignals{
    SIGINT,    SIGTERM,   SIGHUP,  SIGQUIT, SIGTSTP, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The signals a fault of the program raises: the kernel delivers them even
// when blocked, so their handler puts the modes back itself.
constexpr std::array kFaultSignals{SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

// Caught as well, to learn that the program was stopped by a signal nobody can
// catch (SIGSTOP, SIGTTIN, SIGTTOU) and is running again.
constexpr int kContinueSignal = SIGCONT;

bool isHeld(const int signal) {
    return std::find(kHeldSignals.begin(), kHeldSignals.end(), signal) != kHeldSignals.end() ||
           (signal >= SIGRTMIN && signal <= SIGRTMAX);
}

template <typename Visit>
void forEachWatched(const Watch watch, const Visit& visit) {
    for (const int signal : kHeldSignals) {
        visit(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        visit(signal);
    }
    visit(kContinueSignal);
    if (watch == Watch::alsoResize) {
        visit(SIGWINCH);
    }
}

// The one state the program shares with its signal handlers, nothing else
// being safe to share with them: what each held signal left noted, one flag
// each, so that two different signals in one wait both take their course;
// and the user's own modes with what puts them back on a fault.
struct SignalNotes {
    std::array<volatile std::sig_atomic_t, NSIG> fired{};
    volatile std::sig_atomic_t continued = 0;
    volatile std::sig_atomic_t resized = 0;
};

struct KeptTerminal {
    bool known = false;
    dev_t device = 0;
    termios modes{};
    volatile std::sig_atomic_t restoreOnFault = -1;  // the descriptor held in the program's modes
    const char* volatile erase = nullptr;            // what clears the hint, while it is shown
    volatile std::size_t eraseSize = 0;
};

SignalNotes notes;
KeptTerminal kept;

void noteSignal(const int signal) {
    if (signal == kContinueSignal) {
        notes.continued = 1;
    } else if (signal == SIGWINCH) {
        notes.resized = 1;
    } else if (signal > 0 && signal < NSIG) {
        notes.fired[static_cast<std::size_t>(signal)] = 1;
    }
}

// A fault (or its signal sent from outside): the hint erased and the
// user's modes back, then the program ends by the same signal, as it would
// have without the handler.
void putBackAndEnd(const int signal) {
    const int tty = kept.restoreOnFault;
    if (tty >= 0) {
        if (kept.erase != nullptr) {
            [[maybe_unused]] const ssize_t written = write(tty, kept.erase, kept.eraseSize);
        }
        tcsetattr(tty, TCSANOW, &kept.modes);
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

// Which terminal a descriptor is open on. Opened as /dev/tty, the
// controlling terminal has a device number of its own: Linux tells the
// terminal's real one.
std::optional<dev_t> deviceOf(const int tty) {
#ifdef TIOCGDEV
    if (unsigned int device = 0; ioctl(tty, TIOCGDEV, &device) == 0) {
        return static_cast<dev_t>(device);
    }
#endif
    struct stat status {};
    if (fstat(tty, &status) != 0) {
        return std::nullopt;
    }
    return status.st_rdev;
}

}  // namespace

bool fired(const int signal) {
    return signal > 0 && signal < NSIG && notes.fired[static_cast<std::size_t>(signal)] != 0;
}

bool anyHeldSignalFired() {
    // The iterator forms: the C++ library of the web build has no ranges algorithms yet.
    return std::any_of(notes.fired.begin(), notes.fired.end(),
                       [](const volatile std::sig_atomic_t& flag) { return flag != 0; });
}

bool continuedDuringHold() { return notes.continued != 0; }

bool takeResize() {
    const bool resized = notes.resized != 0;
    notes.resized = 0;
    return resized;
}

std::optional<termios> keepUserModes(const int tty) {
    const std::optional<dev_t> device = deviceOf(tty);
    if (!device) {
        return std::nullopt;
    }
    if (!kept.known || kept.device != *device) {
        termios modes{};
        if (tcgetattr(tty, &modes) != 0) {
            return std::nullopt;
        }
        kept.modes = modes;
        kept.device = *device;
        kept.known = true;
    }
    return kept.modes;
}

void replaceUserModes(const int tty, const termios& modes) {
    const std::optional<dev_t> device = deviceOf(tty);
    if (kept.known && device == kept.device) {
        const std::sig_atomic_t restoring = kept.restoreOnFault;
        kept.restoreOnFault = -1;
        kept.modes = modes;
        kept.restoreOnFault = restoring;
    }
}

void noteShownHint(const std::string_view erase) {
    kept.erase = nullptr;
    kept.eraseSize = erase.size();
    kept.erase = erase.empty() ? nullptr : erase.data();
}

SignalHold holdSignals(const int tty, const Watch watch) {
    std::fill(notes.fired.begin(), notes.fired.end(), 0);
    notes.continued = 0;
    notes.resized = 0;
    SignalHold hold{};
    sigset_t held;
    sigemptyset(&held);
    forEachWatched(watch, [&held](const int signal) { sigaddset(&held, signal); });
    sigprocmask(SIG_BLOCK, &held, &hold.previousMask);
    hold.waitMask = hold.previousMask;
    forEachWatched(watch, [&hold](const int signal) {
        const auto i = static_cast<std::size_t>(signal);
        sigaction(signal, nullptr, &hold.previousActions[i]);
        // An ignored, handled or already blocked signal is left as the caller set it.
        if (hold.previousActions[i].sa_handler != SIG_DFL || sigismember(&hold.previousMask, signal) == 1) {
            return;
        }
        struct sigaction noted {};
        noted.sa_handler = noteSignal;
        sigemptyset(&noted.sa_mask);
        hold.caught[i] = sigaction(signal, &noted, nullptr) == 0;
        if (hold.caught[i]) {
            sigdelset(&hold.waitMask, signal);
        }
    });
    const std::optional<dev_t> device = deviceOf(tty);
    kept.restoreOnFault = kept.known && device == kept.device ? tty : -1;
    for (const int signal : kFaultSignals) {
        const auto i = static_cast<std::size_t>(signal);
        sigaction(signal, nullptr, &hold.previousActions[i]);
        if (hold.previousActions[i].sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction putBack {};
        putBack.sa_handler = putBackAndEnd;
        sigfillset(&putBack.sa_mask);
        hold.caught[i] = sigaction(signal, &putBack, nullptr) == 0;
    }
    return hold;
}

void releaseSignals(const SignalHold& hold) {
    kept.restoreOnFault = -1;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (hold.caught[static_cast<std::size_t>(signal)]) {
            sigaction(signal, &hold.previousActions[static_cast<std::size_t>(signal)], nullptr);
        }
    }
    for (int signal = 1; signal < NSIG; ++signal) {
        if (fired(signal) && isHeld(signal)) {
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
        if (ready == 0 || errno != EINTR || anyHeldSignalFired() ||
            (timeout == nullptr && (notes.continued != 0 || notes.resized != 0))) {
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
        // A terminal left non-blocking by another program: the rest once it takes more.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd writable{.fd = tty, .events = POLLOUT, .revents = 0};
            if (poll(&writable, 1, -1) >= 0 || errno == EINTR) {
                continue;
            }
        }
        if (count <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

}  // namespace quendravo
