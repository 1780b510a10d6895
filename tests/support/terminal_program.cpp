/*
 * Runs a program on a pseudoterminal so that a test can type to it, watch its screen, signal, stop
 * or crash it and see how it ended. The constructor prepares descriptors and modes, then forks;
 * the child becomes the program directly or supervises it as session leader. Terminal output
 * enters through readScreen, which gathers it in screen_ and lets answer feed a live Screen and
 * send its replies. awaitKeys, awaitShown, awaitStop and awaitEnd call readScreen in short turns
 * until a deadline, so the program does not stall on a full terminal meanwhile.
 */
#include "support/terminal_program.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

namespace quendravo::testing {

namespace {

using Clock = std::chrono::steady_clock;
// Far longer than any run needs, even under an emulator on a loaded machine.
constexpr auto kPatience = std::chrono::seconds(20);
// The height the program is told. Screen keeps more rows than this, since it never scrolls, and
// applies the limit only when it reports the cursor.
constexpr unsigned short kRows = 30;

// The name is removed at once; the file lives as long as a descriptor to it is open, so nothing is
// left behind. Returns -1 on failure.
int temporaryFile() {
    std::array<char, 32> name{"/tmp/quendravo-test-XXXXXX"};
    const int file = mkstemp(name.data());
    if (file >= 0) {
        unlink(name.data());
    }
    return file;
}

// Reads by explicit offset: the program writes through a descriptor that shares this file's
// position, and a plain read would move the place of its next write. An error counts as the end.
std::string readWhole(const int file) {
    std::string text;
    std::array<char, 4096> buffer{};
    for (off_t at = 0;;) {
        const ssize_t count = pread(file, buffer.data(), buffer.size(), at);
        if (count <= 0) {
            return text;
        }
        text.append(buffer.data(), static_cast<std::size_t>(count));
        at += count;
    }
}

std::string describeModes(const termios& modes) {
    std::ostringstream text;
    text << std::hex << "iflag " << modes.c_iflag << " oflag " << modes.c_oflag << " cflag " << modes.c_cflag
         << " lflag " << modes.c_lflag << " cc";
    for (const cc_t character : modes.c_cc) {
        // Without the cast a control character would be printed as itself instead of as a number.
        text << ' ' << static_cast<unsigned>(character);
    }
    text << std::dec << " speeds " << cfgetispeed(&modes) << ' ' << cfgetospeed(&modes);
    return text.str();
}

// A terminal that hangs up while the program waits in a read of it fails
// that read, but one that hung up before the read reads as ended. Once the
// prompt is out, the program's main thread can only go to sleep in the read
// that follows, so the hang-up waits for that, however slowly an emulator
// gets there.
void awaitAsleep(const pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    // Giving up is silent: the caller goes on with the hang-up after ten seconds in any case.
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < giveUp) {
        std::ifstream stat(path);
        std::string line;
        std::getline(stat, line);
        // The state follows the parenthesised command name.
        const std::size_t nameEnd = line.rfind(')');
        // In "12 (a b) S 1" the state stands two past the last parenthesis; the search is from the
        // right because a name may hold parentheses too. No parenthesis at all means the process
        // is gone.
        if (nameEnd == std::string::npos || (nameEnd + 2 < line.size() && line[nameEnd + 2] == 'S')) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

// A VT100's screen, as much of it as a line editor and a dialogue use.
class Screen {
public:
    explicit Screen(const int columns) : columns_(columns) {}

    // As xterm does at a resize: every row where it was, cut or widened
    // with blanks, the cursor on its row.
    void resize(const int columns) {
        columns_ = columns;
        for (std::string& row : rows_) {
            // What a narrower width cuts off is lost, and widening again brings back blanks.
            row.resize(static_cast<std::size_t>(columns), ' ');
        }
        column_ = std::min(column_, columns - 1);
        pendingWrap_ = false;
    }

    // What the terminal answers to the questions it was asked, taken.
    std::string takeAnswers() { return std::exchange(answers_, {}); }

    // Where in `bytes` a control sequence is cut off at their end, if one is.
    static std::size_t cutOff(const std::string& bytes, const std::size_t from) {
        // Only the last escape byte can begin an unfinished sequence, and one before `from` has
        // been dealt with already.
        const std::size_t at = bytes.rfind('\x1b');
        if (at == std::string::npos || at < from) {
            return bytes.size();
        }
        std::size_t end = at + 1;
        if (end < bytes.size() && bytes[end] == '[') {
            ++end;
            while (end < bytes.size() && isParameter(bytes[end])) {
                ++end;
            }
        }
        // A sequence is complete once a byte that is no parameter follows. If the bytes end in ESC
        // [ 1 2, the position of ESC is returned; with a C after them, the full size.
        return end >= bytes.size() ? at : bytes.size();
    }

    void write(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\x1b') {
                // control returns the index of the sequence's last byte, and the loop's own step
                // moves past it.
                i = control(bytes, i);
            } else if (c == '\r') {
                column_ = 0;
                pendingWrap_ = false;
            } else if (c == '\n') {
                // A line feed only goes down; going back to the margin takes a carriage return of
                // its own.
                ++row_;
                pendingWrap_ = false;
            } else if (c == '\b') {
                column_ = std::max(0, column_ - 1);
                pendingWrap_ = false;
            } else if (c == '\t') {
                // To the next multiple of 8, so from column 3 to 8, but never past the last
                // column.
                column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
            } else if (c != '\a' && c != '\0') {  // a bell, the padding of a slow terminal
                // The cast keeps bytes from 0x80 up from counting as negative, thus as control
                // characters. Each byte takes a cell, so a character of several bytes fills
                // several. Other control characters show as a question mark.
                put(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
            }
        }
    }

    // Every row at its full width, one after the other: a text wrapped at
    // the margin, by the terminal or by a line editor, reads on unbroken.
    [[nodiscard]] std::string grid() const {
        // Trailing blanks are kept, unlike in lines(), so column n of row r is at r * columns + n.
        std::string shown;
        for (const std::string& row : rows_) {
            shown += row;
        }
        return shown;
    }

    // The rows, each run of rows that the margin wrapped as one.
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> shown;
        std::string line;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            line += rows_[i];
            if (i < wrapped_.size() && wrapped_[i]) {
                continue;
            }
            // Blanks are trimmed from the joined line only, so those at a margin inside wrapped
            // text stay.
            const std::size_t end = line.find_last_not_of(' ');
            shown.push_back(end == std::string::npos ? "" : line.substr(0, end + 1));
            line.clear();
        }
        return shown;
    }

private:
    std::string& rowAt(const int row) {
        // Rows come into being when first touched, with blank ones for any the cursor skipped.
        while (static_cast<int>(rows_.size()) <= row) {
            rows_.emplace_back(static_cast<std::size_t>(columns_), ' ');
        }
        return rows_[static_cast<std::size_t>(row)];
    }

