// The edited read of each answer, on a pseudo-terminal that is the program's
// standard input, standard output and controlling terminal, in a session of
// its own.

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "key_wait_test_names.hpp"
#include "support/terminal_program.hpp"

namespace {

using quendravo::testing::Input;
using quendravo::testing::Launch;
using quendravo::testing::Output;
using quendravo::testing::sameModes;
using quendravo::testing::screenLines;
using quendravo::testing::screenText;
using quendravo::testing::TerminalProgram;
using quendravo::testing::timesShown;

const std::string kFieldPrompt = "Inserire l'intensita' del campo magnetico (in Tesla): ";
const std::string kSpeedPrompt = "Inserire il valore della velocita' con la quale si muove la sbarra (in m/s): ";
const std::string kLengthPrompt = "Quanti metri e' lunga la sbarra? ";
const std::string kResistivityPrompt = "Quanto vale il coefficiente di resistivita' ro (in ohm * m) della sbarra? ";
const std::string kRadiusPrompt = "Inserire la lunghezza del raggio (in m): ";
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

// The program on a fresh pseudo-terminal that is its standard input,
// standard output and controlling terminal.
Launch edited(Launch launch = {}) {
    launch.command = {QUENDRAVO_PROGRAM};
    return launch;
}

// Answers the rest of the dialogue and ends the key wait.
int finish(TerminalProgram& program, const std::string& answers) {
    program.type({answers});
    if (!program.awaitKeys(kHint)) {
        return -1;
    }
    program.type({"x"});
    return program.awaitEnd();
}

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
        TerminalProgram program(edited());
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.awaitKeys(kFieldPrompt)) << program.screen();
        program.type(edit.keys);
        ASSERT_TRUE(program.awaitKeys(kSpeedPrompt)) << program.screen();
        const int status = finish(program, kRestOfInputs + "n\r");
        ASSERT_TRUE(WIFEXITED(status)) << status << program.screen();
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos) << program.screen();
        EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    }
}

TEST(LineEditing, UpRecallsAnEarlierInstant) {
    TerminalProgram program(edited());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5 " + kRestOfInputs, "s\r"});
    ASSERT_TRUE(program.awaitKeys(kInstantPrompt)) << program.screen();
    program.type({"1e-19\r", "s\r"});
    ASSERT_TRUE(program.awaitKeys(kInstantPrompt)) << program.screen();
    // The answer "s" first, then the instant before it.
    program.type({kUp, kUp, "\r"});
    const int status = finish(program, "n\r");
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
    TerminalProgram program(edited());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5\xc3\xa8\r"});
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt)) << program.screen();
    program.type(
        {"\xff"
         "0.5\r"});
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt)) << program.screen();
    program.type({"0.5\r"});
    ASSERT_TRUE(finish(program, kRestOfInputs + "n\r") >= 0);
    EXPECT_NE(program.screen().find("\"0.5??\" non e' un numero valido"), std::string::npos) << program.screen();
    EXPECT_NE(program.screen().find("\"?0.5\" non e' un numero valido"), std::string::npos) << program.screen();
    EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos);
}

TEST(LineEditing, SeveralNumbersOnALineLongerThanTheTerminalIsWide) {
    TerminalProgram program(edited());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    // Past the 80th column, then mended at its start, in the row above.
    const std::string line = "9 10 2 1.7e-8 0.01" + std::string(20, ' ') + "n";
    program.type({line, kHome, kDeleteKey, "0.5", kEnd, "\r"});
    ASSERT_TRUE(program.awaitKeys(kHint)) << program.screen();
    program.type({"x"});
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos) << program.screen();
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

TEST(LineEditing, CtrlDOnAnEmptyLineIsTheEndOfInput) {
    TerminalProgram program(edited());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"\x04"});
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(program.screen().find("l'input e' terminato prima che fossero inseriti tutti i valori"),
              std::string::npos);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

// A read ended by a signal, raised by a key typed or sent from outside:
// the program ends by it, the modes put back first.
class LineEditingEndedBySignal : public testing::TestWithParam<quendravo::testing::EndingSignal> {};

