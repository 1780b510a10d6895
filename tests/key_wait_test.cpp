// The final key wait, on a pseudo-terminal that the program has as its
// controlling terminal while its standard input is a file.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "key_wait_test_names.hpp"
#include "support/terminal_screen.hpp"

namespace {

using quendravo::testing::appendScreen;

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);
const std::string kFarewell = "XOLMERITH RINGRAZIA PER LA CORTESE ATTENZIONE!!!";
const std::string kHint = "Premere un tasto per terminare.";
// Where the hint stood: the line cleared, the cursor at its start.
const std::string kHintErased = "\r\x1b[K";
const std::string kHintBelowFarewell = kFarewell + "\r\n" + kHint;
const std::string kHintGone = kHint + kHintErased;
const std::string kHintShownAgain = kHintGone + kHint;

std::string describeModes(const termios& modes) {
    std::ostringstream text;
    text << std::hex << "iflag " << modes.c_iflag << " oflag " << modes.c_oflag << " cflag " << modes.c_cflag
         << " lflag " << modes.c_lflag << " cc";
    for (const cc_t character : modes.c_cc) {
        text << ' ' << static_cast<unsigned>(character);
    }
    text << std::dec << " speeds " << cfgetispeed(&modes) << ' ' << cfgetospeed(&modes);
    return text.str();
}