    void put(const char c) {
        // The wrap is put off until another character comes. With three columns, "abc" leaves the
        // cursor on c; a following d marks row 0 as wrapped and lands at the start of row 1.
        if (pendingWrap_) {
            // The row must exist before it can be marked, as the cursor may have moved to one not
            // yet written.
            rowAt(row_);
            wrapped_.resize(rows_.size());
            wrapped_[static_cast<std::size_t>(row_)] = true;
            column_ = 0;
            ++row_;
            pendingWrap_ = false;
        }
        rowAt(row_)[static_cast<std::size_t>(column_)] = c;
        if (column_ + 1 < columns_) {
            ++column_;
        } else {
            pendingWrap_ = true;
        }
    }

    // A control sequence from `at`; returns where it ends.
    std::size_t control(const std::string& bytes, std::size_t at) {
        if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
            return at + 1;  // ESC = and the like: nothing on screen
        }
        std::size_t end = at + 2;
        while (end < bytes.size() && isParameter(bytes[end])) {
            ++end;
        }
        // Cut off at the end of the bytes: the rest is swallowed. The live screen is spared this,
        // because answer holds such a piece back.
        if (end >= bytes.size()) {
            return end;
        }
        const std::string parameters = bytes.substr(at + 2, end - at - 2);
        const bool privateOne = !parameters.empty() && (parameters[0] == '?' || parameters[0] == '>');
        // A count that is missing or 0 means 1, and of several parameters the first is taken:
        // "2;5" gives 2.
        const int n = parameters.empty() || privateOne ? 1 : std::max(1, std::atoi(parameters.c_str()));
        pendingWrap_ = false;
        switch (bytes[end]) {
            case 'A':
                row_ = std::max(0, row_ - n);
                break;
            case 'B':
                // No lower limit: the rows are made when something is written there.
                row_ += n;
                break;
            case 'C':
                column_ = std::min(columns_ - 1, column_ + n);
                break;
            case 'D':
                column_ = std::max(0, column_ - n);
                break;
            case 'K':
                // From the cursor's own cell to the margin; the cursor stays where it is.
                std::fill(rowAt(row_).begin() + column_, rowAt(row_).end(), ' ');
                break;
            case 'J':
                std::fill(rowAt(row_).begin() + column_, rowAt(row_).end(), ' ');
                // The rows below are dropped rather than blanked, and their wrap marks with them,
                // so that wrapped_ never outgrows rows_.
                rows_.resize(static_cast<std::size_t>(row_) + 1);
                wrapped_.resize(std::min(wrapped_.size(), rows_.size()));
                break;
            case 'n':
                if (parameters == "6") {
                    // Reports count from 1: row_ 4 and column_ 0 answer "5;1". The row is held to
                    // the height the program was told, so row_ 34 is reported as 30.
                    answers_ += "\x1b[" + std::to_string(std::min<int>(row_, kRows - 1) + 1) + ";" +
                                std::to_string(column_ + 1) + "R";
                }
                break;
            case 'c':
                // The query for secondary device attributes, with its parameter omitted or zero;
                // the primary one, without ">", gets no reply.
                if (parameters == ">" || parameters == ">0") {
                    answers_ += "\x1b[>41;379;0c";
                }
                break;
            default:
                break;  // modes and attributes: nothing on screen
        }
        return end;
    }

    static bool isParameter(const char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == ';' || c == '?' || c == '>';
    }

    int columns_;
    // Replies wait here until takeAnswers empties it, so each is sent once.
    std::string answers_;
    // Counted from 0, and possibly beyond the rows made so far.
    int row_ = 0;
    int column_ = 0;
    // Set when the last column has been filled: the cursor still stands on it, and the next
    // character printed goes to a new row.
    bool pendingWrap_ = false;
    std::vector<std::string> rows_;
    // True for a row that ran on into the next. It can be shorter than rows_; a row without an
    // entry did not wrap.
    std::vector<bool> wrapped_;
};

