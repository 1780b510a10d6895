// The edited read of each answer, on a pseudo-terminal that is the program's
// standard input, standard output and controlling terminal, in a session of
// its own.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/terminal_screen.hpp"

namespace {

using quendravo::testing::appendScreen;

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);
constexpr unsigned short kColumns = 80;

const std::string kFieldPrompt = "Inserire l'intensita' del campo magnetico (in Tesla): ";
const std::string kSpeedPrompt = "Inserire il valore della velocita' con la quale si muove la sbarra (in m/s): ";
const std::string kQuestion = "(s/n) ";
const std::string kInstantPrompt = "Indicare l'istante (sec.) del quale di vuole conoscere la corrispondente ddp: ";
const std::string kHint = "Premere un tasto per terminare.";
// With a speed of 10 and a length of 2, femmax is 20 times the field.
const std::string kFieldHalf = "La femmax e' pari a: 10 V";
const std::string kRestOfInputs = "10 2 1.7e-8 0.01\r";

const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kUp = "\x1b[A";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kXtermHome = "\x1b[1~";
const std::string kDeleteKey = "\x1b[3~";

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The program on a fresh 80-column pseudo-terminal, read from and written to
// as a user's terminal; or a shell there, with job control, to start it.
enum class Start { program, underShell, ignoringHangUps };

class ProgramOnTerminal {
public:
    explicit ProgramOnTerminal(const Start start = Start::program) {
        const winsize size{.ws_row = 30, .ws_col = kColumns, .ws_xpixel = 0, .ws_ypixel = 0};
        if (start == Start::ignoringHangUps) {
            std::array<char, 32> name{"/tmp/quendravo-err-XXXXXX"};
            errors_ = mkstemp(name.data());
            unlink(name.data());
        }
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0 || tcgetattr(master_, &modesBefore_) != 0 ||
            fcntl(master_, F_SETFD, FD_CLOEXEC) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (login_tty(slave) != 0) {
                _exit(126);
            }
            if (start == Start::ignoringHangUps) {
                // Still running once the terminal is gone, with standard
                // error in a file to tell what it made of that.
                std::signal(SIGHUP, SIG_IGN);
                if (errors_ < 0 || dup2(errors_, STDERR_FILENO) < 0) {
                    _exit(126);
                }
            }
            if (start == Start::underShell) {
                setenv("PS1", "$ ", 1);
                setenv("HISTFILE", "", 1);  // no history written anywhere
                execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
            }
            execl(QUENDRAVO_PROGRAM, QUENDRAVO_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(slave);
    }

    ProgramOnTerminal(const ProgramOnTerminal&) = delete;
    ProgramOnTerminal& operator=(const ProgramOnTerminal&) = delete;

    ~ProgramOnTerminal() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (const int end : {master_, errors_}) {
            if (end >= 0) {
                close(end);
            }
        }
    }

    bool started() const { return pid_ > 0; }
    const std::string& screen() const { return screen_; }
    const termios& modesBefore() const { return modesBefore_; }

    termios modesNow() const {
        termios now{};
        tcgetattr(master_, &now);
        return now;
    }

    // Reads the screen until it ends with `text` and the program reads in
    // the editor's modes.
    bool awaitRead(const std::string& text) {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            readScreen(20);
            if (screen_.ends_with(text) && (modesNow().c_lflag & ICANON) == 0) {
                return true;
            }
        }
        return false;
    }

    // Each piece as one burst, read by the program before the next comes.
    void type(const std::vector<std::string>& pieces) {
        for (const std::string& piece : pieces) {
            ASSERT_EQ(write(master_, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
            readScreen(60);
        }
    }

    void signal(const int number) const { kill(pid_, number); }

    // Standard error, when it went to a file.
    std::string errors() const {
        std::array<char, 4096> buffer{};
        const ssize_t count = pread(errors_, buffer.data(), buffer.size(), 0);
        return {buffer.data(), static_cast<std::size_t>(std::max<ssize_t>(count, 0))};
    }

    void hangUp() {
        close(master_);
        master_ = -1;
    }

    bool awaitStop() {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WUNTRACED | WNOHANG) == pid_ && WIFSTOPPED(status)) {
                return true;
            }
            readScreen(10);
        }
        return false;
    }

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

    // Answers the rest of the dialogue and ends the key wait.
    int finish(const std::string& answers) {
        type({answers});
        if (!awaitRead(kHint)) {
            return -1;
        }
        type({"x"});
        return awaitEnd();
    }

