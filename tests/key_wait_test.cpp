// The final key wait, on a pseudo-terminal that the program has as its
// controlling terminal while its standard input is a file.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);
const std::string kFarewell = "XOLMERITH RINGRAZIA PER LA CORTESE ATTENZIONE!!!";

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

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
    explicit WaitingProgram(const bool underJobControl = false) {
        std::array<int, 2> stops{-1, -1};
        std::array<int, 2> resumes{-1, -1};
        if (underJobControl && (pipe2(stops.data(), O_CLOEXEC) != 0 || pipe2(resumes.data(), O_CLOEXEC) != 0)) {
            return;
        }
        const pid_t pid = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid == 0) {
            if (underJobControl) {
                superviseProgram(stops[1], resumes[0]);
            }
            becomeProgram();
        }
        if (underJobControl) {
            close(stops[1]);
            close(resumes[0]);
            stops_ = stops[0];
            resumes_ = resumes[1];
        }
        pid_ = pid;
        if (pid_ < 0 || tcgetattr(master_, &modesBefore_) != 0) {
            return;
        }
        // Held open so that whatever the program leaves unread can be seen.
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        started_ = slave_ >= 0;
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
        for (const int end : {stops_, resumes_}) {
            if (end >= 0) {
                close(end);
            }
        }
    }

    bool started() const { return started_; }
    const termios& modesBefore() const { return modesBefore_; }
    const std::string& screen() const { return screen_; }

    // Reads the screen until the farewell stands on it and the terminal has
    // left line mode: the program is then inside the wait.
    bool reachWait() {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            readScreen(50);
            termios now{};
            if (screen_.find(kFarewell) != std::string::npos && tcgetattr(master_, &now) == 0 &&
                (now.c_lflag & ICANON) == 0) {
                return (now.c_lflag & ECHO) == 0 && stillRunning();
            }
        }
        return false;
    }

    [[nodiscard]] bool stillRunning() const {
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == 0;
    }

    void type(const std::string& bytes) const {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    void signal(const int number) const { kill(pid_, number); }

    // Under job control: whether the program stopped within the time allowed.
    bool awaitStop() {
        const auto deadline = Clock::now() + kPatience;
        pollfd stopped{.fd = stops_, .events = POLLIN, .revents = 0};
        while (Clock::now() < deadline) {
            readScreen(0);
            char event = 0;
            if (poll(&stopped, 1, 10) > 0 && read(stops_, &event, 1) == 1) {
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
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                readScreen(0);
                return status;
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
    [[noreturn]] static void becomeProgram() {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const int input = open(QUENDRAVO_TRANSCRIPTS_DIR "/unit_bar.in", O_RDONLY);
        if (input < 0 || dup2(input, STDIN_FILENO) < 0) {
            _exit(126);
        }
        execl(QUENDRAVO_PROGRAM, QUENDRAVO_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }

    // The session leader's part under job control. The program's end is
    // mirrored in the leader's own, so the test reads it from the leader.
    [[noreturn]] static void superviseProgram(const int stops, const int resumes) {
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

    void readScreen(const int millis) {
        pollfd readable{.fd = master_, .events = POLLIN, .revents = 0};
        while (poll(&readable, 1, millis) > 0 && (readable.revents & POLLIN) != 0) {
            std::array<char, 4096> buffer{};
            const ssize_t count = read(master_, buffer.data(), buffer.size());
            if (count <= 0) {
                return;
            }
            screen_.append(buffer.data(), static_cast<std::size_t>(count));
        }
    }

    int master_ = -1;
    int slave_ = -1;
    int stops_ = -1;
    int resumes_ = -1;
    pid_t pid_ = -1;
    bool started_ = false;
    bool reaped_ = false;
    termios modesBefore_{};
    std::string screen_;
};

struct KeyCase {
    const char* name;
    const char* bytes;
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
};

TEST(KeyWait, FarewellStaysOnScreenUntilOneWholeKeyIsRead) {
    for (const KeyCase& key : kKeys) {
        SCOPED_TRACE(key.name);
        WaitingProgram program;
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.reachWait()) << program.screen();
        // Still waiting a moment later: the farewell did not end the run.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(program.stillRunning());
        const std::size_t shown = program.screen().size();

        program.type(key.bytes);
        const int status = program.awaitEnd();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
        EXPECT_EQ(program.unreadInput(), "");
        EXPECT_EQ(program.screen().substr(shown), "") << "the key was echoed";
    }
}

TEST(KeyWait, SecondKeyIsLeftForTheNextProgram) {
    WaitingProgram program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.reachWait()) << program.screen();
    program.type("\x1b[Bq");
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(program.unreadInput(), "q");
}

struct InterruptCase {
    const char* name;
    const char* typed;  // nullptr: the signal is sent from outside
    int signal;
};

const InterruptCase kInterrupts[] = {
    {"ctrl-c", "\x03", SIGINT},   {"ctrl-backslash", "\x1c", SIGQUIT}, {"terminate", nullptr, SIGTERM},
    {"hang up", nullptr, SIGHUP}, {"quit", nullptr, SIGQUIT},
};

TEST(KeyWait, SignalsEndTheProgramWithTheModesRestored) {
    for (const InterruptCase& interrupt : kInterrupts) {
        SCOPED_TRACE(interrupt.name);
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
    }
}

}  // namespace

namespace {

TEST(KeyWait, StoppedFromTheKeyboardItRestoresTheModesAndWaitsAgainWhenContinued) {
    WaitingProgram program(true);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.reachWait()) << program.screen();
    program.type("\x1a");
    ASSERT_TRUE(program.awaitStop());
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));

    program.resume();
    ASSERT_TRUE(program.reachWait()) << "back in key mode after the continue";
    program.type("x");
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    EXPECT_EQ(program.unreadInput(), "");
}

}  // namespace