// A failed step returns before the fork and leaves pid_ unset, so no program is running in that
// case. The order matters: size, modes and typed-ahead input are in place before the program can
// look at them.
TerminalProgram::TerminalProgram(Launch launch) : launch_(std::move(launch)) {
    if (launch_.answersLikeXterm) {
        live_ = std::make_shared<Screen>(launch_.columns);
    }
    // Under job control the leader reports a stop through the first pipe and waits on the second
    // for leave to go on. Both close on exec, so the program itself does not hold them.
    std::array<int, 2> stops{-1, -1};
    std::array<int, 2> resumes{-1, -1};
    if (launch_.underJobControl && (pipe2(stops.data(), O_CLOEXEC) != 0 || pipe2(resumes.data(), O_CLOEXEC) != 0)) {
        return;
    }
    if (launch_.output == Output::file) {
        output_ = temporaryFile();
        // A second descriptor for the child's side, so that this one can be closed after the fork
        // while output_ remains for reading.
        outputWriter_ = output_ >= 0 ? dup(output_) : -1;
    } else if (launch_.output == Output::pipe) {
        std::array<int, 2> ends{-1, -1};
        if (pipe2(ends.data(), O_CLOEXEC) == 0) {
            output_ = ends[0];
            outputWriter_ = ends[1];
        }
    }
    if (launch_.errorsToFile) {
        errors_ = temporaryFile();
    }
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        return;
    }
    const char* const name = ptsname(master_);
    // O_NOCTTY keeps the terminal from becoming that of the test process. This end stays open here
    // after the fork, so the master remains readable when the program has ended.
    slave_ = name == nullptr ? -1 : open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    const winsize size{.ws_row = kRows, .ws_col = launch_.columns, .ws_xpixel = 0, .ws_ypixel = 0};
    if (slave_ < 0 || ioctl(master_, TIOCSWINSZ, &size) != 0) {
        return;
    }
    // The modes are read before the program starts: it may change them
    // before this process runs again.
    if (launch_.modes) {
        termios modes{};
        tcgetattr(slave_, &modes);
        launch_.modes(modes);
        tcsetattr(slave_, TCSANOW, &modes);
    }
    if (tcgetattr(master_, &modesBefore_) != 0) {
        return;
    }
    // Written after the modes are set, since the terminal treats input by the modes in force when
    // it arrives. A partial write counts as failure.
    if (!launch_.typedAhead.empty() && write(master_, launch_.typedAhead.data(), launch_.typedAhead.size()) !=
                                           static_cast<ssize_t>(launch_.typedAhead.size())) {
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        // A new session has no controlling terminal, and only a session leader without one can
        // take it by TIOCSCTTY.
        setsid();
        if (launch_.controllingTerminal && ioctl(slave_, TIOCSCTTY, 0) != 0) {
            // The child's exit statuses tell its failures apart: 126 for the preparations, 127 for
            // the exec, 125 for the supervision.
            _exit(126);
        }
        if (launch_.underJobControl) {
            // Neither this nor becomeProgram returns, so the child never runs the parent's code
            // below.
            superviseProgram(stops[1], resumes[0]);
        }
        becomeProgram();
    }
    // While this process held the writing end, a reader of the pipe would never see it end.
    if (outputWriter_ >= 0) {
        close(outputWriter_);
        outputWriter_ = -1;
    }
    if (launch_.underJobControl) {
        close(stops[1]);
        close(resumes[0]);
        stops_ = stops[0];
        resumes_ = resumes[1];
    }
    // Under job control this is the session leader, not the program, which is the leader's child.
    pid_ = child;
}