private:
    void readScreen(const int millis) { appendScreen(master_, millis, screen_); }

    int master_ = -1;
    int errors_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    termios modesBefore_{};
    std::string screen_;
};

struct EditCase {
    const char* name;
    std::vector<std::string> keys;  // typed at the field's prompt, each piece a burst
};

const EditCase kEdits[] = {
    {"typo mended with Left and an insertion", {"05", kLeft, ".", "\r"}},
    {"Home and an insertion", {".5", kHome, "0\r"}},
    {"Home and Ctrl-K", {"9", kHome, "\x0b", "0.5\r"}},
    {"Left and Ctrl-K", {"0.5abc", kLeft, kLeft, kLeft, "\x0b\r"}},
    {"Ctrl-U", {"abc", "\x15", "0.5\r"}},
    {"Ctrl-W", {"0.5 abc", "\x17\r"}},
    {"Ctrl-A and Ctrl-E", {"0.", "\x01", "\x05", "5\r"}},
    {"Backspace", {"0.56", "\x7f\r"}},
    {"xterm Home and Delete", {"x0.5", kXtermHome, kDeleteKey, "\r"}},
    {"Home, Right, End", {"05", kHome, kRight, ".", kEnd, "\r"}},
    {"Ctrl-D deletes under the cursor", {"0.x5", kLeft, kLeft, "\x04\r"}},
    {"a sequence split in two", {"05", "\x1b[", "D", ".\r"}},
    {"Ctrl-L", {"0.", "\x0c", "5\r"}},
};

TEST(LineEditing, EditsTheLineBeforeItIsTaken) {
    for (const EditCase& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        ProgramOnTerminal program;
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.awaitRead(kFieldPrompt)) << program.screen();
        program.type(edit.keys);
        ASSERT_TRUE(program.awaitRead(kSpeedPrompt)) << program.screen();
        const int status = program.finish(kRestOfInputs + "n\r");
        ASSERT_TRUE(WIFEXITED(status)) << status << program.screen();
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos) << program.screen();
        EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    }
}

TEST(LineEditing, UpRecallsAnEarlierInstant) {
    ProgramOnTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitRead(kFieldPrompt));
    program.type({"0.5 " + kRestOfInputs, "s\r"});
    ASSERT_TRUE(program.awaitRead(kInstantPrompt)) << program.screen();
    program.type({"1e-19\r", "s\r"});
    ASSERT_TRUE(program.awaitRead(kInstantPrompt)) << program.screen();
    // The answer "s" first, then the instant before it.
    program.type({kUp, kUp, "\r"});
    const int status = program.finish("n\r");
    ASSERT_TRUE(WIFEXITED(status)) << status;
    std::size_t readings = 0;
    for (std::size_t at = 0;
         (at = program.screen().find("Dopo 1e-19 sec. la ddp vale 4.85404 V", at)) != std::string::npos; ++at) {
        ++readings;
    }
    EXPECT_EQ(readings, 2U) << program.screen();
}

// The bytes typed reach the dialogue as they are: neither a character of
// several bytes nor a byte that is no character is dropped.
TEST(LineEditing, KeepsEveryByteTyped) {
    ProgramOnTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitRead(kFieldPrompt));
    program.type({"0.5\xc3\xa8\r"});
    ASSERT_TRUE(program.awaitRead(kFieldPrompt)) << program.screen();
    program.type(
        {"\xff"
         "0.5\r"});
    ASSERT_TRUE(program.awaitRead(kFieldPrompt)) << program.screen();
    program.type({"0.5\r"});
    ASSERT_TRUE(program.finish(kRestOfInputs + "n\r") >= 0);
    EXPECT_NE(program.screen().find("\"0.5??\" non e' un numero valido"), std::string::npos) << program.screen();
    EXPECT_NE(program.screen().find("\"?0.5\" non e' un numero valido"), std::string::npos) << program.screen();
    EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos);
}

TEST(LineEditing, SeveralNumbersOnALineLongerThanTheTerminalIsWide) {
    ProgramOnTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitRead(kFieldPrompt));
    // Past the 80th column, then mended at its start, in the row above.
    const std::string line = "9 10 2 1.7e-8 0.01" + std::string(20, ' ') + "n";
    program.type({line, kHome, kDeleteKey, "0.5", kEnd, "\r"});
    ASSERT_TRUE(program.awaitRead(kHint)) << program.screen();
    program.type({"x"});
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos) << program.screen();
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