TEST_P(LineEditingEndedBySignal, TheModesAreRestoredAndTheSignalEndsTheProgram) {
    const quendravo::testing::EndingSignal& row = GetParam();
    TerminalProgram program(edited());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5"});
    if (row.typed != nullptr) {
        program.type({row.typed});
    } else {
        program.signal(row.signal);
    }
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), row.signal);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Signals, LineEditingEndedBySignal, testing::ValuesIn(quendravo::testing::endingSignals()),
                         rowName<quendravo::testing::EndingSignal>);

// Stopped and continued, it edits the same line again, drawn afresh after
// the prompt.
TEST(LineEditing, StoppedAndContinuedItRedrawsTheSameLine) {
    for (const int stop : {SIGSTOP, SIGTSTP}) {
        SCOPED_TRACE(strsignal(stop));
        TerminalProgram program(edited());
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
        program.type({"0."});
        program.signal(stop);
        // A program that is its own session leader has no shell to stop it
        // for: the kernel drops its SIGTSTP, and the editor goes on at once.
        if (stop == SIGSTOP) {
            ASSERT_TRUE(program.awaitStop());
        }
        program.resume();
        ASSERT_TRUE(program.awaitKeys(kFieldPrompt + "0.")) << program.screen();
        program.type({"5\r"});
        ASSERT_TRUE(finish(program, kRestOfInputs + "n\r") >= 0);
        EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos) << program.screen();
        EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    }
}

// Ctrl-Z and fg from a shell, as a user does: the modes go back before the
// stop, and after fg the same line is edited again, drawn afresh.
TEST(LineEditing, StoppedFromTheKeyboardAndBroughtBackWithFg) {
    TerminalProgram shell(
        Launch{.command = {"/usr/bin/env", "PS1=$ ", "HISTFILE=", "/bin/bash", "--norc", "--noprofile", "-i"}});
    ASSERT_TRUE(shell.started());
    ASSERT_TRUE(shell.awaitKeys("$ ")) << shell.screen();
    shell.type({std::string(QUENDRAVO_PROGRAM) + "\r"});
    ASSERT_TRUE(shell.awaitKeys(kFieldPrompt)) << shell.screen();
    shell.type({"0.", "\x1a"});
    ASSERT_TRUE(shell.awaitKeys("$ ")) << shell.screen();
    EXPECT_NE(shell.screen().find("Stopped"), std::string::npos) << shell.screen();
    shell.type({"fg\r"});
    ASSERT_TRUE(shell.awaitKeys(kFieldPrompt + "0.")) << shell.screen();
    shell.type({"5\r", kRestOfInputs, "n\r"});
    ASSERT_TRUE(shell.awaitKeys(kHint)) << shell.screen();
    shell.type({"x"});
    ASSERT_TRUE(shell.awaitKeys("$ ")) << shell.screen();
    EXPECT_NE(shell.screen().find(kFieldHalf), std::string::npos) << shell.screen();
    shell.type({"exit\r"});
    EXPECT_GE(shell.awaitEnd(), 0);
}

// A terminal that hangs up at the answer makes a failed read, not a no.
TEST(LineEditing, ATerminalHangingUpIsNotTheEndOfInput) {
    // Still running once the terminal is gone, with standard error in a
    // file to tell what it made of that.
    TerminalProgram program(edited({.errorsToFile = true, .ignoredSignal = SIGHUP}));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5 " + kRestOfInputs});
    ASSERT_TRUE(program.awaitKeys(kQuestion));
    program.hangUp();
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(program.errors(), "\nquendravo: impossibile leggere l'input standard\n");
}

TEST(LineEditing, EachPromptIsShownOnceThenTheLine) {
    TerminalProgram program(edited());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5 " + kRestOfInputs});
    ASSERT_TRUE(program.awaitKeys(kQuestion));
    const std::string& screen = program.screen();
    EXPECT_EQ(screen.find(kFieldPrompt), screen.rfind(kFieldPrompt));
    EXPECT_NE(screen.find(kFieldPrompt + "0.5 10 2 1.7e-8 0.01\r\n"), std::string::npos) << screen;
}