testing::AssertionResult sameModes(const termios& a, const termios& b) {
    if (a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
        std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
        cfgetospeed(&a) == cfgetospeed(&b)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << describeModes(a) << "\nwhere expected\n" << describeModes(b);
}

// Where the program's standard output goes: the pseudo-terminal, as for a
// user, or away from it.
enum class Output { terminal, file, pipe };

struct Launch {
    bool underJobControl = false;
    Output output = Output::terminal;
    int ignoredSignal = 0;  // left ignored, or blocked, by whoever started it
    int blockedSignal = 0;
};

// The program at its key wait: started on a fresh pseudo-terminal with the
// five inputs and a "no" on standard input.
//
// Under job control the pseudo-terminal's session leader acts as a minimal
// shell: the program runs in a process group of its own in the foreground,
// so that a stop from the keyboard stops it, and the shell tells the test of
// each stop and continues the program when asked. Unlike a real shell it
// leaves the terminal's modes alone, so what the test sees is the program's
// own doing.
class WaitingProgram {
public:
    explicit WaitingProgram(const Launch& launch = {}) : launch_(launch) {
        std::array<int, 2> stops{-1, -1};
        std::array<int, 2> resumes{-1, -1};
        if (launch.underJobControl && (pipe2(stops.data(), O_CLOEXEC) != 0 || pipe2(resumes.data(), O_CLOEXEC) != 0)) {
            return;
        }
        if (!openOutput()) {
            return;
        }
        // The modes are read before the program starts: it may reach its
        // wait before this process runs again.
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0 || tcgetattr(master_, &modesBefore_) != 0 ||
            fcntl(master_, F_SETFD, FD_CLOEXEC) != 0) {
            return;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            if (login_tty(slave) != 0) {
                _exit(126);
            }
            if (launch.underJobControl) {
                superviseProgram(stops[1], resumes[0]);
            }
            becomeProgram();
        }
        if (outputWriter_ >= 0) {
            close(outputWriter_);
            outputWriter_ = -1;
        }
        if (launch.underJobControl) {
            close(stops[1]);
            close(resumes[0]);
            stops_ = stops[0];
            resumes_ = resumes[1];
        }
        pid_ = pid;
        // Held open so that whatever the program leaves unread can be seen.
        slave_ = slave;
        started_ = pid_ > 0 && fcntl(slave_, F_SETFD, FD_CLOEXEC) == 0;
    }

    WaitingProgram(const WaitingProgram&) = delete;
    WaitingProgram& operator=(const WaitingProgram&) = delete;

    ~WaitingProgram() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (slave_ >= 0) {
            close(slave_);
        }
        if (master_ >= 0) {
            close(master_);
        }
        for (const int end : {stops_, resumes_, output_, outputWriter_}) {
            if (end >= 0) {
                close(end);
            }
        }
    }

    bool started() const { return started_; }
    const termios& modesBefore() const { return modesBefore_; }
    const std::string& screen() const { return screen_; }

    // Reads the screen until the farewell stands on it, the hint last, and
    // the terminal has left line mode: the program is then inside the wait.
    bool reachWait() {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            readScreen(50);
            termios now{};
            if (screen_.find(kFarewell) != std::string::npos && screen_.ends_with(kHint) &&
                tcgetattr(master_, &now) == 0 && (now.c_lflag & ICANON) == 0) {
                return (now.c_lflag & ECHO) == 0 && stillRunning();
            }
        }
        return false;
    }

    [[nodiscard]] bool stillRunning() {
        if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
        }
        return !reaped_;
    }

    void type(const std::string& bytes) const {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    void signal(const int number) const { kill(pid_, number); }

    // Under job control the program is not the session leader but the
    // terminal's foreground group.
    void signalForeground(const int number) const { kill(-tcgetpgrp(master_), number); }

    void setModes(const termios& modes) const { ASSERT_EQ(tcsetattr(master_, TCSANOW, &modes), 0); }

    // Standard output, when it does not go to the terminal.
    std::string output() const {
        std::string written;
        std::array<char, 4096> buffer{};
        for (off_t at = 0;;) {
            const ssize_t count = launch_.output == Output::file ? pread(output_, buffer.data(), buffer.size(), at)
                                                                 : read(output_, buffer.data(), buffer.size());
            if (count <= 0) {
                return written;
            }
            written.append(buffer.data(), static_cast<std::size_t>(count));
            at += count;
        }
    }

    // Under job control: whether the program stopped within the time allowed.
    bool awaitStop() {
        const auto deadline = Clock::now() + kPatience;
        pollfd stopped{.fd = stops_, .events = POLLIN, .revents = 0};
        while (Clock::now() < deadline) {
            readScreen(0);
            char event = 0;
            if (poll(&stopped, 1, 10) > 0 && read(stops_, &event, 1) == 1) {
                readScreen(0);  // what it wrote before it stopped
                return event == 'S';
            }
        }
        return false;
    }

    void resume() const { ASSERT_EQ(write(resumes_, "C", 1), 1); }

    // The wait status once the program has ended, or -1 if it did not.
    int awaitEnd() {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            if (!stillRunning()) {
                readScreen(0);
                return status_;
            }
            readScreen(10);
        }
        return -1;
    }

    termios modesNow() const {
        termios now{};
        tcgetattr(master_, &now);
        return now;
    }

    // What the program left in the terminal's input for whoever reads next.
    std::string unreadInput() const {
        termios peek = modesNow();
        peek.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        peek.c_cc[VMIN] = 0;
        peek.c_cc[VTIME] = 0;
        tcsetattr(slave_, TCSANOW, &peek);
        std::string left;
        std::array<char, 256> buffer{};
        for (ssize_t count = 0; (count = read(slave_, buffer.data(), buffer.size())) > 0;) {
            left.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return left;
    }

private:
    bool openOutput() {
        if (launch_.output == Output::file) {
            std::array<char, 32> name{"/tmp/quendravo-out-XXXXXX"};
            output_ = mkstemp(name.data());
            outputWriter_ = output_ >= 0 ? dup(output_) : -1;
            unlink(name.data());
        } else if (launch_.output == Output::pipe) {
            std::array<int, 2> ends{-1, -1};
            if (pipe2(ends.data(), O_CLOEXEC) == 0) {
                output_ = ends[0];
                outputWriter_ = ends[1];
            }
        }
        return launch_.output == Output::terminal || outputWriter_ >= 0;
    }

    [[noreturn]] void becomeProgram() const {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const int input = open(QUENDRAVO_TRANSCRIPTS_DIR "/unit_bar.in", O_RDONLY);
        if (input < 0 || dup2(input, STDIN_FILENO) < 0) {
            _exit(126);
        }
        if (outputWriter_ >= 0 && dup2(outputWriter_, STDOUT_FILENO) < 0) {
            _exit(126);
        }
        if (launch_.ignoredSignal != 0) {
            std::signal(launch_.ignoredSignal, SIG_IGN);
        }
        if (launch_.blockedSignal != 0) {
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, launch_.blockedSignal);
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
        }
        execl(QUENDRAVO_PROGRAM, QUENDRAVO_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }

    // The session leader's part under job control. The program's end is
    // mirrored in the leader's own, so the test reads it from the leader.
    [[noreturn]] void superviseProgram(const int stops, const int resumes) const {
        std::signal(SIGTTOU, SIG_IGN);  // handing the terminal to a group, from outside it
        const pid_t program = fork();
        if (program == 0) {
            setpgid(0, 0);
            tcsetpgrp(STDIN_FILENO, getpid());
            std::signal(SIGTTOU, SIG_DFL);
            becomeProgram();
        }
        setpgid(program, program);
        tcsetpgrp(STDIN_FILENO, program);
        for (;;) {
            int status = 0;
            if (waitpid(program, &status, WUNTRACED) != program) {
                _exit(125);
            }
            if (WIFEXITED(status)) {
                _exit(WEXITSTATUS(status));
            }
            if (WIFSIGNALED(status)) {
                std::signal(WTERMSIG(status), SIG_DFL);
                raise(WTERMSIG(status));
                // Reached when the signal does not end the process after all.
                // cppcheck-suppress unreachableCode
                _exit(125);
            }
            char go = 0;
            if (write(stops, "S", 1) != 1 || read(resumes, &go, 1) != 1) {
                _exit(125);
            }
            tcsetpgrp(STDIN_FILENO, program);
            kill(-program, SIGCONT);
        }
    }

    void readScreen(const int millis) { appendScreen(master_, millis, screen_); }

    Launch launch_;
    int master_ = -1;
    int slave_ = -1;
    int output_ = -1;
    int outputWriter_ = -1;
    int stops_ = -1;
    int resumes_ = -1;
    pid_t pid_ = -1;
    bool started_ = false;
    bool reaped_ = false;
    int status_ = 0;
    termios modesBefore_{};
    std::string screen_;
};

