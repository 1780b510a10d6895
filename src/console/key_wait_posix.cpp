#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string_view>

#include "console/key_burst.hpp"
#include "console/key_wait.hpp"
#include "console/terminal_posix.hpp"

namespace quendravo {

namespace {

constexpr tcflag_t kKeyModeFlags = ICANON | ECHO;
// Back to the start of the line, and the line cleared: understood by every
// terminal the program meets, whatever TERM says.
constexpr std::string_view kEraseLine = "\r\x1b[K";
constexpr std::size_t kReadSize = 4096;

// One byte at a time, no echo; signals from the keyboard still work.
bool enterKeyMode(const int tty, const termios& saved) {
    termios keyMode = saved;
    keyMode.c_lflag &= ~kKeyModeFlags;
    keyMode.c_cc[VMIN] = 1;
    keyMode.c_cc[VTIME] = 0;
    return setModes(tty, keyMode);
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

// One wait in key mode, from the user's modes to the same modes restored,
// the hint shown meanwhile and erased before the modes go back, after which
// a signal that came meanwhile takes its course. Returns whether the program
// was stopped during the wait and must now wait again.
bool waitOnce(const int tty, const WaitShown& shown) {
    const std::optional<termios> saved = keepUserModes(tty);
    if (!saved) {
        return false;
    }
    const SignalHold hold = holdSignals(tty);
    bool keyRead = false;
    if (enterKeyMode(tty, *saved)) {
        writeToTerminal(tty, shown.lead);
        noteShownHint(kEraseLine);
        writeToTerminal(tty, shown.hint);
        keyRead = readKeyBurst(tty, hold);
        writeToTerminal(tty, kEraseLine);
        noteShownHint({});
        setModes(tty, continuedDuringHold() ? modesAfterContinue(tty, *saved, kKeyModeFlags) : *saved);
    }
    const bool stopped = fired(SIGTSTP) || (!anyHeldSignalFired() && continuedDuringHold());
    releaseSignals(hold);
    // Continued, the program takes the modes as the shell left them.
    if (termios found{}; stopped && tcgetattr(tty, &found) == 0) {
        replaceUserModes(tty, found);
    }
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