// What the dialogue made of its input: its refusals and its results, from
// the lines a terminal or a file shows, in an order of their own (standard
// error and standard output go to different files from a pipe).
std::vector<std::string> outcomes(const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        for (const char* const mark : {"quendravo: ", "La femmax", "Dopo "}) {
            if (const std::size_t at = line.find(mark); at != std::string::npos) {
                found.push_back(line.substr(at));
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        std::string line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

struct ByteCase {
    const char* name;
    std::string bytes;  // typed between 0.5 and 1
    std::string shown;  // as the line shows them; empty: a blank to the next tab stop
};

const ByteCase kBytes[] = {
    {"tab", "\t", ""},
    {"ctrl-g", "\x07", "^G"},
    {"ctrl-o", "\x0f", "^O"},
    {"ctrl-r", "\x12", "^R"},
    {"ctrl-t", "\x14", "^T"},
    {"ctrl-v", "\x16", "^V"},
    {"ctrl-x", "\x18", "^X"},
    {"ctrl-y", "\x19", "^Y"},
    {"ctrl-close-bracket", "\x1d", "^]"},
    {"ctrl-caret", "\x1e", "^^"},
    {"ctrl-underscore", "\x1f", "^_"},
    {"escape", "\x1b", "^["},
    {"escape and a letter",
     "\x1b"
     "b",
     "^[b"},
    {"escape and a digit",
     "\x1b"
     "5",
     "^[5"},
    {"insert key", "\x1b[2~", "^[[2~"},
    {"F1", "\x1bOP", "^[OP"},
    {"ctrl arrow", "\x1b[1;5C", "^[[1;5C"},
};

void PrintTo(const ByteCase& row, std::ostream* out) { *out << row.name; }

class LineEditingKeepsAByte : public testing::TestWithParam<ByteCase> {};

// The same bytes, typed at the terminal or read from a file, make the same
// refusals and the same results; the line shows what will be taken.
TEST_P(LineEditingKeepsAByte, AsFromAFile) {
    const ByteCase& row = GetParam();
    const std::string first = "0.5" + row.bytes + "1";
    const std::vector<std::string> answers{first, "0.5 10 2 1.7e-8 0.01", "s", "1e-19", "n"};
    TerminalProgram typed(edited());
    ASSERT_TRUE(typed.started());
    ASSERT_TRUE(typed.awaitKeys(kFieldPrompt));
    for (const std::string& answer : answers) {
        typed.type({answer + "\r"});
    }
    ASSERT_TRUE(typed.awaitKeys(kHint)) << typed.screen();
    typed.type({"x"});
    ASSERT_GE(typed.awaitEnd(), 0);

    std::array<char, 32> name{"/tmp/quendravo-answers-XXXXXX"};
    const int file = mkstemp(name.data());
    ASSERT_GE(file, 0);
    std::string lines;
    for (const std::string& answer : answers) {
        lines += answer + "\n";
    }
    ASSERT_EQ(write(file, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    close(file);
    TerminalProgram piped(edited({.input = Input::file, .inputFile = name.data(), .output = Output::file}));
    ASSERT_TRUE(piped.started());
    ASSERT_GE(piped.awaitEnd(), 0);
    unlink(name.data());

    const std::vector<std::string> screen = screenLines(typed.screen(), 80);
    EXPECT_EQ(outcomes(screen), outcomes(linesOf(piped.output() + piped.screen()))) << typed.screen();
    const std::string shown = row.shown.empty() ? std::string(8 - (kFieldPrompt.size() + 3) % 8, ' ') : row.shown;
    EXPECT_EQ(timesShown(screenText(typed.screen(), 80), kFieldPrompt + "0.5" + shown + "1"), 1) << typed.screen();
}

INSTANTIATE_TEST_SUITE_P(Bytes, LineEditingKeepsAByte, testing::ValuesIn(kBytes), rowName<ByteCase>);

// libedit cannot hold a NUL: it rings the bell, and the line is what is
// shown, without it.
TEST(LineEditing, ANulRingsTheBellAndIsNotTaken) {
    TerminalProgram program(edited());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5", std::string(1, '\0'), "\r"});
    ASSERT_TRUE(program.awaitKeys(kSpeedPrompt)) << program.screen();
    EXPECT_NE(program.screen().find(kFieldPrompt + "0.5\a"), std::string::npos) << program.screen();
    ASSERT_GE(finish(program, kRestOfInputs + "n\r"), 0);
    EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos) << program.screen();
}

// The user's modes, however unusual, are back whichever way the program
// ends.
struct ModesCase {
    // cppcheck-suppress unusedStructMember ; read through the test's name
    const char* name;
    std::function<void(termios&)> change;
};

const ModesCase kUnusualModes[] = {
    {"-echo", [](termios& modes) { modes.c_lflag &= ~static_cast<tcflag_t>(ECHO); }},
    {"-echoctl", [](termios& modes) { modes.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL); }},
    {"-icrnl", [](termios& modes) { modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL); }},
    {"-opost", [](termios& modes) { modes.c_oflag &= ~static_cast<tcflag_t>(OPOST); }},
    {"-isig", [](termios& modes) { modes.c_lflag &= ~static_cast<tcflag_t>(ISIG); }},
    {"-iexten", [](termios& modes) { modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN); }},
    {"erase ^H", [](termios& modes) { modes.c_cc[VERASE] = '\b'; }},
    {"kill ^X", [](termios& modes) { modes.c_cc[VKILL] = '\x18'; }},
};

enum class Ending { normal, terminatedInARead, ctrlCAtTheKeyWait, stoppedAndContinued };

struct EndingCase {
    // cppcheck-suppress unusedStructMember ; read through the test's name
    const char* name;
    // cppcheck-suppress unusedStructMember ; read through a structured binding
    Ending ending;
};

const EndingCase kEndings[] = {
    {"normal", Ending::normal},
    {"SIGTERM in a read", Ending::terminatedInARead},
    {"ctrl-c at the key wait", Ending::ctrlCAtTheKeyWait},
    {"stop and continue", Ending::stoppedAndContinued},
};

class LineEditingFromUnusualModes : public testing::TestWithParam<std::tuple<ModesCase, EndingCase>> {};

TEST_P(LineEditingFromUnusualModes, TheUserModesAreBackAtTheEnd) {
    const auto& [modes, ending] = GetParam();
    TerminalProgram program(edited({.modes = modes.change}));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt)) << program.screen();
    program.type({"0."});
    int status = -1;
    switch (ending.ending) {
        case Ending::normal:
            status = finish(program, "5 " + kRestOfInputs + "n\r");
            break;
        case Ending::terminatedInARead:
            program.signal(SIGTERM);
            status = program.awaitEnd();
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
            break;
        case Ending::ctrlCAtTheKeyWait:
            program.type({"5 " + kRestOfInputs + "n\r"});
            ASSERT_TRUE(program.awaitKeys(kHint)) << program.screen();
            program.type({"\x03"});
            status = program.awaitEnd();
            // Without ISIG, Ctrl-C is a key like any other.
            EXPECT_TRUE((program.modesBefore().c_lflag & ISIG) == 0 ? WIFEXITED(status)
                                                                    : WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
                << status;
            break;
        case Ending::stoppedAndContinued:
            program.signal(SIGSTOP);
            ASSERT_TRUE(program.awaitStop());
            program.resume();
            ASSERT_TRUE(program.awaitKeys(kFieldPrompt + "0.")) << program.screen();
            status = finish(program, "5 " + kRestOfInputs + "n\r");
            break;
    }
    ASSERT_GE(status, 0) << program.screen();
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

std::string modesAndEndingName(const testing::TestParamInfo<std::tuple<ModesCase, EndingCase>>& info) {
    return testName(std::string(std::get<0>(info.param).name) + " " + std::get<1>(info.param).name);
}

INSTANTIATE_TEST_SUITE_P(Modes, LineEditingFromUnusualModes,
                         testing::Combine(testing::ValuesIn(kUnusualModes), testing::ValuesIn(kEndings)),
                         modesAndEndingName);

// Each prompt shown once, and each answer after it on its line, whatever
// the width, a prompt wider than the terminal included.
class LineEditingAtAWidth : public testing::TestWithParam<unsigned short> {};

TEST_P(LineEditingAtAWidth, EachPromptIsShownOnceWithItsAnswer) {
    const unsigned short columns = GetParam();
    TerminalProgram program(edited({.columns = columns}));
    ASSERT_TRUE(program.started());
    const std::vector<std::pair<std::string, std::string>> answers{
        {kFieldPrompt, "0.5"},          {kSpeedPrompt, "10"},    {kLengthPrompt, "2"},
        {kResistivityPrompt, "1.7e-8"}, {kRadiusPrompt, "0.01"}, {kQuestion, "n"}};
    for (const auto& [prompt, answer] : answers) {
        ASSERT_TRUE(program.awaitKeys(prompt)) << program.screen();
        program.type({answer.substr(0, 1), answer.substr(1), "\r"});
    }
    ASSERT_TRUE(program.awaitKeys(kHint)) << program.screen();
    program.type({"x"});
    ASSERT_GE(program.awaitEnd(), 0);
    const std::string shown = screenText(program.screen(), columns);
    for (const auto& [prompt, answer] : answers) {
        EXPECT_EQ(timesShown(shown, prompt), 1) << prompt << "\n" << program.screen();
        EXPECT_EQ(timesShown(shown, prompt + answer), 1) << prompt << "\n" << program.screen();
    }
}

std::string widthName(const testing::TestParamInfo<unsigned short>& info) {
    return std::to_string(info.param) + "_columns";
}

INSTANTIATE_TEST_SUITE_P(Widths, LineEditingAtAWidth, testing::Values(20, 27, 40, 75, 200), widthName);

// A resize during a read draws the prompt and the line again at once, at
// the new width, from the prompt's first row at the old one.
struct ResizeCase {
    unsigned short from;
    unsigned short to;
};

void PrintTo(const ResizeCase& row, std::ostream* out) { *out << row.from << " to " << row.to; }

class LineEditingResized : public testing::TestWithParam<ResizeCase> {};

TEST_P(LineEditingResized, AResizeDuringAReadIsTakenAtOnce) {
    const ResizeCase& row = GetParam();
    TerminalProgram program(edited({.columns = row.from}));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5\r", "12345"});
    ASSERT_TRUE(program.awaitKeys("5")) << program.screen();
    EXPECT_EQ(timesShown(screenText(program.screen(), row.from), kSpeedPrompt + "12345"), 1) << program.screen();
    const std::size_t before = program.screen().size();
    program.resize(row.to);
    // Drawn again before any key is typed.
    for (int tries = 0; tries < 100 && program.screen().size() == before; ++tries) {
        program.readScreen(20);
    }
    ASSERT_TRUE(program.awaitKeys("5")) << program.screen();
    const std::string redrawn = screenText(program.screen().substr(before), row.to);
    EXPECT_EQ(timesShown(redrawn, kSpeedPrompt + "12345"), 1) << program.screen().substr(before);
    program.type({kHome, kDeleteKey, "\r"});
    ASSERT_GE(finish(program, "2 1.7e-8 0.01\rn\r"), 0);
    EXPECT_NE(program.screen().find("La femmax e' pari a: 2345 V"), std::string::npos) << program.screen();
}

std::string resizeName(const testing::TestParamInfo<ResizeCase>& info) {
    return std::to_string(info.param.from) + "_to_" + std::to_string(info.param.to) + "_columns";
}

INSTANTIATE_TEST_SUITE_P(Resizes, LineEditingResized,
                         testing::Values(ResizeCase{80, 40}, ResizeCase{40, 80}, ResizeCase{75, 20},
                                         ResizeCase{20, 200}),
                         resizeName);

// On a terminal that keeps its rows at a resize and cuts them, as xterm
// does, and tells the cursor's place and its kind when asked: the prompt is
// drawn again from its own first row, every row above it left as it was,
// the halved width too, where the cursor's place alone cannot tell xterm
// from a terminal that wraps its rows again.
class KeptRowsResized : public testing::TestWithParam<ResizeCase> {};

TEST_P(KeptRowsResized, ThePromptIsDrawnAgainBelowTheRowsAboveIt) {
    const ResizeCase& row = GetParam();
    TerminalProgram program(edited({.columns = row.from, .answersLikeXterm = true}));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5\r", "12"});
    ASSERT_TRUE(program.awaitKeys("12")) << program.screen();
    const std::string before = program.shownNow();
    const std::size_t promptAt = before.find(kSpeedPrompt + "12");
    ASSERT_NE(promptAt, std::string::npos) << before;
    // The rows above the prompt, cut to the new width.
    std::string above;
    for (std::size_t at = 0; at < promptAt; at += row.from) {
        above += before.substr(at, std::min<std::size_t>(row.from, row.to));
        above.resize(above.size() + (row.to > row.from ? row.to - row.from : 0), ' ');
    }
    const std::size_t written = program.screen().size();
    program.resize(row.to);
    for (int tries = 0; tries < 100 && program.screen().size() == written; ++tries) {
        program.readScreen(20);
    }
    program.readScreen(300);  // any answer given and the redraw done
    const std::string after = program.shownNow();
    EXPECT_EQ(after.substr(0, above.size()), above) << after;
    EXPECT_EQ(after.find(kSpeedPrompt + "12"), above.size()) << after;
    EXPECT_EQ(timesShown(after, kSpeedPrompt.substr(0, 20)), 1) << after;
    program.type({"9\r"});
    ASSERT_GE(finish(program, "2 1.7e-8 0.01\rn\r"), 0);
    EXPECT_NE(program.screen().find("La femmax e' pari a: 129 V"), std::string::npos) << program.screen();
}

INSTANTIATE_TEST_SUITE_P(Resizes, KeptRowsResized,
                         testing::Values(ResizeCase{40, 20}, ResizeCase{40, 33}, ResizeCase{60, 30},
                                         ResizeCase{33, 40}),
                         resizeName);

// libedit's messages (here, that it knows no such terminal) never reach
// the program's standard error; the line is edited with plain settings.
TEST(LineEditing, AnUnknownTerminalPutsNothingOnStandardError) {
    TerminalProgram program(edited({.errorsToFile = true, .term = "quendravo-no-such-terminal"}));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt)) << program.screen();
    program.type({"05", kLeft, ".", "\r"});
    ASSERT_GE(finish(program, kRestOfInputs + "n\r"), 0);
    EXPECT_EQ(program.errors(), "");
    EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos) << program.screen();
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