// Many lines pasted at once, longer than any one read of the program.
std::string pastedLines() {
    std::string lines;
    for (int i = 0; i < 100; ++i) {
        lines += "echo line " + std::to_string(i) + " of a paste\r";
    }
    return lines;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::string later = {};  // typed a moment after, within the pause a burst may have
};

const KeyCase kKeys[] = {
    {"letter", "x"},
    {"enter", "\r"},
    {"escape alone", "\x1b"},
    {"two-byte character", "\xc3\xa8"},
    {"four-byte character", "\xf0\x9f\x99\x82"},
    {"arrow", "\x1b[A"},
    {"arrow in application mode", "\x1bOB"},
    {"ctrl arrow", "\x1b[1;5C"},
    {"F1", "\x1bOP"},
    {"F12", "\x1b[24~"},
    {"delete", "\x1b[3~"},
    {"page down with shift", "\x1b[6;2~"},
    {"console F1", "\x1b[[A"},
    {"alt arrow on rxvt", "\x1b\x1b[A"},
    {"ctrl F1 on an old xterm", "\x1bO5P"},
    {"8-bit control sequence",
     "\x9b"
     "A"},
    {"mouse report", "\x1b[M !!"},
    {"pasted command", "echo pwned\r"},
    {"pasted lines", pastedLines()},
    {"sequence split in two", "\x1b[", "1;5C"},
    {"character split in two", "\xe2\x82", "\xac"},
};

void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.name; }