TEST(LineEditing, CtrlDOnAnEmptyLineIsTheEndOfInput) {
    ProgramOnTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitRead(kFieldPrompt));
    program.type({"\x04"});
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(program.screen().find("l'input e' terminato prima che fossero inseriti tutti i valori"),
              std::string::npos);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

// A read ended by a signal, raised by a key typed (`typed`) or sent from
// outside (`typed` empty): the program ends by it, the modes put back first.
void expectEndedBySignal(const std::string& typed, const int signal) {
    SCOPED_TRACE(strsignal(signal));
    ProgramOnTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitRead(kFieldPrompt));
    program.type({"0.5"});
    if (typed.empty()) {
        program.signal(signal);
    } else {
        program.type({typed});
    }
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

TEST(LineEditing, SignalsEndTheProgramWithTheModesRestored) {
    expectEndedBySignal("\x03", SIGINT);
    expectEndedBySignal("\x1c", SIGQUIT);
    for (const int signal : {SIGTERM, SIGHUP, SIGUSR1, SIGALRM}) {
        expectEndedBySignal("", signal);
    }
}

// Stopped and continued, it edits the same line again, drawn afresh after
// the prompt.
TEST(LineEditing, StoppedAndContinuedItRedrawsTheSameLine) {
    for (const int stop : {SIGSTOP, SIGTSTP}) {
        SCOPED_TRACE(strsignal(stop));
        ProgramOnTerminal program;
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.awaitRead(kFieldPrompt));
        program.type({"0."});
        program.signal(stop);
        // A program that is its own session leader has no shell to stop it
        // for: the kernel drops its SIGTSTP, and the editor goes on at once.
        if (stop == SIGSTOP) {
            ASSERT_TRUE(program.awaitStop());
        }
        program.signal(SIGCONT);
        ASSERT_TRUE(program.awaitRead(kFieldPrompt + "0.")) << program.screen();
        program.type({"5\r"});
        ASSERT_TRUE(program.finish(kRestOfInputs + "n\r") >= 0);
        EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos) << program.screen();
        EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    }
}

// Ctrl-Z and fg from a shell, as a user does: the modes go back before the
// stop, and after fg the same line is edited again, drawn afresh.
TEST(LineEditing, StoppedFromTheKeyboardAndBroughtBackWithFg) {
    ProgramOnTerminal shell(Start::underShell);
    ASSERT_TRUE(shell.started());
    ASSERT_TRUE(shell.awaitRead("$ ")) << shell.screen();
    shell.type({std::string(QUENDRAVO_PROGRAM) + "\r"});
    ASSERT_TRUE(shell.awaitRead(kFieldPrompt)) << shell.screen();
    shell.type({"0.", "\x1a"});
    ASSERT_TRUE(shell.awaitRead("$ ")) << shell.screen();
    EXPECT_NE(shell.screen().find("Stopped"), std::string::npos) << shell.screen();
    shell.type({"fg\r"});
    ASSERT_TRUE(shell.awaitRead(kFieldPrompt + "0.")) << shell.screen();
    shell.type({"5\r", kRestOfInputs, "n\r"});
    ASSERT_TRUE(shell.awaitRead(kHint)) << shell.screen();
    shell.type({"x"});
    ASSERT_TRUE(shell.awaitRead("$ ")) << shell.screen();
    EXPECT_NE(shell.screen().find(kFieldHalf), std::string::npos) << shell.screen();
    shell.type({"exit\r"});
    EXPECT_GE(shell.awaitEnd(), 0);
}

// A terminal that hangs up at the answer makes a failed read, not a no.
TEST(LineEditing, ATerminalHangingUpIsNotTheEndOfInput) {
    ProgramOnTerminal program(Start::ignoringHangUps);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitRead(kFieldPrompt));
    program.type({"0.5 " + kRestOfInputs});
    ASSERT_TRUE(program.awaitRead(kQuestion));
    program.hangUp();
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(program.errors(), "\nquendravo: impossibile leggere l'input standard\n");
}

TEST(LineEditing, EachPromptIsShownOnceThenTheLine) {
    ProgramOnTerminal program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitRead(kFieldPrompt));
    program.type({"0.5 " + kRestOfInputs});
    ASSERT_TRUE(program.awaitRead(kQuestion));
    const std::string& screen = program.screen();
    EXPECT_EQ(screen.find(kFieldPrompt), screen.rfind(kFieldPrompt));
    EXPECT_NE(screen.find(kFieldPrompt + "0.5 10 2 1.7e-8 0.01\r\n"), std::string::npos) << screen;
}

}  // namespace