// A key typed with the last answer ends the key wait, as unedited.
TEST(LineEditing, AKeyTypedAheadEndsTheKeyWait) {
    TerminalProgram program(edited());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5 " + kRestOfInputs});
    ASSERT_TRUE(program.awaitKeys(kQuestion)) << program.screen();
    program.press("n\rk");
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

// Standard input the terminal opened for reading only: the line is drawn
// on standard output, where the user sees it.
TEST(LineEditing, WhatIsTypedIsShownWhenStandardInputIsTheTerminalReadOnly) {
    TerminalProgram program(edited({.input = Input::terminalReadOnly}));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt)) << program.screen();
    program.type({"0.5"});
    EXPECT_TRUE(program.awaitKeys(kFieldPrompt + "0.5")) << program.screen();
    program.type({"\r"});
    ASSERT_GE(finish(program, kRestOfInputs + "n\r"), 0);
    EXPECT_NE(program.screen().find(kFieldHalf), std::string::npos) << program.screen();
}

// A fault of the program itself during a read, which no hold can keep
// back: its handler puts the modes back before the program ends by the same
// signal.
class LineEditingFaulting : public testing::TestWithParam<quendravo::testing::PlantedFault> {};

TEST_P(LineEditingFaulting, AFaultEndsTheProgramWithTheModesRestored) {
    const quendravo::testing::PlantedFault& fault = GetParam();
    TerminalProgram program(edited());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.awaitKeys(kFieldPrompt));
    program.type({"0.5"});
    const std::optional<std::uintptr_t> abort = program.addressInProgram("abort");
    ASSERT_TRUE(abort);
    ASSERT_TRUE(program.plantFault("read", fault.code(*abort)));
    program.press("1");
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), fault.signal);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Faults, LineEditingFaulting, testing::ValuesIn(quendravo::testing::plantableFaults()),
                         rowName<quendravo::testing::PlantedFault>);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LineEditingFaulting);

}  // namespace