class KeyWaitForAKey : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyWaitForAKey, FarewellStaysOnScreenUntilTheWholeBurstOfOneKeyIsRead) {
    const KeyCase& key = GetParam();
    WaitingProgram program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.reachWait()) << program.screen();
    // Still waiting a moment later: the farewell did not end the run.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(program.stillRunning());
    EXPECT_TRUE(program.screen().ends_with(kHintBelowFarewell)) << program.screen();
    const std::size_t shown = program.screen().size();

    program.type(key.bytes);
    if (!key.later.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        program.type(key.later);
    }
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    EXPECT_EQ(program.unreadInput(), "");
    EXPECT_EQ(program.screen().substr(shown), kHintErased) << "the key was echoed, or the hint left";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyWaitForAKey, testing::ValuesIn(kKeys), rowName<KeyCase>);

TEST(KeyWait, AKeyTypedAfterTheBurstIsLeftForTheNextProgram) {
    WaitingProgram program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.reachWait()) << program.screen();
    program.type("\x1b[B");
    // The burst has ended once the program is back in line mode.
    const auto deadline = Clock::now() + kPatience;
    while ((program.modesNow().c_lflag & ICANON) == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    program.type("q");
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(program.unreadInput(), "q");
}

TEST(KeyWait, ATerminalThatNeverStopsSendingDoesNotHoldTheProgram) {
    WaitingProgram program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.reachWait()) << program.screen();
    const auto start = Clock::now();
    while (program.stillRunning() && Clock::now() < start + std::chrono::seconds(10)) {
        program.type("x");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto took = Clock::now() - start;
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

// A key ends the wait: the program exits with status 0, leaving the modes
// given and nothing of the key.
void endWithAKey(WaitingProgram& program, const termios& modes) {
    program.type("x");
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sameModes(program.modesNow(), modes));
    EXPECT_EQ(program.unreadInput(), "");
    EXPECT_TRUE(program.screen().ends_with(kHintGone));
}

struct InterruptCase {
    const char* name;
    const char* typed;  // nullptr: the signal is sent from outside
    int signal;
};

const InterruptCase kInterrupts[] = {
    {"ctrl-c", "\x03", SIGINT},
    {"ctrl-backslash", "\x1c", SIGQUIT},
    {"terminate", nullptr, SIGTERM},
    {"hang up", nullptr, SIGHUP},
    {"quit", nullptr, SIGQUIT},
    {"user signal 1", nullptr, SIGUSR1},
    {"user signal 2", nullptr, SIGUSR2},
    {"alarm", nullptr, SIGALRM},
    {"virtual alarm", nullptr, SIGVTALRM},
    {"profiling timer", nullptr, SIGPROF},
    {"processor time limit", nullptr, SIGXCPU},
    {"file size limit", nullptr, SIGXFSZ},
};

void PrintTo(const InterruptCase& interrupt, std::ostream* out) { *out << interrupt.name; }

class KeyWaitInterrupted : public testing::TestWithParam<InterruptCase> {};

TEST_P(KeyWaitInterrupted, SignalsEndTheProgramWithTheModesRestored) {
    const InterruptCase& interrupt = GetParam();
    WaitingProgram program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.reachWait()) << program.screen();
    if (interrupt.typed != nullptr) {
        program.type(interrupt.typed);
    } else {
        program.signal(interrupt.signal);
    }
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), interrupt.signal);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    EXPECT_TRUE(program.screen().ends_with(kHintGone)) << program.screen();
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyWaitInterrupted, testing::ValuesIn(kInterrupts), rowName<InterruptCase>);

struct InheritedCase {
    const char* name;
    Launch launch;
};

const InheritedCase kInherited[] = {
    {"ignored SIGUSR1", Launch{.ignoredSignal = SIGUSR1}},
    {"blocked SIGTERM", Launch{.blockedSignal = SIGTERM}},
};

void PrintTo(const InheritedCase& inherited, std::ostream* out) { *out << inherited.name; }