TerminalProgram::~TerminalProgram() {
    // Once reaped, the number may belong to another process and must not be signalled.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (const int end : {master_, slave_, output_, outputWriter_, errors_, stops_, resumes_}) {
        if (end >= 0) {
            close(end);
        }
    }
}

void TerminalProgram::becomeProgram() const {
    // Tests that crash the program on purpose should leave no core files.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    setenv("TERM", launch_.term.c_str(), 1);
    // The sanitizers' handlers of faults would stand in for the program's own.
    for (const char* const name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* const given = std::getenv(name);
        // The options already given come first and these are added after a colon, so that on a
        // conflict the later ones apply.
        std::string options = given == nullptr || *given == '\0' ? "" : std::string(given) + ":";
        options += "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
        setenv(name, options.c_str(), 1);
    }
    int input = slave_;
    if (launch_.input == Input::file) {
        input = open(launch_.inputFile.c_str(), O_RDONLY);
    } else if (launch_.input == Input::terminalReadOnly) {
        // Opened anew by name, because a duplicate of slave_ would keep its permission to write.
        input = open(ptsname(master_), O_RDONLY);
    }
    const int outputEnd = outputWriter_ >= 0 ? outputWriter_ : slave_;
    const int errorsEnd = errors_ >= 0 ? errors_ : slave_;
    // dup2 clears close-on-exec on the copies: the three standard descriptors pass to the program
    // while slave_ and the pipes close.
    if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(outputEnd, STDOUT_FILENO) < 0 ||
        dup2(errorsEnd, STDERR_FILENO) < 0) {
        _exit(126);
    }
    // The flag belongs to the open file, not to the descriptor: when input is a duplicate of
    // slave_, whatever else shares that opening becomes non-blocking too.
    if (launch_.nonBlockingInput && fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK) != 0) {
        _exit(126);
    }
    // Ignored signals and the signal mask survive the exec, whereas handlers would not, so both
    // can be arranged here.
    if (launch_.ignoredSignal != 0) {
        std::signal(launch_.ignoredSignal, SIG_IGN);
    }
    if (launch_.blockedSignal != 0) {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, launch_.blockedSignal);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
    }
    // One more than the words, for the null pointer that ends the list.
    std::vector<char*> argv(launch_.command.size() + 1, nullptr);
    std::transform(launch_.command.begin(), launch_.command.end(), argv.begin(),
                   [](const std::string& word) { return const_cast<char*>(word.c_str()); });
    execvp(argv[0], argv.data());
    _exit(127);
}

