#pragma once

#include <signal.h>  // NOLINT(modernize-deprecated-headers): sigset_t and NSIG are POSIX, not in <csignal>
#include <termios.h>

#include <array>
#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

namespace quendravo {

// While the program has a terminal in modes of its own, every signal whose
// default action ends or stops the program is held back until the user's
// modes are back, and then takes its course; a fault of the program itself,
// which cannot wait, puts the modes back in its handler first. SIGTTIN and
// SIGTTOU are left alone: held, they would let a program in the background
// change the modes of a terminal that another job is using. SIGKILL and
// SIGSTOP cannot be caught; a continue after SIGSTOP is watched for.
struct SignalHold {
    sigset_t previousMask;
    sigset_t waitMask;  // the previous mask with the watched signals let through
    std::array<struct sigaction, NSIG> previousActions;
    std::array<bool, NSIG> caught;
};

// What a hold watches besides the signals that end or stop the program.
enum class Watch { endAndStop, alsoResize };

// Blocks the held signals, SIGCONT and, when asked, SIGWINCH, and notes each
// of them that comes while waitMask lets it through; the faults get the
// handler that puts `tty` back in the user's modes (see keepUserModes). What
// the caller left ignored, handled or blocked stays so.
SignalHold holdSignals(int tty, Watch watch = Watch::endAndStop);

// Puts every action and the mask back; a signal that came during the hold
// is raised again first, so that it ends or stops the program as it would
// have.
void releaseSignals(const SignalHold& hold);

bool fired(int signal);
bool anyHeldSignalFired();
// Whether the program was continued after a stop during the hold.
bool continuedDuringHold();
// Whether the terminal changed its size since the last call (a hold that
// watches resizes only).
bool takeResize();

// The user's own modes of the terminal `tty` is open on, read the first time
// the program asks, before it changes anything, and kept for every way out:
// the same terminal reached through another descriptor gets the same modes.
// None when they cannot be read.
std::optional<termios> keepUserModes(int tty);
// After a stop, the modes to keep from then on, since a shell may have set
// others meanwhile.
void replaceUserModes(int tty, const termios& modes);
// What erases the key wait's hint while it stands on the terminal, written
// before the modes go back on a fault; empty once the hint is gone.
void noteShownHint(std::string_view erase);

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
// when a signal or an error came first. A continue, and a resize watched
// for, end a wait for ever, so that the caller can redraw.
bool awaitInput(int tty, const SignalHold& hold, const timespec* timeout);

// The whole text, or as much as the terminal takes before it fails.
void writeToTerminal(int tty, std::string_view text);

}  // namespace quendravo
