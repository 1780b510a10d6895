#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>

#include "console/key_wait.hpp"

namespace quendravo {

namespace {

// The signals that may end or stop the program while the terminal is in key
// mode; each is held back until the modes are restored, then takes its course.
constexpr std::array kHeldSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

// How long the later bytes of one key may trail its first: a terminal sends
// an escape sequence in one burst, a slow remote link spreads it a little.
constexpr int kKeyTailMillis = 100;
constexpr int kNoByte = -1;
constexpr int kEscape = 0x1B;
constexpr std::size_t kLongestControlSequence = 32;
// A control sequence ends with a byte from '@' to '~'.
constexpr int kFirstFinalByte = 0x40;
constexpr int kLastFinalByte = 0x7E;
// UTF-8 lead bytes of characters of two, three and four bytes.
constexpr int kLeadOfTwo = 0xC0;
constexpr int kLeadOfThree = 0xE0;
constexpr int kLeadOfFour = 0xF0;

struct SignalHold {
    sigset_t previousMask;
    sigset_t waitMask;  // the previous mask with the held signals let through
    std::array<struct sigaction, kHeldSignals.size()> previousActions;
    std::array<bool, kHeldSignals.size()> caught;
};

// Installed one-shot: once it has run, the signal's action is back to the
// default, which is how firedSignal tells which signal interrupted the wait.
void interruptWait(int /*signal*/) {}

SignalHold holdSignals() {
    SignalHold hold{};
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kHeldSignals) {
        sigaddset(&held, signal);
    }
    sigprocmask(SIG_BLOCK, &held, &hold.previousMask);
    hold.waitMask = hold.previousMask;
    for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
        const int signal = kHeldSignals[i];
        sigaction(signal, nullptr, &hold.previousActions[i]);
        // An ignored or already blocked signal is left as the caller set it.
        if (hold.previousActions[i].sa_handler != SIG_DFL || sigismember(&hold.previousMask, signal) == 1) {
            continue;
        }
        struct sigaction oneShot {};
        oneShot.sa_handler = interruptWait;
        sigemptyset(&oneShot.sa_mask);
        oneShot.sa_flags = SA_RESETHAND;
        hold.caught[i] = sigaction(signal, &oneShot, nullptr) == 0;
        if (hold.caught[i]) {
            sigdelset(&hold.waitMask, signal);
        }
    }
    return hold;
}

int firedSignal(const SignalHold& hold) {
    for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
        struct sigaction current {};
        if (hold.caught[i] && sigaction(kHeldSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            return kHeldSignals[i];
        }
    }
    return 0;
}

// Puts every action and the mask back; a signal that came during the wait is
// raised again first, so that it ends or stops the program as it would have.
void releaseSignals(const SignalHold& hold, const int fired) {
    for (std::size_t i = 0; i < kHeldSignals.size(); ++i) {
        if (hold.caught[i]) {
            sigaction(kHeldSignals[i], &hold.previousActions[i], nullptr);
        }
    }
    if (fired != 0) {
        raise(fired);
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
    keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keyMode.c_cc[VMIN] = 1;
    keyMode.c_cc[VTIME] = 0;
    return setModes(tty, keyMode);
}

int readByte(const int tty) {
    unsigned char byte = 0;
    for (;;) {
        const ssize_t count = read(tty, &byte, 1);
        if (count == 1) {
            return byte;
        }
        if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            return kNoByte;
        }
    }
}

// The first byte of a key, or kNoByte when a signal or a hang-up ends the wait.
int awaitFirstByte(const int tty, const SignalHold& hold) {
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(tty, &readable);
        const int ready = pselect(tty + 1, &readable, nullptr, nullptr, nullptr, &hold.waitMask);
        if (ready > 0) {
            return readByte(tty);
        }
        if ((ready < 0 && errno != EINTR) || firedSignal(hold) != 0) {
            return kNoByte;
        }
    }
}

int readTrailingByte(const int tty) {
    pollfd pending{.fd = tty, .events = POLLIN, .revents = 0};
    if (poll(&pending, 1, kKeyTailMillis) <= 0) {
        return kNoByte;
    }
    return readByte(tty);
}

int utf8ContinuationCount(const int leadByte) {
    if (leadByte >= kLeadOfFour) {
        return 3;
    }
    if (leadByte >= kLeadOfThree) {
        return 2;
    }
    return leadByte >= kLeadOfTwo ? 1 : 0;
}

void consumeControlSequence(const int tty) {
    int byte = readTrailingByte(tty);
    if (byte == '[') {  // the Linux console's function keys: ESC [ [ A
        readTrailingByte(tty);
        return;
    }
    // Parameters and intermediates run until the final byte.
    for (std::size_t length = 0; byte != kNoByte && length < kLongestControlSequence; ++length) {
        if (byte >= kFirstFinalByte && byte <= kLastFinalByte) {
            return;
        }
        byte = readTrailingByte(tty);
    }
}

// Reads the rest of a key that sends several bytes, so that none of it is
// left for the program that reads the terminal next.
void consumeRestOfKey(const int tty, const int firstByte) {
    if (firstByte == kEscape) {
        const int introducer = readTrailingByte(tty);
        if (introducer == '[') {
            consumeControlSequence(tty);
        } else if (introducer == 'O') {
            readTrailingByte(tty);
        }
        return;
    }
    for (int remaining = utf8ContinuationCount(firstByte); remaining > 0; --remaining) {
        if (readTrailingByte(tty) == kNoByte) {
            return;
        }
    }
}

void waitInKeyMode(const int tty, const termios& saved, const SignalHold& hold) {
    if (!enterKeyMode(tty, saved)) {
        return;
    }
    const int firstByte = awaitFirstByte(tty, hold);
    if (firstByte != kNoByte) {
        consumeRestOfKey(tty, firstByte);
    }
    setModes(tty, saved);
}

// One wait in key mode, from the modes as found to the same modes restored.
// Returns the signal that interrupted it, once that has taken its course.
int waitOnce(const int tty) {
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) {
        return 0;
    }
    const SignalHold hold = holdSignals();
    waitInKeyMode(tty, saved, hold);
    const int fired = firedSignal(hold);
    releaseSignals(hold, fired);
    return fired;
}

}  // namespace

void waitForKey() {
    // The controlling terminal, not standard input, which may be a file.
    const int tty = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        return;  // no terminal: a service, a job, a pipeline in a new session
    }
    // Stopped from the keyboard and continued, the program waits again, in
    // modes taken afresh from whatever the shell left meanwhile.
    while (tty < FD_SETSIZE && waitOnce(tty) == SIGTSTP) {
    }
    close(tty);
}

}  // namespace quendravo