// The session leader's part under job control. The program's end is
// mirrored in the leader's own, so the test reads it from the leader.
void TerminalProgram::superviseProgram(const int stops, const int resumes) const {
    std::signal(SIGTTOU, SIG_IGN);  // handing the terminal to a group, from outside it
    const pid_t program = fork();
    if (program == 0) {
        // Leader and child both set the group, so it exists before either hands it the terminal,
        // whichever runs first.
        setpgid(0, 0);
        tcsetpgrp(slave_, getpid());
        // Put back because an ignored signal would stay ignored across the exec. It comes after
        // tcsetpgrp, which would otherwise stop the child.
        std::signal(SIGTTOU, SIG_DFL);
        becomeProgram();
    }
    setpgid(program, program);
    tcsetpgrp(slave_, program);
    for (;;) {
        int status = 0;
        // WUNTRACED makes a stop of the program return here too, not only its end.
        if (waitpid(program, &status, WUNTRACED) != program) {
            _exit(125);
        }
        if (WIFEXITED(status)) {
            _exit(WEXITSTATUS(status));
        }
        if (WIFSIGNALED(status)) {
            // Dying of the same signal gives the test the same wait status as the program's own. A
            // signal inherited as ignored would not end the leader, hence the default first.
            std::signal(WTERMSIG(status), SIG_DFL);
            raise(WTERMSIG(status));
            // Reached when the signal does not end the process after all.
            // cppcheck-suppress unreachableCode
            _exit(125);
        }
        char go = 0;
        // Blocks until the test calls resume. If the test closes its end, the read returns 0 and
        // the leader exits.
        if (write(stops, "S", 1) != 1 || read(resumes, &go, 1) != 1) {
            _exit(125);
        }
        // The terminal goes back before the signal to continue, as a shell does it; a group woken
        // in the background would be stopped again at its next read.
        tcsetpgrp(slave_, program);
        kill(-program, SIGCONT);
    }
}

// Asked through the master, which on Linux gives the modes of the program's side. If the call
// fails, all fields are zero.
termios TerminalProgram::modesNow() const {
    termios now{};
    tcgetattr(master_, &now);
    return now;
}

// Returns once nothing has come for `millis`, not after `millis` in total: each lot read starts
// the wait again. With 0 it takes what is already there.
void TerminalProgram::readScreen(const int millis) {
    if (master_ < 0) {
        return;
    }
    pollfd readable{.fd = master_, .events = POLLIN, .revents = 0};
    while (poll(&readable, 1, millis) > 0 && (readable.revents & POLLIN) != 0) {
        std::array<char, 4096> buffer{};
        const ssize_t count = read(master_, buffer.data(), buffer.size());
        if (count <= 0) {
            return;
        }
        screen_.append(buffer.data(), static_cast<std::size_t>(count));
        answer();
    }
}

