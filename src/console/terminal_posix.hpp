#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <string_view>

namespace quendravo {

// Every signal whose default action ends or stops the program: each is held
// back while the terminal is in a mode of the program's own, until the modes
// are restored, and then takes its course. SIGTTIN and SIGTTOU are left
// alone: held, they would let a program in the background change the modes
// of a terminal that another job is using.
inline constexpr std::array kHeldSignals{SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGTSTP, SIGUSR1,
                                         SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
inline constexpr std::size_t kWatchedCount = kHeldSignals.size() + 1;  // and SIGCONT

struct SignalHold {
    sigset_t previousMask;
    sigset_t waitMask;  // the previous mask with the watched signals let through
    std::array<struct sigaction, kWatchedCount> previousActions;
    std::array<bool, kWatchedCount> caught;
};

// Blocks the held signals and SIGCONT, and notes each of them that comes
// while waitMask lets it through; what the caller left ignored, handled or
// blocked stays so.
SignalHold holdSignals();

// Puts every action and the mask back; a signal that came during the hold
// is raised again first, so that it ends or stops the program as it would
// have.
void releaseSignals(const SignalHold& hold);

bool fired(int signal);
bool anyHeldSignalFired();
// Whether the program was continued after a stop during the hold.
bool continuedDuringHold();

bool setModes(int tty, const termios& modes);

// The modes to leave after a stop and a continue: as the terminal has them
// now, since a shell may have changed them while the program was stopped,
// but with what the program's own mode changes as it was before (`changed`
// of c_lflag, VMIN and VTIME), since a shell may also have put back the
// program's own mode on continuing it.
termios modesAfterContinue(int tty, const termios& saved, tcflag_t changed);

// A span as the timeouts of the terminal's waits take it.
timespec asTimespec(std::chrono::milliseconds span);

// Waits for input within timeout (none: for ever); false when it ran out, or
// when a signal or an error came first. A continue ends a wait for ever, so
// that the caller can redraw what the stop may have hidden.
bool awaitInput(int tty, const SignalHold& hold, const timespec* timeout);

// The whole text, or as much as the terminal takes before it fails.
void writeToTerminal(int tty, std::string_view text);

}  // namespace quendravo
