#pragma once

#include <sys/types.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quendravo::testing {

// Where the program's standard input comes from.
enum class Input {
    terminal,          // the pseudo-terminal, as for a user
    terminalReadOnly,  // the same, opened for reading only (`quendravo < /dev/tty`)
    file,              // a file (Launch::inputFile)
};

// Where its standard output goes.
enum class Output { terminal, file, pipe };

struct Launch {
    std::vector<std::string> command = {};  // the program, after the emulator of a cross build if any
    Input input = Input::terminal;
    std::string inputFile = {};
    Output output = Output::terminal;
    bool errorsToFile = false;  // standard error in a file, otherwise on the terminal
    // Whether the pseudo-terminal is the program's controlling terminal; a
    // program without one gets no signal when it hangs up.
    bool controllingTerminal = true;
    // A minimal shell as the session leader: the program runs in a process
    // group of its own in the foreground, so that a stop from the keyboard
    // stops it, and the shell tells the test of each stop and continues the
    // program when asked. Unlike a real shell it leaves the terminal's modes
    // alone, so what the test sees is the program's own doing.
    bool underJobControl = false;
    std::string term = "vt100";
    unsigned short columns = 80;
    std::function<void(termios&)> modes = {};  // the user's changes to the terminal's modes, made before the start
    int ignoredSignal = 0;                     // left ignored, or blocked, by whoever started it
    int blockedSignal = 0;
    std::string typedAhead = {};    // typed before the program starts
    bool nonBlockingInput = false;  // standard input left O_NONBLOCK by whoever started it
    // The terminal answers questions for the cursor's place (ESC [ 6 n) and
    // for its kind (ESC [ > c) as xterm does, from a screen kept as the
    // program writes, whose rows stay where they are, cut, at a resize.
    bool answersLikeXterm = false;
};

class Screen;

// The real program on a fresh pseudo-terminal, in a session of its own, so
// that it can never wait on the terminal of whoever runs the tests.
class TerminalProgram {
public:
    explicit TerminalProgram(Launch launch);
    ~TerminalProgram();
    TerminalProgram(const TerminalProgram&) = delete;
    TerminalProgram& operator=(const TerminalProgram&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    [[nodiscard]] pid_t pid() const { return pid_; }
    // Everything the program wrote to its terminal so far.
    [[nodiscard]] const std::string& screen() const { return screen_; }
    // The modes as the user left them before the program started.
    [[nodiscard]] const termios& modesBefore() const { return modesBefore_; }
    [[nodiscard]] termios modesNow() const;

    // Reads the screen until it ends with `text` and the terminal is out of
    // line mode (the program reads keys, edited or at the key wait).
    bool awaitKeys(const std::string& text);
    // Reads the screen until it shows `text`, wherever.
    bool awaitShown(const std::string& text);
    // Reads standard output, a pipe, until it shows `text`.
    bool awaitOutput(const std::string& text);
    // Each piece as one burst, read by the program before the next comes.
    void type(const std::vector<std::string>& pieces);
    // The bytes typed at once, the screen left unread.
    void press(const std::string& bytes) const;
    void readScreen(int millis);
    // The screen as it stands now, every row at its width one after the
    // other; only where the terminal answers like xterm.
    [[nodiscard]] std::string shownNow() const;

    void signal(int number) const;
    // Under job control the program is not the session leader but the
    // terminal's foreground group.
    void signalForeground(int number) const;
    void setModes(const termios& modes) const;
    void resize(unsigned short columns) const;
    void hangUp();

    // Where the C library's `function` stands in the program's memory.
    [[nodiscard]] std::optional<std::uintptr_t> addressInProgram(const char* function) const;
    // Makes the program fault where it runs next: the first bytes of the C
    // library's `function` in the program replaced with `code`, machine
    // code of this platform. False where that cannot be done.
    [[nodiscard]] bool plantFault(const char* function, const std::string& code) const;

    // Whether the program stopped within the time allowed; under job
    // control, as the shell tells.
    bool awaitStop();
    void resume() const;
    [[nodiscard]] bool stillRunning();
    // The wait status once the program has ended, or -1 if it did not.
    int awaitEnd();
    // Standard output or standard error when they do not go to the terminal.
    [[nodiscard]] std::string output() const;
    [[nodiscard]] std::string errors() const;
    // What the program left in the terminal's input for whoever reads next.
    [[nodiscard]] std::string unreadInput() const;

private:
    [[noreturn]] void becomeProgram() const;
    [[noreturn]] void superviseProgram(int stops, int resumes) const;
    void answer();

    Launch launch_;
    int master_ = -1;
    int slave_ = -1;
    int output_ = -1;
    int outputWriter_ = -1;
    int errors_ = -1;
    int stops_ = -1;
    int resumes_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    termios modesBefore_{};
    std::string screen_;
    std::string outputRead_;
    std::shared_ptr<Screen> live_;
    std::size_t fed_ = 0;  // how much of the screen the live one was given
};

// A fault the program can be made to raise itself, in the C library's
// function that it calls next.
struct PlantedFault {
    const char* name;
    int signal;
    // The machine code, given where abort() stands in the program.
    std::function<std::string(std::uintptr_t)> code;
};

inline void PrintTo(const PlantedFault& fault, std::ostream* out) { *out << fault.name; }

// This platform's faults; none where they are not known. A bus error is
// not among them: the one a program can raise itself on x86-64 (alignment
// checking) stays on in its handler too.
std::vector<PlantedFault> plantableFaults();

// A signal that ends the program, raised by a key typed or sent from outside.
struct EndingSignal {
    std::string name;
    const char* typed;  // nullptr: the signal is sent from outside
    int signal;
};

inline void PrintTo(const EndingSignal& row, std::ostream* out) { *out << row.name; }

// Every signal whose default action ends a program (signal(7)), the
// real-time ones included, SIGKILL aside, sent from outside; and Ctrl-C and
// Ctrl-\ typed.
std::vector<EndingSignal> endingSignals();

::testing::AssertionResult sameModes(const termios& found, const termios& expected);

// The lines a terminal of `columns` columns shows after `written` (a VT100
// as terminfo describes it: it wraps at the margin and knows the cursor
// movements libedit uses), from the first row written, the rows of a line
// that the margin wrapped joined; a control character it does not know
// stands as `?`.
std::vector<std::string> screenLines(const std::string& written, int columns);

// The same screen as one text, every row at its full width one after the
// other, so that a text wrapped at the margin reads on unbroken.
std::string screenText(const std::string& written, int columns);

// How many times `text` stands in `shown`.
int timesShown(const std::string& shown, const std::string& text);

}  // namespace quendravo::testing