// The live screen given what came since it was last given any, a control
// sequence cut off at the end kept for later, and its answers sent.
void TerminalProgram::answer() {
    if (!live_) {
        return;
    }
    // fed_ is the place in screen_ up to which the live screen has been given the bytes. A
    // sequence cut off stays beyond it and is looked at again with the next lot.
    const std::size_t end = Screen::cutOff(screen_, fed_);
    live_->write(screen_.substr(fed_, end - fed_));
    fed_ = end;
    const std::string answers = live_->takeAnswers();
    if (!answers.empty()) {
        // The program receives the replies as input, just as if they had been typed.
        ASSERT_EQ(write(master_, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    }
}

std::string TerminalProgram::shownNow() const { return live_ ? live_->grid() : std::string(); }

bool TerminalProgram::awaitKeys(const std::string& text) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        readScreen(20);
        // The prompt alone is not enough: until canonical mode is off, the terminal itself would
        // edit and hold back the keys.
        if (screen_.ends_with(text) && (modesNow().c_lflag & ICANON) == 0) {
            return true;
        }
    }
    return false;
}

// Looks through all the raw bytes since the start, so a text shown long ago counts, and one with
// control sequences inside it is not found.
bool TerminalProgram::awaitShown(const std::string& text) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline && screen_.find(text) == std::string::npos) {
        readScreen(20);
    }
    return screen_.find(text) != std::string::npos;
}

// For output through a pipe. What is read is gone from the pipe, so it is kept in outputRead_,
// which output() puts first.
bool TerminalProgram::awaitOutput(const std::string& text) {
    const auto deadline = Clock::now() + kPatience;
    pollfd readable{.fd = output_, .events = POLLIN, .revents = 0};
    while (Clock::now() < deadline && outputRead_.find(text) == std::string::npos) {
        if (poll(&readable, 1, 20) > 0) {
            std::array<char, 4096> buffer{};
            const ssize_t count = read(output_, buffer.data(), buffer.size());
            if (count <= 0) {
                break;
            }
            outputRead_.append(buffer.data(), static_cast<std::size_t>(count));
        }
    }
    return outputRead_.find(text) != std::string::npos;
}