class KeyWaitWithASignalInherited : public testing::TestWithParam<InheritedCase> {};

TEST_P(KeyWaitWithASignalInherited, SignalsThatTheCallerIgnoredOrBlockedStaySo) {
    const InheritedCase& inherited = GetParam();
    const Launch& launch = inherited.launch;
    WaitingProgram program(launch);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.reachWait()) << program.screen();
    program.signal(launch.ignoredSignal + launch.blockedSignal);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(program.stillRunning());
    endWithAKey(program, program.modesBefore());
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyWaitWithASignalInherited, testing::ValuesIn(kInherited), rowName<InheritedCase>);

TEST(KeyWait, StoppedFromTheKeyboardItRestoresTheModesAndWaitsAgainWhenContinued) {
    WaitingProgram program({.underJobControl = true});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.reachWait()) << program.screen();
    program.type("\x1a");
    ASSERT_TRUE(program.awaitStop());
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    EXPECT_TRUE(program.screen().ends_with(kHintGone)) << "the hint left on screen while stopped";

    program.resume();
    ASSERT_TRUE(program.reachWait()) << "back in key mode after the continue";
    EXPECT_TRUE(program.screen().ends_with(kHintShownAgain)) << "the hint not shown again, alone";
    endWithAKey(program, program.modesBefore());
}

struct StopCase {
    const char* name;
    int signal;
    bool shellPutsBackItsModes;  // as bash does; otherwise it leaves the job's own, as zsh puts them back
};

const StopCase kStops[] = {
    {"stop signal, shell's modes", SIGSTOP, true},
    {"stop signal, the program's modes", SIGSTOP, false},
    {"background read signal, shell's modes", SIGTTIN, true},
};

// A stop that the program cannot catch finds it in key mode. Once continued
// it must wait in key mode again, from the modes it then finds, and end with
// those modes, not with its own key mode taken for them.
void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }

class KeyWaitStopped : public testing::TestWithParam<StopCase> {};

TEST_P(KeyWaitStopped, StoppedByASignalItWaitsAgainWhenContinuedAndRestoresTheModesItFinds) {
    const StopCase& stop = GetParam();
    WaitingProgram program({.underJobControl = true});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.reachWait()) << program.screen();
    program.signalForeground(stop.signal);
    ASSERT_TRUE(program.awaitStop());
    termios expected = program.modesBefore();
    if (stop.shellPutsBackItsModes) {
        expected.c_iflag ^= IXANY;  // and the user changed a setting meanwhile
        program.setModes(expected);
    }

    program.resume();
    ASSERT_TRUE(program.reachWait()) << "back in key mode after the continue";
    EXPECT_TRUE(program.screen().ends_with(kHintShownAgain)) << "the hint not shown again, alone";
    endWithAKey(program, expected);
}

INSTANTIATE_TEST_SUITE_P(Stops, KeyWaitStopped, testing::ValuesIn(kStops), rowName<StopCase>);

struct OutputCase {
    const char* name;
    Output output;
};

const OutputCase kOutputs[] = {
    {"file", Output::file},
    {"pipe", Output::pipe},
};

void PrintTo(const OutputCase& output, std::ostream* out) { *out << output.name; }

class KeyWaitOutputElsewhere : public testing::TestWithParam<OutputCase> {};

// Nobody sees the farewell there, and a script must not hang on a key.
TEST_P(KeyWaitOutputElsewhere, NoWaitWhenStandardOutputIsNotTheTerminal) {
    const OutputCase& output = GetParam();
    WaitingProgram program({.output = output.output});
    ASSERT_TRUE(program.started());
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string written = program.output();
    EXPECT_TRUE(written.ends_with(kFarewell)) << written;
    EXPECT_EQ(program.screen(), "") << "the hint shown with nobody to see the farewell";
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Outputs, KeyWaitOutputElsewhere, testing::ValuesIn(kOutputs), rowName<OutputCase>);

}  // namespace
