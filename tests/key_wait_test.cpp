// The final key wait, on a pseudo-terminal that the program has as its
// controlling terminal while its standard input is a file.

#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "key_wait_test_names.hpp"
#include "support/terminal_program.hpp"

namespace {

using quendravo::testing::Input;
using quendravo::testing::Launch;
using quendravo::testing::Output;
using quendravo::testing::sameModes;
using quendravo::testing::TerminalProgram;

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);
const std::string kFarewell = "XOLMERITH RINGRAZIA PER LA CORTESE ATTENZIONE!!!";
const std::string kHint = "Premere un tasto per terminare.";
// Where the hint stood: the line cleared, the cursor at its start.
const std::string kHintErased = "\r\x1b[K";
const std::string kHintBelowFarewell = kFarewell + "\r\n" + kHint;
const std::string kHintGone = kHint + kHintErased;
const std::string kHintShownAgain = kHintGone + kHint;

// The program at its key wait: started on a fresh pseudo-terminal, its
// controlling terminal, with the five inputs and a "no" in a file as its
// standard input.
Launch withAnswersFile(Launch launch = {}) {
    launch.command = {QUENDRAVO_PROGRAM};
    launch.input = Input::file;
    launch.inputFile = QUENDRAVO_TRANSCRIPTS_DIR "/unit_bar.in";
    return launch;
}

// Reads the screen until the farewell stands on it, the hint last, and the
// terminal has left line mode: the program is then inside the wait.
bool reachWait(TerminalProgram& program) {
    return program.awaitKeys(kHint) && program.screen().find(kFarewell) != std::string::npos &&
           (program.modesNow().c_lflag & ECHO) == 0 && program.stillRunning();
}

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
    TerminalProgram program(withAnswersFile());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(reachWait(program)) << program.screen();
    // Still waiting a moment later: the farewell did not end the run.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(program.stillRunning());
    EXPECT_TRUE(program.screen().ends_with(kHintBelowFarewell)) << program.screen();
    const std::size_t shown = program.screen().size();

    program.press(key.bytes);
    if (!key.later.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        program.press(key.later);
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
    TerminalProgram program(withAnswersFile());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(reachWait(program)) << program.screen();
    program.press("\x1b[B");
    // The burst has ended once the program is back in line mode.
    const auto deadline = Clock::now() + kPatience;
    while ((program.modesNow().c_lflag & ICANON) == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    program.press("q");
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(program.unreadInput(), "q");
}

TEST(KeyWait, ATerminalThatNeverStopsSendingDoesNotHoldTheProgram) {
    TerminalProgram program(withAnswersFile());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(reachWait(program)) << program.screen();
    const auto start = Clock::now();
    while (program.stillRunning() && Clock::now() < start + std::chrono::seconds(10)) {
        program.press("x");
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
void endWithAKey(TerminalProgram& program, const termios& modes) {
    program.press("x");
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sameModes(program.modesNow(), modes));
    EXPECT_EQ(program.unreadInput(), "");
    EXPECT_TRUE(program.screen().ends_with(kHintGone));
}

// Every signal that ends the program, at the wait: it ends the program by
// the same signal, the hint erased and the modes put back first.
class KeyWaitInterrupted : public testing::TestWithParam<quendravo::testing::EndingSignal> {};

TEST_P(KeyWaitInterrupted, SignalsEndTheProgramWithTheModesRestored) {
    const quendravo::testing::EndingSignal& interrupt = GetParam();
    TerminalProgram program(withAnswersFile());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(reachWait(program)) << program.screen();
    if (interrupt.typed != nullptr) {
        program.press(interrupt.typed);
    } else {
        program.signal(interrupt.signal);
    }
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), interrupt.signal);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    EXPECT_TRUE(program.screen().ends_with(kHintGone)) << program.screen();
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyWaitInterrupted, testing::ValuesIn(quendravo::testing::endingSignals()),
                         rowName<quendravo::testing::EndingSignal>);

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
    TerminalProgram program(withAnswersFile(launch));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(reachWait(program)) << program.screen();
    program.signal(launch.ignoredSignal + launch.blockedSignal);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(program.stillRunning());
    endWithAKey(program, program.modesBefore());
}

INSTANTIATE_TEST_SUITE_P(Signals, KeyWaitWithASignalInherited, testing::ValuesIn(kInherited), rowName<InheritedCase>);

TEST(KeyWait, StoppedFromTheKeyboardItRestoresTheModesAndWaitsAgainWhenContinued) {
    TerminalProgram program(withAnswersFile({.underJobControl = true}));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(reachWait(program)) << program.screen();
    program.press("\x1a");
    ASSERT_TRUE(program.awaitStop());
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    EXPECT_TRUE(program.screen().ends_with(kHintGone)) << "the hint left on screen while stopped";

    program.resume();
    ASSERT_TRUE(reachWait(program)) << "back in key mode after the continue";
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
    TerminalProgram program(withAnswersFile({.underJobControl = true}));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(reachWait(program)) << program.screen();
    program.signalForeground(stop.signal);
    ASSERT_TRUE(program.awaitStop());
    termios expected = program.modesBefore();
    if (stop.shellPutsBackItsModes) {
        expected.c_iflag ^= IXANY;  // and the user changed a setting meanwhile
        program.setModes(expected);
    }

    program.resume();
    ASSERT_TRUE(reachWait(program)) << "back in key mode after the continue";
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
    TerminalProgram program(withAnswersFile({.output = output.output}));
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

// A fault of the program itself at the wait, which no hold can keep back:
// its handler erases the hint and puts the modes back before the program
// ends by the same signal.
class KeyWaitFaulting : public testing::TestWithParam<quendravo::testing::PlantedFault> {};

TEST_P(KeyWaitFaulting, AFaultEndsTheProgramWithTheModesRestored) {
    const quendravo::testing::PlantedFault& fault = GetParam();
    TerminalProgram program(withAnswersFile());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(reachWait(program)) << program.screen();
    const std::optional<std::uintptr_t> abort = program.addressInProgram("abort");
    ASSERT_TRUE(abort);
    ASSERT_TRUE(program.plantFault("read", fault.code(*abort)));
    program.press("x");
    const int status = program.awaitEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), fault.signal);
    EXPECT_TRUE(sameModes(program.modesNow(), program.modesBefore()));
    EXPECT_TRUE(program.screen().ends_with(kHintGone)) << program.screen();
}

INSTANTIATE_TEST_SUITE_P(Faults, KeyWaitFaulting, testing::ValuesIn(quendravo::testing::plantableFaults()),
                         rowName<quendravo::testing::PlantedFault>);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeyWaitFaulting);

}  // namespace