void TerminalProgram::type(const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        ASSERT_EQ(write(master_, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
        // Waits for 60 ms of quiet after each piece, giving the program time to react before the
        // next one.
        readScreen(60);
    }
}

// Unlike type, reads nothing afterwards; the reaction waits in the terminal for the next
// readScreen.
void TerminalProgram::press(const std::string& bytes) const {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void TerminalProgram::signal(const int number) const { kill(pid_, number); }

// A negative number addresses the whole group that has the terminal at this moment, which under
// job control is the program's and not the leader's.
void TerminalProgram::signalForeground(const int number) const { kill(-tcgetpgrp(master_), number); }

void TerminalProgram::setModes(const termios& modes) const { ASSERT_EQ(tcsetattr(master_, TCSANOW, &modes), 0); }

void TerminalProgram::resize(const unsigned short columns) const {
    const winsize size{.ws_row = kRows, .ws_col = columns, .ws_xpixel = 0, .ws_ypixel = 0};
    // The screen changes before the ioctl, which sends SIGWINCH: the program's redrawing must meet
    // the new width.
    if (live_) {
        live_->resize(columns);
    }
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
}

void TerminalProgram::hangUp() {
    awaitAsleep(pid_);
    close(master_);
    // Marks the end as closed, so that readScreen returns at once and the destructor does not
    // close the number again.
    master_ = -1;
}

namespace {

// Where `library` starts in the process `pid` ("self" for this one), from
// its memory map.
std::optional<std::uintptr_t> libraryStart(const std::string& pid, const std::string& library) {
    std::ifstream maps("/proc/" + pid + "/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range;
        std::string permissions;
        std::string offset;
        std::string device;
        std::string inode;
        std::string path;
        fields >> range >> permissions >> offset >> device >> inode >> path;
        // A library is mapped in several pieces; the one at file offset 0 is its start. From a
        // range "7f10a000-7f12c000" the part before the dash is read as hexadecimal.
        if (path == library && std::stoull(offset, nullptr, 16) == 0) {
            return std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uintptr_t> TerminalProgram::addressInProgram(const char* const function) const {
    // The C library's own function, not a sanitizer's stand-in for it.
    void* const library = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    void* const address = library == nullptr ? nullptr : dlsym(library, function);
    if (library != nullptr) {
        dlclose(library);  // still loaded, as this program's own C library
    }
    // dladdr names the file the function was loaded from; realpath then gives it without links, as
    // the memory map spells it.
    Dl_info found{};
    if (address == nullptr || dladdr(address, &found) == 0 || found.dli_fname == nullptr) {
        return std::nullopt;
    }
    std::array<char, PATH_MAX> path{};
    if (realpath(found.dli_fname, path.data()) == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::uintptr_t> own = libraryStart("self", path.data());
    const std::optional<std::uintptr_t> theirs = libraryStart(std::to_string(pid_), path.data());
    if (!own || !theirs) {
        return std::nullopt;
    }
    // Both processes map the same file at different places, but a function's distance from the
    // start is the same: 0x450 past the start here is 0x450 past theirs.
    return *theirs + (reinterpret_cast<std::uintptr_t>(address) - *own);
}

// Overwrites the first bytes of the function in the running process, so the fault happens when the
// program next calls it. The change stays in that process's memory; the library's file is
// untouched.
bool TerminalProgram::plantFault(const char* const function, const std::string& code) const {
    const std::optional<std::uintptr_t> target = addressInProgram(function);
    const int memory = target ? open(("/proc/" + std::to_string(pid_) + "/mem").c_str(), O_RDWR | O_CLOEXEC) : -1;
    if (memory < 0) {
        return false;
    }
    const bool written =
        pwrite(memory, code.data(), code.size(), static_cast<off_t>(*target)) == static_cast<ssize_t>(code.size());
    close(memory);
    return written;
}

bool TerminalProgram::awaitStop() {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        readScreen(0);
        // The program is then a grandchild, whose stops this process cannot wait for, so the
        // leader's byte stands for them.
        if (launch_.underJobControl) {
            pollfd stopped{.fd = stops_, .events = POLLIN, .revents = 0};
            char event = 0;
            if (poll(&stopped, 1, 10) > 0 && read(stops_, &event, 1) == 1) {
                readScreen(0);  // what it wrote before it stopped
                return event == 'S';
            }
        } else if (int status = 0; waitpid(pid_, &status, WUNTRACED | WNOHANG) == pid_ && WIFSTOPPED(status)) {
            readScreen(0);
            return true;
        } else {
            readScreen(10);
        }
    }
    return false;
}

void TerminalProgram::resume() const {
    if (launch_.underJobControl) {
        ASSERT_EQ(write(resumes_, "C", 1), 1);
    } else {
        kill(pid_, SIGCONT);
    }
}

bool TerminalProgram::stillRunning() {
    // Reaps at most once and keeps the status in status_ for awaitEnd; from then on the destructor
    // leaves the process alone.
    if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
        reaped_ = true;
    }
    return !reaped_;
}

// Returns the raw wait status, to be taken apart with WIFEXITED and the like, or -1 if the program
// is still running when patience ends.
int TerminalProgram::awaitEnd() {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        if (!stillRunning()) {
            // The last things written may still be in the terminal after the process has ended.
            readScreen(0);
            return status_;
        }
        readScreen(10);
    }
    return -1;
}

std::string TerminalProgram::output() const {
    if (launch_.output == Output::file) {
        return readWhole(output_);
    }
    std::string written = outputRead_;
    std::array<char, 4096> buffer{};
    // Reads until the pipe's last writer closes it, so it waits for a program still running. What
    // it finds is returned but not added to outputRead_.
    for (ssize_t count = 0; (count = read(output_, buffer.data(), buffer.size())) > 0;) {
        written.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return written;
}

std::string TerminalProgram::errors() const { return readWhole(errors_); }

// Takes what the program left unread, which uses it up. It also leaves the terminal's modes
// changed, so modes to be compared must be fetched beforehand.
std::string TerminalProgram::unreadInput() const {
    termios peek = modesNow();
    // In canonical mode a line without its end could not be read at all.
    peek.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    // With both at 0 a read returns immediately, and 0 bytes mean that nothing is left.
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

std::vector<PlantedFault> plantableFaults() {
#if defined(__x86_64__)
    // Gives the codes that need no address the same shape as the one that does: a function of
    // abort's address, here ignored.
    const auto fixed = [](const std::string& code) { return [code](std::uintptr_t /*abort*/) { return code; }; };
    return {
        {"illegal instruction", SIGILL, fixed("\x0f\x0b")},                       // ud2
        {"breakpoint", SIGTRAP, fixed("\xcc")},                                   // int3
        {"privileged instruction", SIGSEGV, fixed("\xf4")},                       // hlt
        {"division by zero", SIGFPE, fixed(std::string("\x31\xc0\xf7\xf0", 4))},  // xor eax, eax; div eax
        // movabs rax, abort; jmp rax: what an assertion or std::terminate does.
        {"abort", SIGABRT,
         [](const std::uintptr_t abort) {
             std::string code = "\x48\xb8";
             // The address goes in lowest byte first, as the instruction expects: 0x1234 becomes
             // 34 12 and six zero bytes.
             for (int shift = 0; shift < 64; shift += 8) {
                 code += static_cast<char>((abort >> shift) & 0xffU);
             }
             return code + "\xff\xe0";
         }},
    };
#else
    // The codes are x86-64 instructions, so other processors have none to plant.
    return {};
#endif
}

namespace {

// SIGTERM as TERM, a real-time signal as RTMIN+n.
std::string signalName(const int signal) {
    if (signal >= SIGRTMIN && signal <= SIGRTMAX) {
        return "RTMIN+" + std::to_string(signal - SIGRTMIN);
    }
    const char* const name = sigabbrev_np(signal);
    return name == nullptr ? std::to_string(signal) : name;
}

}  // namespace

std::vector<EndingSignal> endingSignals() {
    std::vector<int> signals{SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,   SIGVTALRM,
                             SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGIO,   SIGPWR,  SIGSTKFLT, SIGILL,
                             SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,  SIGSEGV, SIGSYS};
    // A loop, because the C library settles the bounds of the real-time signals at run time.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        signals.push_back(signal);
    }
    // These two come from the keyboard: the terminal turns the byte into the signal. The rows
    // after them have no key, shown by a null pointer, and are sent directly.
    std::vector<EndingSignal> rows{{"ctrl-c", "\x03", SIGINT}, {"ctrl-backslash", "\x1c", SIGQUIT}};
    std::transform(signals.begin(), signals.end(), std::back_inserter(rows), [](const int signal) {
        return EndingSignal{signalName(signal), nullptr, signal};
    });
    return rows;
}

::testing::AssertionResult sameModes(const termios& found, const termios& expected) {
    // Compared member by member, since the bytes of the whole structure could include padding. The
    // line discipline's number is not compared.
    if (found.c_iflag == expected.c_iflag && found.c_oflag == expected.c_oflag && found.c_cflag == expected.c_cflag &&
        found.c_lflag == expected.c_lflag && std::memcmp(found.c_cc, expected.c_cc, sizeof found.c_cc) == 0 &&
        cfgetispeed(&found) == cfgetispeed(&expected) && cfgetospeed(&found) == cfgetospeed(&expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << describeModes(found) << "\nwhere expected\n" << describeModes(expected);
}

std::vector<std::string> screenLines(const std::string& written, const int columns) {
    Screen screen(columns);
    screen.write(written);
    return screen.lines();
}

std::string screenText(const std::string& written, const int columns) {
    Screen screen(columns);
    screen.write(written);
    return screen.grid();
}

int timesShown(const std::string& shown, const std::string& text) {
    int times = 0;
    // Moves on by one character, so overlapping places count: "aa" is found twice in "aaa".
    for (std::size_t at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1)) {
        ++times;
    }
    return times;
}

}  // namespace quendravo::testing
